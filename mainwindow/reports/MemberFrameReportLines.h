#pragma once

#include "importexport/reports/MemberReport.h"

class TfraMemberProperties;

// The member report's title and text blocks as the member frame shows the
// member, unsaved edits included: GetReportTitle, and GetMemberDetails in
// five passes with the report's separator.
class TMemberFrameReportLines : public IMemberReportLines {
public:
  explicit TMemberFrameReportLines(TfraMemberProperties& Frame) : fFrame(Frame) {}
  QString GetReportTitle() override;
  QStringList GetReportLines(TMemberReportLines Kind, int Max) override;

private:
  TfraMemberProperties& fFrame;
};
