#include "sending/SendingGuards.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<int> gSendCancel{scGoOn};
TDateTime gPausedUntil = 0;

}  // namespace

int SendCancelFlag() { return gSendCancel; }

void SetSendCancelFlag(int Value) { gSendCancel = Value; }

void SetSendingPause(int Minutes) { gPausedUntil = Minutes > 0 ? CurrentDateTime() + Minutes / 1440.0 : 0; }

void ClearSendingPause() { gPausedUntil = 0; }

TDateTime GetSendingPauseEnd() { return gPausedUntil > CurrentDateTime() ? gPausedUntil : 0; }

bool IsSendingPaused() { return GetSendingPauseEnd() > 0; }

int GetSendingPauseMinutes() {
  const TDateTime end = GetSendingPauseEnd();
  return end > 0 ? int(std::floor((end - CurrentDateTime()) * 1440)) : 0;
}
