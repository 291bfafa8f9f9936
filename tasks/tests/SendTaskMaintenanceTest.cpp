#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/Exceptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/tests/SendTaskRows.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

class SendTaskMaintenanceTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    QDir(Folder()).mkpath("SendLogs");
    SetShowArchivedTasksNodeHook([this] { ++archivedNodeShown; });
  }
  void TearDown() override {
    SetShowArchivedTasksNodeHook({});
    MainWindowServices().ShowProgress = {};
    TaskTablesTest::TearDown();
  }
  // A task over a send list "<Name>.dat" in the database folder (with its
  // companions) and a log "SendLogs/<Name>.txt" with a second log beside it.
  int Task(const QString& Name, int Status, int AgeDays, int Recipients = 10) {
    const QString list = Folder() + "/" + Name + ".dat";
    for (const QString& f : {list, Folder() + "/" + Name + ".idx", Folder() + "/" + Name + ".blb",
                             Folder() + "/SendLogs/" + Name + ".txt", Folder() + "/SendLogs/" + Name + "_2.txt"})
      Touch(f);
    TXMessage m;
    m.Subject = Name;
    m.Body = "Body of " + Name;
    const int id = AppendSendTask(*dm, Name, kAdminRoleProfileID, m, list, Recipients);
    EXPECT_TRUE(LocateSendTask(*dm, id));
    EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(Status);
      t.FieldByName("SendLogFile")->SetAsString("SendLogs/" + Name + ".txt");
      SetDateTimeField(t, "TaskCreateDate", Now() - AgeDays);
    });
    return id;
  }
  static void Touch(const QString& Path) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("x"), 1);
  }
  bool Exists(const QString& Name) { return QFile::exists(Folder() + "/" + Name); }
  int Status(int Id) {
    EXPECT_TRUE(LocateSendTask(*dm, Id));
    return dm->tblSendTasks->FieldByName("Status")->AsInteger();
  }
  bool TaskExists(int Id) { return LocateSendTask(*dm, Id); }

  int archivedNodeShown = 0;
};

TEST_F(SendTaskMaintenanceTest, TheArchiveAndDeleteOldRules) {
  EXPECT_TRUE(ArchiveDeletesSendList(1000, 1200));
  EXPECT_FALSE(ArchiveDeletesSendList(1000, 800));
  EXPECT_FALSE(ArchiveDeletesSendList(1000, 1000));
  EXPECT_TRUE(ArchiveDeletesSendList(1, 0));
  EXPECT_FALSE(ArchiveDeletesSendList(0, 1000000));
  const TDateTime cut = 46000;
  for (int s : {5, 13, 9}) {
    EXPECT_TRUE(IsOldSendingTaskToDelete(cut - 1, false, s, cut)) << s;
    EXPECT_FALSE(IsOldSendingTaskToDelete(cut + 1, false, s, cut)) << s;
  }
  for (int s : {0, 1, 7, 11}) EXPECT_FALSE(IsOldSendingTaskToDelete(cut - 1000, false, s, cut)) << s;
  EXPECT_TRUE(IsOldSendingTaskToDelete(0, true, 1, cut));
  EXPECT_FALSE(IsOldSendingTaskToDelete(0, false, 1, cut));
}

TEST_F(SendTaskMaintenanceTest, ArchivingKeepsOrDeletesTheListByTheKeepCount) {
  struct TCase {
    int Keep, Recipients;
    bool ListKept;
  };
  const QList<TCase> cases = {{1000, 1200, false}, {1000, 800, true}, {1, 5, false}, {0, 50000, true}};
  int n = 0;
  for (const TCase& c : cases) {
    const QString name = QStringLiteral("arch%1").arg(++n);
    const int id = Task(name, 5, 1, c.Recipients);
    ASSERT_TRUE(ArchiveCurrentSendingTask(*dm, true, c.Keep));
    EXPECT_EQ(Status(id), 13);
    EXPECT_EQ(Exists(name + ".dat"), c.ListKept) << name.toStdString();
    EXPECT_EQ(Exists(name + ".idx"), c.ListKept) << name.toStdString();
    EXPECT_TRUE(Exists("SendLogs/" + name + ".txt"));
  }
  EXPECT_EQ(archivedNodeShown, 4);
  EXPECT_TRUE(HasArchivedTasks(*dm));
}

