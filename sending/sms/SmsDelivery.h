#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "sending/batch/BatchServices.h"
#include "sending/sms/SmsAddress.h"
#include "sending/sms/SmsPost.h"

class TBatchDelivery;
class TdmMailSend;
class TdmML;

// What the delivery window shows, after each post.
struct TSmsProgress {
  int Done = 0;            // posts handled
  int TotalPosts = 0;
  int RecipientCount = 0;
  int Success = 0, Failure = 0;
  qint64 ElapsedSeconds = 0;
  double SecondsPerRecipient = 0;  // 0 until something was done
  QString Text;
};

// The SMS delivery loop apart from any window: takes the recipients from
// the task's send list (the sending copy) or from a number list, groups
// several numbers into one post when the gateway allows it (one when the
// text is personalized), posts each through PostSMSToURL and records each
// recipient's result in the send list and the sending log. The send-cancel
// flag (1 pause, 2 abort) stops it at the next post. Main thread only.
class TSmsDelivery {
public:
  // DM is needed only for recipients from the send list.
  TSmsDelivery(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services = {});
  ~TSmsDelivery();
  TSmsDelivery(const TSmsDelivery&) = delete;
  TSmsDelivery& operator=(const TSmsDelivery&) = delete;

  // ErrorMode: 0 nothing on screen, 1 the sending-error window, 2 error boxes.
  void InitializeSettings(const QString& URL, const QStringList& Template, int ErrorMode, int RecipientsPerPost,
                          bool AddPlus, const QString& DefaultPrefix, const QString& Sender);
  // RecipientCount 0 or less: the send list's rows or the list's count.
  // MaxSendCount above 0 caps the recipients this run takes.
  void InitializeRecipients(bool FromSendList, const QStringList& NumberList, int MaxSendCount, int RecipientCount);
  void InitializeMessage(const QString& Text, bool Personalize);

  // Whether a recipient remains to be taken (the flag and the cap obeyed).
  bool HasMoreRecipients();
  // Takes the next recipient (marking its row attempted); False when none.
  bool GetNextRecipient(TSmsAddress& Recipient, int& RecNo);

  // The loop; raises only for a failure outside a single post (an empty
  // URL among them), after which the run counts as failed.
  void StartSending();

  bool Failed() const { return fFailed; }
  void SetFailed() { fFailed = true; }
  int RecipientCount() const { return fRecipientCount; }
  bool FromSendList() const { return fFromSendList; }
  int ErrorMode() const { return fErrorMode; }
  QString Text() const { return fText; }
  int TakenCount() const { return fTaken; }
  int SuccessCount() const { return fSuccess; }
  int FailureCount() const { return fFailure; }
  int TotalPosts() const { return fTotalPosts; }
  int RecipientsPerPost() const { return fPerPost; }
  TSmsProgress Progress() const;
  TSmsHttpClient& Http() { return fHttp; }

  // Each recipient's line once its post is answered: its display text and
  // "Sent Successfully" or "Error: " + reason.
  std::function<void(const QString& Recipient, bool Success, const QString& Status)> OnRecipientResult;
  // After each post (and once at the start).
  std::function<void(const TSmsProgress& Progress)> OnProgress;

private:
  bool TakeRecipient(bool Peek, TSmsAddress& Recipient, int& RecNo);
  int CancelFlag() const;
  QString PostText(const TSmsAddress& Recipient, int RecNo);
  void Record(const TSmsAddress& Recipient, bool Success, const QString& Reason);
  void ReportProgress();

  TdmMailSend& fMailSend;
  TdmML* fDM;
  TBatchServices fServices;
  std::unique_ptr<TBatchDelivery> fBatch;  // the send list's marks, personalization and timing
  TSmsHttpClient fHttp;

  QString fURL, fSender, fPrefix, fText;
  QStringList fTemplate, fNumbers;
  int fErrorMode = 0, fPerPost = 1, fMaxSendCount = 0, fRecipientCount = 0;
  bool fAddPlus = false, fFromSendList = false, fPersonalize = false;
  bool fFirstTake = true;  // the send list is read from its first row at the first take
  int fPostMark = 0;       // the mark (BatchID) of the rows of the post being assembled
  int fTaken = 0, fDone = 0, fSuccess = 0, fFailure = 0, fTotalPosts = 0;
  bool fFailed = false;
  QElapsedTimer fClock;
  double fSecondsPerRecipient = 0;
};

// The window's texts of a progress state.
struct TSmsProgressTexts {
  int Percent = 0;
  QString SendCount;     // "%d%% (%s of %s)" of the posts
  QString Task;          // "Sending SMS to %s recipients"
  QString SuccessRate;   // "100%" or "%d%% (%d failures)"; '' before any result
  QString TimeTaken, SendSpeed, TimeRemaining;  // the last two once something was done
  QString Title;         // "Quorvant (Sending - %d%)"
};
TSmsProgressTexts SmsProgressTexts(const TSmsProgress& Progress);
