// 1,000 due automated messages of 5 KB sent by SendAutomatedMessages through
// the program's sending module (the automation's module over TdmMailSend, as
// the running program wires it) over one SMTP connection to smtp-sink on
// loopback, beside smtp-source sending the same count and size over one
// connection to the same sink. Prints both rates and their ratio.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/SmtpSource.h"
#include "foundation/DateRoutines.h"
#include "mainwindow/AutomatedSending.h"
#include "mainwindow/MailSendSendingModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

constexpr int kCount = 1000;
constexpr int kBytes = 5 * 1024;
// Set by the first benchmark and read by the second for the ratio. It stays 0 if the first did not
// run, and the comparison is then left out.
double gSenderRate = 0;

QString Body() {
  QString body;
  for (int i = 0; body.size() < kBytes; ++i)
    body += QStringLiteral("Line %1 of the benchmark message, plain text to fill five kilobytes.\r\n")
                .arg(i, 4, 10, QLatin1Char('0'));
  // Cuts the text to exactly 5,120 characters. Lines take 72 each, so 71 are whole and the last
  // one is reduced to its first 8 characters.
  return body.left(kBytes);
}

void AddDueTasks(TdmML& DM) {
  TLORNEXTable& t = *DM.tblSendTasks;
  const QString body = Body();
  // A TDateTime counts days, so 0.01 puts the first task 14.4 minutes in the past. Each later task
  // is due one millisecond after the one before it, and the last, 999 ms on, is still well
  // overdue.
  const TDateTime due = CurrentDateTime() - 0.01;
  for (int i = 0; i < kCount; ++i) {
    AppendAndPost(t, [&] {
      t.FieldByName("TaskName")->SetAsString(QStringLiteral("Welcome %1").arg(i));
      t.FieldByName("Subject")->SetAsString(QStringLiteral("Welcome"));
      t.FieldByName("Body")->SetAsString(body);
      t.FieldByName("MessageType")->SetAsInteger(3);
      t.FieldByName("Status")->SetAsInteger(0);
      SetDateTimeField(t, "NextSend", due + i / 86400000.0);
      t.FieldByName("SendCustomToRecip")->SetAsString(QStringLiteral("member%1@example.net").arg(i));
    });
  }
}

TMailSendServices MailServices() {
  TMailSendServices s;
  s.Settings = [] {
    TMailSendSettings settings;
    // The connection check is switched off and the service below answers true, so a machine with
    // only loopback can run this.
    settings.CheckForInternetConnection = false;
    return settings;
  };
  s.InternetConnected = [] { return true; };
  return s;
}

// The program's module, counting the connections it opens.
class CountingSendingModule : public TMailSendSendingModule {
public:
  // Holds a reference to the mail module through the lambda, so that module must outlive this one;
  // the benchmark declares it first.
  explicit CountingSendingModule(TdmMailSend& Mail) : TMailSendSendingModule([&Mail] { return &Mail; }) {}
  bool Connect(TSendingProfile& Profile) override {
    // Counts attempts, including failed ones, because it comes before the real connect.
    ++connections;
    return TMailSendSendingModule::Connect(Profile);
  }
  int connections = 0;
};

void BM_SendAutomatedMessagesToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  for (auto _ : State) {
    // Creating the database and its 1,000 tasks stays out of the library's own timing. The
    // reported time is the one set by hand below.
    State.PauseTiming();
    // Declared before the database, so it is destroyed after it and the folder outlasts the open
    // tables.
    qvt::test::TempDir dir;
    std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(dir.path());
    AddDueTasks(*dm);
    TdmMailSend mail(MailServices());
    CountingSendingModule module(mail);
    TSendingProfile profile;
    profile.ID = 1;
    profile.SendingMethod = 4;
    profile.SmtpSettings = MakeSmtpSettings(sink.Address(), 0, QString(), QString(), 0, sink.Port(), 30, 1);
    profile.SenderAddress = TSmtpAddress{QString(), QStringLiteral("bench@example.org")};
    TAutomatedSender sender(*dm, module);
    sender.TaskProfile = [&](TSendingProfile& P) { P = profile; };
    State.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    sender.SendAutomatedMessages(false);
    const double seconds = clock.nsecsElapsed() / 1e9;
    State.SetIterationTime(seconds);
    // The rate counts only if all 1,000 messages went out over a single connection; reconnecting
    // would make it a different measurement from the one smtp-source gives.
    if (sender.Sent() != kCount || module.connections != 1) State.SkipWithError("not every message went out over one connection");
    gSenderRate = sender.Sent() / seconds;
  }
  State.counters["messages_per_s"] = gSenderRate;
}

void BM_SmtpSourceToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  double rate = 0;
  // Uses the same count and size over one connection, as the ratio below requires.
  for (auto _ : State) rate = RunSmtpSource(State, sink, 1, kCount, kBytes);
  State.counters["messages_per_s"] = rate;
  if (gSenderRate > 0 && rate > 0) {
    State.counters["sender_to_source_ratio"] = gSenderRate / rate;
    std::printf("SendAutomatedMessages: %.0f messages/s, smtp-source: %.0f messages/s, ratio %.2f\n", gSenderRate,
                rate, gSenderRate / rate);
  }
}

}  // namespace

// Registered first because benchmarks run in the order of registration, and the second needs the
// rate that this one stores.
BENCHMARK(BM_SendAutomatedMessagesToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtpSourceToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The application object must exist before any benchmark runs, as the Qt parts used there depend
  // on it; hence a main of its own. Initialize then takes the benchmark flags out of the
  // arguments.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
