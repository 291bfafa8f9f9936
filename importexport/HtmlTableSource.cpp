/*
 * Turns an HTML page into rows of cell texts for the import. The constructors decode the whole
 * page into fText; TableCount scans it once for the outermost tables, StartTable moves to one of
 * them and NextRow hands out its rows until it returns false. All scanning goes through NextTag,
 * which moves the shared position fPos, so only one table can be read at a time. Cell text is
 * gathered raw; its entities are decoded and its blanks collapsed when the cell ends.
 */
#include "importexport/HtmlTableSource.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"

namespace {

// Names are looked up with their case, since "Agrave" and "agrave" are different letters.
const QHash<QString, char32_t>& NamedEntities() {
  static const QHash<QString, char32_t> table = [] {
    QHash<QString, char32_t> t;
    // Latin-1, from code point 160 on, in order.
    static const char* const kLatin1[] = {
        "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo",
        "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
        "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
        "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
        "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
        "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
        "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc",
        "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
        "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
    char32_t c = 160;
    // The place in the list gives the code, from "nbsp" at 160 to "yuml" at 255; a name left out
    // would shift all those after it.
    for (const char* name : kLatin1) t.insert(QString::fromLatin1(name), c++);
    const struct {
      const char* Name;
      char32_t Code;
    } others[] = {{"amp", '&'},     {"lt", '<'},        {"gt", '>'},      {"quot", '"'},     {"apos", '\''},
                  {"euro", 0x20AC}, {"ndash", 0x2013},  {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
                  {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"hellip", 0x2026},
                  {"bull", 0x2022}, {"trade", 0x2122},  {"OElig", 0x152},  {"oelig", 0x153},  {"Scaron", 0x160},
                  {"scaron", 0x161}, {"Yuml", 0x178},   {"ensp", 0x2002},  {"emsp", 0x2003},  {"thinsp", 0x2009},
                  {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", 0x2039},
                  {"rsaquo", 0x203A}};
    for (const auto& o : others) t.insert(QString::fromLatin1(o.Name), o.Code);
    return t;
  }();
  return table;
}

// With the colon, a prefixed name such as "td:x" is read whole and not taken for "td".
bool IsNameChar(QChar C) { return C.isLetterOrNumber() || C == u'-' || C == u'_' || C == u':'; }

// Collapses runs of white space to one blank (line breaks from "br" tags,
// written as LF, are kept) and trims each line.
QString CollapseBlanks(const QString& Text) {
  QString out;
  bool blank = false;
  for (const QChar c : Text) {
    if (c == u'\n') {
      while (out.endsWith(u' ')) out.chop(1);
      out += c;
      blank = false;
    } else if (c.isSpace() && c != QChar(0xA0)) {
      blank = true;
    } else {
      // The blank is written only before the next visible character, so none arises at the start
      // of the text or after a line break.
      if (blank && !out.isEmpty() && !out.endsWith(u'\n')) out += u' ';
      blank = false;
      // A no-break space becomes a blank only here, past the collapsing, so two in a row between
      // words stay two blanks.
      out += c == QChar(0xA0) ? QChar(u' ') : c;
    }
  }
  return out.trimmed();
}

}  // namespace

// Decodes in one pass and does not look at its own output again: "&amp;lt;" gives "&lt;" and is
// not decoded further.
QString DecodeHtmlEntities(const QString& Text) {
  if (!Text.contains(u'&')) return Text;
  QString out;
  out.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c != u'&') {
      out += c;
      continue;
    }
    qsizetype j = i + 1;
    char32_t code = 0;
    bool found = false;
    if (j < Text.size() && Text[j] == u'#') {
      ++j;
      const bool hex = j < Text.size() && (Text[j] == u'x' || Text[j] == u'X');
      if (hex) ++j;
      const qsizetype digits = j;
      quint64 value = 0;
      // At most 8 digits are read, which keeps value far inside 64 bits.
      while (j < Text.size() && j - digits < 8) {
        const char16_t ch = Text[j].unicode();
        int d = -1;
        if (ch >= u'0' && ch <= u'9') d = ch - u'0';
        else if (hex && ch >= u'a' && ch <= u'f') d = ch - u'a' + 10;
        else if (hex && ch >= u'A' && ch <= u'F') d = ch - u'A' + 10;
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + quint64(d);
        ++j;
      }
      if (j > digits) {
        found = true;
        // Zero, surrogates and values past the last Unicode code point become the replacement
        // character.
        code = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : char32_t(value);
      }
    } else {
      while (j < Text.size() && j - i <= 10 && Text[j].isLetterOrNumber()) ++j;
      // The name runs as far as letters and digits go, up to 10 of them, so "&copy2020" is looked
      // up as "copy2020" and stays text.
      const auto it = NamedEntities().constFind(Text.mid(i + 1, j - i - 1));
      if (it != NamedEntities().constEnd()) {
        found = true;
        code = it.value();
      }
    }
    if (!found) {
      // Only the "&" is copied; the characters after it are then read as ordinary text.
      out += c;
      continue;
    }
    out += QString::fromUcs4(&code, 1);
    // The closing semicolon is optional. i stops on the last character used, as the loop adds one:
    // for "&amp;" at 0 it becomes 4.
    i = j < Text.size() && Text[j] == u';' ? j : j - 1;
  }
  return out;
}

THtmlTableSource::THtmlTableSource(const QString& FileName) : fName(QFileInfo(FileName).fileName()) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fName, file.errorString()));
  if (file.size() > kMaxFileBytes)
    throw EError(QStringLiteral("The file %1 cannot be read: it is larger than %2 MB").arg(fName).arg(kMaxFileBytes >> 20));
  // One byte past the limit is asked for, so a file that grew after the size check is still
  // noticed below.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError)
    throw EError(QStringLiteral("The file %1 cannot be read: %2").arg(fName, file.errorString()));
  if (bytes.size() > kMaxFileBytes)
    throw EError(QStringLiteral("The file %1 cannot be read: it is larger than %2 MB").arg(fName).arg(kMaxFileBytes >> 20));
  Decode(bytes);
}

