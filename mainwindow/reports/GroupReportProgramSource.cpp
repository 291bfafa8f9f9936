#include "mainwindow/reports/GroupReportProgramSource.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QPieSeries>
#include <QPieSlice>

#include "foundation/NumberRoutines.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/reports/ReportChartImage.h"
#include "mainwindow/statistics/StatisticsData.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/HistoryRows.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The group pie's slices when the groups are many.
constexpr int kReportPieGroups = 12;
const QString kReportOtherGroups = QStringLiteral("Other Groups");

QComboBox* StatisticsCombo(TfraStatistics& Panel, const char* Name) {
  return Panel.findChild<QComboBox*>(QLatin1String(Name));
}

QList<TGroupPeriodRow> ReportPeriodRows(TdmML& DM, int GroupID, int Scale) {
  QList<TGroupPeriodRow> rows;
  for (const TActivityGridRow& r : LoadActivityGridRows(DM, GroupID, Scale)) {
    TGroupPeriodRow p;
    p.Year = Scale == ctsYear ? r.Year : r.Date;
    p.Month = r.Month;
    p.Quarter = r.Quarter;
    p.Subscribes = r.Subscribes;
    p.Unsubscribes = r.Unsubscribes;
    p.Bounces = r.Bounces;
    p.Movement = r.Movement;
    p.Deletes = r.Deletes;
    rows.append(p);
  }
  return rows;
}

// The table's filter and order, put back when the scope ends.
class TReportTableViewKeeper {
public:
  explicit TReportTableViewKeeper(TLORNEXTable& Table)
      : fTable(Table), fFilter(Table.Filter()), fFiltered(Table.Filtered()), fIndex(Table.IndexName()) {}
  ~TReportTableViewKeeper() {
    try {
      fTable.SetFiltered(false);
      fTable.SetFilter(fFilter);
      fTable.SetFiltered(fFiltered);
      fTable.SetIndexName(fIndex);
    } catch (...) {
    }
  }
  TReportTableViewKeeper(const TReportTableViewKeeper&) = delete;
  TReportTableViewKeeper& operator=(const TReportTableViewKeeper&) = delete;

private:
  TLORNEXTable& fTable;
  QString fFilter;
  bool fFiltered;
  QString fIndex;
};

}  // namespace

QStringList ReportHistoryLines(TdmML& DM, const QString& Filter, bool WithAddress, int Max) {
  QStringList lines;
  if (Filter.isEmpty() || Max <= 0) return lines;
  TLORNEXTable& history = *DM.tblHistory;
  TReportTableViewKeeper keep(history);
  history.SetFiltered(false);
  history.SetIndexName(QStringLiteral("ByDate"));
  history.SetFilter(Filter);
  history.SetFiltered(true);
  for (history.First(); !history.Eof() && lines.size() < Max; history.Next())
    lines << ReportLine(DateToShortText(DateTimeField(history, "Date")), GetCurrentHistoryItemText(DM, WithAddress));
  return lines;
}

TGroupReportProgramSource::TGroupReportProgramSource(TfraStatistics& Panel, TdmML& DM,
                                                     const TListSummarySwitches& Switches, int TimeScale)
    : fPanel(Panel), fDM(DM), fSwitches(Switches), fTimeScale(TimeScale) {
  if (QComboBox* c = StatisticsCombo(Panel, "cmbMembershipDisplay")) fMembershipChoice = c->currentIndex();
  if (QComboBox* c = StatisticsCombo(Panel, "cmbGroupActivity")) fActivityChoice = c->currentIndex();
}

TGroupReportProgramSource::~TGroupReportProgramSource() = default;

int TGroupReportProgramSource::GroupID(const QString& Group) { return GetGroupID(*fDM.tblGroups, Group, false, false, true); }

bool TGroupReportProgramSource::GroupExists(const QString& Group) { return ::GroupExists(fDM, Group, true); }

QStringList TGroupReportProgramSource::SummaryLines(const QString& Group) {
  TListSummaryOptions options;
  options.Switches = fSwitches;
  options.IsList = Group.isEmpty();
  if (!options.IsList) {
    const int id = GroupID(Group);
    fDM.tblGroups->SetFiltered(false);
    if (!fDM.tblGroups->Locate(QStringLiteral("Index"), id, 0)) return {};
  }
  return ListSummaryText(GetListSummary(fDM, options), kReportLineSeparator);
}

