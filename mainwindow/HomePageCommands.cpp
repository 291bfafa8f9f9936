#include "mainwindow/HomePageCommands.h"

#include <QAction>

#include <algorithm>

#include "mainwindow/ActionList.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/HomePageRules.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

namespace {

void Check(Tfrmmain& Window, const char* Name, bool On) {
  if (QAction* a = Window.findChild<QAction*>(QLatin1String(Name))) {
    a->setCheckable(true);
    a->setChecked(On);
  }
}

}  // namespace

bool RunHomePageChartCommand(Tfrmmain& Window, THomeChartCommand Command, int Tag) {
  if (Window.GetCurrentMode() != 0) return false;
  TSettingsRecords& r = Window.Settings().Records();
  bool reload = false;
  switch (Command) {
    case THomeChartCommand::ShowLegend:
      r.Charts.HomePageGroupsShowLegend = !r.Charts.HomePageGroupsShowLegend;
      break;
    case THomeChartCommand::RotateLabels:
      r.StatsCharts.StatsChartsVerticalLabels = !r.StatsCharts.StatsChartsVerticalLabels;
      reload = true;
      break;
    case THomeChartCommand::TimeScale:
      r.Charts.MainChartTimeScale = std::clamp(Tag, 0, 4);
      reload = true;
      break;
    case THomeChartCommand::ChartStyle: SetHomePageChartStyle(r.Charts, r.StatsCharts, Tag); break;
  }
  UpdateHomePage(Window, reload);
  return true;
}

void ApplyHomePageChartCommands(Tfrmmain& Window) {
  const TSettingsRecords& r = Window.Settings().Records();
  Window.ActionList().Apply(
      HomePageChartActionStates(r.StatsCharts.StatsChartsVerticalLabels, r.Charts.HomePageGroupsShowLegend));
  const int style = HomePageCheckedChartStyle(r.Charts, r.StatsCharts);
  Check(Window, "tbiChart2D", style == 0);
  Check(Window, "tbiChart3D", style == 1);
  Check(Window, "tbiChart3DEnh", style == 2);
  const int scale = r.Charts.MainChartTimeScale;
  Check(Window, "tbiTimeDays", scale == 0);
  Check(Window, "tbiTimeWeeks", scale == 1);
  Check(Window, "tbiTimeMonths", scale == 2);
  Check(Window, "tbiTime3Months", scale == 3);
  Check(Window, "tbiTime12Months", scale == 4);
}