TEST_F(SendTaskMaintenanceTest, UnarchivingNeedsTheListUnlessAutomated) {
  const int gone = Task("gone", 5, 1, 1200);
  ASSERT_TRUE(ArchiveCurrentSendingTask(*dm, false, 1000));
  ASSERT_TRUE(LocateSendTask(*dm, gone));
  EXPECT_FALSE(UnarchiveCurrentSendingTask(*dm));
  EXPECT_EQ(messages.last(), "Your task cannot be un-archived because the recipient list no longer exists!");
  EXPECT_EQ(Status(gone), 13);

  const int kept = Task("kept", 5, 1, 10);
  ASSERT_TRUE(ArchiveCurrentSendingTask(*dm, false, 1000));
  ASSERT_TRUE(LocateSendTask(*dm, kept));
  EXPECT_TRUE(UnarchiveCurrentSendingTask(*dm));
  EXPECT_EQ(Status(kept), 5);

  const int skipped = Task("skipped", 5, 1, 10);
  EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) { t.FieldByName("SkippedCount")->SetAsInteger(2); });
  ASSERT_TRUE(ArchiveCurrentSendingTask(*dm, false, 1000));
  ASSERT_TRUE(LocateSendTask(*dm, skipped));
  EXPECT_TRUE(UnarchiveCurrentSendingTask(*dm));
  EXPECT_EQ(Status(skipped), 1);

  const int automated = Task("auto", 5, 1, 1200);
  EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) { t.FieldByName("MessageType")->SetAsInteger(tmtAutomatedMessage); });
  ASSERT_TRUE(ArchiveCurrentSendingTask(*dm, false, 1000));
  EXPECT_FALSE(Exists("auto.dat"));
  ASSERT_TRUE(LocateSendTask(*dm, automated));
  EXPECT_TRUE(UnarchiveCurrentSendingTask(*dm));
  EXPECT_EQ(Status(automated), 5);
}

TEST_F(SendTaskMaintenanceTest, DeleteOldSendingTasksKeepsUnfinishedTasksHoweverOld) {
  const int completed91 = Task("c91", 5, 91), completed89 = Task("c89", 5, 89), archived = Task("a200", 13, 200),
            failed = Task("e200", 9, 200), pending = Task("p200", 0, 200), active = Task("r200", 1, 200),
            cancelled = Task("x200", 7, 200), paused = Task("z200", 11, 200), broken = Task("broken", 1, 0);
  ASSERT_TRUE(LocateSendTask(*dm, broken));
  EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) {
    SetDateTimeField(t, "TaskCreateDate", 0);
    t.FieldByName("Body")->SetAsString(QString());
  });
  QStringList progress;
  MainWindowServices().ShowProgress = [&](const QString& Caption, const QString& Text, int, int, bool, bool) {
    progress << Caption + ": " + Text;
    return true;
  };
  EXPECT_TRUE(DeleteOldSendingTasks(*dm, 3));
  for (int id : {completed91, archived, failed, broken}) EXPECT_FALSE(TaskExists(id)) << id;
  for (int id : {completed89, pending, active, cancelled, paused}) EXPECT_TRUE(TaskExists(id)) << id;
  EXPECT_FALSE(Exists("c91.dat"));
  EXPECT_TRUE(Exists("c89.dat"));
  EXPECT_EQ(progress.first(), "Deleting Sending Tasks: Deleting old sending task 1");
  EXPECT_EQ(progress.size(), 9);

  // A cancel stops the run.
  Task("c100", 5, 100);
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  EXPECT_FALSE(DeleteOldSendingTasks(*dm, 3));
  EXPECT_TRUE(Exists("c100.dat"));
}

TEST_F(SendTaskMaintenanceTest, TheActiveTaskIsRefused) {
  const int id = Task("busy", 5, 1);
  services.activeTask = id;
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_FALSE(DeleteCurrentSendingTask(*dm, true, true));
  EXPECT_EQ(messages.last(), "The selected task is currently sending. You must cancel it from the sending progress "
                             "window before it can be deleted.");
  EXPECT_FALSE(ArchiveCurrentSendingTask(*dm, true, 1));
  EXPECT_EQ(messages.last(), "The selected task is currently sending. You must cancel it from the sending progress "
                             "window before it can be archived.");
  EXPECT_TRUE(Exists("busy.dat"));
  EXPECT_EQ(Status(id), 5);
  EXPECT_THROW(UnarchiveCurrentSendingTask(*dm), EError);
  // The summary window's deletion after a run does not check.
  EXPECT_TRUE(DeleteSendingTask(*dm, id, true));
  EXPECT_FALSE(TaskExists(id));
}

