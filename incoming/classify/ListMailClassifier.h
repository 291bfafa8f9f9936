#pragma once

#include <QString>

#include "foundation/ListOptions.h"

struct TMessageState;

// The classification of list mail: fixed tests in a fixed order on the
// subject, the sender and the parts of a fetched message decide which kind
// it is; the kinds are acted on through TListMailActions.

// The settings the classification reads.
struct TListMailSettings {
  TBounceOptions Bounce;  // FailedMail, RemoveOutofOffice, the out-of-office phrases
  TWebFormProcessing WebForms;
  bool AutomaticallyProcessReadReceipts = false;  // [Settings]
  bool OnlySearchSubjectForCommands = false;      // [MessageChecking]
};

// A line tried as a command: whether it was one, and whether it was carried out.
struct TCommandOutcome {
  bool Recognised = false;
  bool Processed = false;
};

// What the classification hands each kind of message to.
class TListMailActions {
public:
  virtual ~TListMailActions() = default;
  virtual bool ProcessConfirmationResponse(const TMessageState& State) = 0;
  virtual bool IsUndeliverable(const TMessageState& State) = 0;
  virtual bool ProcessUndeliverable(const TMessageState& State) = 0;
  virtual void RecordOutOfOffice(const TMessageState& State) = 0;
  // Subject: the text after the receipt's prefix.
  virtual bool RecordReadReceipt(const TMessageState& State, const QString& Subject) = 0;
  virtual bool ProcessWebForm(const TMessageState& State) = 0;
  virtual TCommandOutcome ProcessCommandLine(const QString& Line, const TMessageState& State) = 0;
};

// The subject tag of a double opt-in request.
inline constexpr char kConfirmationTag[] = "QVT-ID:";

// Read and not-read prefixes, compared with only the ASCII letters of the
// subject upper-cased.
bool IsReadReceiptSubject(const QString& Subject);
bool IsNotReadReceiptSubject(const QString& Subject);

// A rule of Rules matches the subject, or a "SENDER:" rule the sender text.
bool MessageMatchesWebFormRule(const QString& Subject, const QString& SenderText, const TWebFormProcessing& WebForms);

// True when the message was processed; sets State.IsDeliveryNotice.
bool ProcessMailingListMessage(TMessageState& State, const TListMailSettings& Settings, TListMailActions& Actions);
