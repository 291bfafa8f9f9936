/*
 * Runs folder tasks inside the started program: a task names a mail folder and an action, and
 * processing it adds the senders to a group or forwards the messages. Tests put messages into the
 * program's own folder store, then describe the work either in RetrievalTasks.ddt, read through
 * the main window, or in a TRetrievalTaskRun passed straight to ProcessOutlookFolder. Results are
 * read back from the member, link and sending-task tables. The last test goes on to send a queued
 * forward to a local mail server.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "foundation/SettingsFolder.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/tests/MessageRecorder.h"
#include "incoming/RetrievalAccounts.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/incoming/dlgFolderProcessingTaskEdit.h"
#include "gui/incoming/dlgTaskListEdit.h"
#include "gui/outlook/dlgGetOLFolder.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookRoutines.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

// The folder tasks in the running program over a fresh home and the
// program's own folder store.
using FolderTaskProgramTest = MainWindowTest;

// A folder of the default store; each test its own, since the running
// program's store may outlive one test.
PMailFolder StoreFolder(const QString& Name) {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  // The first top-level folder is the store that task paths call "Personal Folders".
  const PMailFolder store = ns->Folders().at(0);
  PMailFolder f = store->Folder(Name);
  // Reuses the folder if it exists, so calling this twice with one name is harmless, but messages
  // from an earlier test would still be in it.
  return f ? f : store->AddFolder(Name);
}

// Stores a message as if it had been received: the sender is set by hand, since that is the
// address a task picks up. Save comes last, after the properties are set.
void AddMessage(const PMailFolder& Folder, const QString& Email, const QString& Name) {
  PMailItem m = Folder->CreateItem(olMailItem);
  m->SetProperty("Subject", "Please add me");
  m->SetProperty("SenderName", Name);
  m->SetProperty("SenderEmailAddress", Email);
  m->SetProperty("Body", "Thanks");
  m->Save();
}

QStringList MemberEmails(TdmML& DB) {
  QStringList r;
  TLORNEXTable& m = *DB.tblMain;
  // Switches off any filter so that no member is missed, and the result is sorted, so expectations
  // do not depend on table order.
  m.SetFiltered(false);
  for (m.First(); !m.Eof(); m.Next()) r << m.FieldByName("Email")->AsString();
  r.sort();
  return r;
}

// One text per link row of the given group, so the size of the list is also the number of
// memberships.
QStringList LinkSources(TdmML& DB, int Group) {
  QStringList r;
  TLORNEXTable& l = *DB.tblLinks;
  l.SetFiltered(false);
  for (l.First(); !l.Eof(); l.Next())
    if (l.FieldByName("GroupID")->AsInteger() == Group) r << l.FieldByName("InsertionInfo")->AsString();
  return r;
}

TEST_F(FolderTaskProgramTest, AnActiveTaskAddsTheSendersOfItsFolderToTheGroup) {
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    // The task refers to the group by name, so the group has to exist before the task runs.
    const int news = CreateGroup(*db, false, "News", TGroupProperties{});
    ASSERT_GT(news, 0);
    const PMailFolder signups = StoreFolder("Signups");
    AddMessage(signups, "ann@example.com", "Lee, Ann");
    AddMessage(signups, "bob@example.com", "Bob Stone");
    // The task is defined on disk, as the program keeps it. The file must be closed before
    // ProcessRetrievalTasks is called, or the text might still sit in the buffer.
    QFile tasks(SettingsFolderPath("RetrievalTasks.ddt"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Task_1]\nActive=True\nSelectedRetrievalFields=1000\nProcessFolder=Personal Folders//Signups\n"
                "Action=1\nGroup=News\nAfterMessageProcessing=1\n");
    tasks.close();
    MessageRecorder boxes(TMessageAnswer::No);
    // An empty task name with false is the unattended form: it goes through the active tasks
    // instead of a single named one.
    Window.ProcessRetrievalTasks(QString(), false, TOutlookFolder());
    EXPECT_EQ(MemberEmails(*db), QStringList({"ann@example.com", "bob@example.com"}));
    const QStringList sources = LinkSources(*db, news);
    // Two links show that both senders joined News, not merely that they became members. ASSERT is
    // needed because the loop below would pass on an empty list.
    ASSERT_EQ(sources.size(), 2);
    for (const QString& s : sources) EXPECT_TRUE(s.startsWith("~109")) << s.toStdString();
    // The processed messages are marked as read.
    for (const PMailItem& i : signups->Items()) EXPECT_EQ(i->Property("UnRead"), "False");
    // An unattended run must not show a message box; if it did, the texts appear in the failure
    // message.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  });
  EXPECT_EQ(result, 0);
}

TEST_F(FolderTaskProgramTest, TheMailCheckRunsTheActiveTaskAtItsEnd) {
  ReturningUser();
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    ASSERT_GT(CreateGroup(*db, false, "News", TGroupProperties{}), 0);
    // The account gets an empty folder of its own, so the mail check itself finds nothing and the
    // new member can only come from the task's folder.
    StoreFolder("ListBox");
    AddMessage(StoreFolder("CheckSignups"), "dee@example.com", "Dee Check");
    TRetrievalAccount account;
    account.Clear();
    account.AccountType = kOutlookAccount;
    account.OutlookFolder.Init("Personal Folders//ListBox");
    Window.RetrievalAccounts().Add(account);
    QFile tasks(SettingsFolderPath("RetrievalTasks.ddt"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Task_1]\nActive=True\nSelectedRetrievalFields=1000\nProcessFolder=Personal Folders//CheckSignups\n"
                "Action=1\nGroup=News\n");
    tasks.close();
    MessageRecorder boxes(TMessageAnswer::No);
    EXPECT_TRUE(Window.CheckForNewEntries(true));
    // The messages shown during the check are printed on failure, since they may explain why the
    // address is absent.
    EXPECT_TRUE(MemberEmails(*db).contains("dee@example.com")) << boxes.texts.join("|").toStdString();
  });
  EXPECT_EQ(result, 0);
}

TEST_F(FolderTaskProgramTest, ATaskErrorOfTheMailCheckIsLoggedAndAskedOnlyWhenTheUserRanIt) {
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    QFile tasks(SettingsFolderPath("RetrievalTasks.ddt"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Task_1]\nActive=True\nSelectedRetrievalFields=1100\nProcessFolder=Inbox\n"
                "[Task_2]\nActive=True\nSelectedRetrievalFields=1100\nProcessFolder=Inbox\n");
    tasks.close();
    int runs = 0;
    // Takes the place of the real folder processing and fails each time. The return type is
    // spelled out because a lambda that only throws would otherwise return void and not fit the
    // hook.
    SetProcessOutlookFolderHook([&](const TRetrievalTaskRun&) -> bool {
      ++runs;
      throw EError("the folder went away");
    });
    {
      MessageRecorder boxes(TMessageAnswer::Yes);
      // The unattended run swallows the error: no box appears, and the second task still gets its
      // turn, which makes two runs.
      Window.ProcessRetrievalTasks(QString(), false, TOutlookFolder());
      EXPECT_TRUE(boxes.texts.isEmpty());
      EXPECT_EQ(runs, 2) << "the next task still runs";
    }
    {
      MessageRecorder boxes(TMessageAnswer::No);
      // The same error in a task the user started by name raises exactly one question, ending with
      // the offer to disable all tasks.
      Window.ProcessRetrievalTasks("Task_1", true, StrToOutlookFolder("Inbox"));
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].endsWith("Do you want to disable all tasks?"));
    }
    // The hook refers to the local counter, so it has to go before the lambda returns.
    SetProcessOutlookFolderHook({});
  });
  EXPECT_EQ(result, 0);
}

TEST_F(FolderTaskProgramTest, TheTaskListOfTheOptionsEditsATaskAndRunsItOnAPickedFolder) {
  ReturningUser();
  // Filled by handlers that run deep inside nested dialogs and checked after the program has
  // ended.
  QString editedFolder, pickerHeading;
  bool picked = false;
  QStringList boxTexts;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    ASSERT_GT(CreateGroup(*db, false, "News", TGroupProperties{}), 0);
    AddMessage(StoreFolder("Signups"), "ann@example.com", "Ann Task");
    const PMailFolder other = StoreFolder("Picked");
    AddMessage(other, "cy@example.com", "Cy Picked");
    QFile tasks(SettingsFolderPath("RetrievalTasks.ddt"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write("[Task_1]\nActive=True\nSelectedRetrievalFields=1000\nProcessFolder=Personal Folders//Signups\n"
                "Action=1\nGroup=News\nAfterMessageProcessing=0\n");
    tasks.close();
    // The first opening of the folder tasks asks about the advanced option.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxTexts << Text;
      return TMessageAnswer::Yes;
    });
    // The dialogs open inside one another: options, task list, then task editor or folder picker.
    // Each handler must be registered before the click that opens its dialog, because that click
    // blocks until the dialog is closed. This one serves the actOptions command below.
    WhenShown<TdlgOptions>([&](TdlgOptions& d) {
      d.SetActivePage(TOptionsPage::EmailProcessing);
      WhenShown<TdlgTaskListEdit>([&](TdlgTaskListEdit& list) {
        // Edit and Run work on the selected task, so a row has to be chosen first.
        list.lvTasks->setCurrentRow(0);
        WhenShown<TdlgFolderProcessingTaskEdit>([&](TdlgFolderProcessingTaskEdit& e) {
          editedFolder = e.cmbProcessFolder->currentText();
          // Cancelling leaves the task as it was; the handler merely notes which folder the editor
          // showed.
          e.btnCancel->click();
        });
        list.btnEdit->click();
        WhenShown<TdlgGetOLFolder>([&](TdlgGetOLFolder& p) {
          auto* tree = p.findChild<QTreeWidget*>("trvOutlookFolders");
          // The folder sits below its store in the tree, hence the recursive search.
          const QList<QTreeWidgetItem*> found = tree->findItems("Picked", Qt::MatchExactly | Qt::MatchRecursive);
          picked = found.size() == 1;
          // If the folder is not found, OK is clicked all the same, so the dialog closes and the
          // test fails at its `picked` check instead of hanging.
          if (picked) tree->setCurrentItem(found[0]);
          p.findChild<QPushButton*>("btnOK")->click();
        });
        list.RunClick();  // "Run Task..."
        list.btnOK->click();
      });
      d.findChild<QPushButton*>("btnFolderProcessingTasks")->click();
      // Cancelling the options does not undo the run, which has already added its member.
      d.findChild<QPushButton*>("btnCancel")->click();
    });
    Window.ActionList().Execute("actOptions");
    SetUserMessageHook({});
    // The picked folder, not the task's own.
    EXPECT_EQ(MemberEmails(*db), QStringList({"cy@example.com"}));
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(editedFolder.contains("Signups")) << editedFolder.toStdString();
  EXPECT_TRUE(picked);
  // Confirms that the advanced-option warning was really shown; the hook answered it with Yes, so
  // the dialogs could go on.
  EXPECT_FALSE(boxTexts.filter("ADVANCED OPTION WARNING").isEmpty()) << boxTexts.join("|").toStdString();
}

// Names of the sending tasks in table order, with the filter off so that none is hidden.
QStringList TaskNames(TdmML& DB) {
  QStringList r;
  TLORNEXTable& t = *DB.tblSendTasks;
  t.SetFiltered(false);
  for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName("TaskName")->AsString();
  return r;
}

TEST_F(FolderTaskProgramTest, ForwardingQueuesAnAutomatedMessageOrAGroupTask) {
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    ASSERT_GT(CreateGroup(*db, false, "News", TGroupProperties{}), 0);
    const PMailFolder signups = StoreFolder("Forwards");
    AddMessage(signups, "ann@example.com", "Ann Lee");
    MessageRecorder boxes(TMessageAnswer::No);
    TRetrievalTaskRun run;
    run.Folder.Init("Personal Folders//Forwards");
    run.Action = 69;
    // The action stays the same for both runs, and the group field decides: an e-mail address
    // leads to an automated message to that address, the name of an existing group to a task for
    // its members.
    run.Group = "office@example.org";
    EXPECT_TRUE(ProcessOutlookFolder(run));
    run.Group = "News";
    EXPECT_TRUE(ProcessOutlookFolder(run));
    const QStringList names = TaskNames(*db);
    EXPECT_TRUE(names.contains("Forward message to office@example.org")) << names.join("|").toStdString();
    // Two tasks in total, so each of the two runs queued exactly one for the single message in the
    // folder.
    EXPECT_EQ(names.size(), 2) << names.join("|").toStdString();
    QStringList subjects;
    for (const PMailItem& i : signups->Items()) subjects << i->Property("Subject") + "/" + i->Property("SenderEmailAddress");
    // The source message stays and no copy is left beside it. The subjects and senders are
    // collected just to explain a wrong count.
    EXPECT_EQ(signups->ItemCount(), 1) << subjects.join("|").toStdString();
    (void)Window;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(FolderTaskProgramTest, AForwardToAGroupIsSentToItsMembersThroughLoopback) {
  // Created outside the run, so the received messages can still be read after the program has
  // ended.
  PythonSmtpServer smtp({});
  const int result = RunProgramUntilShown([&](Tfrmmain&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    const int news = CreateGroup(*db, false, "News", TGroupProperties{});
    ASSERT_GT(news, 0);
    TLORNEXTable& m = *db->tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString("reader@example.net");
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    // The row is posted before its Index is read, because the group link below needs the key of
    // the stored member.
    m.Post();
    AddUserToGroup(*db, false, m.FieldByName("Index")->AsInteger(), news, 0, QString(), false, false, false,
                   QString(), true, true);
    // Directs outgoing mail to the test server's port, so nothing leaves the machine. It has to be
    // set before the task is sent.
    SendAutomatedMessagesThroughLoopback(smtp.Port());
    SendingProfiles().SetRoleProfileID(kAdminRole, 100);
    const PMailFolder folder = StoreFolder("GroupForwards");
    PMailItem item = folder->CreateItem(olMailItem);
    item->SetProperty("Subject", "Club news for the group");
    item->SetProperty("SenderName", "Ann Lee");
    item->SetProperty("SenderEmailAddress", "ann@example.com");
    item->SetProperty("Body", "The meeting moves to Friday.");
    item->Save();
    MessageRecorder boxes(TMessageAnswer::No);
    TRetrievalTaskRun run;
    run.Folder.Init("Personal Folders//GroupForwards");
    run.Action = 69;
    run.Group = "News";
    // Processing merely queues the forward; the mail goes out with the explicit send below.
    ASSERT_TRUE(ProcessOutlookFolder(run));
    TLORNEXTable& t = *db->tblSendTasks;
    QList<int> tasks;
    for (t.First(); !t.Eof(); t.Next()) tasks << t.FieldByName("Index")->AsInteger();
    // Exactly one task is expected, and its key is what SendBatchMessageTask receives; with an
    // empty list the index 0 would be out of range.
    ASSERT_EQ(tasks.size(), 1);
    SendBatchMessageTask(tasks[0], false);
  });
  EXPECT_EQ(result, 0);
  // One member in the group means one message. The ASSERT also protects the access to the first
  // element.
  ASSERT_EQ(smtp.Messages().size(), 1);
  const QString mail = QString::fromUtf8(smtp.Messages()[0]);
  EXPECT_TRUE(mail.contains("Club news for the group")) << mail.toStdString();
  EXPECT_TRUE(mail.contains("The meeting moves to Friday.")) << mail.toStdString();
  // The recipient is looked up in the server's journal and not in the mail text, so the check
  // covers the address the mail was really delivered to.
  EXPECT_TRUE(smtp.Journal().join("\n").contains("reader@example.net")) << smtp.Journal().join("\n").toStdString();
}

}  // namespace
}  // namespace qvt::test
