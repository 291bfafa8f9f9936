#pragma once

#include <QStringList>

struct TMimeMessage;

// What the form of a received message says about it as a report, before
// its sender and subject are looked at.
enum class TReportType {
  None,            // no machine-readable report
  DeliveryStatus,  // a delivery status notification (RFC 3464, RFC 6533)
  FeedbackReport,  // an abuse feedback report (RFC 5965): no delivery failure
  OtherReport,     // another report type, such as a read receipt
};

struct TReportStructure {
  TReportType Type = TReportType::None;
  bool AutoReply = false;          // the headers mark an automatic reply (RFC 3834 and common forms)
  QStringList FailedRecipients;    // the addresses of "X-Failed-Recipients" that pass the syntax check
  QString SenderName;              // the display name of a sender without address ("Name <>")
};

// The report type of a "multipart/report" message or of its report parts,
// the automatic-reply headers and the failed recipients the headers name.
TReportStructure ReadReportStructure(const TMimeMessage& Message);
