/*
 * Pulls tables out of a zipped XML part as a stream and hands them over row by row. The base class
 * finds the table, counts cells and replays repeated rows, while the two subclasses turn one row
 * element into cell texts through the shared CellText. StartTable must come before NextRow;
 * reading tables in ascending order, each to its end, goes on in the open stream instead of
 * starting over. Cell and character totals run per table and raise an error once a cap is passed.
 */
#include "importexport/DocumentTableSource.h"

#include <algorithm>
#include <climits>

#include "foundation/Exceptions.h"
#include "importexport/CellText.h"
#include "importexport/zip/ZipArchive.h"
#include "importexport/zip/ZipXmlEntry.h"

namespace {

// A count attribute (repeats, spans) of at least 1, cut at Limit.
qint64 CountAttribute(const TZipXmlEntry& X, QStringView Name, qint64 Limit) {
  // A value that is not a number, or one below 2, gives 1, so a caller can multiply by the result
  // without losing the cell. With a Limit of 16384, "20000" gives 16384.
  bool ok = false;
  const qint64 n = X.Attribute(Name).toLongLong(&ok);
  return ok && n > 1 ? std::min(n, Limit) : 1;
}

void AppendCells(QStringList& Cells, const QString& Value, qint64 Count) {
  // Keeps the row within kMaxColumns whatever count the file claims: with 16380 cells present, a
  // Count of 10 adds 4.
  const qint64 room = TImportRowSource::kMaxColumns - Cells.size();
  for (qint64 i = 0; i < std::min(Count, room); ++i) Cells << Value;
}

// The paragraphs of a cell joined by line breaks. X stands on the cell's
// start; the text of Skipped elements is left out, Paragraph elements end
// a paragraph; Text elements add their text, Tab, Break and Space elements
// a tab, a line break or blanks.
struct TCellTextRules {
  QStringList Paragraph, Skipped, Text, Tab, Break, Space;
};

// Text counts the characters added, against the table's cap, so that a cell
// of many repeated blanks is refused before it is built.
QString CellText(TZipXmlEntry& X, const TCellTextRules& R, qint64& Text, QStringList* Spans = nullptr) {
  QStringList paragraphs;
  QString current;
  const auto add = [&](const QString& Piece) {
    Text += Piece.size();
    CheckTableText(Text);
    current += Piece;
  };
  bool open = false;  // current holds a paragraph begun
  // Counts the open elements, the cell itself included, so the loop ends on the cell's own end
  // tag. SkipElement and ElementText take in the end tag of their element, which is why those
  // branches leave the depth as it was.
  int depth = 1;
  while (depth > 0 && X.Next()) {
    QXmlStreamReader& x = X.Xml();
    if (x.isStartElement()) {
      const QString name = x.name().toString();
      if (R.Skipped.contains(name)) {
        // These properties are walked by hand because SkipElement would lose the span; inner
        // reaches 0 at their end tag, so depth needs no change.
        if (Spans && name == QStringLiteral("tcPr")) {
          // Cell properties: only the grid span matters.
          int inner = 1;
          while (inner > 0 && X.Next()) {
            if (x.isStartElement()) {
              ++inner;
              if (x.name() == u"gridSpan") *Spans << X.Attribute(u"val");
            } else if (x.isEndElement()) {
              --inner;
            }
          }
        } else {
          X.SkipElement();
        }
        continue;
      }
      ++depth;
      if (R.Paragraph.contains(name)) {
        // A paragraph that starts inside an open one first stores the text gathered so far, as
        // both share current.
        if (open) paragraphs << current;
        current.clear();
        open = true;
      } else if (R.Text.contains(name)) {
        add(X.ElementText());
        --depth;
      } else if (R.Tab.contains(name)) {
        add(QStringLiteral("\t"));
      } else if (R.Break.contains(name)) {
        add(QStringLiteral("\n"));
      } else if (R.Space.contains(name)) {
        add(QString(int(CountAttribute(X, u"c", 1000)), u' '));
      }
    } else if (x.isEndElement()) {
      --depth;
      if (R.Paragraph.contains(x.name().toString()) && open) {
        paragraphs << current;
        current.clear();
        open = false;
      }
    } else if (x.isCharacters() && R.Text.isEmpty() && open) {
      add(x.text().toString());
    }
  }
  // A paragraph is still open here only when the stream ended early. Empty paragraphs are then
  // dropped from the end but kept between others: "a", "", "b", "" gives "a", a blank line and
  // "b".
  if (open) paragraphs << current;
  while (!paragraphs.isEmpty() && paragraphs.last().isEmpty()) paragraphs.removeLast();
  return paragraphs.join(u'\n');
}

}  // namespace

