/*
 * Turns RTF bytes into the blocks, tables, pictures and merge fields of a QTextDocument in one
 * pass. Read splits the input into groups, control words, symbols and plain bytes. Words change
 * the state of the top group, while bytes gather in fPending until Flush decodes them and AddText
 * sends them where the group's Dest points. Shown content passes through BeginContent, which first
 * puts the cursor inside or outside a table. Waiting bytes must be flushed before a format
 * changes, or they would take the new one.
 */
#include "importexport/documents/RtfReader.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

#include "importexport/documents/MergeFields.h"

namespace {

// \fs counts in half-points, so 24 means 12 points.
constexpr int kDefaultHalfPoints = 24;
// An inch has 1440 twips, and 1440 / 96 = 15.
constexpr int kReaderTwipsPerPixel = 15;  // at 96 dots per inch
constexpr int kRtfMaxColumns = 64;

// What the text of a group is.
enum class TDest { Text, Skip, FontTable, ColorTable, Picture, FieldInstruction, MergeFieldResult };
enum class TPictureKind { None, Png, Jpeg };

// A "{" copies this state and the matching "}" drops the copy, so bold set inside a group ends
// with the group even without \b0.
struct TCharState {
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  int Font = -1;
  int HalfPoints = kDefaultHalfPoints;
  int Fore = 0, Back = 0;  // colour table indexes, 0 automatic
  // Set by a HYPERLINK field for its result. \plain keeps it, because the link comes from the
  // field and not from character formatting.
  QString Href;
};

struct TParaState {
  Qt::Alignment Align = Qt::AlignLeft;
  // Set by \intbl and \cell, cleared by \pard. A change moves the cursor only when the next
  // content arrives.
  bool InTable = false;
};

// A nested group starts as a copy of its parent, Dest included, so whatever is nested in a skipped
// group is skipped as well.
struct TGroup {
  TCharState Char;
  TParaState Para;
  TDest Dest = TDest::Text;
  int Uc = 1;
  // Read clears this flag and PictureGroup in the copy made for a nested group; otherwise the
  // first inner "}" would already close the field or picture.
  bool FieldGroup = false;     // this group opened a field
  bool PictureGroup = false;   // this group opened a picture
};

struct TField {
  QString Instruction;
  bool Emitted = false;
};

struct TPicture {
  TPictureKind Kind = TPictureKind::None;
  QByteArray Hex;
  int WidthGoal = 0, HeightGoal = 0;  // twips
  int ScaleX = 100, ScaleY = 100;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Destinations whose content is never shown.
bool IsSkippedDestination(const QByteArray& Word) {
  // "nonshppict" holds a second form of a picture that "shppict" gives already, so reading both
  // would show it twice.
  static const char* const kSkipped[] = {
      "stylesheet", "info",      "header",     "headerl",    "headerr",       "headerf",    "footer",
      "footerl",    "footerr",   "footerf",    "footnote",   "annotation",    "object",     "nonshppict",
      "listtable",  "listoverridetable",       "revtbl",     "rsidtbl",       "xmlnstbl",   "filetbl",
      "pgdsctbl",   "themedata", "colorschememapping",     "datastore",     "latentstyles", "generator",
      "userprops",  "template",  "private",    "bkmkstart",  "bkmkend",       "pnseclvl",   "mmathPr"};
  return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* s) { return Word == s; });
}

// The name of a MERGEFIELD instruction: its first argument without quotes
// and switches.
QString MergeFieldArgument(const QString& Rest) {
  QString s = Rest.trimmed();
  if (s.startsWith(u'"')) {
    QString name;
    for (int i = 1; i < s.size(); ++i) {
      // Inside quotes a backslash escapes a quote or another backslash. The closing quote ends the
      // name, so "First Name" \* MERGEFORMAT gives First Name.
      if (s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'"' || s[i + 1] == u'\\')) {
        name += s[++i];
      } else if (s[i] == u'"') {
        return name;
      } else {
        name += s[i];
      }
    }
    return name;
  }
  // An unquoted name runs up to the first switch: Name \* MERGEFORMAT gives Name.
  const qsizetype sw = s.indexOf(QStringLiteral(" \\"));
  return (sw < 0 ? s : s.left(sw)).trimmed();
}

