/*
 * Feeds the sending report from an open task window and carries out a report request.
 * OutputSendingReport builds a source for the window, then either creates the report file or
 * paints one page into an image that becomes a widget's background. For the recipient pages
 * SelectRecipients must run first: it filters the window's list and copies rows into fRows, from
 * which Recipient then serves them by index.
 */
#include "mainwindow/reports/SendTaskReportSource.h"

#include <QChartView>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "foundation/ProgramSettings.h"
#include "foundation/SmtpAddress.h"
#include "foundation/VersionRoutines.h"
#include "mainwindow/reports/ReportChartImage.h"
#include "memberdb/HistoryFieldValues.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientListModel.h"
#include "tasks/RecipientStatus.h"
#include "tasks/RecipientStatusText.h"
#include "gui/tasks/dlgSendTaskProperties.h"

namespace {

// The status images in points.
constexpr int kReportStatusImageSize = 10;

}  // namespace

TSendTaskReportSource::TSendTaskReportSource(TdlgSendTaskProperties& Window, TdmML& DM,
                                             const TSendTaskPropertySettings& Settings)
    : fWindow(Window), fDM(DM), fSettings(Settings) {}

TSendingReportSummary TSendTaskReportSource::Summary() {
  const TSendTaskPropertyValues v = ReadSendTaskPropertyValues(fDM, fWindow.TaskID(), fSettings);
  TSendTaskPropertyForm form;
  form.Detailed = true;
  form.PlainNumbers = true;
  // Rows are stored under their own Number, so the fixed indexes below hold in whatever order the
  // rows arrive. A number with no row leaves an empty text, and numbers from 30 up are ignored.
  QStringList rows(30);
  for (const TSendTaskPropertyRow& row : SendTaskPropertyRows(v, form))
    if (row.Number >= 0 && row.Number < rows.size()) rows[row.Number] = row.Text;
  TSendingReportSummary s;
  // A task without a name is shown under its default name.
  s.TaskName = v.TaskName.isEmpty() ? v.DefaultName : v.TaskName;
  s.Subject = rows[1];
  s.Type = rows[2];
  s.Date = rows[3];
  s.ID = rows[4];
  s.Recipients = rows[5];
  s.Sender = rows[8];
  s.Count = v.RecipientTotal;
  s.Status = rows[11];
  s.Software = QStringLiteral("Quorvant ") + GetAppProductVersion();
  s.Profile = rows[7];
  s.SendTime = rows[14];
  s.SendSpeed = rows[16];
  s.SendType = rows[10];
  s.BatchType = rows[9];
  s.Total = v.RecipientTotal;
  s.Sent = v.RecipientSent;
  s.Delivered = v.RecipientSentSuccess;
  s.Responded = v.ResponseCount;
  s.Failed = v.RecipientSentFailure;
  s.Bounced = v.BouncedCount;
  s.Unsubscribed = v.UnsubscribedCount;
  s.Skipped = v.SkippedCount;
  s.Paused = v.PausedCount;
  return s;
}

TReportChart TSendTaskReportSource::ProgressPie() {
  // If the window has no such chart view, the result is still callable and yields a null image.
  return ChartViewImage(fWindow.findChild<QChartView*>(QStringLiteral("chtProgressPie")));
}

TReportChart TSendTaskReportSource::ProgressBar() {
  return ChartViewImage(fWindow.findChild<QChartView*>(QStringLiteral("chtProgressBar")));
}

