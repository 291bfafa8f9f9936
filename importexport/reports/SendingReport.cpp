/*
 * Draws the campaign sending report, either as one page on a canvas the caller supplies or as a
 * whole PDF file. CreateSendingReport draws the summary first, then asks SendingReportRowLimit for
 * each list page and leaves out those with no rows allowed. Both routes go through
 * OutputSendingReportPage, which has the source select the page's recipients and then fetches them
 * one by one. The source keeps that selection between calls, so a page must be finished before the
 * next one is selected.
 */
#include "importexport/reports/SendingReport.h"

#include "foundation/DebugLogHook.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ProgramSettings.h"

namespace {

void OutputSendingReportSummary(TReportCanvas& Canvas, ISendingReportSource& Source) {
  const TSendingReportSummary s = Source.Summary();
  Canvas.UseBodySectionFont();
  Canvas.DrawReportSection(QStringLiteral("Campaign Sending Report"), s.TaskName,
                           {ReportLine(QStringLiteral("Subject"), s.Subject), ReportLine(QStringLiteral("Date"), s.Date),
                            ReportLine(QStringLiteral("ID"), s.ID), ReportLine(QStringLiteral("Type"), s.Type),
                            ReportLine(QStringLiteral("Sender"), s.Sender),
                            ReportLine(QStringLiteral("Recipients"), s.Recipients),
                            ReportLine(QStringLiteral("Count"), IntToStrSep(s.Count))},
                           true, true, QImage(), Source.ProgressPie());
  Canvas.Skip(28);
  Canvas.DrawReportSection(QStringLiteral("Technical"), QString(),
                           {ReportLine(QStringLiteral("Status"), s.Status),
                            ReportLine(QStringLiteral("Software"), s.Software),
                            ReportLine(QStringLiteral("Profile"), s.Profile),
                            ReportLine(QStringLiteral("Send Time"), s.SendTime),
                            ReportLine(QStringLiteral("Send Speed"), s.SendSpeed),
                            ReportLine(QStringLiteral("Send Type"), s.SendType),
                            ReportLine(QStringLiteral("Batch Type"), s.BatchType)},
                           true, true, QImage(), Source.ProgressBar());
  Canvas.Skip(28);
  Canvas.DrawReportHeading(QStringLiteral("Results"), QString(), true);
  // The total is its own base; the rows below are measured against the same s.Total, so 199 sent
  // of 200 shows as 99%.
  Canvas.DrawReportCountRow(QStringLiteral("Total"), s.Total, s.Total, false);
  const std::pair<const char*, qint64> counts[] = {
      {"Sent", s.Sent},
      {"Delivered", s.Delivered},
      {"Responded", s.Responded},
      {"Undeliverable (Failed)", s.Failed},
      {"Undeliverable (Bounced)", s.Bounced},
      {"Unsubscribed", s.Unsubscribed},
      {"Skipped", s.Skipped},
      {"Paused", s.Paused},
  };
  for (const auto& [label, count] : counts) Canvas.DrawReportCountRow(QString::fromLatin1(label), count, s.Total, true);
}

}  // namespace

QString SendingReportHeading(TSendingReportPage Page) {
  switch (Page) {
    case srpRecipients: return QStringLiteral("Recipients");
    case srpRespondents: return QStringLiteral("Respondents");
    case srpUnsubscribers: return QStringLiteral("Unsubscribers");
    case srpUndeliverables: return QStringLiteral("Undeliverable");
    case srpSummary: break;
  }
  return QStringLiteral("Campaign Sending Report");
}

QString SendingReportSubHeading(TSendingReportPage Page) {
  switch (Page) {
    case srpRecipients: return QStringLiteral("All recipients of campaign");
    case srpRespondents: return QStringLiteral("Recipients that responded to campaign");
    case srpUnsubscribers: return QStringLiteral("Recipients that unsubscribed during campaign");
    case srpUndeliverables: return QStringLiteral("Recipients undeliverable during campaign");
    case srpSummary: break;
  }
  return QString();
}

