/*
 * Answers a request for one block of report text by asking the member frame for its details with
 * just that block's option set.
 */
#include "mainwindow/reports/MemberFrameReportLines.h"

#include "importexport/reports/ReportCanvas.h"
#include "mainwindow/fraMemberProperties.h"
#include "memberdb/MemberRecordLines.h"

QString TMemberFrameReportLines::GetReportTitle() { return fFrame.GetReportTitle(); }

QStringList TMemberFrameReportLines::GetReportLines(TMemberReportLines Kind, int Max) {
  TMemberRecordOptions o;
  o.Separator = kReportLineSeparator;
  // The report sets its own headings.
  o.WithHeadings = false;
  switch (Kind) {
    case TMemberReportLines::Header: o.IncludeMain = true; break;
    case TMemberReportLines::Address: o.IncludeAddress = true; break;
    case TMemberReportLines::Membership: o.IncludeOther = true; break;
    case TMemberReportLines::Custom: o.IncludeCustomFields = true; break;
    case TMemberReportLines::History: o.IncludeHistory = true; break;
  }
  QStringList lines = fFrame.GetMemberDetails(o);
  // Max limits the history alone: with Max 50 and 80 lines the first 50 stay, 0 leaves none, and a
  // negative Max keeps all.
  if (Kind == TMemberReportLines::History && Max >= 0 && lines.size() > Max) lines = lines.mid(0, Max);
  return lines;
}
