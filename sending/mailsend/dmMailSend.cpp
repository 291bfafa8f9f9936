/*
 * Delivers messages by the method a sending profile selects and keeps the send log of how they
 * went. SendMail checks the sender, fills one TMethodSend and passes it to the route's sender,
 * while plain SMTP goes through SMTPSend over the one connection in fSmtp. With deferred replies
 * SMTPSend can return before the server's verdict, which then reaches SmtpOutcome during a later
 * call. Log lines are masked in AddToSendLog and may wait in fHeldSendLog so that those of one
 * message stay together. For a test, LogSendingParameters must run before SendMail, because it
 * selects the log file and stores the checked attachments.
 */
#include "sending/mailsend/dmMailSend.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <utility>

#include "foundation/DebugLogHook.h"
#include "foundation/FileRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/SystemRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "foundation/XLogFile.h"
#include "sending/AmazonSes.h"
#include "sending/EmailServerMime.h"
#include "sending/SendingHooks.h"
#include "sending/SmtpCli.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfiles.h"
#include "sending/mailsend/MailSendHooks.h"
#include "sending/mailsend/SendLogText.h"
#include "sending/mailsend/SendRules.h"
#include "sending/mailsend/SmtpConnection.h"
#include "sending/mailsend/SmtpHeaderSet.h"

