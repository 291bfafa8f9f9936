#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/ProgramSettings.h"
#include "foundation/ServerSettings.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/SendingProfile.h"

class QWidget;
class TSmtpConnection;
class TXLogFile;
struct TSmtpOutgoing;

// The live sending-log window of the gui wing (gui/sending/mailsend/
// SendLogWindow.h): the module hands it each line of the log while it is open.
class ISendLogWindow {
public:
  virtual ~ISendLogWindow() = default;
  virtual void AddLine(const QString& Line) = 0;
};

// The settings the sending module reads, taken afresh for each send.
struct TMailSendSettings {
  TDeliverySettings Delivery;
  TGeneralSendingOptions General;
  bool AlwaysSpecifyCharSet = true;        // [Sending]
  bool ReadReceipt = false;                // [Settings]
  QString OverrideCharSet;                 // [Servers]
  int SendLogDlgHeight = 0;                // [Defaults]
  QString OverrideContentTransferEncoding; // [Servers]
  bool CheckForInternetConnection = true;  // [Toolbox]
  TSmtpAddress OverrideReplyToAddress;     // [Sending]
  TSmtpAddress UndeliverableMessagesAddress;
  bool POPShowConnectionErrors = true;     // of the retrieval accounts
  QString SettingsFolder;                  // "TestSend.txt" of test messages
};

// What the module needs of the main window and the member database.
struct TMailSendServices {
  std::function<TMailSendSettings()> Settings;
  std::function<void(int Height)> StoreSendLogHeight;     // [Defaults] SendLogDlgHeight
  std::function<void()> StoreNeverShowSendingErrors;      // [Sending] NeverShowSendingErrors := True
  std::function<bool(const QString& Email)> IsRestrictedAddress;
  // The member ID text of an address; with Fallback the address form of a non-member.
  std::function<QString(const QString& Email, bool Fallback)> MemberIDText;
  std::function<int()> ActiveTaskID;
  std::function<TSmtpAddress()> AdminSender;              // the administrator role's sender
  std::function<void(int Value)> SetSendCancel;           // 0 go on, 1 pause, 2 abort
  std::function<void()> HideProgress;
  std::function<bool()> InternetConnected;                // default: the platform's answer
  // A general history entry (codes 6006 to 6008) with a subject and a count.
  std::function<void(int Code, const QString& Subject, int Count)> AddGeneralHistory;
};

// How a test message is personalized for its destination.
struct TTestMessagePersonalization {
  bool Personalized = false;
  QStringList UsedFields, FieldDefaults;
  QString DateFormat, DateCurrentYear;
  // The message merged for the destination address (set by the message's owner).
  std::function<TXMessage(const TXMessage& Message, const TSmtpAddress& To)> Personalize;
};

// The sending module: every message the program sends goes through it. It
// checks the sender, counts the sending limits, hands the message to the
// routine of the profile's method (SMTP and the test sender here, the other
// methods through their hooks, MailSendHooks.h) and keeps the sending log.
// Main thread only. ShowErrors: 0 nothing on screen (logs and LastError
// only), 1 the sending-error window, 2 message boxes.
class TdmMailSend : public QObject {
  Q_OBJECT
public:
  explicit TdmMailSend(TMailSendServices Services, QObject* Owner = nullptr);
  ~TdmMailSend() override;

  // ---- One-message delivery ----

  // Sends one message (or one bulk send) by the profile's method; True when
  // the method accepted it. Never raises.
  bool SendMail(const QStringList& To, const QStringList& Cc, const QStringList& Bcc, const TXMessage& Message,
                const QStringList& Attachments, TSendingProfile& Profile, const TSmtpAddress& SenderOverride,
                int ShowErrors, bool ConnectPerMessage, bool InBatch, int RecipientsPerMessage, bool BuildFromDB,
                const QStringList* BulkList, int RecipientCount, int SendCount);
  // SendMail of one message: no bulk list, one recipient per message, not in a batch.
  bool SendSingleMessage(const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                         const TXMessage& Message, const QStringList& Attachments, TSendingProfile& Profile,
                         const TSmtpAddress& Sender, int ShowErrors, bool ConnectPerMessage);
  // A plain-text message with Files to one recipient through the default
  // e-mail software (method 1). With ShowClientDialog and no Recipient the
  // address is asked (the client's send window is not available); false
  // when none is given.
  bool EmailFiles(bool ShowClientDialog, const QString& Recipient, bool ShowErrors, const QStringList& Files,
                  const QString& Body, const QString& Subject);
  // The settings as the module reads them now.
  TMailSendSettings SendSettings() const { return Settings(); }
  // Sets LastError and TaskError.
  void SetLastError(const QString& Text);
  QString LastError() const { return fLastError; }
  QString TaskError() const { return fTaskError; }
  // Methods 2 and 4 to 7 need the internet (unless the check is switched
  // off); with Prompt the user may confirm a connection.
  bool CheckInternetConnection(int Method, bool Prompt);
  // False (after a message) for the default e-mail software, which sends no HTML.
  bool CheckSendingFormatSupportsHtml(const TSendingProfile& Profile);
  // The character set after the program's rule (SendRules.h).
  QString CheckCharSetValid(const QString& CharSet);
  // Shows a sending error (nothing while errors are hidden for the task or
  // switched off): as the sending-error window or a message box.
  void ShowSendError(const QString& Text, bool AsWindow);
  // Clears HideErrorsForTask.
  void ResetErrorDisplay() { fHideErrorsForTask = false; }
  bool HideErrorsForTask() const { return fHideErrorsForTask; }

