#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/AmazonApiSettings.h"
#include "sending/SendingSignature.h"

class QWidget;
class TBatchDelivery;
class TdmML;
class TdmMailSend;
class TEmailServerMime;

// What the progress window shows, worked out by the driver.
struct TAmazonSenderProgress {
  int Position = 0;          // percent for the bar
  QString SendCount;         // "%d%% (%s of %s)"
  QString Task;              // "Sending Emails to %s recipients"
  QString Subject;
  QString SuccessRate;       // '' until something was counted
  QString TimeTaken;
  QString SendSpeed;         // '' until a message was sent
  QString TimeRemaining;
};

// The delivery of the SES delivery window (sending method 6): takes the
// recipients from the task's send list (through the active batch, which
// marks each row) or from an address list, puts them into messages by the
// send field, personalizes when asked, waits for the service's rate and
// sends each message with SesSendRawMessage, counting and recording each
// result. The window shows what the callbacks report and forwards its
// buttons. Main thread only.
class TAmazonSender {
public:
  // Batch and DM (the send list's owner) may be null when the recipients
  // come from an address list.
  TAmazonSender(TdmMailSend& MailSend, TBatchDelivery* Batch, TdmML* DM);
  ~TAmazonSender();
  TAmazonSender(const TAmazonSender&) = delete;
  TAmazonSender& operator=(const TAmazonSender&) = delete;

  // ErrorMode: 0 nothing on screen, 1 the sending-error window, 2 error boxes.
  void InitializeSettings(const TAmazonApiSettings& Settings, const TSmtpAddress& Sender, int ErrorMode,
                          const TSendingSignature& Signature);
  // RecipientCount 0 means the send list's record count (or the address
  // list's size); RecipientsPerMessage is capped by the setting
  // AmazonSmtpMaxRecipPerMessage when that is above 1. The send field falls
  // back to To wherever a message could otherwise go without a To address.
  void InitializeRecipients(bool FromSendList, const QStringList& AddressList, const QStringList& To,
                            const QStringList& Cc, const QStringList& Bcc, int MaxSendCount, int RecipientCount,
                            int SendField, int RecipientsPerMessage);
  // Sorts the attachment lines and builds the body once. Raises EError for
  // an attachment type the service refuses, or a file that cannot be read.
  void InitializeMessage(const TXMessage& Message, const QStringList& Attachments, bool Personalize);
  // Header lines every message carries after the standard ones (the list
  // headers of forwarded mail); lines that are no well-formed header line
  // are left out.
  void SetExtraHeaderLines(const QStringList& Lines) { fExtraHeaderLines = Lines; }

  // The run, as the window's start timer calls it: fails with "No message
  // recipients" without recipients, else the delivery loop; every failure is
  // logged, stored as the module's last error and shown by the error mode.
  void Start();
  // The Pause (PauseButton) or Abort button: asks, then sets the send-cancel flag.
  void StopRequested(bool PauseButton);

  // Peeks whether a recipient remains / takes the next one (Key marks the send-list row).
  bool HasMoreRecipients();
  bool GetNextRecipient(TSmtpAddress& Address, int Key);

  // The MIME body into Body with its top-level boundary (the MIME writer's
  // encoding by the setting OverrideContentTransferEncoding).
  void BuildEmailMultipartBody(const QString& HtmlBody, const QString& PlainBody, const QStringList& Images,
                               const QStringList& Attachments, QByteArray& Body, QString& Boundary);
  // The progress figures now.
  TAmazonSenderProgress Progress() const;

  // ---- Read after the run ----
  bool Failed() const { return fFailed; }
  int TakenCount() const { return fTaken; }
  int SentCount() const { return fSent; }
  int SuccessCount() const { return fSuccess; }
  int FailureCount() const { return fFailure; }
  int TotalMessages() const { return fTotal; }
  int RecipientCount() const { return fRecipientCount; }
  int RecipientsPerMessage() const { return fPerMessage; }
  int SendField() const { return fSendField; }
  const QStringList& AttachmentFiles() const { return fAttachments; }
  const QStringList& EmbeddedImages() const { return fImages; }
  QString Boundary() const { return fBoundary; }

  // ---- What the window hangs on ----
  std::function<int(const QString& Caption)> OnAddLine;                 // a new processing line; its index
  std::function<void(int Line, const QString& Status)> OnLineStatus;
  std::function<void(const TAmazonSenderProgress&)> OnProgress;
  std::function<void(bool Paused)> OnPausedLook;                         // the bar's paused look on or off
  std::function<void(const QString& Caption)> OnCaption;                 // "Terminating delivery..."
  std::function<void()> ProcessMessages;                                 // pending window messages
  QWidget* Owner = nullptr;                                              // the wait window's owner

private:
  bool NextRecipient(bool Peek, int Key, TSmtpAddress& Address);
  void StartSending();
  void SendOne(QStringList& To, QStringList& Cc, QStringList& Bcc, int Key, const TSmtpAddress& Single,
               int Taken, int MessageNumber);
  void Personalize(const TSmtpAddress& Recipient, QString& Sender, QString& Subject, QByteArray& Body);
  void UpdateProgress();
  void DebugLog(const QString& Tag, const QString& Text) const;

  TdmMailSend& fMailSend;
  TBatchDelivery* fBatch;
  TdmML* fDM;
  TAmazonApiSettings fSettings;
  TSendingSignature fSignature;
  TSmtpAddress fSender;
  int fErrorMode = 0;
  bool fFromSendList = false;
  bool fListStarted = false;  // the send list was positioned at its first row
  QStringList fAddressList, fTo, fCc, fBcc;
  int fMaxSendCount = 0, fRecipientCount = 0, fSendField = 0, fPerMessage = 1;
  TXMessage fMessage;
  bool fPersonalize = false, fAttachmentsPersonalized = false;
  QStringList fAttachments, fImages;
  QByteArray fBody;
  QString fBoundary;
  QStringList fExtraHeaderLines;
  int fTaken = 0, fMessageNumber = 0, fSent = 0, fSuccess = 0, fFailure = 0, fTotal = 0;
  bool fFailed = false;
  int fOwnKey = 0;               // message keys outside a batch
  std::uint64_t fStartTick = 0;
  double fSecondsPerMessage = 0;
};
