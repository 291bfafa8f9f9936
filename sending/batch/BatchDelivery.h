#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/SmtpAddress.h"
#include "sending/batch/BatchServices.h"

class TdmML;
class TdmMailSend;
class TLORNEXTable;
class TBatchGrouping;
class TBatchMessageBuilder;
class IBatchProgressWindow;
class TSendListCommit;
struct TSendingProfile;

// One batch of a sending task. The task runner stores the batch in the
// sending module (TdmMailSend::LogSendingParameters: message, fixed
// recipients, attachments, personalization) and opens the task's send list
// as the sending copy (tblSendList_Send), then calls Batch_SendMessages.
// The rows taken are marked attempted (1) with their message's mark, sent
// through TdmMailSend::SendMail and marked sent (5) or failed (2) with the
// error; the counters, LimitReached and TaskError stay readable afterwards.
// The walk marks recipients attempted kMarkedAhead at a time, committed in
// one unit with the outcomes of the messages sent since the last one, before
// any of their messages goes to the server; it holds no unit of work open
// while it sends or lets events run. A crash leaves at most the rows of the
// last group attempted, never a sent row pending. The outcomes reach the
// counters and the sending log with the next group's unit. Over one SMTP
// connection without a stagger wait, a message's server reply is read with
// the next message's first replies (pipelining); the replies still due are
// read before each unit of work begins.
// The marking routines are also those the delivery windows use.
//
// Every routine on the send list takes Which, which must be 1 (the sending
// copy); any other value raises EError "<routine>: Invalid Sending Table".
// Main thread only.
class TBatchDelivery {
public:
  TBatchDelivery(TdmMailSend& MailSend, TdmML& DM, TBatchServices Services = {});
  ~TBatchDelivery();
  TBatchDelivery(const TBatchDelivery&) = delete;
  TBatchDelivery& operator=(const TBatchDelivery&) = delete;

  // ---- The batch ----

  // Delivers at most SendCount recipients (below 1: all pending) with the
  // profile; true also when the internet check was declined (nothing sent).
  // With ShowErrors 0 no failure of a recipient is shown on screen (an
  // unattended run), else each goes to the sending-error window.
  // The send list's buffers are flushed and the sending log closed on every
  // way out. Never raises.
  bool Batch_SendMessages(int SendCount, TSendingProfile& Profile, int ShowErrors, int RecipientsPerMessage);
  // Walks the send list itself (methods 1, 3, 4, 7, 8); the number of
  // pending recipients taken up. Raises when the SMTP server cannot be reached.
  int _SendMessages(int SendCount, TSendingProfile& Profile, int RecipientsPerMessage);
  // Send-cancel flag 0, the pending close cleared, error display and
  // time-out counters cleared. At the start of every batch.
  void Batch_ResetVars();
  // The message being assembled gets the task's fixed recipients again.
  void Batch_ResetRecipientsToDefault();
  // Personalizes the stored message for Recipient with FieldValues (an
  // empty address and no values for a message of several recipients) and
  // sends it to CurrentTo, CurrentCc and CurrentBcc.
  bool SendPersonalizedMessage(const TSmtpAddress& Recipient, const QStringList& FieldValues, int ShowErrors,
                               bool ConnectPerMessage, TSendingProfile& Profile);

  // ---- Marks on the send list ----

  // The current row: attempted with Mark / sent / failed with Error. A
  // failing attempted-mark is reported and the batch goes on; a failing
  // sent or failed mark raises "Error recording sent status: ...".
  void SetCurrentRecipientSendAttempted(int Which, int Mark);
  void SetCurrentRecipientSendSucceeded(int Which);
  void SetCurrentRecipientSendFailed(int Which, const QString& Error);
  // Marks every row of Mark (above 0), or else the row of Address (found
  // by PositionAtEmailorRecordID), as sent or failed; the list's position
  // is kept. The number of rows marked.
  int SetRecipientSendSuccessOrFailure(int Which, int Mark, const QString& Error, bool Success, int RecNo,
                                       const QString& Address);
  // Moves to RecNo (0 or above; found when its Email is Address exactly)
  // or else to the row of Address, ignoring case, then of its bare address.
  bool PositionAtEmailorRecordID(int Which, const QString& Address, int RecNo);
  // Fields becomes the row's personalization values; false when not found.
  bool GetPersonalizationFieldsForRecipient(int Which, const QString& Address, QStringList& Fields, int RecNo);
  // A new message mark (see BatchIDFor).
  int NewBatchID();
  // Writes the list's buffers to disk; a failure goes to the sending log.
  void tblSendList_FlushBuffers(int Which);

