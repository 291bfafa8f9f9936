#pragma once

#include <QString>
#include <QStringList>

#include "mainwindow/ActionAvailability.h"
#include "memberdb/GroupStatistics.h"

struct TChartSettings;
struct TStatsChartSettings;

// The arithmetic and texts of the home page (mode 0), apart from widgets.

// What the layout is computed from: the [Charts] settings and the sizes of
// the page's panels.
struct THomePageLayoutInput {
  int Spacing = 0;         // HomePageSpacing
  int LeftPanelWidth = 50;  // HomePageLeftPanelWidth, percent
  int TopPanelHeight = 30;  // HomePageTopPanelHeight, percent
  bool ShowActivity = true, ShowSending = true, ShowGroups = true;
  bool DisableStatistics = false;
  int TopPanelWidth = 0;      // inner width of pnlInfoTop
  int BottomPanelWidth = 0;   // inner width of pnlInfoBottom
  int PageHeight = 0;         // inner height of pnlInfoBase
  int HeadingWidth = 0;       // width of lblLast7Days
  int MovementCaptionBottom = 0;  // bottom of the "Movement:" caption in the label panel
};

struct THomePageLayout {
  // The settings as corrected (to be stored back).
  int Spacing = 7, LeftPanelWidth = 50, TopPanelHeight = 30;
  bool ShowActivity = true, ShowSending = true;
  // Border widths.
  int BaseBorder = 35, TopLeftBorder = 11, PanelBorder = 7;
  // Chart margins.
  int PieLeftMargin = 35, PieBottomMargin = 0, PieTopMargin = 0;
  int ActivityRightMargin = 0, SendingLeftMargin = 0;
  // Visibility.
  bool BottomVisible = true, BottomLeftVisible = true, BottomRightVisible = true, BottomSplitterVisible = true;
  bool TopRightVisible = true, TopSplitterVisible = false;
  // Sizes in pixels.
  int LabelAreaWidth = 0, PieWidth = 0, SendingPanelWidth = 0, TopPanelPixels = 0;
  int FolderLabelRight = 0;  // right edge of lblFolder within the label panel
};

// Lays the page out; a spacing below 1 counts as 7, the two percentages are
// kept within 10..90.
THomePageLayout ComputeHomePageLayout(const THomePageLayoutInput& In);
// The period heading: "Activity Today" (1), "Last Seven Days" (7), else
// "Last %d Days".
QString HomePageActivityHeading(int Days);
// "EMPTY DATABASE" (Empty set) when records and unique members are both 0,
// else "%s in %s Groups".
QString HomePageMembershipText(int DBRecords, int UniqueRecords, int Groups, bool& Empty);

// The eight figures under the heading.
struct THomePageFigures {
  QString Subscribes, Unsubscribes, Bounces, Movement;
  QString AdminSent, MemberSent, Automated, TotalSent;
};
THomePageFigures HomePageFigures(const TStatsCounters& List, const TStatsCounters& Sending);

// The labels the status report reads.
struct THomePageStatus {
  QString DatabaseName, Folder, Membership, LastSending, Outbox;
  THomePageFigures Figures;
};
// The plain-text status report, lines joined by CR LF.
QString HomePageStatusText(const THomePageStatus& S);

// What GetSelectionDescription describes.
struct TSelectionState {
  int Mode = 0;
  bool ShowMembersOfGroups = true;  // mode 4: show (not hide) the checked groups
  QStringList CheckedGroups;
  QStringList SearchSteps;  // mode 5
};
// Kind 0 short, 1 and 2 long; CaseMode 0 as is, 1 sentence case, else lower
// case (applied to the format before the names go in).
QString SelectionDescription(const TSelectionState& S, int Kind, int CaseMode);

// The ribbon's chart commands while the home page shows: the statistics
// view's toggles hidden, time scale and style shown and enabled, stacking
// off, labels and legend enabled and checked by their settings.
TActionChanges HomePageChartActionStates(bool VerticalLabels, bool ShowLegend);
// The style the style menu marks on the home page: the pie's while neither
// bar chart is shown, else the bar charts'.
int HomePageCheckedChartStyle(const TChartSettings& Charts, const TStatsChartSettings& Stats);
// A style chosen on the home page: the bar charts' style while either bar
// chart is shown, and the pie's while the groups chart is shown.
void SetHomePageChartStyle(const TChartSettings& Charts, TStatsChartSettings& Stats, int Style);
