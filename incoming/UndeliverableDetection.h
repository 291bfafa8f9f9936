#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

struct TBounceOptions;

// Recognising reports of failed delivery and the failures they name. Plain
// functions over text: nothing here touches the database.

// Bounce kinds.
constexpr quint8 bkSoft = 0;    // temporary failure
constexpr quint8 bkHard = 1;    // permanent failure
constexpr quint8 bkRemove = 2;  // remove the member at once

// One failed recipient of a report.
struct TFailedRecipient {
  QString AddressText;
  QString Diagnostic;
  int Kind = -1;  // bkSoft or bkHard when the report's status decided; -1: the diagnostic decides
};

// What one scan of a report found.
struct TReportScan {
  bool Recognised = false;  // the scan's format is there (recipient fields, a marker line)
  QList<TFailedRecipient> Failures;
};

// Permanent failure by the words and codes of an SMTP diagnostic; a mailbox
// over quota is temporary.
bool IsHardBounceDiagnostic(const QString& Text);
// "BounceRemove" 2, "BounceHard" 1, anything else 0 (case ignored).
quint8 GetBounceKindFromCommand(const QString& Word);
// The attachment name of a report's text part ("Details.txt" in it, case ignored).
bool IsDetailsReportName(const QString& FileName);
// Whether a message is a delivery failure: a kept report text with an "@",
// a sender that is a mail delivery system, or an undeliverable subject
// phrase of Options. Never raises. With DeepLogging every answer is logged,
// else only a yes.
bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                            const TBounceOptions& Options, bool DeepLogging);

// The delivery-status fields of Text, one entry per recipient block
// (Final-Recipient and Original-Recipient of one block name one recipient).
// Delays, deliveries, relays and expansions are no failures; a status of
// class 4 is soft, one of class 5 hard or soft by IsHardBounceDiagnostic of
// the status and the diagnostic. Recognised when any recipient field is there.
TReportScan ScanDeliveryStatus(const QString& Text);
// Reports that quote the returned message under a known marker line: the
// addresses above the marker within the first 61 lines, each with the line
// after it as its diagnostic. Recognised when a marker was found there.
// FormatNumber is set to the marker's format (1 to 5) when given.
TReportScan ScanKnownFormat(const QString& BodyText, int* FormatNumber = nullptr);
// The last-resort harvest of a report in no known format: the report's
// recipients, every address in PartsText and in Subject and BodyText, and
// a valid tracking address, sorted without duplicates (case ignored).
QStringList HarvestUnknownFormatAddresses(const QString& Subject, const QString& BodyText, const QString& PartsText,
                                          const QStringList& Recipients, const TSmtpAddress& TrackingAddress);
// A harvested entry that names no member: a postmaster or mailer-daemon
// address, or a text without ".".
bool IsSkippedHarvestEntry(const QString& Entry);
// A diagnostic without line breaks, blanks and ",.:;" at either end.
QString TrimBounceDiagnostic(const QString& Diagnostic);