namespace {

const QString kProduct = QStringLiteral("Quorvant");
const QString kTestSendFile = QStringLiteral("TestSend.txt");
const QString kChangeMethod = QStringLiteral("You can change your sending method under File > Options, Sending.");

QString BoolText(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

// The text before the first comma of a list ("-" standing for none).
QString FirstOfList(const QString& List) {
  // A list such as "-,second" gives an empty text, so a first server without a login gets no user
  // name. A text without a comma comes back whole, apart from trimming and the same rule for "-".
  const QString first = List.section(QLatin1Char(','), 0, 0).trimmed();
  return first == QLatin1String("-") ? QString() : first;
}

QString NowText() { return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

}  // namespace

TdmMailSend::TdmMailSend(TMailSendServices Services, QObject* Owner)
    : QObject(Owner),
      fServices(std::move(Services)),
      fSmtp(std::make_unique<TSmtpConnection>()),
      fSendLog(std::make_unique<TXLogFile>()) {
  setObjectName(QStringLiteral("dmMailSend"));
  fSendLog->SetMaxLogSize(5000);
  fSendLog->SetFlushFrequency(0);
  fSendLog->SetPrivateFile(true);
  fSmtp->OnTrace = [this](const QString& Line) { DebugLog(QStringLiteral("SMTP"), Line); };  // DebugLog masks
  // Each message's lines are split for the trace only when the debug log writes them.
  fSmtp->TraceData = [] { return DebugLogWrites(true); };
  // This runs inside Send, Flush or Disconnect, so the outcome of one message can arrive in the
  // middle of SMTPSend for the next. SmtpOutcome has to cope with that re-entry.
  fSmtp->OnDeferredOutcome = [this](int Status, const QString& Error) { SmtpOutcome(Status, Error); };
}

// The window goes first: the disconnect can still report a due outcome and write log lines, and
// WriteSendLog then finds no window to add them to. Disconnecting here, in the body, means that
// the members SmtpOutcome and the log use are still alive.
TdmMailSend::~TdmMailSend() {
  CloseSendLog();
  SMTPDisconnect();
}

// Asks the service at each call and returns a copy, so a method that reads several settings takes
// one local copy to work with a consistent set. Without the service the defaults of
// TMailSendSettings apply.
TMailSendSettings TdmMailSend::Settings() const {
  return fServices.Settings ? fServices.Settings() : TMailSendSettings{};
}

// Masks the text before it reaches the debug log. Text that may hold login data belongs here
// rather than in a direct AddToDebugLog call.
void TdmMailSend::DebugLog(const QString& Tag, const QString& Text) const { AddToDebugLog(Tag, MaskSendLogLine(Text)); }

void TdmMailSend::SetLastError(const QString& Text) {
  fLastError = Text;
  fTaskError = Text;
}

// Returns false in each case, so a caller can end with "return Fail(...)". The log and the last
// error get Error; a non-empty Shown replaces it on the screen only. ShowErrors 1 uses the error
// window, 2 a message box, and 0 shows nothing.
bool TdmMailSend::Fail(const QString& Error, int ShowErrors, const QString& Shown) {
  SetLastError(Error);
  AddToSendLog(QStringLiteral("SEND FAILURE: ") + Error);
  if (ShowErrors == 1 || ShowErrors == 2) ShowSendError(Shown.isEmpty() ? Error : Shown, ShowErrors == 1);
  return false;
}

// ---- One-message delivery ----

bool TdmMailSend::SendMail(const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                           const TXMessage& Message, const QStringList& Attachments, TSendingProfile& Profile,
                           const TSmtpAddress& SenderOverride, int ShowErrors, bool ConnectPerMessage, bool InBatch,
                           int RecipientsPerMessage, bool BuildFromDB, const QStringList* BulkList,
                           int RecipientCount, int SendCount) {
  // Sends by the profile's method and returns whether that succeeded. A std::exception from the
  // steps below does not reach the caller: the catch at the end turns it into the last error and
  // false, and shows it only with ShowErrors 2. On the plain SMTP route true can come before the
  // server's reply, see SMTPSend.
  const QString tag = QStringLiteral("SendMail");
  bool result = false;
  try {
    const TMailSendSettings settings = Settings();
    const int method = Profile.GetSendingMethod();
    TSmtpAddress sender = Profile.GetSenderAddress();
    // An override without an e-mail address is ignored, so a caller passes an empty TSmtpAddress
    // to send as the profile's own sender.
    if (!GetSmtpAddressEmail(SenderOverride).isEmpty()) sender = SenderOverride;

    // Without the service no address counts as restricted. The check comes before the sending
    // count is raised, so a refused sender uses up none of it.
    const bool restricted =
        fServices.IsRestrictedAddress && fServices.IsRestrictedAddress(GetSmtpAddressEmail(sender));
    const TSenderCheck check = CheckSendSender(method, sender, restricted);
    if (check != TSenderCheck::Ok) {
      DebugLog(tag, QStringLiteral("NO SENDER"));
      AddToSendLog(SenderRefusalError(check));
      if (ShowErrors != 0) ShowUserMessage(TMessageKind::Error, SenderRefusalMessage(check));
      SetLastError(SenderRefusalError(check));
      return false;
    }

    DebugLog(tag, QStringLiteral("Start, Sending Method=%1").arg(method));
    DebugLog(tag, QStringLiteral("BCCRecipients=%1").arg(Bcc.size()));
    if (LogsRecipientCounts(To.size(), Cc.size(), Bcc.size())) {
      AddToSendLog(QString());
      AddToSendLog(QStringLiteral("To Recipient Count: %1").arg(To.size()));
      AddToSendLog(QStringLiteral("CC Recipient Count: %1").arg(Cc.size()));
      AddToSendLog(QStringLiteral("BCC Recipient Count: %1").arg(Bcc.size()));
      AddToSendLog(QStringLiteral("Recipients per Message: %1").arg(RecipientsPerMessage));
    }
    // Clears a cancel left from an earlier send; ShowSendError sets 2 when the user chooses Abort.
    if (fServices.SetSendCancel) fServices.SetSendCancel(0);
    // The bulk list and the address lists are counted together: 100 bulk entries and one To
    // address add 101. With BuildFromDB nothing is added here.
    if (!BuildFromDB)
      IncrementSendingCountForCurrentRestrictedPeriod(
          method, int((BulkList ? BulkList->size() : 0) + To.size() + Cc.size() + Bcc.size()));

    TMethodSend send;
    send.Method = method;
    send.Profile = Profile;
    send.Sender = sender;
    send.To = To;
    send.Cc = Cc;
    send.Bcc = Bcc;
    send.Message = Message;
    send.Attachments = Attachments;
    send.ShowErrors = ShowErrors;
    send.InBatch = InBatch;
    send.BuildFromDB = BuildFromDB;
    send.RecipientsPerMessage = RecipientsPerMessage;
    send.RecipientCount = RecipientCount;
    send.SendCount = SendCount;
    send.ExtraHeaderLines = fExtraHeaderLines;
    send.SendField = settings.General.SendField;
    send.Personalized = HasPersonalizationFields(Message.Body) || HasPersonalizationFields(Message.Subject);
    // Fills in the recipients for routes that deliver to a list. A given BulkList is taken as it
    // is, and To, Cc and Bcc stay. Without one, and without BuildFromDB, the list is built from
    // the three, which are then replaced by what the builder returns. It has to run before
    // viaHook, which hands over send as it stands at that moment.
    const auto prepareBulk = [&] {
      const bool build = !BulkList && !BuildFromDB;
      AddToSendLog(QStringLiteral("BuiltBulkRecipients: ") + BoolText(build));
      if (BulkList) send.BulkList = *BulkList;
      if (!build) return;
      const TBulkRecipients bulk = BuildBulkRecipientList(To, Cc, Bcc, settings.General.SendField);
      send.BulkList = bulk.List;
      send.To = bulk.To;
      send.Cc = bulk.Cc;
      send.Bcc = bulk.Bcc;
      send.SendField = bulk.SendField;
    };
    // Calls a route's sender and deals with its failure in one place. The error goes to the last
    // error and the log, and to the screen only when the sender has not shown it already
    // (ErrorsShown), so the user does not see it twice.
    const auto viaHook = [&](TMethodResult (*Call)(const TMethodSend&)) {
      const TMethodResult r = Call(send);
      if (!r.Sent) {
        const QString error = r.Error.isEmpty() ? QStringLiteral("Unexpected error") : r.Error;
        SetLastError(error);
        AddToSendLog(QStringLiteral("Sending Error: ") + error);
        if ((ShowErrors == 1 || ShowErrors == 2) && !r.ErrorsShown)
          ShowSendError(QStringLiteral("Sending Error: ") + error + QStringLiteral("\n\n") + kChangeMethod,
                        ShowErrors == 1);
      }
      return r.Sent;
    };

    switch (SendRouteOf(method, Profile.UsesMultiThreadSmtp())) {
      case TSendRoute::MailClient:
      case TSendRoute::Outlook: result = viaHook(&MailClientSend); break;
      case TSendRoute::Sms: prepareBulk(); result = viaHook(&SmsSend); break;
      case TSendRoute::MultiConnectionSmtp: {
        const TSmtpSettings smtp = Profile.GetSmtpSettings(false);
        prepareBulk();
        // Authentication 2 asks for a POP login before sending, done here only with a connection
        // per message. When it fails, the break skips the delivery and result is still false.
        if (ConnectPerMessage && smtp.Authentication == 2 && !AuthenticateViaPop(smtp.AuthPOP, ShowErrors == 2)) {
          SetLastError(QStringLiteral("Unable to authenticate sending via POP"));
          break;
        }
        result = viaHook(&DeliveryWindowSend);
        break;
      }
      case TSendRoute::Smtp:
        // Plain SMTP does not use viaHook, because SMTPSend logs and shows its own failures. It
        // takes no TMethodSend either and reads fExtraHeaderLines itself.
        result = SMTPSend(Profile.GetSmtpSettings(true), To, ConnectPerMessage, ShowErrors, sender, Attachments,
                          Message, Bcc, Cc);
        break;
      case TSendRoute::InternalServer:
        prepareBulk();
        // Set after prepareBulk, which may overwrite it with the builder's SendField.
        send.SendField = 2;
        result = viaHook(&DeliveryWindowSend);
        break;
      case TSendRoute::AmazonApi: prepareBulk(); result = viaHook(&AmazonApiSend); break;
      case TSendRoute::TestSender: result = TestSend(To, Cc, ShowErrors, sender, Attachments, Message, Bcc); break;
    }
    DebugLog(tag, QStringLiteral("End, Result=") + BoolText(result));
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    DebugLog(tag, QStringLiteral("Error: ") + text);
    SetLastError(text);
    if (ShowErrors == 2)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An unexpected error occured sending your message:\n\n") + text);
    result = false;
  }
  return result;
}

bool TdmMailSend::SendSingleMessage(const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                    const TXMessage& Message, const QStringList& Attachments,
                                    TSendingProfile& Profile, const TSmtpAddress& Sender, int ShowErrors,
                                    bool ConnectPerMessage) {
  // Fixes the batch arguments: not in a batch, one recipient per message, no bulk list and
  // BuildFromDB off. SendMail therefore builds the list from To, Cc and Bcc on the routes that
  // need one.
  return SendMail(To, Cc, Bcc, Message, Attachments, Profile, Sender, ShowErrors, ConnectPerMessage, false, 1, false,
                  nullptr, 0, -1);
}

bool TdmMailSend::EmailFiles(bool ShowClientDialog, const QString& Recipient, bool ShowErrors,
                             const QStringList& Files, const QString& Body, const QString& Subject) {
  // Sends files through the mail client, method 1, without consulting a profile. With
  // ShowClientDialog off an empty Recipient is not asked for, and the message goes to the client
  // with no To address.
  QString to = Recipient.trimmed();
  // The mail client's own send window, where the user would address the
  // message, is not available here: the address is asked instead, so the
  // message never waits in the client without a recipient.
  if (to.isEmpty() && ShowClientDialog &&
      (!AskEmailAddressForProfile(QStringLiteral("Specify the e-mail address to send \"%1\" to:").arg(Subject), to) ||
       to.trimmed().isEmpty()))
    return false;
  TMethodSend send;
  send.Method = 1;
  send.To = to.trimmed().isEmpty() ? QStringList() : QStringList{to.trimmed()};
  send.Message = MakeTextXMessage(Subject, Body, QString(), false);
  send.Attachments = Files;
  send.ShowErrors = ShowErrors ? 2 : 0;
  const TMethodResult r = MailClientSend(send);
  if (!r.Sent) Fail(r.Error.isEmpty() ? QStringLiteral("Unexpected error") : r.Error, ShowErrors ? 2 : 0, QString());
  return r.Sent;
}

// Methods 2 and 4 to 7 are tested for a connection; 1, 3 and 8 pass at once. After the prompt the
// user's answer decides: OK returns true without a second test, so the send itself can still fail
// to connect.
bool TdmMailSend::CheckInternetConnection(int Method, bool Prompt) {
  if (!(Method == 2 || (Method >= 4 && Method <= 7))) return true;
  if (!Settings().CheckForInternetConnection) return true;
  const bool connected = fServices.InternetConnected ? fServices.InternetConnected() : IsInternetConnected();
  if (connected) return true;
  if (!Prompt) return false;
  return ShowUserMessage(TMessageKind::Information,
                         QStringLiteral("You do not appear to be connected to the Internet.  Connect to the Internet "
                                        "and then click OK to proceed."),
                         TMessageButtons::OKCancel) == TMessageAnswer::OK;
}

// Refuses method 1 alone, after telling the user why, so the caller needs no message of its own.
bool TdmMailSend::CheckSendingFormatSupportsHtml(const TSendingProfile& Profile) {
  if (Profile.GetSendingMethod() != 1) return true;
  ShowUserMessage(TMessageKind::Information,
                  QStringLiteral("You are currently using MAPI message sending which does not support rich text "
                                 "(HTML) messages.  If you wish to send this message in HTML format you will need "
                                 "to change your sending settings under File > Options, Sending."));
  return false;
}

// The configured override and the system's code page both take part in the choice. The inputs are
// logged beside the result, so an unexpected charset can be traced to its setting.
QString TdmMailSend::CheckCharSetValid(const QString& CharSet) {
  const TMailSendSettings s = Settings();
  const QString result = CheckCharSetValidFor(CharSet, s.OverrideCharSet, s.AlwaysSpecifyCharSet, LocaleAnsiCodePage());
  DebugLog(QStringLiteral("CheckCharSetValid"), QStringLiteral("Result: %1 (%2/%3/%4)")
                                                    .arg(result, CharSet, s.OverrideCharSet,
                                                         BoolText(s.AlwaysSpecifyCharSet)));
  return result;
}

// Three switches silence it: the flag for the task, the flag of this object and the stored
// setting. With AsWindow the text is appended to an error window that is already open, and no new
// choice is asked for; otherwise a new window is shown and its choice acted on. A message box
// takes over when the window cannot be shown.
void TdmMailSend::ShowSendError(const QString& Text, bool AsWindow) {
  if (fHideErrorsForTask || fNeverShowErrors || Settings().Delivery.NeverShowSendingErrors) return;
  if (!AsWindow) {
    ShowUserMessage(TMessageKind::Error, Text);
    return;
  }
  if (AppendToSendErrorWindow(QStringLiteral("\n") + Text)) return;
  TSendErrorChoice choice = TSendErrorChoice::Continue;
  if (!ShowSendErrorWindow(Text, choice)) {
    ShowUserMessage(TMessageKind::Error, Text);
    return;
  }
  switch (choice) {
    case TSendErrorChoice::Abort:
      // The value 2 stays with the service until the next SendMail that passes the sender check
      // sets it back to 0.
      if (fServices.SetSendCancel) fServices.SetSendCancel(2);
      break;
    case TSendErrorChoice::DontShowForTask: fHideErrorsForTask = true; break;
    case TSendErrorChoice::NeverShow:
      // The flag works at once and for the life of this object, even without the service that
      // stores the choice.
      fNeverShowErrors = true;
      if (fServices.StoreNeverShowSendingErrors) fServices.StoreNeverShowSendingErrors();
      break;
    case TSendErrorChoice::Continue: break;
  }
}

// Asks for a destination, sends one test message and tells the user when it went out.
// LogSendingParameters has to come before SendMail, since it selects the test log and checks the
// attachments. False covers a cancelled question as well as a failed send.
bool TdmMailSend::SendTestMessage(QWidget* Owner, TSendingProfile& Profile, const QStringList& Bcc,
                                  const QStringList& Cc, const QStringList& To, int TestField,
                                  const TXMessage& Message, const QStringList& Attachments,
                                  const TTestMessagePersonalization* Personalization) {
  Q_UNUSED(Owner);
  QStringList to = To, cc = Cc, bcc = Bcc;
  const int method = Profile.GetSendingMethod();
  // Offers the last test address while it is valid, else the profile's sender.
  QString address = fLastTestAddress;
  if (!IsSmtpAddressValid(MakeSmtpAddressFromEmail(address, false)))
    address = GetSmtpAddressText(Profile.GetSenderAddress());
  if (!AskEmailAddressForProfile(QStringLiteral("Specify a destination address for your test message:"), address) ||
      address.trimmed().isEmpty())
    return false;
  // The address is remembered before the connection test, so a test that stops later still offers
  // it next time. TestField 1 adds it to Cc, 2 to Bcc and other values to To. Addresses passed in
  // stay on their lists and get the message too.
  fLastTestAddress = address.trimmed();
  (TestField == 1 ? cc : TestField == 2 ? bcc : to) << fLastTestAddress;

  if (!CheckInternetConnection(method, true)) return false;
  ResetErrorDisplay();
  const TMailSendSettings settings = Settings();
  const QString logFile = QDir(settings.SettingsFolder).filePath(kTestSendFile);
  // Merging needs both the flag and the function. Without them p refers to the empty record none,
  // which has to live as long as p is used, and the message goes out as it is.
  const bool merge = Personalization && Personalization->Personalized && Personalization->Personalize;
  const TTestMessagePersonalization none;
  const TTestMessagePersonalization& p = merge ? *Personalization : none;
  if (!LogSendingParameters(1, to, method, Profile.GetName(), logFile, Profile.GetSenderAddress(),
                            p.DateCurrentYear, p.DateFormat, p.FieldDefaults, p.UsedFields, merge, Attachments,
                            Message, bcc, cc)) {
    SetLastError(QStringLiteral("Error initializing fields"));
    return false;
  }
  // Done after LogSendingParameters, so the log shows the message with its fields unmerged while
  // the copy that is sent has them filled in.
  const TXMessage message = merge ? p.Personalize(Message, MakeSmtpAddressFromEmail(fLastTestAddress, false)) : Message;
  bool sent = false;
  {
    const THourglass hourglass = ShowHourglass();
    // The member list, not the parameter, is sent: LogSendingParameters has just filled it with
    // the entries that passed its check. A connection per message also keeps SMTPSend from
    // deferring the reply, so on that route sent is the final outcome.
    sent = SendMail(to, cc, bcc, message, this->Attachments, Profile, TSmtpAddress(), 2, true, false, 1, false,
                    nullptr, 0, -1);
  }
  if (sent)
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Your test message has been sent successfully ") + Profile.GetDeliveryDescription());
  Profile.NextServer();
  return sent;
}

bool TdmMailSend::SendTestText(QWidget* Owner, TSendingProfile& Profile, const QStringList& Bcc,
                               const QStringList& Cc, const QStringList& To, int TestField, const QString& Body,
                               const QString& Subject) {
  const TXMessage message = MakeTextXMessage(Subject, Body, CheckCharSetValid(Settings().OverrideCharSet), false);
  return SendTestMessage(Owner, Profile, Bcc, Cc, To, TestField, message, {});
}

bool TdmMailSend::SendProfileTestMessage(QWidget* Owner, TSendingProfile& Profile) {
  if (!Profile.IsValid()) return false;
  const int method = Profile.GetSendingMethod();
  QStringList body{QStringLiteral("Test message from %1").arg(kProduct), QString(),
                   QStringLiteral("Profile: %1").arg(Profile.GetName()),
                   QStringLiteral("Sending Method: %1").arg(GetSendingMethodName(method, QStringLiteral("Unknown")))};
  if (method == 4) body << QStringLiteral("Server: %1").arg(Profile.SmtpSettings.Host);
  if (method == 3 && !Profile.Outlook_SendUsingAccount.isEmpty())
    body << QStringLiteral("Account: %1").arg(Profile.Outlook_SendUsingAccount);
  // The profile gets the index kept from the last test, and its index is read back afterwards. A
  // change made to it during one test therefore carries over to the next, instead of each test
  // starting from the profile's own index.
  Profile.ServerIndex = fTestRotationIndex;
  const bool sent = SendTestText(Owner, Profile, {}, {}, {}, 0, body.join(QLatin1Char('\n')),
                                 QStringLiteral("%1 test message using profile: %2").arg(kProduct, Profile.GetName()));
  fTestRotationIndex = Profile.ServerIndex;
  return sent;
}

// ---- The SMTP method ----

void TdmMailSend::SmtpConnectTo(const TSmtpSettings& Settings) {
  // Translates the profile's settings into those of the connection and connects. Failures are
  // raised, "Already connected." included; SMTPConnect is the variant that lets that one pass.
  const TMailSendSettings settings = this->Settings();
  TSmtpConnectionSettings c;
  // A comma in Host marks parallel lists of servers and logins, and the first entry of each is
  // used. Without one the user name and password are taken whole, so a password may contain a
  // comma or be just "-".
  const bool list = Settings.Host.contains(QLatin1Char(','));
  c.Host = list ? FirstOfList(Settings.Host) : Settings.Host.trimmed();
  c.Username = list ? FirstOfList(Settings.Username) : Settings.Username;
  c.Password = list ? FirstOfList(Settings.Password) : Settings.Password;
  // Value 1 logs in over SMTP. Value 2 is the POP login that AuthenticateViaPop does before
  // connecting, so the connection itself then goes without one.
  c.Authenticate = Settings.Authentication == 1;
  c.Port = Settings.Port;
  c.Tls = Settings.SSLMethod >= 1;
  c.SubmissionPort = SubmissionPort;
  c.TimeOutSeconds = Settings.TimeOut;
  c.CaCertificates = CaCertificates;
  if (c.Tls) {
    AddToSendLog(QStringLiteral("Enabling SSL: ") + SSLMethodName(Settings.SSLMethod));
    if (!settings.Delivery.SSLCipherList.isEmpty())
      AddToSendLog(QStringLiteral("SSL Cipher: ") + settings.Delivery.SSLCipherList);
  }
  AddToSendLog(QStringLiteral("Connecting to SMTP Server: %1 (%2)").arg(c.Host).arg(c.Port));
  fSmtp->Connect(c);
}

// Connecting while connected is logged but counts as success, and the open connection stays in
// use. The case is recognised by the exact error text of TSmtpConnection::Connect, so the two have
// to change together.
void TdmMailSend::SMTPConnect(const TSmtpSettings& Settings) {
  try {
    SmtpConnectTo(Settings);
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    AddToSendLog(QStringLiteral("SMTP Connection Error: ") + text);
    if (text != QLatin1String("Already connected.")) throw;
  }
}

void TdmMailSend::SMTPDisconnect() {
  if (!fSmtp) return;
  try {
    // Flush comes before the log line, so the outcome of a message still due is logged ahead of
    // the disconnect. The catch matters to the destructor, which calls this method and must not
    // let an exception out.
    fSmtp->Flush();
    if (fSmtp->Connected()) AddToSendLog(QStringLiteral("Disconnecting from SMTP Server"));
    fSmtp->Disconnect();
  } catch (const std::exception& e) {
    AddToSendLog(QStringLiteral("SMTP Disconnect Error: ") + ExceptionMessage(e));
  }
}

bool TdmMailSend::SMTPConnected() const { return fSmtp->Connected(); }

QStringList TdmMailSend::LastSmtpHeaderLines() const { return fSmtp->LastHeaderLines(); }

// Builds the MIME body and the header values and fills Out. It raises when an attachment is
// missing; SMTPSend calls it before connecting, so such a message never reaches the server.
void TdmMailSend::BuildSmtpMessage(TSmtpOutgoing& Out, const QStringList& To, const QStringList& Cc, bool IsAmazon,
                                   const TSmtpAddress& Sender, const QStringList& Attachments,
                                   const TXMessage& Message, const QStringList& Bcc) {
  const TMailSendSettings settings = Settings();
  TEmailServerMime mime;
  mime.Charset = Message.CharSet.isEmpty() || Message.CharSet == QLatin1String("-") ? QStringLiteral("utf-8")
                                                                                     : Message.CharSet;
  const QString cte = settings.OverrideContentTransferEncoding.trimmed();
  // A plain ASCII text needs no transfer encoding: 7bit; other text keeps the
  // writer's safe choice, so no 8-bit text goes out labelled 7bit.
  if (cte.isEmpty() && !Message.IsHTML) {
    // One look at each character: ASCII, and no line longer than 76.
    bool plain = true;
    // Counts characters since the last CR or LF: a line of 76 passes, and the 77th ends the test.
    // So does a character of 128 or above. An empty body passes.
    qsizetype length = 0;
    for (const QChar c : Message.Body) {
      const char16_t u = c.unicode();
      if (u >= 128 || (u != u'\r' && u != u'\n' && ++length > 76)) {
        plain = false;
        break;
      }
      if (u == u'\r' || u == u'\n') length = 0;
    }
    if (plain) mime.TextEncoding = et7Bit;
  }
  if (Message.IsHTML) {
    mime.SetPlainText(Message.PlainTextBody);
    mime.SetHtmlText(Message.Body);
  } else {
    mime.SetPlainText(Message.Body);
  }
  for (const QString& entry : Attachments) {
    QString path, id;
    bool hasId = false;
    ParseAddressWithId(entry, path, hasId, id);
    if (path.trimmed().isEmpty()) continue;
    AddToSendLog(QStringLiteral("Adding attachment: ") + path);
    if (!QFileInfo(path).isFile()) throw EError(QStringLiteral("Attachment not found: ") + path);
    // An entry may carry an ID, which goes to the MIME writer with the file. When the ID is
    // present but empty, the file name serves in its place.
    if (hasId)
      mime.AddFile(path, true, id.isEmpty() ? QFileInfo(path).fileName() : id);
    else
      mime.AddFile(path, false);
  }
  mime.Build();
  QString header = mime.HeaderBlock();
  // The override replaces the writer's Content-Transfer-Encoding line. "-" removes it and puts
  // nothing in its place; another value is added once, provided it makes a well-formed header
  // line. The split drops the empty part at the end, so the last line break is put back after the
  // join.
  if (cte == QLatin1String("-") || (!cte.isEmpty())) {
    QStringList lines = header.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& l : lines)
      if (!l.startsWith(QLatin1String("Content-Transfer-Encoding:"), Qt::CaseInsensitive)) kept << l;
    if (cte != QLatin1String("-") && IsWellFormedHeaderLine(QStringLiteral("Content-Transfer-Encoding: ") + cte))
      kept << QStringLiteral("Content-Transfer-Encoding: ") + cte;
    header = kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  }
  DebugLog(QStringLiteral("BuildSmtpMessage"), QStringLiteral("ContentTransferEncoding: ") + cte);

  TSmtpHeaderSettings hs;
  hs.ReadReceipt = settings.ReadReceipt;
  hs.AddUserIDToHeader = settings.Delivery.AddUserIDToHeader;
  hs.CustomHeaderField = settings.Delivery.CustomHeaderField;
  hs.CustomHeaderValue = settings.Delivery.CustomHeaderValue;
  hs.OverrideReplyToAddress = settings.OverrideReplyToAddress;
  hs.UndeliverableMessagesAddress = settings.UndeliverableMessagesAddress;
  hs.AmazonHeaderMessageTags = settings.General.AmazonHeaderMessageTags;
  hs.AmazonHeaderConfigurationSet = settings.General.AmazonHeaderConfigurationSet;
  for (const QString& e : To) AddToSendLog(QStringLiteral("Adding Recipient: ") + e);
  for (const QString& e : Cc) AddToSendLog(QStringLiteral("Adding CC Recipient: ") + e);
  for (const QString& e : Bcc) AddToSendLog(QStringLiteral("Adding BCC Recipient: ") + e);
  // Without the service the task ID is 0. The extra header lines are not passed in here; they are
  // checked and added further down.
  const TSmtpHeaderSet set = BuildSmtpHeaderSet(hs, Sender, To, Cc, Bcc, Message, IsAmazon,
                                                fServices.ActiveTaskID ? fServices.ActiveTaskID() : 0,
                                                fServices.MemberIDText);
  Out.EnvelopeFrom = set.EnvelopeFrom;
  // Rcpt includes the Bcc addresses, while Out has no field for a Bcc header. That is what keeps
  // them out of the message the other recipients see.
  Out.Rcpt = set.Rcpt;
  Out.From = set.From;
  Out.ReplyTo = set.ReplyTo;
  Out.ReturnPath = set.ReturnPath;
  Out.To = set.To;
  Out.Cc = set.Cc;
  Out.Subject = Message.Subject;
  Out.CharSet = mime.Charset;
  Out.HighPriority = set.HighPriority;
  Out.ReadReceipt = set.ReadReceipt;
  Out.MimeHeader = header;
  Out.Body = mime.Text();
  Out.ExtraLines = set.ExtraLines;
  // These lines do not go through the cleaning in BuildSmtpHeaderSet, so each has to pass its own
  // check. One that fails is dropped and the message still goes out.
  for (const QString& line : fExtraHeaderLines)
    if (IsWellFormedHeaderLine(line)) Out.ExtraLines << line;
  Out.XMailer = GetXMailerText(settings.Delivery);
}

// While this is true, an SMTPSend that returned true has not yet been confirmed by the server, or
// the answer has not yet been handed on.
bool TdmMailSend::SmtpOutcomeDue() const { return fSmtp->OutcomeDue(); }

void TdmMailSend::FlushSmtp() { fSmtp->Flush(); }

// Holds nest, so each one needs its own ReleaseSendLog, and the lines are written at the last
// release. Meanwhile AddToSendLog gathers them in fHeldSendLog, unless it is called with
// EnsureFolder.
void TdmMailSend::HoldSendLog() { ++fSendLogHolds; }

void TdmMailSend::ReleaseSendLog() {
  // The exchange empties the list before the write starts, so the same lines cannot be written
  // again. A release without a hold does nothing.
  if (fSendLogHolds > 0 && --fSendLogHolds == 0 && !fHeldSendLog.isEmpty())
    WriteSendLog(std::exchange(fHeldSendLog, {}), false);
}

void TdmMailSend::WriteHeldSendLog() {
  // Writes what has gathered so far without ending the hold. fMessageLogStart may then lie past
  // the end of the list, which the std::min in SmtpOutcome allows for.
  if (!fHeldSendLog.isEmpty()) WriteSendLog(std::exchange(fHeldSendLog, {}), false);
}

// Takes the outcome of an earlier message, perhaps while SMTPSend already holds lines of the next.
// Those begin at fMessageLogStart, which is -1 between messages. With six held lines and a start
// of 4, the last two are set aside, SEND OK goes in at index 4, the start moves to 5 and the two
// follow, seven lines in all.
void TdmMailSend::SmtpOutcome(int Status, const QString& Error) {
  // Its lines go before those held of the message being sent now.
  const qsizetype at = fMessageLogStart >= 0 ? std::min(fMessageLogStart, fHeldSendLog.size()) : fHeldSendLog.size();
  const QStringList later = fHeldSendLog.mid(at);
  fHeldSendLog.resize(at);
  {
    // The hold makes AddToSendLog append to the list, where the order can be arranged. The block
    // ends before OnSmtpOutcome is called, so if no outer hold is open the lines are written by
    // the time the callback runs.
    const TSendLogHold hold(*this);
    if (Status == 0)
      AddToSendLog(QStringLiteral("SEND OK"));
    else
      ReportSmtpFailure(Error, Status, fDeferredShowErrors);
    // Moved on so that a second outcome during the same send lands after this one and still ahead
    // of the current message's lines.
    if (fMessageLogStart >= 0) fMessageLogStart = fHeldSendLog.size();
    fHeldSendLog += later;
  }
  if (OnSmtpOutcome) OnSmtpOutcome(Status == 0, Error);
}

// Shared by a send that fails at once and by SmtpOutcome for a refusal that comes later, so both
// read alike in the log. The progress display is hidden before an error can be shown.
void TdmMailSend::ReportSmtpFailure(const QString& Text, int Status, int ShowErrors) {
  if (fServices.HideProgress) fServices.HideProgress();
  SetLastError(Text);
  AddToSendLog(QStringLiteral("SEND FAILURE: ") + Text);
  // The report's friendlier texts; LastError keeps the client's own.
  QString shown = Text;
  if (Status == SmtpStatusTlsFailed)
    shown = QStringLiteral("Unable to connect with SSL.  Check that your ISP requires SSL authentication.\n\n") + Text;
  else if (Status == SmtpStatusRefused || Status == SmtpStatusHostNotFound)
    shown = QStringLiteral("Error connecting to the Internet (or Server)");
  if (ShowErrors == 1 || ShowErrors == 2)
    ShowSendError(QStringLiteral("Error encountered while sending with SMTP: \n\n") + shown, ShowErrors == 1);
}

// Sends one message over fSmtp. With ConnectPerMessage it opens and closes the connection itself;
// otherwise it uses the connection as it finds it. True means that the message was sent, though
// its final reply may still be due and reach SmtpOutcome later.
bool TdmMailSend::SMTPSend(const TSmtpSettings& Settings, const QStringList& To, bool ConnectPerMessage,
                           int ShowErrors, const TSmtpAddress& Sender, const QStringList& Attachments,
                           const TXMessage& Message, const QStringList& Bcc, const QStringList& Cc) {
  // The message's lines go to the log together, after the outcome of the one
  // before should that come meanwhile.
  const TSendLogHold hold(*this);
  // Sets fMessageLogStart back to -1 on every way out, the early returns included. lines is
  // declared after hold and so is destroyed before it: the mark is gone by the time the hold ends.
  struct TMessageLines {
    qsizetype& Start;
    ~TMessageLines() { Start = -1; }
  } lines{fMessageLogStart};
  fMessageLogStart = fHeldSendLog.size();
  AddToSendLog(QString());
  AddToSendLog(QStringLiteral("Sending Message with SMTP: ") + Settings.Host);
  TSmtpOutgoing out;
  try {
    BuildSmtpMessage(out, To, Cc, IsAmazonSmtpHost(Settings.Host), Sender, Attachments, Message, Bcc);
    DebugLog(QStringLiteral("SMTPSend"), QStringLiteral("ExtraHeaders: ") + out.ExtraLines.join(QStringLiteral(" | ")));
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    AddToSendLog(QStringLiteral("SMTP Sending Error: ") + text);
    SetLastError(text);
    if (ShowErrors == 1 || ShowErrors == 2)
      ShowSendError(QStringLiteral("SMTP Sending Error: ") + text + QStringLiteral("\n\n") + kChangeMethod, false);
    return false;
  }
  // Entries without an address are not in Rcpt, so a To list that is not empty can still end here.
  // The test comes before connecting, so no connection is opened for nothing.
  if (out.Rcpt.isEmpty()) {
    return Fail(QStringLiteral("No recipients"), ShowErrors, QString());
  }

  bool ok = false;
  // Replies are deferred only when OnSmtpOutcome is set to receive them and the connection stays
  // open afterwards. A caller that sets it must not take true as final while SmtpOutcomeDue holds.
  fSmtp->DeferReplies = OnSmtpOutcome && !ConnectPerMessage;
  fDeferredShowErrors = ShowErrors;
  try {
    if (ConnectPerMessage) {
      // AuthenticateViaPop returns false only when the user, asked whether to go on, has not
      // answered Yes. No further error is shown here for that reason.
      if (Settings.Authentication == 2 && !AuthenticateViaPop(Settings.AuthPOP, ShowErrors == 2)) {
        SetLastError(QStringLiteral("Unable to authenticate sending via POP"));
        SMTPDisconnect();
        return false;
      }
      SMTPConnect(Settings);
    }
    DebugLog(QStringLiteral("SMTPSend"), QStringLiteral("Connected: ") + BoolText(fSmtp->Connected()));
    try {
      fSmtp->Send(out);
    } catch (const ESmtpSendError& e) {
      // A lost connection gets one new connection and one more attempt. Other errors, and a
      // failure of the second attempt, go to the outer catch. SmtpConnectTo is called directly
      // because here "Already connected." would be an error, not a case to let pass.
      if (!e.ConnectionLost()) throw;
        AddToSendLog(QStringLiteral("CONNECTION LOST.  RECONNECTING..."));
      fSmtp->Disconnect();
      SmtpConnectTo(Settings);
      fSmtp->Send(out);
    }
    ok = true;
  } catch (const std::exception& e) {
    QString text = ExceptionMessage(e);
    if (text.isEmpty()) text = QStringLiteral("Unexpected error");
    // Errors of other types carry no status word, so 0 is passed for them.
    const auto* smtpError = dynamic_cast<const ESmtpSendError*>(&e);
    ReportSmtpFailure(text, smtpError ? smtpError->Status() : 0, ShowErrors);
  }
  if (ConnectPerMessage) SMTPDisconnect();
  // A message whose reply is still due is logged when it comes.
  if (ok && !fSmtp->OutcomeDue()) AddToSendLog(QStringLiteral("SEND OK"));
  return ok;
}

// Returns whether sending may go on, which is not the same as a successful login. An empty host
// means there is nothing to do. After a failure sending goes on without a question if Interactive
// and POPShowConnectionErrors are both off; otherwise the user decides.
bool TdmMailSend::AuthenticateViaPop(const TPopSettings& Settings, bool Interactive) {
  if (Settings.Host.trimmed().isEmpty()) return true;
  try {
    TPopLogin login;
    login.Settings = Settings;
    login.CaCertificates = CaCertificates;
    login.ImplicitTlsPort = PopImplicitTlsPort;
    login.Log = [this](const QString& Tag, const QString& Text) { DebugLog(Tag, Text); };
    PopLogin(login);
    AddToSendLog(QStringLiteral("Authenticated SMTP sending via POP account: ") + Settings.Host);
    return true;
  } catch (const std::exception& e) {
    QString text = ExceptionMessage(e);
    AddToSendLog(QStringLiteral("Error encountered authenticating sending via POP: ") + text);
    // Changes only what the user is shown; the log line above has kept the text as received.
    if (text.toUpper().contains(QLatin1String("GRACEFULLY"))) text = QStringLiteral("Unknown connection error");
    if (!Interactive && !this->Settings().POPShowConnectionErrors) return true;
    return ShowUserMessage(TMessageKind::Error,
                           QStringLiteral("An error was encountered connecting to your POP Server to authenticate "
                                          "sending via SMTP: \n\n") +
                               text + QStringLiteral("\n\nDo you still want to commence delivery of your messages?"),
                           TMessageButtons::YesNo) == TMessageAnswer::Yes;
  }
}

// ---- Sending logs ----

void TdmMailSend::SetSendLogFile(const QString& FileName) { fSendLog->SetFilename(FileName); }
QString TdmMailSend::SendLogFile() const { return fSendLog->Filename(); }

// Takes one line for the send log. Masking comes first, so the line has its masked form wherever
// it goes next: held, written or shown in the window. If masking fails the line is dropped and
// only the failure is noted.
void TdmMailSend::AddToSendLog(const QString& Text, bool EnsureFolder) {
  QString line;
  try {
    line = MaskSendLogLine(Text);
    // The debug log takes each line at once, in its order with the others.
    AddToDebugLog(QStringLiteral("SEND LOG"), line);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SEND LOG"), QStringLiteral("FAILURE: ") + ExceptionMessage(e));
    return;
  }
  // EnsureFolder goes past the hold and writes at once, because held lines are later written
  // without creating the folder.
  if (fSendLogHolds > 0 && !EnsureFolder) {
    fHeldSendLog << line;
    return;
  }
  WriteSendLog({line}, EnsureFolder);
}

// Writes lines to the log file, if logging is on and a file is set, and to an open window even
// when it is not. Failures go to the debug log alone: an exception from here could end a send, and
// AddToSendLog could lead straight back to this method.
void TdmMailSend::WriteSendLog(const QStringList& Lines, bool EnsureFolder) {
  const QString tag = QStringLiteral("SEND LOG");
  try {
    const QStringList& lines = Lines;  // masked already
    const TMailSendSettings settings = Settings();
    const QString file = fSendLog->Filename();
    if (!settings.General.DisableSendingLogs && !file.isEmpty()) {
      if (EnsureFolder) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!QDir().mkpath(folder)) {
          AddToDebugLog(tag, QStringLiteral("FAILURE: cannot create ") + folder);
          return;
        }
      }
      fSendLog->LogLines(lines);
      // The file is compared with the test log only when it is a new one.
      if (file != fLastSendLog &&
          QFileInfo(file).absoluteFilePath() !=
              QFileInfo(QDir(settings.SettingsFolder).filePath(kTestSendFile)).absoluteFilePath())
        fLastSendLog = file;
    }
    if (fSendLogWindow)
      for (const QString& line : lines) fSendLogWindow->AddLine(line);
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("FAILURE: ") + ExceptionMessage(e));
  }
}

