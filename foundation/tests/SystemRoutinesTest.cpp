/*
 * Tests the wait cursor guard, the mapping of system and connection states to codes, version texts
 * and the handling of exceptions around shutdown. Much of this is process-wide state: the override
 * cursor, the internet state provider, the application name and version, and the exception and log
 * handlers. Tests that install something referring to their own locals or cases must remove it
 * again before they return. The shutdown test runs and quits the real event loop, so its steps
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <stdexcept>

#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/SystemRoutines.h"
#include "foundation/Termination.h"
#include "foundation/VersionRoutines.h"
#include "platform/InternetState.h"

namespace {
Qt::CursorShape CurrentOverride() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::BitmapCursor;  // BitmapCursor stands for none
}
}  // namespace

TEST(Hourglass, RestoresThePreviousCursorHoweverTheOperationEnds) {
  // An I-beam cursor set beforehand gives the guards something visible to return to.
  QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
  {
    THourglass outer = ShowHourglass();
    EXPECT_EQ(CurrentOverride(), Qt::WaitCursor);
    {
      THourglass copy = outer;
      THourglass inner = ShowHourglass();
      EXPECT_EQ(CurrentOverride(), Qt::WaitCursor);
    }
    // The copy and the inner guard have ended, but the outer guard still holds the wait cursor. A
    // copy that released it on its own would bring the I-beam back too early.
    EXPECT_EQ(CurrentOverride(), Qt::WaitCursor);
  }
  EXPECT_EQ(CurrentOverride(), Qt::IBeamCursor);

  const auto longOperation = [] {
    THourglass guard = ShowHourglass();
    throw std::runtime_error("failed half-way");
  };
  // Unwinding destroys the guard inside the lambda, so the cursor is restored without a catch
  // block there.
  EXPECT_THROW(longOperation(), std::runtime_error);
  EXPECT_EQ(CurrentOverride(), Qt::IBeamCursor);
  // Qt stacks override cursors, and this removes the test's own. Finding none afterwards proves
  // that the guards removed as many as they added.
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SystemRoutines, WindowsVersionCodes) {
  struct Case {
    bool nt;
    int major, minor, code;
  };
  // The same numbers mean different systems depending on the NT flag: 4.0 gives 0 without it and 3
  // with it. Combinations without a code of their own, such as 5.2, 6.3 or 11.0, give 10.
  const Case cases[] = {{false, 4, 0, 0},  {false, 4, 10, 1}, {false, 4, 90, 2}, {false, 5, 0, 10},
                        {true, 4, 0, 3},   {true, 5, 0, 4},   {true, 5, 1, 5},   {true, 5, 2, 10},
                        {true, 6, 0, 6},   {true, 6, 1, 7},   {true, 6, 2, 8},   {true, 6, 3, 10},
                        {true, 10, 0, 9},  {true, 11, 0, 10}};
  for (const auto& c : cases) EXPECT_EQ(WindowsVersionCodeOf(c.nt, c.major, c.minor), c.code) << c.major << "." << c.minor;
  // This system reports itself as a current one.
  EXPECT_EQ(GetWindowsVersionName(), "Windows 10");
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_TRUE(IsWindows7OrLater());
  EXPECT_EQ(IsWow64(), false);
}

TEST(SystemRoutines, InternetConnectionType) {
  struct Case {
    TInternetState state;
    int type;
  };
  // A modem wins over a LAN, and a LAN over a proxy. Without a connection the flags do not matter,
  // and a connection with no flags or just the offline flag also gives 0.
  const Case cases[] = {
      {{false, isfLan}, 0},          {{true, 0}, 0},
      {{true, isfModem | isfLan}, 1}, {{true, isfModemBusy}, 1},
      {{true, isfLan | isfProxy}, 2}, {{true, isfProxy}, 3},
      {{true, isfOffline}, 0},
  };
  for (const auto& c : cases) {
    SetInternetStateProvider([&] { return c.state; });
    EXPECT_EQ(GetInternetConnectionType(), c.type) << c.state.Flags;
    EXPECT_EQ(IsInternetConnected(), c.type != 0);
  }
  // The last provider still refers to the local cases array, so it must be dropped before the test
  // ends.
  SetInternetStateProvider({});
}

TEST(VersionRoutines, VersionTexts) {
  QString major, minor;
  SplitVersionDigits("5.3.2", major, minor);
  EXPECT_EQ(major, "5");
  // The parts after the first dot are run together, so 3 and 2 become "32".
  EXPECT_EQ(minor, "32");
  struct Case {
    const char* text;
    int number;
  };
  // The number is the first part times 100 plus two digits from the rest: 5.3 is padded to 530,
  // and 10.12.1 loses its last digit and gives 1012.
  const Case cases[] = {{"5.3.2", 532}, {"5.3", 530}, {"10.12.1", 1012}, {"abc", 0}, {"?.?", 0}, {"7", 700}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(VersionTextToNumber(c.text), c.number) << c.text;
}

TEST(VersionRoutines, OnlyTheProgramFileHasVersionInformation) {
  QCoreApplication::setApplicationName("Quorvant");
  QCoreApplication::setApplicationVersion("5.3.2");
  const QString program = QCoreApplication::applicationFilePath();
  EXPECT_EQ(GetAppProductVersion(), "5.3.2");
  EXPECT_EQ(GetProductVersionStr(program, true), "Quorvant 5.3.2");
  EXPECT_EQ(GetAppVersionStr(), "5.3.2.0");
  EXPECT_EQ(GetVersionInfoValue(program, "Comments"), "?.?");
  // An empty file name stands for the running program.
  EXPECT_EQ(GetVersionNumberOrApp(""), 532);
  EXPECT_EQ(GetMajorVersion(""), 5);
  QString major, minor;
  GetAppVersionParts(major, minor);
  EXPECT_EQ(major + "|" + minor, "5|32");

  // For another file the missing value takes three forms: the "?.?" placeholder, an empty text and
  // the number 0.
  EXPECT_EQ(GetVersionInfoValue("/bin/sh", "ProductVersion"), "?.?");
  EXPECT_EQ(GetFileVersionStr("/bin/sh"), "");
  EXPECT_EQ(GetFileVersionNumber("/bin/sh"), 0);
}

TEST(Termination, ExceptionsAfterTerminationBeganAreLoggedNotShown) {
  QStringList shown, logged;
  // The listener writes to a local list, so it is cleared at the end of the test.
  SetDebugLogListenerForTests([&](const QString& tag, const QString& text) { logged << tag + ": " + text; });
  // With no handler installed yet, the exception goes to the log instead of being lost.
  HandleApplicationException(std::runtime_error("before a display is installed"));
  SetApplicationExceptionHandler([&](const std::exception& e) { shown << QString::fromUtf8(e.what()); });

  HandleApplicationException(std::runtime_error("while running"));
  EXPECT_EQ(shown, QStringList{"while running"});

  InstallTerminateHook();
  // The zero timer fires once the loop runs, so exec returns soon after it starts.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();  // quitting runs the hook

  HandleApplicationException(std::runtime_error("during shutdown"));
  // Installing a handler after termination began must not bring the display back: the next
  // exception is logged too.
  SetApplicationExceptionHandler([&](const std::exception& e) { shown << QString::fromUtf8(e.what()); });
  HandleApplicationException(std::runtime_error("after a new handler"));
  EXPECT_EQ(shown, QStringList{"while running"});
  EXPECT_EQ(logged, (QStringList{"HandleApplicationException: Error: before a display is installed",
                                 "LateExceptionHandler: Error: during shutdown",
                                 "LateExceptionHandler: Error: after a new handler"}));
  EXPECT_TRUE(TerminateCleanlyProc());
  SetDebugLogListenerForTests({});
}
