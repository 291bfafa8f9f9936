#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/EmailServer.h"
#include "sending/SendingSignature.h"
#include "sending/SmtpCli.h"
#include "sending/batch/BatchServices.h"
#include "sending/direct/ValidateDomainCaches.h"

class TBatchDelivery;
class TdmMailSend;
class TdmML;

// Row images of the processing list.
namespace DirectRowImage {
constexpr int None = -1, Error = 100, Connecting = 140, Sending = 141, Done = 142;
}

// One row of the processing list: one connection slot.
struct TDirectDeliveryRow {
  QString Caption;  // the slot's recipient or "Message #" + n; '' for a finished slot
  QString Status;
  QString Time;
  int Image = DirectRowImage::None;
  int RecordID = 0;  // the send-group mark of the row's recipient
};

// The program settings a run reads, given by the caller.
struct TDirectDeliveryOptions {
  bool ConnectRetry = true;               // [Servers] SMTPServerConnectRetry
  bool MXRetry = true;                    // [Servers] SMTPServerMXRetry
  bool AddUserIDToHeader = false;         // [Sending]
  QString CustomHeaderField = QStringLiteral("Feedback-ID");
  QString CustomHeaderValue;
  TSmtpAddress UndeliverableMessagesAddress;  // the envelope sender when valid
  TSmtpAddress OverrideReplyToAddress;
  int StaggerDelay = 0;                   // [SendingRestrictions], seconds
  bool PersistentMultiSMTPSend = false;   // [Servers]
  QString XMailer;                        // the X-Mailer text; '' for none
  QString OverrideContentTransferEncoding;
  QString AmazonMessageTags, AmazonConfigurationSet;
  int ActiveTaskID = 0;                   // for "%TASKID%"
  QString ServerNoSendDomains;            // [Servers]: the skip list of direct delivery
  bool DisableBackgroundSending = false;  // [Toolbox]: the window is modal
  QString FallbackDns = QStringLiteral("127.0.0.1");  // relay mode without a DNS server
  QString DeliveryPort = QStringLiteral("25");       // port of the exchangers
  int DnsPort = 53;
  bool UseMXLookUpForDomainValidation = false;  // [Servers]: domain checks ask for MX records
  QString SettingsFolder;                 // where the domain caches are kept
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's roots
  // The member ID text of an address (with Fallback: the address form of a
  // non-member); empty: no X-Mailer-UID line.
  std::function<QString(const QString& Email, bool Fallback)> MemberIDText;
};

// The run of the direct-delivery window apart from any widget: drives the
// internal SMTP server (one session per connection slot) straight to the
// recipients' mail exchangers or through one relay host, hands each slot its
// next recipient from the task's send list (the sending copy, marked through
// a batch of its own) or from a list, personalizes each copy, retries, times
// rows out on the program's clock, and records each result. Main thread
// only; every result arrives from the event loop.
class TDirectDelivery {
public:
  // DM holds the send list's sending copy; null when the recipients are a list.
  TDirectDelivery(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services = {});
  ~TDirectDelivery();
  TDirectDelivery(const TDirectDelivery&) = delete;
  TDirectDelivery& operator=(const TDirectDelivery&) = delete;

