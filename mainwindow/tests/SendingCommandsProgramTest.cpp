/*
 * Fires the main window's sending actions by name in the running program and checks which windows
 * open, what data they carry and what is left in the database or on disk. The tests fill the
 * program's own open database through the fixture's helpers, select members or a task, and then
 * execute an action. A handler for the expected modal window is armed before the action, as
 * Execute returns only once that window has closed. Values are collected in locals during the run
 * and compared after it. Some tests also check that the member grid is enabled again after a
 * command.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "gui/sending/sms/dlgSendSMS.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/MemberSelection.h"
#include "mainwindow/tests/OutboxTask.h"
#include "mainwindow/tests/ProgramRun.h"
#include "mainwindow/tests/TestSendingProfile.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/editor/HtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/DialogTestSupport.h"
#include "testsupport/FileDialogChoice.h"
#include "testsupport/FixedClock.h"

namespace {

// Runs Work once on the first shown modal window of type T; Shown counts it.
template <typename T>
void OnModal(QTimer& Timer, int& Shown, const std::function<void(T&)>& Work) {
  // Drops the handler of an earlier call, which is still connected and may never have fired if its
  // window did not open. Timer and Shown are held by reference and must outlive the polling, while
  // Work is copied.
  QObject::disconnect(&Timer, nullptr, nullptr, nullptr);
  QObject::connect(&Timer, &QTimer::timeout, [&Timer, &Shown, Work] {
    // The cast gives null for a modal window of another type, so polling simply goes on until a T
    // is visible.
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    // Stopped before Work runs, because Work may spin the event loop itself, and another tick
    // would then run it a second time on the same window.
    Timer.stop();
    ++Shown;
    Work(*w);
  });
  Timer.start(20);
}

// The program as a user starts it on a fresh home: the sending commands of
// the main window on its open database.
class SendingCommandsProgramTest : public MainWindowTest {
protected:
  TdmML& DB() { return *dmML()->MemberDatabase(); }
  // Appends one member. An empty Email leaves the address unset, while an empty Mobile is still
  // written as an empty string.
  void AddMember(const QString& Name, const QString& Email, const QString& Mobile) {
    TdmML& db = DB();
    AppendRecord(*db.tblMain, [&](TLORNEXTable& m) {
      if (!Email.isEmpty()) SetCurrentMemberEmail(db, Email, false);
      m.FieldByName("FullName")->SetAsString(Name);
      m.FieldByName("Mobile")->SetAsString(Mobile);
    });
  }
  static void UseTestProfileAndEditor() { qvt::test::UseTestProfileAndEditor(); }
  // A missing grid view counts as not enabled, so the checks fail instead of dereferencing null.
  static bool GridEnabled(Tfrmmain& Window) { return Window.MemberGridView() && Window.MemberGridView()->isEnabled(); }
};

TEST_F(SendingCommandsProgramTest, EmailAndSmsToTheSelectionOpenTheirWindowsWithTheSelectionOrNothing) {
  QStringList emailList, messages;
  QString smsRecipients;
  int emailShown = 0, smsShown = 0, emailNoneShown = 0, smsNoneShown = 0;
  bool restoredAfterError = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    ASSERT_TRUE(DB().DatabaseOpen);
    UseTestProfileAndEditor();
    AddMember("Ann", "ann@example.com", "0215550001");
    AddMember("Bob", "bob@example.com", "0215550002");
    AddMember("Cid", "cid@example.com", "");
    // Cid has an address but no mobile number and Dee has neither, which gives each command a
    // selection without any usable recipient.
    AddMember("Dee Nomail", "", "");
    QTimer timer;

    OnModal<TdlgSendMessage>(timer, emailShown, [&](TdlgSendMessage& w) {
      // Without a recipients dialog the list stays empty, and the size check after the run fails.
      if (dlgSendRecipients()) emailList = dlgSendRecipients()->CustomList();
      w.reject();
    });
    qvt::test::SelectMembers(Window, {"ann@example.com", "bob@example.com", "cid@example.com"});
    Window.ActionList().Execute("actEmailToSelection");

    // This handler is expected not to fire. Should the window open after all, it is counted and
    // rejected, so the run does not hang on it.
    OnModal<TdlgSendMessage>(timer, emailNoneShown, [](TdlgSendMessage& w) { w.reject(); });
    qvt::test::SelectMembers(Window, {"Dee Nomail"});
    Window.ActionList().Execute("actEmailToSelection");

    OnModal<TdlgSendSMS>(timer, smsShown, [&](TdlgSendSMS& w) {
      smsRecipients = w.lblStatusRecipients->text();
      w.reject();
    });
    qvt::test::SelectMembers(Window, {"ann@example.com", "bob@example.com"});
    Window.ActionList().Execute("actSMSToSelection");

    OnModal<TdlgSendSMS>(timer, smsNoneShown, [](TdlgSendSMS& w) { w.reject(); });
    qvt::test::SelectMembers(Window, {"cid@example.com"});
    {
      // The object collects message texts only within this block, so they are copied out before it
      // ends.
      qvt::test::MessageAnswers answers;
      Window.ActionList().Execute("actSMSToSelection");
      messages = answers.texts;
    }
    // Read after the command that ended with a message instead of a window, the case in which the
    // grid could be left disabled.
    restoredAfterError = GridEnabled(Window);
    timer.stop();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(emailShown, 1);
  ASSERT_EQ(emailList.size(), 3) << emailList.join('|').toStdString();
  // filter() matches substrings, so an entry may hold more than the bare address, but each address
  // must occur in exactly one entry.
  for (const char* address : {"ann@example.com", "bob@example.com", "cid@example.com"})
    EXPECT_TRUE(emailList.filter(address).size() == 1) << address;
  EXPECT_EQ(emailNoneShown, 0);
  EXPECT_EQ(smsShown, 1);
  EXPECT_EQ(smsRecipients, "2 Recipients");
  EXPECT_EQ(smsNoneShown, 0);
  EXPECT_EQ(messages, QStringList({"None of the selected contacts have a mobile phone number."}));
  EXPECT_TRUE(restoredAfterError);
}

TEST_F(SendingCommandsProgramTest, SendWelcomeMessageStartsAtTheMembersLastJoinedGroup) {
  QString offered;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = DB();
    ASSERT_TRUE(db.DatabaseOpen);
    // Friends exists only as another possible choice; Ann never joins it, so a dialog that just
    // offered the first group created would fail the test.
    ASSERT_GT(CreateGroup(db, false, "Friends", {}), 0);
    const int readers = CreateGroup(db, false, "Readers", {});
    AddMember("Ann", "ann@example.com", "");
    // Takes the current member's ID, so it relies on the record appended by AddMember still being
    // the current one and has to follow that call.
    AddUserToGroup(db, true, GetCurrentMemberID(db), readers, 0, QString(), false, false, false, QString(), true,
                   true);
    qvt::test::SelectMembers(Window, {"ann@example.com"});
    // Armed before the action. The group is read as the dialog first offers it, and the dialog is
    // then rejected without a choice.
    qvt::test::WhenShown<TdlgGroupSelect>([&](TdlgGroupSelect& d) {
      offered = d.cmbGroup->Text();
      d.reject();
    });
    Window.ActionList().Execute("actSendWelcomeMessage");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(offered, "Readers");
}

TEST_F(SendingCommandsProgramTest, NewSmsOpensTheComposerAndRestoresTheWindowAlsoWhenItFails) {
  int shown = 0;
  bool restored = false, restoredAfterFailure = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    ASSERT_TRUE(DB().DatabaseOpen);
    QTimer timer;
    OnModal<TdlgSendSMS>(timer, shown, [](TdlgSendSMS& w) { w.reject(); });
    Window.ActionList().Execute("actNewSMS");
    // Execute has returned by now, so the composer has already been closed and the grid should be
    // usable again.
    restored = GridEnabled(Window);
    timer.stop();
    // The composer's opening fails.
    SetSmsWindowHook([](const QStringList&, const QString&) -> bool { throw EError("the composer failed"); });
    try {
      Window.ActionList().Execute("actNewSMS");
    } catch (const std::exception&) {
      // Raised or reported, the window comes back.
    }
    // Whether the error reached the test or was handled inside the program makes no difference;
    // only the state of the grid counts.
    restoredAfterFailure = GridEnabled(Window);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(restoredAfterFailure);
}

TEST_F(SendingCommandsProgramTest, RecheckSetsBackTheTasksCheckedWithinTheFrequency) {
  const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
  // With the clock fixed, the dates computed here and the program's own idea of now agree, so
  // exact days can be expected.
  qvt::test::ScopedFixedClock clock(now);
  const TDateTime today = QDateTimeToDateTime(now);
  QList<TDateTime> yesterday, tenDays;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = DB();
    ASSERT_TRUE(db.DatabaseOpen);
    // Appends a task and dates both of its checks DaysAgo days back. LocateSendTask has to come
    // before EditRecord, which edits the table's current record.
    const auto task = [&](const QString& Name, double DaysAgo) {
      const int id = qvt::test::AppendSendTask(db, Name, 0, MakeTextXMessage(Name, "Body", "", false),
                                               db.DatabaseFolder() + "/" + Name + ".dat", 2);
      EXPECT_TRUE(LocateSendTask(db, id));
      EditRecord(*db.tblSendTasks, [&](TLORNEXTable& t) {
        SetDateTimeField(t, "LastCheckedUnsubscribed", today - DaysAgo);
        SetDateTimeField(t, "LastCheckedStopConditions", today - DaysAgo);
      });
      return id;
    };
    const int recent = task("Recent", 1), old = task("Old", 10);
    Window.ActionList().Execute("actRecheckStopConditions");
    // Each task is located again before its fields are read, since DateTimeField reads the current
    // record and the action may have left another one current.
    for (const auto& [id, dates] : {std::pair{recent, &yesterday}, std::pair{old, &tenDays}}) {
      ASSERT_TRUE(LocateSendTask(db, id));
      *dates << DateTimeField(*db.tblSendTasks, "LastCheckedUnsubscribed")
             << DateTimeField(*db.tblSendTasks, "LastCheckedStopConditions");
    }
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(yesterday.size(), 2);
  ASSERT_EQ(tenDays.size(), 2);
  // The recent task was checked 1 day ago, within the 7 days, and is set back by 7 to 8 days ago,
  // which makes it due. The old one at 10 days is already past the frequency and keeps its dates.
  // The tolerance of 1e-6 day is about 0.09 seconds.
  for (TDateTime d : yesterday) EXPECT_NEAR(d, today - 8, 1e-6);  // the default frequency is 7 days
  for (TDateTime d : tenDays) EXPECT_NEAR(d, today - 10, 1e-6);
}

TEST_F(SendingCommandsProgramTest, FromTheOutboxReuseMessageAndSaveSendingReportWorkOnTheFocusedTask) {
  QString reusedSubject, savedHead;
  int reuseShown = 0, saveShown = 0;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = DB();
    ASSERT_TRUE(db.DatabaseOpen);
    UseTestProfileAndEditor();
    const int task = qvt::test::AddOutboxTask(db, "Autumn news", "Autumn subject",
                                              {"Ann <ann@example.com>", "bob@example.com"});
    TrfmSendTasksGrid* grid = qvt::test::ShowOutboxTask(Window, task);
    ASSERT_NE(grid, nullptr);

    QTimer timer;
    OnModal<TdlgSendMessage>(timer, reuseShown, [&](TdlgSendMessage& w) {
      // The window can be visible before its subject is filled in, so the text is awaited for up
      // to 3 seconds before it is read.
      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.edtSubject->text().isEmpty(); }, 3000));
      reusedSubject = w.edtSubject->text();
      w.Editor()->SetModified(false);
      w.reject();
    });
    Window.ActionList().Execute("actResendMessage");

    const QString report = db.DatabaseFolder() + "/saved report.pdf";
    OnModal<QFileDialog>(timer, saveShown, [&](QFileDialog& d) { ChooseInFileDialog(d, report); });
    // Selects the task again, so that the second command does not depend on what the first one
    // left focused.
    ASSERT_TRUE(grid->SelectTask(task));
    Window.ActionList().Execute("actSendReportSave");
    timer.stop();
    QFile f(report);
    // Five bytes are enough to recognise a PDF by its "%PDF-" signature. If the file cannot be
    // opened, savedHead stays empty and the check fails.
    if (f.open(QIODevice::ReadOnly)) savedHead = QString::fromLatin1(f.read(5));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reuseShown, 1);
  EXPECT_EQ(reusedSubject, "Autumn subject");
  EXPECT_EQ(saveShown, 1);
  EXPECT_EQ(savedHead, "%PDF-");
}

// "Sending Result" opens its drop-down of the three results.
TEST_F(SendingCommandsProgramTest, SendingResultOpensItsDropDown) {
  QStringList items;
  bool shown = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    ASSERT_TRUE(DB().DatabaseOpen);
    AddMember("Ann", "ann@example.com", "");
    qvt::test::SelectMembers(Window, {"ann@example.com"});
    // Unlike the modal windows, the drop-down does not hold Execute, so it is still open and can
    // be examined on the next lines.
    Window.ActionList().Execute("actSendingResultHeader");
    QMenu* menu = nullptr;
    // More than one menu may carry this object name, so the visible one is taken.
    for (QMenu* m : Window.findChildren<QMenu*>("actSendingResultHeader_menu"))
      if (m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    shown = true;
    // Object names are compared instead of captions. A separator or extra entry would add an item
    // and fail the check on exactly three.
    for (QAction* a : menu->actions()) items << a->objectName();
    qvt::test::SaveScreenshot(*menu, "frmmain-sending-result-menu.png");
    // Closes the popup before the lambda returns, so that it is not left open while the program
    // ends.
    menu->hide();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(items, QStringList({"actSetUndeliverable", "actSetReadMessage", "actSetResponseReceived"}));
}

}  // namespace
