/*
 * Draws one member's report onto the canvas that WritePdfReport hands over with its first page
 * already begun. Title section, address, membership and custom rows run on from that page, while
 * map, activity chart and history each begin a page of their own. Settings decide which parts are
 * fetched from Lines and Images and drawn. EndReportPage merely marks a page as full, so the
 * StartReportPage before a later part is what really turns it.
 */
#include "importexport/reports/MemberReport.h"

#include "foundation/DateRoutines.h"
#include "foundation/ProgramSettings.h"

bool CreateMemberReport(const TReportJob& Job, const TReportSettings& Settings, IMemberReportLines& Lines,
                        IMemberReportImages& Images) {
  return WritePdfReport(Job, kMemberReportFailure, [&](TReportCanvas& Canvas) {
    TReportPage& page = Canvas.Page();
    QImage photo;
    // The photo has to be fetched before the section is drawn, because DrawReportSection places it
    // beside the header lines.
    if (Settings.Member_Photo) {
      Canvas.Skip(14);
      photo = Images.Photo();
    }
    Canvas.UseBodySectionFont();
    Canvas.DrawReportSection(Lines.GetReportTitle(), DateToShortText(CurrentDate()),
                             Lines.GetReportLines(TMemberReportLines::Header, 0), true, true, photo);
    TReportRow address;
    // Values begin 124 points from the page's edge.
    address.ValueWidth = page.Right - page.P(130);
    Canvas.DrawReportRows(Lines.GetReportLines(TMemberReportLines::Address, 0), address);

    TReportRow wrapped;
    wrapped.Wrap = true;
    // Multiplied before dividing, to keep whole-number precision: a right edge of 2383 dots gives
    // 1668.
    wrapped.ValueWidth = page.Right * 7 / 10;
    if (Settings.Member_Information) {
      Canvas.Skip(28);
      Canvas.DrawReportHeading(QStringLiteral("Membership Information"), QString(), true);
      Canvas.DrawReportRows(Lines.GetReportLines(TMemberReportLines::Membership, 0), wrapped);
    }
    if (Settings.Member_CustomFields) {
      const QStringList custom = Lines.GetReportLines(TMemberReportLines::Custom, 0);
      if (!custom.isEmpty()) {
        Canvas.Skip(28);
        Canvas.DrawReportHeading(QStringLiteral("Other Details"), QString(), true);
        Canvas.DrawReportRows(custom, wrapped);
      }
    }
    Canvas.EndReportPage();

    if (Settings.Member_Map) {
      const QImage map = Images.Map();
      // Tested before the page is begun, so a member without a map gets no page holding just a
      // heading.
      if (!map.isNull()) {
        Canvas.StartReportPage();
        Canvas.DrawReportHeading(QStringLiteral("Map"), QString(), true);
        const int top = Canvas.Y() + 28;
        Canvas.DrawFittedImage(map, QRect(page.Left, top, page.Right - page.Left, page.Bottom - top));
        Canvas.EndReportPage();
      }
    }
    if (Settings.Member_Graph) {
      Canvas.StartReportPage();
      Canvas.DrawReportHeading(QStringLiteral("Member Activity"), QString(), true);
      const int top = Canvas.Y() + page.P(14);
      if (page.Bottom > top)
        Canvas.DrawChartImage(Images.ActivityChart(), QRect(page.Left, top, page.Right - page.Left, page.Bottom - top),
                              3);
      Canvas.EndReportPage();
    }
    // The count is switch and limit in one; 0 must not get as far as DrawReportRows, where a limit
    // of 0 means all rows.
    if (Settings.Member_HistoryCount > 0) {
      Canvas.StartReportPage();
      Canvas.DrawReportHeading(QStringLiteral("History"), QString(), true);
      TReportRow history = wrapped;
      history.ValueWidth = page.Right * 8 / 10;
      Canvas.DrawReportRows(Lines.GetReportLines(TMemberReportLines::History, Settings.Member_HistoryCount), history,
                            Settings.Member_HistoryCount);
      Canvas.EndReportPage();
    }
  });
}
