#pragma once

#include <cstdint>

// Critical sections and manual-reset events of the engine's operating-system
// layer. Critical sections may be entered again by the thread holding them.

struct TCriticalSection;
struct TSignalEvent;

// A new critical section, ready to use.
TCriticalSection* AllocCriticalSection();
// Prepares, enters, leaves and retires a critical section made by AllocCriticalSection.
void InitCriticalSection(TCriticalSection* section);
void EnterCritical(TCriticalSection* section);
void LeaveCritical(TCriticalSection* section);
void DeleteCritical(TCriticalSection* section);
// Frees the critical section and clears the pointer.
void FreeCriticalSection(TCriticalSection*& section);

// Holds a critical section for the length of a scope.
class TCriticalSectionGuard {
public:
  explicit TCriticalSectionGuard(TCriticalSection* section) : fSection(section) { EnterCritical(fSection); }
  ~TCriticalSectionGuard() { LeaveCritical(fSection); }
  TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
  TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

private:
  TCriticalSection* fSection;
};

constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFF;

// A new manual-reset event, not signalled.
TSignalEvent* CreateSignalEvent();
// Sets or resets the event; false for no event.
bool SignalEvent(TSignalEvent* event);
bool ResetSignalEvent(TSignalEvent* event);
// Waits up to timeout ms (kWaitInfinite: no limit): 1 signalled, 2 timed out,
// 3 no event (0, abandoned, never happens here).
int WaitForSignal(TSignalEvent* event, std::uint32_t timeoutMs);
// Frees the event and clears the pointer.
void CloseSignalEvent(TSignalEvent*& event);