  // ---- Set-up, in this order ----
  void SetOptions(const TDirectDeliveryOptions& Options);
  // Address validation instead of sending: each recipient's member gets its
  // validated mark; Method 0 quick (the cached domains first), 1 domain (a
  // DNS look-up of the address's domain), 2 e-mail (RCPT at the domain's
  // exchanger after MAIL FROM, no message sent).
  void SetValidationMode(bool Validation);
  void SetValidateMethod(int Method);
  bool Validation() const { return fValidation; }
  const TValidateDomainCaches& DomainCaches() const { return fCaches; }
  // Internal: straight to the exchangers (HELO name Helo) through Dns; else
  // relay through Host (a comma list rotates). ErrorLevel: 0 nothing on
  // screen, 1 major errors in the sending-error window, 2 every error in a box.
  void InitializeSettings(bool Internal, const QString& Dns, const QString& Host, const QString& Helo,
                          const TSmtpAddress& Sender, const TSendingSignature& Signature, int Connections,
                          int ConnectTimeOut, int SendTimeOut, bool ReadReceipt, bool RecordBounces, int ErrorLevel);
  // The relay's port, login and TLS, as the single-connection SMTP method uses them.
  void SetRelayConnection(const QString& Port, const QString& Username, const QString& Password, TAuthType Auth,
                          TSmtpTlsMode Tls);
  // Total 0: the send list's record count (TaskMode) or the list's size.
  // SkipList: addresses and "*@domain" wildcards, comma-separated.
  // MaxSendCount above 0: the run takes at most that many recipients.
  void SetRecipients(bool TaskMode, const QStringList& Manual, const QString& SkipList, const QStringList& To,
                     const QStringList& Cc, const QStringList& Bcc, int MaxSendCount, int Total, int RecipientKind,
                     int RecipientsPerMessage);
  // Builds the body once unless each copy is built for its recipient.
  void SetMessage(const TXMessage& Message, const QStringList& Attachments, bool PerMember);
  // Header lines every copy carries (the list headers of forwarded mail);
  // lines that are no well-formed header line are left out.
  void SetExtraHeaderLines(const QStringList& Lines) { fExtraHeaderLines = Lines; }

  // The MIME body and its header block (a multipart message) or the text
  // unchanged; raises for an attachment that cannot be read.
  void BuildEmailBody(const QString& Html, const QString& Plain, const QStringList& Attachments, QString& Body,
                      QString& Header);

  // ---- The run ----
  // Starts: raises EError "No message recipients", "There are no recipients
  // for this message.", the DNS and host errors; nothing runs then.
  void StartSending();
  // The row clock, once a second: elapsed times, time-outs, the end.
  void Tick();
  // Pause (1: slots drain) or abort (2: at once) as the user confirmed.
  void SetState(int State);
  // The slot's recipient fails as timed out and the slot moves on.
  void KillSlot(int Slot);
  bool Running() const { return fRunning; }
  bool Finished() const { return fFinished; }

  // ---- Read during and after the run ----
  const std::vector<TDirectDeliveryRow>& Rows() const { return fRows; }
  bool Failed() const { return fFailed; }
  bool Aborted() const { return fAbortedByUser; }
  bool LimitReached() const { return fLimitReached; }
  int TakenCount() const { return fTaken; }
  int ProcessedCount() const { return fProcessed; }
  int SuccessCount() const { return fSuccess; }
  int FailureCount() const { return fFailure; }
  int TotalMessages() const { return fTotalMessages; }
  int TotalRecipients() const { return fTotal; }
  QString LastFailure() const { return fLastFailure; }  // the text of the last recipient's failure
  bool TaskMode() const { return fTaskMode; }
  bool Internal() const { return fInternal; }
  int ConnectTimeOut() const { return fConnectTimeOut; }
  void SetConnectTimeOut(int Seconds) { fConnectTimeOut = Seconds; }
  QString Subject() const { return fMessage.Subject; }
  TEmailServer& Server() { return fServer; }
  // The progress texts of the window.
  struct TTexts {
    int Percent = 0;
    QString SendCount, Task, SubjectDesc, Subject, SuccessRate, TimeTaken, SendSpeed, TimeRemaining, Title;
  };
  TTexts Texts() const;

