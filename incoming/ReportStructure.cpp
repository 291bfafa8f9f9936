/*
 * Judges a parsed message by its structure and headers, leaving body text unread. The declared
 * report type is tried first, the message's parts second. Automatic-reply marks, a sender name
 * without an address and the named failed recipients are then gathered independently of that type.
 */
#include "incoming/ReportStructure.h"

#include "incoming/MimeCoding.h"
#include "incoming/MimeMessage.h"
#include "incoming/UndeliverableDetection.h"

namespace {

// The most addresses taken from one "X-Failed-Recipients" header.
constexpr int kMaxFailedRecipients = 100;

TReportType TypeOfReport(const QString& ReportType) {
  const QString t = ReportType.trimmed().toLower();
  if (t == u"delivery-status" || t == u"global-delivery-status") return TReportType::DeliveryStatus;
  if (t == u"feedback-report") return TReportType::FeedbackReport;
  return t.isEmpty() ? TReportType::None : TReportType::OtherReport;
}

// Compares exactly, so the part's content type must already be trimmed and in lower case.
TReportType TypeOfPart(const QString& ContentType) {
  if (ContentType == u"message/delivery-status" || ContentType == u"message/global-delivery-status")
    return TReportType::DeliveryStatus;
  if (ContentType == u"message/feedback-report") return TReportType::FeedbackReport;
  return TReportType::None;
}

bool IsAutoReply(const TMimeMessage& M) {
  if (M.Header(QStringLiteral("Auto-Submitted")).trimmed().toLower().startsWith(u"auto-replied")) return true;
  if (!M.RawHeader(QStringLiteral("X-Autoreply")).isEmpty() || !M.RawHeader(QStringLiteral("X-Autorespond")).isEmpty())
    return true;
  return M.Header(QStringLiteral("Precedence")).trimmed().compare(u"auto_reply", Qt::CaseInsensitive) == 0;
}

}  // namespace

TReportStructure ReadReportStructure(const TMimeMessage& M) {
  TReportStructure s;
  if (M.ContentType == u"multipart/report")
    s.Type = TypeOfReport(ParseHeaderParams(M.RawHeader(QStringLiteral("Content-Type"))).Param("report-type"));
  // A part can also replace OtherReport. When none matches, the type found so far stands, and of
  // several matching parts the first decides.
  if (s.Type == TReportType::None || s.Type == TReportType::OtherReport) {
    for (const TMimePart& part : M.Parts) {
      const TReportType t = TypeOfPart(part.ContentType);
      if (t == TReportType::None) continue;
      s.Type = t;
      break;
    }
  }
  s.AutoReply = IsAutoReply(M);
  if (M.From.Email.isEmpty()) {
    const QByteArray from = M.RawHeader(QStringLiteral("From"));
    const qsizetype open = from.indexOf('<');
    // Position 0 means there is no name before the bracket and -1 that there is no bracket; both
    // leave SenderName empty.
    if (open > 0) s.SenderName = DecodeHeaderText(from.left(open)).remove(u'"').trimmed();
  }
  for (const TMimeHeader& h : M.Headers) {
    if (h.Name.compare(QLatin1String("X-Failed-Recipients"), Qt::CaseInsensitive) != 0) continue;
    for (const QString& item : QString::fromLatin1(h.Value).split(u',', Qt::SkipEmptyParts)) {
      // The limit counts the shared list, so several such headers together yield at most 100
      // addresses.
      if (s.FailedRecipients.size() >= kMaxFailedRecipients) break;
      const QString address = CleanReportAddress(item);
      if (!address.isEmpty() && !s.FailedRecipients.contains(address, Qt::CaseInsensitive))
        s.FailedRecipients << address;
    }
  }
  return s;
}
