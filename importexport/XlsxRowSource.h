#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/CellText.h"
#include "importexport/GridImportReader.h"

class TZipArchive;
class TZipXmlEntry;

// The worksheets of an Excel workbook in its XML form (.xlsx, .xlsm,
// .xltx, .xltm): sheet names from the workbook, shared and inline strings,
// numbers, booleans, and dates told by their cells' number formats. Merged
// cells read as the workbook stores them: the value in the first cell, the
// others empty. Each sheet is read as a stream.
class TXlsxRowSource final : public TImportRowSource {
public:
  // Reads the workbook's sheet list, strings and formats; raises EError.
  explicit TXlsxRowSource(const QString& FileName);
  explicit TXlsxRowSource(std::unique_ptr<TZipArchive> Archive);
  ~TXlsxRowSource() override;

  QStringList SheetNames() const { return fSheetNames; }
  int TableCount() override { return int(fSheetNames.size()); }
  void StartTable(int Index) override;
  bool NextRow(QStringList& Cells, int& RowIndex) override;

private:
  void ReadWorkbook();
  void ReadSharedStrings(const QString& Part);
  void ReadStyles(const QString& Part);
  QString CellValue(const QString& Type, const QString& Style, const QString& Value) const;

  std::unique_ptr<TZipArchive> fArchive;
  QStringList fSheetNames;
  QStringList fSheetParts;  // zip entry of each sheet
  QStringList fSharedStrings;
  QList<TCellDateKind> fStyleDates;  // by cell format index
  bool fDate1904 = false;
  std::unique_ptr<TZipXmlEntry> fSheet;
  int fLastRow = -1;
};
