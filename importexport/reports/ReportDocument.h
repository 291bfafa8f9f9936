#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "importexport/reports/PdfDocumentInformation.h"
#include "importexport/reports/ReportCanvas.h"

struct TReportSettings;

// The document information of a report: the ReportAuthor setting, when not
// empty, replaces Author; with SetInformation the document gets title,
// subject, author and the author as producer, else the title only.
TPdfDocumentInformation InitializePDFPrinter(const QString& Title, const QString& Subject, bool SetInformation,
                                             const QString& Author, const TReportSettings& Settings);

// What a report run needs besides its data.
struct TReportJob {
  QString FileName;
  TReportPageFormat Format;
  TPDFReportStyle Style;
  TPdfDocumentInformation Information;
};

// The failure boxes of the three reports.
extern const QString kSendingReportFailure;
extern const QString kGroupReportFailure;
extern const QString kMemberReportFailure;

// Draws a report into a PDF held in memory, page after page, and writes it
// to Job.FileName in one step (a temporary file beside it renamed into
// place), so a failed run leaves an earlier file intact. Draw may raise;
// any failure shows Failure in an error box and gives false.
bool WritePdfReport(const TReportJob& Job, const QString& Failure, const std::function<void(TReportCanvas&)>& Draw);
