/*
 * Turns the program's wish to stay awake into a lock held by a desktop service over D-Bus.
 * TSystemSleep passes on only real changes of state to its inhibitor, which tries the login
 * manager first when allowed to, then the screen saver, and remembers which one granted the lock
 * so that it can be given back there. The instance and the log hook are shared by the whole
 * process.
 */
#include "platform/SystemSleep.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace {

std::function<void(const QString&, const QString&)>& LogHook() {
  static std::function<void(const QString&, const QString&)> hook;
  return hook;
}

void Log(const QString& Text) {
  // Calling an empty std::function throws, so without an installed hook the text is dropped.
  if (LogHook()) LogHook()(QStringLiteral("UpdateAllowSleep"), Text);
}

const QString kAppName = QStringLiteral("Quorvant");
const QString kReason = QStringLiteral("A message delivery is due soon");

// Holds at most one lock. fHeld tells whether there is one, and fScreenSaver whether it is given
// back by cookie or by closing a descriptor.
class TDBusSleepInhibitor : public TSleepInhibitor {
public:
  TDBusSleepInhibitor(QString SessionAddress, bool UseSystemBus)
      : fSessionAddress(std::move(SessionAddress)), fUseSystemBus(UseSystemBus) {}
  ~TDBusSleepInhibitor() override { SetInhibited(false); }

  void SetInhibited(bool Inhibit) override {
    if (!Inhibit) {
      Release();
      return;
    }
    // A second request would overwrite the cookie or descriptor of the first, so it is ignored
    // while a lock is held.
    if (fHeld) return;
    if (fUseSystemBus && InhibitLogin()) return;
    if (InhibitScreenSaver()) return;
    // Logged once per inhibitor. fHeld stays false, so a later request tries the services again.
    if (!fNoBusLogged) {
      fNoBusLogged = true;
      Log(QStringLiteral("No power service on D-Bus: the machine may sleep"));
    }
  }

private:
  QDBusConnection Session() {
    if (fSessionAddress.isEmpty()) return QDBusConnection::sessionBus();
    // One named connection per bus address: a name reused for another bus
    // would hand back the old connection.
    return QDBusConnection::connectToBus(fSessionAddress, QStringLiteral("qvt-sleep-") + fSessionAddress);
  }

  bool InhibitLogin() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << kAppName << kReason << QStringLiteral("block");
    // The caller waits for the answer, up to five seconds, and a failure here is followed by the
    // screen saver's own wait.
    QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid() || !reply.value().isValid()) return false;
    // The lock lasts as long as the descriptor is open, so a copy must outlive the reply.
    fLoginFd = reply.value();
    fHeld = true;
    return true;
  }

  bool InhibitScreenSaver() {
    QDBusConnection bus = Session();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    call << kAppName << kReason;
    QDBusReply<uint> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid()) return false;
    fCookie = reply.value();
    fScreenSaver = true;
    fHeld = true;
    return true;
  }

  void Release() {
    if (!fHeld) return;
    // Cleared before the bus is used, so that a lost connection cannot leave the object stuck as
    // held.
    fHeld = false;
    if (fScreenSaver) {
      fScreenSaver = false;
      // Gives the same connection that took the lock, as both bus lookups return an existing one;
      // the cookie names the request to end.
      QDBusConnection bus = Session();
      if (!bus.isConnected()) return;
      QDBusMessage call = QDBusMessage::createMethodCall(
          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
      call << fCookie;
      bus.call(call, QDBus::Block, 5000);
      return;
    }
    // Closing the descriptor that the login manager handed out ends its lock.
    fLoginFd = QDBusUnixFileDescriptor();
  }

  QString fSessionAddress;
  bool fUseSystemBus;
  bool fHeld = false;
  bool fScreenSaver = false;
  bool fNoBusLogged = false;
  uint fCookie = 0;
  QDBusUnixFileDescriptor fLoginFd;
};

std::unique_ptr<TSystemSleep>& Instance() {
  static std::unique_ptr<TSystemSleep> instance;
  return instance;
}

}  // namespace

std::unique_ptr<TSleepInhibitor> MakeDBusSleepInhibitor(const QString& SessionBusAddress, bool UseSystemBus) {
  return std::make_unique<TDBusSleepInhibitor>(SessionBusAddress, UseSystemBus);
}

TSystemSleep::TSystemSleep(std::unique_ptr<TSleepInhibitor> Inhibitor) : fInhibitor(std::move(Inhibitor)) {}

TSystemSleep::~TSystemSleep() { SetAllowSleep(true); }

void TSystemSleep::SetAllowSleep(bool Allow) {
  // The state starts as allowed, so a first call with true does nothing, and the destructor
  // contacts a service only when sleep is still disabled.
  if (Allow == fAllowSleep) return;
  fAllowSleep = Allow;
  UpdateAllowSleep(Allow);
}

void TSystemSleep::UpdateAllowSleep(bool Allow) {
  Log(Allow ? QStringLiteral("Allow Sleep") : QStringLiteral("DISABLE Sleep"));
  // The sense is reversed here: allowing sleep means not inhibiting. With a null inhibitor the
  // change is only logged.
  if (fInhibitor) fInhibitor->SetInhibited(!Allow);
}

TSystemSleep& SystemSleep() {
  // Also runs after SetSystemSleep(nullptr), which empties the holder.
  if (!Instance()) Instance() = std::make_unique<TSystemSleep>(MakeDBusSleepInhibitor());
  return *Instance();
}

// The replaced instance is destroyed and gives back its lock; references got from SystemSleep
// earlier are no longer valid.
void SetSystemSleep(std::unique_ptr<TSystemSleep> Sleep) { Instance() = std::move(Sleep); }

void SetSystemSleepLog(std::function<void(const QString& Tag, const QString& Text)> Log) {
  LogHook() = std::move(Log);
}
