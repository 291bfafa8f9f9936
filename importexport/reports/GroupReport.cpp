/*
 * Writes the PDF report on a whole list or one group, taking figures and charts from an
 * IGroupReportSource and drawing through a TReportCanvas. CreateGroupReport hands WritePdfReport a
 * lambda that goes section by section: summary, membership, activity, then sending for the list or
 * history for a group. The sections after the summary each start their own page, and only when the
 * settings ask for them. The source keeps a selection, so a Select call comes before the
 * membership or activity chart and Restore comes last.
 */
#include "importexport/reports/GroupReport.h"

#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ProgramSettings.h"

namespace {

// The label and the values of a row in its column order (label, Columns[2],
// Columns[1], Columns[0], Value), each column Width wide.
TReportRow ColumnRow(const QStringList& Cells, int Width, bool Bold) {
  TReportRow row;
  row.Bold = Bold;
  row.Rule = true;
  row.RightAlign = true;
  row.ValueWidth = Width;
  const int values = int(Cells.size()) - 1;
  if (!Cells.isEmpty()) row.Label = Cells.first();
  if (values >= 1) row.Value = Cells.last();
  // The columns count leftwards from Value, so the cells are taken from the back. With the cells
  // L, A, B, C, D, Value is D and Columns[0], [1] and [2] get C, B and A; with one cell fewer,
  // Columns[2] is left as it was.
  for (int c = 0; c + 1 < values && c < 3; ++c) {
    row.Columns[c] = Cells.at(values - 1 - c);
    row.ColumnWidths[c] = Width;
  }
  return row;
}

void DrawGroupActivityRows(TReportCanvas& Canvas, const QList<TGroupPeriodRow>& Rows, int TimeScale, bool Sending,
                           bool MemberSending) {
  const int width = Canvas.Page().Right / 5;
  QStringList header = GroupActivityHeader(Sending, MemberSending);
  header.prepend(QString());
  Canvas.DrawReportRow(ColumnRow(header, width, true));
  int drawn = 0;
  // Runs from the last row to the first, so with more than 500 rows it is those at the front of
  // the list that are left out.
  for (qsizetype i = Rows.size() - 1; i >= 0 && drawn < kMaxGroupReportRows; --i, ++drawn) {
    QStringList cells = GroupActivityValues(Sending, MemberSending, Rows.at(i));
    cells.prepend(GroupPeriodLabel(TimeScale, Rows.at(i)));
    Canvas.DrawReportRow(ColumnRow(cells, width, false));
  }
}

// The chart across the page from the row position down to Bottom, the row
// position moved below it.
void DrawChartDownTo(TReportCanvas& Canvas, const TReportChart& Chart, int Bottom) {
  const TReportPage& page = Canvas.Page();
  // Nothing is drawn when the row position has already reached Bottom: the rectangle would have no
  // height, and SetY could move the position back up over what is there.
  if (Bottom <= Canvas.Y()) return;
  Canvas.DrawChartImage(Chart, QRect(page.Left, Canvas.Y(), page.Right - page.Left, Bottom - Canvas.Y()), 1);
  Canvas.SetY(Bottom);
}

[[noreturn]] void CannotLocate(const QString& Group) { throw EError(QStringLiteral("Cannot locate group: ") + Group); }

}  // namespace

QString GroupTimeScaleName(int TimeScale) {
  switch (TimeScale) {
    case ctsDay: return QStringLiteral("Day");
    case ctsMonth: return QStringLiteral("Month");
    case ctsQuarter: return QStringLiteral("Quarter");
    case ctsYear: return QStringLiteral("Year");
    default: return QStringLiteral("Week");
  }
}

QString GroupPeriodLabel(int TimeScale, const TGroupPeriodRow& Row) {
  // Day and week share the default, since for both Year holds the first day of the period; at the
  // year scale the same field holds the year as a plain number.
  switch (TimeScale) {
    case ctsMonth: return FormatYearMonth(Row.Month);
    case ctsQuarter: return FormatYearQuarter(Row.Quarter);
    case ctsYear: return QString::number(qint64(Row.Year));
    default: return DateToShortText(Row.Year);
  }
}

QStringList GroupActivityHeader(bool Sending, bool MemberSending) {
  if (!Sending)
    return {QStringLiteral("Subscribes"), QStringLiteral("Unsubscribes"), QStringLiteral("Undeliverable"),
            QStringLiteral("Movement")};
  if (MemberSending)
    return {QStringLiteral("Admin Messages"), QStringLiteral("Member Messages"), QStringLiteral("Automated Messages"),
            QStringLiteral("Undeliverable")};
  return {QStringLiteral("Admin Messages"), QStringLiteral("Automated Messages"), QStringLiteral("Undeliverable"),
          QStringLiteral("Responses")};
}

