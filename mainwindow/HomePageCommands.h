#pragma once

class Tfrmmain;

// The ribbon's chart commands while the home page (mode 0) shows; the
// statistics views have their own (StatisticsServices.h).
enum class THomeChartCommand { ShowLegend, RotateLabels, TimeScale, ChartStyle };

// Carries out Command on the home page and redraws it: the legend flips
// HomePageGroupsShowLegend (no reload), the labels flip
// StatsChartsVerticalLabels (reload), Tag sets MainChartTimeScale (0..4,
// reload) or the chart style (0..2, no reload). False, doing nothing,
// outside mode 0.
bool RunHomePageChartCommand(Tfrmmain& Window, THomeChartCommand Command, int Tag);
// The chart commands' states and the time-scale and style menus' check
// marks for the home page.
void ApplyHomePageChartCommands(Tfrmmain& Window);