int TSendTaskReportSource::SelectRecipients(TSendingReportPage Page, int MaxRows) {
  // Pages other than these three pass -1 as the status class.
  const int statusClass = Page == srpRespondents     ? rcResponded
                          : Page == srpUnsubscribers ? rcUnsubscribed
                          : Page == srpUndeliverables ? rcUndeliverable
                                                      : -1;
  // Old rows go before the checks, so an early return leaves Recipient nothing stale to serve.
  fRows.clear();
  TRecipientStatus* status = fWindow.Recipients();
  if (!status || !status->RecipientsLoaded()) return 0;
  // The loop below walks the window's own list, so the filter has to be set before it.
  fWindow.UpdateRecipientsListFilterEx(statusClass, true);
  const bool sending = status->ActiveTable;
  // True only when both the undeliverables and the responses are known or were marked by hand; one
  // of the two is not enough.
  const bool results = (status->UndeliverableKnown() || status->UndeliverableMarkedByHand()) &&
                       (status->ResponsesKnown() || status->ResponseMarkedByHand());
  TLORNEXTable& list = status->List();
  // With MaxRows 100 and 250 matching recipients, fRows gets 100 rows and the result is 250. With
  // MaxRows 0 or less every row is copied and count is never raised, so the size of fRows is
  // returned instead.
  int count = 0;
  for (list.First(); !list.Eof(); list.Next()) {
    // Past the rows shown only the count is wanted.
    if (MaxRows > 0 && count++ >= MaxRows) continue;
    TSendingReportRecipient r;
    const QString email = list.FieldByName(QStringLiteral("Email"))->AsString();
    r.Status = list.FieldByName(QStringLiteral("SendStatus"))->AsInteger();
    r.Display = GetSmtpAddressText(TSmtpAddress{list.FieldByName(QStringLiteral("FullName"))->AsString(), email});
    r.Address = email;
    r.StatusText = GetRecipientStatusText(r.Status, DateTimeField(list, "Date"), sending, results);
    fRows.append(r);
  }
  return MaxRows > 0 ? count : int(fRows.size());
}

TSendingReportRecipient TSendTaskReportSource::Recipient(int Index) {
  // An index outside the selected rows gives a default recipient.
  return Index >= 0 && Index < fRows.size() ? fRows.at(Index) : TSendingReportRecipient{};
}

QImage TSendTaskReportSource::StatusImage(int Status) {
  // The window's status image: a square in the colour of the status.
  const TRecipientListModel* model = fWindow.findChild<TRecipientListModel*>();
  // Without a list model, or for a status without a colour, the image is null.
  const QColor colour = model ? model->StatusColour(Status) : QColor();
  if (!colour.isValid()) return QImage();
  QImage image(kReportStatusImageSize, kReportStatusImageSize, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QString TSendTaskReportSource::TableName() {
  TRecipientStatus* status = fWindow.Recipients();
  return status ? status->List().TableName() : QString();
}

TSendingReportPage SendingReportPageNamed(const QString& Page) {
  if (Page == QLatin1String("Recipients")) return srpRecipients;
  if (Page == QLatin1String("Respondents")) return srpRespondents;
  if (Page == QLatin1String("Unsubscribers")) return srpUnsubscribers;
  if (Page == QLatin1String("Bounces")) return srpUndeliverables;
  // Any other caption, "Overview" among them, means the summary page.
  return srpSummary;
}

bool OutputSendingReport(const TSendingReportRequest& Request, TdmML& DM, const TReportSettings& Settings,
                         const TPDFReportStyle& Style, const TSendTaskPropertySettings& PropertySettings) {
  if (!Request.Window) return false;
  TSendTaskReportSource source(*Request.Window, DM, PropertySettings);
  // A file name takes precedence: the paint area is then not looked at.
  if (!Request.FileName.isEmpty()) {
    TReportJob job;
    job.FileName = Request.FileName;
    job.Format = ReportPageFormatOf(Settings);
    job.Style = Style;
    job.Information = InitializePDFPrinter(Request.Title, Request.Subject, true, Request.Author, Settings);
    return CreateSendingReport(job, Settings, source);
  }
  QWidget* area = Request.PaintArea;
  if (!area || area->width() < 1 || area->height() < 1) return false;
  QImage image(area->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is turned into a pixmap.
    QPainter painter(&image);
    TReportPage page = InitPDFPage({Settings.ReportFormatIsA4, kScreenDpi, false}, Style.ReportTextFontSizeSmall);
    // The page is fitted to the paint area, so its right and bottom limits are worked out anew: a
    // width of 600 with a margin of 40 puts Right at 560.
    page.Width = image.width();
    page.Height = image.height();
    page.Right = page.Width - page.Margin;
    page.Bottom = page.Height - page.Margin;
    TReportCanvas canvas(painter, page, Style, {});
    canvas.StartReportPage();
    OutputSendingReportPage(canvas, source, Request.MaxRecipientLines, SendingReportPageNamed(Request.Page));
  }
  QPalette palette = area->palette();
  palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(image)));
  area->setPalette(palette);
  // Without this flag Qt would not fill a child widget with the Window brush set above.
  area->setAutoFillBackground(true);
  return true;
}
