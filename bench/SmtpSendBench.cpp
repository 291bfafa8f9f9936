// Sending speed of the SMTP client against smtp-sink on loopback, beside
// smtp-source sending the same count, size and connections to the same sink:
// 10,000 messages of 5 KB and 2,000 of 10 KB over 1 and 8 connections, the
// same body for every message or one personalized per message (its greeting
// line names the recipient).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <map>
#include <tuple>
#include <memory>
#include <vector>

#include "bench/support/SmtpSource.h"
#include "sending/SmtpCli.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

// Client rates in messages per second by connections, count and size.
std::map<std::tuple<int, int, int>, double> ClientRates;

// QCoreApplication keeps references to argc and argv, so they are static and outlive this call. An
// application that already exists is used as it is.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "qvt_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                              : new QCoreApplication(argc, argv);
  return *app;
}

// Adds whole lines until the size is reached, counting 2 bytes a line for CR LF. A line takes 72
// bytes, so 5,120 bytes become 72 lines or 5,184 bytes, and 10,240 become 143 lines.
QStringList Body(int Bytes) {
  QStringList lines;
  int size = 0;
  for (int i = 0; size < Bytes; ++i) {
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
  // The body, counters and loop are held by reference and shared by all senders of a run, so they
  // must outlive them.
  Sender(const qvt::test::SmtpSink& Sink, const QStringList& Body, bool Personalized, int& Remaining, int& Failed,
         int& Active, QEventLoop& Loop)
      : fBody(Body), fRemaining(Remaining), fFailed(Failed), fActive(Active), fLoop(Loop) {
    fClient.Host = Sink.Address();
    fClient.Port = QString::number(Sink.Port());
    fClient.SignOn = QStringLiteral("bench.test");
    fClient.FromName = QStringLiteral("bench@example.org");
    fClient.RcptName = QStringList{QStringLiteral("sink@example.net")};
    fClient.HdrFrom = fClient.FromName;
    fClient.HdrTo = QStringLiteral("sink@example.net");
    fClient.HdrSubject = QStringLiteral("Benchmark");
    if (Personalized)
      fClient.OnGetData = [this](int LineNum, QString& Line, int, bool& More) {
        if (LineNum == 1)
          Line = QStringLiteral("Dear member %1,").arg(fRemaining);
        else if (LineNum - 2 < fBody.size())
          Line = fBody[LineNum - 2];
        else
          More = false;
      };
    else
      fClient.MailMessage = fBody;
    fClient.TimeOut = 60;
    fClient.OnRequestDone = [this](TSmtpRequest Request, int Error) { Next(Request, Error); };
    // Counted before connecting, so that a connection that fails still has its own entry for
    // Finish to take off.
    ++fActive;
    fClient.Connect();
  }

private:
  // Called when a request is done, it starts the following one: connect, HELO, then one message
  // after another, and QUIT once the count is used up. An error ends this connection only; the
  // others go on with the remaining messages.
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
        // A message is taken from the shared count before it is sent, so the connections together
        // never start more than the total. Faster connections simply take more of them.
        if (fRemaining <= 0) {
          fClient.Quit();
          break;
        }
        --fRemaining;
        fClient.Mail();
        break;
      // A finished message is handled like smtpData, which leads back to the check for the next
      // one.
      case smtpMail: Next(smtpData, 0); break;
      default: Finish(); break;
    }
  }
  void Finish() {
    // The last connection to end, whether by QUIT or by error, stops the event loop and with it
    // the timed run.
    if (--fActive == 0) fLoop.quit();
  }

  Te_SmtpCli fClient;
  const QStringList& fBody;
  int& fRemaining;
  int& fFailed;
  int& fActive;
  QEventLoop& fLoop;
};

// Arguments: connections, message count, message size in bytes, personalized (1) or not.
void BM_SmtpClientToSink(benchmark::State& State) {
  App();
  const int connections = static_cast<int>(State.range(0));
  const int count = static_cast<int>(State.range(1));
  const int bytes = static_cast<int>(State.range(2));
  const bool personalized = State.range(3) != 0;
  const QStringList body = Body(bytes);
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  for (auto _ : State) {
    int remaining = count, failed = 0, active = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Sender>> senders;
    for (int i = 0; i < connections; ++i)
      senders.push_back(std::make_unique<Sender>(sink, body, personalized, remaining, failed, active, loop));
    // Ends a stalled run after 600,000 ms, ten minutes, when no sender would stop the loop.
    QTimer limit;
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(600000);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    // A remaining count above zero means messages that no connection took up, as when all
    // connections failed early or the limit struck.
    if (failed > 0 || remaining > 0) State.SkipWithError("messages failed");
    // Personalized runs are left out because they share connections, count and size with the fixed
    // ones and would overwrite their rates.
    if (!personalized) ClientRates[{connections, count, bytes}] = count / seconds;
    State.SetIterationTime(seconds);
    State.counters["messages_per_s"] = count / seconds;
  }
}

// Arguments: connections, message count, message size in bytes.
void BM_SmtpSourceToSink(benchmark::State& State) {
  App();
  const int connections = static_cast<int>(State.range(0));
  const int count = static_cast<int>(State.range(1));
  const int bytes = static_cast<int>(State.range(2));
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  double rate = 0;
  for (auto _ : State) rate = RunSmtpSource(State, sink, connections, count, bytes);
  State.counters["messages_per_s"] = rate;
  // Nothing is found when the client benchmark did not run with these arguments, for example under
  // a filter; the comparison is then left out.
  const auto client = ClientRates.find({connections, count, bytes});
  if (client != ClientRates.end() && rate > 0) {
    State.counters["client_messages_per_s"] = client->second;
    State.counters["client_to_source_ratio"] = client->second / rate;
  }
}

}  // namespace

// The client runs first, so each smtp-source line can show the ratio.
BENCHMARK(BM_SmtpClientToSink)
    ->ArgNames({"conn", "msgs", "bytes", "personal"})
    ->Args({1, 10000, 5 * 1024, 0})
    ->Args({8, 10000, 5 * 1024, 0})
    ->Args({1, 2000, 10 * 1024, 0})
    ->Args({8, 2000, 10 * 1024, 0})
    ->Args({1, 10000, 5 * 1024, 1})
    ->Args({8, 10000, 5 * 1024, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The arguments must repeat those of the client's fixed-body runs, since the rates are matched by
// all three numbers.
BENCHMARK(BM_SmtpSourceToSink)
    ->ArgNames({"conn", "msgs", "bytes"})
    ->Args({1, 10000, 5 * 1024})
    ->Args({8, 10000, 5 * 1024})
    ->Args({1, 2000, 10 * 1024})
    ->Args({8, 2000, 10 * 1024})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
