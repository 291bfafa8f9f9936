/*
 * Turns a Word document into a QTextDocument in two passes: the Read methods build a model of
 * paragraphs and nested tables from the XML stream, and Emit writes that model through a text
 * cursor. Relationships and numbering are read before the body, because pictures are looked up by
 * relationship id while parsing and lists choose their marker while emitting. The block, table,
 * paragraph and drawing readers share one forward stream, and each consumes its element up to the
 * end tag. Pictures are collected in fImages, to which the runs refer by index.
 */
#include "importexport/documents/DocxReader.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <memory>
#include <variant>

#include "foundation/Exceptions.h"
#include "importexport/zip/ZipArchive.h"
#include "importexport/zip/ZipXmlEntry.h"

namespace {

constexpr int kMaxNesting = 16;        // tables within tables read at most
constexpr int kMaxTableColumns = 256;  // cells of one row taken at most
constexpr double kEmuPerPixel = 9525;  // 914400 a inch at 96 pixels a inch
const QString kStyleBullets = QStringLiteral("#bullets");  // list items by their style
const QString kStyleNumbers = QStringLiteral("#numbers");

// Either text or a picture: with Image at 0 or above EmitParagraph ignores Text and Format.
struct TRun {
  QString Text;
  QTextCharFormat Format;
  int Image = -1;  // index into the images; the run is a picture
  double ImageWidth = 0, ImageHeight = 0;
};

// Blocks can be tables and tables hold blocks, so the type is declared ahead, and TBlock holds it
// by shared pointer because it is still incomplete there.
struct TTableModel;
struct TParagraph {
  int HeadingLevel = 0;
  Qt::Alignment Align = Qt::AlignLeft;
  QString NumId;  // a list item of this numbering
  int ListLevel = 0;
  QList<TRun> Runs;
};
using TBlock = std::variant<TParagraph, std::shared_ptr<TTableModel>>;
struct TTableModel {
  QList<QList<QList<TBlock>>> Rows;  // rows of cells of blocks
};

// An element without a value means "on", so a bare b element is bold. "none" covers underlining,
// where the value names a line style.
bool OnOff(TZipXmlEntry& X) {
  const QString v = X.Attribute(u"val");
  return v.isEmpty() || (v != u"0" && v.compare(u"false", Qt::CaseInsensitive) != 0 && v != u"none");
}

Qt::Alignment AlignmentOf(const QString& Value) {
  if (Value == u"center") return Qt::AlignHCenter;
  if (Value == u"right" || Value == u"end") return Qt::AlignRight;
  if (Value == u"both" || Value == u"distribute") return Qt::AlignJustify;
  return Qt::AlignLeft;
}

// Goes by the style id alone: "Heading2" and "heading 2" give 2, "Title" gives 1, and "Heading7"
// gives 0, which is ordinary text.
int HeadingLevelOf(const QString& StyleId) {
  static const QRegularExpression heading(QStringLiteral("^heading\\s*([1-6])$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = heading.match(StyleId);
  if (m.hasMatch()) return m.captured(1).toInt();
  return StyleId.compare(u"Title", Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// Holds the archive by reference, so the archive must outlive it. The relations, lists and images
// gathered are not cleared, so one parser serves one Read.
class TDocxParser {
public:
  TDocxParser(TZipArchive& Archive, QString ImagePrefix) : fArchive(Archive), fPrefix(std::move(ImagePrefix)) {}

  QList<TDocxImage> Read(QTextDocument& Document) {
    const QString main = MainPartName(fArchive, QStringLiteral("word/document.xml"));
    if (!fArchive.Contains(main)) throw EError(fArchive.ErrorText(QStringLiteral("It holds no document")));
    const qsizetype slash = main.lastIndexOf(u'/');
    fFolder = slash < 0 ? QString() : main.left(slash);
    // For "word/document.xml" the folder is "word" and the relationships are read from
    // "word/_rels/document.xml.rels".
    ReadRelationships(fFolder + QStringLiteral("/_rels/") + main.mid(slash + 1) + QStringLiteral(".rels"));
    ReadNumbering();
    TZipXmlEntry x(fArchive, main);
    QList<TBlock> body;
    while (x.Next()) {
      if (x.IsStart(u"body")) {
        body = ReadBlocks(x, u"body", 0);
        break;
      }
    }
    // Cleared only after the body was parsed, so an error raised while reading leaves the caller's
    // document as it was.
    Document.clear();
    QTextCursor cursor(&Document);
    // An empty document already has one block; the flag lets the first paragraph use it, where a
    // new block would leave an empty line on top.
    bool first = true;
    Emit(Document, cursor, body, first);
    return fImages;
  }

private:
  void ReadRelationships(const QString& Part) {
    if (!fArchive.Contains(Part)) return;
    TZipXmlEntry x(fArchive, Part);
    // Entries with a TargetMode are left out, as an external target names no part of the archive.
    while (x.Next())
      if (x.IsStart(u"Relationship") && x.Attribute(u"TargetMode").isEmpty())
        fRelations.insert(x.Attribute(u"Id"), ResolvePartName(fFolder, x.Attribute(u"Target")));
  }

  // Which numberings are bullets: numId -> abstractNumId -> format of level 0.
  void ReadNumbering() {
    const QString part = fFolder + QStringLiteral("/numbering.xml");
    if (!fArchive.Contains(part)) return;
    TZipXmlEntry x(fArchive, part);
    QHash<QString, bool> abstractBullet;
    QHash<QString, QString> numAbstract;
    QString abstractId, numId;
    // Only level 0 decides: with a bullet at level 0 and decimals at level 1 the whole numbering
    // counts as bullets.
    bool levelZero = false;
    while (x.Next()) {
      if (x.IsStart(u"abstractNum")) abstractId = x.Attribute(u"abstractNumId");
      else if (x.IsStart(u"lvl")) levelZero = x.Attribute(u"ilvl") == u"0";
      else if (x.IsStart(u"numFmt") && levelZero && !abstractId.isEmpty())
        abstractBullet.insert(abstractId, x.Attribute(u"val") == u"bullet");
      else if (x.IsStart(u"num")) numId = x.Attribute(u"numId");
      else if (x.IsStart(u"abstractNumId") && !numId.isEmpty()) numAbstract.insert(numId, x.Attribute(u"val"));
    }
    // A numbering whose abstract definition gave no format counts as bullets.
    for (auto it = numAbstract.cbegin(); it != numAbstract.cend(); ++it)
      fBullet.insert(it.key(), abstractBullet.value(it.value(), true));
  }

  // Elements not named here are entered and not skipped, so paragraphs inside wrapping elements
  // are found too. End can be a plain tag name because nested tables consume their own cell ends.
  QList<TBlock> ReadBlocks(TZipXmlEntry& X, QStringView End, int Depth) {
    QList<TBlock> blocks;
    while (X.Next()) {
      if (X.IsEnd(End)) break;
      if (X.IsStart(u"p")) blocks << ReadParagraph(X);
      else if (X.IsStart(u"tbl")) {
        // The body has depth 0, so 16 tables inside one another are read and a seventeenth is
        // skipped. This also bounds the recursion here and in Emit.
        if (Depth >= kMaxNesting) X.SkipElement();
        else blocks << ReadTable(X, Depth + 1);
      } else if (X.IsStart(u"sectPr") || X.IsStart(u"tblPr") || X.IsStart(u"tcPr") || X.IsStart(u"trPr")) {
        X.SkipElement();
      }
    }
    return blocks;
  }

  std::shared_ptr<TTableModel> ReadTable(TZipXmlEntry& X, int Depth) {
    auto table = std::make_shared<TTableModel>();
    while (X.Next()) {
      if (X.IsEnd(u"tbl")) break;
      if (X.IsStart(u"tblPr") || X.IsStart(u"tblGrid")) X.SkipElement();
      else if (X.IsStart(u"tr")) table->Rows.append(QList<QList<TBlock>>());
      else if (X.IsStart(u"tc") && !table->Rows.isEmpty()) {
        // Read even when the row is full, to bring the stream past the cell; its content is then
        // dropped. A cell spanning several columns takes one, as its properties are skipped.
        QList<TBlock> cell = ReadBlocks(X, u"tc", Depth);
        if (table->Rows.last().size() < kMaxTableColumns) table->Rows.last() << cell;
      }
    }
    return table;
  }

  // Walks everything inside the paragraph as one flat sequence, so runs within a hyperlink are
  // taken like the others.
  TParagraph ReadParagraph(TZipXmlEntry& X) {
    TParagraph p;
    QTextCharFormat format;
    bool inRunProperties = false;
    while (X.Next()) {
      if (X.IsEnd(u"p")) break;
      if (X.IsStart(u"pStyle")) {
        // A numId element read later in the same paragraph replaces the marker set here.
        const QString style = X.Attribute(u"val");
        p.HeadingLevel = HeadingLevelOf(style);
        // The list styles number through the style sheet, not the paragraph.
        if (style.startsWith(u"ListBullet") && p.NumId.isEmpty()) p.NumId = kStyleBullets;
        else if (style.startsWith(u"ListNumber") && p.NumId.isEmpty()) p.NumId = kStyleNumbers;
      }
      else if (X.IsStart(u"jc")) p.Align = AlignmentOf(X.Attribute(u"val"));
      else if (X.IsStart(u"numId")) p.NumId = X.Attribute(u"val");
      else if (X.IsStart(u"ilvl")) p.ListLevel = qBound(0, X.Attribute(u"val").toInt(), 8);
      else if (X.IsStart(u"pPr")) continue;
      else if (X.IsStart(u"r")) {
        // Starts each run afresh, so that bold or colour does not carry over from the run before.
        format = QTextCharFormat();
      } else if (X.IsStart(u"rPr")) {
        inRunProperties = true;
      } else if (X.IsEnd(u"rPr")) {
        inRunProperties = false;
      } else if (inRunProperties && X.Xml().isStartElement()) {
        // The paragraph mark's own rPr comes this way too, but its format is discarded when the
        // next run starts.
        ApplyRunProperty(X, format);
      } else if (X.IsStart(u"t")) {
        p.Runs << TRun{X.ElementText(), format};
      } else if (X.IsStart(u"tab")) {
        p.Runs << TRun{QStringLiteral("\t"), format};
      } else if (X.IsStart(u"br") || X.IsStart(u"cr")) {
        // A line separator breaks the line within the block, so the text stays one paragraph and
        // one list item.
        p.Runs << TRun{QString(QChar::LineSeparator), format};
      } else if (X.IsStart(u"drawing")) {
        ReadDrawing(X, p);
      } else if (X.IsStart(u"instrText") || X.IsStart(u"delText")) {
        // Field codes and deleted text are not part of what the document shows.
        X.SkipElement();
      }
    }
    return p;
  }

  // Sets only the properties that are present; the others stay unset, so the heading format shows
  // through when EmitParagraph merges the two.
  static void ApplyRunProperty(TZipXmlEntry& X, QTextCharFormat& F) {
    const QStringView name = X.Xml().name();
    if (name == u"b") F.setFontWeight(OnOff(X) ? QFont::Bold : QFont::Normal);
    else if (name == u"i") F.setFontItalic(OnOff(X));
    else if (name == u"u") F.setFontUnderline(OnOff(X));
    else if (name == u"strike") F.setFontStrikeOut(OnOff(X));
    else if (name == u"sz") {
      // The size is in half points: 23 gives 11.5 points.
      const int half = X.Attribute(u"val").toInt();
      if (half >= 2 && half <= 3276) F.setFontPointSize(half / 2.0);
    } else if (name == u"color") {
      // A value such as "auto" makes no valid colour, and the text keeps the default.
      const QColor c(u'#' + X.Attribute(u"val"));
      if (c.isValid()) F.setForeground(c);
    } else if (name == u"rFonts") {
      const QString family = X.Attribute(u"ascii");
      if (!family.isEmpty()) F.setFontFamilies({family});
    } else if (name == u"vertAlign") {
      const QString v = X.Attribute(u"val");
      F.setVerticalAlignment(v == u"superscript"  ? QTextCharFormat::AlignSuperScript
                             : v == u"subscript" ? QTextCharFormat::AlignSubScript
                                                 : QTextCharFormat::AlignNormal);
    }
  }

  void ReadDrawing(TZipXmlEntry& X, TParagraph& P) {
    double width = 0, height = 0;
    QString embed;
    while (X.Next()) {
      if (X.IsEnd(u"drawing")) break;
      if (X.IsStart(u"extent")) {
        // 1905000 units give 200 pixels.
        width = X.Attribute(u"cx").toDouble() / kEmuPerPixel;
        height = X.Attribute(u"cy").toDouble() / kEmuPerPixel;
      } else if (X.IsStart(u"blip")) {
        embed = X.Attribute(u"embed");
      }
    }
    const QString part = fRelations.value(embed);
    // The stream is already past the drawing, so leaving here drops just the picture and the
    // paragraph goes on.
    if (part.isEmpty() || !fArchive.Contains(part)) return;
    QByteArray data = fArchive.Read(part);
    if (QImage::fromData(data).isNull()) return;  // a format no reader here draws
    QString ext = QFileInfo(part).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    // The extension becomes part of the image name, so anything but one to five plain letters or
    // digits is replaced.
    if (!plain.match(ext).hasMatch()) ext = QStringLiteral("img");
    TRun run;
    // Taken before the image is appended, so it is the new image's index. Names count from 1: with
    // the prefix "pic" the first PNG has index 0 and the name "pic1.png".
    run.Image = int(fImages.size());
    run.ImageWidth = qBound(0.0, width, 10000.0);
    run.ImageHeight = qBound(0.0, height, 10000.0);
    fImages << TDocxImage{QStringLiteral("%1%2.%3").arg(fPrefix).arg(fImages.size() + 1).arg(ext), std::move(data)};
    P.Runs << run;
  }

  // Calls itself for the content of each cell. First says that the cursor stands in an empty block
  // which the next paragraph should fill.
  void Emit(QTextDocument& Document, QTextCursor& Cursor, const QList<TBlock>& Blocks, bool& First) {
    for (const TBlock& block : Blocks) {
      if (const auto* p = std::get_if<TParagraph>(&block)) {
        EmitParagraph(Document, Cursor, *p, First);
        First = false;
        continue;
      }
      const TTableModel& table = *std::get<std::shared_ptr<TTableModel>>(block);
      int columns = 0;
      // The longest row sets the width; shorter rows leave their last cells empty.
      for (const auto& row : table.Rows) columns = std::max(columns, int(row.size()));
      if (table.Rows.isEmpty() || columns == 0) continue;
      QTextTableFormat tf;
      tf.setBorder(1);
      tf.setCellPadding(2);
      tf.setCellSpacing(0);
      QTextTable* t = Cursor.insertTable(int(table.Rows.size()), columns, tf);
      for (int r = 0; r < table.Rows.size(); ++r)
        for (int c = 0; c < table.Rows[r].size(); ++c) {
          QTextCursor cell = t->cellAt(r, c).firstCursorPosition();
          // A new cell already holds an empty block, as a new document does.
          bool firstInCell = true;
          Emit(Document, cell, table.Rows[r][c], firstInCell);
        }
      // From the end of the last cell, one block further is the block Qt keeps behind the table.
      Cursor = t->lastCursorPosition();
      Cursor.movePosition(QTextCursor::NextBlock);
      First = true;  // the block after a table is already there
    }
  }

  void EmitParagraph(QTextDocument& Document, QTextCursor& Cursor, const TParagraph& P, bool First) {
    QTextBlockFormat bf;
    bf.setAlignment(P.Align);
    if (P.HeadingLevel > 0) bf.setHeadingLevel(P.HeadingLevel);
    QTextCharFormat base;
    if (P.HeadingLevel > 0) {
      base.setFontWeight(QFont::Bold);
      // Level 1 gives 22 points and level 6 gives 12.
      base.setFontPointSize(qMax(11.0, 24.0 - 2 * P.HeadingLevel));
    }
    if (First) {
      Cursor.setBlockFormat(bf);
      Cursor.setBlockCharFormat(base);
    } else {
      Cursor.insertBlock(bf, base);
    }
    // The numbering id "0" marks a paragraph without a list.
    if (!P.NumId.isEmpty() && P.NumId != u"0") {
      // Items with the same numbering and level, such as "5/0", join one list, so the count goes
      // on after ordinary paragraphs in between.
      const QString key = P.NumId + u'/' + QString::number(P.ListLevel);
      QTextList* list = fLists.value(key);
      if (list) {
        list->add(Cursor.block());
      } else {
        QTextListFormat lf;
        // The list styles have no entry in fBullet, so the default decides: decimals for
        // "#numbers", discs for "#bullets" and for unknown numberings.
        lf.setStyle(fBullet.value(P.NumId, P.NumId != kStyleNumbers) ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        lf.setIndent(P.ListLevel + 1);
        fLists.insert(key, Cursor.createList(lf));
      }
    }
    for (const TRun& run : P.Runs) {
      if (run.Image >= 0) {
        const TDocxImage& image = fImages[run.Image];
        // Registered under the same name the image format uses, which is how the document finds
        // the picture. A width or height of 0 is not set below.
        Document.addResource(QTextDocument::ImageResource, QUrl(image.Name), QImage::fromData(image.Data));
        QTextImageFormat f;
        f.setName(image.Name);
        if (run.ImageWidth > 0) f.setWidth(run.ImageWidth);
        if (run.ImageHeight > 0) f.setHeight(run.ImageHeight);
        Cursor.insertImage(f);
        continue;
      }
      // The run's own settings are merged over the heading's, so a run with its own size or with
      // bold switched off keeps it.
      QTextCharFormat f = base;
      f.merge(run.Format);
      Cursor.insertText(run.Text, f);
    }
  }

  TZipArchive& fArchive;
  QString fPrefix;
  QString fFolder;                  // folder of the main part
  QHash<QString, QString> fRelations;  // id -> part name
  QHash<QString, bool> fBullet;     // numId -> bullets
  // Numbering and level to list; the lists belong to the document being filled.
  QHash<QString, QTextList*> fLists;
  QList<TDocxImage> fImages;
};

}  // namespace

QList<TDocxImage> ReadDocxDocument(const QString& FileName, QTextDocument& Document, const QString& ImagePrefix) {
  // Declared before the parser, which keeps a reference to it.
  TZipArchive archive(FileName);
  TDocxParser parser(archive, ImagePrefix);
  return parser.Read(Document);
}
