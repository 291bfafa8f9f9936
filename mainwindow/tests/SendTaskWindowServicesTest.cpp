/*
 * Runs the real program and checks that the task properties panel, the task window and the sending
 * log are wired to it through service hooks. The tests hand a lambda to RunUntilShown, which calls
 * it once from a timer when the main window is visible and then ends the program. The lambdas fill
 * locals that are compared after the run, and a modal window is handled by a zero-delay timer
 * queued before the call that opens it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QBarSeries>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QLayout>
#include <QTimer>

#include <csignal>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "gui/controls/XStringGrid.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SendTaskWindowServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/SendTaskWindowGrid.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "gui/tasks/fraSendTaskProperties.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "tasks/tests/SendTaskRows.h"

namespace {

// The program as a user starts it, with a database holding sending tasks.
class SendTaskWindowServicesTest : public MainWindowTest {
protected:
  // Runs the program; Work runs once its window shows, then the program is
  // asked to end by SIGTERM. The exit code.
  int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    qvt::test::SetupWizardCloser wizard;
    QTimer poll;
    bool done = false;
    // RunProgram blocks in the event loop, so the work has to come from a timer: every 50 ms the
    // slot looks for a visible top-level widget named frmmain, and it returns until there is one.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Tfrmmain* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
      if (!window || done) return;
      // Set before Work, because Work can spin the event loop (processEvents, modal windows) and
      // the next tick would otherwise run it a second time.
      done = true;
      wizard.CloseNow();
      Work(*window);
      // Reached even when an ASSERT in Work fails, since that returns from Work alone.
      raise(SIGTERM);
    });
    poll.start(50);
    const int result = RunProgram();
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
  void TearDown() override {
    // A hook may hold references to a test's locals, and a failed ASSERT skips the reset at the
    // end of the test's own lambda, so it is cleared here as well.
    SetUserMessageHook({});
    SetSendTasksPanelHook({});
    MainWindowTest::TearDown();
  }
  // An administrator task over a new send list of Lines.
  static int AddTask(TdmML& DB, const QString& Name, const QStringList& Lines) {
    // "First news" becomes Firstnews.dat. The list is created, filled and closed under number 0
    // before the task row points to its file, and the next call uses the same number again. The
    // stored recipient count is simply Lines.size(), so a line must stand for one recipient.
    const QString list = DB.DatabaseFolder() + "/" + QString(Name).remove(' ') + ".dat";
    EXPECT_EQ(CreateOrLoadSendMailTable(DB, 0, list, false), list);
    EXPECT_TRUE(AddToSendListFromStrings(DB, 0, Lines, true, TSendListFillOptions{}));
    CloseSendListTable(DB, 0, false);
    return qvt::test::AppendSendTask(DB, Name, kAdminRoleProfileID, MakeTextXMessage(Name, "Hello", "", false), list,
                                     int(Lines.size()));
  }
};

TEST_F(SendTaskWindowServicesTest, ThePropertiesAreaShowsATasksRowsAndPieAndAClickShowsTheBars) {
  QStringList installed, values, slices;
  bool panelBuilt = false, barShown = false, archivedNode = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Installed && (h.Name == "SetSendTaskPropertiesFrameHook" || h.Name == "SetDeleteOldSendingTasksHook" ||
                          h.Name == "SetShowArchivedTasksNodeHook" || h.Name == "SetRecipientBounceHook"))
        installed << h.Name;
    archivedNode = bool(MainWindowHooks().HasArchivedTasks);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int task = qvt::test::AppendSendTask(*db, "Spring news", kAdminRoleProfileID,
                                               MakeTextXMessage("Spring", "Hello", "", false), "spring.dat", 400);
    ASSERT_TRUE(LocateSendTask(*db, task));
    // Edits the record that LocateSendTask has just made current. The counts have to agree: 90
    // delivered and 10 failed make the 100 sent.
    EditRecord(*db->tblSendTasks, [](TLORNEXTable& t) {
      t.FieldByName("RecipientSent")->SetAsInteger(100);
      t.FieldByName("RecipientSentSuccess")->SetAsInteger(90);
      t.FieldByName("RecipientSentFailure")->SetAsInteger(10);
    });
    auto* area = Window.findChild<QWidget*>("pnlProperties");
    ASSERT_NE(area, nullptr);
    const TSendTaskPropertiesFrame frame = CreateSendTaskPropertiesFrame(area);
    auto* panel = qobject_cast<TfraSendTaskProperties*>(frame.Widget);
    ASSERT_NE(panel, nullptr);
    panelBuilt = true;
    area->setVisible(true);
    area->layout()->addWidget(panel);
    Window.resize(1280, 720);
    frame.LoadTask(task);
    QApplication::processEvents();
    auto* grid = panel->findChild<TXStringGrid*>("sgdSendingTask");
    ASSERT_NE(grid, nullptr);
    // Rows of the value column: name, subject, recipients, progress as a count and progress as a
    // percentage (100 / 400 = 25%).
    for (int r : {0, 1, 6, 12, 13}) values << grid->Cells(1, r);
    for (QPieSlice* s : panel->PieSeries()->slices()) slices << QStringLiteral("%1=%2").arg(s->label()).arg(s->value());
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-fraSendTaskProperties.png"), "PNG"));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(QVT_BUILD_DIR "/fraSendTaskProperties.png"), "PNG"));
    // Read before the click, so barShown needs a real change from pie to bars; settings that start
    // with bars fail the test instead of passing by chance.
    const bool wasPie = Window.Settings().Records().Display.ShowSendProgressAsPie;
    QTest::mouseClick(panel->findChild<QChartView*>("chtProgressPie")->viewport(), Qt::LeftButton);
    barShown = wasPie && !Window.Settings().Records().Display.ShowSendProgressAsPie &&
               panel->findChild<QChartView*>("chtProgressBar")->isVisible();
    // The clean-up's deletion of old tasks reaches the open database.
    EXPECT_TRUE(DeleteOldSendingTasks(3));
    EXPECT_TRUE(LocateSendTask(*db, task));
    delete panel;
  });
  EXPECT_EQ(result, 0);
  // Collected in the order ProgramServiceHooks() lists them, so the order counts along with the
  // names.
  EXPECT_EQ(installed, QStringList({"SetDeleteOldSendingTasksHook", "SetRecipientBounceHook",
                                    "SetSendTaskPropertiesFrameHook", "SetShowArchivedTasksNodeHook"}));
  EXPECT_TRUE(archivedNode);
  EXPECT_TRUE(panelBuilt);
  EXPECT_EQ(values, QStringList({"Spring news", "Spring", "400", "100 of 400", "25%"}));
  // Pending is what is left of the total: 400 - 100 = 300. The other two slices are the stored
  // success and failure counts.
  EXPECT_EQ(slices, QStringList({"Pending=300", "Delivered=90", "Failed=10"}));
  EXPECT_TRUE(barShown);
}

TEST_F(SendTaskWindowServicesTest, TheSummarysLogLinkShowsTheLogAloneInTheTaskWindow) {
  bool installed = false;
  QStringList messages, seen;
  QList<int> pages;
  const int result = RunUntilShown([&](Tfrmmain&) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetShowSendingLogFileHook") installed = h.Installed;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::OK;
    });
    ASSERT_TRUE(QDir().mkpath(db->DatabaseFolder() + "/SendLogs"));
    QFile log(db->DatabaseFolder() + "/SendLogs/run.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly) && log.write("10:00 Sent to ann@example.com\n") > 0);
    log.close();
    // No such file was written, so this call must end in a message and not in a window; the hook
    // above catches the text.
    ShowSendingLogFileHook("missing.log");
    // The timer fires inside the modal window's own event loop, and reject() there lets the call
    // below return. If the active modal is not a task window, "no window" is recorded and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TdlgSendTaskProperties*>(QApplication::activeModalWidget());
      if (!window) {
        seen << "no window";
        return;
      }
      seen << window->windowTitle() << window->findChild<QTextEdit*>("redLogFile")->toPlainText().trimmed();
      pages = window->Pages();
      EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties-log-only.png"), "PNG"));
      window->reject();
    });
    // The stored name is found in the database's "SendLogs" folder.
    ShowSendingLogFileHook("run.log");
    SetUserMessageHook({});
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(messages, QStringList({"The log file could not be found!"}));
  EXPECT_EQ(seen, QStringList({"Sending Log", "10:00 Sent to ann@example.com"}));
  EXPECT_EQ(pages, QList<int>({stpLog}));
}

TEST_F(SendTaskWindowServicesTest, PriorAndNextFollowTheOutboxGrid) {
  QStringList names;
  QList<bool> enabled;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int first = AddTask(*db, "First news", {"ann@example.com", "bob@example.com"});
    AddTask(*db, "Second news", {"cy@example.com"});
    QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), 8);
    ASSERT_TRUE(node);
    Window.ModeTree()->setCurrentItem(node);
    QApplication::processEvents();
    auto* grid = Window.findChild<TrfmSendTasksGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->Refresh();
    ASSERT_TRUE(grid->SelectTask(first));
    // Links the window to this grid. It is passed by address to ShowTaskProperties, so it has to
    // live until that call returns.
    const TSendTaskWindowGrid hold = SendTaskWindowGridOf(*grid);
    // The grid's order decides which task is prior and which next.
    const bool firstOnTop = hold.IsFirst();
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TdlgSendTaskProperties*>(QApplication::activeModalWidget());
      if (!window) {
        names << "no window";
        return;
      }
      // With two tasks, one direction leads from First news to the other: Next when it is on top,
      // Previous when it is below.
      QAction* step = window->Action(firstOnTop ? "actNext" : "actPrevious");
      names << window->findChild<QLineEdit*>("edtName")->text();
      enabled << step->isEnabled() << window->Action("actDeleteTask")->isVisible();
      step->trigger();
      names << window->findChild<QLineEdit*>("edtName")->text();
      // The second task is the last one in that direction, so the same action must now be
      // disabled.
      enabled << step->isEnabled();
      // "1" means that the grid's selection moved along with the window. For an empty selection
      // value(0) yields 0 instead of reading out of range.
      names << QString::number(grid->SelectedTaskIndexes().value(0) == window->TaskID());
      window->reject();
    });
    TLORNEXTable& display = *db->tblSendTasks_Display;
    // Puts the display table on the first task before the window opens; running into Eof means
    // that the task is not in it.
    for (display.First(); !display.Eof() && display.FieldByName("Index")->AsInteger() != first;) display.Next();
    ASSERT_FALSE(display.Eof());
    ShowTaskProperties(&Window, &hold, stlShow, SendTaskWindowServicesOf(Window));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(names, QStringList({"First news", "Second news", "1"}));
  EXPECT_EQ(enabled, QList<bool>({true, true, false}));
}

}  // namespace
