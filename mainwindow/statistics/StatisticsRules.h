#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "foundation/DateRoutines.h"

// The rules of the statistics view that need no widget: the period shown,
// the commands' states per page, the grids' cell texts and export callbacks,
// the membership series, the chart titles and the report names.

// Pages of the view's page control.
enum TStatsPage { spGroups = 0, spGroupCloud = 1, spActivity = 2, spMembership = 3, spSending = 4, spMemberDetail = 5 };

// ---- period

// The first day shown for a period ending on End at time scale Scale
// (GetStatsChartsDays days before End).
TDateTime StatsPeriodStart(TDateTime End, int Scale);
// End moved by half a period (whole days, rounded down), forward or back.
TDateTime MoveStatsPeriodEnd(TDateTime End, int Scale, bool Forward);
// End lowered to Now when it lies later.
TDateTime StatsPeriodEndUpTo(TDateTime End, TDateTime Now);
// "Previous Period" and "Next Period" on the time-series pages: the start
// lies after the first statistics date; today's whole-day part lies after End.
bool StatsPreviousEnabled(TDateTime End, int Scale, TDateTime FirstStatsDate);
bool StatsNextEnabled(TDateTime End, TDateTime Now);

// ---- pages and commands

// Grid name, graph name and title of a page (used in captions).
struct TStatsPageNames {
  QString Grid;
  QString Graph;
  QString Title;
};
TStatsPageNames StatsPageNames(int Page);

// The chart settings the view reads and changes ([Charts] of "Settings.ini").
struct TStatsChartFlags {
  int TimeScale = 1;
  int Style = 0;
  int PieStyle = 0;
  bool VerticalLabels = false;
  bool ShowLegends = true;
  bool ShowBounces = true;
  bool ShowAdminDeletes = true;
  bool ShowSendBounces = true;
  bool ShowSendResponses = true;
  bool StackColumns = false;
};

// What decides the statistics commands.
struct TStatsCommandState {
  int Page = 0;
  TDateTime PeriodEnd = 0;
  TDateTime FirstStatsDate = 0;
  TDateTime Now = 0;
  TStatsChartFlags Flags;
  int MembershipEntry = 0;          // index of the membership combo
  bool MemberDetailDateField = false;  // page 5: a date field is analysed
  int MemberDetailType = 2;         // page 5: the display type's index
};

// The change of one command; unset parts stay as they are.
struct TStatsActionChange {
  std::optional<bool> Visible;
  std::optional<bool> Enabled;
  std::optional<bool> Checked;
  std::optional<QString> Caption;
  bool operator==(const TStatsActionChange&) const = default;
};
using TStatsActionChanges = QMap<QString, TStatsActionChange>;

// The states of the main window's statistics commands on a page.
TStatsActionChanges StatisticsActionStates(const TStatsCommandState& S);

// The setting, command, series and grid column a toggle works on.
struct TStatsToggleTarget {
  QString Setting;  // the [Charts] key
  QString Action;
  QString Series;
  QString Column;
  bool operator==(const TStatsToggleTarget&) const = default;
};
// Show Bounces: the activity page's bounce removals on page 2, else the
// sending page's undeliverables.
TStatsToggleTarget BouncesToggleTarget(int Page);
TStatsToggleTarget DeletesToggleTarget();
TStatsToggleTarget ResponsesToggleTarget();
// The flag of Flags a target's setting names.
bool& StatsToggleFlag(TStatsChartFlags& Flags, const QString& Setting);

// ---- grid cells

// "Members": blank for -1, else with thousands separators.
QString StatsMembersText(qint64 Members);
// A count with its share of the members: "12 (3%)"; the count alone when
// either is 0 (or the members are unknown).
QString StatsCountText(qint64 Count, qint64 Members);
// The movement signed, with its share of the members before it.
QString StatsMovementText(qint64 Movement, qint64 Members);
// The image of a row: 123 for a rise, 124 for a fall, -1 for none.
int StatsMovementImage(qint64 Movement);
// The sending grid's image.
constexpr int kStatsSendingImage = 115;

// ---- export callbacks of the activity and sending grids

// Column is the grid column's name (or '' for a plain field), Field its field.
bool StatsExportColumnWanted(int Page, int Scale, const QString& Column, const QString& Field);
// The caption written for a column; GridCaption is its grid caption.
QString StatsExportCaption(int Page, int Scale, const QString& Column, const QString& Field,
                           const QString& GridCaption);
// The text written for a cell of Field.
QString StatsExportCellText(const QString& Column, const QString& Field, const QString& Text);

// ---- activity grid query

// The period field of a time scale ("Date", "Week", "Month", "Quarter", "Year").
QString StatsPeriodField(int Scale);
// The query of the activity and sending grids; TableName is the quoted
// statistics table.
QString StatsActivityGridSQL(const QString& TableName, int GroupID, int Scale);

// ---- membership chart

// The entries of the membership combo: seven fixed ones, then every group
// name after five blanks.
QStringList MembershipDisplayEntries(const QStringList& GroupNames);
// The entry drawn: the blank entry and "Specific Group" fall back to 0.
int MembershipEntryShown(int Entry);
// Entries 1 to 4 draw several groups.
bool IsMultiGroupMembershipEntry(int Entry);
// The style the membership lines are drawn in: several groups stay flat (0).
int MembershipLineStyle(int Entry, int Style);
// One line of the membership chart: its title and group (-1 the list; 0
// with a name the group of that name).
struct TMembershipSeries {
  QString Title;
  int GroupID = 0;
  bool operator==(const TMembershipSeries&) const = default;
};
// The lines of an entry. GroupsByCount: the live groups, largest first,
// as (name, ID). EntryText is the entry's text.
std::vector<TMembershipSeries> MembershipSeries(int Entry, const QString& EntryText,
                                                const std::vector<std::pair<QString, int>>& GroupsByCount);
// The group of a single-group entry (index above 6, leading blanks removed).
QString MembershipEntryGroup(int Entry, const QString& EntryText);

// ---- chart titles

QString ActivityChartTitle(const QString& GroupName);
QString MembershipChartTitle(const QString& EntryText);

// ---- reports

// ReportTitle for GroupName ('' the whole list of DatabaseName).
QString GroupReportTitle(const QString& GroupName, const QString& DatabaseName);
// The report file in Folder: the group (or "List") as a plain name, made
// unique with the date and time.
QString GroupReportFileName(const QString& Folder, const QString& GroupName, TDateTime Now);