class TRtfReader {
public:
  TRtfReader(const QByteArray& Rtf, QTextDocument& Document)
      : fIn(Rtf), fDoc(Document), fCursor(&Document), fDecoder("windows-1252") {}

  bool Read();

private:
  TGroup& Top() { return fGroups.back(); }
  void ControlWord(const QByteArray& Word, bool HasParam, int Param);
  void ControlSymbol(char C);
  void PlainByte(char C);
  void Flush();
  void AddText(const QString& Text);
  void BeginContent();
  void EnsureTable();
  void LeaveTable();
  void EndParagraph();
  void EndCell();
  void PopGroup();
  void FinishPicture();
  void StartFieldResult();
  void EmitMergeField();
  QTextCharFormat CharFormat() const;
  QString Decode(const QByteArray& Bytes);

  // Only a reference is held, so the bytes must outlive the reader.
  const QByteArray& fIn;
  QTextDocument& fDoc;
  QTextCursor fCursor;
  // The first entry belongs to no brace and is never popped, so Top() has an element throughout
  // the read.
  std::vector<TGroup> fGroups;
  QByteArray fPending;   // undecoded bytes of the current text run
  int fSkip = 0;         // characters still to skip after \u
  bool fIgnorable = false;  // "\*" seen: an unknown destination is skipped
  QStringDecoder fDecoder;
  QHash<int, QString> fFonts;
  int fFontNumber = 0;
  QString fFontName;
  QList<QColor> fColors;
  int fRed = 0, fGreen = 0, fBlue = 0;
  std::vector<TField> fFields;
  TPicture fPicture;
  int fPictures = 0;
  bool fPageBreak = false;
  bool fNewBlock = true;  // no content went into the cursor's block yet
  // True while the last thing read was a paragraph mark outside a table. The cursor then stands in
  // an empty block that a following table or the end of the input has no use for.
  bool fLastWasParagraph = false;
  bool fCellParagraph = false;  // a paragraph mark ended the cell's text
  // Tables.
  QTextTable* fTable = nullptr;
  int fRow = 0, fColumn = 0;
  bool fRowEnded = false;
  QList<int> fCellEdges;  // \cellx of the row definition
};

QString TRtfReader::Decode(const QByteArray& Bytes) {
  // Without a decoder for the code page, Latin-1 still gives one character for each byte, so no
  // text is lost.
  if (!fDecoder.isValid()) return QString::fromLatin1(Bytes);
  return fDecoder.decode(Bytes);
}

QTextCharFormat TRtfReader::CharFormat() const {
  const TCharState& s = fGroups.back().Char;
  QTextCharFormat f;
  if (fFonts.contains(s.Font)) f.setFontFamilies({fFonts.value(s.Font)});
  // Dividing by 2.0 keeps half sizes: \fs21 gives 10.5 points.
  f.setFontPointSize(std::max(1, s.HalfPoints) / 2.0);
  f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Italic);
  f.setFontUnderline(s.Underline);
  f.setFontStrikeOut(s.Strike);
  // Index 0, an index outside the table and an automatic entry leave the colour unset, so the
  // document's default applies.
  if (s.Fore > 0 && s.Fore < fColors.size() && fColors[s.Fore].isValid()) f.setForeground(fColors[s.Fore]);
  if (s.Back > 0 && s.Back < fColors.size() && fColors[s.Back].isValid()) f.setBackground(fColors[s.Back]);
  if (!s.Href.isEmpty()) {
    f.setAnchor(true);
    f.setAnchorHref(s.Href);
  }
  return f;
}

