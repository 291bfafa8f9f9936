#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "foundation/IniFile.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/tests/MainWindowFixture.h"

namespace {

TEST_F(MainWindowTest, FirstStartCreatesTheDefaultDatabaseAndShowsTheFeaturesView) {
  Start();
  EXPECT_TRUE(dm->DatabaseOpen());
  EXPECT_EQ(dm->DatabaseFolder(), DatabaseFolder());
  for (const char* table : {"qvt_main.dat", "qvt_grps.dat", "qvt_link.dat", "qvt_task.dat", "qvt_blok.dat"})
    EXPECT_TRUE(QFileInfo::exists(DatabaseFolder() + table)) << table;
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(RegValue("DatabasePath"), "%DB%");
  EXPECT_EQ(window->GetCurrentMode(), 1);
  EXPECT_EQ(window->ModeTree()->currentItem()->text(0), "Features");
  ASSERT_NE(window->SidePanels().HelpPanel(), nullptr);
  EXPECT_EQ(window->SidePanels().HelpPanel()->PageIndex(), 0);
  EXPECT_EQ(window->windowTitle(), "Quorvant  - Getting started with Quorvant");
  EXPECT_TRUE(window->ShowCompleted());
  EXPECT_TRUE(window->SettingsReady());
  EXPECT_EQ(gridLayoutReads, 1);
}

TEST_F(MainWindowTest, ALaterStartShowsTheHomeViewWithTheListName) {
  ReturningUser();
  Start();
  EXPECT_EQ(window->GetCurrentMode(), 0);
  EXPECT_EQ(window->windowTitle(), "Quorvant  (Mailing List: My Mailing List)");
  EXPECT_EQ(window->SidePanels().HelpPanel(), nullptr);
}

TEST_F(MainWindowTest, AScriptedCloseRunsTheClosingWorkOnceAndWritesSettingsAndInformation) {
  Start();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ClosingRuns(), 1);
  EXPECT_TRUE(window->ClosingDone());
  EXPECT_TRUE(QFileInfo::exists(IniPath()));
  EXPECT_EQ(QFileInfo(IniPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  TMemIniFile info(DatabaseFolder() + "qvt_info.ddt");
  EXPECT_EQ(info.ReadString("Information", "EditCount", ""), "1");
  EXPECT_EQ(info.ReadString("Information", "DatabaseName", ""), "My Mailing List");
  EXPECT_EQ(info.ReadString("Information", "DBVersion", ""), "1802");
  EXPECT_FALSE(info.ReadString("Information", "CreateDate", "").isEmpty());

  // Closing again, or the closing work called again, does nothing more.
  window->show();
  EXPECT_TRUE(window->close());
  window->FormClose();
  EXPECT_EQ(ClosingRuns(), 1);
  EXPECT_EQ(TMemIniFile(DatabaseFolder() + "qvt_info.ddt").ReadString("Information", "EditCount", ""), "1");
}

TEST_F(MainWindowTest, ASecondRunKeepsTheCreateDateAndCountsItsSave) {
  Start();
  window->close();
  const QString created = TMemIniFile(DatabaseFolder() + "qvt_info.ddt").ReadString("Information", "CreateDate", "");
  Stop();
  Start();
  window->close();
  TMemIniFile info(DatabaseFolder() + "qvt_info.ddt");
  EXPECT_EQ(info.ReadString("Information", "EditCount", ""), "2");
  EXPECT_EQ(info.ReadString("Information", "CreateDate", ""), created);
}

TEST_F(MainWindowTest, ClosingToTheTrayHidesTheWindowAndAfterRestoringItClosesOnce) {
  Start();
  window->SetCloseToTray(true);
  EXPECT_FALSE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->IsTrayIconVisible());
  EXPECT_EQ(ClosingRuns(), 0);

  window->SendToSystemTray(false);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->IsTrayIconVisible());
  EXPECT_EQ(gridLayoutReads, 1);  // showing again is not a first show

  // The end of the desktop session closes even a window that closes to the tray.
  window->WMQueryEndSession();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ClosingRuns(), 1);
  window->SendToSystemTray(true);
  window->SendToSystemTray(false);
  window->WMQueryEndSession();
  EXPECT_EQ(ClosingRuns(), 1);
}

TEST_F(MainWindowTest, HidingAndShowingTheWindowDoesNotRepeatItsFirstShow) {
  Start();
  window->hide();
  window->show();
  window->showMinimized();
  window->showNormal();
  EXPECT_EQ(gridLayoutReads, 1);
  window->close();
  EXPECT_EQ(ClosingRuns(), 1);
}

TEST_F(MainWindowTest, ClosingDuringADeliveryAsksAndYesCancelsTheDelivery) {
  Start();
  window->SetActiveSendingTaskID(7);
  EXPECT_FALSE(window->close());  // the fixture answers No
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "A message is currently being delivered.\r\n\r\nAre you sure you want to exit?");
  EXPECT_EQ(window->SendingStopRequest(), 0);
  EXPECT_EQ(ClosingRuns(), 0);
  {
    MessageRecorder yes(TMessageAnswer::Yes);
    EXPECT_TRUE(window->close());
  }
  EXPECT_EQ(window->SendingStopRequest(), 2);
  EXPECT_EQ(ClosingRuns(), 1);
}

