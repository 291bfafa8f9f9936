/*
 * Runs the program once per test and drives its main window from a callback. The first test goes
 * through the database properties dialog to the statistics view, the second visits modes 21 to 26
 * and then the home page's chart menu. The callbacks write what they see into locals of the test,
 * which are checked after the run has returned 0. The locals start with values that fail those
 * checks, so a callback that stops early cannot pass unnoticed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/FolderRoutines.h"
#include "gui/memberdb/StatsCharts.h"
#include "gui/memberdb/dlgDBProperties.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HomeChartMenu.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"

namespace {

// The program as a user starts it on a fresh home.
class StatisticsProgramTest : public MainWindowTest {};

TEST_F(StatisticsProgramTest, GraphsOfThePropertiesShowsTheStatisticsAndEditGroupsTheOptions) {
  int modeAfterGraphs = -1;
  bool frameShown = false;
  QString editGroupsDialog;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // "Edit Groups...": a dialog opens over the properties, which stay open.
    QTimer::singleShot(0, [&] {
      auto* properties = qobject_cast<TdlgDBProperties*>(QApplication::activeModalWidget());
      ASSERT_TRUE(properties);
      // Queued before the click, because the click does not return until the modal dialog it opens
      // is closed; the timer fires in that dialog's own event loop, notes its class and rejects
      // it. With no second dialog the name stays empty and the test fails.
      QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        editGroupsDialog = dlg && dlg != properties ? dlg->metaObject()->className() : QString();
        if (auto* d = qobject_cast<QDialog*>(dlg); d && d != properties) d->reject();
      });
      QTest::mouseClick(properties->btnEditGroups, Qt::LeftButton);
      QTest::mouseClick(properties->btnStatistics, Qt::LeftButton);
    });
    Window.findChild<QAction*>("actDBProperties")->trigger();
    QApplication::processEvents();
    modeAfterGraphs = Window.GetCurrentMode();
    frameShown = StatisticsFrame(Window) && StatisticsFrame(Window)->isVisible();
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(editGroupsDialog.isEmpty());
  EXPECT_EQ(modeAfterGraphs, 21);
  EXPECT_TRUE(frameShown);
}

TEST_F(StatisticsProgramTest, EveryOutputCommandOfTheStatisticsAndTheHomeChartMenuHasItsWork) {
  QStringList withoutWork;
  bool saved = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    for (int mode = 21; mode <= 26; ++mode) {
      Window.GoToMode(mode);
      QApplication::processEvents();
      // Checked anew in each mode, so an action without a handler is listed once for every mode
      // that lacks it.
      for (const char* name : {"actPrintStatisticsGraph", "actPrintStatisticsGrid", "actExportStatisticsGraph",
                               "actExportStatisticsGrid", "actStatisticsGroupColumns", "actStatisticsHideEmpty",
                               "actGroupReportSave", "actAllGroupsReportSave"})
        if (!Window.ActionList().HasHandler(QLatin1String(name))) withoutWork << QLatin1String(name);
    }
    // The home chart menu acts on the chart it was opened on.
    Window.GoToMode(0);
    QApplication::processEvents();
    THomePage* home = HomePageOf(Window);
    ASSERT_TRUE(home);
    emit home->chtMainActivity->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = Window.Ribbon().Menu("popMainGraph");
    ASSERT_TRUE(menu);
    for (QAction* item : menu->actions())
      if ((item->text() == "Save Chart to File..." || item->text() == "Print Chart...") && !item->isEnabled())
        withoutWork << item->text();
    menu->close();
    // Read after the menu has closed: the chart must still be remembered then, as the save below
    // depends on it.
    EXPECT_EQ(HomeMenuChart(), home->chtMainActivity);
    const QString picture = QDir(GetTempFolder()).filePath("home-chart.png");
    SaveChartPictureTo(*HomeMenuChart(), picture);
    // QImage is null for a missing file as well as for one it cannot decode, so this proves a
    // readable picture.
    saved = !QImage(picture).isNull();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(withoutWork, QStringList());
  EXPECT_TRUE(saved);
}

}  // namespace