// Selects the log for a delivery, writes its parameters and stores them in members for the send
// that follows. It returns false only when the user does not want to go on without a missing
// attachment; by then the log lines are written and the other members set.
bool TdmMailSend::LogSendingParameters(int RecipientCount, const QStringList& To, int Method,
                                       const QString& ProfileName, const QString& LogFileName,
                                       const TSmtpAddress& Sender, const QString& PersonalizedDateCurrentYear,
                                       const QString& PersonalizedDateFormat,
                                       const QStringList& PersonalizedFieldDefaults,
                                       const QStringList& PersonalizedFields, bool Personalized,
                                       const QStringList& Attachments, const TXMessage& Message,
                                       const QStringList& Bcc, const QStringList& Cc) {
  const TMailSendSettings settings = Settings();
  // An invalid sender is replaced by the one from the AdminSender service or, without it, by the
  // address of the admin role. The replacement is both logged and stored.
  TSmtpAddress sender = Sender;
  if (!IsSmtpAddressValid(sender))
    sender = fServices.AdminSender ? fServices.AdminSender() : SendingProfiles().GetSenderAddress(kAdminRole);
  SetSendLogFile(LogFileName);
  const QFileInfo logInfo(LogFileName);
  // Measured before the first line is added, since that line can create the file. A new log, or
  // one below 10240 bytes, gets the full parameters. From 10240 bytes on only the subject is
  // written, which keeps repeated deliveries to one log short.
  const bool detailed = !logInfo.exists() || logInfo.size() < 10240;
  // This first line has the folder created; the lines after it rely on that.
  AddToSendLog(QStringLiteral("Commencing Message Delivery at %1").arg(NowText()), true);
  AddToSendLog(QStringLiteral("%1 Release: %2 (%3)").arg(kProduct, GetAppProductVersion(), GetAppVersionStr()));
  AddToSendLog(QStringLiteral("Message Recipient Count: %1").arg(RecipientCount));
  AddToSendLog(QStringLiteral("Sending Profile: %1").arg(ProfileName));
  AddToSendLog(QStringLiteral("Sending Method: %1").arg(GetSendingMethodName(Method, QStringLiteral("Unknown"))));
  AddToSendLog(QStringLiteral("Sender: %1").arg(GetSmtpAddressText(sender)));
  const bool logOn = !settings.General.DisableSendingLogs && !LogFileName.isEmpty();
  // SendSummaryReport attaches this copy under the same setting and finds it by the same two
  // companion names, so the names have to stay in step.
  if (settings.Delivery.EmailSendingSummaryAttachments == 2 && logOn) {
    const QString copy = SendLogCompanion(LogFileName, Message.IsHTML ? QStringLiteral("_Message.html")
                                                                       : QStringLiteral("_Message.txt"));
    if (!SaveStringToFile(copy, Message.Body)) AddToDebugLog(QStringLiteral("SEND LOG"), "FAILURE: cannot write " + copy);
  }
  if (detailed) {
    AddToSendLog(QString());
    AddToSendLog(QStringLiteral("Mail Sending Parameters:"));
    AddToSendLog(QString());
    AddToSendLog(QStringLiteral("Subject: ") + Message.Subject);
    if (Message.IsHTML) {
      AddToSendLog(QStringLiteral("Format: HTML"));
      AddToSendLog(QStringLiteral("HTML Body: ") + Message.Body);
    } else {
      AddToSendLog(QStringLiteral("Format: Plain text"));
      AddToSendLog(QStringLiteral("Body: ") + Message.Body);
    }
    AddToSendLog(QStringLiteral("Personalized: ") + BoolText(Personalized));
    if (Message.Urgent) AddToSendLog(QStringLiteral("Urgent: True"));
    if (!Attachments.isEmpty()) AddToSendLog(QStringLiteral("Attachment Count: %1").arg(Attachments.size()));
  } else {
    AddToSendLog(QStringLiteral("Subject: ") + Message.Subject);
  }
  this->RecipientCount = RecipientCount;
  TaskTo = To;
  TaskCc = Cc;
  TaskBcc = Bcc;
  this->Message = Message;
  this->Personalized = Personalized;
  this->PersonalizedDateFormat = PersonalizedDateFormat;
  this->PersonalizedDateCurrentYear = PersonalizedDateCurrentYear;
  this->Sender = sender;
  this->PersonalizedFields = PersonalizedFields;
  this->PersonalizedFieldDefaults = PersonalizedFieldDefaults;
  // The parameter has to be a different list from the member of the same name, because the member
  // is cleared before the loop reads the parameter.
  this->Attachments.clear();
  for (qsizetype i = 0; i < Attachments.size(); ++i) {
    const QString& entry = Attachments[i];
    if (detailed) AddToSendLog(QStringLiteral("Attachment %1: %2").arg(i).arg(entry));
    const QString path = StripAddressId(entry);
    // A web address, or a path that still contains fields, cannot be looked up on disk and is kept
    // without a check. The entry is stored whole, with its ID; path serves only for the test and
    // the question.
    if (IsHttpUrl(path) || HasPersonalizationFields(path) || QFileInfo(path).isFile()) {
      this->Attachments << entry;
      continue;
    }
    // Yes goes on without this file, as the entry has not been added to the member list. Any other
    // answer stops the delivery.
    if (ShowUserMessage(TMessageKind::Warning,
                        QStringLiteral("The attached file, %1, cannot be located. Do you still want to send this "
                                       "message?")
                            .arg(path),
                        TMessageButtons::YesNo) != TMessageAnswer::Yes)
      return false;
  }
  AddToSendLog(QString());
  return true;
}

