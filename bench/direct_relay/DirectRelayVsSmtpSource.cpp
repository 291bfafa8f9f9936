// 10,000 messages of about 5 KB through the direct-delivery driver in relay
// mode over 8 connections to smtp-sink on loopback (recipients from a list,
// the body built once, each connection kept for many messages as
// smtp-source's are), beside smtp-source sending the same count, size and
// connections to the same sink. Prints both rates and their ratio.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "bench/support/BenchProgram.h"
#include "bench/support/SmtpSource.h"
#include "sending/direct/DirectDelivery.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

constexpr int kCount = 10000;
constexpr int kConnections = 8;
constexpr int kBytes = 5 * 1024;

double gDriverRate = 0;

QString Body() {
  QString body = QStringLiteral("Dear member,\r\n\r\n");
  for (int i = 0; body.size() < kBytes - 40; ++i)
    body += QStringLiteral("Line %1 of the club's news, plain text to fill five kilobytes.\r\n")
                .arg(i, 4, 10, QLatin1Char('0'));
  return body + QStringLiteral("Regards,\r\nthe club\r\n");
}

TMailSendServices MailServices() {
  TMailSendServices s;
  s.Settings = [] { return TMailSendSettings{}; };
  return s;
}

void BM_DirectRelayToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  QStringList recipients;
  for (int i = 0; i < kCount; ++i) recipients << QStringLiteral("member%1@example.net").arg(i);
  for (auto _ : State) {
    TdmMailSend mail(MailServices());
    TDirectDelivery d(mail, nullptr);
    d.OnDebug = [](const QString&, const QString&) {};
    // "Minimize reconnections for faster delivery": each connection carries
    // many messages, as smtp-source's sessions do.
    TDirectDeliveryOptions options;
    options.PersistentMultiSMTPSend = true;
    d.SetOptions(options);
    d.InitializeSettings(false, QString(), sink.Address(), QString(), {"Club", "club@example.org"}, {}, kConnections,
                         30, 60, false, false, 0);
    d.SetRelayConnection(QString::number(sink.Port()), QString(), QString(), atAuthNone, smtpTlsNone);
    d.SetRecipients(false, recipients, QString(), {}, {}, {}, 0, 0, 2, 1);
    d.SetMessage(MakeTextXMessage(QStringLiteral("Club news"), Body(), QString(), false), {}, false);
    // The run ends when the driver says so, as the window closes on
    // OnFinished, not at the next tick of the row clock.
    QEventLoop loop;
    d.OnFinished = [&](bool) { loop.quit(); };
    QElapsedTimer clock;
    clock.start();
    d.StartSending();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      d.Tick();
      if (d.Finished()) loop.quit();
    });
    tick.start(1000);
    if (!d.Finished()) loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    State.SetIterationTime(seconds);
    gDriverRate = kCount / seconds;
    if (d.SuccessCount() != kCount) State.SkipWithError("the driver did not deliver every message");
  }
  State.counters["messages_per_s"] = gDriverRate;
}

void BM_SmtpSourceToSink(benchmark::State& State) {
  qvt::test::SmtpSink sink({}, QStringLiteral("127.0.0.1"), false);
  double rate = 0;
  for (auto _ : State) rate = RunSmtpSource(State, sink, kConnections, kCount, kBytes);
  State.counters["messages_per_s"] = rate;
  if (gDriverRate > 0 && rate > 0) {
    State.counters["driver_to_source_ratio"] = gDriverRate / rate;
    std::printf("Direct-delivery driver (relay, %d connections): %.0f messages/s, smtp-source: %.0f messages/s, "
                "driver/smtp-source %.2f\n",
                kConnections, gDriverRate, rate, gDriverRate / rate);
  }
}

}  // namespace

BENCHMARK(BM_DirectRelayToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtpSourceToSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