TEST_F(SendTaskMaintenanceTest, ADeletedTaskTakesItsFilesButNothingOutsideTheOwnedFolders) {
  const int id = Task("mine", 5, 1);
  Touch(Folder() + "/SendLogs/other.txt");
  ASSERT_TRUE(DeleteSendingTask(*dm, id, true));
  EXPECT_FALSE(TaskExists(id));
  for (const char* f : {"mine.dat", "mine.idx", "mine.blb", "SendLogs/mine.txt", "SendLogs/mine_2.txt"})
    EXPECT_FALSE(Exists(f)) << f;
  EXPECT_TRUE(Exists("SendLogs/other.txt"));

  // Files a task row names outside the owned folders stay.
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString list = outside.filePath("theirs.dat"), logFile = outside.filePath("theirs.txt"),
                attachment = outside.filePath("report.pdf");
  for (const QString& f : {list, logFile, attachment}) Touch(f);
  const int foreign = Task("foreign", 5, 1);
  EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
    t.FieldByName("SendTableFile")->SetAsString(list);
    t.FieldByName("SendLogFile")->SetAsString(logFile);
    t.FieldByName("Attachments")->SetAsString(attachment);
    t.FieldByName("DeleteAttachments")->SetAsBoolean(true);
  });
  ASSERT_TRUE(DeleteSendingTask(*dm, foreign, true));
  EXPECT_FALSE(TaskExists(foreign));
  for (const QString& f : {list, logFile, attachment}) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_FALSE(log.filter("Left outside the database folder: " + list).isEmpty());
  // A missing task is reported.
  EXPECT_FALSE(DeleteSendingTask(*dm, 9999, true));
  EXPECT_EQ(messages.last(), "An error was encountered deleting your message: The sending task (9999) could not be found");
}

TEST_F(SendTaskMaintenanceTest, EditingTheMessageOrScheduleGoesToItsEditorAndRefusesTheActiveTask) {
  const int id = Task("edit", 0, 1);
  QStringList opened;
  SetTaskMessageWindowHook([&](TdmML& DM) {
    opened << "message " + DM.tblSendTasks->FieldByName("TaskName")->AsString();
    return true;
  });
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_TRUE(EditTaskMessage(*dm));
  messages.clear();
  EXPECT_FALSE(EditTaskSchedule(*dm));
  EXPECT_EQ(messages, QStringList({"The schedule dialog is not available."}));
  EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) { t.FieldByName("MessageType")->SetAsInteger(tmtAutomatedMessage); });
  messages.clear();
  EXPECT_FALSE(EditTaskSchedule(*dm));
  EXPECT_TRUE(messages.isEmpty());  // only administrator tasks have a schedule
  services.activeTask = id;
  EXPECT_FALSE(EditTaskMessage(*dm));
  EXPECT_EQ(messages.last(),
            "The selected task is currently being delivered. You must pause delivery to edit its message.");
  EXPECT_FALSE(EditTaskSchedule(*dm));
  EXPECT_EQ(messages.last(),
            "The selected task is currently being delivered. You must pause delivery to edit its schedule.");
  EXPECT_EQ(opened, QStringList({"message edit"}));
  SetTaskMessageWindowHook({});
}

TEST_F(SendTaskMaintenanceTest, PositioningOnTheGridsTaskRefusesTheActiveOne) {
  const int first = Task("first", 0, 1), second = Task("second", 0, 1);
  TLORNEXTable& display = *dm->tblSendTasks_Display;
  if (!display.Active()) display.Open();
  ASSERT_TRUE(display.Locate("Index", second, 0));
  ASSERT_TRUE(LocateSendTask(*dm, first));
  EXPECT_TRUE(PositionTblSendTasksAtDisplay(*dm, true, "busy"));
  EXPECT_EQ(dm->tblSendTasks->FieldByName("Index")->AsInteger(), second);
  services.activeTask = second;
  messages.clear();
  EXPECT_FALSE(PositionTblSendTasksAtDisplay(*dm, true, "The task is being sent."));
  EXPECT_EQ(messages, QStringList({"The task is being sent."}));
  EXPECT_TRUE(PositionTblSendTasksAtDisplay(*dm, false, QString()));
}

}  // namespace
}  // namespace qvt::test