// Adds one recipient's result to the CSV file beside the log, the one SendSummaryReport attaches.
// Nothing is written unless the attachment setting is 2, logging is on and a log file is set. A
// failed write is noted in the debug log and does not disturb the send.
void TdmMailSend::WriteSendLogCsv(const QString& Email, const QString& Status, const QString& Error) {
  const TMailSendSettings settings = Settings();
  const QString file = fSendLog->Filename();
  if (settings.Delivery.EmailSendingSummaryAttachments != 2 || settings.General.DisableSendingLogs || file.isEmpty())
    return;
  const QString csv = SendLogCompanion(file, QStringLiteral(".csv"));
  if (!AppendLineToFile(csv, SendLogCsvLine(QDateTime::currentDateTime(), Email, Status, Error), false, 0, QString(),
                        SendLogCsvHeader(), true))
    AddToDebugLog(QStringLiteral("SEND LOG"), QStringLiteral("FAILURE: cannot write ") + csv);
}

// Reports the end of a delivery to the send log, the general history, an e-mailed report and the
// summary window. Three cases are told apart: delivered to at least Total recipients, delivered to
// fewer, and not delivered.
void TdmMailSend::ShowSendingSummary(const QString& TaskName, const QString& Subject, const QString& CreationDate,
                                     const QString& RecipientsText, const QString& ProfileName, int Method,
                                     int Total, int Sent, const QString& LogFileName, bool IsScheduledTask,
                                     bool Delivered, int TaskIndex) {
  const TMailSendSettings settings = Settings();
  DebugLog(QStringLiteral("ShowSendingSummary"), QStringLiteral("%1 of %2").arg(Sent).arg(Total));
  AddToSendLog(QStringLiteral("Send Summary: Message was sent out to %1 recipients out of a total of %2")
                   .arg(Sent)
                   .arg(Total));
  const char* route = Method == 2   ? "via your SMS Service"
                      : Method == 3 ? "to Outlook"
                      : Method == 4 ? "via your ISP's SMTP server"
                      : Method == 5 ? "via QVT's Internal SMTP Server"
                      : Method == 6 ? "via the Amazon SES Service"
                      : Method == 7 ? "via the Amazon SMTP Service"
                      : Method == 8 ? "to the Test Engine"
                                    : "to your default e-mail software";
  const QString naming = IsScheduledTask && !TaskName.isEmpty()
                             ? QStringLiteral("The sending task, \"%1\",").arg(TaskName)
                             : QStringLiteral("Your message");
  const QLocale locale;
  // Caps the count so that the rate cannot exceed 100% when Sent is above Total.
  const int capped = std::min(Sent, Total);
  // The product is computed in 64 bits, since 30,000,000 times 100 does not fit an int. The
  // division rounds down: 299 of 300 gives 99. 2 of 300 gives 0, which the next line raises to 1
  // so that a delivery that reached someone does not read as none. A Total of 0 gives 0.
  int percent = Total > 0 ? int(qint64(capped) * 100 / Total) : 0;
  if (percent == 0 && capped > 0) percent = 1;
  if (percent == 100 && capped < Total) percent = 99;
  const QString sentence = QStringLiteral("It was successfully sent to %1% of recipients (%2 of %3).")
                               .arg(percent)
                               .arg(locale.toString(capped), locale.toString(Total));
  const QString rate = QStringLiteral("%1% (%2 of %3 recipients)")
                           .arg(percent)
                           .arg(locale.toString(capped), locale.toString(Total));
  const QString header = QStringLiteral("Creation Date: ") + CreationDate + QStringLiteral("\nSubject: ") + Subject +
                         QStringLiteral("\nRecipients: ") + RecipientsText + QStringLiteral("\nSuccess Rate: ") +
                         rate + QStringLiteral("\n");
  const QString now = QStringLiteral("Date: ") + NowText() + QStringLiteral("\n");
  TSendingSummaryWindow window;
  window.TaskName = TaskName;
  window.SuccessRate = rate;
  window.TaskIndex = TaskIndex;
  window.LogFileName = LogFileName;
  window.ProfileName = ProfileName;
  window.RecipientsText = RecipientsText;
  window.Subject = Subject;
  window.CreationDate = CreationDate;
  // Without something like an address in the setting no report is made. The setting may hold a
  // list, which SendSummaryReport splits.
  const bool report = IsEmailLike(settings.Delivery.EmailSendingSummary);
  const QString reportSubject = QStringLiteral("Quorvant Report: ") + naming;
  bool showWindow = false;
  if (Delivered && Sent >= Total) {
    if (fServices.AddGeneralHistory) fServices.AddGeneralHistory(6008, Subject, Sent);
    if (report)
      SendSummaryReport(reportSubject + QStringLiteral(" has completed"),
                        now + QStringLiteral("Status: Completed\n") + header + QStringLiteral("Summary: ") + naming +
                            QStringLiteral(" to %1 recipients has been sent ").arg(Total) + QLatin1String(route) +
                            QStringLiteral("."),
                        LogFileName, settings.Delivery.EmailSendingSummary);
    window.Kind = 0;
    // After a complete delivery, setting 3 shows the window, 2 shows it from two recipients up,
    // and other values leave it out. The two branches below show it for any value but 0, so an
    // incomplete delivery is harder to miss.
    showWindow = (settings.Delivery.DisplaySendingSummary == 2 && Total > 1) ||
                 settings.Delivery.DisplaySendingSummary == 3;
  } else if (Delivered) {
    if (fServices.AddGeneralHistory) fServices.AddGeneralHistory(6007, Subject, Sent);
    if (report)
      SendSummaryReport(reportSubject + QStringLiteral(" has completed"),
                        now + QStringLiteral("Status: Completed\n") + header + QStringLiteral("Summary: ") + naming +
                            QStringLiteral(" has been sent ") + QLatin1String(route) + QStringLiteral(".  ") +
                            sentence,
                        LogFileName, settings.Delivery.EmailSendingSummary);
    window.Kind = 1;
    window.OfferReattempt = true;
    showWindow = settings.Delivery.DisplaySendingSummary != 0;
  } else {
    // The history entry gets at most 60 characters of the subject plus "...". Unlike the other two
    // branches, this one records Total and not the number sent.
    const QString cut = Subject.size() > 60 ? Subject.left(60) + QStringLiteral("...") : Subject;
    if (fServices.AddGeneralHistory) fServices.AddGeneralHistory(6006, cut, Total);
    if (report)
      SendSummaryReport(reportSubject + QStringLiteral(" encountered an ERROR"),
                        now + QStringLiteral("Status: Error Encountered\n") + header +
                            QStringLiteral("Summary: An error was encountered sending your message.  ") + sentence,
                        LogFileName, settings.Delivery.EmailSendingSummary);
    window.Kind = 2;
    window.OfferReattempt = true;
    showWindow = settings.Delivery.DisplaySendingSummary != 0;
  }
  // When a window is wanted but cannot be shown, the rate goes to the log instead, so the result
  // is not lost.
  if (showWindow && !ShowSendingSummaryWindow(window))
    AddToSendLog(QStringLiteral("Success Rate: ") + rate);
}

