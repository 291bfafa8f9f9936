#pragma once

#include "foundation/ColorRoutines.h"

// The values of "Home Page Settings" ([Charts]) and its rules, apart from
// its window: the recent-activity items and what enables which control.

struct TGraphSettings {
  bool ShowActivity = true;             // HomePageShowActivityGraph
  TColor ActivityBar1 = 0x00FF4848;     // MainChartBarColor1
  TColor ActivityBar2 = 0x00A00000;     // MainChartBarColor2
  int MinActivityY = 0;                 // MainChartMinYValue
  bool ShowSending = true;              // HomePageShowSendingGraph
  TColor SendingBar1 = 0x004F9D00;      // SendingChartBarColor1
  TColor SendingBar2 = 0x00376F00;      // SendingChartBarColor2
  int MinSendingY = 0;                  // SendingChartMinYValue
  bool ShowGroups = true;               // HomePageShowGroupsGraph
  int MaxGroups = 10;                   // HomePageGroupsMaxGroups
  int RecentActivityDays = 7;           // MainChartRecentActivityDays
  int TimeScale = 1;                    // MainChartTimeScale: the item of "Group graph columns by:"
  int WeekCount = 52;                   // MainChartWeekCount
};

// "Today", "Last 7 days", "Last 14 days", "Last 30 days" stand for 1, 7,
// 14 and 30 days; any other stored number shows "Last 7 days".
int RecentActivityIndex(int Days);
int RecentActivityDays(int Index);

struct TGraphEnabling {
  bool ActivityBox = true, ActivityControls = true;  // the switch; its colours and minimum
  bool SendingBox = true, SendingControls = true;
  bool GroupsControls = true;
};
// While statistics are off both time graphs and their controls are
// disabled, whatever their switches; otherwise each graph's controls follow
// its switch.
TGraphEnabling GraphEnablingOf(bool StatisticsDisabled, bool Activity, bool Sending, bool Groups);
