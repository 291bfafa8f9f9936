#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "importexport/reports/ReportDocument.h"

struct TReportSettings;

// Tables of the group report are capped at this many rows.
constexpr int kMaxGroupReportRows = 500;

// One group of the group list page.
struct TGroupReportRow {
  QString Group, Membership, Created, LastActivity;
};

// One row of the activity or sending query: its period fields and sums.
struct TGroupPeriodRow {
  TDateTime Year = 0;  // the year (time scale 4) or the period's first day
  int Month = 0;       // year x 100 + month
  int Quarter = 0;     // year x 10 + quarter
  qint64 Subscribes = 0, Unsubscribes = 0, Bounces = 0, Movement = 0, Deletes = 0;
};

// The charts' time scales ([Charts] StatsChartsTimeScale).
enum TChartTimeScale { ctsDay = 0, ctsWeek = 1, ctsMonth = 2, ctsQuarter = 3, ctsYear = 4 };

// What the group report reads of the list and the statistics view.
class IGroupReportSource {
public:
  virtual ~IGroupReportSource() = default;
  virtual bool GroupExists(const QString& Group) = 0;  // deleted groups included
  // The property lines of the list ('' Group) or the group.
  virtual QStringList SummaryLines(const QString& Group) = 0;
  // The group pie with the group's slice pulled out.
  virtual TReportChart GroupPie(const QString& Group) = 0;
  // The membership and activity views set to the list or the group; false
  // when the view has no item for the group.
  virtual bool SelectMembership(const QString& Group) = 0;
  virtual bool SelectActivity(const QString& Group) = 0;
  virtual TReportChart MembershipChart() = 0;
  virtual TReportChart ActivityChart() = 0;
  virtual TReportChart SendingChart() = 0;
  virtual QString MembershipListText() = 0;
  // The groups in the order of their member counts, at most Max.
  virtual QList<TGroupReportRow> GroupRows(int Max) = 0;
  virtual QList<TGroupPeriodRow> ActivityRows(const QString& Group) = 0;
  virtual QList<TGroupPeriodRow> SendingRows() = 0;
  virtual int TimeScale() = 0;
  virtual bool AllowMemberSending() = 0;
  // The group's history as "date///text" lines by date, at most Max.
  virtual QStringList HistoryLines(const QString& Group, int Max) = 0;
  // The view as it was before the report.
  virtual void Restore() = 0;
};

// "Day", "Month", "Quarter", "Year", else "Week".
QString GroupTimeScaleName(int TimeScale);
// The period of a query row as the time scale labels it.
QString GroupPeriodLabel(int TimeScale, const TGroupPeriodRow& Row);
// The header and the four value columns of the activity or sending rows.
QStringList GroupActivityHeader(bool Sending, bool MemberSending);
QStringList GroupActivityValues(bool Sending, bool MemberSending, const TGroupPeriodRow& Row);

// The whole list ('' Group) or one group into Job.FileName; a missing
// group ends in the failure box and no file.
bool CreateGroupReport(const TReportJob& Job, const TReportSettings& Settings, IGroupReportSource& Source,
                       const QString& Group, const QString& Title);
