#include "mainwindow/HomePageRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/NumberRoutines.h"
#include "mainwindow/SettingsRecords.h"

namespace {

int PercentOfWidth(int A, int B) { return int(std::lround(A * double(B) / 100.0)); }

QString ApplyCase(const QString& Format, int CaseMode) {
  if (CaseMode == 0) return Format;
  const QString lower = Format.toLower();
  if (CaseMode != 1 || lower.isEmpty()) return lower;
  return lower.left(1).toUpper() + lower.mid(1);
}

QString Quoted(const QString& S) { return '"' + S + '"'; }

}  // namespace

THomePageLayout ComputeHomePageLayout(const THomePageLayoutInput& In) {
  THomePageLayout L;
  L.Spacing = In.Spacing < 1 ? 7 : In.Spacing;
  L.LeftPanelWidth = std::clamp(In.LeftPanelWidth, 10, 90);
  L.TopPanelHeight = std::clamp(In.TopPanelHeight, 10, 90);
  L.ShowActivity = In.ShowActivity && !In.DisableStatistics;
  L.ShowSending = In.ShowSending && !In.DisableStatistics;
  const int S = L.Spacing;
  L.BaseBorder = 5 * S;
  L.TopLeftBorder = S + 4;
  L.PanelBorder = S;
  const bool both = L.ShowActivity && L.ShowSending;
  const bool either = L.ShowActivity || L.ShowSending;
  L.PieLeftMargin = 5 * S;
  L.PieTopMargin = 0;
  L.ActivityRightMargin = both ? 5 * S : 0;
  L.SendingLeftMargin = both ? 5 * S : 0;
  L.PieBottomMargin = either ? 5 * S : L.PieTopMargin;
  L.BottomVisible = either;
  L.BottomLeftVisible = L.ShowActivity;
  L.BottomRightVisible = L.ShowSending;
  L.BottomSplitterVisible = both;
  L.TopRightVisible = In.ShowGroups;
  L.TopSplitterVisible = In.ShowGroups && !(L.BottomVisible && either);
  L.LabelAreaWidth = std::max(PercentOfWidth(In.TopPanelWidth, L.LeftPanelWidth), In.HeadingWidth + 2 * L.TopLeftBorder);
  L.PieWidth = std::max(In.TopPanelWidth - L.LabelAreaWidth, 0);
  L.SendingPanelWidth =
      L.ShowActivity ? PercentOfWidth(In.BottomPanelWidth, 100 - L.LeftPanelWidth) : In.BottomPanelWidth;
  const int height = L.BottomVisible ? PercentOfWidth(In.PageHeight, L.TopPanelHeight) : In.PageHeight;
  L.TopPanelPixels = std::max(height, In.MovementCaptionBottom + 3 * L.TopLeftBorder);
  L.FolderLabelRight = L.LabelAreaWidth - 8;
  return L;
}

QString HomePageActivityHeading(int Days) {
  if (Days == 1) return QStringLiteral("Activity Today");
  if (Days == 7) return QStringLiteral("Last Seven Days");
  return QStringLiteral("Last %1 Days").arg(Days);
}

QString HomePageMembershipText(int DBRecords, int UniqueRecords, int Groups, bool& Empty) {
  Empty = DBRecords == 0 && UniqueRecords == 0;
  if (Empty) return QStringLiteral("EMPTY DATABASE");
  return QStringLiteral("%1 in %2 Groups").arg(IntToStrSep(UniqueRecords), IntToStrSep(Groups));
}

THomePageFigures HomePageFigures(const TStatsCounters& List, const TStatsCounters& Sending) {
  THomePageFigures F;
  F.Subscribes = FormatStatsSubscribes(List);
  F.Unsubscribes = FormatStatsUnsubscribes(List);
  F.Bounces = FormatStatsBounces(List);
  F.Movement = FormatStatsMovement(List);
  F.AdminSent = IntToStrSep(Sending.Subscribes);
  F.MemberSent = IntToStrSep(Sending.Unsubscribes);
  F.Automated = IntToStrSep(Sending.Movement);
  F.TotalSent = FormatStatsTotal(Sending);
  return F;
}

