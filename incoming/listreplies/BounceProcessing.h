#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/ListOptions.h"
#include "foundation/SmtpAddress.h"
#include "incoming/UndeliverableDetection.h"
#include "memberdb/AddressValidation.h"

class TdmML;

// The settings the bounce policy reads, handed in by the program.
struct TBounceSettings {
  TBounceOptions Options;
  bool AllowDuplicateEmailAddresses = false;  // [Database]
  bool DebugDeepLogging = false;              // [Toolbox]
  TAddressValidationSettings Validation;      // IgnoreDomains
};

// A retrieved message as the undeliverable processing reads it.
struct TUndeliverableMessage {
  QString Subject;
  QString BodyText;
  QString PartsText;   // the other text parts and attachments, delivery-status parts included
  QStringList Recipients;
  TSmtpAddress TrackingAddress;  // the member the tracking header named
  TSmtpAddress Sender;
  TDateTime MessageDate = 0;
  QString ReportText;  // the kept report attachment ("Details.txt")
  TReportStructure Structure;  // what the message's form says (POP retrieval)
};

// History codes of the bounce policy.
constexpr int bhHardCounted = 1999;
constexpr int bhSoftCounted = 2000;
constexpr int bhManualNotFound = 2001;
constexpr int bhIgnorePeriod = 2002;
constexpr int bhRemovedByCount = 2003;
constexpr int bhManualSoft = 2007;
constexpr int bhManualHard = 2008;
constexpr int bhRemoved = 2009;
constexpr int bhCountError = -101;
constexpr int bhRemoveError = -103;

// The bounce policy over the open database: counts a member's failures,
// holds back those within the ignore period and removes the member at the
// limit. ProcessBounce is the only routine that writes to the database.
class TBounceProcessing {
public:
  TBounceProcessing(TdmML& DM, TBounceSettings Settings);
  TBounceProcessing(const TBounceProcessing&) = delete;
  TBounceProcessing& operator=(const TBounceProcessing&) = delete;

  bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                              const TReportStructure& Structure = {}) const;
  // Counts the failures the message reports: its delivery-status fields
  // (report text, other parts, body), else the recipients of its
  // "X-Failed-Recipients" header, else a known format, else (with
  // ProcessUnknownUndeliverableMessages) every address in it. True when the
  // message was taken as a report; a report of delays only is taken and
  // counts nothing.
  bool ProcessUndeliverableMessage(const TUndeliverableMessage& Message);
  // True when the address belongs to a member, whatever was then done;
  // False for an ignored domain, an empty address and a non-member.
  bool ProcessBounce(quint8 Kind, const TSmtpAddress& Address, const QString& Details, bool Manual, TDateTime Date);
  // A failure the administrator records: always True.
  bool ProcessManualBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date);
  // Hard or soft by the diagnostic, which becomes the details (120 characters).
  bool ProcessBounceWithDetails(const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date);
  // The same for an address text ("Name <address>" accepted).
  bool ProcessBounceForAddressText(const QString& AddressText, const QString& Diagnostic, TDateTime Date);

  // The text of the last outcome, shown by the mail processing.
  const QString& LastProcessingResult() const { return fLastProcessingResult; }

private:
  bool TakeFailures(const QList<TFailedRecipient>& Failures, TDateTime Date);
  bool Remove(quint8 Kind, int HistoryCode, const TSmtpAddress& Address, const QString& Details, int Count,
              TDateTime Date);
  bool Count(int HistoryCode, const TSmtpAddress& Address, const QString& Details, int Count, TDateTime Today,
             TDateTime Date);

  TdmML& fDM;
  TBounceSettings fSettings;
  QString fLastProcessingResult;
};
