#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "importexport/ImportReader.h"

// A delimited text file (".csv", ".txt" ...) read record by record from
// disk. A field that begins with a double quote may hold the separator and
// line breaks, and a doubled double quote in it gives one; records end at a
// line feed outside quotes (a CR before it is dropped); lines without any
// character are skipped. Text is UTF-8, or Windows-1252 where it is not
// valid UTF-8. Opening runs one counting pass that finds the record count,
// the column count and the widest value of each column; a file whose
// records, each as wide as the widest, would hold more cells than an import
// table may is refused there.
class TDelimitedTextReader final : public TImportReader {
public:
  // A record may not be longer than this (an unclosed quote would otherwise
  // take in the rest of the file).
  static constexpr qsizetype kMaxRecordBytes = 1 << 20;

  // HasHeaderRow: the first record names the columns.
  TDelimitedTextReader(const QString& FileName, QChar Separator, bool HasHeaderRow);
  TDelimitedTextReader(const TDelimitedTextReader&) = delete;
  TDelimitedTextReader& operator=(const TDelimitedTextReader&) = delete;

  QList<TImportColumn> Columns() override;
  bool NextRecord(QStringList& Values) override;
  int RecordCount() override;
  int RecordIndex() const override { return fRecordIndex; }

  // The header record's values (all pieces, empty ones kept); empty without
  // a header row.
  QStringList HeaderValues();

  // Splits one record's text at Separator as the reader does; for lines
  // that come from elsewhere.
  static QStringList SplitRecord(const QString& Text, QChar Separator);

private:
  void Open();
  // The raw fields of the next non-empty record; false at the end.
  bool ReadRecord(QList<QByteArray>& Fields);
  void Rewind();

  QString fFileName;
  char fSeparator;
  bool fHasHeaderRow;
  QFile fFile;
  bool fOpened = false;
  qint64 fDataStart = 0;     // file offset of the first data record
  int fDataStartLine = 0;    // its line index
  int fLine = 0;             // line index of the next line to read
  int fRecordIndex = -1;
  int fRecordCount = 0;
  QList<TImportColumn> fColumns;
  QStringList fHeader;
  QByteArray fBuffer;  // the line reader's scratch space
};
