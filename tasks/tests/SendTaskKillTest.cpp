// A sending task whose process is killed at random moments: after each
// resume no recipient has two copies, the task's counters are its send
// list's, and the task ends Completed.

#include <signal.h>

#include <QDir>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

#include "memberdb/RecordWrites.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tasks/SendListResets.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStates.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

constexpr int kRecipients = 2500;
// More than the walk marks ahead at a time, so that a batch takes several groups.
constexpr int kBatch = TBatchDelivery::kMarkedAhead + 5;
constexpr int kKills = 20;
// What a run's process tells after each batch: its task's counters are or
// are not those of the send list.
constexpr char kCountsMatch = 'b', kCountsDiffer = 'm';

// The recipient of each message smtp-sink kept, and how many copies each got.
QMap<QString, int> Copies(const SmtpSink& Sink) {
  QMap<QString, int> copies;
  for (const QByteArray& message : Sink.Messages())
    for (const QByteArray& line : message.split('\n'))
      if (line.startsWith("X-Rcpt-Args: ")) {
        const QByteArray rest = line.mid(13);
        const qsizetype open = rest.indexOf('<'), close = rest.indexOf('>');
        if (open >= 0 && close > open) ++copies[QString::fromUtf8(rest.mid(open + 1, close - open - 1))];
      }
  return copies;
}

int SinkCount(const SmtpSink& Sink) { return int(QDir(Sink.Folder() + "/messages").entryList(QDir::Files).size()); }

// The database is closed in this process while a child runs the task in
// its own, so that no open file or lock is shared across the fork.
class SendTaskKillTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    services.activeTask = 0;
    CloseSendListTable(*dm, 1, true);
  }
  void TearDown() override {
    if (!dm) OpenDatabase();
    BatchTest::TearDown();
  }
  void CloseDatabase() {
    batch.reset();
    CloseSendListTable(*dm, 1, false);
    UninstallMessageMemberServices(*dm);
    dm.reset();
    ShutdownEngine();
  }
  void OpenDatabase() {
    GetEngine()->Core().SyncCommits = false;
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Folder());
    dm->OpenAllTables();
    InstallMessageMemberServices(*dm);
  }
  bool CountsMatchList(int Index) {
    if (CreateOrLoadSendMailTable(*dm, 1, listPath, true).isEmpty()) return false;
    const TSendListCounts c = CountSendListRows(List());
    CloseSendListTable(*dm, 1, false);
    if (!LocateSendTask(*dm, Index)) return false;
    const TLORNEXTable& t = *dm->tblSendTasks;
    return t.FieldByName("RecipientSent")->AsInteger() == c.Sent &&
           t.FieldByName("RecipientSentSuccess")->AsInteger() == c.Delivered &&
           t.FieldByName("RecipientSentFailure")->AsInteger() == c.Failed;
  }
  // The child: runs batches of the task until it is completed, telling
  // after each whether the counters match; 0 once completed.
  int RunTask(int Index, quint16 Port, TPipe& Reports) {
    OpenDatabase();
    for (int run = 0; run < 2 * kRecipients; ++run) {
      TSendTaskRun task(*dm, *mail, batchServices);
      const TSendingProfile profile = Profile(4, Port);
      task.TaskProfile = [&](TSendingProfile& P) { P = profile; };
      task.SendBatchMessageTask(Index, false);
      Reports.Signal(CountsMatchList(Index) ? kCountsMatch : kCountsDiffer);
      if (LocateSendTask(*dm, Index) && dm->tblSendTasks->FieldByName("Status")->AsInteger() == tsCompleted) return 0;
    }
    return 1;
  }

  QString listPath;
};

// Long by design: the task is killed and resumed at many points of its run.
TEST_F(SendTaskKillTest, AKilledTaskResumesWithoutSendingTwiceAndEndsCompleted) {
  SmtpSink sink;
  listPath = CreateOrLoadSendMailTable(*dm, 1, QString(), true);
  ASSERT_FALSE(listPath.isEmpty());
  for (int i = 1; i <= kRecipients; ++i) AddRecipient(QString("r%1@example.net").arg(i));
  CloseSendListTable(*dm, 1, false);
  const int index = AppendSendTask(*dm, "Kill", 100, MakeTextXMessage("Spring news", "Hello all", "", false),
                                   listPath, kRecipients);
  EditRecord(*dm->tblSendTasks, [](TLORNEXTable& t) { t.FieldByName("SendCountPerBatch")->SetAsInteger(kBatch); });
  CloseDatabase();

  QRandomGenerator random(139);
  TPipe reports;
  int matched = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = Spawn([&] { return RunTask(index, sink.Port(), reports); });
    // Every other round the kill may meet the resume itself; the others
    // let one batch of the resumed run end first.
    if (round % 2 == 1 && reports.Wait() == kCountsMatch) ++matched;
    ASSERT_TRUE(sink.WaitForMessages(SinkCount(sink) + 1 + int(random.bounded(kBatch))));
    // Somewhere in the round of the next message.
    std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(3000)));
    kill(child, SIGKILL);
    EXPECT_EQ(WaitFor(child), -1) << "the run ended before it was killed";
    while (reports.Pending()) {
      const char report = reports.Wait();
      EXPECT_EQ(report, kCountsMatch) << "a run's counters differ from its send list";
      if (report == kCountsMatch) ++matched;
    }
    const QMap<QString, int> copies = Copies(sink);
    for (auto c = copies.begin(); c != copies.end(); ++c) EXPECT_EQ(c.value(), 1) << c.key().toStdString();
  }
  EXPECT_GE(matched, kKills / 2);

  // The last run goes on to the end undisturbed.
  const pid_t child = Spawn([&] { return RunTask(index, sink.Port(), reports); });
  EXPECT_EQ(WaitFor(child), 0);
  while (reports.Pending()) EXPECT_EQ(reports.Wait(), kCountsMatch);

  OpenDatabase();
  ASSERT_TRUE(CountsMatchList(index));
  EXPECT_EQ(dm->tblSendTasks->FieldByName("Status")->AsInteger(), tsCompleted);
  ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 1, listPath, true).isEmpty());
  const QMap<QString, int> statuses = Statuses();
  CloseSendListTable(*dm, 1, false);
  const QMap<QString, int> copies = Copies(sink);
  int unknown = 0;
  ASSERT_EQ(statuses.size(), kRecipients);
  for (auto s = statuses.begin(); s != statuses.end(); ++s) {
    SCOPED_TRACE(s.key().toStdString());
    if (s.value() == ssUnknown) {
      ++unknown;
      EXPECT_LE(copies.value(s.key()), 1);
    } else {
      EXPECT_EQ(s.value(), ssDelivered);
      EXPECT_EQ(copies.value(s.key()), 1);
    }
  }
  // At most the recipients marked ahead at each kill are without a known outcome.
  EXPECT_LE(unknown, kKills * TBatchDelivery::kMarkedAhead);
  EXPECT_EQ(dm->tblSendTasks->FieldByName("RecipientSentSuccess")->AsInteger(), kRecipients - unknown);
}

}  // namespace
}  // namespace qvt::test
