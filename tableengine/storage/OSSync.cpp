/*
 * Wraps a recursive mutex as a critical section and a flag with a condition variable as a
 * manual-reset event. Both are heap objects that the caller frees through the matching routine,
 * once no thread uses them.
 */
#include "tableengine/storage/OSSync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct TCriticalSection {
  std::recursive_mutex Mutex;
};

struct TSignalEvent {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Signalled = false;
};

TCriticalSection* AllocCriticalSection() { return new TCriticalSection; }

// Nothing to prepare: AllocCriticalSection already returns a usable mutex, and FreeCriticalSection
// destroys it.
void InitCriticalSection(TCriticalSection*) {}

void EnterCritical(TCriticalSection* section) { section->Mutex.lock(); }

void LeaveCritical(TCriticalSection* section) { section->Mutex.unlock(); }

void DeleteCritical(TCriticalSection*) {}

void FreeCriticalSection(TCriticalSection*& section) {
  delete section;
  section = nullptr;
}

TSignalEvent* CreateSignalEvent() { return new TSignalEvent; }

bool SignalEvent(TSignalEvent* event) {
  if (!event) return false;
  {
    std::lock_guard<std::mutex> lock(event->Mutex);
    event->Signalled = true;
  }
  // Wakes every waiter, since the flag stays set until ResetSignalEvent clears it.
  event->Changed.notify_all();
  return true;
}

bool ResetSignalEvent(TSignalEvent* event) {
  if (!event) return false;
  std::lock_guard<std::mutex> lock(event->Mutex);
  event->Signalled = false;
  return true;
}

int WaitForSignal(TSignalEvent* event, std::uint32_t timeoutMs) {
  if (!event) return 3;
  std::unique_lock<std::mutex> lock(event->Mutex);
  // Testing the flag under the lock catches a signal sent before the wait and ignores spurious
  // wake-ups.
  auto signalled = [event] { return event->Signalled; };
  if (timeoutMs == kWaitInfinite) {
    event->Changed.wait(lock, signalled);
    return 1;
  }
  return event->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled) ? 1 : 2;
}

void CloseSignalEvent(TSignalEvent*& event) {
  delete event;
  event = nullptr;
}
