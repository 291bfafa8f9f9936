/*
 * Drives the letter and label editor inside the running program. A test gives RunProgramUntilShown
 * a function that arms a WhenShown handler and then runs the command that opens the editor; the
 * handler reads or operates the dialog and closes it. What it finds is copied into locals captured
 * by reference, to be checked once the program has ended. A MessageRecorder answers No to message
 * boxes during the run, and some tests also require that none came up.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include "testsupport/DialogTestSupport.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/importexport/letters/LabelSheetPanel.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "gui/messages/dlgPreview.h"
#include "testsupport/PythonRun.h"
#include "importexport/documents/MergeFields.h"
#include "importexport/letters/LetterDocumentMerge.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "foundation/DebugLogHook.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace qvt::test {
namespace {

// The letter and label editor in the running program over a fresh home.
class LetterEditorProgramTest : public MainWindowTest {};

// Holds copies, because the dialog itself is not available to the later checks. Shown stays false
// if no editor opened, so it is tested first: the other fields would then just hold their
// defaults.
struct TShownEditor {
  bool Shown = false;
  bool Labels = false;
  bool PanelVisible = false;
  QString Title, Text;
  QStringList Fields;
};

// Notes the next letter editor shown and closes it.
void NoteEditor(TShownEditor& Seen) {
  // The handler keeps a reference to Seen and runs later, so the record must outlive the dialog.
  // It serves one editor; a second command needs a new call.
  WhenShown<TdlgLetterEditor>([&Seen](TdlgLetterEditor& e) {
    Seen.Shown = true;
    Seen.Labels = e.LabelMode();
    Seen.PanelVisible = e.pnlLabel->isVisible();
    Seen.Title = e.windowTitle();
    Seen.Text = e.ContentDocument()->toPlainText();
    Seen.Fields = MergeFieldNames(*e.ContentDocument());
    e.reject();
  });
}

TEST_F(LetterEditorProgramTest, PrintLettersAndPrintLabelsOpenTheTwoModes) {
  TShownEditor letters, labels;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              EXPECT_TRUE(Window.ActionList().Action("actPrintLetters")->isEnabled());
              // Armed directly before its own command, so the letter editor and the label editor
              // end up in separate records.
              NoteEditor(letters);
              Window.ActionList().Execute("actPrintLetters");
              NoteEditor(labels);
              Window.ActionList().Execute("actPrintLabels");
              EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
            }),
            0);
  ASSERT_TRUE(letters.Shown);
  EXPECT_FALSE(letters.Labels);
  EXPECT_FALSE(letters.PanelVisible);
  EXPECT_EQ(letters.Title, "Letter Editor");
  ASSERT_TRUE(labels.Shown);
  EXPECT_TRUE(labels.Labels);
  EXPECT_TRUE(labels.PanelVisible);
  EXPECT_EQ(labels.Title, "Label Editor");
  // A new label starts with the postal address as its one merge field.
  EXPECT_EQ(labels.Fields, QStringList{"%PostalAddress%"});
}

TEST_F(LetterEditorProgramTest, ALoggedLetterResentFromTheStartUpPathOpensWithItsBody) {
  TShownEditor seen;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              ASSERT_TRUE(dmML() && dmML()->DatabaseOpen());
              TLORNEXTable& log = *dmML()->MemberDatabase()->tblSendLog;
              AppendAndPost(log, [&] {
                // The value 3 marks the row as a letter; in the test of the recent messages below,
                // the e-mail row carries 1.
                log.FieldByName("ExtraInt")->SetAsInteger(3);
                log.FieldByName("Subject")->SetAsString("Letters on 1/2/2027");
                // An RTF body with a real merge field, which has to survive loading as a field and
                // not just as text. The closing paragraph mark must not leave an empty paragraph
                // behind, since the text is expected to end with "Spring meeting".
                log.FieldByName("Body")->SetAsString(
                    "{\\rtf1\\ansi Dear {\\field{\\*\\fldinst{MERGEFIELD \"%FirstName%\"}}{\\fldrslt{%FirstName%}}},"
                    "\\par Spring meeting\\par}");
              });
              NoteEditor(seen);
              // No row is passed, so the command has to find the letter in the send log itself.
              Window.ResendFromSendLog();
            }),
            0);
  ASSERT_TRUE(seen.Shown);
  EXPECT_FALSE(seen.Labels);
  EXPECT_EQ(seen.Fields, QStringList{"%FirstName%"});
  EXPECT_TRUE(seen.Text.endsWith("Spring meeting")) << seen.Text.toStdString();
  EXPECT_TRUE(seen.Text.startsWith("Dear ")) << seen.Text.toStdString();
}

TEST_F(LetterEditorProgramTest, FromAMemberViewTheLettersGoToTheSelectedGroups) {
  // Stays at -1 if the editor or the recipients dialog does not exist, which the comparison at the
  // end then reports.
  int source = -1;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              Window.GoToMode(4);
              // Lets events queued by the change of view run before the command looks at the
              // current selection.
              QApplication::processEvents();
              WhenShown<TdlgLetterEditor>([&](TdlgLetterEditor& e) {
                if (TdlgSendRecipients* r = dlgSendRecipients()) source = r->GetRecipientSource();
                e.reject();
              });
              Window.ActionList().Execute("actPrintLetters");
            }),
            0);
  EXPECT_EQ(source, rsSelectedGroups);
}

// Printing changes the administrator-sent fields that some custom filters
// test: closing over one of them switches the member filter off, so the
// window filters its view again.
TEST_F(LetterEditorProgramTest, ClosingOverACustomFilterOfTheSentFieldsRefreshesTheView) {
  struct Case {
    int Filter;
    bool Refreshed;
  };
  // Filters 22 and 27 must bring a refresh. Filter 18 is the counterpart that must not, so a
  // window that refreshed after every dialog would fail too.
  for (const Case c : {Case{22, true}, Case{27, true}, Case{18, false}}) {
    QStringList lines;
    EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
                MessageRecorder boxes(TMessageAnswer::No);
                Window.GoToMode(6);
                Window.SelectCustomFilter(c.Filter);
                QApplication::processEvents();
                WhenShown<TdlgLetterEditor>([](TdlgLetterEditor& e) { e.reject(); });
                // Listens just around the command, so that lines logged by the view change and the
                // filter selection are not counted. It is removed again inside the run because it
                // writes to a list local to this pass of the loop.
                SetDebugLogListenerForTests([&](const QString& Tag, const QString& Text) { lines << Tag + ": " + Text; });
                Window.ActionList().Execute("actPrintLetters");
                SetDebugLogListenerForTests({});
              }),
              0);
    // Looks for a whole log line equal to this text, not for a part of one.
    EXPECT_EQ(lines.contains("AfterDialogDisplay: UpdateDisplay"), c.Refreshed) << c.Filter;
  }
}

TEST_F(LetterEditorProgramTest, RecentMessagesListTheLoggedLettersAndLoadTheChosenOne) {
  QStringList captions;
  QString text;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              TLORNEXTable& log = *dmML()->MemberDatabase()->tblSendLog;
              // Two letters with an e-mail between them: the e-mail must be missing from the menu,
              // and the later letter must come first.
              const std::pair<int, const char*> rows[] = {
                  {3, "Letters on 1/2/2027"}, {1, "An e-mail"}, {3, "Letters on 2/3/2027"}};
              // The names from the structured binding are copied into the lambda's own captures,
              // since C++17 does not let a lambda capture them directly.
              for (const auto& [type, subject] : rows)
                AppendAndPost(log, [&, type = type, subject = subject] {
                  log.FieldByName("ExtraInt")->SetAsInteger(type);
                  log.FieldByName("SenderIsAdmin")->SetAsBoolean(true);
                  log.FieldByName("Subject")->SetAsString(QString::fromUtf8(subject));
                  log.FieldByName("Body")->SetAsString(QStringLiteral("Body of ") + QString::fromUtf8(subject));
                });
              WhenShown<TdlgLetterEditor>([&](TdlgLetterEditor& e) {
                for (QAction* a : e.mnuRecent->actions()) captions << a->text();
                for (QAction* a : e.mnuRecent->actions())
                  if (a->text() == "Letters on 1/2/2027") a->trigger();
                // Read after the menu item ran, so this is the loaded body and not the text the
                // editor opened with.
                text = e.ContentDocument()->toPlainText();
                // Loading counts as editing, so the modified mark is cleared to close without a
                // question about changes.
                e.SetModified(false);
                e.reject();
              });
              Window.ActionList().Execute("actPrintLetters");
            }),
            0);
  EXPECT_EQ(captions, (QStringList{"Letters on 2/3/2027", "Letters on 1/2/2027"}));
  EXPECT_EQ(text, "Body of Letters on 1/2/2027");
}

// From "Print Letters...": the preview shows the estimates, and its
// "Print..." prints through the print dialog's printer to a PDF file.
TEST_F(LetterEditorProgramTest, PreviewShowsTheEstimatesAndPrintPrintsToAPdfPrinter) {
  // The folder and the PDF in it are deleted when this object goes out of scope, so the file is
  // examined before the test ends.
  QTemporaryDir out;
  const QString pdf = out.filePath("letters.pdf");
  QStringList statistics;
  int count = 0;  // the fresh home's example member and the two added
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              TLORNEXTable& members = *dmML()->MemberDatabase()->tblMain;
              for (const char* first : {"Ann", "Bob"})
                AppendAndPost(members, [&] {
                  members.FieldByName("Email")->SetAsString(QString(first).toLower() + "@example.com");
                  members.FieldByName("FirstName")->SetAsString(first);
                  members.FieldByName("Address")->SetAsString("1 High St");
                  members.FieldByName("City")->SetAsString("Ely");
                });
              // Taken from the table after both additions, so the expected pages and recipients
              // follow from the real number of members.
              count = members.RecordCount();
              // The handlers are nested in the order the dialogs open: the editor's arms the one
              // for the preview, and that one arms the one for the print dialog, just before the
              // click or trigger that needs it.
              WhenShown<TdlgLetterEditor>([&](TdlgLetterEditor& e) {
                // Puts the first name into the letter, which is how "Ann" and "Bob" can turn up in
                // the PDF.
                e.InsertPersonalizationText("%FirstName%");
                WhenShown<TdlgPreview>([&](TdlgPreview& p) {
                  auto* grid = p.findChild<QTreeWidget*>("grdStatistics");
                  // The grid is tested within the loop condition: if it is missing, the list stays
                  // empty and the comparison below fails.
                  for (int i = 0; grid && i < grid->topLevelItemCount(); ++i)
                    statistics << grid->topLevelItem(i)->text(0) + grid->topLevelItem(i)->text(1);
                  WhenShown<TdlgLetterPrint>([&](TdlgLetterPrint& d) {
                    // Printing goes to a file, so the test needs no real printer, and the pages
                    // can be read back.
                    d.Printer().setOutputFormat(QPrinter::PdfFormat);
                    d.Printer().setOutputFileName(pdf);
                    d.btnOKClick();
                  });
                  QTest::mouseClick(p.findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
                });
                e.actPreview->trigger();
                // The editor may already have closed itself after printing, so it is rejected just
                // when it is still open.
                if (e.isVisible()) e.reject();
              });
              Window.ActionList().Execute("actPrintLetters");
              EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
            }),
            0);
  ASSERT_GE(count, 2);
  // The short letter takes one page for a recipient, so both estimates equal the number of
  // members: with three members, both lines end in 3.
  EXPECT_EQ(statistics, (QStringList{QStringLiteral("Recipients (Estimated): %1").arg(count),
                                     QStringLiteral("Printed Pages (Estimated): %1").arg(count)}));
  bool ok = false;
  const QString info = RunProgramOutput("pdfinfo", {pdf}, &ok);
  EXPECT_TRUE(ok);
  // The word boundary keeps a count of 3 from matching a file of 30 pages.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(count)))) << info.toStdString();
  // The "-" makes pdftotext write to standard output, where the helper picks the text up.
  const QString text = RunProgramOutput("pdftotext", {pdf, "-"});
  EXPECT_TRUE(text.contains("Ann") && text.contains("Bob")) << text.toStdString();
}

// From "Print Labels...": the preview of the labels of a fresh home, saved
// as a screenshot.
TEST_F(LetterEditorProgramTest, TheLabelPreviewShowsALabelPerMember) {
  int labels = -1, count = 0;
  const QString shot = QStringLiteral(QVT_BUILD_DIR "/QvtDesk-label-preview.png");
  // A screenshot left by an earlier run would satisfy the check at the end, so it is removed
  // first.
  QFile::remove(shot);
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              MessageRecorder boxes(TMessageAnswer::No);
              TLORNEXTable& members = *dmML()->MemberDatabase()->tblMain;
              AppendAndPost(members, [&] {
                members.FieldByName("Email")->SetAsString("ann@example.com");
                members.FieldByName("FullName")->SetAsString("Ann Doe");
                members.FieldByName("Address")->SetAsString("1 High St");
                members.FieldByName("City")->SetAsString("Ely");
              });
              count = members.RecordCount();
              WhenShown<TdlgLetterEditor>([&](TdlgLetterEditor& e) {
                WhenShown<TdlgPreview>([&](TdlgPreview& p) {
                  // Counted in the merged document behind the preview, which should hold one label
                  // for a member, including those the fresh home came with.
                  labels = LabelCount(*p.LetterDocument());
                  EXPECT_TRUE(p.grab().toImage().save(shot, "PNG"));
                  p.reject();
                });
                e.actPreview->trigger();
                e.SetModified(false);
                e.reject();
              });
              Window.ActionList().Execute("actPrintLabels");
            }),
            0);
  EXPECT_EQ(labels, count);
  EXPECT_TRUE(QFile::exists(shot));
}

}  // namespace
}  // namespace qvt::test
