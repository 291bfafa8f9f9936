/*
 * Tests the RTF reader and writer against each other and against pandoc, which both supplies RTF
 * made elsewhere and reads what the writer produces. Further tests feed the reader hand-written,
 * refused and cut-off input, and check that an offline document loads pictures from neither disk
 * nor network. The helpers fetch a table, a cell's text or the format of a found word, so most
 * checks look at document content instead of RTF bytes. The pandoc tests need that program
 * installed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "importexport/documents/MergeFields.h"
#include "importexport/documents/OfflineTextDocument.h"
#include "importexport/documents/RtfReader.h"
#include "importexport/documents/RtfWriter.h"
#include "testsupport/PythonRun.h"

namespace {

using qvt::test::RunProgramOutput;

// Looks only at direct children of the root frame and gives null when none is a table, so callers
// assert before using it.
QTextTable* FirstTable(const QTextDocument& Document) {
  for (QTextFrame* f : Document.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) return t;
  return nullptr;
}

// Selects from the first to the last position of the cell. Were there several paragraphs,
// selectedText would separate them with U+2029, not a newline.
QString CellText(QTextTable* Table, int Row, int Column) {
  const QTextTableCell cell = Table->cellAt(Row, Column);
  QTextCursor c(Table->document());
  c.setPosition(cell.firstPosition());
  c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
  return c.selectedText();
}

// After a match the cursor stands at its end, so this is the format of the last matched character.
// Text that is not found gives a default format, so a check that something is not set passes for
// absent text too.
QTextCharFormat FormatOf(const QTextDocument& Document, const QString& Text) {
  QTextCursor c = Document.find(Text);
  return c.charFormat();
}

class RtfDocumentTest : public ::testing::Test {
protected:
  // Closing flushes the data, so a program started afterwards reads the whole file.
  QString Write(const QString& Name, const QByteArray& Data) {
    QFile f(fDir.filePath(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Data), Data.size());
    f.close();
    return f.fileName();
  }
  QTemporaryDir fDir;
};

TEST_F(RtfDocumentTest, RtfWrittenByPandocOpens) {
  // The escapes are the UTF-8 bytes of é and €, which carry non-ASCII text through pandoc's RTF.
  const QString md = Write("l.md", "Dear **Ann**, *welcome* to the club.\n\n| Name | City |\n|---|---|\n| Ada | Zurich |\n\n"
                                   "Last line \xc3\xa9 \xe2\x82\xac\n");
  bool ok = false;
  // With -s pandoc writes a whole document; without it there would be no leading "{\rtf", and the
  // reader would refuse the text.
  const QString rtf = RunProgramOutput("pandoc", {"-s", "-f", "markdown", "-t", "rtf", md}, &ok);
  ASSERT_TRUE(ok);
  QTextDocument doc;
  ASSERT_TRUE(RtfToDocument(rtf.toUtf8(), doc));
  const QString text = doc.toPlainText();
  // The bold and italic words must join their neighbours without a lost or added space.
  EXPECT_TRUE(text.startsWith("Dear Ann, welcome to the club.")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Last line é €"))) << text.toStdString();
  EXPECT_EQ(FormatOf(doc, "Ann").fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatOf(doc, "welcome").fontItalic());
  EXPECT_FALSE(FormatOf(doc, "club").fontItalic());
  QTextTable* table = FirstTable(doc);
  ASSERT_NE(table, nullptr);
  // The header and one data row; the Markdown line of dashes is no row.
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  EXPECT_EQ(CellText(table, 0, 1), "City");
  EXPECT_EQ(CellText(table, 1, 0), "Ada");
  EXPECT_EQ(CellText(table, 1, 1), "Zurich");
}

TEST_F(RtfDocumentTest, LetterWithMergeFieldsRoundTripsAndPandocReadsIt) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat big;
  big.setFontPointSize(18);
  big.setFontFamilies({QStringLiteral("Georgia")});
  big.setForeground(QColor(0x20, 0x40, 0x80));
  c.insertText("Dear ", big);
  InsertMergeField(c, "%FirstName%");
  // Passing a format matters: insertText without one would take over the format found at the
  // cursor.
  c.insertText(", ", QTextCharFormat());
  // The quotes in this name test both layers of escaping, the field code's and RTF's.
  InsertMergeField(c, "%CONDITION:Member.City=\"Bern\"%Hello Bern%CONDITION:END%");
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centred);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // Braces and the backslash are RTF syntax, so they survive only when escaped.
  c.insertText("Centred {braces} \\ and ", bold);
  InsertMergeField(c, "%PostalAddress%");
  QTextBlockFormat pageBreak;
  pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(pageBreak);
  c.insertText("Second page ");
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref("https://example.com/club");
  c.insertText("our site", link);
  // Width and height differ, so swapping them would show in the size check.
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  doc.addResource(QTextDocument::ImageResource, QUrl("logo"), image);
  QTextImageFormat picture;
  picture.setName("logo");
  c.insertImage(picture);
  // A fresh block format is passed because a plain insertBlock would copy the page break from the
  // block before.
  c.insertBlock(QTextBlockFormat());
  QTextTable* t = c.insertTable(1, 2);
  t->cellAt(0, 0).firstCursorPosition().insertText("Cell A");
  QTextCursor inCell = t->cellAt(0, 1).firstCursorPosition();
  InsertMergeField(inCell, "%Company%");

  const QByteArray rtf = DocumentToRtf(doc);
  QTextDocument back;
  ASSERT_TRUE(RtfToDocument(rtf, back)) << rtf.constData();
  EXPECT_EQ(MergeFieldNames(back), MergeFieldNames(doc));
  // Two empty lists would also be equal, so the count proves that the four fields arrived.
  EXPECT_EQ(MergeFieldNames(back).size(), 4);
  EXPECT_EQ(FormatOf(back, "Dear").fontPointSize(), 18);
  EXPECT_EQ(FormatOf(back, "Dear").fontFamilies().toStringList(), QStringList{"Georgia"});
  EXPECT_EQ(FormatOf(back, "Dear").foreground().color(), QColor(0x20, 0x40, 0x80));
  EXPECT_EQ(FormatOf(back, "braces").fontWeight(), QFont::Bold);
  EXPECT_TRUE(back.toPlainText().contains("Centred {braces} \\ and ")) << back.toPlainText().toStdString();
  const QTextBlock second = back.findBlock(back.find("Centred").position());
  EXPECT_TRUE(second.blockFormat().alignment() & Qt::AlignHCenter);
  const QTextBlock third = back.findBlock(back.find("Second page").position());
  EXPECT_TRUE(third.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  // Without this flag the loop would pass when the paragraph holds no picture at all.
  bool sawImage = false;
  for (auto it = third.begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) {
      const QVariant v = back.resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()));
      const QImage read = v.value<QImage>();
      EXPECT_EQ(read.size(), QSize(12, 8));
      // PNG is lossless, so the colour can be compared exactly.
      EXPECT_EQ(read.pixelColor(3, 3), QColor(Qt::red));
      sawImage = true;
    }
  EXPECT_TRUE(sawImage);
  QTextTable* table = FirstTable(back);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CellText(table, 0, 0), "Cell A");
  EXPECT_EQ(FormatOf(back, "our site").anchorHref(), "https://example.com/club");
  // Catches a paragraph gained or lost around the page break or the table.
  EXPECT_EQ(back.blockCount(), doc.blockCount());
  // Read formats are explicit, so the second round is the fixed point.
  const QByteArray again = DocumentToRtf(back);
  // In the first round, text without a size relies on the \fs20 in the header. Once read, that is
  // an explicit 10 points and is written with the run, so only the second and third outputs can be
  // compared byte for byte.
  QTextDocument backAgain;
  ASSERT_TRUE(RtfToDocument(again, backAgain));
  EXPECT_EQ(DocumentToRtf(backAgain), again);

  bool ok = false;
  // Without --wrap=none pandoc could break a line inside one of the phrases searched for.
  const QString plain = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", Write("l.rtf", rtf)}, &ok);
  ASSERT_TRUE(ok);
  // The reader keeps the text around the merge fields, which it leaves
  // out, and the link; no field instruction shows as text.
  for (const char* text : {"Dear ,", "Centred {braces} \\ and", "Second page", "our site", "Cell A"})
    EXPECT_TRUE(plain.contains(QString::fromUtf8(text))) << text << "\n" << plain.toStdString();
  EXPECT_FALSE(plain.contains("MERGEFIELD")) << plain.toStdString();
  // Plain output shows only the words of a link; the HTML form is needed to see its target.
  const QString html = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "html", Write("l.rtf", rtf)}, &ok);
  EXPECT_TRUE(html.contains("href=\"https://example.com/club\"")) << html.toStdString();
}

TEST_F(RtfDocumentTest, FieldsLinksAndCodePages) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}"
      "Caf\\'e9 \\u8364\\'3f "
      "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/a\"}{\\fldrslt site}} "
      "{\\field{\\*\\fldinst { INCLUDEPICTURE \"http://example.com/p.png\" \\\\d}}{\\fldrslt shown}} "
      "{\\field{\\*\\fldinst { MERGEFIELD LastName \\\\* MERGEFORMAT }}{\\fldrslt {\\'abLastName\\'bb}}}"
      "{\\header Head text}{\\*\\unknown skipped}\\par}";
  QTextDocument doc;
  ASSERT_TRUE(RtfToDocument(rtf, doc));
  const QString text = doc.toPlainText();
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("Café € site shown "))) << text.toStdString();
  EXPECT_FALSE(text.contains("Head")) << text.toStdString();
  EXPECT_FALSE(text.contains("skipped"));
  EXPECT_EQ(FormatOf(doc, "site").anchorHref(), "https://example.com/a");
  EXPECT_EQ(MergeFieldNames(doc), QStringList{"LastName"});
  // The \par just before the closing brace must not leave an empty second paragraph.
  EXPECT_EQ(doc.blockCount(), 1);
}

TEST_F(RtfDocumentTest, NotRtfOrTooDeepIsRefusedAndLeavesTheDocumentEmpty) {
  QTextDocument doc;
  // The document starts with text, so finding it empty afterwards proves that the reader cleared
  // it.
  doc.setPlainText("before");
  EXPECT_FALSE(RtfToDocument("plain text", doc));
  EXPECT_TRUE(doc.isEmpty());
  doc.setPlainText("before");
  QByteArray deep = "{\\rtf1 ";
  // With the opening group this makes 518 open groups, above the limit of 512.
  deep += QByteArray(kMaxRtfDepth + 5, '{');
  EXPECT_FALSE(RtfToDocument(deep, doc));
  EXPECT_TRUE(doc.isEmpty());
  // Truncated input ends where it ends.
  EXPECT_TRUE(RtfToDocument("{\\rtf1 abc\\'4", doc));
  // The input stops after one of the two hex digits and lacks its closing brace; the broken escape
  // adds no character.
  EXPECT_EQ(doc.toPlainText(), "abc");
}

TEST_F(RtfDocumentTest, OfflineDocumentReadsNoFileAndNoAddress) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QString file = fDir.filePath("p.png");
  ASSERT_TRUE(image.save(file));
  // Names the same file once as a file URL and once as a bare path, then adds a network address,
  // since each may be resolved in a different way.
  const QString html = "<img src=\"" + QUrl::fromLocalFile(file).toString() + "\"><img src=\"" + file +
                       "\"><img src=\"http://127.0.0.1:9/x.png\">";
  QTextDocument plain;  // the ordinary document reads the file: the test can fail
  plain.setHtml(html);
  EXPECT_FALSE(plain.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(file)).isNull());
  TOfflineTextDocument offline;
  offline.setHtml(html);
  EXPECT_TRUE(offline.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(file)).isNull());
  EXPECT_TRUE(offline.resource(QTextDocument::ImageResource, QUrl(file)).isNull());
  EXPECT_TRUE(offline.resource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/x.png")).isNull());
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "PNG");
  // A data URL carries the picture's bytes itself, so decoding it needs neither disk nor network
  // and still has to work.
  const QUrl data("data:image/png;base64," + png.toBase64());
  EXPECT_FALSE(offline.resource(QTextDocument::ImageResource, data).isNull());
}

}  // namespace