QString HomePageStatusText(const THomePageStatus& S) {
  const QStringList lines = {QStringLiteral("QUORVANT STATUS:"),
                             QString(),
                             QStringLiteral("Active Database: ") + S.DatabaseName,
                             QStringLiteral("Folder: ") + S.Folder,
                             QStringLiteral("Membership: ") + S.Membership,
                             QStringLiteral("Last Sending: ") + S.LastSending,
                             QStringLiteral("Outbox: ") + S.Outbox,
                             QString(),
                             QString(),
                             QStringLiteral("LAST SEVEN DAYS:"),
                             QString(),
                             QStringLiteral("Subscribes: ") + S.Figures.Subscribes,
                             QStringLiteral("Unsubscribes: ") + S.Figures.Unsubscribes,
                             QStringLiteral("Undeliverables: ") + S.Figures.Bounces,
                             QStringLiteral("Movement: ") + S.Figures.Movement,
                             QStringLiteral("Admin Sent: ") + S.Figures.AdminSent,
                             QStringLiteral("Member: ") + S.Figures.MemberSent,
                             QStringLiteral("Automated Messages: ") + S.Figures.Automated};
  return lines.join(QStringLiteral("\r\n"));
}

QString SelectionDescription(const TSelectionState& S, int Kind, int CaseMode) {
  const auto fmt = [CaseMode](const char* Format) { return ApplyCase(QString::fromUtf8(Format), CaseMode); };
  const QString G = S.CheckedGroups.join(QStringLiteral(", "));
  const int n = int(S.CheckedGroups.size());
  const bool shortForm = Kind == 0;
  if (S.Mode == 4 && S.ShowMembersOfGroups) {
    if (n == 1) {
      if (shortForm) return G;
      return (Kind == 1 ? fmt("Members of ") : fmt("Members of the Group, ")) + Quoted(G);
    }
    if (shortForm) return n > 10 ? fmt("%1 Groups").arg(n) : G;
    if (n > 10 || Kind != 2) return fmt("Members of %1 Selected Groups").arg(n);
    return fmt("Members of the Groups: %1").arg(G);
  }
  if (S.Mode == 4) {
    if (n == 1) {
      if (Kind == 2) return fmt("All Groups Except Members of ") + Quoted(G);
      return fmt("All Groups Except ") + Quoted(G);
    }
    if (shortForm)
      return n > 10 ? fmt("All Mailing List Except %1 Groups").arg(n) : fmt("All Mailing List Except ") + Quoted(G);
    if (n > 10 || Kind != 2) return fmt("All Groups Except Members of %1 Selected Groups").arg(n);
    return fmt("All Groups Except Members of ") + Quoted(G);
  }
  if (S.Mode == 5) {
    if (shortForm) return fmt("Searched Member Selection");
    const QString text = fmt("Members from the Current Search");
    const QString steps = S.SearchSteps.join(' ').trimmed();
    if (Kind == 2 && steps.size() < 60) return QStringLiteral("%1 (%2)").arg(text, steps);
    return text;
  }
  if (S.Mode == 6) return shortForm ? fmt("Custom Filter Selection") : fmt("Members from the Custom Filter");
  return shortForm ? fmt("All Groups") : fmt("All Mailing List Members");
}

TActionChanges HomePageChartActionStates(bool VerticalLabels, bool ShowLegend) {
  TActionChanges c;
  for (const char* name : {"actShowBounces", "actShowDeletes", "actShowResponses"}) c[QLatin1String(name)].Visible = false;
  for (const char* name : {"actTimeScale", "actChartStyle"}) {
    c[QLatin1String(name)].Visible = true;
    c[QLatin1String(name)].Enabled = true;
  }
  c[QStringLiteral("actStackColumns")].Enabled = false;
  c[QStringLiteral("actRotateLabels")].Enabled = true;
  c[QStringLiteral("actRotateLabels")].Checked = VerticalLabels;
  c[QStringLiteral("actShowLegend")].Enabled = true;
  c[QStringLiteral("actShowLegend")].Checked = ShowLegend;
  return c;
}

int HomePageCheckedChartStyle(const TChartSettings& Charts, const TStatsChartSettings& Stats) {
  const bool bars = Charts.HomePageShowActivityGraph || Charts.HomePageShowSendingGraph;
  return bars ? Stats.StatsChartsStyle : Stats.StatsChartsPieStyle;
}

void SetHomePageChartStyle(const TChartSettings& Charts, TStatsChartSettings& Stats, int Style) {
  const quint8 style = quint8(std::clamp(Style, 0, 2));
  // With one bar chart shown the menu marks the bar style, so the choice
  // goes there too.
  if (Charts.HomePageShowActivityGraph || Charts.HomePageShowSendingGraph) Stats.StatsChartsStyle = style;
  if (Charts.HomePageShowGroupsGraph) Stats.StatsChartsPieStyle = style;
}