// The summary has no rows and gives 0, which CreateSendingReport would take as a page to leave
// out; it therefore draws the summary without asking here.
int SendingReportRowLimit(const TReportSettings& Settings, TSendingReportPage Page) {
  switch (Page) {
    case srpRecipients: return Settings.Sending_RecipientsCount;
    case srpRespondents: return Settings.Sending_RespondentsCount;
    case srpUnsubscribers: return Settings.Sending_UnsubscribersCount;
    case srpUndeliverables: return Settings.Sending_UndeliverablesCount;
    case srpSummary: break;
  }
  return 0;
}

void OutputSendingReportPage(TReportCanvas& Canvas, ISendingReportSource& Source, int RowLimit,
                             TSendingReportPage Page) {
  AddToDebugLog(QStringLiteral("OutputSendingReportPage"), QStringLiteral("Table: ") + Source.TableName());
  if (Page == srpSummary) {
    OutputSendingReportSummary(Canvas, Source);
    return;
  }
  Canvas.UseBodySectionFont();
  Canvas.DrawReportHeading(SendingReportHeading(Page), SendingReportSubHeading(Page), false);
  // Must run before Recipient, whose index counts within this selection. The result counts the
  // matches, which can be more than the RowLimit rows the source has to keep.
  const int count = Source.SelectRecipients(Page, RowLimit);
  if (count <= 0) {
    TReportRow none;
    none.Label = QStringLiteral("None");
    none.Rule = true;
    Canvas.DrawReportRow(none);
    return;
  }
  int drawn = 0;
  // Starts at a value other than the default status 0, so the first row fetches its image. Later
  // rows ask for a new one only when the status changes, which spares a call for each row in a run
  // of equal statuses.
  int lastStatus = -1;
  QImage image;
  for (int i = 0; i < count; ++i) {
    // Checked before Recipient is called, because rows beyond the limit need not exist in the
    // source. A limit of 0 means no limit.
    if (RowLimit > 0 && drawn >= RowLimit) break;
    // Without further pages, rows drawn past the end would be lost; those left out are counted in
    // the closing row instead.
    if (!Canvas.Paged() && Canvas.PageFull()) break;
    const TSendingReportRecipient r = Source.Recipient(i);
    TReportRow row;
    row.Rule = true;
    row.RightAlign = true;
    if (Page == srpRecipients) {
      if (r.Status != lastStatus) {
        image = Source.StatusImage(r.Status);
        lastStatus = r.Status;
      }
      row.Label = r.Display;
      row.Image = image;
    } else {
      row.Label = r.Address;
      row.Value = r.StatusText;
    }
    Canvas.DrawReportRow(row);
    ++drawn;
  }
  // Covers both ways out of the loop: with 250 selected and a limit of 200 it reads "And 50
  // further recipients...".
  if (drawn < count) {
    TReportRow more;
    more.Label = QStringLiteral("And %1 further recipients...").arg(IntToStrSep(count - drawn));
    more.Bold = true;
    more.Rule = true;
    Canvas.DrawReportRow(more);
  }
}

bool CreateSendingReport(const TReportJob& Job, const TReportSettings& Settings, ISendingReportSource& Source) {
  return WritePdfReport(Job, kSendingReportFailure, [&](TReportCanvas& Canvas) {
    // The first page is already open when the callback starts, so the summary needs only
    // EndReportPage, while each list page opens its own.
    OutputSendingReportPage(Canvas, Source, 0, srpSummary);
    Canvas.EndReportPage();
    for (TSendingReportPage page : {srpRecipients, srpRespondents, srpUnsubscribers, srpUndeliverables}) {
      const int limit = SendingReportRowLimit(Settings, page);
      // Skips before a page is started or recipients are selected, so a section switched off
      // leaves no blank page.
      if (limit <= 0) continue;
      Canvas.StartReportPage();
      OutputSendingReportPage(Canvas, Source, limit, page);
      Canvas.EndReportPage();
    }
  });
}
