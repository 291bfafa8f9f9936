/*
 * Reads the worksheets of an .xlsx workbook, a ZIP archive of XML parts, as rows of text. On
 * construction it follows the workbook's relationships to the sheets, the shared strings and the
 * styles, and loads the last two whole, because cells refer to them by position. StartTable then
 * opens one sheet part as a stream, and NextRow moves through it once, turning each cell into text
 * with CellValue. The stream is closed at the end of the data, so reading again needs a new
 * StartTable.
 */
#include "importexport/XlsxRowSource.h"

#include <QHash>

#include "foundation/Exceptions.h"
#include "importexport/zip/ZipArchive.h"
#include "importexport/zip/ZipXmlEntry.h"

namespace {

// The built-in number formats that show dates or times.
TCellDateKind BuiltInDateKind(int Id) {
  // These ids have no format code in the file, so their meaning must be known here. ReadStyles
  // uses the result only for ids that the file does not define itself.
  if ((Id >= 14 && Id <= 17) || (Id >= 27 && Id <= 31) || (Id >= 34 && Id <= 36) || (Id >= 50 && Id <= 58))
    return TCellDateKind::Date;
  if ((Id >= 18 && Id <= 21) || (Id >= 32 && Id <= 33) || (Id >= 45 && Id <= 47)) return TCellDateKind::Time;
  if (Id == 22) return TCellDateKind::DateTime;
  return TCellDateKind::None;
}

// The text of a string item (<si> or <is>): its runs, without phonetic
// guides. The reader stands on the item's start.
QString StringItemText(TZipXmlEntry& X) {
  QString text;
  // depth counts the open elements, starting with the item itself, and the loop ends when that one
  // closes. Text elements inside a phonetic guide are passed over.
  int depth = 1, phonetic = 0;
  while (depth > 0 && X.Next()) {
    QXmlStreamReader& x = X.Xml();
    if (x.isStartElement()) {
      ++depth;
      if (x.name() == u"rPh") ++phonetic;
      else if (x.name() == u"t" && phonetic == 0) {
        text += X.ElementText();
        // ElementText has already read past the end of the element, so its end will not be seen by
        // this loop and the level is taken back here.
        --depth;
      }
    } else if (x.isEndElement()) {
      --depth;
      if (x.name() == u"rPh") --phonetic;
    }
  }
  return text;
}

// The 0-based column of a cell reference ("C7" gives 2); -1 when it has no
// letters or lies past the last column.
int ColumnOfReference(const QString& Ref) {
  int column = 0;
  qsizetype i = 0;
  for (; i < Ref.size(); ++i) {
    const char16_t c = Ref[i].toUpper().unicode();
    if (c < u'A' || c > u'Z') break;
    // The letters are digits from 1 to 26 in base 26: for "AB12", A gives 1, B gives 1 * 26 + 2 =
    // 28, and the result is 27. Checking the limit after each letter also keeps a long run of
    // letters from overflowing.
    column = column * 26 + (c - u'A' + 1);
    if (column > TImportRowSource::kMaxColumns) return -1;
  }
  return i == 0 ? -1 : column - 1;
}

}  // namespace

TXlsxRowSource::TXlsxRowSource(const QString& FileName) : TXlsxRowSource(std::make_unique<TZipArchive>(FileName)) {}

TXlsxRowSource::TXlsxRowSource(std::unique_ptr<TZipArchive> Archive) : fArchive(std::move(Archive)) {
  ReadWorkbook();
}

TXlsxRowSource::~TXlsxRowSource() = default;

