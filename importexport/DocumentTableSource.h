#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/GridImportReader.h"

class TZipArchive;
class TZipXmlEntry;

// The tables of an XML part of a zip file, read as a stream: its tables
// (those not inside another table) in document order, each row read by the
// format's own rules. Tables inside a cell add their text to the cell.
class TDocumentTableSource : public TImportRowSource {
public:
  // A table stops after this many rows (rows that repeat count each time).
  // A row that repeats is refused at once when its cells, repeated, would
  // take the table past kMaxCells.
  static constexpr qint64 kMaxRows = 1048576;

  ~TDocumentTableSource() override;
  int TableCount() override;
  void StartTable(int Index) override;
  bool NextRow(QStringList& Cells, int& RowIndex) override;

protected:
  // FileName: the zip file; the tables are the TableTag elements of part
  // Entry (resolved on first use), their rows the RowTag elements.
  TDocumentTableSource(std::unique_ptr<TZipArchive> Archive, QString TableTag, QString RowTag);
  // The part holding the tables.
  virtual QString Entry(TZipArchive& Archive) = 0;
  // Reads a row (X stands on its start) up to its end: its cells and how
  // many rows in a row it stands for.
  virtual void ReadRow(TZipXmlEntry& X, QStringList& Cells, qint64& Repeat) = 0;

  qint64 fText = 0;  // characters the cells of the table have held so far

private:
  // Moves to the start of table Index: on from the end of the table before
  // it (tables are searched in order), else from the part's start; false
  // when there is no such table.
  bool SeekTable(int Index);

  std::unique_ptr<TZipArchive> fArchive;
  QString fEntry;
  QString fTableTag, fRowTag;
  std::unique_ptr<TZipXmlEntry> fXml;
  int fTable = -1;            // the table fXml stands in
  bool fTableEnded = false;   // fXml stands at that table's end
  int fTableCount = -1;
  qint64 fNextRow = 0;     // index of the next row of the table
  QStringList fRepeated;   // a row that stands for more rows
  qint64 fRepeats = 0;     // how many more
  qint64 fCells = 0;       // cells the rows of the table stand for so far
};

// The tables of an OpenDocument spreadsheet or text (.ods, .odt): cells
// repeated and covered (merged) as the file says, values by their value
// types, paragraphs of a cell joined by line breaks.
class TOdfTableSource final : public TDocumentTableSource {
public:
  explicit TOdfTableSource(const QString& FileName);
  explicit TOdfTableSource(std::unique_ptr<TZipArchive> Archive);

protected:
  QString Entry(TZipArchive& Archive) override;
  void ReadRow(TZipXmlEntry& X, QStringList& Cells, qint64& Repeat) override;
};

// The tables of a Word document (.docx): a cell spanning several grid
// columns is followed by empty cells, paragraphs of a cell are joined by
// line breaks.
class TDocxTableSource final : public TDocumentTableSource {
public:
  explicit TDocxTableSource(const QString& FileName);
  explicit TDocxTableSource(std::unique_ptr<TZipArchive> Archive);

protected:
  QString Entry(TZipArchive& Archive) override;
  void ReadRow(TZipXmlEntry& X, QStringList& Cells, qint64& Repeat) override;
};
