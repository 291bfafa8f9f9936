#pragma once

#include <QStringList>

#include <memory>

#include "importexport/ImportReader.h"

// The tables of a workbook or document, read row by row.
class TImportRowSource {
public:
  // Rows wider than this are cut (the widest worksheets have 16,384 columns).
  static constexpr int kMaxColumns = 16384;
  // A table may stand for at most this many cells: repeated rows and cells
  // and spans count each time, empty rows and a row's trailing empty cells
  // are free.
  static constexpr qint64 kMaxCells = 30'000'000;
  // A table's cells may hold at most this many characters in all: a
  // repeated or shared value counts each time.
  static constexpr qint64 kMaxText = qint64(1) << 28;

  virtual ~TImportRowSource() = default;
  // The number of tables (worksheets, document tables). Raises EError when
  // the source cannot be read.
  virtual int TableCount() = 0;
  // Starts (again) at the first row of table Index.
  virtual void StartTable(int Index) = 0;
  // The next row of the table: its cells, empty ones as '' (trailing ones
  // may be left off), and its index in the table counted from 0; false at
  // the table's end. Raises EError for a damaged source.
  virtual bool NextRow(QStringList& Cells, int& RowIndex) = 0;
};

// A table of a row source as an import source: the first non-empty row
// names the columns (with a header row, or always as chosen), rows without any value are
// skipped, and a counting pass finds the record count, the column count and
// each column's widest value in bytes. Every column is text.
class TGridImportReader final : public TImportReader {
public:
  // Table: the table to read; -1: the first table with a data row.
  // NamesFromFirstRow: the first row names the columns even when it is
  // data (without a header row), as worksheets are read.
  TGridImportReader(std::unique_ptr<TImportRowSource> Source, int Table, bool HasHeaderRow,
                    bool NamesFromFirstRow = false);
  TGridImportReader(const TGridImportReader&) = delete;
  TGridImportReader& operator=(const TGridImportReader&) = delete;

  // Raises EError "No Data" for a table without any value, and for one
  // whose rows, each as wide as the widest, hold more than kMaxCells.
  QList<TImportColumn> Columns() override;
  bool NextRecord(QStringList& Values) override;
  int RecordCount() override;
  int RecordIndex() const override { return fRecordIndex; }

private:
  void Open();
  // Counts table Index; false when it holds no value at all.
  bool Count(int Index);
  // Raises EError once the rows read in this pass, each as wide as the
  // widest, stand for more than TImportRowSource::kMaxCells cells.
  bool NextNonEmpty(QStringList& Cells, int& Row);

  std::unique_ptr<TImportRowSource> fSource;
  int fTable;
  bool fHasHeaderRow;
  bool fNamesFromFirstRow;
  bool fOpened = false;
  bool fHeaderPending = false;  // the next non-empty row is the header
  int fRecordIndex = -1;
  int fRecordCount = 0;
  qint64 fRows = 0;       // non-empty rows read in this pass
  qsizetype fWidest = 0;  // the widest of them
  qint64 fText = 0;       // characters of their cells
  QList<TImportColumn> fColumns;
};

// Whether every cell is empty.
bool IsEmptyRow(const QStringList& Cells);
// The cells up to the last one that is not empty.
qsizetype FilledWidth(const QStringList& Cells);
// Raises EError when a table that has stood for Cells cells so far lies past
// TImportRowSource::kMaxCells.
void CheckTableCells(qint64 Cells);
// Raises EError when the cells of a table have held more than
// TImportRowSource::kMaxText characters.
void CheckTableText(qint64 Characters);