TReportChart TGroupReportProgramSource::GroupPie(const QString& Group) {
  fPie = std::make_unique<QChart>();
  auto* pie = new QPieSeries(fPie.get());
  FillGroupsPie(fDM, *fPie, *pie, true, kReportPieGroups, fPanel.Settings().Flags.PieStyle);
  QPieSlice* own = nullptr;
  for (QPieSlice* slice : pie->slices()) {
    if (!Group.isEmpty() && slice->label().startsWith(Group)) own = slice;
    if (!own && !Group.isEmpty() && slice->label().startsWith(kReportOtherGroups)) own = slice;
  }
  if (own) own->setExploded(true);
  QChart* chart = fPie.get();
  return [chart](const QSize& Size, int FontScale) { return DrawChartImage(*chart, Size, FontScale); };
}

bool TGroupReportProgramSource::SelectMembership(const QString& Group) {
  QComboBox* combo = StatisticsCombo(fPanel, "cmbMembershipDisplay");
  if (!combo) return false;
  int index = combo->currentIndex();
  if (Group.isEmpty()) {
    if (index < 0 || index > 6) index = 0;
  } else {
    index = combo->findText(QStringLiteral("     ") + Group);
    if (index < 0) return false;
  }
  combo->setCurrentIndex(index);
  fPanel.DrawMembershipChart();
  return true;
}

bool TGroupReportProgramSource::SelectActivity(const QString& Group) {
  QComboBox* combo = StatisticsCombo(fPanel, "cmbGroupActivity");
  if (!combo) return false;
  const int index = Group.isEmpty() ? 0 : combo->findText(Group);
  if (index < 0) return false;
  combo->setCurrentIndex(index);
  fPanel.DrawActivityChart();
  return true;
}

TReportChart TGroupReportProgramSource::MembershipChart() {
  return ChartViewImage(fPanel.findChild<QChartView*>(QStringLiteral("chtMembership")));
}

TReportChart TGroupReportProgramSource::ActivityChart() {
  return ChartViewImage(fPanel.findChild<QChartView*>(QStringLiteral("chtActivity")));
}

TReportChart TGroupReportProgramSource::SendingChart() {
  fPanel.DrawSendingChart();
  return ChartViewImage(fPanel.findChild<QChartView*>(QStringLiteral("chtSending")));
}

QString TGroupReportProgramSource::MembershipListText() {
  QComboBox* combo = StatisticsCombo(fPanel, "cmbMembershipDisplay");
  return combo ? combo->currentText().trimmed() : QString();
}

QList<TGroupReportRow> TGroupReportProgramSource::GroupRows(int Max) {
  QList<TGroupReportRow> rows;
  const int unique = fDM.DatabaseProperties.UniqueRecords;
  TLORNEXTable& groups = *fDM.tblGroups;
  for (const auto& [name, id] : ActiveGroupsByMemberCount(fDM)) {
    if (rows.size() >= Max) break;
    if (!groups.Locate(QStringLiteral("Index"), id, 0)) continue;
    const int members = groups.FieldByName(QStringLiteral("MemberCount"))->AsInteger();
    rows.append({name,
                 QStringLiteral("%1 (%2%)").arg(IntToStrSep(members)).arg(CalcPercent(members, unique, true)),
                 DateToShortText(DateTimeField(groups, "CreationDate")),
                 DateToShortText(DateTimeField(groups, "LastJoinDate"))});
  }
  return rows;
}

QList<TGroupPeriodRow> TGroupReportProgramSource::ActivityRows(const QString& Group) {
  return ReportPeriodRows(fDM, Group.isEmpty() ? -1 : GroupID(Group), fTimeScale);
}

QList<TGroupPeriodRow> TGroupReportProgramSource::SendingRows() { return ReportPeriodRows(fDM, -99, fTimeScale); }

QStringList TGroupReportProgramSource::HistoryLines(const QString& Group, int Max) {
  return ReportHistoryLines(fDM, GetGroupHistoryFilter(GroupID(Group)), true, Max);
}

void TGroupReportProgramSource::Restore() {
  if (QComboBox* c = StatisticsCombo(fPanel, "cmbMembershipDisplay"); c && fMembershipChoice >= 0)
    c->setCurrentIndex(fMembershipChoice);
  if (QComboBox* c = StatisticsCombo(fPanel, "cmbGroupActivity"); c && fActivityChoice >= 0) c->setCurrentIndex(fActivityChoice);
}