// Gathers the report and queues it; true means queued, not delivered. Files that do not exist are
// left out, so a delivery that wrote no CSV still gets its report. Without a usable address it
// returns false and logs nothing.
bool TdmMailSend::SendSummaryReport(const QString& Subject, const QString& Body, const QString& LogFileName,
                                    const QString& Addresses) {
  const TMailSendSettings settings = Settings();
  TSummaryReport report;
  report.Subject = Subject;
  report.Body = Body;
  // 0 attaches nothing, a value above 0 the log, and 2 also the CSV file and the copy of the
  // message.
  const int kind = settings.Delivery.EmailSendingSummaryAttachments;
  if (kind > 0 && QFileInfo(LogFileName).isFile()) report.Attachments << LogFileName;
  if (kind == 2) {
    const QString csv = SendLogCompanion(LogFileName, QStringLiteral(".csv"));
    if (QFileInfo(csv).isFile()) report.Attachments << csv;
    const QString html = SendLogCompanion(LogFileName, QStringLiteral("_Message.html"));
    const QString text = SendLogCompanion(LogFileName, QStringLiteral("_Message.txt"));
    // At most one copy of the message is attached, the HTML one if both exist.
    if (QFileInfo(html).isFile())
      report.Attachments << html;
    else if (QFileInfo(text).isFile())
      report.Attachments << text;
  }
  for (const QString& a : SplitAddressList(Addresses))
    if (!a.trimmed().isEmpty()) report.Addresses << a.trimmed();
  if (report.Addresses.isEmpty()) return false;
  const bool queued = QueueSummaryReport(report);
  if (!queued) AddToSendLog(QStringLiteral("Sending Task Summary not queued: ") + Subject);
  return queued;
}

