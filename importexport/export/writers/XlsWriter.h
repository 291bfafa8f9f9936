#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/export/writers/WorkbookWriter.h"

// A workbook of one sheet in the Excel 97 binary form (".xls": BIFF8 in a
// compound file, written through libgsf), built row by row in memory.
// Numbers as NUMBER cells, booleans as BOOLERR, date-times as numbers with
// a date format, texts in the shared string table: never a formula. Texts
// are cut to the 32,767 characters a cell holds.
class TXlsWriter : public TWorkbookWriter {
public:
  // A BIFF8 sheet has 65,536 rows: the heading and 65,535 more.
  static constexpr int kMaxRows = 65536;

  TXlsWriter(const QString& SheetName, const QString& Author);
  ~TXlsWriter() override;
  TXlsWriter(const TXlsWriter&) = delete;
  TXlsWriter& operator=(const TXlsWriter&) = delete;

  void AddRow(const TExportRow& Cells) override;
  int RowCount() const override;
  int MaxRows() const override { return kMaxRows; }
  QByteArray Finish() override;

private:
  struct TState;
  std::unique_ptr<TState> f;
};
