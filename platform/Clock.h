#pragma once

#include <QDateTime>

// Where the program reads the current time. Everything that asks for "now"
// goes through GetClock(), so tests can fix the time with SetClock.
class TClock {
public:
  virtual ~TClock() = default;
  // The current local date and time.
  virtual QDateTime Now() const = 0;
};

// The operating system's clock.
class TSystemClock : public TClock {
public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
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