// Takes the place of a real delivery: it writes the message to the test file, waits as long as the
// configured rate implies and reports success. The inner catch covers the writing and can show the
// error; the outer one covers the preparation and only records it.
bool TdmMailSend::TestSend(const QStringList& To, const QStringList& Cc, int ShowErrors, const TSmtpAddress& Sender,
                           const QStringList& Attachments, const TXMessage& Message, const QStringList& Bcc) {
  try {
    const TMailSendSettings settings = Settings();
    const QString logFile = fSendLog->Filename();
    // The test file lies beside the current send log, or in the settings folder when no log is
    // set.
    const QString folder = logFile.isEmpty() ? settings.SettingsFolder : QFileInfo(logFile).absolutePath();
    const QString file = QDir(folder).filePath(kTestSendFile);
    AddToSendLog(QString());
    AddToSendLog(QStringLiteral("Sending test message"));
    // Turns a failed write into an exception, so the first one ends the test as a failed send in
    // the catch below.
    const auto append = [&](const QString& Line) {
      if (!AppendLineToFile(file, Line, false, 5, QString(), QString(), true)) throw EError(QStringLiteral("Append Error"));
    };
    try {
      append(QStringLiteral("Date: ") + NowText());
      append(QStringLiteral("To: ") + To.join(QStringLiteral(", ")));
      if (!Cc.isEmpty()) append(QStringLiteral("Cc: ") + Cc.join(QStringLiteral(", ")));
      if (!Bcc.isEmpty()) append(QStringLiteral("Bcc: ") + Bcc.join(QStringLiteral(", ")));
      append(QStringLiteral("From: ") + GetSmtpAddressText(Sender));
      append(QStringLiteral("Subject: ") + Message.Subject);
      if (!Attachments.isEmpty()) append(QStringLiteral("Attach: ") + Attachments.join(QStringLiteral(", ")));
      append(QStringLiteral("Message: ") + GetXMessageText(Message));
      const int rate = std::max(1, settings.Delivery.TestMessagesPerSec);
      // A rate of 10 per second gives a base of 100 ms. The random part is 0 to 99, halved to 0 to
      // 49, so the wait is 100 to 149 ms, during which the calling thread is blocked. For rates
      // above 1000 the division gives 0, and the outer max makes that 1.
      const int base = std::max(1, 1000 / rate);
      const int ms = base + int(QRandomGenerator::global()->bounded(base)) / 2;
      QThread::msleep(ulong(ms));
      AddToSendLog(QStringLiteral("Send Time (MS): %1").arg(ms));
      append(QStringLiteral("Result: OK"));
      AddToSendLog(QStringLiteral("SEND OK"));
      append(QString());
      append(QString(87, QLatin1Char('*')));
      append(QString());
      return true;
    } catch (const std::exception& e) {
      const QString text = ExceptionMessage(e);
      SetLastError(text);
      AddToSendLog(QStringLiteral("Send Error:") + text);
      if (ShowErrors == 1 || ShowErrors == 2)
        ShowSendError(QStringLiteral("Error encountered while sending with your email software: \n\n") + text,
                      ShowErrors == 1);
      // Written without append, whose exception would leave this handler. If this write fails too,
      // the method still returns false.
      AppendLineToFile(file, QStringLiteral("Result: FAILED"), false, 5, QString(), QString(), true);
      return false;
    }
  } catch (const std::exception& e) {
    SetLastError(ExceptionMessage(e));
    AddToSendLog(QStringLiteral("Test Error: ") + ExceptionMessage(e));
    return false;
  }
}