TDocumentTableSource::TDocumentTableSource(std::unique_ptr<TZipArchive> Archive, QString TableTag, QString RowTag)
    : fArchive(std::move(Archive)), fTableTag(std::move(TableTag)), fRowTag(std::move(RowTag)) {}

// Defined here because the header only declares the archive and entry classes, and unique_ptr
// needs the full types to delete them.
TDocumentTableSource::~TDocumentTableSource() = default;

bool TDocumentTableSource::SeekTable(int Index) {
  if (fEntry.isEmpty()) fEntry = Entry(*fArchive);
  int seen = 0;
  // The open stream serves only for the table right after the one read to its end; seen then
  // starts at Index, so the next table start matches at once. A stream left in the middle of a
  // table is given up and the part is read from its start.
  if (fXml && fTableEnded && Index == fTable + 1) {
    seen = Index;
  } else {
    fXml.reset();
    fXml = std::make_unique<TZipXmlEntry>(*fArchive, fEntry);
  }
  fTableEnded = false;
  while (fXml->Next()) {
    if (!fXml->IsStart(fTableTag)) continue;
    if (seen++ == Index) {
      fTable = Index;
      return true;
    }
    // Skipping the whole element keeps tables nested in it out of the numbering, which must agree
    // with TableCount.
    fXml->SkipElement();
  }
  fXml.reset();
  return false;
}

int TDocumentTableSource::TableCount() {
  // -1 means not counted yet. The count reads the whole part once through an entry of its own, so
  // fXml is not replaced.
  if (fTableCount < 0) {
    if (fEntry.isEmpty()) fEntry = Entry(*fArchive);
    TZipXmlEntry x(*fArchive, fEntry);
    int count = 0;
    while (x.Next()) {
      if (!x.IsStart(fTableTag)) continue;
      ++count;
      x.SkipElement();
    }
    fTableCount = count;
  }
  return fTableCount;
}

void TDocumentTableSource::StartTable(int Index) {
  if (!SeekTable(Index)) throw EError(fArchive->ErrorText(QStringLiteral("it has no table %1").arg(Index + 1)));
  // Rows left to replay and the totals belong to the table before; kept, they would show up as
  // rows of this one and use up its caps.
  fNextRow = 0;
  fRepeats = 0;
  fRepeated.clear();
  fCells = 0;
  fText = 0;
}

bool TDocumentTableSource::NextRow(QStringList& Cells, int& RowIndex) {
  // Repeats are served from the stored copy without touching the stream. A row at index 5 that
  // stands for 3 rows comes from the stream as 5 and from here as 6 and 7.
  if (fRepeats > 0 && fNextRow < kMaxRows) {
    --fRepeats;
    Cells = fRepeated;
    RowIndex = int(fNextRow++);
    return true;
  }
  // Reading on after the table's end would run into the rows of the next table.
  if (!fXml || fTableEnded) return false;
  while (fNextRow < kMaxRows && fXml->Next()) {
    if (fXml->IsEnd(fTableTag)) {
      fTableEnded = true;  // the next table is found from here
      return false;
    }
    if (!fXml->IsStart(fRowTag)) continue;
    qint64 repeat = 1;
    ReadRow(*fXml, Cells, repeat);
    // Empty rows are not handed over but still move the index: a run of 1000 at index 5 makes the
    // next row 1005.
    if (IsEmptyRow(Cells)) {
      fNextRow += repeat;
      continue;
    }
    // The repeats are cut to the rows left under kMaxRows and charged together before the first is
    // returned: 3 filled cells in 1000 rows cost 3000 at once.
    const qint64 rows = std::min(repeat, kMaxRows - fNextRow);
    fCells += FilledWidth(Cells) * rows;
    CheckTableCells(fCells);
    if (rows > 1) {
      qint64 text = 0;
      for (const QString& c : Cells) text += c.size();
      fText += text * (rows - 1);  // the first is counted as read
      CheckTableText(fText);
    }
    RowIndex = int(fNextRow++);
    if (repeat > 1) {
      fRepeated = Cells;
      fRepeats = repeat - 1;
    }
    return true;
  }
  // Reached at the row cap or when the part runs out. Without a stream, later calls return false
  // and the next StartTable opens the part again.
  fXml.reset();
  return false;
}

// ---- OpenDocument ----

TOdfTableSource::TOdfTableSource(const QString& FileName) : TOdfTableSource(std::make_unique<TZipArchive>(FileName)) {}

TOdfTableSource::TOdfTableSource(std::unique_ptr<TZipArchive> Archive)
    : TDocumentTableSource(std::move(Archive), QStringLiteral("table"), QStringLiteral("table-row")) {}