  // Asks for a destination (by TestField: 0 To, 1 Cc, 2 Bcc) and sends
  // Message to it with the profile, logged in "TestSend.txt" of the settings
  // folder. With Personalization (and its Personalize) the message is
  // merged for the destination first.
  bool SendTestMessage(QWidget* Owner, TSendingProfile& Profile, const QStringList& Bcc, const QStringList& Cc,
                       const QStringList& To, int TestField, const TXMessage& Message,
                       const QStringList& Attachments, const TTestMessagePersonalization* Personalization = nullptr);
  bool SendTestText(QWidget* Owner, TSendingProfile& Profile, const QStringList& Bcc, const QStringList& Cc,
                    const QStringList& To, int TestField, const QString& Body, const QString& Subject);
  // The profile editor's test: a message naming the profile, its method and server.
  bool SendProfileTestMessage(QWidget* Owner, TSendingProfile& Profile);

  // ---- The SMTP method (4 and 7) ----

  // Connects to the first server of the settings; raises on failure
  // (except "Already connected.", which is swallowed).
  void SMTPConnect(const TSmtpSettings& Settings);
  // Never raises.
  void SMTPDisconnect();
  bool SMTPConnected() const;
  // Builds and sends one message; with ConnectPerMessage the connection is
  // opened and closed around it. One reconnect after a dropped connection.
  // Never raises.
  bool SMTPSend(const TSmtpSettings& Settings, const QStringList& To, bool ConnectPerMessage, int ShowErrors,
                const TSmtpAddress& Sender, const QStringList& Attachments, const TXMessage& Message,
                const QStringList& Bcc, const QStringList& Cc);
  // Set by a walk that records outcomes later: a message over a kept SMTP
  // connection to a server that announced PIPELINING then returns true from
  // SMTPSend before the server's reply to it (SmtpOutcomeDue), and its
  // outcome comes here, logged and shown as SMTPSend would, during the next
  // message's SMTPSend or by FlushSmtp or SMTPDisconnect.
  std::function<void(bool Sent, const QString& Error)> OnSmtpOutcome;
  bool SmtpOutcomeDue() const;
  // Waits for the outcome still due and reports it; never raises.
  void FlushSmtp();
  // Logs in to the POP account and out again; True to go on sending.
  bool AuthenticateViaPop(const TPopSettings& Settings, bool Interactive);
  // The message as the SMTP method sends it. Raises EError "Attachment not
  // found: " + path for a missing file.
  void BuildSmtpMessage(TSmtpOutgoing& Out, const QStringList& To, const QStringList& Cc, bool IsAmazon,
                        const TSmtpAddress& Sender, const QStringList& Attachments, const TXMessage& Message,
                        const QStringList& Bcc);
  // The header lines of the last SMTP message sent.
  QStringList LastSmtpHeaderLines() const;
  // Further header lines ("Name: value") of the SMTP messages sent until
  // they are set again; lines that are not well formed are left out. The
  // automated sender marks its messages with them.
  void SetExtraHeaderLines(const QStringList& Lines) { fExtraHeaderLines = Lines; }

  // ---- Sending logs ----

