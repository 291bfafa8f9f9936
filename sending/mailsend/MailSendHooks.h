#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/ServerSettings.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/SendingProfile.h"

// The sending methods and windows of later work that the sending module
// reaches through one narrow hook each. Without a provider a method send
// fails with "Sending method not available" and a window falls back as
// its routine says.

// One send handed to a method.
struct TMethodSend {
  int Method = 0;
  TSendingProfile Profile;
  TSmtpAddress Sender;
  QStringList To, Cc, Bcc;
  QStringList BulkList;       // recipients sent one by one (methods 2, 5, 6, multi-connection 4)
  int SendField = 2;          // 0 To, 1 Cc, 2 Bcc
  TXMessage Message;
  QStringList Attachments;
  bool Personalized = false;  // body or subject holds personalization fields
  int ShowErrors = 0;
  bool InBatch = false;
  bool BuildFromDB = false;   // the window walks the task's recipient table
  int RecipientsPerMessage = 1;
  int RecipientCount = 0;
  int SendCount = -1;
  QStringList ExtraHeaderLines;  // the list headers of forwarded mail
};

struct TMethodResult {
  bool Sent = false;
  int AttemptedCount = 0;     // recipients the window sent to
  QString Error;              // the reason of a failure
  bool ErrorsShown = false;   // the method's window already showed each failure
};

// Methods 1 and 3 (the default e-mail software and Outlook) and EmailFiles.
void SetMailClientSendHook(std::function<TMethodResult(const TMethodSend&)> Hook);
bool MailClientSendProvided();
TMethodResult MailClientSend(const TMethodSend& Send);
// Method 2, the SMS gateway window.
void SetSmsSendHook(std::function<TMethodResult(const TMethodSend&)> Hook);
bool SmsSendProvided();
TMethodResult SmsSend(const TMethodSend& Send);
// Method 5 and method 4 with several connections: the direct-delivery window.
void SetDeliveryWindowSendHook(std::function<TMethodResult(const TMethodSend&)> Hook);
bool DeliveryWindowSendProvided();
TMethodResult DeliveryWindowSend(const TMethodSend& Send);
// Method 6, the SES query interface window.
void SetAmazonApiSendHook(std::function<TMethodResult(const TMethodSend&)> Hook);
bool AmazonApiSendProvided();
TMethodResult AmazonApiSend(const TMethodSend& Send);

// What the user chose in the sending-error window.
enum class TSendErrorChoice { Continue, Abort, DontShowForTask, NeverShow };
// Shows the sending-error window with Text and gives the user's choice;
// False (Choice unchanged) without a provider, when the caller shows a
// message box instead.
void SetSendErrorWindowHook(std::function<TSendErrorChoice(const QString& Text)> Hook);
bool ShowSendErrorWindow(const QString& Text, TSendErrorChoice& Choice);
// Appends Text to the open sending-error window; False when none is open
// (also without a provider).
void SetSendErrorWindowAppendHook(std::function<bool(const QString& Text)> Hook);
bool AppendToSendErrorWindow(const QString& Text);

// The summary window at the end of a task.
struct TSendingSummaryWindow {
  int Kind = 0;  // 0 all sent, 1 some failed, 2 none delivered
  QString TaskName, SuccessRate;
  int TaskIndex = 0;
  bool OfferReattempt = false;
  QString LogFileName, ProfileName, RecipientsText, Subject, CreationDate;
};
// Shows the window; False without a provider (the summary stays in the log).
void SetSendingSummaryWindowHook(std::function<void(const TSendingSummaryWindow&)> Hook);
bool ShowSendingSummaryWindow(const TSendingSummaryWindow& Window);

// A summary report queued as an automated sending task.
struct TSummaryReport {
  QString Subject, Body;
  QStringList Addresses, Attachments;
};
// Queues the report; False when it could not be queued (also without a provider).
void SetSummaryReportQueueHook(std::function<bool(const TSummaryReport&)> Hook);
bool QueueSummaryReport(const TSummaryReport& Report);

// POP before SMTP: one login and logout at a POP account, through the POP3
// client of the retrieval layer (InstallPopLoginService, incoming/PopLogin.h).
// Raises on a failed login; without a provider it raises EError naming the
// missing service, which the sending module answers as a failed login.
struct TPopLogin {
  TPopSettings Settings;
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's
  int ImplicitTlsPort = 995;              // the port with TLS from the first byte
  std::function<void(const QString& Tag, const QString& Text)> Log;  // the protocol log
};
void SetPopLoginHook(std::function<void(const TPopLogin& Login)> Hook);
void PopLogin(const TPopLogin& Login);
