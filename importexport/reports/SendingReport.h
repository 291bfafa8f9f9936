#pragma once

#include <QImage>
#include <QString>

#include "importexport/reports/ReportDocument.h"

struct TReportSettings;

// The pages of the sending report.
enum TSendingReportPage {
  srpSummary = 0,
  srpRecipients = 1,
  srpRespondents = 2,
  srpUnsubscribers = 3,
  srpUndeliverables = 4,
};

// The summary of the task as the report shows it: texts as the task's
// properties give them, counts as numbers.
struct TSendingReportSummary {
  QString TaskName, Subject, Date, ID, Type, Sender, Recipients;
  qint64 Count = 0;
  QString Status, Software, Profile, SendTime, SendSpeed, SendType, BatchType;
  qint64 Total = 0, Sent = 0, Delivered = 0, Responded = 0, Failed = 0, Bounced = 0, Unsubscribed = 0, Skipped = 0,
         Paused = 0;
};

// One recipient row of a list page.
struct TSendingReportRecipient {
  QString Display;     // name and address (the recipients page)
  QString Address;     // the address text (the other list pages)
  QString StatusText;  // the status with its date
  int Status = 0;      // the send status, which picks the status image
};

// What the sending report reads of its task and its window.
class ISendingReportSource {
public:
  virtual ~ISendingReportSource() = default;
  virtual TSendingReportSummary Summary() = 0;
  virtual TReportChart ProgressPie() = 0;
  virtual TReportChart ProgressBar() = 0;
  // Restricts the recipients to those of the page; their count. Only the
  // first MaxRows (0: all) need be kept for Recipient.
  virtual int SelectRecipients(TSendingReportPage Page, int MaxRows) = 0;
  // The selected recipient at Index (0 .. the rows kept - 1).
  virtual TSendingReportRecipient Recipient(int Index) = 0;
  // The image of a send status (may be null).
  virtual QImage StatusImage(int Status) = 0;
  // The table name of the recipients, for the debug log.
  virtual QString TableName() = 0;
};

// The heading, sub-heading and the row limit of a list page from the settings.
QString SendingReportHeading(TSendingReportPage Page);
QString SendingReportSubHeading(TSendingReportPage Page);
int SendingReportRowLimit(const TReportSettings& Settings, TSendingReportPage Page);

// One page of the report. On a canvas without further pages the list stops
// when the page is full.
void OutputSendingReportPage(TReportCanvas& Canvas, ISendingReportSource& Source, int RowLimit,
                             TSendingReportPage Page);

// The summary page and each list page whose count is above 0, into
// Job.FileName; false after the failure box.
bool CreateSendingReport(const TReportJob& Job, const TReportSettings& Settings, ISendingReportSource& Source);
