#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace qvt::test {

// Runs the event loop until Done() holds or TimeoutMs have passed; whether
// Done() held. Unlike QTest::qWaitFor, which sleeps 10 ms between rounds of
// events, the loop waits in the event dispatcher, so what other threads post
// to this one runs at once: the browser engine hands every step of a page
// load through this thread, and a sleep per step made a load take seconds.
template <class TDone>
bool WaitInEventLoop(TDone Done, int TimeoutMs) {
  if (Done()) return true;
  const QDeadlineTimer deadline(TimeoutMs, Qt::PreciseTimer);
  bool done = false;
  QEventLoop loop;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    done = Done();
    if (done || deadline.hasExpired()) loop.quit();
  });
  poll.start(5);
  loop.exec();
  return done;
}

// Runs the event loop for Ms milliseconds, as QTest::qWait does, without
// its sleeps between rounds of events.
inline void RunEventLoopFor(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace qvt::test
