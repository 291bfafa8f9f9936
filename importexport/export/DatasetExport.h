#pragma once

#include <QSet>
#include <QString>

#include <functional>

#include "importexport/export/writers/ExportCell.h"

class TDataSet;
class TField;

// What one export of a grid's dataset is asked to do.
struct TDatasetExportParams {
  QString FileName;  // ".htm"/".html" HTML, ".xls"/".xlsx" a workbook, else CSV
  QString Title;     // the page's title and heading; the workbook's sheet name
  // Only this field per record; with NameField too "name <address>".
  QString EmailField, NameField;
  QSet<int> FieldSet;  // field indexes 0 to 255; empty: every field but auto-increments
  // May change whether a field is exported (the set's decision given).
  std::function<bool(const TField& Field, bool Included)> IncludeField;
  // May change a data cell's or a heading's text and kind.
  std::function<void(const TField& Field, TExportCell& Cell)> CellCallback;
  std::function<void(const TField& Field, TExportCell& Cell)> HeaderCallback;
  // Called per record (numbered from 0); setting Cancel ends the export.
  std::function<void(TDataSet& Dataset, int RecordNumber, bool& Cancel, int RecordCount)> Progress;
};

// Writes the dataset's records to a file: a heading row of display labels
// (unless a single field is exported), then one row per record, cells by
// the fields' kinds in workbooks. The dataset goes back to its record
// afterwards. False after an error message (nothing to export, too many
// rows, a failed write) or a cancel; an existing file is replaced only
// when the export succeeded. In HTML a field named "Body" (the sending
// log's message) is never exported.
bool ExportDatasetToFile(TDataSet& Dataset, const TDatasetExportParams& Params);

// A field's value as a workbook cell by its kind: texts and memos as text,
// integers as numbers, booleans, floats, dates and date-times (0 or null
// empty); raises EError "Unknown type: " and the kind's number for others.
TExportCell DatasetFieldCell(const TField& Field);
