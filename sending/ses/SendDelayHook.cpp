#include "sending/ses/SendDelayHook.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "foundation/ServiceRegistry.h"
#include "sending/SendingGuards.h"

namespace {

TServiceHook<int(QWidget*, int, bool)>& Hook() {
  static TServiceHook<int(QWidget*, int, bool)> hook{"SetDelaySendingOfNextMessageHook", "the stagger wait window"};
  return hook;
}

[[maybe_unused]] const bool gRegistered = (Hook(), true);

}  // namespace

void SetDelaySendingOfNextMessageHook(TSendDelayWindow Function) { Hook().Set(std::move(Function)); }

int DelaySendingOfNextMessage(QWidget* Owner, int Seconds, bool AllowSkip) {
  if (Hook().Provided()) return Hook()(Owner, Seconds, AllowSkip);
  if (Seconds <= 0) return 1;
  QDeadlineTimer deadline(qint64(Seconds) * 1000);
  while (!deadline.hasExpired()) {
    if (SendCancelFlag() == scAbort) return 2;
    if (SendCancelFlag() == scPause) return 111;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  return 1;
}
