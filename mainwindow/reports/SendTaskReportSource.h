#pragma once

#include <QList>

#include "importexport/reports/SendingReport.h"
#include "tasks/SendTaskProperties.h"
#include "tasks/SendingReportOutput.h"

class TdmML;
class TdlgSendTaskProperties;
struct TPDFReportStyle;
struct TReportSettings;

// The sending report's view of a task window: the task's properties, the
// window's progress charts and its recipient list, restricted through the
// window's status filter.
class TSendTaskReportSource : public ISendingReportSource {
public:
  TSendTaskReportSource(TdlgSendTaskProperties& Window, TdmML& DM, const TSendTaskPropertySettings& Settings);

  TSendingReportSummary Summary() override;
  TReportChart ProgressPie() override;
  TReportChart ProgressBar() override;
  int SelectRecipients(TSendingReportPage Page, int MaxRows) override;
  TSendingReportRecipient Recipient(int Index) override;
  QImage StatusImage(int Status) override;
  QString TableName() override;

private:
  TdlgSendTaskProperties& fWindow;
  TdmML& fDM;
  TSendTaskPropertySettings fSettings;
  QList<TSendingReportRecipient> fRows;
};

// The page of the report page box's caption ("Overview", "Recipients",
// "Respondents", "Unsubscribers", "Bounces").
TSendingReportPage SendingReportPageNamed(const QString& Page);

// The request of the task window: the report written to its file, or its
// page drawn as the paint area's background.
bool OutputSendingReport(const TSendingReportRequest& Request, TdmML& DM, const TReportSettings& Settings,
                         const TPDFReportStyle& Style, const TSendTaskPropertySettings& PropertySettings);
