// A sending task of 10,000 personalized recipients (members in a real
// database in a temporary folder, the send list with their stored values,
// placeholders and a conditional block in subject and body, about 5 KB a
// message) run to completion by the task runner through the SMTP method over
// one connection to smtp-sink on loopback; beside it the program's SMTP
// client alone sending the same count and size over one connection, and
// smtp-source doing the same. Prints the rates, the ratio of the task to
// smtp-source and the share of the task's time spent outside the SMTP
// client (send-list reads and writes, task bookkeeping, the merge), and the
// peak memory of the task run itself. --recipients=N sets the count (10,000).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/SmtpSource.h"
#include "foundation/DateRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "messages/MessageMemberServices.h"
#include "messages/RecipientFieldValues.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/BatchRunServices.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStates.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

int kCount = 10000;
constexpr int kBytes = 5 * 1024;
const QString kSubject = QStringLiteral("News for %FirstName% in %Field:City%");

double gTaskSeconds = 0, gClientSeconds = 0;

// The process's resident peak in KiB since the last ResetPeakMemory.
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

QString Filler(QString Body, int Bytes) {
  for (int i = 0; Body.size() < Bytes - 40; ++i)
    Body += QStringLiteral("Line %1 of the club's news, plain text to fill five kilobytes.\r\n")
                .arg(i, 4, 10, QLatin1Char('0'));
  return Body + QStringLiteral("Regards,\r\nthe club\r\n");
}

QString Body() {
  return Filler(QStringLiteral("Dear %FirstName% %LastName%,\r\n\r\n"
                               "%CONDITION:Country=Norway%Hei fra klubben, %Field:City%!\r\n"
                               "%CONDITION:ELSE%Greetings to %Field:City% from the club!\r\n%CONDITION:END%"
                               "Your company, %Company%, is listed under %Email%.\r\n\r\n"),
                kBytes);
}

TMailSendServices MailServices() {
  TMailSendServices s;
  s.Settings = [] {
    TMailSendSettings settings;
    settings.CheckForInternetConnection = false;
    return settings;
  };
  s.InternetConnected = [] { return true; };
  return s;
}

TSendingProfile SinkProfile(const qvt::test::SmtpSink& Sink) {
  TSendingProfile p;
  p.ID = 100;
  p.ProfileName = QStringLiteral("Bench profile");
  p.SendingMethod = 4;
  p.SenderAddress = TSmtpAddress{QStringLiteral("Club"), QStringLiteral("club@example.org")};
  p.SmtpSettings = MakeSmtpSettings(Sink.Address(), 0, QString(), QString(), 0, Sink.Port(), 30, 1);
  return p;
}

// A database with Members members, their send list filled by the program's
// fill (each row's stored values) and a task over it; the task's Index.
int MakeTask(TdmML& DM, int Members) {
  InstallMessageMemberServices(DM);
  TLORNEXTable& m = *DM.tblMain;
  static const char* const countries[] = {"Norway", "Chile", "France"};
  for (int i = 0; i < Members; ++i) {
    AppendAndPost(m, [&] {
      const QString n = QString::number(i);
      m.FieldByName("Email")->SetAsString("member" + n + "@example.net");
      m.FieldByName("FirstName")->SetAsString("Anna" + n);
      m.FieldByName("LastName")->SetAsString(QStringLiteral("Berg"));
      m.FieldByName("FullName")->SetAsString("Anna" + n + " Berg");
      m.FieldByName("City")->SetAsString(QStringLiteral("Springfield"));
      m.FieldByName("Country")->SetAsString(QLatin1String(countries[i % 3]));
      m.FieldByName("Company")->SetAsString(QStringLiteral("Berg & Sons"));
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    });
  }
  QStringList fields;
  if (!GetPersonalizationFieldsUsedInMessage(fields, kSubject + QStringLiteral("\r\n") + Body(), false, nullptr, false))
    return -1;
  const QString list = CreateOrLoadSendMailTable(DM, 1, QString(), true);
  TSendListFillOptions options;
  options.Personalized = true;
  options.PersonalizationFields = fields;
  if (list.isEmpty() || !AddToSendListFromMainTable(DM, 1, options)) return -1;
  CloseSendListTable(DM, 1, false);
  return qvt::test::AppendSendTask(DM, QStringLiteral("Club news"), 100,
                                   MakeTextXMessage(kSubject, Body(), QString(), false), list, Members, &fields);
}

// Runs the task once; true when it completed with every recipient delivered.
bool RunTask(TdmML& DM, TdmMailSend& Mail, const TSendingProfile& Profile, int Index, int Members) {
  TSendTaskRun run(DM, Mail, TaskBatchServices());
  run.TaskProfile = [&](TSendingProfile& P) { P = Profile; };
  run.SendBatchMessageTask(Index, false);
  return LocateSendTask(DM, Index) && DM.tblSendTasks->FieldByName("Status")->AsInteger() == tsCompleted &&
         DM.tblSendTasks->FieldByName("RecipientSentSuccess")->AsInteger() == Members;
}

