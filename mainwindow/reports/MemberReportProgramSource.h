#pragma once

#include "importexport/reports/MemberReport.h"

class TdmML;

// The member report's lines from the member's record and history.
class TMemberRecordReportLines : public IMemberReportLines {
public:
  // Reads the record of MemberID; Found() tells whether there was one.
  TMemberRecordReportLines(TdmML& DM, int MemberID);
  bool Found() const { return fFound; }
  QString GetReportTitle() override { return fTitle; }
  QStringList GetReportLines(TMemberReportLines Kind, int Max) override;

private:
  TdmML& fDM;
  int fMemberID;
  bool fFound = false;
  QString fTitle;
  QStringList fHeader, fAddress, fMembership;
};

// The member's first photo from the database's photo folder; no map and
// no activity chart (the member window's own are not open here).
class TMemberRecordReportImages : public IMemberReportImages {
public:
  TMemberRecordReportImages(TdmML& DM, int MemberID);
  QImage Photo() override { return fPhoto; }
  QImage Map() override { return QImage(); }
  TReportChart ActivityChart() override { return {}; }

private:
  QImage fPhoto;
};
