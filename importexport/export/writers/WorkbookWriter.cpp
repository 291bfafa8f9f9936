/*
 * Chooses the workbook writer for a format and turns headings into text cells. Headings pass
 * through the same AddRow as data, so they must be added first to stand at the top.
 */
#include "importexport/export/writers/WorkbookWriter.h"

#include "importexport/export/writers/XlsWriter.h"
#include "importexport/export/writers/XlsxWriter.h"

void TWorkbookWriter::AddHeadingRow(const QStringList& Headings) {
  TExportRow row;
  row.reserve(Headings.size());
  for (const QString& h : Headings) row << TExportCell::OfText(h);
  AddRow(row);
}

std::unique_ptr<TWorkbookWriter> CreateWorkbookWriter(TWorkbookFormat Format, const QString& SheetName,
                                                      const QString& Author) {
  if (Format == TWorkbookFormat::Xlsx) return std::make_unique<TXlsxWriter>(SheetName, Author);
  return std::make_unique<TXlsWriter>(SheetName, Author);
}