// A data module whose next sending task is due in a set number of seconds.
class DueTaskDataModule : public TMemberDataModule {
public:
  explicit DueTaskDataModule(qint64 seconds) : fSeconds(seconds) {}
  // No task table: the window asks SecondsToNextSendingTask.
  TdmML* MemberDatabase() override { return nullptr; }
  qint64 SecondsToNextSendingTask(int& TaskID) override {
    TaskID = fSeconds < 0 ? 0 : 12;
    return fSeconds;
  }

private:
  qint64 fSeconds;
};

struct DueCase {
  qint64 seconds;
  QString question;  // '' when closing asks nothing
};

class DueTaskTest : public MainWindowTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueTaskTest, ATaskDueWithinADayMakesClosingAskFirst) {
  const DueCase c = GetParam();
  SetMailingListDataModuleFactory([&] { return std::make_unique<DueTaskDataModule>(c.seconds); });
  Start();
  if (c.question.isEmpty()) {
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(ClosingRuns(), 1);
    return;
  }
  EXPECT_FALSE(window->close());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "You have a message scheduled for " + c.question +
                                ".  While Quorvant is closed it will not be sent.\r\n\r\nAre you sure you want to exit?");
  EXPECT_EQ(ClosingRuns(), 0);
  EXPECT_TRUE(window->isVisible());
  MessageRecorder yes(TMessageAnswer::Yes);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(ClosingRuns(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DueTaskTest,
                         ::testing::Values(DueCase{600, "delivery in 10 minutes"}, DueCase{0, "immediate delivery"},
                                           DueCase{2 * 86400, ""}, DueCase{-1, ""}),
                         [](const ::testing::TestParamInfo<DueCase>& info) {
                           return info.param.seconds < 0 ? std::string("None")
                                                         : "In" + std::to_string(info.param.seconds) + "s";
                         });

// Runs the posted events until Count sets were carried out (a bounded number of rounds).
void RunQueuedSets(const QList<QStringList>& Processed, int Count) {
  for (int i = 0; i < 100 && Processed.size() < Count; ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

TEST_F(MainWindowTest, StartUpArgumentsAreQueuedAndCarriedOutOnceInOrder) {
  Start();
  window->DelayedProcessParams("/S", "items.txt", "/TRAY");
  window->DelayedProcessParams("/C", "", "");  // waits behind the first
  window->DelayedProcessParams("", "", "");
  EXPECT_TRUE(processed.isEmpty());
  EXPECT_TRUE(window->PendingParams());
  RunQueuedSets(processed, 2);
  EXPECT_EQ(processed, (QList<QStringList>{{"/S", "items.txt", "/TRAY"}, {"/C", "", ""}}));
  EXPECT_FALSE(window->PendingParams());
  window->DelayedProcessParams("/M", "", "");  // only shows the program
  RunQueuedSets(processed, 3);
  EXPECT_EQ(processed.size(), 2);
}

// A set that arrives while another is carried out (here inside its event
// loop) runs after it, never inside it.
TEST_F(MainWindowTest, ASetArrivingDuringAnotherRunsAfterIt) {
  Start();
  QStringList order;
  MainWindowHooks().ProcessParams = [&](const QString& A, const QString&, const QString&) {
    order << "start " + A;
    if (A == "first.csv") {
      window->DelayedProcessParams("second.csv", "", "");
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    order << "end " + A;
    processed.append(QStringList{A});
  };
  window->DelayedProcessParams("first.csv", "", "");
  RunQueuedSets(processed, 2);
  EXPECT_EQ(order, (QStringList{"start first.csv", "end first.csv", "start second.csv", "end second.csv"}));
}

TEST_F(MainWindowTest, HandOversInQuickSuccessionAreAllCarriedOutAndTheQueueIsBounded) {
  Start();
  window->OneInstanceInstanceStarted({"/C"});
  window->OneInstanceInstanceStarted({"/X"});
  window->OneInstanceInstanceStarted({"first.csv", "/TRAY"});
  RunQueuedSets(processed, 3);
  EXPECT_EQ(processed, (QList<QStringList>{{"/C", "", ""}, {"/X", "", ""}, {"first.csv", "/TRAY", ""}}));
  // Beyond the bound a waiting set is refused, the ones before it kept.
  processed.clear();
  for (int i = 0; i <= Tfrmmain::kMaxPendingParams; ++i)
    window->OneInstanceInstanceStarted({QString("file%1.csv").arg(i)});
  RunQueuedSets(processed, Tfrmmain::kMaxPendingParams + 1);
  ASSERT_EQ(processed.size(), Tfrmmain::kMaxPendingParams);
  EXPECT_EQ(processed.first()[0], "file0.csv");
  EXPECT_EQ(processed.last()[0], QString("file%1.csv").arg(Tfrmmain::kMaxPendingParams - 1));
}

// The running log writes detail entries exactly while [Toolbox]
// DebugDeepLogging asks for them, from the start and after each load.
TEST_F(MainWindowTest, DeepLoggingFollowsTheSettingAtEveryLoad) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[Toolbox]\nDebugDeepLogging=True\n");
  Start();
  ASSERT_NE(window->GetDebugLog(), nullptr);
  EXPECT_TRUE(window->GetDebugLog()->DeepLogging());
  for (const bool deep : {false, true, false}) {
    {
      TMemIniFile ini(IniPath());
      ini.WriteString("Toolbox", "DebugDeepLogging", deep ? "True" : "False");
      ini.UpdateFile();
    }
    QString mode;
    window->LoadSettings(mode);
    EXPECT_EQ(window->GetDebugLog()->DeepLogging(), deep);
    EXPECT_EQ(window->Settings().Records().Debug.DebugDeepLogging, deep);
  }
}

TEST_F(MainWindowTest, AHandOverRestoresTheWindowFromTheTrayUnlessItAsksForTheTray) {
  Start();
  window->SendToSystemTray(true);
  window->OneInstanceInstanceStarted({"/A", "list.eid", "/TRAY"});
  EXPECT_FALSE(window->isVisible());
  Stop();
  Start();
  window->SendToSystemTray(true);
  window->OneInstanceInstanceStarted({"/C"});
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ViewsSelectTheirSidePanelsAndCaptions) {
  QList<bool> dataSources;
  Start();
  window->SidePanels().OnHistoryDataSources = [&](bool on) { dataSources.append(on); };
  window->GoToMode(13);
  TSidePanel* history = window->SidePanels().HistoryLogsPanel();
  ASSERT_NE(history, nullptr);
  window->GoToMode(18);
  EXPECT_EQ(window->SidePanels().HistoryLogsPanel(), history);
  EXPECT_EQ(history->PageIndex(), 5);
  EXPECT_EQ(window->windowTitle(), "Quorvant  - History and Errors");
  window->GoToMode(3);
  EXPECT_EQ(window->SidePanels().HistoryLogsPanel(), nullptr);
  EXPECT_EQ(dataSources, (QList<bool>{false, true}));
  EXPECT_EQ(window->windowTitle(), "Quorvant  (Mailing List: My Mailing List)");
  // The new database holds its example member, which the grid shows.
  EXPECT_EQ(window->StatusPanelText(0), " Mailing list contains 1 members");
  window->GoToMode(8);
  EXPECT_EQ(window->windowTitle(), "Quorvant  - Message Sending Tasks");
  window->GoToMode(24);
  ASSERT_NE(window->SidePanels().StatisticsPanel(), nullptr);
  EXPECT_EQ(window->SidePanels().StatisticsPanel()->PageIndex(), 5);
  EXPECT_EQ(window->SidePanels().SendingTasksPanel(), nullptr);
  window->GoToMode(11);  // no view: nothing changes
  EXPECT_EQ(window->GetCurrentMode(), 24);
}

TEST_F(MainWindowTest, ASavedRemovedMembersViewIsNotRestoredAtStart) {
  ReturningUser("[Defaults]\nAlwaysStartInHome=False\n[Settings]\nCurrentMode=16\nEmailSoftware=1\n");
  Start();
  EXPECT_EQ(window->GetCurrentMode(), 0);
}

TEST_F(MainWindowTest, ASavedViewTextIsRestoredAtStart) {
  ReturningUser("[Defaults]\nAlwaysStartInHome=False\n[Settings]\nCurrentMode=19\nEmailSoftware=1\n");
  Start();
  EXPECT_EQ(window->GetCurrentMode(), 19);
}

TEST_F(MainWindowTest, ViewTextsSelectTheirViewOrNothing) {
  Start();
  window->SetModeFromText("5,Country");
  EXPECT_EQ(window->GetCurrentMode(), 5);
  window->SetModeFromText("abc,3");
  EXPECT_EQ(window->GetCurrentMode(), 5);
  window->SetModeFromText("16");
  EXPECT_EQ(window->GetCurrentMode(), 16);  // after start-up it is restored
}

TEST_F(MainWindowTest, TheModeTreeExpansionIsKeptInTheRegistry) {
  Start();
  FindModeNode(*window->ModeTree(), 12)->setExpanded(true);
  FindModeNode(*window->ModeTree(), 2)->setExpanded(false);
  FindModeNode(*window->ModeTree(), 20)->setExpanded(false);
  Stop();
  EXPECT_EQ(RegValue("HistoryParentNodeExpanded"), "True");
  EXPECT_EQ(RegValue("MailingListNodeExpanded"), "False");
  Start();
  EXPECT_TRUE(FindModeNode(*window->ModeTree(), 12)->isExpanded());
  EXPECT_FALSE(FindModeNode(*window->ModeTree(), 2)->isExpanded());
  EXPECT_TRUE(FindModeNode(*window->ModeTree(), 7)->isExpanded());
  EXPECT_FALSE(FindModeNode(*window->ModeTree(), 20)->isExpanded());
}

}  // namespace
