/*
 * Offers the file types for saving a grid and turns the chosen name and filter entry into the
 * columns to write.
 */
#include "importexport/print/GridSaveFilters.h"

#include "foundation/FileNames.h"

// The order matters: "Email List Only" must stay fifth to match kEmailListOnlyFilter.
QString GridSaveFilter(bool HasEmailField) {
  return HasEmailField
             ? QStringLiteral("Comma Separated Text File (*.csv)|*.csv|Microsoft Excel Spreadsheet (*.xlsx)|*.xlsx|"
                              "Microsoft Excel 2003 Spreadsheet (*.xls)|*.xls|Name and Email List (*.txt)|*.txt|"
                              "Email List Only (*.txt)|*.txt|HTML File (*.html)|*.html")
             : QStringLiteral("Comma Separated Text File (*.csv)|*.csv|Microsoft Excel Spreadsheet (*.xlsx)|*.xlsx|"
                              "Microsoft Excel 2003 Spreadsheet (*.xls)|*.xls|HTML File (*.html)|*.html");
}

// The extension outranks the entry: entry 5 with a .csv name still writes all columns.
TGridSaveContent GridSaveContent(const QString& FileName, int FilterIndex, bool HasEmailField) {
  if (!HasEmailField || !IsFileExt(FileName, QStringLiteral(".txt"))) return TGridSaveContent::AllColumns;
  return FilterIndex == kEmailListOnlyFilter ? TGridSaveContent::EmailOnly : TGridSaveContent::EmailAndName;
}
