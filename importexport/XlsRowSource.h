#pragma once

#include <QString>
#include <QStringList>

#include "importexport/GridImportReader.h"

// The worksheets of an older Excel workbook (.xls, BIFF) read through the
// FreeXL library: sheet names, texts, numbers, and dates and times as the
// library tells them by their formats.
class TXlsRowSource final : public TImportRowSource {
public:
  // A bigger file is refused: the library reads the whole file into memory.
  static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

  // Opens the workbook; raises EError for a file that cannot be read.
  explicit TXlsRowSource(const QString& FileName);
  ~TXlsRowSource() override;
  TXlsRowSource(const TXlsRowSource&) = delete;
  TXlsRowSource& operator=(const TXlsRowSource&) = delete;

  QStringList SheetNames() const { return fSheetNames; }
  int TableCount() override { return int(fSheetNames.size()); }
  void StartTable(int Index) override;
  bool NextRow(QStringList& Cells, int& RowIndex) override;

private:
  [[noreturn]] void Fail(const QString& What, int Code) const;

  const void* fHandle = nullptr;
  QString fName;
  QStringList fSheetNames;
  unsigned fRows = 0, fColumns = 0, fRow = 0;
};
