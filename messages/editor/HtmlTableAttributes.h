#pragma once

#include <QColor>
#include <QString>

// The table and cell attributes exchanged with the HTML control. Colours
// are invalid for none, an empty image for none, sizes 0 for none.

// The horizontal alignments in the order of the dialog's radio groups.
enum class THtmlHorzAlign { Default = 0, Left = 1, Right = 2, Center = 3 };
// The vertical alignments in the order of the dialog's radio group.
enum class THtmlVertAlign { Default = 0, Top = 1, Middle = 2, Bottom = 3, Baseline = 4 };

struct THtmlTableAttributes {
  int Width = 0;
  bool WidthIsPercent = true;
  THtmlHorzAlign Alignment = THtmlHorzAlign::Default;
  int BorderSize = 1;
  QColor BorderColor;
  QColor BackgroundColor;
  QString BackgroundImage;  // a reference as the document holds it
  int CellSpacing = 1;
  int CellPadding = 1;

  bool operator==(const THtmlTableAttributes&) const = default;
};

struct THtmlCellAttributes {
  THtmlHorzAlign HorzAlignment = THtmlHorzAlign::Default;
  THtmlVertAlign VertAlignment = THtmlVertAlign::Default;
  QColor BorderColor;
  QColor BackgroundColor;
  QString BackgroundImage;
  int Width = 0;
  bool WidthIsPercent = true;
  int Height = 0;
  bool HeightIsPercent = true;
  bool NoWrap = false;

  bool operator==(const THtmlCellAttributes&) const = default;
};

// The table at the caret as the control reads it.
struct THtmlTable {
  int Rows = 0;
  int Columns = 0;
  QString Caption;  // plain text
  THtmlTableAttributes Attributes;
};
