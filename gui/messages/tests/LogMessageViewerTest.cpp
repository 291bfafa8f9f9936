/*
 * Checks the log viewer from the inside out: first the navigator and file routines on table rows,
 * then the window itself, then the modal functions that return a result code. Rows go through the
 * member database into real tables, and their files live in the test's folder, to which the
 * temporary folder is redirected. Open() places the table on its first row, ties navigator and
 * window to it and shows the window without blocking. After each step to another entry, Settle()
 * lets the editor finish loading. Dialogs are served by OnNext(), which has to be armed before the
 * call that opens them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

#include "foundation/ControlBeep.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/LogMessageRules.h"
#include "messages/editor/EntryNavigator.h"
#include "messages/editor/HtmlEditor.h"
#include "tasks/sendmessage/LogMessageEntries.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/dlgViewLogMessage.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/fraViewMessageHeader.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "platform/SpecialFolders.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"

namespace qvt::test {
namespace {

// Converts a printed PDF back to text through an external program, with "-" sending the result to
// standard output. A program that cannot start or takes over 30 seconds gives a marker text, which
// then shows up in the failed check. Callers first look whether the program is installed.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {file, "-"});
  if (!p.waitForFinished(30000)) return "<pdftotext failed>";
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A member database with sending-log rows written by the data module's
// writer and unknown-message rows with their saved parts in the program's
// temporary folder (pointed into the test's folder).
class LogViewerTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    QDir().mkpath(Folder() + "/temp/~qvt260317");
    QDir().mkpath(Folder() + "/SendLogs");
    // The redirection has to be in place before a test asks for the saved parts' root, which is
    // looked up under the temporary folder.
    SetSpecialFolderOverride(TSpecialFolder::Temp, Folder() + "/temp");
    settings = std::make_unique<TEditorSettingsFile>(Folder() + "/Settings.ini");
    // Has to precede the creation of a window, as its editor obtains the HTML control from this
    // factory.
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    SetControlBeepHook([this] { ++beeps; });
    // A static member shared by all frames, so TearDown puts 2700 back.
    TfraEditor::IgnoreModifiesMs = 0;
  }
  void TearDown() override {
    // The window goes first, while the database, the navigator and the settings it was working
    // with still exist.
    window.reset();
    SetHtmlEditorFactoryHook({});
    SetControlBeepHook({});
    // Tests install this hook with lambdas that refer to their local variables, so it must not
    // survive a test that ended early.
    SetSearchForFieldValueHook({});
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    settings.reset();
    TfraEditor::IgnoreModifiesMs = 2700;
    MemberListTest::TearDown();
  }
  // Returns the path so that a call can stand directly in a file list. The data reaches the disk
  // when the file object closes on return, before the caller uses the path.
  QString Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    return path;
  }
  // A sending-log row; its Index.
  int AddSent(const QString& subject, const QString& recipients, int taskType = 0, int count = 1,
              const QString& senderEmail = "admin@example.org", const QString& logFile = QString(),
              const QString& groups = QString(), const QString& body = "<html><body><p>Hello</p></body></html>") {
    const TSendLogMessage message{subject, body, "Hello", true};
    // Only the path goes into the row; the fixture creates no such file.
    const QStringList attachments{Folder() + "/report.pdf"};
    const int index = dm->AddToSendLog(false, taskType, MakeSmtpAddress(senderEmail, "Admin", false), recipients,
                                       groups, count, message, false, QString(), day, &attachments, logFile);
    EXPECT_GT(index, 0);
    return index;
  }
  // A processing-error row.
  void AddError(int action, const QString& subject, const QString& body, const QStringList& files) {
    // An error row has no columns named for a message, so the subject travels in Group, the body
    // in Details and the saved files in CustomFields, one per line. A file written as
    // "CID//p1///path" is the picture that the body calls "cid:p1".
    TProcessingErrorsDataTable table(*dm->tblErrors);
    TProcessingError e;
    e.Date = day;
    e.Action = action;
    e.Email = "stranger@example.net";
    e.FullName = "Stranger";
    e.Group = subject;
    e.Details = body;
    e.CustomFields = files.join("\r\n");
    table.AppendEntry(e);
  }
  QString PartsFolder() const { return Folder() + "/temp/~qvt260317"; }
  // The viewer, not modal, on the first row of the table.
  TdlgViewLogMessage& Open(int kind, bool withGrid) {
    TLORNEXTable& t = kind == 0 ? *dm->tblSendLog : *dm->tblErrors;
    // The filter is switched off before moving, so that First() reaches the first row of the whole
    // table.
    t.SetFiltered(false);
    t.First();
    navigator = std::make_unique<TTableEntryNavigator>(t);
    window = std::make_unique<TdlgViewLogMessage>(*dm);
    window->SetSentMessageActions(kind == 0);
    window->SetSourceKind(kind);
    // Without a navigator the window shows its one entry and has nothing to step through.
    window->SetNavigationGrid(withGrid ? navigator.get() : nullptr);
    window->show();
    Settle();
    return *window;
  }
  // Repeats the wait three times, because events handled in one round can start further loading.
  // Each wait is limited to five seconds and its outcome is ignored, leaving the following checks
  // to report what is missing.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      (void)QTest::qWaitFor([this] { return !window || window->Editor()->IsEditorReady(); }, 5000);
      QTest::qWait(10);
    }
  }
  QAction* A(const char* name) const { return window->Action(name); }
  template <class T>
  T* Child(const char* name) const {
    // The result is null when the name or the type does not match, and callers use it unchecked,
    // so names must be exact.
    return window->findChild<T*>(name);
  }
  QString Field(const char* name) const { return Child<QLineEdit>(name)->text(); }
  QString Shown() const { return window->Editor()->HtmlControl()->PlainText(); }
  // Runs Work on the next top-level widget of that class once it shows.
  template <class T>
  void OnNext(std::function<void(T&)> Work) {
    // The timer also fires inside the event loop of a modal dialog, which is how the work gets
    // done while the opening call is still blocked. It looks at all top-level widgets, so a window
    // that is not modal is found too.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, Work] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
          // Stopped before the work starts, as the work may run events itself and would otherwise
          // be entered again. Deletion is deferred because the timer's own callback is still
          // running.
          timer->stop();
          timer->deleteLater();
          Work(*d);
          return;
        }
    });
    timer->start(20);
  }

  // A fixed date lets the tests predict the stored value and the printed heading.
  const TDateTime day = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 17), QTime(9, 30)));
  std::unique_ptr<TEditorSettingsFile> settings;
  // Declared before the window and therefore destroyed after it, since the window holds a bare
  // pointer to it.
  std::unique_ptr<TTableEntryNavigator> navigator;
  std::unique_ptr<TdlgViewLogMessage> window;
  int beeps = 0;
};

// A step past either end returns false and leaves the position alone. Saving on the second row,
// moving to the third and restoring must come back to the second.
TEST_F(LogViewerTest, TheNavigatorStepsThroughTheSendingLog) {
  const int a = AddSent("One", "a@example.com"), b = AddSent("Two", "b@example.com"), c = AddSent("Three", "x");
  TLORNEXTable& t = *dm->tblSendLog;
  t.First();
  TTableEntryNavigator nav(t);
  // Asks for the record afresh on each call, so it follows the navigator.
  auto index = [&] { return nav.CurrentRecord()->FieldByName("Index")->AsInteger(); };
  EXPECT_TRUE(nav.IsOnFirst());
  EXPECT_FALSE(nav.IsOnLast());
  EXPECT_EQ(index(), a);
  EXPECT_FALSE(nav.FocusPrior());
  EXPECT_EQ(index(), a);
  EXPECT_TRUE(nav.FocusNext());
  EXPECT_EQ(index(), b);
  EXPECT_FALSE(nav.IsOnFirst());
  EXPECT_FALSE(nav.IsOnLast());
  nav.SavePosition();
  EXPECT_TRUE(nav.FocusNext());
  EXPECT_EQ(index(), c);
  EXPECT_TRUE(nav.IsOnLast());
  EXPECT_FALSE(nav.FocusNext());
  EXPECT_EQ(index(), c);
  nav.RestorePosition();
  EXPECT_EQ(index(), b);
  EXPECT_TRUE(nav.FocusPrior());
  EXPECT_EQ(index(), a);

  TSendLogEntry entry;
  ASSERT_TRUE(ReadSendLogEntry(*nav.CurrentRecord(), entry));
  EXPECT_EQ(entry.Subject, "One");
  EXPECT_EQ(entry.Recipients, "a@example.com");
  EXPECT_EQ(entry.SenderEmail, "admin@example.org");
  EXPECT_EQ(entry.Attachments, Folder() + "/report.pdf");
  // Dates count in days, so the tolerance of 1e-6 is about 0.09 seconds and absorbs rounding in
  // storage.
  EXPECT_NEAR(entry.Date, day, 1e-6);
  EXPECT_TRUE(entry.HTMLFormat);
}

// A bare name is looked up in the SendLogs folder and a full path is accepted as it stands. A file
// that is not there and an empty name both give an empty result, which callers can treat as having
// no log.
TEST_F(LogViewerTest, TheLogFileIsResolvedInTheSendLogsFolder) {
  const QString inFolder = Write(Folder() + "/SendLogs/task1.log", "log");
  EXPECT_EQ(ResolveViewerLogFile(Folder(), "task1.log"), inFolder);
  EXPECT_EQ(ResolveViewerLogFile(Folder(), inFolder), inFolder);
  EXPECT_EQ(ResolveViewerLogFile(Folder(), "missing.log"), "");
  EXPECT_EQ(ResolveViewerLogFile(Folder(), ""), "");
}

// Files belonging to an entry are found by the log's base name: task1.log takes task1.csv and
// task1_Message.html with it and leaves task2.log. A log outside the folder stays on disk although
// its row is deleted.
TEST_F(LogViewerTest, DeletingASendingLogEntryRemovesItsFilesInTheSendLogsFolderOnly) {
  const QString log = Write(Folder() + "/SendLogs/task1.log", "log");
  const QString csv = Write(Folder() + "/SendLogs/task1.csv", "csv");
  const QString copy = Write(Folder() + "/SendLogs/task1_Message.html", "<p>copy</p>");
  const QString other = Write(Folder() + "/SendLogs/task2.log", "other");
  const QString outside = Write(Folder() + "/elsewhere.log", "keep");
  AddSent("With log", "a@example.com", 0, 1, "admin@example.org", log);
  AddSent("Outside", "a@example.com", 0, 1, "admin@example.org", outside);
  TLORNEXTable& t = *dm->tblSendLog;
  t.First();
  DeleteLogMessageEntry(t, lmkSendLog, Folder(), SavedMessagePartsRoot());
  EXPECT_FALSE(QFile::exists(log));
  EXPECT_FALSE(QFile::exists(csv));
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_EQ(t.RecordCount(), 1);
  // Positions the table explicitly again, because the deletion removed the row it stood on.
  t.First();
  DeleteLogMessageEntry(t, lmkSendLog, Folder(), SavedMessagePartsRoot());
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_EQ(t.RecordCount(), 0);
  bool noted = false;
  // The fixture's list of log lines is hidden by the local path of the same name, hence the
  // explicit "this".
  for (const QString& line : this->log) noted = noted || line.contains("Left outside the send-log folder: " + outside);
  EXPECT_TRUE(noted);
}

// The picture entry carries its content id in front of the path, so the prefix must be removed
// before the file can be deleted. The listed file outside the parts folder is kept.
TEST_F(LogViewerTest, DeletingAnUnknownMessageKeepsFilesOutsideTheSavedMessageFolder) {
  const QString part = Write(PartsFolder() + "/pic.png", "PNG");
  const QString doc = Write(PartsFolder() + "/doc.pdf", "PDF");
  const QString outside = Write(Folder() + "/important.txt", "keep");
  AddError(kUnknownMessageAction, "Hello", "text", {"CID//p1///" + part, doc, outside});
  TLORNEXTable& t = *dm->tblErrors;
  t.SetFiltered(false);
  t.First();
  DeleteLogMessageEntry(t, lmkUnknownMessage, Folder(), SavedMessagePartsRoot());
  EXPECT_FALSE(QFile::exists(part));
  EXPECT_FALSE(QFile::exists(doc));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_EQ(t.RecordCount(), 0);
}

// The two rows differ in what stands behind the recipients: one valid address can be opened as a
// member, while a group of 12 can only be searched for. Exactly one of the two commands is visible
// in each case.
TEST_F(LogViewerTest, OneValidRecipientIsViewedAGroupIsSearched) {
  AddSent("Single", "ann@example.com");
  AddSent("Group", "Members", 0, 12, "admin@example.org", QString(), "Members");
  Open(0, true);
  EXPECT_TRUE(A("actViewRecipient")->isVisible());
  EXPECT_FALSE(A("actFindRecipients")->isVisible());
  EXPECT_TRUE(A("actResendMessage")->isVisible());
  EXPECT_EQ(Field("edtSubject"), "Single");
  EXPECT_EQ(Field("edtSender"), "Admin <admin@example.org>");
  EXPECT_TRUE(Shown().contains("Hello"));
  EXPECT_FALSE(A("actShowPrevious")->isEnabled());
  EXPECT_TRUE(A("actShowNext")->isEnabled());
  EXPECT_EQ(window->Editor()->AttachmentFrame()->GetAttachmentList(), QStringList({Folder() + "/report.pdf"}));
  A("actShowNext")->trigger();
  Settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(A("actViewRecipient")->isVisible());
  EXPECT_TRUE(A("actFindRecipients")->isVisible());
  // The stored recipients text comes first and the group names follow in brackets; here both
  // happen to be the same word.
  EXPECT_EQ(Field("edtRecipients"), "Members (Members)");
  EXPECT_EQ(Field("edtRecipientCount"), "12");
  EXPECT_FALSE(A("actShowNext")->isEnabled());
  // Next on the last entry (its action is off there; the routine behind it) closes the window.
  window->ShowAdjacentEntry(true);
  EXPECT_FALSE(window->isVisible());
  // Zero is the result of a window closed without one of its commands.
  EXPECT_EQ(window->result(), 0);
}

// A letter is shown in the text preview in place of the editor, and its header drops the subject
// row. An empty sender address reads "Administrator" and a count of -1 reads "Unknown". The SMS
// entry that follows must bring the editor's side back.
TEST_F(LogViewerTest, LettersSmsCountsAndSenders) {
  AddSent("Letter", "ann@example.com", kTaskTypeLetter, 1, "", QString(), QString(), "Dear Ann,\nthank you.");
  AddSent("Alert", "Members", kTaskTypeSms, -1);
  Open(0, true);
  EXPECT_EQ(window->ViewerCaption(), "View Letter");
  auto* preview = Child<QTextEdit>("wpPreview");
  EXPECT_FALSE(preview->isHidden());
  EXPECT_TRUE(window->Editor()->isHidden());
  EXPECT_TRUE(Child<QLineEdit>("edtSubject")->isHidden());
  EXPECT_EQ(preview->toPlainText(), "Dear Ann,\nthank you.");
  EXPECT_EQ(Field("edtSender"), "Administrator");
  // A fresh header gives the full height with the subject row, so the comparison does not depend
  // on font or style sizes.
  const int withSubject = [&] {
    TfraViewMessageHeader h;
    return h.height();
  }();
  EXPECT_LT(window->Header()->height(), withSubject);
  // The printing part is left out on machines without the converter.
  if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
    // Printing prints the letter's view.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Folder() + "/letter.pdf");
    // The window borrows a printer that lives in this block, so the pointer is taken back before
    // the block ends.
    window->Printer = &printer;
    OnNext<QPrintDialog>([](QPrintDialog& d) { d.accept(); });
    A("actPrintHeader")->trigger();
    EXPECT_TRUE(PdfText(Folder() + "/letter.pdf").contains("thank you.")) << PdfText(Folder() + "/letter.pdf").toStdString();
    window->Printer = nullptr;
  }
  A("actShowNext")->trigger();
  Settle();
  EXPECT_EQ(window->ViewerCaption(), "View SMS");
  EXPECT_EQ(Field("edtRecipientCount"), "Unknown");
  EXPECT_FALSE(Child<QLineEdit>("edtSubject")->isHidden());
  EXPECT_TRUE(Child<QTextEdit>("wpPreview")->isHidden());
}

// The rows are unknown, 100, 120, unknown, 140. Next goes from the first straight to the fourth,
// and Previous goes back the same way.
TEST_F(LogViewerTest, UnknownMessagesSkipOtherErrorTypesAndOfferNoSentMessageCommands) {
  const QString pic = Write(PartsFolder() + "/pic.png", "PNG");
  AddError(kUnknownMessageAction, "First unknown", "<html><body><p>First body</p><img src=\"cid:p1\"></body></html>",
           {"CID//p1///" + pic, Write(PartsFolder() + "/notes.txt", "notes")});
  AddError(100, "A failed subscribe", "subscribe details", {});
  AddError(120, "A failed unsubscribe", "details", {});
  AddError(kUnknownMessageAction, "Second unknown", "Plain second body", {});
  // This row keeps the second unknown message from being the table's last, so the Next action
  // remains enabled there and its trigger gets as far as closing the window.
  AddError(140, "Last, another type", "details", {});
  Open(1, true);
  EXPECT_EQ(window->ViewerCaption(), "View Unknown Message");
  for (const char* name : {"actViewRecipient", "actFindRecipients", "actResendMessage", "actFindResponses"})
    EXPECT_FALSE(A(name)->isVisible()) << name;
  // Asks whether the group would show inside this window, so the answer does not depend on the
  // ribbon page that is currently open.
  EXPECT_FALSE(window->RibbonGroup("View")->isVisibleTo(window.get()));
  EXPECT_FALSE(Child<QToolButton>("btnFindRecipients")->isVisible());
  EXPECT_FALSE(window->RibbonGroup("Navigate")->isHidden());
  EXPECT_TRUE(Child<QLineEdit>("edtRecipientCount")->isHidden());
  EXPECT_EQ(Field("edtRecipients"), "Administrator (Message retrieved from POP Server)");
  EXPECT_EQ(Field("edtSubject"), "First unknown");
  EXPECT_TRUE(window->Editor()->AttachmentFrame()->FromOutside());
  // The inline picture is resolved into the body and is not offered as an attachment, which leaves
  // only the notes file.
  EXPECT_EQ(window->Editor()->AttachmentFrame()->GetAttachmentList(), QStringList({PartsFolder() + "/notes.txt"}));
  EXPECT_TRUE(window->Editor()->HtmlControl()->Source(false).contains(QUrl::fromLocalFile(pic).toString()));
  A("actShowNext")->trigger();
  Settle();
  EXPECT_EQ(Field("edtSubject"), "Second unknown");
  // A body without markup goes to the plain text control, not to the HTML one.
  EXPECT_TRUE(window->Editor()->TextControl()->toPlainText().contains("Plain second body"));
  A("actShowPrevious")->trigger();
  Settle();
  EXPECT_EQ(Field("edtSubject"), "First unknown");
  A("actShowNext")->trigger();
  Settle();
  // Only another error type follows: Next closes.
  A("actShowNext")->trigger();
  EXPECT_FALSE(window->isVisible());
}

// Deleting moves on to the entry that follows and closes the window once none is left. The closing
// check on messages shows that neither deletion brought up a text.
TEST_F(LogViewerTest, DeletingTheLastRemainingEntryClosesTheWindow) {
  const QString log = Write(Folder() + "/SendLogs/only.log", "log");
  AddSent("Only one", "ann@example.com", 0, 1, "admin@example.org", log);
  AddSent("Second", "bob@example.com");
  Open(0, true);
  A("actDelete")->trigger();
  Settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Field("edtSubject"), "Second");
  EXPECT_FALSE(QFile::exists(log));
  A("actDelete")->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(dm->tblSendLog->RecordCount(), 0);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Follows the log page through searching, copying, printing and saving, then steps to an entry
// without a log, where the page and its commands must go away again.
TEST_F(LogViewerTest, TheLogPageSearchesCopiesPrintsAndSaves) {
  const QString log = Write(Folder() + "/SendLogs/task.log",
                            "Sending started\nSent to ann@example.com\nSent to bob@example.com\nSending finished\n");
  AddSent("With log", "Members", 0, 2, "admin@example.org", log);
  AddSent("Without log", "Members");
  Open(0, true);
  EXPECT_TRUE(A("actViewSendingLog")->isEnabled());
  EXPECT_FALSE(A("actForwardLogHeader")->isVisible());
  EXPECT_FALSE(Child<QToolButton>("btnForwardLog")->isVisible());
  A("actViewSendingLog")->trigger();
  // The tool button becomes visible only after some events have run, so this waits for it instead
  // of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QToolButton>("btnForwardLog")->isVisible(); }, 2000));
  EXPECT_EQ(window->ViewerPage(), 1);
  EXPECT_TRUE(A("actViewSendingLog")->isChecked());
  EXPECT_FALSE(A("actViewMessage")->isChecked());
  EXPECT_TRUE(A("actForwardLogHeader")->isVisible());
  EXPECT_TRUE(window->LogLoaded());
  auto* edit = Child<QTextEdit>("redLogFile");
  auto* find = Child<QLineEdit>("edtFindLog");
  EXPECT_TRUE(edit->toPlainText().contains("Sent to bob@example.com"));
  EXPECT_TRUE(Child<QLabel>("lblSendingLog")->text().startsWith("Sending Log as at "));

  // The search finds the next occurrence, and starts again after the text changes.
  QTest::keyClicks(find, "Sent to");
  QTest::keyClick(find, Qt::Key_Return);
  // The first line with its line end takes 16 characters, so the first hit starts at 16. The next
  // line takes 24, which puts the second hit at 40.
  const int first = edit->textCursor().selectionStart();
  EXPECT_EQ(edit->textCursor().selectedText(), "Sent to");
  window->FindInLog();
  const int second = edit->textCursor().selectionStart();
  EXPECT_GT(second, first);
  window->FindInLog();
  EXPECT_EQ(edit->textCursor().selectionStart(), second);  // no third: not found
  // A failed search beeps once and leaves the last hit selected.
  EXPECT_EQ(beeps, 1);
  find->clear();
  // "Sending" does not contain "Sent", so the shorter text also has its first hit at 16.
  QTest::keyClicks(find, "Sent");
  window->FindInLog();
  EXPECT_EQ(edit->textCursor().selectionStart(), first);

  // Copy with nothing selected copies the whole log and leaves nothing selected.
  QTextCursor c = edit->textCursor();
  c.clearSelection();
  // The cursor taken from the control is a copy, so clearing its selection has no effect until it
  // is set back.
  edit->setTextCursor(c);
  // Emptied first, so that older clipboard text cannot satisfy the check.
  QApplication::clipboard()->clear();
  A("actCopyToClipboard")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), edit->toPlainText());
  EXPECT_FALSE(edit->textCursor().hasSelection());

  if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Folder() + "/log.pdf");
    window->Printer = &printer;
    OnNext<QPrintDialog>([](QPrintDialog& d) { d.accept(); });
    A("actPrintHeader")->trigger();
    const QString text = PdfText(Folder() + "/log.pdf");
    EXPECT_TRUE(text.contains("Sending Log for task of " + DateToShortText(day))) << text.toStdString();
    EXPECT_TRUE(text.contains("Sent to bob@example.com")) << text.toStdString();
    window->Printer = nullptr;
  }

  // Saving writes the text file; a failure shows the message.
  const QString saved = Folder() + "/saved-log.txt";
  OnNext<QFileDialog>([saved](QFileDialog& d) {
    ChooseInFileDialog(d, saved);
  });
  A("actSaveHeader")->trigger();
  // The saved file ends with a line end that the control's text does not have.
  EXPECT_EQ(ReadTextFile(saved), edit->toPlainText() + "\n");
  // A file stands where the folder should be: nothing can be written there, not even by the superuser.
  const QString blocked = Write(Folder() + "/plain.txt", "x") + "/saved-log.txt";
  OnNext<QFileDialog>([blocked](QFileDialog& d) {
    ChooseInFileDialog(d, blocked);
  });
  // Cleared so that the single message counted below can only come from the failed save.
  messages.clear();
  A("actSaveLogToFile")->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered saving your text: ")) << messages[0].toStdString();

  // An entry without a log returns to the message page with the log commands off.
  A("actShowNext")->trigger();
  Settle();
  // The window was still on the log page before this step; staying there would leave the previous
  // entry's log under the new one.
  EXPECT_EQ(window->ViewerPage(), 0);
  EXPECT_FALSE(A("actViewSendingLog")->isEnabled());
  EXPECT_FALSE(A("actPrintLogFile")->isEnabled());
  EXPECT_FALSE(A("actSaveLogToFile")->isEnabled());
}

// A log that exists when the entry is loaded enables the command, and the failure comes only on
// reading. The error text takes the place of the log, and the message page stays reachable.
TEST_F(LogViewerTest, AnUnreadableLogShowsTheMessageInsideTheLogPage) {
  const QString log = Write(Folder() + "/SendLogs/broken.log", "text");
  AddSent("Broken log", "Members", 0, 2, "admin@example.org", log);
  Open(0, false);
  // The file turns into a folder after the entry was loaded: reading it fails.
  ASSERT_TRUE(QFile::remove(log));
  // A folder under the log's own name keeps the path existing while making it impossible to read
  // as a file.
  ASSERT_TRUE(QDir().mkpath(log));
  A("actViewSendingLog")->trigger();
  EXPECT_EQ(Child<QTextEdit>("redLogFile")->toPlainText(), "Unable to load log file: " + log);
  EXPECT_EQ(Child<QLabel>("lblSendingLog")->text(), "Sending Log: Not Found");
  EXPECT_FALSE(window->LogLoaded());
  A("actViewMessage")->trigger();
  EXPECT_EQ(window->ViewerPage(), 0);
  EXPECT_TRUE(window->isVisible());
}

// The codes tell the caller what to do next: 1000 for resending, 1030 for viewing the recipient,
// 1002 after a successful search for recipients or responses, and 0 for a plain close.
TEST_F(LogViewerTest, ViewSentMessageReturnsTheModalResults) {
  AddSent("Single", "ann@example.com");
  AddSent("Group", "Members", 0, 12, "admin@example.org", QString(), "Members");
  QStringList searched;
  // Stands in for the member search and reports success, recording caption and value of each
  // request.
  SetSearchForFieldValueHook([&](const QString& caption, const QString& value) {
    searched << caption + "=" + value;
    return true;
  });
  TLORNEXTable& t = *dm->tblSendLog;
  t.First();
  TTableEntryNavigator nav(t);
  // Queues the step that operates the window and then opens it. The call blocks until that step
  // has closed the window, so its return value is the modal result.
  auto run = [&](std::function<void(TdlgViewLogMessage&)> drive) {
    OnNext<TdlgViewLogMessage>(drive);
    return ViewSentMessage(*dm, &nav);
  };
  EXPECT_EQ(run([](TdlgViewLogMessage& d) { d.Action("actResendMessage")->trigger(); }), 1000);
  EXPECT_EQ(run([](TdlgViewLogMessage& d) { d.Action("actViewRecipient")->trigger(); }), 1030);
  // The navigator works on this same table, so moving the table changes the entry that the next
  // window shows.
  t.Last();
  const int group = t.FieldByName("Index")->AsInteger();
  EXPECT_EQ(run([](TdlgViewLogMessage& d) {
              EXPECT_TRUE(d.Action("actFindRecipients")->isVisible());
              d.Action("actFindRecipients")->trigger();
            }),
            1002);
  // The search value carries the entry's Index, so an entry with Index 2 is looked up as
  // "[MSG:2]".
  EXPECT_EQ(searched, QStringList({"Recipients of Message=[MSG:" + QString::number(group) + "]"}));
  EXPECT_EQ(run([](TdlgViewLogMessage& d) { d.Action("actFindResponses")->trigger(); }), 1002);
  EXPECT_EQ(searched.value(1), "Responded to Message=[MSG:" + QString::number(group) + "]");
  EXPECT_EQ(run([](TdlgViewLogMessage& d) { QTest::keyClick(&d, Qt::Key_Escape); }), 0);
  // Without the hook no search can succeed, so the command ends in the message and the result 0.
  SetSearchForFieldValueHook({});
  messages.clear();
  EXPECT_EQ(run([](TdlgViewLogMessage& d) { d.Action("actFindRecipients")->trigger(); }), 0);
  EXPECT_EQ(messages, QStringList({"The recipients of this sending task could not be found."}));
}

// The table stands on another row beforehand, which shows that the index decides what opens and
// not the current position. Opened this way, the window offers neither stepping nor deleting.
TEST_F(LogViewerTest, ViewSendLogMessageOpensTheEntryByIndex) {
  AddSent("Other", "bob@example.com");
  const int id = AddSent("Wanted", "ann@example.com");
  dm->tblSendLog->First();
  QString subject;
  // Starts as true, so the check below also fails if the window never appeared.
  bool navigation = true;
  OnNext<TdlgViewLogMessage>([&](TdlgViewLogMessage& d) {
    subject = d.findChild<QLineEdit*>("edtSubject")->text();
    navigation = d.Action("actShowNext")->isVisible() || d.Action("actDelete")->isVisible();
    d.Action("actViewRecipient")->trigger();
  });
  EXPECT_EQ(ViewSendLogMessage(*dm, id), 1030);
  EXPECT_EQ(subject, "Wanted");
  EXPECT_FALSE(navigation);
  messages.clear();
  // No row has this index, so the function reports the missing entry and returns 0 without a step
  // for OnNext() being queued.
  EXPECT_EQ(ViewSendLogMessage(*dm, id + 100), 0);
  EXPECT_EQ(messages, QStringList({"The selected message is no longer available in the Sending Log."}));
}

// Writes its row directly rather than through AddSent(), because it needs two existing attachments
// and a sender of its own.
TEST_F(LogViewerTest, AScreenshotOfAnHtmlMessageWithAttachments) {
  const QStringList attachments{Write(Folder() + "/Quarterly report.pdf", "PDF"), Write(Folder() + "/Prices.xlsx", "X")};
  const TSendLogMessage message{"Spring newsletter",
                                "<html><body><h2>Spring newsletter</h2><p>Dear member,</p><p>our <b>spring "
                                "meeting</b> is on Friday.</p></body></html>",
                                "", true};
  dm->AddToSendLog(false, 0, MakeSmtpAddress("news@example.org", "Newsletter", false), "1,204 recipients",
                   "Members, Friends", 1204, message, false, QString(), day, &attachments, QString());
  Open(0, true);
  window->resize(1000, 620);
  // Resizing changes the layout, so events are run once more before the window is grabbed.
  Settle();
  EXPECT_EQ(window->Editor()->AttachmentFrame()->GetAttachmentList().size(), 2);
  const QImage shot = window->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR) + "/dlgViewLogMessage.png"));
}

}  // namespace
}  // namespace qvt::test
