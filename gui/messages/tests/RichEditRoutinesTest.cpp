/*
 * Checks searching in a text edit, printing its lines and turning lines into rich text. The
 * fixture supplies three short lines and counts beeps through a hook, which is how a failed search
 * is noticed. Printing is verified by writing a PDF and reading its text back with an external
 * tool.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>

#include "foundation/ControlBeep.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/messages/RichEditRoutines.h"

namespace {

class RichEditTest : public TempFolderTest {
protected:
  void SetUp() override {
    // The hook captures this fixture, so TearDown has to remove it.
    SetControlBeepHook([this] { ++beeps; });
    edit.setAcceptRichText(false);
    // Search positions count through the whole text, a line break as one: "Beta" starts at 6,
    // "beta" at 11 and "alphabet" at 22.
    edit.setPlainText("alpha Beta\nbeta gamma\nalphabet");
  }
  void TearDown() override { SetControlBeepHook({}); }
  QTextEdit edit;
  int beeps = 0;
};

TEST_F(RichEditTest, FindSearchesOnFromTheSelectionWithTheOptionsGiven) {
  // A start of -1 means that nothing may be found, as for "bet", which is no whole word here.
  struct Case { const char* text; bool fromStart, whole, matchCase; int start; };
  // The selection is reset to the start before each case.
  for (const Case c : {Case{"beta", true, false, false, 6}, Case{"beta", true, false, true, 11},
                       Case{"alpha", true, true, false, 0}, Case{"bet", true, true, false, -1},
                       Case{"delta", true, false, false, -1}}) {
    SCOPED_TRACE(c.text);
    QTextCursor at(edit.document());
    edit.setTextCursor(at);
    const int before = beeps;
    const bool found = FindInRichEdit(&edit, c.text, c.fromStart, c.whole, c.matchCase);
    EXPECT_EQ(found, c.start >= 0);
    // A failed search beeps exactly once, a successful one not at all.
    EXPECT_EQ(beeps - before, found ? 0 : 1);
    if (found) {
      EXPECT_EQ(edit.textCursor().selectionStart(), c.start);
      EXPECT_EQ(edit.textCursor().selectedText().toLower(), QString(c.text).toLower());
    }
  }
  // On from the selection: the next occurrence, then none; from the start again the first.
  ASSERT_TRUE(FindInRichEdit(&edit, "alpha", true, false, false));
  ASSERT_TRUE(FindInRichEdit(&edit, "alpha", false, false, false));
  EXPECT_EQ(edit.textCursor().selectionStart(), 22);
  EXPECT_FALSE(FindInRichEdit(&edit, "alpha", false, false, false));
  // Failing leaves the selection on the last occurrence found, so the user does not lose the
  // place.
  EXPECT_EQ(edit.textCursor().selectionStart(), 22);
  ASSERT_TRUE(FindInRichEdit(&edit, "alpha", true, false, false));
  EXPECT_EQ(edit.textCursor().selectionStart(), 0);
}

TEST_F(RichEditTest, PrintingWritesTheTitleAndEveryLine) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  for (const QString& title : {QString("Sending Log for task of today"), QString()}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("out.pdf"));
    PrintRichEditLines(&edit, title, &printer);
    // Without a title the document still gets a name, but no heading is printed, as the expected
    // lines below show.
    EXPECT_EQ(printer.docName(), title.isEmpty() ? "Quorvant Document" : title);
    QProcess p;
    p.start("pdftotext", {"-layout", Path("out.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    QStringList expected{"alpha Beta", "beta gamma", "alphabet"};
    if (!title.isEmpty()) expected.prepend(title);
    QStringList trimmed;
    bool ok = false;
    // The comma expression runs toInt first, which sets ok, and then tests it, so a line
    // consisting only of a number is dropped.
    for (const QString& l : lines)  // the page numbers left out
      if (!l.trimmed().isEmpty() && (l.trimmed().toInt(&ok), !ok)) trimmed << l.trimmed();
    EXPECT_EQ(trimmed, expected) << text.toStdString();
  }
}

TEST(RichEditRoutines, RichTextFilesEscapeEveryCharacter) {
  EXPECT_EQ(RichTextFileOfLines("a{b}\\c\nnext é"),
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier New;}}\\f0 a\\{b\\}\\\\c\\par\nnext \\u233?}\n");
}

}  // namespace