// Bytes past kMaxFileBytes are cut off here without an error, where the file constructor raises
// one.
THtmlTableSource::THtmlTableSource(const QByteArray& Bytes, const QString& DisplayName) : fName(DisplayName) {
  Decode(Bytes.left(kMaxFileBytes));
}

void THtmlTableSource::Decode(const QByteArray& Bytes) {
  // Valid UTF-8 first; else the charset the page declares; else Windows-1252.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(Bytes);
  if (!utf8.hasError()) {
    fText = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return;
  }
  QStringDecoder declared = QStringDecoder::decoderForHtml(Bytes);
  // UTF-8 has already failed at this point. It is also what Qt returns for a page that declares
  // nothing, so both cases go on to DecodeText.
  if (declared.isValid() && QString::fromLatin1(declared.name()).compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) != 0) {
    fText = declared.decode(Bytes);
    return;
  }
  fText = DecodeText(Bytes);
}

// Finds the next tag from fPos on and leaves fPos behind it. Comments, declarations and the
// opening tags of scripts and style sheets are passed over, so a "td" tag written inside a comment
// opens no cell.
bool THtmlTableSource::NextTag(TTag& Tag) {
  while (true) {
    const qsizetype lt = fText.indexOf(u'<', fPos);
    if (lt < 0) {
      fPos = fText.size();
      return false;
    }
    Tag.Begin = lt;
    if (QStringView(fText).mid(lt, 4) == u"<!--") {
      const qsizetype end = fText.indexOf(QStringLiteral("-->"), lt + 4);
      // A comment without an end takes the rest of the page with it.
      fPos = end < 0 ? fText.size() : end + 3;
      continue;
    }
    qsizetype i = lt + 1;
    Tag.End = i < fText.size() && fText[i] == u'/';
    if (Tag.End) ++i;
    const qsizetype nameStart = i;
    while (i < fText.size() && IsNameChar(fText[i])) ++i;
    if (i == nameStart) {
      // "<!DOCTYPE", "<?xml" or a lone "<" in text.
      const bool markup = i < fText.size() && (fText[i] == u'!' || fText[i] == u'?');
      if (!markup) {
        // A lone "<", as in "a < b", is no tag: the search goes on one character further and the
        // caller keeps it as text.
        fPos = lt + 1;
        continue;
      }
      const qsizetype gt = fText.indexOf(u'>', i);
      fPos = gt < 0 ? fText.size() : gt + 1;
      continue;
    }
    Tag.Name = fText.mid(nameStart, i - nameStart).toLower();
    // The tag's end: the first ">" outside quoted attribute values.
    QChar quote;
    qsizetype attrStart = i;
    // A null quote means outside a value, so the ">" in title="a>b" does not end the tag.
    for (; i < fText.size(); ++i) {
      const QChar c = fText[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        break;
      }
    }
    const QString attributes = fText.mid(attrStart, i - attrStart).toLower();
    fPos = i < fText.size() ? i + 1 : fText.size();
    Tag.Span = 1;
    const qsizetype span = attributes.indexOf(QStringLiteral("colspan"));
    if (span >= 0) {
      qsizetype k = span + 7;
      while (k < attributes.size() && (attributes[k].isSpace() || attributes[k] == u'=' || attributes[k] == u'"' ||
                                       attributes[k] == u'\''))
        ++k;
      // For colspan="3" k has passed the equals sign and the quote, and n becomes 3. Reading stops
      // once n reaches kMaxColumns; a missing or zero number counts as 1.
      int n = 0;
      while (k < attributes.size() && attributes[k].isDigit() && n < kMaxColumns) n = n * 10 + attributes[k++].digitValue();
      Tag.Span = std::clamp(n, 1, 1000);
    }
    if (!Tag.End && (Tag.Name == u"script" || Tag.Name == u"style")) {
      const qsizetype close = fText.indexOf(QStringLiteral("</") + Tag.Name, fPos, Qt::CaseInsensitive);
      // The closing tag is left for the next round, which returns it; what lies before it is not
      // searched for tags.
      fPos = close < 0 ? fText.size() : close;
      continue;
    }
    return true;
  }
}

