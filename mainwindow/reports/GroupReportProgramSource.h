#pragma once

#include <memory>

#include "importexport/reports/GroupReport.h"
#include "memberdb/ListSummary.h"

class QChart;
class QPieSeries;
class TdmML;
class TfraStatistics;

// The history rows of Filter by date as "date///text" lines, at most Max;
// the history table's filter and order are put back.
QStringList ReportHistoryLines(TdmML& DM, const QString& Filter, bool WithAddress, int Max);

// The group report's view of the statistics panel and the member database:
// the panel's membership, activity and sending charts with their choices
// set for the report (and set back after), the database's summary, groups,
// periods and history.
class TGroupReportProgramSource : public IGroupReportSource {
public:
  TGroupReportProgramSource(TfraStatistics& Panel, TdmML& DM, const TListSummarySwitches& Switches, int TimeScale);
  ~TGroupReportProgramSource() override;

  bool GroupExists(const QString& Group) override;
  QStringList SummaryLines(const QString& Group) override;
  TReportChart GroupPie(const QString& Group) override;
  bool SelectMembership(const QString& Group) override;
  bool SelectActivity(const QString& Group) override;
  TReportChart MembershipChart() override;
  TReportChart ActivityChart() override;
  TReportChart SendingChart() override;
  QString MembershipListText() override;
  QList<TGroupReportRow> GroupRows(int Max) override;
  QList<TGroupPeriodRow> ActivityRows(const QString& Group) override;
  QList<TGroupPeriodRow> SendingRows() override;
  int TimeScale() override { return fTimeScale; }
  bool AllowMemberSending() override { return fSwitches.MemberSending; }
  QStringList HistoryLines(const QString& Group, int Max) override;
  void Restore() override;

private:
  int GroupID(const QString& Group);

  TfraStatistics& fPanel;
  TdmML& fDM;
  TListSummarySwitches fSwitches;
  int fTimeScale;
  int fMembershipChoice = -1, fActivityChoice = -1;  // the panel's choices before the report
  std::unique_ptr<QChart> fPie;
};
