// Sending speed of the SMTP client against smtp-sink on loopback, beside
// smtp-source sending the same count, size and connections to the same sink.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

#include "sending/SmtpCli.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

constexpr int MessageCount = 10000;
constexpr int MessageBytes = 5 * 1024;

std::map<int, double> ClientRates;  // messages per second by connection count

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "qvt_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                              : new QCoreApplication(argc, argv);
  return *app;
}

QStringList Body() {
  QStringList lines;
  int size = 0;
  for (int i = 0; size < MessageBytes; ++i) {
    const QString line = QStringLiteral("Line %1 of the benchmark message, plain text to fill five kilobytes.")
                             .arg(i, 4, 10, QLatin1Char('0'));
    lines << line;
    size += static_cast<int>(line.size()) + 2;
  }
  return lines;
}

// One connection that sends messages until the shared count is used up.
class Sender {
public:
  Sender(const qvt::test::SmtpSink& Sink, int& Remaining, int& Failed, int& Active, QEventLoop& Loop)
      : fRemaining(Remaining), fFailed(Failed), fActive(Active), fLoop(Loop) {
    fClient.Host = Sink.Address();
    fClient.Port = QString::number(Sink.Port());
    fClient.SignOn = QStringLiteral("bench.test");
    fClient.FromName = QStringLiteral("bench@example.org");
    fClient.RcptName = QStringList{QStringLiteral("sink@example.net")};
    fClient.HdrFrom = fClient.FromName;
    fClient.HdrTo = QStringLiteral("sink@example.net");
    fClient.HdrSubject = QStringLiteral("Benchmark");
    fClient.MailMessage = Body();
    fClient.TimeOut = 60;
    fClient.OnRequestDone = [this](TSmtpRequest Request, int Error) { Next(Request, Error); };
    ++fActive;
    fClient.Connect();
  }

private:
  void Next(TSmtpRequest Request, int Error) {
    if (Error != 0) {
      ++fFailed;
      Finish();
      return;
    }
    switch (Request) {
      case smtpConnect: fClient.Helo(); break;
      case smtpHelo:
      case smtpData:
        if (fRemaining <= 0) {
          fClient.Quit();
          break;
        }
        --fRemaining;
        fClient.Mail();
        break;
      case smtpMail: Next(smtpData, 0); break;
      default: Finish(); break;
    }
  }
  void Finish() {
    if (--fActive == 0) fLoop.quit();
  }

  Te_SmtpCli fClient;
  int& fRemaining;
  int& fFailed;
  int& fActive;
  QEventLoop& fLoop;
};

void BM_SmtpClientToSink(benchmark::State& State) {
  App();
  const int connections = static_cast<int>(State.range(0));
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  for (auto _ : State) {
    int remaining = MessageCount, failed = 0, active = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Sender>> senders;
    for (int i = 0; i < connections; ++i)
      senders.push_back(std::make_unique<Sender>(sink, remaining, failed, active, loop));
    QTimer limit;
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(600000);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (failed > 0 || remaining > 0) State.SkipWithError("messages failed");
    ClientRates[connections] = MessageCount / seconds;
    State.SetIterationTime(seconds);
  }
  State.counters["messages_per_s"] = ClientRates[connections];
}

void BM_SmtpSourceToSink(benchmark::State& State) {
  App();
  const int connections = static_cast<int>(State.range(0));
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  double rate = 0;
  for (auto _ : State) {
    QProcess source;
    QElapsedTimer clock;
    clock.start();
    source.start(QStringLiteral("/usr/sbin/smtp-source"),
                 {"-d", "-s", QString::number(connections), "-m", QString::number(MessageCount), "-l",
                  QString::number(MessageBytes), "-f", "bench@example.org", "-t", "sink@example.net",
                  sink.Address() + ":" + QString::number(sink.Port())});
    if (!source.waitForFinished(600000) || source.exitCode() != 0) State.SkipWithError("smtp-source failed");
    const double seconds = clock.nsecsElapsed() / 1e9;
    rate = MessageCount / seconds;
    State.SetIterationTime(seconds);
  }
  State.counters["messages_per_s"] = rate;
  if (ClientRates.count(connections) && rate > 0) State.counters["client_to_source_ratio"] = ClientRates[connections] / rate;
}

}  // namespace

BENCHMARK(BM_SmtpClientToSink)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtpSourceToSink)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
