#pragma once

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include "testsupport/mail/MailTestServers.h"

// One run of smtp-source against the sink: Count messages of Bytes over
// Connections sessions, timed as the iteration's manual time. The rate in
// messages per second (0 when smtp-source failed, which also fails the run).
inline double RunSmtpSource(benchmark::State& State, const qvt::test::SmtpSink& Sink, int Connections, int Count,
                            int Bytes) {
  QProcess source;
  QElapsedTimer clock;
  clock.start();
  source.start(QStringLiteral("/usr/sbin/smtp-source"),
               {"-d", "-s", QString::number(Connections), "-m", QString::number(Count), "-l", QString::number(Bytes),
                "-f", "bench@example.org", "-t", "sink@example.net",
                Sink.Address() + ":" + QString::number(Sink.Port())});
  if (!source.waitForFinished(600000) || source.exitCode() != 0) {
    State.SkipWithError("smtp-source failed");
    return 0;
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  State.SetIterationTime(seconds);
  return Count / seconds;
}