// Counts once and keeps the starts; a table inside another is not counted. The first call moves
// fPos to the end and stops any row reading, later calls change nothing.
int THtmlTableSource::TableCount() {
  if (fCounted) return int(fTableStarts.size());
  fPos = 0;
  int depth = 0;
  TTag tag;
  while (NextTag(tag)) {
    if (tag.Name != u"table") continue;
    if (!tag.End) {
      if (depth++ == 0) fTableStarts << tag.Begin;
    } else if (depth > 0) {
      --depth;
    }
  }
  fCounted = true;
  fInTable = false;
  return int(fTableStarts.size());
}

// Makes a table the one NextRow reads, from its first row on; it can be called again for the same
// or another table. Index counts from 0, the error text from 1.
void THtmlTableSource::StartTable(int Index) {
  if (Index < 0 || Index >= TableCount())
    throw EError(QStringLiteral("The file %1 cannot be read: it has no table %2").arg(fName).arg(Index + 1));
  fTableStart = fTableStarts[Index];
  fPos = fTableStart;
  TTag tag;
  // The stored start is the opening tag itself. NextRow would take it for a nested table, so it is
  // consumed here and counted by fDepth = 1.
  NextTag(tag);  // the table's own tag
  fInTable = true;
  fDepth = 1;
  fRow = -1;
}

// Reads tags until a row is complete. A row without cells is delivered too and takes an index;
// RowIndex is set only when the result is true.
bool THtmlTableSource::NextRow(QStringList& Cells, int& RowIndex) {
  if (!fInTable) return false;
  Cells.clear();
  bool inRow = false, inCell = false;
  QString cell;
  qsizetype textFrom = fPos;
  int span = 1;
  // Ends the open cell, if there is one: its text, then an empty cell for each further column it
  // spans, so colspan 3 adds one text and two empty cells. Cells past kMaxColumns are dropped.
  auto endCell = [&] {
    if (!inCell) return;
    if (Cells.size() < kMaxColumns) Cells << CollapseBlanks(DecodeHtmlEntities(cell));
    for (int i = 1; i < span && Cells.size() < kMaxColumns; ++i) Cells << QString();
    cell.clear();
    inCell = false;
  };
  TTag tag;
  while (true) {
    const bool more = NextTag(tag);
    if (inCell) cell += QStringView(fText).mid(textFrom, (more ? tag.Begin : fPos) - textFrom).toString();
    if (!more) {
      const int line = int(QStringView(fText).left(fTableStart).count(u'\n')) + 1;
      throw EError(QStringLiteral("The file %1 cannot be read: the table that begins on line %2 is not closed")
                       .arg(fName)
                       .arg(line));
    }
    textFrom = fPos;
    if (tag.Name == u"table") {
      if (!tag.End) {
        ++fDepth;
      } else if (--fDepth == 0) {
        endCell();
        // The last row may lack its closing tag: it is delivered now, and the next call returns
        // false.
        fInTable = false;
        if (inRow) {
          RowIndex = ++fRow;
          return true;
        }
        return false;
      }
      if (inCell) cell += u' ';
      continue;
    }
    if (fDepth > 1) {
      // Inside a table in a cell: its cells and rows are blanks of the cell's text.
      if (inCell) cell += tag.Name == u"br" ? u'\n' : u' ';
      continue;
    }
    if (tag.Name == u"tr") {
      if (inRow) {
        // The next row's start or this row's end: either ends this row.
        endCell();
        RowIndex = ++fRow;
        if (!tag.End) fPos = tag.Begin;  // read the new row next time
        return true;
      }
      if (!tag.End) inRow = true;
      continue;
    }
    if (tag.Name == u"td" || tag.Name == u"th") {
      // A new cell ends the one before it, so a missing closing tag does no harm.
      endCell();
      if (!tag.End) {
        inRow = true;  // a cell without its row tag opens one
        inCell = true;
        span = tag.Span;
      }
      continue;
    }
    // A block tag breaks the line only after some text, so the paragraphs "a" and "b" give two
    // lines with no empty one before them.
    if (inCell && tag.Name == u"br") cell += u'\n';
    else if (inCell && (tag.Name == u"p" || tag.Name == u"div" || tag.Name == u"li") && !tag.End && !cell.trimmed().isEmpty())
      cell += u'\n';
  }
}
