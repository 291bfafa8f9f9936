/*
 * Runs the task window offscreen over real tables, a send list file and a sending log, and checks
 * both what it shows and what it writes to the task row. The window reaches the outside through a
 * set of service callbacks and some global hooks; the fixture supplies recording versions, so
 * opened files, mails, timer starts and message texts can be compared. Tests set services, limits
 * and hooks before building a window. Modal dialogs are answered by zero-delay timers queued
 * before the call that opens them. Some results are checked only after the window has closed,
 * because closing writes them.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QToolButton>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "memberdb/RecordWrites.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/fraViewMessageHeader.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListExport.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendingReportOutput.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "memberdb/GroupRecords.h"
#include "tasks/tests/SendTaskRows.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// The task window over a real database: tasks with their send lists and a
// sending log, the window driven offscreen.
class SendTaskWindowTest : public TaskTablesTest {
protected:
  // The order matters: the hook is in place before the first action that could raise a message,
  // and the task exists before its row is pointed at the log file.
  void SetUp() override {
    TaskTablesTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Messages are recorded and answered at once with the current value of answer, so no message
    // box can block a test.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
    task = AddTask("Spring news", "spring.dat", {"Ann Lee <ann@example.com>", "bob@example.com", "cy@example.com"});
    ASSERT_TRUE(QDir().mkpath(Folder() + "/SendLogs"));
    logFile = Folder() + "/SendLogs/spring.log";
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // "Sent to" occurs twice in this text, which the find test relies on.
    ASSERT_GT(log.write("10:00 Connecting\n10:01 Sent to ann@example.com\n10:02 Sent to bob@example.com\n"), 0);
    log.close();
    // The row holds the bare file name; the file itself lies in the SendLogs folder below
    // Folder().
    Edit(task, [](TLORNEXTable& t) { t.FieldByName("SendLogFile")->SetAsString("spring.log"); });
  }
  // The hooks are global and their lambdas capture the fixture or locals of a test, so they must
  // be cleared before those objects are gone.
  void TearDown() override {
    SetUserMessageHook({});
    SetSendingReportOutputHook({});
    SetSendingReportPropertiesHook({});
    SetHtmlEditorFactoryHook({});
    QLocale::setDefault(QLocale::system());
    TaskTablesTest::TearDown();
  }
  // A plain-text administrator task over a new send list of Lines.
  int AddTask(const QString& Name, const QString& File, const QStringList& Lines) {
    const QString list = Folder() + "/" + File;
    // The list is created, filled and closed before the task row is added, so that a window opened
    // later finds a finished file and not a table still open for editing. EXPECT is used because
    // this helper returns a value, and the fatal ASSERT forms compile only in functions returning
    // void.
    EXPECT_EQ(CreateOrLoadSendMailTable(*dm, 0, list, false), list);
    EXPECT_TRUE(AddToSendListFromStrings(*dm, 0, Lines, true, TSendListFillOptions{}));
    CloseSendListTable(*dm, 0, false);
    TXMessage m;
    m.Subject = Name + " subject";
    m.Body = "Hello " + Name;
    // The number of lines becomes the task's recipient total, so it matches the list as long as
    // Lines holds no duplicates or unusable entries.
    return AppendSendTask(*dm, Name, kAdminRoleProfileID, m, list, int(Lines.size()));
  }
  // A failed ASSERT leaves only this helper, not the calling test; the change is then not made to
  // some other row.
  void Edit(int Task, const std::function<void(TLORNEXTable&)>& Change) {
    ASSERT_TRUE(LocateSendTask(*dm, Task));
    EditRecord(*dm->tblSendTasks, Change);
  }
  // A missing row gives -999, which cannot be confused with -1, a value RecipientTotal really
  // takes in these tests. Like Text, this moves the table to the task's row.
  int Int(int Task, const char* Field) {
    return LocateSendTask(*dm, Task) ? dm->tblSendTasks->FieldByName(Field)->AsInteger() : -999;
  }
  QString Text(int Task, const char* Field) {
    return LocateSendTask(*dm, Task) ? dm->tblSendTasks->FieldByName(Field)->AsString() : "missing";
  }
  // Each test gets its own copy and may replace single callbacks before passing it to a window.
  // The callbacks refer to the fixture, so counters and lists such as timers and opened fill up
  // there.
  TSendTaskWindowServices Services() {
    TSendTaskWindowServices s;
    s.Database = [this] { return dm.get(); };
    // The limit is read when the window asks, so a test has to set countLimit before that.
    s.RecipientSettings = [this] {
      TRecipientStatusSettings r;
      r.CountLimit = countLimit;
      return r;
    };
    s.CommenceTimer = [this] { ++timers; };
    s.OpenFile = [this](const QString& File) {
      opened << File;
      return true;
    };
    s.EmailFile = [this](const QString& File, const QString& Subject) {
      mailed << File + " | " + Subject;
      return true;
    };
    return s;
  }
  // Answers the next modal text dialog with Text (OK), or cancels it.
  static void AnswerText(const QString& Text, bool Ok = true, QStringList* Prompt = nullptr) {
    // The lambda copies its arguments, since it runs after AnswerText has returned. Prompt is
    // copied as a pointer only, so the list it points to must live until the dialog has been
    // answered.
    QTimer::singleShot(0, [=] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      if (Prompt) {
        // Collecting the label texts lets a test check the question asked without knowing which
        // label carries it.
        for (auto* label : dialog->findChildren<QLabel*>())
          if (!label->text().isEmpty()) *Prompt << label->text();
      }
      auto* memo = dialog->findChild<QPlainTextEdit*>();
      ASSERT_NE(memo, nullptr);
      memo->setPlainText(Text);
      // The button is clicked last because that ends the dialog.
      dialog->findChild<QPushButton*>(Ok ? "btnOK" : "btnCancel")->click();
    });
  }
  // Selects the grid's rows of these addresses.
  static void Select(TdlgSendTaskProperties& W, const QStringList& Emails) {
    // Column 1 holds the address. The old selection is cleared first because the Select flag below
    // only adds rows. Addresses that are not in the grid are skipped silently.
    auto* grid = W.findChild<QTableView*>("grdRecipients");
    grid->clearSelection();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (Emails.contains(grid->model()->index(r, 1).data().toString()))
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The recipient grid's addresses.
  static QStringList Rows(TdlgSendTaskProperties& W) {
    QStringList rows;
    QAbstractItemModel* m = W.findChild<QTableView*>("grdRecipients")->model();
    // The check of m makes a grid without a model count as an empty list.
    for (int r = 0; m && r < m->rowCount(); ++r) rows << m->index(r, 1).data().toString();
    return rows;
  }

  // Plain counters and settings start at zero for each test, because the test framework builds a
  // new fixture object every time.
  int task = 0, countLimit = 0, timers = 0;
  QString logFile;
  QStringList messages, opened, mailed;
  // Questions are answered Yes unless a test changes this.
  TMessageAnswer answer = TMessageAnswer::Yes;
};

TEST_F(SendTaskWindowTest, EachPageShowsItsPartOfTheTask) {
  // The editor is made through this hook, so it is set before the window can ask for one. A text
  // edit is enough to read the body back.
  SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  w.resize(900, 700);
  w.show();
  EXPECT_EQ(w.Pages(), QList<int>({0, 1, 2, 3, 4}));
  ASSERT_TRUE(w.ShowPage(stpGeneral));
  EXPECT_EQ(w.findChild<QLineEdit*>("edtName")->text(), "Spring news");
  // The search starts at tabGeneral, so an edit of the same name on another page cannot be picked
  // up instead.
  EXPECT_EQ(w.findChild<QWidget*>("tabGeneral")->findChild<QLineEdit*>("edtSubject")->text(), "Spring news subject");
  EXPECT_EQ(w.findChild<QLabel*>("lblRibbonCaption")->text(), "Task Properties: Spring news");
  EXPECT_TRUE(w.findChild<QLineEdit*>("edtDisplayRecipients") != nullptr);
  // Pending layout and paint events are handled before the window is grabbed, otherwise the
  // picture could show an unfinished page. The pictures go to the build folder and are not
  // compared with anything; only saving them is checked.
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-general.png"), "PNG"));

  ASSERT_TRUE(w.ShowPage(stpMessage));
  EXPECT_EQ(w.Editor()->GetPlainTextBody(), "Hello Spring news");
  EXPECT_EQ(w.findChild<TfraViewMessageHeader*>()->SubjectEdit()->text(), "Spring news subject");
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-message.png"), "PNG"));

  ASSERT_TRUE(w.ShowPage(stpRecipients));
  EXPECT_EQ(Rows(w), QStringList({"ann@example.com", "bob@example.com", "cy@example.com"}));
  // The toolbars change with the page: the recipients' own one is shown and the tools one hidden.
  EXPECT_TRUE(w.findChild<QToolBar*>("tlbRecipients")->isVisible());
  EXPECT_FALSE(w.findChild<QToolBar*>("tlbTools")->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-recipients.png"), "PNG"));

  ASSERT_TRUE(w.ShowPage(stpLog));
  auto* log = w.findChild<QTextEdit*>("redLogFile");
  EXPECT_TRUE(log->toPlainText().contains("Sent to bob@example.com"));
  EXPECT_TRUE(w.findChild<QLabel*>("lblSendingLog")->text().startsWith("Sending Log as at "));
  EXPECT_TRUE(w.Action("actForwardLog")->isEnabled());
  // The find: found, found again further on, not found.
  auto* find = w.findChild<QLineEdit*>("edtFindLog");
  find->setText("Sent to");
  QTest::keyClick(find, Qt::Key_Return);
  // The start of the first hit is kept, so that the next search can be shown to move on and not
  // select the same text again.
  const int first = log->textCursor().selectionStart();
  EXPECT_EQ(log->textCursor().selectedText(), "Sent to");
  // Called directly, the search goes on from the current selection and finds the second "Sent to"
  // line.
  EXPECT_TRUE(w.FindInLog());
  EXPECT_GT(log->textCursor().selectionStart(), first);
  find->setText("nowhere");
  EXPECT_FALSE(w.FindInLog());
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-log.png"), "PNG"));

  // The report page without a report output says so.
  w.Action("actShowSendingReport")->trigger();
  EXPECT_EQ(w.CurrentPage(), stpReport);
  EXPECT_EQ(w.findChild<QComboBox*>("cmbReportPage")->currentText(), "Overview");
  EXPECT_EQ(w.findChild<QLabel*>("lblReportNote")->text(), "Sending reports are not available.");
  w.reject();
}

// The mode limits which pages can be shown, and ShowPage returns false for a page outside it.
// Actions that belong to the full window are hidden as well.
TEST_F(SendTaskWindowTest, ModesOneAndTwoOfferOnlyTheirPages) {
  {
    TdlgSendTaskProperties w(nullptr, task, stwActiveRecipients, true, Services());
    EXPECT_EQ(w.Pages(), QList<int>({stpRecipients}));
    EXPECT_FALSE(w.ShowPage(stpGeneral));
    EXPECT_FALSE(w.Action("actPropertiesTab")->isVisible());
    EXPECT_FALSE(w.Action("actSendNowHeader")->isVisible());
    EXPECT_FALSE(w.Action("actPauseSending")->isVisible());
  }
  // The log window works without a task: the number is 0 and the file comes in as the last
  // argument.
  TdlgSendTaskProperties w(nullptr, 0, stwLogOnly, true, Services(), nullptr, logFile);
  EXPECT_EQ(w.Pages(), QList<int>({stpLog}));
  EXPECT_EQ(w.CurrentPage(), stpLog);
  EXPECT_FALSE(w.ShowPage(stpRecipients));
  EXPECT_TRUE(w.findChild<QTextEdit*>("redLogFile")->toPlainText().contains("Connecting"));
  // Opening without a task must not raise a complaint either.
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(SendTaskWindowTest, TheLogWindowNeedsItsFile) {
  // With the file missing the call reports it and returns, so no dialog has to be answered here.
  ShowSendingLogFile(nullptr, task, Folder() + "/SendLogs/none.log", Services());
  EXPECT_EQ(messages, QStringList({"The log file could not be found!"}));
}

TEST_F(SendTaskWindowTest, SendNowRefusesATaskSentToEveryoneAndStartsAWaitingOne) {
  // All three recipients are counted as sent, which together with status 5 leaves nothing to send.
  Edit(task, [](TLORNEXTable& t) {
    t.FieldByName("Status")->SetAsInteger(5);
    t.FieldByName("RecipientSent")->SetAsInteger(3);
    t.FieldByName("RecipientSentSuccess")->SetAsInteger(3);
  });
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
    // The refusal must have no side effects: the status stays 5 and the timer is not started.
    EXPECT_FALSE(w.SendNowHeader());
    EXPECT_EQ(messages, QStringList({"This message task has already been sent to all its recipients."}));
    EXPECT_EQ(Int(task, "Status"), 5);
    EXPECT_EQ(timers, 0);
  }
  const int waiting = AddTask("Waiting", "waiting.dat", {"dee@example.com", "eve@example.com"});
  // Status 11 is also what the pause action writes, so this is a task that is held and can be
  // started.
  Edit(waiting, [](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(11); });
  TdlgSendTaskProperties w(nullptr, waiting, stwFull, false, Services());
  EXPECT_TRUE(w.SendNowHeader());
  // Starting sets the status to 1, starts the timer once and closes the window as accepted.
  EXPECT_EQ(Int(waiting, "Status"), 1);
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(SendTaskWindowTest, PauseRenameProfileAndSenderAreWrittenToTheRow) {
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  // The action switches itself off once used, since the task then stands at 11 and has nothing
  // more to pause.
  EXPECT_TRUE(w.Action("actPauseSending")->isEnabled());
  w.Action("actPauseSending")->trigger();
  EXPECT_EQ(Int(task, "Status"), 11);
  EXPECT_FALSE(w.Action("actPauseSending")->isEnabled());

  QStringList prompt;
  // The answer is queued before RenameTask because that call does not return until its dialog
  // closes.
  AnswerText("Spring letter", true, &prompt);
  EXPECT_TRUE(w.RenameTask());
  EXPECT_EQ(Text(task, "TaskName"), "Spring letter");
  EXPECT_TRUE(prompt.contains("Specify a display name for the task"));
  // The name must reach both the row and the edit already on screen, without reopening the window.
  EXPECT_EQ(w.findChild<QLineEdit*>("edtName")->text(), "Spring letter");
  // Cancelling discards the text typed into the dialog, and the earlier name stays in the row.
  AnswerText("Other", false);
  EXPECT_FALSE(w.RenameTask());
  EXPECT_EQ(Text(task, "TaskName"), "Spring letter");

  // A sender with a line break or without a valid address is refused.
  AnswerText("Eve <eve@example.com>\nBcc: all@example.com");
  EXPECT_FALSE(w.ChangeSender());
  AnswerText("not an address");
  EXPECT_FALSE(w.ChangeSender());
  // One message for each of the two refusals; the row's sender is still empty after both.
  EXPECT_EQ(messages.count("You have not specified a valid email address."), 2);
  EXPECT_EQ(Text(task, "MessageSender"), "");
  AnswerText("Eve Day <eve@example.com>");
  EXPECT_TRUE(w.ChangeSender());
  EXPECT_EQ(Text(task, "MessageSender"), "Eve Day <eve@example.com>");
  EXPECT_TRUE(w.findChild<QLineEdit*>("edtMessageSender")->text().contains("eve@example.com"));
}

// The inner block is needed: closing and destroying the window comes before the counts are read
// from the task row.
TEST_F(SendTaskWindowTest, MarksAndAddedRecipientsGiveTheRowItsCountsOnClose) {
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
    w.show();
    ASSERT_TRUE(w.ShowPage(stpRecipients));
    Select(w, {"ann@example.com", "cy@example.com"});
    ASSERT_TRUE(w.Action("actMarkSent")->isEnabled());
    w.Action("actMarkSent")->trigger();
    EXPECT_EQ(w.Recipients()->Counts().Delivered, 2);
    // The rows are selected again, so that the copy does not depend on what marking did to the
    // selection.
    Select(w, {"ann@example.com", "cy@example.com"});
    w.Action("actCopyToClipboard")->trigger();
    // One recipient a line, and an address without a name is put in angle brackets on its own.
    EXPECT_EQ(QApplication::clipboard()->text(), "Ann Lee <ann@example.com>\n<cy@example.com>");

    QStringList prompt;
    AnswerText("dee@example.com\nFay <fay@example.com>", true, &prompt);
    w.Action("actAddRecipients")->trigger();
    EXPECT_TRUE(prompt.contains("Specify e-mail addresses to add to the current sending task:"));
    // Three recipients from the fixture and two added ones.
    EXPECT_EQ(Rows(w).size(), 5);
    EXPECT_EQ(w.Recipients()->Counts().Total, 5);
    // Even a rejected window leaves its recipient counts in the row, since marks and additions
    // have already changed the list.
    w.reject();
  }
  EXPECT_EQ(Int(task, "RecipientTotal"), 5);
  EXPECT_EQ(Int(task, "RecipientSentSuccess"), 2);
}

TEST_F(SendTaskWindowTest, TheRecipientViewFindAndClassTicksRestrictTheList) {
  int stored = -1;
  TSendTaskWindowServices services = Services();
  // Replaces one callback in the copied services to see which view the window wants remembered.
  services.StoreRecipientView = [&](int View) { stored = View; };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, services);
  w.show();
  ASSERT_TRUE(w.ShowPage(stpRecipients));
  auto* find = w.findChild<QLineEdit*>("edtFindRecipients");
  find->setText("bob");
  // Typing alone is not what starts the search here; Return is pressed to run it.
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_EQ(Rows(w), QStringList({"bob@example.com"}));
  // A quote is part of the text looked for, not of the filter.
  find->setText("o'b\" OR 1=1");
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_EQ(Rows(w), QStringList());
  find->clear();
  // Clearing the text brings the full list back without Return.
  EXPECT_EQ(Rows(w).size(), 3);
  // Mark one sent, then show the Filter view with only Pending ticked.
  auto* grid = w.findChild<QTableView*>("grdRecipients");
  // Row 1 is bob, as the list is shown in the order ann, bob, cy; he is the one missing from the
  // pending rows at the end.
  grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(w.MarkSelected(raSent));
  auto* view = w.findChild<QComboBox*>("cmbRecipientView");
  view->setCurrentIndex(rvFilter);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it itself to make the window react.
  emit view->activated(rvFilter);
  EXPECT_EQ(stored, rvFilter);
  auto* ticks = w.findChild<QListWidget*>("cbxRecipientsFilter");
  EXPECT_TRUE(ticks->isVisible());
  // The class constant serves directly as the row number in the tick list, so the order of the
  // list must follow the constants.
  ticks->item(rcPending)->setCheckState(Qt::Checked);
  EXPECT_EQ(Rows(w), QStringList({"ann@example.com", "cy@example.com"}));
}

TEST_F(SendTaskWindowTest, ExportRecipientsWritesTheChosenFile) {
  const QString file = Folder() + "/exported.txt";
  TSendTaskWindowServices services = Services();
  bool asked = false;
  // The file and the kind of export are handed back through the references; returning true
  // confirms the choice.
  services.SaveRecipientsDialog = [&](QWidget*, QString& FileName, int& Kind) {
    asked = true;
    FileName = file;
    Kind = rfAllText;
    return true;
  };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, services);
  w.show();
  ASSERT_TRUE(w.ShowPage(stpRecipients));
  ASSERT_TRUE(w.Action("actExportRecipients")->isEnabled());
  w.Action("actExportRecipients")->trigger();
  EXPECT_TRUE(asked);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // Only the presence of the addresses is checked, not the layout of the export.
  for (const char* e : {"ann@example.com", "bob@example.com", "cy@example.com"}) EXPECT_TRUE(text.contains(e)) << e;
  // Exporting reads through the same list, so the grid must still show all three rows afterwards.
  EXPECT_EQ(Rows(w).size(), 3);
}

TEST_F(SendTaskWindowTest, ALargeTaskLoadsItsRecipientsOnlyWhenCountsAreAskedFor) {
  countLimit = 2;
  // The total of 3 lies above the limit of 2, which is what makes the window hold back the
  // recipients.
  Edit(task, [](TLORNEXTable& t) { t.FieldByName("RecipientTotal")->SetAsInteger(3); });
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  // Until the counts are asked for there is no recipient object at all, so users of Recipients()
  // must expect null.
  EXPECT_EQ(w.Recipients(), nullptr);
  EXPECT_TRUE(w.findChild<QPushButton*>("btnUpdateCounts1")->isEnabled());
  w.findChild<QPushButton*>("btnUpdateCounts1")->click();
  // ASSERT is used because the next lines go through the pointer.
  ASSERT_NE(w.Recipients(), nullptr);
  EXPECT_TRUE(w.Recipients()->RecipientsLoaded());
  EXPECT_EQ(w.Recipients()->Counts().Total, 3);
  // With the sending copy counts are not refreshed.
  TdlgSendTaskProperties active(nullptr, task, stwActiveRecipients, true, Services());
  EXPECT_FALSE(active.UpdateCounts());
  EXPECT_EQ(messages.last(), "Recipient counts cannot be updated while sending for this task is in progress.");
}

TEST_F(SendTaskWindowTest, DeleteAsksUnlessTheTaskEnded) {
  int refreshed = 0;
  TSendTaskWindowGrid grid;
  // A grid with a single row: the task is first and last at once, so there is nowhere to move and
  // Move can stay empty.
  grid.IsFirst = grid.IsLast = [] { return true; };
  grid.AfterDelete = [&] { ++refreshed; };
  {
    // Without a grid behind the window deletion is not offered, and calling it directly does
    // nothing but return false.
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services(), nullptr);
    EXPECT_FALSE(w.Action("actDeleteTask")->isVisible());
    EXPECT_FALSE(w.DeleteTask());
  }
  answer = TMessageAnswer::No;
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services(), &grid);
    EXPECT_TRUE(w.Action("actDeleteTask")->isVisible());
    EXPECT_FALSE(w.Action("actNext")->isEnabled());
    // Answering No leaves the row in place, after exactly one question.
    EXPECT_FALSE(w.DeleteTask());
    EXPECT_EQ(messages, QStringList({"Are you sure you want to delete the current sending task?"}));
    EXPECT_TRUE(LocateSendTask(*dm, task));
  }
  answer = TMessageAnswer::Yes;
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services(), &grid);
    EXPECT_TRUE(w.DeleteTask());
    EXPECT_FALSE(LocateSendTask(*dm, task));
    // Deleting the task also removes its send list file, and the grid is told once through
    // AfterDelete.
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/spring.dat"));
    EXPECT_EQ(refreshed, 1);
  }
  messages.clear();
  const int done = AddTask("Done", "done.dat", {"dee@example.com"});
  // At status 5 the task has ended, so the same call deletes it without asking.
  Edit(done, [](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(5); });
  TdlgSendTaskProperties w(nullptr, done, stwFull, false, Services(), &grid);
  EXPECT_TRUE(w.DeleteTask());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(LocateSendTask(*dm, done));
}

// The grid is imitated by a list of two task numbers and a position. Forward from 0 goes to 1 and
// returns the second task; a step beyond either end returns -1 and leaves the position alone.
TEST_F(SendTaskWindowTest, PriorAndNextWalkTheGridAndCloseAtItsEnd) {
  const int second = AddTask("Second", "second.dat", {"dee@example.com"});
  QList<int> order{task, second};
  int at = 0;
  TSendTaskWindowGrid grid;
  grid.IsFirst = [&] { return at == 0; };
  grid.IsLast = [&] { return at == int(order.size()) - 1; };
  grid.Move = [&](bool Forward) {
    const int next = at + (Forward ? 1 : -1);
    // The check comes before at is changed, so a refused step does not lose the place.
    if (next < 0 || next >= order.size()) return -1;
    at = next;
    return order[at];
  };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services(), &grid);
  EXPECT_FALSE(w.Action("actPrevious")->isEnabled());
  EXPECT_TRUE(w.Action("actNext")->isEnabled());
  w.Action("actNext")->trigger();
  EXPECT_EQ(w.TaskID(), second);
  EXPECT_EQ(w.findChild<QLineEdit*>("edtName")->text(), "Second");
  // After the move the two buttons have swapped states, since the second task is the last one.
  EXPECT_TRUE(w.Action("actPrevious")->isEnabled());
  EXPECT_FALSE(w.Action("actNext")->isEnabled());
  ASSERT_TRUE(w.ShowPage(stpRecipients));
  // The recipients must be those of the task moved to, not the ones loaded for the previous task.
  EXPECT_EQ(Rows(w), QStringList({"dee@example.com"}));
  w.Action("actPrevious")->trigger();
  EXPECT_EQ(w.TaskID(), task);
  // The recipients page stays open across the move and is filled again with the first task's three
  // rows.
  EXPECT_EQ(Rows(w).size(), 3);
  // No task before the first: the window closes.
  EXPECT_FALSE(w.MoveTask(false));
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(SendTaskWindowTest, TableLessAndArchivedTasksShowTheirRecipientsButtonAndPage) {
  // Here the send table field holds a description of groups in place of a file name, and -1 takes
  // the place of a total, as the recipients are not listed yet.
  Edit(task, [](TLORNEXTable& t) {
    t.FieldByName("SendTableFile")->SetAsString(MakeCreateFromRecipients("Group A", false));
    t.FieldByName("RecipientTotal")->SetAsInteger(-1);
  });
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
    // Page 2 is missing from the usual 0 to 4, and the button on the general page takes its place.
    EXPECT_EQ(w.Pages(), QList<int>({0, 1, 3, 4}));
    // The window is never shown in this test, so isVisible would be false for all its widgets;
    // isVisibleTo tells whether the button would appear with the window.
    EXPECT_TRUE(w.findChild<QPushButton*>("btnShowRecipients")->isVisibleTo(&w));
    EXPECT_FALSE(w.Action("actRecipientsTab")->isVisible());
    EXPECT_FALSE(w.SendingReport(0));
    EXPECT_EQ(messages.last(), "Sending reports are not available for this task until sending starts");
  }
  const int archived = AddTask("Archived", "archived.dat", {"dee@example.com"});
  // At status 13 sending is switched off, but the recipients page stays as long as the list file
  // exists.
  Edit(archived, [](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(13); });
  {
    TdlgSendTaskProperties w(nullptr, archived, stwFull, false, Services());
    EXPECT_TRUE(w.Pages().contains(stpRecipients));
    EXPECT_FALSE(w.Action("actSendNowHeader")->isEnabled());
  }
  // With the file removed, the same archived task loses the page and gets the button, which is
  // disabled because there is no list left to show.
  ASSERT_TRUE(QFile::remove(Folder() + "/archived.dat"));
  TdlgSendTaskProperties w(nullptr, archived, stwFull, false, Services());
  EXPECT_FALSE(w.Pages().contains(stpRecipients));
  EXPECT_TRUE(w.findChild<QPushButton*>("btnShowRecipients")->isVisibleTo(&w));
  EXPECT_FALSE(w.findChild<QPushButton*>("btnShowRecipients")->isEnabled());
}

TEST_F(SendTaskWindowTest, AnAutomatedTasksRecipientIsAValidAddress) {
  Edit(task, [](TLORNEXTable& t) {
    // For message type 3 the recipient is a single address kept in the row itself, so the window
    // has no recipients page although the list file is there.
    t.FieldByName("MessageType")->SetAsInteger(3);
    t.FieldByName("SendCustomToRecip")->SetAsString("old@example.com");
  });
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  EXPECT_FALSE(w.Pages().contains(stpRecipients));
  // The line break would carry a second header line into the address, so the text is refused whole
  // and the old address stays.
  AnswerText("new@example.com\r\nBcc: x@example.com");
  EXPECT_FALSE(w.ChangeTableLessRecipients());
  EXPECT_EQ(messages, QStringList({"You have not specified a valid email address."}));
  EXPECT_EQ(Text(task, "SendCustomToRecip"), "old@example.com");
  AnswerText("new@example.com");
  EXPECT_TRUE(w.ChangeTableLessRecipients());
  EXPECT_EQ(Text(task, "SendCustomToRecip"), "new@example.com");
}

TEST_F(SendTaskWindowTest, ReportsNeedTheirOutputAndGoToTheDatedPathOrTheChosenFile) {
  const QString logs = Folder() + "/SendLogs";
  // The folder is read anew at each call, so the lambda gives the files present at that moment.
  const auto pdfs = [&] { return QDir(logs).entryList({"*.pdf"}, QDir::Files); };
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
    // With no report output installed the request fails before any file is made.
    EXPECT_FALSE(w.SendingReport(0));
    EXPECT_EQ(messages, QStringList({"Sending reports are not available."}));
    EXPECT_TRUE(pdfs().isEmpty());
  }
  QList<TSendingReportRequest> requests;
  // A request without a file name asks for drawing on the screen, so nothing is written for it.
  // Otherwise a small file is made; the text is 9 bytes long, and a shorter write counts as
  // failure.
  SetSendingReportOutputHook([&](const TSendingReportRequest& R) {
    requests << R;
    if (R.FileName.isEmpty()) return true;
    QFile f(R.FileName);
    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") == 9;
  });
  TSendTaskWindowServices services = Services();
  QString chosen;
  // chosen starts empty, which stands for a cancelled file dialog.
  services.AskReportFile = [&](QWidget*, const QString&) { return chosen; };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, services);
  // The argument selects what happens to the finished report: 0 opens it, 1 mails it and 2 saves
  // it to a file the user picks.
  ASSERT_TRUE(w.SendingReport(0));
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(QFileInfo(requests[0].FileName).path(), logs);
  // The name begins with spring, the base name the task's list and log share, followed by the
  // time. The clock reading is fixed in these tests, so it can be compared.
  EXPECT_TRUE(QFileInfo(requests[0].FileName).fileName().startsWith("spring_2026-12-16_10-00-00"));
  EXPECT_EQ(requests[0].Title, "Spring news");
  EXPECT_EQ(requests[0].Subject, "Spring news subject");
  EXPECT_EQ(opened, QStringList({requests[0].FileName}));
  // A second report at the same second is another file.
  ASSERT_TRUE(w.SendingReport(1));
  EXPECT_NE(requests[1].FileName, requests[0].FileName);
  EXPECT_EQ(mailed, QStringList({requests[1].FileName + " | Sending Report: Spring news"}));
  EXPECT_EQ(pdfs().size(), 2);
  // Save to File... cancelled writes nothing; chosen, writes there.
  EXPECT_FALSE(w.SendingReport(2));
  // The count of requests is unchanged, so a cancelled choice does not even reach the report
  // output.
  EXPECT_EQ(requests.size(), 2);
  chosen = Folder() + "/chosen.pdf";
  ASSERT_TRUE(w.SendingReport(2));
  EXPECT_EQ(requests.last().FileName, chosen);
  EXPECT_TRUE(QFileInfo::exists(chosen));
  // The report page is drawn through the output onto the window.
  w.show();
  w.Action("actShowSendingReport")->trigger();
  auto* pages = w.findChild<QComboBox*>("cmbReportPage");
  pages->setCurrentText("Bounces");
  // Choosing another entry asks for the page again, this time with a paint area in place of a file
  // name.
  EXPECT_EQ(requests.last().Page, "Bounces");
  EXPECT_TRUE(requests.last().FileName.isEmpty());
  EXPECT_NE(requests.last().PaintArea, nullptr);
  // The sending copy gives no report.
  TdlgSendTaskProperties active(nullptr, task, stwActiveRecipients, true, services);
  EXPECT_FALSE(active.SendingReport(0));
  EXPECT_EQ(messages.last(), "Sending reports are not available while sending the task.");
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

// The text of a PDF file, through pdftotext.
QString PdfText(const QString& File) {
  // The final dash makes pdftotext write to its standard output, which is read back here. A tool
  // that cannot be started, takes over 30 seconds or ends with an error gives a fixed text, so the
  // caller's search fails and shows the reason.
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("pdftotext failed");
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(SendTaskWindowTest, PrintOnEachPagePrintsItsTitledPartToTheChosenPrinter) {
  TSendTaskWindowServices s = Services();
  QString output;
  int setUps = 0;
  // The printer is switched to writing a PDF file. output is captured by reference, so each case
  // has to set its path before printing.
  s.SetUpPrinter = [&](QPrinter& Printer, QWidget*) {
    ++setUps;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(output);
    return true;
  };
  // The chart is previewed; printed from the preview, it goes to the file.
  QStringList previews;
  // The window leaves the drawing to Paint, so a preview that never calls it would print nothing.
  s.PreviewPrint = [&](QPrinter& Printer, const QString& Title, const std::function<void(QPrinter*)>& Paint,
                       QWidget*) {
    previews << Title;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(output);
    Paint(&Printer);
    return true;
  };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, s);
  w.resize(900, 700);
  w.show();
  // Each case names a page, the file to print to and the texts that must be found in it.
  const struct {
    int page;
    const char* file;
    QStringList texts;
  } cases[] = {
      {stpGeneral, "status.pdf", {"Sending Status for Spring news"}},
      {stpRecipients, "recipients.pdf", {"Spring news", "Ann Lee", "ann@example.com", "cy@example.com"}},
      {stpLog, "log.pdf", {"Sending Log for Spring news", "Sent to bob@example.com"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(w.ShowPage(c.page)) << c.file;
    // Lets the page just shown settle before it is printed.
    QApplication::processEvents();
    output = Folder() + "/" + c.file;
    EXPECT_TRUE(w.PrintCurrentPage()) << c.file;
    const QString text = PdfText(output);
    for (const QString& t : c.texts) EXPECT_TRUE(text.contains(t)) << c.file << ": " << t.toStdString() << " in\n"
                                                                  << text.toStdString();
  }
  // Only the recipients and the log ask for a printer setup; the status chart goes through the
  // preview.
  EXPECT_EQ(setUps, 2);
  EXPECT_EQ(previews, QStringList({"Sending Status for Spring news"}));
  // A cancelled setup prints nothing.
  s.SetUpPrinter = [](QPrinter&, QWidget*) { return false; };
  // A new window is built, because the changed callback is to be tested from a window that was
  // given it.
  TdlgSendTaskProperties cancelled(nullptr, task, stwFull, false, s);
  cancelled.show();
  ASSERT_TRUE(cancelled.ShowPage(stpLog));
  EXPECT_FALSE(cancelled.PrintCurrentPage());
  w.reject();
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

// The window passes on only the address of the current recipient; opening the member is left to
// the ShowMember callback.
TEST_F(SendTaskWindowTest, ViewMemberOpensTheMemberWindowForTheCurrentRecipient) {
  TSendTaskWindowServices s = Services();
  QStringList shown;
  s.ShowMember = [&](const QString& Address, QWidget*) { shown << Address; };
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, s);
  w.show();
  ASSERT_TRUE(w.ShowPage(stpRecipients));
  EXPECT_FALSE(w.ViewCurrentRecipientMember());  // nothing selected
  // The address alone is handed over, without a display name.
  Select(w, {"bob@example.com"});
  w.Action("actMemberProperties")->trigger();
  EXPECT_EQ(shown, QStringList({"bob@example.com"}));
  EXPECT_EQ(w.Action("actMemberProperties")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
  w.reject();
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(SendTaskWindowTest, RecipientsOfACreateFromTaskChangeItsGroupsAndTotal) {
  // The groups have to exist before the dialog opens, since it offers those in the database.
  // Others is there to show that an unticked group stays out.
  ASSERT_GT(CreateGroup(*dm, false, "Friends", {}), 0);
  ASSERT_GT(CreateGroup(*dm, false, "Readers", {}), 0);
  ASSERT_GT(CreateGroup(*dm, false, "Others", {}), 0);
  Edit(task, [](TLORNEXTable& t) {
    t.FieldByName("SendTableFile")->SetAsString(MakeCreateFromRecipients("Friends", false));
    t.FieldByName("DisplayRecipients")->SetAsString("Friends");
    t.FieldByName("RecipientTotal")->SetAsInteger(-1);
  });
  QString heading;
  // Answers the group dialog which the click below opens. Friends is not ticked here, so its place
  // in the result shows that the dialog started from the task's present groups.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TdlgGroupSelectMultiple*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    heading = d->lblHeading->text();
    for (TXjvTreeNode* n : d->trvGroups->AllNodes())
      if (n->Text() == "Readers") d->trvGroups->SetNodeChecked(n, true, true);
    d->btnOKClick();
  });
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  w.show();
  QTest::mouseClick(w.findChild<QPushButton*>("btnShowRecipients"), Qt::LeftButton);
  EXPECT_EQ(heading, "Select the Groups the message will be sent to:");
  // The prefix is kept and the chosen groups follow, separated by commas.
  EXPECT_EQ(Text(task, "SendTableFile"), "CREATE-FROM:Friends,Readers");
  EXPECT_EQ(Text(task, "DisplayRecipients"), "Groups: Friends,Readers");
  // The total stays at -1, because changing groups does not yet create a list that could be
  // counted.
  EXPECT_EQ(Int(task, "RecipientTotal"), -1);
  w.reject();
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(SendTaskWindowTest, TheReportDropDownOffersItsCommands) {
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  w.resize(900, 700);
  w.show();
  auto* menu = w.findChild<QMenu*>("mnuSendReport");
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (QAction* a : menu->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({"Email Sending Report...", "Save to File...", "Settings..."}));
  // popup returns at once, unlike exec, so the test can go on to grab the open menu.
  menu->popup(w.mapToGlobal(QPoint(200, 80)));
  QApplication::processEvents();
  EXPECT_TRUE(menu->grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-report-menu.png"), "PNG"));
  menu->hide();
  w.Action("actShowSendingReport")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-report-page.png"), "PNG"));
  w.reject();
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

// Without a preview of the caller's the chart shows in the print preview
// dialog under its title; closing it prints nothing.
TEST_F(SendTaskWindowTest, TheStatusChartOpensInThePrintPreview) {
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  w.resize(900, 700);
  w.show();
  QString title;
  bool saved = false;
  // Runs inside the modal preview opened by PrintChart. It keeps the title and picture in locals
  // and then rejects the dialog, which lets the blocked call return.
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(preview, nullptr);
    title = preview->windowTitle();
    preview->resize(700, 600);
    // Gives the preview the chance to lay out and draw its page at the new size before it is
    // grabbed.
    QApplication::processEvents();
    saved = preview->grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-chart-preview.png"), "PNG");
    preview->reject();
  });
  // Closing the preview without printing is reported as false.
  EXPECT_FALSE(w.PrintChart());
  EXPECT_EQ(title, "Sending Status for Spring news");
  // Also shows that the timer got as far as the picture; saved would otherwise still be false.
  EXPECT_TRUE(saved);
  w.reject();
}

// Advanced... offers the report's document information and keeps the author
// entered for the window's reports; Help shows the window's topic.
TEST_F(SendTaskWindowTest, AdvancedKeepsTheEnteredAuthorAndHelpShowsItsTopic) {
  QList<TSendingReportRequest> requests;
  SetSendingReportOutputHook([&](const TSendingReportRequest& R) {
    requests << R;
    QFile f(R.FileName);
    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") == 9;
  });
  {
    TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
    // The report output is installed at this point but the properties hook is not, and the same
    // message is given for that.
    EXPECT_FALSE(w.EditReportProperties());
    EXPECT_EQ(messages, QStringList({"Sending reports are not available."}));
  }
  QStringList offered;
  bool confirm = false;
  // The author is overwritten even when confirm is false. That lets the first round show that the
  // window drops changes from a cancelled dialog and does not rely on the hook leaving the values
  // alone.
  SetSendingReportPropertiesHook([&](QWidget*, QString& Title, QString& Author, QString& Subject) {
    offered = {Title, Author, Subject};
    Author = "Report Desk";
    return confirm;
  });
  TdlgSendTaskProperties w(nullptr, task, stwFull, false, Services());
  w.show();
  // The text shown as the sender is the author a report gets by default.
  const QString sender = w.findChild<QLineEdit*>("edtMessageSender")->text();
  EXPECT_EQ(w.Action("actPDFProperties")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
  EXPECT_EQ(w.Action("actPDFProperties")->text(), "Advanced...");
  // Cancelled, the report's author stays the sender.
  w.Action("actPDFProperties")->trigger();
  EXPECT_EQ(offered, QStringList({"Spring news", sender, "Spring news subject"}));
  ASSERT_TRUE(w.SendingReport(0));
  EXPECT_EQ(requests.last().Author, sender);
  confirm = true;
  w.Action("actPDFProperties")->trigger();
  // After confirmation the entered author goes into the report, while the title and subject still
  // come from the task.
  ASSERT_TRUE(w.SendingReport(1));
  EXPECT_EQ(requests.last().Author, "Report Desk");
  EXPECT_EQ(requests.last().Title, "Spring news");
  EXPECT_EQ(requests.last().Subject, "Spring news subject");
  // The next Advanced... starts from the author entered.
  w.Action("actPDFProperties")->trigger();
  // offered is filled before the hook changes Author, so it holds what the window passed in.
  EXPECT_EQ(offered.value(1), "Report Desk");

  QStringList topics;
  DialogHost().ShowHelpTopic = [&](const QString& Topic) { topics << Topic; };
  QTest::mouseClick(w.findChild<QToolButton*>("btnHelp"), Qt::LeftButton);
  // The host object is shared and its lambda refers to the local topics, so it is cleared before
  // the test ends.
  DialogHost().ShowHelpTopic = {};
  SetSendingReportPropertiesHook({});
  EXPECT_EQ(topics, QStringList({"index49.htm"}));
  w.reject();
}

}  // namespace
}  // namespace qvt::test
