#include "mainwindow/HomePageSettings.h"

#include <QApplication>

#include "gui/dialogs/dlgGraphSettings.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

void ShowHomePageSettings(Tfrmmain& Window) {
  TSettingsRecords& r = Window.Settings().Records();
  TChartSettings& c = r.Charts;
  TGraphSettings g;
  g.ShowActivity = c.HomePageShowActivityGraph;
  g.ActivityBar1 = c.MainChartBarColor1;
  g.ActivityBar2 = c.MainChartBarColor2;
  g.MinActivityY = c.MainChartMinYValue;
  g.ShowSending = c.HomePageShowSendingGraph;
  g.SendingBar1 = c.SendingChartBarColor1;
  g.SendingBar2 = c.SendingChartBarColor2;
  g.MinSendingY = c.SendingChartMinYValue;
  g.ShowGroups = c.HomePageShowGroupsGraph;
  g.MaxGroups = c.HomePageGroupsMaxGroups;
  g.RecentActivityDays = c.MainChartRecentActivityDays;
  g.TimeScale = c.MainChartTimeScale;
  g.WeekCount = c.MainChartWeekCount;
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &Window;
  if (!ShowGraphSettings(g, r.Database.DisableStatistics, owner)) return;
  c.HomePageShowActivityGraph = g.ShowActivity;
  c.MainChartBarColor1 = g.ActivityBar1;
  c.MainChartBarColor2 = g.ActivityBar2;
  c.MainChartMinYValue = g.MinActivityY;
  c.HomePageShowSendingGraph = g.ShowSending;
  c.SendingChartBarColor1 = g.SendingBar1;
  c.SendingChartBarColor2 = g.SendingBar2;
  c.SendingChartMinYValue = g.MinSendingY;
  c.HomePageShowGroupsGraph = g.ShowGroups;
  c.HomePageGroupsMaxGroups = g.MaxGroups;
  c.MainChartRecentActivityDays = g.RecentActivityDays;
  c.MainChartTimeScale = g.TimeScale;
  c.MainChartWeekCount = g.WeekCount;
  UpdateHomePage(Window, true);
}

void InstallHomePageSettingsCommand(Tfrmmain& Window) {
  Window.Ribbon().SetItemHandler(QStringLiteral("Home Page Settings..."), [&Window] { ShowHomePageSettings(Window); });
}
