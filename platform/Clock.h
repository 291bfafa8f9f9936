#pragma once

#include <QDateTime>
#include <chrono>
#include <cstdint>

// Where the program reads the current time. Everything that asks for "now"
// goes through GetClock(), so tests can fix the time with SetClock.
class TClock {
public:
  virtual ~TClock() = default;
  // The current local date and time.
  virtual QDateTime Now() const = 0;
  // A millisecond count that only moves forward, for intervals and throttles;
  // its origin is arbitrary. By default the milliseconds of Now().
  virtual std::uint64_t TickCount() const { return static_cast<std::uint64_t>(Now().toMSecsSinceEpoch()); }
};

// The operating system's clock.
class TSystemClock : public TClock {
public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
  std::uint64_t TickCount() const override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
};

// A clock that stands still at a set time until it is moved.
class TFixedClock : public TClock {
public:
  explicit TFixedClock(QDateTime now) : fNow(std::move(now)) {}
  QDateTime Now() const override { return fNow; }
  void Set(const QDateTime& now) { fNow = now; }

private:
  QDateTime fNow;
};

// The clock in use: the system clock unless one was installed.
const TClock& GetClock();
// Installs a clock (not owned; it must outlive its use); nullptr restores the
// system clock.
void SetClock(const TClock* clock);
// The installed clock's tick count.
inline std::uint64_t GetTickCount() { return GetClock().TickCount(); }
