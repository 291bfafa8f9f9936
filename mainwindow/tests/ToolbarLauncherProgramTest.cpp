#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <functional>

#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "outlook/FolderMailStore.h"

namespace {

// Spins the event loop until Done holds or a minute has passed; whether it held.
bool WaitFor(const std::function<bool()>& Done) {
  QEventLoop loop;
  QTimer poll, bound;
  bool held = Done();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Done()) {
      held = true;
      loop.quit();
    }
  });
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (held) return true;
  poll.start(20);
  bound.setSingleShot(true);
  bound.start(60000);
  loop.exec();
  return held;
}

// The program as a user runs it, and the toolbar's launcher started beside
// it as the toolbar's buttons start it; the desktop program lies in a folder
// whose name holds blanks and quotes, as EXEPath names it.
class ToolbarLauncherProgramTest : public MainWindowTest {
protected:
  // Runs the program; once it shows, Prepare, then the launcher with the
  // action and the EntryIDs Prepare gave, then waits until Arrived holds.
  // The launcher's error output.
  QString RunLauncher(const QString& Action, const std::function<QStringList()>& Prepare,
                      const std::function<bool()>& Arrived) {
    const QString folder = Path("Quorvant \"Desk\" 17");
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::link(QStringLiteral(QVT_DESK_PROGRAM), folder + "/QvtDesk"));
    QString errors;
    bool arrived = false;
    const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain&) {
      // The running program has named itself; the toolbar is to start the copy above.
      SetRegValue("EXEPath", folder + "/QvtDesk");
      MessageRecorder recorder;
      const QStringList args = QStringList{Action} + Prepare();
      QProcess launcher;
      QEventLoop loop;
      QObject::connect(&launcher, &QProcess::finished, &loop, &QEventLoop::quit);
      QTimer::singleShot(60000, &loop, &QEventLoop::quit);
      launcher.start(QStringLiteral(QVT_TOOLBAR_LAUNCHER), args);
      loop.exec();
      EXPECT_EQ(launcher.state(), QProcess::NotRunning) << "the launcher did not end";
      EXPECT_EQ(launcher.exitCode(), 0);
      errors = QString::fromLocal8Bit(launcher.readAllStandardError());
      arrived = WaitFor(Arrived);
      texts = recorder.texts;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(arrived) << "the hand-over never arrived";
    EXPECT_FALSE(errors.contains("An error was encountered launching")) << errors.toStdString();
    return errors;
  }
  bool LogHas(const QString& Start) const {
    for (const QString& l : log)
      if (l.startsWith(Start)) return true;
    return false;
  }
  QStringList texts;  // the program's message boxes while the hand-over ran
};

TEST_F(ToolbarLauncherProgramTest, ShowProgramBringsTheRunningWindowForward) {
  RunLauncher("110", [] { return QStringList(); }, [this] { return LogHas("OneInstanceInstanceStarted: Start"); });
  EXPECT_FALSE(LogHas("ProcessParams: Start"));  // "/M" only brings the window forward
}

TEST_F(ToolbarLauncherProgramTest, CheckForNewStartsAListMailCheck) {
  RunLauncher("150", [] { return QStringList(); }, [this] { return LogHas("ProcessParams: End"); });
  EXPECT_TRUE(LogHas("ProcessParams: Start: /C"));
  // A fresh home has no list account: the check's first step says so.
  EXPECT_TRUE(texts.contains("You have not specified a mailing list message retrieval account.  You can do this "
                             "under File > Options, Email Processing."))
      << texts.join("|").toStdString();
}

TEST_F(ToolbarLauncherProgramTest, SendToSelectionHandsBothItemsOverThroughAListFileTheProgramDeletes) {
  QStringList ids;
  QStringList received;
  const auto prepare = [&] {
    PMailSession ns = OpenFolderMailClient(QString())->GetNameSpace("MAPI");
    for (const char* sender : {"anna@example.org", "ben@example.org"}) {
      PMailItem m = ns->GetDefaultFolder(olFolderInbox)->CreateItem(olMailItem);
      m->SetProperty("Subject", "Hello");
      m->SetProperty("SenderEmailAddress", sender);
      m->Save();
      ids << m->EntryID();
    }
    SetMailClientItemSendersHook([&](const QStringList& EntryIDs) {
      received = EntryIDs;
      return QStringList();
    });
    return ids;
  };
  RunLauncher("130", prepare, [&] { return !received.isEmpty(); });
  EXPECT_EQ(ids.size(), 2);
  EXPECT_EQ(received, ids);
  EXPECT_TRUE(QDir(GetTempFolder()).entryList({"~EIDTEMP*"}, QDir::Files | QDir::System).isEmpty());
  EXPECT_TRUE(texts.contains("No addresses were found in the selection")) << texts.join("|").toStdString();
}

}  // namespace