QString TOdfTableSource::Entry(TZipArchive&) { return QStringLiteral("content.xml"); }

void TOdfTableSource::ReadRow(TZipXmlEntry& X, QStringList& Cells, qint64& Repeat) {
  static const TCellTextRules kRules{{QStringLiteral("p"), QStringLiteral("h")},
                                     {QStringLiteral("annotation"), QStringLiteral("note")},
                                     {},
                                     {QStringLiteral("tab")},
                                     {QStringLiteral("line-break")},
                                     {QStringLiteral("s")}};
  Repeat = CountAttribute(X, u"number-rows-repeated", kMaxRows);
  Cells.clear();
  qint64 empties = 0;  // empty cells not yet added: only those before a value are
  // CellText reads through the end of each cell, so the row ends of a table nested in a cell are
  // never taken for the end of this row.
  while (X.Next() && !X.IsEnd(u"table-row")) {
    if (!X.IsStart(u"table-cell") && !X.IsStart(u"covered-table-cell")) continue;
    // The attributes must be read before CellText moves X off the cell's start.
    const qint64 count = CountAttribute(X, u"number-columns-repeated", kMaxColumns);
    const QString type = X.Attribute(u"value-type");
    QString value;
    if (type == QStringLiteral("float") || type == QStringLiteral("percentage") || type == QStringLiteral("currency")) {
      bool ok = false;
      const double number = X.Attribute(u"value").toDouble(&ok);
      if (ok) value = NumberCellText(number);
    } else if (type == QStringLiteral("date")) {
      value = IsoDateCellText(X.Attribute(u"date-value"));
    } else if (type == QStringLiteral("time")) {
      value = IsoDurationCellText(X.Attribute(u"time-value"));
    } else if (type == QStringLiteral("boolean")) {
      value = BooleanCellText(X.Attribute(u"boolean-value") == QStringLiteral("true"));
    }
    const QString text = CellText(X, kRules, fText);
    // The shown text counts for untyped and string cells, and where a typed value could not be
    // read. A percentage cell with the value 0.5 that shows "50%" therefore keeps the number, not
    // the text.
    if (type.isEmpty() || type == QStringLiteral("string") || (value.isEmpty() && !text.isEmpty())) value = text;
    if (value.isEmpty()) {
      empties += count;
      continue;
    }
    // Empty cells are added only once a value follows, so a long run of them at the row's end is
    // never built. One value, 3 empties and another value make 5 cells.
    AppendCells(Cells, QString(), empties);
    empties = 0;
    fText += value.size() * (count - 1);  // the first is counted as read
    CheckTableText(fText);
    AppendCells(Cells, value, count);
  }
}

// ---- Word ----

TDocxTableSource::TDocxTableSource(const QString& FileName) : TDocxTableSource(std::make_unique<TZipArchive>(FileName)) {}

TDocxTableSource::TDocxTableSource(std::unique_ptr<TZipArchive> Archive)
    : TDocumentTableSource(std::move(Archive), QStringLiteral("tbl"), QStringLiteral("tr")) {}

QString TDocxTableSource::Entry(TZipArchive& Archive) {
  return MainPartName(Archive, QStringLiteral("word/document.xml"));
}

void TDocxTableSource::ReadRow(TZipXmlEntry& X, QStringList& Cells, qint64& Repeat) {
  // Paragraph properties are skipped because their tab stops are also elements named "tab" and
  // would add tabs to the text.
  static const TCellTextRules kRules{{QStringLiteral("p")},
                                     {QStringLiteral("pPr"), QStringLiteral("rPr"), QStringLiteral("tcPr")},
                                     {QStringLiteral("t")},
                                     {QStringLiteral("tab")},
                                     {QStringLiteral("br"), QStringLiteral("cr")},
                                     {}};
  Repeat = 1;
  Cells.clear();
  while (X.Next() && !X.IsEnd(u"tr")) {
    // The row begins this many grid columns to the right, so empty cells keep its values in their
    // columns.
    if (X.IsStart(u"gridBefore")) {
      AppendCells(Cells, QString(), CountAttribute(X, u"val", kMaxColumns));
    } else if (X.IsStart(u"tc")) {
      QStringList spans;
      const QString text = CellText(X, kRules, fText, &spans);
      AppendCells(Cells, text, 1);
      bool ok = false;
      // Without a span ok stays false and nothing is added. A span of 3 gives the text and 2 empty
      // cells, which keeps later cells in line with rows that are not merged.
      const qint64 span = spans.isEmpty() ? 1 : spans.first().toLongLong(&ok);
      if (ok && span > 1) AppendCells(Cells, QString(), std::min<qint64>(span, kMaxColumns) - 1);
    }
  }
}
