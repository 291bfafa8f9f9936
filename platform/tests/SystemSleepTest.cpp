#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "platform/SystemSleep.h"

namespace {

// The screen-saver service of the test: it answers Inhibit with a cookie and
// keeps every call it received.
class ScreenSaverService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
  QStringList Calls() {
    QMutexLocker lock(&fMutex);
    return fCalls;
  }

public slots:
  uint Inhibit(const QString& App, const QString& Reason) {
    QMutexLocker lock(&fMutex);
    fCalls << "Inhibit " + App + ": " + Reason;
    return ++fCookie;
  }
  void UnInhibit(uint Cookie) {
    QMutexLocker lock(&fMutex);
    fCalls << QStringLiteral("UnInhibit %1").arg(Cookie);
  }

private:
  QMutex fMutex;
  QStringList fCalls;
  uint fCookie = 40;
};

// A private session bus (dbus-daemon) for the life of the object.
class PrivateSessionBus {
public:
  PrivateSessionBus() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) return;
    fProcess.start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!fProcess.waitForStarted(5000)) return;
    QElapsedTimer wait;
    wait.start();
    while (!fProcess.canReadLine() && wait.elapsed() < 10000) fProcess.waitForReadyRead(200);
    address = QString::fromUtf8(fProcess.readLine()).trimmed();
  }
  ~PrivateSessionBus() {
    fProcess.terminate();
    fProcess.waitForFinished(5000);
  }
  QString address;

private:
  QProcess fProcess;
};

TEST(SystemSleepTest, TheInhibitionIsTakenAndGivenBackThroughTheScreenSaverService) {
  PrivateSessionBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no private session bus: dbus-daemon could not be started";
  // The service answers on a connection of its own, in a thread of its own,
  // so that the inhibitor's blocking calls reach it.
  QThread thread;
  thread.start();
  ScreenSaverService service;
  service.moveToThread(&thread);
  QDBusConnection serviceBus = QDBusConnection::connectToBus(bus.address, "screensaver-service");
  ASSERT_TRUE(serviceBus.isConnected()) << serviceBus.lastError().message().toStdString();
  ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/ScreenSaver", &service, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(serviceBus.registerService("org.freedesktop.ScreenSaver"));

  QStringList log;
  SetSystemSleepLog([&](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  {
    TSystemSleep sleep(MakeDBusSleepInhibitor(bus.address, false));
    EXPECT_TRUE(sleep.AllowSleep());
    sleep.SetAllowSleep(false);
    sleep.SetAllowSleep(false);  // no change: nothing is asked again
    EXPECT_EQ(service.Calls(), QStringList{"Inhibit Quorvant: A message delivery is due soon"});
    sleep.SetAllowSleep(true);
    EXPECT_EQ(service.Calls().value(1), "UnInhibit 41");
    sleep.SetAllowSleep(false);
  }  // going away allows sleep again
  EXPECT_EQ(service.Calls().size(), 4);
  EXPECT_EQ(service.Calls().value(3), "UnInhibit 42");
  EXPECT_EQ(log.first(), "UpdateAllowSleep: DISABLE Sleep");
  EXPECT_EQ(log.value(1), "UpdateAllowSleep: Allow Sleep");
  SetSystemSleepLog({});
  serviceBus.unregisterService("org.freedesktop.ScreenSaver");
  QDBusConnection::disconnectFromBus("screensaver-service");
  thread.quit();
  thread.wait();
}

TEST(SystemSleepTest, WithoutAnyServiceNothingHappensAndOneLineIsLogged) {
  PrivateSessionBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no private session bus: dbus-daemon could not be started";
  QStringList log;
  SetSystemSleepLog([&](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  {
    TSystemSleep sleep(MakeDBusSleepInhibitor(bus.address, false));
    sleep.SetAllowSleep(false);
    sleep.SetAllowSleep(true);
    sleep.SetAllowSleep(false);
  }
  SetSystemSleepLog({});
  EXPECT_EQ(log.filter("No power service").size(), 1) << log.join("\n").toStdString();
}

}  // namespace

#include "SystemSleepTest.moc"
