#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one way every kind of import source is read: first its columns, then
// its records one at a time, so no reader holds a whole source in memory.

enum class TImportColumnKind { Text, Integer, Float, DateTime, Date, Time, Boolean, Memo, Other };

struct TImportColumn {
  QString Name;  // '' when the source names none
  TImportColumnKind Kind = TImportColumnKind::Text;
  int Size = 0;  // text: the widest value in bytes; 0 when unknown
};

class TImportReader {
public:
  virtual ~TImportReader() = default;
  // The source's columns. Raises EError when the source cannot be read.
  virtual QList<TImportColumn> Columns() = 0;
  // The next record's values, one per column; false at the end of the
  // source. Empty records are skipped. Raises EError on a broken record.
  virtual bool NextRecord(QStringList& Values) = 0;
  // The number of records the source holds (the header not counted).
  virtual int RecordCount() = 0;
  // Index, counted from 0 over the source's lines or records, of the record
  // NextRecord delivered last.
  virtual int RecordIndex() const = 0;
};
