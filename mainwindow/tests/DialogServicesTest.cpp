/*
 * Checks that calls from the lower layers open the real dialogs once InstallDialogServices has
 * run. The first fixture drives the progress window through TProgressServices, with a fixed clock
 * moved by hand and a hook answering the cancel question. The second starts the main window and
 * reaches the dialogs through the program's own service functions. The last test launches the
 * desktop program as a separate process and reads its direct debug log for the list of installed
 * services.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/dlgCustomFieldList.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "gui/dialogs/dlgProgress.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/MainWindowServices.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::WhenShown;
const QDateTime kStart(QDate(2026, 5, 4), QTime(9, 0));

template <class T>
T* Child(QWidget& w, const char* name) {
  // The lookup uses Qt's object name, so renaming a widget in a dialog breaks these tests. A miss
  // is reported with the name before the null pointer goes back to the caller.
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// The progress window as the progress services drive it.
class ProgressWindowTest : public ::testing::Test {
protected:
  ProgressWindowTest() {
    InstallDialogServices();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      questions << text;
      // Reads the bar while the question is still open; afterwards its state has already changed
      // back. The window may be absent, hence the null check.
      if (auto* w = Window()) barDuringQuestion = w->BarState();
      return answer;
    });
  }
  // This body runs before the members are destroyed, so the hook, which captures this object, is
  // gone while the fields it uses still exist.
  ~ProgressWindowTest() override {
    SetUserMessageHook({});
    UninstallDialogServices();
  }
  // Null both when no progress window exists and when it is not the real dialog.
  TdlgProgress* Window() { return dynamic_cast<TdlgProgress*>(services.ProgressWindow()); }
  void Advance(int ms) {
    // `now` and the clock move together, so time passed adds up over several calls without real
    // waiting.
    now = now.addMSecs(ms);
    clock.Set(now);
  }
  // Shows one step out of 200, so position 50 reads as 25%. The last argument allows cancelling.
  // The result is false once the user has cancelled, which is how the running operation learns to
  // stop.
  bool Show(int position, const QString& text = "Line") {
    Advance(1500);
    return services.ShowProgress("Importing Members", text, position, 200, false, true);
  }

  QDateTime now = kStart;
  qvt::test::ScopedFixedClock clock{kStart};
  TProgressServices services;
  QStringList questions;
  // No is the default, so a question a test did not expect cannot cancel the operation.
  TMessageAnswer answer = TMessageAnswer::No;
  TProgressWindow::TState barDuringQuestion = TProgressWindow::psNormal;
};

TEST_F(ProgressWindowTest, CaptionsFollowThePositionAndTheBarItsState) {
  ASSERT_TRUE(Show(50, "Reading <joe@example.com>"));
  TdlgProgress* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "25% Complete");
  EXPECT_EQ(Child<QLabel>(*w, "lblHeading")->text(), "Importing Members - 25% Complete");
  EXPECT_EQ(Child<QLabel>(*w, "lblDetail")->text(), "Reading <joe@example.com>");
  // Under QLabel's default format, text in angle brackets can be taken for markup and disappear;
  // plain text keeps the address visible.
  EXPECT_EQ(Child<QLabel>(*w, "lblDetail")->textFormat(), Qt::PlainText);
  EXPECT_TRUE(Child<QPushButton>(*w, "btnCancelProgress")->isEnabled());
  ASSERT_TRUE(Show(150, "Line 150"));
  EXPECT_EQ(w->windowTitle(), "75% Complete");
  EXPECT_EQ(Child<QLabel>(*w, "lblHeading")->text(), "Importing Members - 75% Complete");
  EXPECT_EQ(w->BarState(), TProgressWindow::psNormal);
  w->resize(420, w->height());
  qvt::test::SaveScreenshot(*w, "dlgProgress.png");
  services.ShowProgressError();
  EXPECT_EQ(w->BarState(), TProgressWindow::psError);
  // The error colour lasts until the next progress call, which puts the bar back to normal.
  ASSERT_TRUE(Show(160));
  EXPECT_EQ(w->BarState(), TProgressWindow::psNormal);
  services.HideProgress(false);
  // Hiding gives up the window, so `w` must not be used from here on.
  EXPECT_EQ(services.ProgressWindow(), nullptr);
}

TEST_F(ProgressWindowTest, CancelQuestionNoRestoresTheBarYesCancels) {
  ASSERT_TRUE(Show(20));
  TdlgProgress* w = Window();
  QTest::mouseClick(Child<QPushButton>(*w, "btnCancelProgress"), Qt::LeftButton);
  EXPECT_EQ(questions, QStringList{"Are you sure you want to cancel processing?"});
  // The bar is paused while the question is open and returns to normal after a No, and the next
  // Show still succeeds.
  EXPECT_EQ(barDuringQuestion, TProgressWindow::psPaused);
  EXPECT_EQ(w->BarState(), TProgressWindow::psNormal);
  EXPECT_TRUE(Show(30));
  answer = TMessageAnswer::Yes;
  QTest::keyClick(w, Qt::Key_Escape);  // Esc is the Cancel button
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(services.OperationCancelled);
  EXPECT_FALSE(Show(40));
}

TEST_F(ProgressWindowTest, ClosingIsRefusedUntilTheCancelIsConfirmed) {
  ASSERT_TRUE(Show(20));
  TdlgProgress* w = Window();
  // QWidget::close returns false when the dialog ignores the close event. The title bar takes the
  // same path as the Cancel button: it asks, and a No keeps the window open.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(questions.size(), 1);
  EXPECT_TRUE(Show(30));
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(w->close());
  EXPECT_EQ(questions.size(), 2);
  EXPECT_FALSE(Show(40));
}

TEST_F(ProgressWindowTest, WithoutCancellingTheTitleBarCloseNeitherAsksNorCloses) {
  Advance(1500);
  // The last argument is false here, so the operation cannot be cancelled: the button is disabled,
  // and closing or Esc is ignored without a question.
  services.ShowProgress("Upgrading Database", "Checking table", 1, 10, false, false);
  TdlgProgress* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Child<QPushButton>(*w, "btnCancelProgress")->isEnabled());
  EXPECT_FALSE(w->close());
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(questions.isEmpty());
}

TEST_F(ProgressWindowTest, ASecondThrottledPumpWithinTwoAndAHalfSecondsProcessesNothing) {
  ASSERT_TRUE(Show(20));
  TdlgProgress* w = Window();
  int delivered = 0;
  QObject receiver;
  // A queued call runs only when events are processed, so `delivered` tells whether a pump really
  // took place.
  const auto post = [&] { QMetaObject::invokeMethod(&receiver, [&] { ++delivered; }, Qt::QueuedConnection); };
  w->Show();  // pumps at once
  post();
  EXPECT_FALSE(w->PumpThrottled());
  EXPECT_EQ(delivered, 0);
  // 2,600 ms after the pump in Show the limit of 2.5 seconds has passed, so the waiting call is
  // delivered. The interval then starts again, and 2,400 ms later the next attempt is refused.
  Advance(2600);
  EXPECT_TRUE(w->PumpThrottled());
  EXPECT_EQ(delivered, 1);
  Advance(2400);
  post();
  EXPECT_FALSE(w->PumpThrottled());
  EXPECT_EQ(delivered, 1);
  // An immediate pump ignores the interval but restarts it.
  w->PumpNow();
  EXPECT_EQ(delivered, 2);
  Advance(2000);
  post();
  EXPECT_FALSE(w->PumpThrottled());  // 2,000 ms after the immediate pump
  // 2,000 + 600 = 2,600 ms since the immediate pump. The refused attempt in between did not
  // restart the interval, or this one would be refused too.
  Advance(600);
  EXPECT_TRUE(w->PumpThrottled());
  EXPECT_EQ(delivered, 3);
}

// The program as it starts: the dialogs answer the lower layers' calls.
class RunningProgramDialogsTest : public MainWindowTest {
protected:
  void TearDown() override {
    UninstallDialogServices();
    MainWindowTest::TearDown();
  }
};

TEST_F(RunningProgramDialogsTest, TheLowerLayersReachTheRealDialogs) {
  Start();
  InstallDialogServices();
  // The list is compared in order, so a newly installed service has to be added here at its place.
  EXPECT_EQ(InstalledDialogServices(),
            (QStringList{"ProgressWindow", "RemovalRecordWindow", "CustomFieldListDialog"}));
  // The member database's progress calls show the progress window.
  EXPECT_TRUE(MainWindow::ShowProgress("Checking Membership", "Checking address 1", 1, 4, false, true));
  // The global call must end up in the progress services owned by the main window, not in a
  // separate instance.
  auto* progress = dynamic_cast<TdlgProgress*>(window->Progress().ProgressWindow());
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->windowTitle(), "25% Complete");
  EXPECT_TRUE(MainWindow::IsProgressShown());
  MainWindow::HideProgress(false);
  EXPECT_FALSE(MainWindow::IsProgressShown());

  // The history services show the removal record.
  WhenShown<TdlgProcessingErrors>([](TdlgProcessingErrors& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Removal record");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  // The handler is registered first because this call does not return until the dialog is closed.
  // The same order holds for the dialogs below.
  HistoryServices().ShowRemovalRecordWindow("joe@example.com", {"*History", "Removed"});

  // The custom field list dialog over the program's database.
  auto* module = dynamic_cast<TMemberDataModule*>(dm.get());
  ASSERT_NE(module, nullptr);
  WhenShown<TdlgCustomFieldList>([](TdlgCustomFieldList& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
  // Leaving with Esc counts as no change and gives false.
  EXPECT_FALSE(ShowCustomFieldListDialog(module->Module(), nullptr));

  // The group commands' word list keeps the typed lines, their order, indents and duplicates.
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Bulk Group Addition");
    EXPECT_EQ(Child<QLabel>(dlg, "lblHeading")->text(), "Groups:");
    EXPECT_EQ(Child<QLabel>(dlg, "lblNote")->text(), "One a line");
    Child<QPlainTextEdit>(dlg, "memItems")->setPlainText("Sports\n  +Tennis\n\nSports");
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  // Four lines were typed and three come back: the blank one is dropped, while the indent and the
  // second "Sports" stay.
  EXPECT_EQ(EditWordList("Bulk Group Addition", "Groups:", "One a line"),
            (QStringList{"Sports", "  +Tennis", "Sports"}));
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
  // Cancelling gives no value at all, which callers can tell from an empty list.
  EXPECT_EQ(EditWordList("Bulk Group Addition", "Groups:", "One a line"), std::nullopt);
}

// The desktop program itself, started offscreen over a fresh home folder,
// reports the dialog services it installed in its debug log.
TEST(RunningProgram, InstallsTheDialogServices) {
  qvt::test::TempDir home;
  const QString root = QString::fromStdString(home.path().string());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points the home and the XDG folders into the temporary folder, so the started program neither
  // reads nor changes the settings of whoever runs the test.
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = root + "/" + var;
    ASSERT_TRUE(QDir().mkpath(folder));
    env.insert(var, folder);
  }
  const QString runtime = root + "/runtime";
  ASSERT_TRUE(QDir().mkpath(runtime));
  // The XDG runtime folder has to be accessible to its owner alone, and Qt warns about other
  // permissions.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(root);
  program.start(QStringLiteral(QVT_DESK_PROGRAM), {"/DEBUG", "/DIRECTDEBUG"});
  ASSERT_TRUE(program.waitForStarted(30000));
  QString line;
  // Polls for at most 600 × 100 ms, about a minute, and stops early once the line is found or the
  // program has ended. The wait also lets QProcess notice that end, so state() stays current.
  for (int i = 0; i < 600 && line.isEmpty() && program.state() == QProcess::Running; ++i) {
    program.waitForFinished(100);
    // Searches the whole temporary tree, so the test does not depend on where below the home the
    // program keeps its logs.
    QDirIterator it(root, {"DirectDebugLog.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && line.isEmpty()) {
      QFile log(it.next());
      if (!log.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray& l : log.readAll().split('\n'))
        if (l.contains("[InstallDialogServices]")) line = QString::fromUtf8(l);
    }
  }
  // A termination request while the first start's setup wizard is open waits
  // on the wizard's cancel question, so the program is ended outright.
  program.kill();
  program.waitForFinished(10000);
  EXPECT_TRUE(line.contains("Installed: ProgressWindow, RemovalRecordWindow, CustomFieldListDialog"))
      << line.toStdString();
}

}  // namespace