// Three members through a sink that keeps what it gets: each message carries
// its own values and the branch of its condition.
bool MergeIsPersonal() {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), true);
  qvt::test::TempDir dir;
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(dir.path());
  const int index = MakeTask(*dm, 3);
  TdmMailSend mail(MailServices());
  if (index < 0 || !RunTask(*dm, mail, SinkProfile(sink), index, 3) || !sink.WaitForMessages(3)) {
    std::fprintf(stderr, "The check task did not deliver its 3 messages (task %d)\n", index);
    return false;
  }
  QByteArray all;
  for (const QByteArray& m : sink.Messages()) all += m;
  return all.contains("Subject: News for Anna0 in Springfield") && all.contains("Dear Anna1 Berg") &&
         all.contains("Hei fra klubben, Springfield!") && all.contains("Greetings to Springfield") &&
         all.contains("member2@example.net") && !all.contains("%FirstName%");
}

void BM_TaskRunToSink(benchmark::State& State) {
  if (!MergeIsPersonal()) {
    State.SkipWithError("the messages were not personalized");
    return;
  }
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  for (auto _ : State) {
    qvt::test::TempDir dir;
    std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(dir.path());
    const int index = MakeTask(*dm, kCount);
    TdmMailSend mail(MailServices());
    const long before = PeakMemoryKiB();
    ResetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    const bool ok = index >= 0 && RunTask(*dm, mail, SinkProfile(sink), index, kCount);
    gTaskSeconds = clock.nsecsElapsed() / 1e9;
    State.counters["run_peak_MiB"] = PeakMemoryKiB() / 1024.0;
    std::printf("Task run of %d recipients: peak memory %.1f MiB (%.1f MiB before the run)\n", kCount,
                PeakMemoryKiB() / 1024.0, before / 1024.0);
    State.SetIterationTime(gTaskSeconds);
    if (!ok) State.SkipWithError("the task did not deliver every recipient");
  }
  State.counters["messages_per_s"] = kCount / gTaskSeconds;
}

void BM_SmtpClientToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  // The same size as a merged message, without the merge.
  const TXMessage message = MakeTextXMessage(QStringLiteral("News for Anna1234 in Springfield"),
                                             Filler(QStringLiteral("Dear Anna1234 Berg,\r\n\r\nGreetings to "
                                                                   "Springfield from the club!\r\nYour company, "
                                                                   "Berg & Sons, is listed under "
                                                                   "member1234@example.net.\r\n\r\n"),
                                                    kBytes),
                                             QString(), false);
  for (auto _ : State) {
    TdmMailSend mail(MailServices());
    const TSendingProfile profile = SinkProfile(sink);
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    try {
      mail.SMTPConnect(profile.SmtpSettings);
      for (int i = 0; i < kCount; ++i)
        if (mail.SMTPSend(profile.SmtpSettings, {QStringLiteral("member%1@example.net").arg(i)}, false, 0,
                          profile.SenderAddress, {}, message, {}, {}))
          ++sent;
      mail.SMTPDisconnect();
    } catch (const std::exception&) {
      sent = -1;
    }
    gClientSeconds = clock.nsecsElapsed() / 1e9;
    State.SetIterationTime(gClientSeconds);
    if (sent != kCount) State.SkipWithError("the client did not send every message");
  }
  State.counters["messages_per_s"] = kCount / gClientSeconds;
}

void BM_SmtpSourceToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  double rate = 0;
  for (auto _ : State) rate = RunSmtpSource(State, sink, 1, kCount, kBytes);
  State.counters["messages_per_s"] = rate;
  if (gTaskSeconds > 0 && gClientSeconds > 0 && rate > 0) {
    const double task = kCount / gTaskSeconds;
    const double outside = 1 - gClientSeconds / gTaskSeconds;
    State.counters["task_to_source_ratio"] = task / rate;
    State.counters["share_outside_socket"] = outside;
    std::printf("Task run: %.0f messages/s, SMTP client alone: %.0f messages/s, smtp-source: %.0f messages/s, "
                "task/smtp-source %.2f; %.0f%% of the task's time outside the SMTP client\n",
                task, kCount / gClientSeconds, rate, task / rate, outside * 100);
  }
}

}  // namespace

BENCHMARK(BM_TaskRunToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtpClientToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtpSourceToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--recipients=", 13) == 0) kCount = std::max(3, std::atoi(argv[i] + 13));
  return RunQtBenchmarks(argc, argv);
}