void TRtfReader::LeaveTable() {
  if (!fTable) return;
  // lastPosition() is still inside the last cell; the position after it is in the block that
  // follows the table.
  fCursor.setPosition(fTable->lastPosition() + 1);
  fTable = nullptr;
  fRowEnded = false;
}

void TRtfReader::EnsureTable() {
  if (!fTable) {
    // The first row's \cellx edges fix the starting number of columns. Without any edges the table
    // starts with one column and no width constraint.
    const int columns = std::clamp(static_cast<int>(fCellEdges.size()), 1, kRtfMaxColumns);
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    QList<QTextLength> widths;
    int left = 0;
    for (int i = 0; i < columns && i < fCellEdges.size(); ++i) {
      // Edges are measured from the left margin, so a width is the distance to the previous edge:
      // edges 1500 and 4500 give 100 and 200 pixels.
      widths.append(QTextLength(QTextLength::FixedLength, std::max(1, (fCellEdges[i] - left) / kReaderTwipsPerPixel)));
      left = fCellEdges[i];
    }
    if (widths.size() == columns) format.setColumnWidthConstraints(widths);
    // A table always has a block before it; the paragraph mark before the
    // table's rows gave one already.
    if (fLastWasParagraph && fCursor.block().length() <= 1 && fCursor.block().previous().isValid())
      fCursor.deletePreviousChar();
    fTable = fCursor.insertTable(1, columns, format);
    fRow = 0;
    fColumn = 0;
    fRowEnded = false;
    fCursor = fTable->cellAt(0, 0).firstCursorPosition();
  }
  if (fRowEnded) {
    // The row is added only when content for it arrives, not at \row, so the last \row of a table
    // leaves no empty row behind.
    fTable->appendRows(1);
    ++fRow;
    fColumn = 0;
    fRowEnded = false;
    fCursor = fTable->cellAt(fRow, 0).firstCursorPosition();
  }
  if (fColumn >= fTable->columns()) {
    // A later row may have more cells than the first. A column is then added to the whole table,
    // and the earlier rows get an empty cell there.
    if (fTable->columns() < kRtfMaxColumns) {
      fTable->appendColumns(1);
      fCursor = fTable->cellAt(fRow, fColumn).firstCursorPosition();
    } else {
      fColumn = fTable->columns() - 1;  // the rest of the row shares the last cell
    }
  }
}