  // ---- What the window hangs on ----
  std::function<void()> OnChanged;                 // rows or counts changed
  std::function<void(bool Success)> OnFinished;    // the run ended; the window closes
  // Debug lines ("tag", "text"); default: the program's debug log.
  std::function<void(const QString& Tag, const QString& Text)> OnDebug;
  // The stagger wait between recipients with one connection: 1 go on, 2 abort, 111 pause.
  std::function<int(int Seconds)> DelaySendingOfNextMessage;

private:
  struct TSlot {
    QString Recipient;  // display text; '' when none
    int RecNo = -1;
    bool Grouped = false;
    std::uint64_t Start = 0;  // tick of the recipient's start
    int LastError = 0;        // the last refusal, reported when no retry is left
    bool Reconnected = false; // the one retry after a socket error was made
    int Attempt = 1;          // domain check attempt (at most 3)
    bool GroupTaken = false;  // the grouped message's recipients were taken
    QString GroupTo, GroupCc;
    QStringList GroupRcpt, GroupBcc;
  };
  bool NextRecipient(bool Take, QString& Recipient, int& RecNo);
  bool HasNextRecipient();
  bool TakeNextRecipient(QString& Recipient, int Mark, int& RecNo);
  void FillListView(int Count);
  void AssignNextRecipient(int Slot);
  void PrepareData(int Slot, QString& HeaderTo, QString& HeaderCC, QString& Subject, QString& MultiPartHeader,
                   QString& ExtraHeader, QStringList& Body, TContentType& ContentType, QStringList& Cc,
                   QStringList& Bcc);
  QString ExtraHeaderFor(const QString& Recipient) const;
  void AddFixedRecipients(const QString& Main, int Kind, QString& HeaderTo, QString& HeaderCC, QStringList& Cc,
                          QStringList& Bcc);
  void Processed(int Slot, const QString& Recipient, int Err, int MXIndex, int RCIndex, const QString& Host);
  void ProcessThreadAsError(int Slot, int Code, const QString& Host);
  void RecordResult(int Slot, bool Success, const QString& Reason);
  void TimeOutSlot(int Slot);
  void Finish(bool Aborted);
  void ValidationResult(int Slot, int Err);
  void RecordValidation(const QString& Recipient, bool Valid, const QString& Reason);
  void Changed();
  void Debug(const QString& Tag, const QString& Text) const;
  int CancelFlag() const;
  int Method() const { return fInternal ? 5 : 4; }
  bool DomainCheck() const { return fValidation && fValidateMethod != 2; }
  QString EncodeHeaderText(const QString& Text) const;
  TDirectDeliveryRow& Row(int Slot) { return fRows[static_cast<size_t>(Slot)]; }
  bool HasRow(int Slot) const { return Slot >= 0 && Slot < static_cast<int>(fRows.size()); }

  TdmMailSend& fMailSend;
  TdmML* fDM;
  TBatchServices fServices;
  std::unique_ptr<TBatchDelivery> fBatch;
  TEmailServer fServer;
  TDirectDeliveryOptions fOptions;

  bool fInternal = true, fTaskMode = false, fPerMember = false, fAttachmentsHaveFields = false;
  bool fRecordBounces = false;
  int fConnections = 1, fConnectTimeOut = 60, fSendTimeOut = 120, fErrorLevel = 0;
  TSmtpAddress fSender;
  TSendingSignature fSignature;
  QStringList fManual, fTo, fCc, fBcc;
  QString fSkipList;
  int fMaxSendCount = 0, fTotal = 0, fKind = 0, fPerMessage = 1;
  TXMessage fMessage;
  QStringList fExtraHeaderLines;
  QStringList fAttachments, fImages;
  QString fPrebuiltBody, fPrebuiltHeader;
  QStringList fPrebuiltLines;  // fPrebuiltBody's lines, split once for every copy

  std::vector<TDirectDeliveryRow> fRows;
  std::vector<TSlot> fSlots;
  bool fListStarted = false;
  int fTaken = 0, fProcessed = 0, fSuccess = 0, fFailure = 0, fTotalMessages = 0, fMessageNumber = 0;
  bool fRunning = false, fEnding = false, fFinished = false, fFailed = false, fAbortedByUser = false, fLimitReached = false;
  std::uint64_t fStartTick = 0;
  double fSecondsPerRecipient = 0;
  int fOwnCancel = 0;
  QString fLastFailure;
  bool fValidation = false;
  int fValidateMethod = 1;
  TValidateDomainCaches fCaches;
};
