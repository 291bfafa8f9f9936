#pragma once

#include <QColor>
#include <QString>

// The settings of the editor's horizontal line ([Sending] InsertLineSize,
// InsertLineWidth, InsertLineColor, InsertLineStyle).
enum class TLineStyle { Solid = 0, Dashed = 1, Dotted = 2 };

struct THorizontalLine {
  int Size = 0;                    // thickness in pixels; 0 or less: the control's standard line
  int Width = 100;                 // percent of the page
  QColor Color = QColor(0, 0, 0);  // an invalid colour is written as black
  int Style = 0;                   // a TLineStyle; another value is solid

  bool operator==(const THorizontalLine&) const = default;
};

// The markup of Line: '' for a size of 0 or less (the control inserts its
// own line). Only numbers and a "#RRGGBB" colour reach the markup.
QString HorizontalLineHtml(const THorizontalLine& Line);