// The relationships are read before the workbook, since a sheet there names its part only by a
// relationship id. Without shared strings or styles the lists stay empty: numbers are then read as
// plain numbers, while a cell naming a shared string raises an error.
void TXlsxRowSource::ReadWorkbook() {
  const QString workbook = MainPartName(*fArchive, QStringLiteral("xl/workbook.xml"));
  const qsizetype slash = workbook.lastIndexOf(u'/');
  const QString folder = slash < 0 ? QString() : workbook.left(slash);
  // The relationships lie in a folder beside the part: "xl/workbook.xml" gives
  // "xl/_rels/workbook.xml.rels".
  const QString rels = (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") +
                       workbook.mid(slash + 1) + QStringLiteral(".rels");
  QHash<QString, QString> worksheets;  // relationship id -> part
  QString sharedStrings, styles;
  if (fArchive->Contains(rels)) {
    TZipXmlEntry x(*fArchive, rels);
    while (x.Next()) {
      if (!x.IsStart(u"Relationship")) continue;
      const QString type = x.Attribute(u"Type");
      const QString part = ResolvePartName(folder, x.Attribute(u"Target"));
      // Only the end of the type is compared, so the address before it may differ between files.
      if (type.endsWith(QStringLiteral("/worksheet"))) worksheets.insert(x.Attribute(u"Id"), part);
      else if (type.endsWith(QStringLiteral("/sharedStrings"))) sharedStrings = part;
      else if (type.endsWith(QStringLiteral("/styles"))) styles = part;
    }
  }
  TZipXmlEntry x(*fArchive, workbook);
  while (x.Next()) {
    if (x.IsStart(u"workbookPr")) {
      const QString d = x.Attribute(u"date1904");
      fDate1904 = d == QStringLiteral("1") || d.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    } else if (x.IsStart(u"sheet")) {
      // Only worksheets: chart sheets have no relationship of that type.
      const QString part = worksheets.value(x.Attribute(u"id"));
      if (part.isEmpty()) continue;
      // Names and parts are added together, so one index fits both lists.
      fSheetNames << x.Attribute(u"name");
      fSheetParts << part;
    }
  }
  if (!sharedStrings.isEmpty() && fArchive->Contains(sharedStrings)) ReadSharedStrings(sharedStrings);
  if (!styles.isEmpty() && fArchive->Contains(styles)) ReadStyles(styles);
}

// Empty items are added as well; leaving one out would shift the index of each string after it.
void TXlsxRowSource::ReadSharedStrings(const QString& Part) {
  TZipXmlEntry x(*fArchive, Part);
  while (x.Next())
    if (x.IsStart(u"si")) fSharedStrings << StringItemText(x);
}

// Builds fStyleDates with one entry for each cell format, in file order, as a cell's style
// attribute is a position in that list. The file's own number formats have to come before the cell
// formats, as they are looked up at once.
void TXlsxRowSource::ReadStyles(const QString& Part) {
  QHash<int, TCellDateKind> formats;
  bool cellFormats = false, numberFormats = false;
  TZipXmlEntry x(*fArchive, Part);
  while (x.Next()) {
    // Differential formats (of conditional formatting) hold number formats
    // too: only those of the list count.
    if (x.IsStart(u"numFmts")) {
      numberFormats = true;
    } else if (x.IsEnd(u"numFmts")) {
      numberFormats = false;
    } else if (numberFormats && x.IsStart(u"numFmt")) {
      formats.insert(x.Attribute(u"numFmtId").toInt(), DateKindOfFormatCode(x.Attribute(u"formatCode")));
    } else if (x.IsStart(u"cellXfs")) {
      cellFormats = true;
    } else if (x.IsEnd(u"cellXfs")) {
      cellFormats = false;
    } else if (cellFormats && x.IsStart(u"xf")) {
      const int id = x.Attribute(u"numFmtId").toInt();
      // A format defined in the file wins over the built-in meaning of the same id.
      fStyleDates << formats.value(id, BuiltInDateKind(id));
    }
  }
}

void TXlsxRowSource::StartTable(int Index) {
  if (Index < 0 || Index >= fSheetParts.size())
    throw EError(fArchive->ErrorText(QStringLiteral("it has no worksheet %1").arg(Index + 1)));
  // The old stream is closed first. If opening the new one raises an error, none is left and
  // NextRow returns false.
  fSheet.reset();
  fSheet = std::make_unique<TZipXmlEntry>(*fArchive, fSheetParts[Index]);
  fLastRow = -1;
}

// The type attribute decides: "s" is an index into the shared strings, "b" a boolean, "d" an ISO
// date, and three more are taken as they are. Anything else is treated as a number, which only the
// cell's style can turn into a date or time; text that is no number is returned unchanged.
QString TXlsxRowSource::CellValue(const QString& Type, const QString& Style, const QString& Value) const {
  if (Type == QStringLiteral("s")) {
    bool ok = false;
    const int index = Value.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= fSharedStrings.size())
      throw EError(fArchive->ErrorText(QStringLiteral("a cell names string %1, which it does not hold").arg(Value)));
    return fSharedStrings[index];
  }
  if (Type == QStringLiteral("b")) return BooleanCellText(Value.trimmed() == QStringLiteral("1"));
  if (Type == QStringLiteral("d")) return IsoDateCellText(Value);
  if (Type == QStringLiteral("str") || Type == QStringLiteral("inlineStr") || Type == QStringLiteral("e"))
    return Value;
  if (Value.isEmpty()) return Value;
  bool ok = false;
  double number = Value.trimmed().toDouble(&ok);
  if (!ok) return Value;
  const int style = Style.toInt();
  const TCellDateKind kind = style >= 0 && style < fStyleDates.size() ? fStyleDates[style] : TCellDateKind::None;
  if (kind == TCellDateKind::None) return NumberCellText(number);
  // Day numbers count from 1900-01-01 as day 1, with a 29 February 1900
  // that never was; from 1904-01-01 as day 0 in the 1904 system.
  if (fDate1904) number += 1462;
  else if (number < 60) number += 1;
  return SerialDateCellText(number, kind);
}