// The sums change their meaning with the query: in sending rows Subscribes holds admin messages,
// Movement automated ones and Deletes responses, while Unsubscribes holds member messages when
// those are shown. Each list must keep the order of GroupActivityHeader, or figures land under the
// wrong heading.
QStringList GroupActivityValues(bool Sending, bool MemberSending, const TGroupPeriodRow& Row) {
  if (!Sending)
    return {IntToStrSep(Row.Subscribes), IntToStrSep(Row.Unsubscribes), IntToStrSep(Row.Bounces),
            IntToStrSigned(Row.Movement)};
  if (MemberSending)
    return {IntToStrSep(Row.Subscribes), IntToStrSep(Row.Unsubscribes), IntToStrSep(Row.Movement),
            IntToStrSep(Row.Bounces)};
  return {IntToStrSep(Row.Subscribes), IntToStrSep(Row.Movement), IntToStrSep(Row.Bounces),
          IntToStrSep(Row.Deletes)};
}

bool CreateGroupReport(const TReportJob& Job, const TReportSettings& Settings, IGroupReportSource& Source,
                       const QString& Group, const QString& Title) {
  const bool wholeList = Group.isEmpty();
  const bool written = WritePdfReport(Job, kGroupReportFailure, [&](TReportCanvas& Canvas) {
    // Raising inside the lambda leaves the failure to WritePdfReport, so the check is made here
    // and not before the call.
    if (!wholeList && !Source.GroupExists(Group)) throw EError(QStringLiteral("Unable to locate group: ") + Group);
    Canvas.UseBodySectionFont();
    Canvas.DrawReportSection(Title, DateToShortText(CurrentDate()), Source.SummaryLines(Group), true, false, QImage(),
                             Source.GroupPie(Group));
    Canvas.EndReportPage();

    TReportPage& page = Canvas.Page();
    const bool groupList = wholeList && Settings.Groups_GroupList;
    if (Settings.Groups_MembershipGraph || groupList) {
      Canvas.StartReportPage();
      if (Settings.Groups_MembershipGraph) {
        Canvas.DrawReportHeading(QStringLiteral("Membership History"), QString(), true);
        if (!Source.SelectMembership(Group)) CannotLocate(Group);
        // The chart runs to the bottom of the page unless the group list follows, which needs the
        // lower half.
        DrawChartDownTo(Canvas, Source.MembershipChart(), groupList ? page.Height / 2 : page.Bottom);
      }
      if (groupList) {
        Canvas.Skip(8);
        Canvas.DrawReportHeading(QStringLiteral("Group Membership"), Source.MembershipListText(), true);
        const int width = page.Right / 4;
        Canvas.DrawReportRow(ColumnRow({QStringLiteral("Group"), QStringLiteral("Membership"),
                                        QStringLiteral("Created"), QStringLiteral("Last Activity")},
                                       width, true));
        const QList<TGroupReportRow> rows = Source.GroupRows(kMaxGroupReportRows);
        // The loop repeats the cap, so a source that returns more than it was asked for still
        // yields 500 rows at most.
        for (qsizetype i = 0; i < rows.size() && i < kMaxGroupReportRows; ++i) {
          const TGroupReportRow& r = rows.at(i);
          Canvas.DrawReportRow(ColumnRow({r.Group, r.Membership, r.Created, r.LastActivity}, width, false));
        }
      }
      Canvas.EndReportPage();
    }

    // Read once, so that the headings and row labels of both sections use the same scale.
    const int scale = Source.TimeScale();
    const QString groupedBy = QStringLiteral("Grouped by ") + GroupTimeScaleName(scale);
    if (Settings.Groups_ActivityGraph || Settings.Groups_ActivityDetail) {
      if (!Source.SelectActivity(Group)) CannotLocate(Group);
      Canvas.StartReportPage();
      Canvas.DrawReportHeading(QStringLiteral("Activity"), groupedBy, true);
      if (Settings.Groups_ActivityGraph) DrawChartDownTo(Canvas, Source.ActivityChart(), page.Bottom / 2);
      if (Settings.Groups_ActivityDetail) {
        Canvas.Skip(8);
        DrawGroupActivityRows(Canvas, Source.ActivityRows(Group), scale, false, false);
      }
      Canvas.EndReportPage();
    }

    if (wholeList && (Settings.Groups_SendingGraph || Settings.Groups_SendingDetail)) {
      Canvas.StartReportPage();
      Canvas.DrawReportHeading(QStringLiteral("Sending"), groupedBy, true);
      if (Settings.Groups_SendingGraph) DrawChartDownTo(Canvas, Source.SendingChart(), page.Bottom / 2);
      if (Settings.Groups_SendingDetail) {
        Canvas.Skip(8);
        DrawGroupActivityRows(Canvas, Source.SendingRows(), scale, true, Source.AllowMemberSending());
      }
      Canvas.EndReportPage();
    }

    if (!wholeList && Settings.Groups_HistoryCount > 0) {
      Canvas.StartReportPage();
      Canvas.DrawReportHeading(QStringLiteral("History"), QString(), false);
      TReportRow pattern;
      pattern.Rule = true;
      // Multiplied before dividing, since 8 / 10 in whole numbers would be 0.
      pattern.ValueWidth = page.Right * 8 / 10;
      Canvas.DrawReportRows(Source.HistoryLines(Group, Settings.Groups_HistoryCount), pattern,
                            Settings.Groups_HistoryCount);
      Canvas.EndReportPage();
    }
  });
  // Stands outside the lambda, so the view is also put back when the report ends with written
  // false.
  Source.Restore();
  return written;
}