// Must run before anything is inserted, since it may move the cursor. Deciding here and not at
// \pard keeps a table together when its rows are separated by \pard\intbl.
void TRtfReader::BeginContent() {
  if (Top().Para.InTable)
    EnsureTable();
  else
    LeaveTable();
  QTextBlockFormat block = fCursor.blockFormat();
  block.setAlignment(Top().Para.Align);
  if (fNewBlock) {
    // insertBlock passes the old block's format on, so the policy is set back to automatic here;
    // otherwise every paragraph after a page break would start a new page too.
    block.setPageBreakPolicy(fPageBreak ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    fPageBreak = false;
    fNewBlock = false;
  }
  fCursor.setBlockFormat(block);
  fLastWasParagraph = false;
  fCellParagraph = false;
}

void TRtfReader::AddText(const QString& Text) {
  if (Text.isEmpty() || Top().Dest == TDest::Skip) return;
  switch (Top().Dest) {
    case TDest::FieldInstruction:
      if (!fFields.empty()) fFields.back().Instruction += Text;
      return;
    case TDest::FontTable:
      for (const QChar c : Text) {
        if (c == u';') {
          // A name may arrive in several runs, so it is collected until the semicolon. In {\f0
          // Arial;} the number 0 is set first and then "Arial" is stored under it.
          fFonts.insert(fFontNumber, fFontName.trimmed());
          fFontName.clear();
        } else {
          fFontName += c;
        }
      }
      return;
    case TDest::ColorTable:
      if (Text.contains(u';')) {
        for (const QChar c : Text)
          if (c == u';') {
            // An empty first entry becomes an invalid colour that stands for automatic. For
            // ;\red255\green0\blue0; index 0 is automatic and index 1 is red.
            fColors.append(fColors.isEmpty() && fRed + fGreen + fBlue == 0 ? QColor() : QColor(fRed, fGreen, fBlue));
            fRed = fGreen = fBlue = 0;
          }
      }
      return;
    case TDest::MergeFieldResult:
      // The shown name gives the field its format; the text itself is the field's.
      EmitMergeField();
      return;
    case TDest::Picture:
    case TDest::Skip:
      return;
    case TDest::Text:
      break;
  }
  BeginContent();
  fCursor.insertText(Text, CharFormat());
}

void TRtfReader::Flush() {
  if (fPending.isEmpty()) return;
  // Decoding whole runs keeps the bytes of a multi-byte character together. They are taken out of
  // fPending before AddText puts them in the document.
  const QByteArray bytes = fPending;
  fPending.clear();
  AddText(Decode(bytes));
}

void TRtfReader::EndParagraph() {
  if (Top().Dest != TDest::Text) return;
  // Called even when the paragraph has no text, so that an empty paragraph also gets its
  // alignment, its page break and its place in or after a table.
  BeginContent();
  fCursor.insertBlock();
  fNewBlock = true;
  fLastWasParagraph = !fTable;
  fCellParagraph = fTable != nullptr;
}

void TRtfReader::EndCell() {
  if (Top().Dest != TDest::Text) return;
  // \cell implies a table even where \intbl was not given.
  Top().Para.InTable = true;
  // Read before BeginContent, which resets the flag.
  const bool paragraphEnded = fCellParagraph;
  // Creates the table or the next row if needed, so an empty cell still takes its place.
  BeginContent();
  // The mark that ended the cell's last paragraph leaves an empty block.
  if (paragraphEnded && fCursor.block().length() <= 1 && fCursor.atBlockStart() &&
      fCursor.position() > fTable->cellAt(fRow, std::min(fColumn, fTable->columns() - 1)).firstPosition())
    fCursor.deletePreviousChar();
  ++fColumn;
  // After the last column the cursor stays where it is: either \row follows, or EnsureTable adds a
  // column for the next cell.
  if (fColumn < fTable->columns()) fCursor = fTable->cellAt(fRow, fColumn).firstCursorPosition();
}

void TRtfReader::FinishPicture() {
  if (fPicture.Kind == TPictureKind::None || fPicture.Hex.isEmpty()) return;
  QImage image;
  // A picture that cannot be decoded is left out and the text around it is still read.
  if (!image.loadFromData(QByteArray::fromHex(fPicture.Hex), fPicture.Kind == TPictureKind::Png ? "PNG" : "JPEG"))
    return;
  const QString name = QStringLiteral("rtfpicture%1").arg(++fPictures);
  fDoc.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  // The goal size is in twips and the scale in percent: 3000 twips at 50 percent give 3000 * 50 /
  // 100 / 15 = 100 pixels. Without a goal the image keeps its own size.
  if (fPicture.WidthGoal > 0) format.setWidth(fPicture.WidthGoal * fPicture.ScaleX / 100.0 / kReaderTwipsPerPixel);
  if (fPicture.HeightGoal > 0) format.setHeight(fPicture.HeightGoal * fPicture.ScaleY / 100.0 / kReaderTwipsPerPixel);
  BeginContent();
  fCursor.insertImage(format);
}

void TRtfReader::EmitMergeField() {
  TField& field = fFields.back();
  // A result made of several runs calls this once for each run, and PopGroup calls it again; the
  // flag keeps it to one field.
  if (field.Emitted) return;
  const QString instruction = field.Instruction.trimmed();
  if (!instruction.startsWith(QStringLiteral("MERGEFIELD"), Qt::CaseInsensitive)) return;
  field.Emitted = true;
  const QString name = MergeFieldArgument(instruction.mid(10));
  if (name.isEmpty()) return;
  // The order matters: BeginContent may move the cursor to another cell, and InsertMergeField
  // takes its format from the cursor.
  BeginContent();
  fCursor.setCharFormat(CharFormat());
  InsertMergeField(fCursor, name);
}

void TRtfReader::StartFieldResult() {
  if (fFields.empty()) return;
  const QString instruction = fFields.back().Instruction.trimmed();
  if (instruction.startsWith(QStringLiteral("MERGEFIELD"), Qt::CaseInsensitive)) {
    // From here on the result's text is not shown; its first run only triggers the field and lends
    // it its format.
    Top().Dest = TDest::MergeFieldResult;
  } else if (instruction.startsWith(QStringLiteral("HYPERLINK"), Qt::CaseInsensitive)) {
    Top().Char.Href = MergeFieldArgument(instruction.mid(9));
  }
}

void TRtfReader::PopGroup() {
  // The waiting bytes belong to the closing group, so they must be written before its format and
  // destination are gone.
  Flush();
  const TGroup closing = fGroups.back();
  fGroups.pop_back();
  // Stores a last font name that had no semicolon after it.
  if (closing.Dest == TDest::FontTable && !fFontName.trimmed().isEmpty()) {
    fFonts.insert(fFontNumber, fFontName.trimmed());
    fFontName.clear();
  }
  if (closing.PictureGroup) {
    // Runs after the pop, so the picture is placed with the paragraph state of the group around
    // it.
    FinishPicture();
    fPicture = TPicture();
  }
  if (closing.FieldGroup && !fFields.empty()) {
    // Catches a merge field whose result had no text. It then takes the format of the surrounding
    // group.
    if (!fGroups.empty()) EmitMergeField();
    fFields.pop_back();
  }
}

void TRtfReader::ControlWord(const QByteArray& Word, bool HasParam, int Param) {
  TGroup& g = Top();
  const bool on = !HasParam || Param != 0;
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  // "\*" marks a destination that a reader may ignore. Unless the word after it is one of these
  // three, the whole group is skipped up to its "}".
  if (fIgnorable) {
    fIgnorable = false;
    if (Word != "fldinst" && Word != "shppict" && Word != "pict") {
      g.Dest = TDest::Skip;
      return;
    }
  }
  if (g.Dest == TDest::Skip) return;
  if (IsSkippedDestination(Word)) {
    g.Dest = TDest::Skip;
    return;
  }
  if (g.Dest == TDest::Picture) {
    if (Word == "pngblip") fPicture.Kind = TPictureKind::Png;
    else if (Word == "jpegblip") fPicture.Kind = TPictureKind::Jpeg;
    else if (Word == "picwgoal") fPicture.WidthGoal = Param;
    else if (Word == "pichgoal") fPicture.HeightGoal = Param;
    else if (Word == "picscalex" && Param > 0) fPicture.ScaleX = Param;
    else if (Word == "picscaley" && Param > 0) fPicture.ScaleY = Param;
    return;
  }
  if (g.Dest == TDest::ColorTable) {
    if (Word == "red") fRed = std::clamp(Param, 0, 255);
    else if (Word == "green") fGreen = std::clamp(Param, 0, 255);
    else if (Word == "blue") fBlue = std::clamp(Param, 0, 255);
    return;
  }
  // The destination is checked before the general words because \f has two meanings: here it
  // numbers the entry being defined, in text it selects a font.
  if (g.Dest == TDest::FontTable) {
    if (Word == "f") fFontNumber = Param;
    return;
  }
  if (Word == "fonttbl") g.Dest = TDest::FontTable;
  else if (Word == "colortbl") g.Dest = TDest::ColorTable;
  else if (Word == "pict") {
    g.Dest = TDest::Picture;
    g.PictureGroup = true;
    fPicture = TPicture();
  } else if (Word == "field") {
    g.FieldGroup = true;
    fFields.push_back(TField());
  } else if (Word == "fldinst") {
    // Without an open field there is nowhere to keep the instruction, so its text is dropped.
    g.Dest = fFields.empty() ? TDest::Skip : TDest::FieldInstruction;
  } else if (Word == "fldrslt") {
    StartFieldResult();
  } else if (Word == "ansicpg" && HasParam) {
    fDecoder = QStringDecoder(Param == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(Param));
  } else if (Word == "uc") {
    g.Uc = std::clamp(Param, 0, 10);
  } else if (Word == "u") {
    Flush();
    // Values above 32767 are written as negative numbers: -4000 stands for 61536.
    AddText(QString(QChar(static_cast<char16_t>(Param < 0 ? Param + 65536 : Param))));
    fSkip = g.Uc;
  } else if (Word == "par" || Word == "sect") {
    Flush();
    EndParagraph();
  } else if (Word == "page") {
    Flush();
    // A break after a paragraph mark starts no paragraph of its own.
    if (fTable || fCursor.block().length() > 1) EndParagraph();
    // Kept as a flag, because the block that starts the new page has no content yet; BeginContent
    // applies it to that block.
    fPageBreak = true;
  } else if (Word == "line") {
    AddText(QString(QChar::LineSeparator));
  } else if (Word == "tab") {
    AddText(QStringLiteral("\t"));
  } else if (Word == "emdash") AddText(QString(QChar(0x2014)));
  else if (Word == "endash") AddText(QString(QChar(0x2013)));
  else if (Word == "bullet") AddText(QString(QChar(0x2022)));
  else if (Word == "lquote") AddText(QString(QChar(0x2018)));
  else if (Word == "rquote") AddText(QString(QChar(0x2019)));
  else if (Word == "ldblquote") AddText(QString(QChar(0x201C)));
  else if (Word == "rdblquote") AddText(QString(QChar(0x201D)));
  else if (Word == "pard") g.Para = TParaState();
  else if (Word == "plain") g.Char = TCharState{.Href = g.Char.Href};
  else if (Word == "b") g.Char.Bold = on;
  else if (Word == "i") g.Char.Italic = on;
  else if (Word == "ul") g.Char.Underline = on;
  else if (Word == "ulnone") g.Char.Underline = false;
  else if (Word == "strike") g.Char.Strike = on;
  else if (Word == "f") g.Char.Font = Param;
  else if (Word == "fs" && Param > 0) g.Char.HalfPoints = std::min(Param, 3276);
  else if (Word == "cf") g.Char.Fore = Param;
  else if (Word == "cb" || Word == "highlight" || Word == "chcbpat") g.Char.Back = Param;
  else if (Word == "ql") g.Para.Align = Qt::AlignLeft;
  else if (Word == "qc") g.Para.Align = Qt::AlignHCenter;
  else if (Word == "qr") g.Para.Align = Qt::AlignRight;
  else if (Word == "qj") g.Para.Align = Qt::AlignJustify;
  else if (Word == "intbl") g.Para.InTable = true;
  else if (Word == "trowd") fCellEdges.clear();
  else if (Word == "cellx") fCellEdges.append(Param);
  else if (Word == "cell") {
    Flush();
    EndCell();
  } else if (Word == "row") {
    Flush();
    if (fTable) fRowEnded = true;
  }
}

void TRtfReader::ControlSymbol(char C) {
  if (C == '*') {
    fIgnorable = true;
    return;
  }
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  switch (C) {
    case '\\':
    case '{':
    case '}':
      // Joins the waiting bytes as ordinary text, so an escaped brace neither opens nor closes a
      // group.
      fPending += C;
      break;
    case '~':
      Flush();
      AddText(QString(QChar(0xA0)));
      break;
    case '_':
      Flush();
      AddText(QString(QChar(0x2011)));
      break;
    case '\n':
    case '\r':
      Flush();
      EndParagraph();
      break;
    default:
      break;  // optional hyphens and unknown symbols
  }
}

void TRtfReader::PlainByte(char C) {
  // Raw line ends only wrap the file. They are dropped before the skip count is looked at, so they
  // do not use up a fallback character.
  if (C == '\r' || C == '\n') return;
  if (Top().Dest == TDest::Picture) {
    // Picture data is collected as hex digits and never passes through the text decoder.
    if (IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F')) fPicture.Hex += C;
    return;
  }
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  fPending += C;
}

bool TRtfReader::Read() {
  // The signature must stand at the very first byte; even a leading space fails the read.
  if (fIn.size() > kMaxRtfBytes || !fIn.startsWith("{\\rtf")) return false;
  fDoc.clear();
  fCursor = QTextCursor(&fDoc);
  fGroups.push_back(TGroup());
  qsizetype i = 0;
  const qsizetype n = fIn.size();
  while (i < n) {
    const char c = fIn[i];
    if (c == '{') {
      Flush();
      // Limits how far nested braces can grow the group stack. Reaching the limit fails the whole
      // read.
      if (fGroups.size() >= static_cast<size_t>(kMaxRtfDepth)) return false;
      TGroup g = Top();
      g.FieldGroup = false;
      g.PictureGroup = false;
      fGroups.push_back(g);
      ++i;
    } else if (c == '}') {
      // A surplus "}" is ignored, which keeps the first group on the stack.
      if (fGroups.size() > 1) PopGroup();
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= n) break;
      const char d = fIn[i + 1];
      if (IsLetter(d)) {
        // A control word takes at most 32 letters.
        qsizetype j = i + 1;
        while (j < n && IsLetter(fIn[j]) && j - i <= 32) ++j;
        const QByteArray word = fIn.mid(i + 1, j - i - 1);
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        if (j < n && fIn[j] == '-') {
          negative = true;
          ++j;
        }
        qsizetype digits = 0;
        while (j < n && IsDigit(fIn[j])) {
          // Only the first ten digits count and the rest are passed over, so the value cannot
          // overflow 64 bits before it is clamped to the int range.
          if (digits++ < 10) param = param * 10 + (fIn[j] - '0');
          hasParam = true;
          ++j;
        }
        // One space after a word is its delimiter and not text; a second space would be shown.
        if (j < n && fIn[j] == ' ') ++j;
        param = std::clamp<qint64>(negative ? -param : param, -2147483647, 2147483647);
        if (word == "bin" && hasParam) {
          // Binary data: skipped, its length bounded by the input.
          j += std::clamp<qint64>(param, 0, n - j);
        } else {
          if (word != "u" && word != "par" && word != "cell" && word != "row" && word != "line" && word != "tab") Flush();
          ControlWord(word, hasParam, static_cast<int>(param));
        }
        i = j;
      } else if (d == '\'') {
        if (i + 3 < n) {
          const QByteArray hex = fIn.mid(i + 2, 2);
          bool ok = false;
          const int byte = hex.toInt(&ok, 16);
          if (fSkip > 0) {
            --fSkip;
          } else if (ok && Top().Dest != TDest::Picture) {
            // Added without a flush, so the two halves of a double-byte character written as two
            // escapes are decoded together.
            fPending += static_cast<char>(byte);
          }
        }
        i += 4;
      } else {
        Flush();
        ControlSymbol(d);
        i += 2;
      }
    } else {
      PlainByte(c);
      ++i;
    }
  }
  Flush();
  // The paragraph mark that ends the last paragraph leaves an empty block.
  if (fLastWasParagraph && fDoc.blockCount() > 1 && fDoc.lastBlock().length() <= 1) {
    QTextCursor last(&fDoc);
    last.movePosition(QTextCursor::End);
    last.deletePreviousChar();
  }
  return true;
}

}  // namespace

bool RtfToDocument(const QByteArray& Rtf, QTextDocument& Document) {
  TRtfReader reader(Rtf, Document);
  if (reader.Read()) return true;
  // A read that fails midway has already filled part of the document, so it is emptied and the
  // caller never gets half a text.
  Document.clear();
  return false;
}
