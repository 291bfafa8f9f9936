#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "importexport/reports/ReportDocument.h"

struct TReportSettings;

// The sets of lines of a member report.
enum class TMemberReportLines { Header, Address, Membership, Custom, History };

// The report's texts of one member: each set as "label///value" lines.
class IMemberReportLines {
public:
  virtual ~IMemberReportLines() = default;
  virtual QString GetReportTitle() = 0;
  // The lines of Kind; History at most Max lines (Max is ignored for the others).
  virtual QStringList GetReportLines(TMemberReportLines Kind, int Max) = 0;
};

// The pictures of a member report; each may be null.
class IMemberReportImages {
public:
  virtual ~IMemberReportImages() = default;
  virtual QImage Photo() = 0;
  // The map of the member's address; null when none can be captured.
  virtual QImage Map() = 0;
  virtual TReportChart ActivityChart() = 0;
};

// The member report into Job.FileName; false after the failure box.
bool CreateMemberReport(const TReportJob& Job, const TReportSettings& Settings, IMemberReportLines& Lines,
                        IMemberReportImages& Images);