bool TXlsxRowSource::NextRow(QStringList& Cells, int& RowIndex) {
  if (!fSheet) return false;
  TZipXmlEntry& x = *fSheet;
  while (x.Next()) {
    if (x.IsEnd(u"sheetData")) break;
    if (!x.IsStart(u"row")) continue;
    bool ok = false;
    const int r = x.Attribute(u"r").toInt(&ok);
    // Row numbers in the file count from 1 and may leave out empty rows: after index 1, a row
    // numbered 5 gets index 4. A number that is missing or does not move forward gives the next
    // index, so the indexes always rise.
    RowIndex = ok && r > fLastRow + 1 ? r - 1 : fLastRow + 1;
    fLastRow = RowIndex;
    Cells.clear();
    int column = -1;
    while (x.Next() && !x.IsEnd(u"row")) {
      if (!x.IsStart(u"c")) continue;
      const QString ref = x.Attribute(u"r");
      // A cell without a reference stands right after the previous one.
      column = ref.isEmpty() ? column + 1 : ColumnOfReference(ref);
      const QString type = x.Attribute(u"t"), style = x.Attribute(u"s");
      QString value;
      while (x.Next() && !x.IsEnd(u"c")) {
        if (x.IsStart(u"v")) value = x.ElementText();
        else if (x.IsStart(u"is")) value = StringItemText(x);
        else if (x.Xml().isStartElement()) x.SkipElement();
      }
      // The check comes after the cell's content has been read, so the stream stands at its end
      // and the next cell can follow.
      if (column < 0 || column >= kMaxColumns) continue;
      const QString text = CellValue(type, style, value);
      // Only cells with text lengthen the row: if C alone is filled, Cells holds two empty texts
      // and then its text. A row without any text is still returned, with an empty list.
      if (text.isEmpty()) continue;
      while (Cells.size() <= column) Cells << QString();
      Cells[column] = text;
    }
    return true;
  }
  // With the stream gone, further calls return false at once and do not read on past the sheet's
  // data.
  fSheet.reset();
  return false;
}