void TdmMailSend::ClearTestSendFiles() {
  // The folder comes from the current log's name, so nothing is deleted while no log is set. The
  // pattern matches the TestSend.txt that TestSend writes as well as names such as TestSend2.txt.
  // A file that cannot be deleted is noted, and the loop goes on.
  const QString file = fSendLog->Filename();
  if (file.isEmpty()) return;
  QDir dir(QFileInfo(file).absolutePath());
  for (const QString& name : dir.entryList({QStringLiteral("TestSend*.txt")}, QDir::Files))
    if (!dir.remove(name)) AddToDebugLog(QStringLiteral("SEND LOG"), QStringLiteral("FAILURE: cannot delete ") + name);
}

// Takes ownership and destroys a window set earlier. Null is allowed, since WriteSendLog tests for
// it.
void TdmMailSend::SetSendLogWindow(std::unique_ptr<ISendLogWindow> Window) { fSendLogWindow = std::move(Window); }

int TdmMailSend::SendLogHeight() const { return Settings().SendLogDlgHeight; }

void TdmMailSend::StoreSendLogHeight(int Height) {
  if (fServices.StoreSendLogHeight) fServices.StoreSendLogHeight(Height);
}

void TdmMailSend::CloseSendLog() { fSendLogWindow.reset(); }
