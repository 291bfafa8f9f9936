#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "importexport/export/writers/WorkbookWriter.h"

// A workbook of one sheet in the Office Open XML form (".xlsx"), built row
// by row in memory and packed with libzip. Cells are typed: numbers and
// booleans as such, date-times as serial numbers with a date style (a date
// of 0 left empty), every text as an inline string, never a formula.
class TXlsxWriter : public TWorkbookWriter {
public:
  // Excel 2007's last row: a sheet holds the heading and 1,048,575 more.
  static constexpr int kMaxRows = 1048576;

  TXlsxWriter(const QString& SheetName, const QString& Author);
  ~TXlsxWriter() override;
  TXlsxWriter(const TXlsxWriter&) = delete;
  TXlsxWriter& operator=(const TXlsxWriter&) = delete;

  void AddRow(const TExportRow& Cells) override;
  int RowCount() const override;
  int MaxRows() const override { return kMaxRows; }
  QByteArray Finish() override;

private:
  struct TState;
  std::unique_ptr<TState> f;
};

// "A" for 0, "Z" for 25, "AA" for 26 ...
QString SpreadsheetColumnName(int Column);