  // ---- Personalization ----

  // Text for Recipient, unchanged unless FieldValues were given, the batch
  // is personalized and it names its fields.
  void PersonalizeText(const QString& Text, bool IsHTML, QString& Out, const QString& Signature,
                       const QStringList& FieldValues, const TSmtpAddress& Recipient);
  void PersonalizeAttachments(QStringList& Out, const QStringList& Attachments, const QStringList& FieldValues,
                              const TSmtpAddress& Recipient);

  // ---- Timing ----

  void ResetSendingTimes();
  // Seconds a recipient, smoothed over the batch; the method's stored
  // average (the limits' estimates read it) is smoothed with the sample too.
  double MeasureSecondsPerRecipient(int DoneCount, int Method);
  qint64 GetElapsedSeconds() const;

  // ---- State readable after the batch ----

  int AttemptedCount = 0, SentCount = 0, FailedCount = 0;
  bool LimitReached = false;
  QString TaskError() const;
  QString LastError() const;
  int ConsecutiveTimeouts = 0;
  bool TimeoutWarningShown = false;
  double AverageMsPerRecipient = 0;
  bool ShowProgressRequested = false;
  QString TaskCaption, TaskName;
  QStringList CurrentTo, CurrentCc, CurrentBcc;

  // The time-outs in a row after which the user is warned once a batch.
  static constexpr int kTimeoutWarningCount = 20;
  // The walk marks recipients attempted (on disk, one commit) this many at
  // a time ahead of sending them: a crash leaves at most these without a
  // known outcome, and the commit's cost is shared by them.
  static constexpr int kMarkedAhead = 50;

private:
  TLORNEXTable& SendList(const char* Routine, int Which);
  int CancelFlag() const;
  void SetCancelFlag(int Value);
  qint64 Tick() const;
  void MarkCurrent(TLORNEXTable& List, int Status);
  // From the current row on, marks up to kMarkedAhead pending rows that the
  // batch may still take attempted, each with the mark of the message it
  // will go in (the current message, of Mark, continued first), and returns
  // to the row. REQUIRES: a unit of work on the list is open.
  void ReserveRecipients(const TBatchGrouping& Grouping, int Mark);
  // The outcomes of the messages sent since the last unit go on their rows.
  // REQUIRES: a unit of work on the list is open.
  void RecordSendResults();
  // Rows reserved or taken into a message that never went out become
  // pending again. REQUIRES: a unit of work on the list is open.
  void ReleaseUnsentRecipients();
  bool SendPendingMessage(TBatchGrouping& Grouping, TSendingProfile& Profile, bool FirstMessage, int& Mark,
                          const QStringList& FieldValues, const TSmtpAddress& Recipient);
  void StopAtPeriodLimit(const TBatchGrouping& Grouping);
  void ShowBatchProgress(const TBatchGrouping& Grouping, int Method, const TSmtpAddress& Recipient);
  void ConnectSmtp(TSendingProfile& Profile);
  void EndWalk(TSendingProfile& Profile);
  int Delay(int Seconds);

  TdmMailSend& fMailSend;
  TdmML& fDM;
  TBatchServices fServices;
  int fOwnCancel = 0;
  int fShowErrors = 1;  // the batch's ShowErrors: 0 keeps every report off the screen
  bool fShowProgress = false;
  QString fProgressTask, fProgressSubject;  // the progress window's first lines
  qint64 fStartTick = 0, fLastTick = 0;
  int fLastCount = 0;
  std::unique_ptr<TBatchMessageBuilder> fBuilder;  // the personalized message of this batch
  std::unique_ptr<IBatchProgressWindow> fProgressWindow;  // the run's own progress window, when one is made
  bool fProgressWindowTried = false;
  TSendListCommit* fCommit = nullptr;  // the walk's open unit of work on the send list
  // The outcome of a message sent, until the next unit records it.
  struct TUnrecordedResult {
    int RecNo = -1;  // its one recipient's row; -1 for a message of several (found by Mark)
    int Mark = 0;
    bool Sent = false;
    bool Pending = false;  // sent, the server's reply still due (pipelined)
    QString Error;
  };
  QList<TUnrecordedResult> fUnrecorded;
  QSet<int> fReserved;     // rows marked attempted ahead of the walk, not taken yet
  QList<int> fMessageRows;  // rows of the message being assembled
};
