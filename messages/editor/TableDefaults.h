#pragma once

#include <QString>

#include "messages/editor/HtmlTableAttributes.h"

class TCustomIniFile;

// The values of the table dialog: [HTML_Table_Defaults] of "Settings.ini"
// (booleans "True"/"False", colours in the colour-name form).
struct TTableDefaults {
  int ColumnCount = 3;
  int RowCount = 2;
  QString Caption;  // never stored
  THtmlTableAttributes Table;
  THtmlCellAttributes Cell;  // CellWrapText is the opposite of NoWrap

  bool operator==(const TTableDefaults&) const = default;
};

// Reads each key with the value of Current as its default; a background
// image that is not valid (TableImageIsValid) is emptied.
TTableDefaults ReadTableDefaults(TCustomIniFile& Ini, const TTableDefaults& Current);
// Writes the table keys, and the cell keys only WithCell.
void WriteTableDefaults(TCustomIniFile& Ini, const TTableDefaults& Values, bool WithCell);

// The checks of the dialog's OK.
class TTableRules {
public:
  static constexpr int kMaxCells = 10000;
  static inline const QString kTooManyCells = QStringLiteral("Please specify at most 10,000 cells");
  static inline const QString kTableImageMissing =
      QStringLiteral("The image you have specified for your table background cannot be located");
  static inline const QString kCellImageMissing =
      QStringLiteral("The image you have specified for your cell background cannot be located");

  // An image box is valid empty, as a web address (http or https) or as an
  // existing local file that holds a picture.
  static bool ImageIsValid(const QString& Image);
  // The first refusal of Values ('' when none); the size is checked only for a new table.
  static QString Check(const TTableDefaults& Values, bool NewTable);
};