  // Writes Text (secrets masked) to the debug log, the sending log and the
  // live window. Never raises.
  void AddToSendLog(const QString& Text, bool EnsureFolder = false);
  // Until the last ReleaseSendLog, lines are kept for the file and the live
  // window and then written together (one write, one look at the file and
  // the settings); EnsureFolder lines are written at once. The debug log
  // takes every line at once.
  void HoldSendLog();
  void ReleaseSendLog();
  // Writes the lines held so far; the hold goes on.
  void WriteHeldSendLog();
  // The sending log's file ('' for none) / the last one written (not "TestSend.txt").
  void SetSendLogFile(const QString& FileName);
  QString SendLogFile() const;
  QString LastSendLogFile() const { return fLastSendLog; }
  // Switches the log to LogFileName and writes the batch header; stores the
  // batch. False when the user declined to send without a missing attachment.
  bool LogSendingParameters(int RecipientCount, const QStringList& To, int Method, const QString& ProfileName,
                            const QString& LogFileName, const TSmtpAddress& Sender,
                            const QString& PersonalizedDateCurrentYear, const QString& PersonalizedDateFormat,
                            const QStringList& PersonalizedFieldDefaults, const QStringList& PersonalizedFields,
                            bool Personalized, const QStringList& Attachments, const TXMessage& Message,
                            const QStringList& Bcc, const QStringList& Cc);
  // Appends a recipient's result to the log's ".csv" (with EmailSendingSummaryAttachments 2).
  void WriteSendLogCsv(const QString& Email, const QString& Status, const QString& Error);
  // The end-of-task summary: log line, history entry, report and window.
  void ShowSendingSummary(const QString& TaskName, const QString& Subject, const QString& CreationDate,
                          const QString& RecipientsText, const QString& ProfileName, int Method, int Total,
                          int Sent, const QString& LogFileName, bool IsScheduledTask, bool Delivered,
                          int TaskIndex);
  // Queues the report to the comma-separated Addresses with the log files attached.
  bool SendSummaryReport(const QString& Subject, const QString& Body, const QString& LogFileName,
                         const QString& Addresses);
  // The test sender (method 8): appends the message to "TestSend.txt".
  bool TestSend(const QStringList& To, const QStringList& Cc, int ShowErrors, const TSmtpAddress& Sender,
                const QStringList& Attachments, const TXMessage& Message, const QStringList& Bcc);
  // Deletes "TestSend*.txt" in the sending log's folder.
  void ClearTestSendFiles();
  // The live sending-log window: the module's from now on (a former one is
  // freed); CloseSendLog frees it.
  void SetSendLogWindow(std::unique_ptr<ISendLogWindow> Window);
  void CloseSendLog();
  ISendLogWindow* SendLogWindow() const { return fSendLogWindow.get(); }
  // The live window's height as stored ([Defaults] SendLogDlgHeight, 0: its
  // own), and its store when the window closes.
  int SendLogHeight() const;
  void StoreSendLogHeight(int Height);

  // The batch that LogSendingParameters stored.
  int RecipientCount = 0;
  QStringList TaskTo, TaskCc, TaskBcc, Attachments, PersonalizedFields, PersonalizedFieldDefaults;
  TXMessage Message;
  bool Personalized = false;
  QString PersonalizedDateFormat, PersonalizedDateCurrentYear;
  TSmtpAddress Sender;
  bool PauseAllowed = true;

  // Connection knobs: the port that means STARTTLS, the roots trusted
  // besides the system's, the POP port with TLS from the first byte.
  int SubmissionPort = 587;
  QList<QSslCertificate> CaCertificates;
  int PopImplicitTlsPort = 995;

private:
  TMailSendSettings Settings() const;
  void DebugLog(const QString& Tag, const QString& Text) const;
  bool Fail(const QString& Error, int ShowErrors, const QString& Shown);
  void SmtpConnectTo(const TSmtpSettings& Settings);
  // A failed SMTP message: last error, sending log and, by ShowErrors, the
  // error report; Status is the client's status word (0 when unknown).
  void ReportSmtpFailure(const QString& Text, int Status, int ShowErrors);
  void SmtpOutcome(int Status, const QString& Error);
  // Lines masked already go to the sending log and the live window.
  void WriteSendLog(const QStringList& Lines, bool EnsureFolder);

  TMailSendServices fServices;
  std::unique_ptr<TSmtpConnection> fSmtp;
  std::unique_ptr<TXLogFile> fSendLog;
  QString fLastSendLog;
  QString fLastError, fTaskError;
  bool fHideErrorsForTask = false;
  bool fNeverShowErrors = false;  // switched off in the error window while the program runs
  std::unique_ptr<ISendLogWindow> fSendLogWindow;
  QString fLastTestAddress;
  int fTestRotationIndex = 0;
  QStringList fExtraHeaderLines;
  int fDeferredShowErrors = 0;  // ShowErrors of the message whose outcome is due
  int fSendLogHolds = 0;       // HoldSendLog calls not released yet
  QStringList fHeldSendLog;    // lines held by them
  qsizetype fMessageLogStart = -1;  // in SMTPSend: where its message's held lines begin
};

// Holds the sending log's lines for its lifetime (TdmMailSend::HoldSendLog).
class TSendLogHold {
public:
  explicit TSendLogHold(TdmMailSend& MailSend) : fMailSend(MailSend) { fMailSend.HoldSendLog(); }
  ~TSendLogHold() { fMailSend.ReleaseSendLog(); }
  TSendLogHold(const TSendLogHold&) = delete;
  TSendLogHold& operator=(const TSendLogHold&) = delete;

private:
  TdmMailSend& fMailSend;
};

