#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "incoming/ReportStructure.h"

struct TBounceOptions;

// Recognising reports of failed delivery and the failures they name. Plain
// functions over text: nothing here touches the database.

// Bounce kinds.
constexpr quint8 bkSoft = 0;    // temporary failure
constexpr quint8 bkHard = 1;    // permanent failure
constexpr quint8 bkRemove = 2;  // remove the member at once

// One failed recipient of a report.
struct TFailedRecipient {
  QString AddressText;  // passes the address syntax check
  QString Diagnostic;
  QString Status;       // the report's status, or only its class; '' when it gives none
  int Kind = bkSoft;    // by ClassifyBounce of Status and Diagnostic
  QString Original;     // the block's Original-Recipient when it names another address
};

// What one scan of a report found.
struct TReportScan {
  bool Recognised = false;  // the scan's format is there (recipient fields, a marker line)
  QList<TFailedRecipient> Failures;
};

// Permanent failure by the words and codes of an SMTP diagnostic
// (ClassifyBounce without a status); a mailbox over quota is temporary.
bool IsHardBounceDiagnostic(const QString& Text);
// The address a report names in a recipient field or line: without an
// address type ("rfc822;"), angle brackets, quotes and a leading pipe
// command; '' unless what is left passes the address syntax check.
QString CleanReportAddress(const QString& Value);
// "BounceRemove" 2, "BounceHard" 1, anything else 0 (case ignored).
quint8 GetBounceKindFromCommand(const QString& Word);
// The attachment name of a report's text part ("Details.txt" in it, case ignored).
bool IsDetailsReportName(const QString& FileName);
// Whether a message is a delivery failure. Its structure first: a feedback
// report is none, a delivery status notification or failed-recipient header
// is one. Then a kept report text with an "@", a sender that is a mail
// delivery system; an automatic reply is none; then a sender form or an
// undeliverable subject phrase of Options. Never raises. With DeepLogging
// every answer is logged, else only a yes.
bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                            const TBounceOptions& Options, bool DeepLogging,
                            const TReportStructure& Structure = {});
// A report that only warns of a delay: a delay subject, or a text saying
// the delivery is still being tried.
bool IsDelayNotice(const QString& Subject, const QString& BodyText);

// The delivery-status fields of Text, one entry per recipient block
// (Final-Recipient and Original-Recipient of one block name one recipient;
// the Final-Recipient is the failed address when it is one, else the
// Original-Recipient). Delays, deliveries, relays and expansions are no
// failures. Recognised when any recipient field is there.
TReportScan ScanDeliveryStatus(const QString& Text);
// Reports that quote the returned message under a known marker line: the
// recipients named above the marker within the first 61 lines, one per
// recipient block, each with the SMTP answer nearest it as its diagnostic.
// Recognised when a marker was found there. FormatNumber is set to the
// marker's format (1 to 5) when given.
TReportScan ScanKnownFormat(const QString& BodyText, int* FormatNumber = nullptr);
// The failure of Address as the lines of a plain-text report state it: the
// SMTP answer nearest the address, and the status class the report's words
// give (a permanent error); an empty diagnostic when Text names it nowhere.
TFailedRecipient FailureNamedInText(const QString& Text, const QString& Address);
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
