#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "importexport/GridImportReader.h"

// The tables of an HTML page, read by a tolerant scanner of "table", "tr",
// "td" and "th" tags: a cell or row ends at the next cell, row or the
// table's end; tags inside cells are dropped, "br" gives a line break,
// blanks are collapsed and entities decoded; a cell spanning columns is
// followed by empty cells; tables inside a cell add their text to the cell.
// Comments, scripts and style sheets are skipped. A table still open at
// the end of the page is an error.
class THtmlTableSource final : public TImportRowSource {
public:
  static constexpr qint64 kMaxFileBytes = qint64(64) << 20;

  // Reads the page (UTF-8, the charset its head declares, else
  // Windows-1252); raises EError for a file that cannot be read or is too big.
  explicit THtmlTableSource(const QString& FileName);
  // A page held in memory; DisplayName names it in error texts.
  THtmlTableSource(const QByteArray& Bytes, const QString& DisplayName);

  int TableCount() override;
  void StartTable(int Index) override;
  bool NextRow(QStringList& Cells, int& RowIndex) override;

private:
  struct TTag {
    QString Name;  // lower case; '' for text
    bool End = false;
    qsizetype Begin = 0;  // where it starts in the page
    int Span = 1;  // colspan of a cell
  };
  // The next tag (text between tags is left to the caller); false at the end.
  bool NextTag(TTag& Tag);
  void Decode(const QByteArray& Bytes);

  QString fText;
  QString fName;
  qsizetype fPos = 0;
  QList<qsizetype> fTableStarts;  // where each table's content begins
  bool fCounted = false;
  int fDepth = 0;  // tables open around fPos, counted from the table read
  bool fInTable = false;
  int fRow = -1;
  qsizetype fTableStart = 0;
};

// Text with HTML character references decoded (named ones of HTML 4 and
// numeric ones); unknown references stay as they are.
QString DecodeHtmlEntities(const QString& Text);
