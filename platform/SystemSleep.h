#pragma once

#include <QString>

#include <functional>
#include <memory>

// Keeps the machine awake while a delivery is near. The inhibitor asks the
// login manager (org.freedesktop.login1 Inhibit on the system bus), else the
// screen saver (org.freedesktop.ScreenSaver Inhibit on the session bus);
// without either it does nothing and writes one debug-log line.
class TSleepInhibitor {
public:
  virtual ~TSleepInhibitor() = default;
  // Takes (false) or gives back (true) the inhibition; errors are ignored.
  virtual void SetInhibited(bool Inhibit) = 0;
};

// The D-Bus inhibitor. SessionBusAddress '' is the user's session bus;
// UseSystemBus tries the login manager first.
std::unique_ptr<TSleepInhibitor> MakeDBusSleepInhibitor(const QString& SessionBusAddress = QString(),
                                                        bool UseSystemBus = true);

// The program's one sleep state.
class TSystemSleep {
public:
  explicit TSystemSleep(std::unique_ptr<TSleepInhibitor> Inhibitor);
  ~TSystemSleep();  // allows sleep again
  bool AllowSleep() const { return fAllowSleep; }
  // Calls UpdateAllowSleep only when the value changes.
  void SetAllowSleep(bool Allow);

private:
  void UpdateAllowSleep(bool Allow);
  std::unique_ptr<TSleepInhibitor> fInhibitor;
  bool fAllowSleep = true;
};

// The program's instance, made on first use with the D-Bus inhibitor.
TSystemSleep& SystemSleep();
// Replaces the program's instance (tests); nullptr goes back to the default.
void SetSystemSleep(std::unique_ptr<TSystemSleep> Sleep);
// Where the sleep state writes its debug-log lines (the foundation installs
// the program's log; platform sits below it).
void SetSystemSleepLog(std::function<void(const QString& Tag, const QString& Text)> Log);
