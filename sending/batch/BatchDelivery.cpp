#include "sending/batch/BatchDelivery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

#include <chrono>
#include <functional>
#include <optional>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SendingSpeedText.h"
#include "memberdb/dmML.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationFields.h"
#include "messages/RandomField.h"
#include "sending/DurationText.h"
#include "sending/SendingHooks.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "sending/batch/ActiveBatch.h"
#include "sending/batch/BatchGrouping.h"
#include "sending/batch/BatchMessageBuilder.h"
#include "sending/batch/BatchProgressWindow.h"
#include "sending/batch/BatchTiming.h"
#include "sending/batch/SendListCommit.h"
#include "sending/mailsend/SendRules.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kProgressCaption = QStringLiteral("Message Sending Progress");

QStringList FieldLines(const QString& Memo) {
  QStringList lines;
  for (QString line : Memo.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

bool IsSmtpRoute(int Method) { return Method == 4 || Method == 7; }

// The sending module hands the outcomes of pipelined messages to Take while
// the scope lasts.
class TLateOutcomes {
public:
  TLateOutcomes(TdmMailSend& MailSend, std::function<void(bool, const QString&)> Take) : fMailSend(MailSend) {
    fMailSend.OnSmtpOutcome = std::move(Take);
  }
  ~TLateOutcomes() { fMailSend.OnSmtpOutcome = nullptr; }
  TLateOutcomes(const TLateOutcomes&) = delete;
  TLateOutcomes& operator=(const TLateOutcomes&) = delete;

private:
  TdmMailSend& fMailSend;
};

}  // namespace

TBatchDelivery::TBatchDelivery(TdmMailSend& MailSend, TdmML& DM, TBatchServices Services)
    : fMailSend(MailSend), fDM(DM), fServices(std::move(Services)) {}

TBatchDelivery::~TBatchDelivery() = default;

QString TBatchDelivery::TaskError() const { return fMailSend.TaskError(); }
QString TBatchDelivery::LastError() const { return fMailSend.LastError(); }

TLORNEXTable& TBatchDelivery::SendList(const char* Routine, int Which) {
  if (Which != 1) throw EError(QString::fromLatin1(Routine) + QStringLiteral(": Invalid Sending Table"));
  AddToDebugLog(QString::fromLatin1(Routine), "Table: " + fDM.tblSendList_Send->Name());
  return *fDM.tblSendList_Send;
}

int TBatchDelivery::CancelFlag() const { return fServices.SendCancel ? fServices.SendCancel() : fOwnCancel; }

void TBatchDelivery::SetCancelFlag(int Value) {
  if (fServices.SetSendCancel)
    fServices.SetSendCancel(Value);
  else
    fOwnCancel = Value;
}

qint64 TBatchDelivery::Tick() const {
  if (fServices.TickCount) return fServices.TickCount();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- The batch ----

bool TBatchDelivery::Batch_SendMessages(int SendCount, TSendingProfile& Profile, int ShowErrors,
                                        int RecipientsPerMessage) {
  const QString tag = QStringLiteral("Batch_SendMessages");
  const int method = Profile.GetSendingMethod();
  const QString methodName = GetSendingMethodName(method, QStringLiteral("Unknown"));
  if (!fServices.ActiveTaskID || fServices.ActiveTaskID() <= 0)
    AddToDebugLog(tag, QStringLiteral("Active sending task not set!!!"));
  AttemptedCount = SentCount = FailedCount = 0;
  LimitReached = false;
  fShowErrors = ShowErrors == 0 ? 0 : 1;
  fMailSend.SetLastError(QString());
  if (fServices.ClearOutlookAccountCache) fServices.ClearOutlookAccountCache();

  const TMailSendSettings settings = fMailSend.SendSettings();
  if (method >= 4 && method <= 8 && !IsSmtpAddressValid(fMailSend.Sender)) {
    AddToDebugLog(tag, QStringLiteral("Sender NOT specified: %1 (%2)")
                           .arg(GetSmtpAddressText(fMailSend.Sender), methodName));
    fMailSend.SetLastError(QStringLiteral("No reply address"));
    if (ShowErrors == 2 || (ShowErrors == 1 && !settings.Delivery.NeverShowSendingErrors))
      ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified your sender (reply) address.  You "
                                                          "can do this under File > Options, Sending."));
    return false;
  }
  if (!fMailSend.CheckInternetConnection(method, true)) return true;

  if (method == 5 || fMailSend.Personalized) RecipientsPerMessage = 1;
  // The global generator is seeded by the system and may not be seeded again.
  if (method == 8) fMailSend.ClearTestSendFiles();
  fMailSend.AddToSendLog(QStringLiteral("Commencing Send (") + methodName + QStringLiteral(")"));
  SetCancelFlag(0);

  bool result = false;
  try {
    const bool window = method == 2 || method == 5 || method == 6 || (IsSmtpRoute(method) && Profile.UsesMultiThreadSmtp());
    if (window) {
      const TActiveBatchScope active(*this, fDM, fMailSend);
      result = fMailSend.SendMail(fMailSend.TaskTo, fMailSend.TaskCc, fMailSend.TaskBcc, fMailSend.Message,
                                  fMailSend.Attachments, Profile, fMailSend.Sender, ShowErrors, true, true,
                                  RecipientsPerMessage, true, nullptr, fMailSend.RecipientCount, SendCount);
    } else if (_SendMessages(SendCount, Profile, RecipientsPerMessage) > 0) {
      result = true;
    } else if (LimitReached) {
      // The period's limit left no room: recipients remain for a later batch.
      fMailSend.AddToSendLog(QStringLiteral("Sending limit reached"));
      result = true;
    } else {
      fMailSend.AddToSendLog(QStringLiteral("Send messages failed"));
      fMailSend.SetLastError(QStringLiteral("No recipients remaining"));
    }
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    fMailSend.SetLastError(text);
    fMailSend.AddToSendLog(QStringLiteral("Error while sending your e-mail: ") + text);
    ShowUserMessage(TMessageKind::Information, QStringLiteral("An error was encountered sending your e-mail: \n\n") + text);
    result = false;
  }
  fMailSend.AddToSendLog(QString());
  fMailSend.AddToSendLog(QString(72, QLatin1Char('*')));
  fMailSend.AddToSendLog(QString());
  try {
    tblSendList_FlushBuffers(1);
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  fMailSend.SetSendLogFile(QString());
  fShowErrors = 1;
  return result;
}

void TBatchDelivery::Batch_ResetVars() {
  SetCancelFlag(0);
  if (fServices.ClearPendingClose) fServices.ClearPendingClose();
  fMailSend.ResetErrorDisplay();
  TimeoutWarningShown = false;
  ConsecutiveTimeouts = 0;
}

void TBatchDelivery::Batch_ResetRecipientsToDefault() {
  CurrentTo = fMailSend.TaskTo;
  CurrentCc = fMailSend.TaskCc;
  CurrentBcc = fMailSend.TaskBcc;
}

void TBatchDelivery::ConnectSmtp(TSendingProfile& Profile) {
  try {
    if (fShowProgress)
      MainWindow::ShowProgress(kProgressCaption, QStringLiteral("Connecting to mail server"), 0, 100, true, true);
    const TSmtpSettings smtp = Profile.GetSmtpSettings(true);
    if (smtp.Authentication == 2 && !fMailSend.AuthenticateViaPop(smtp.AuthPOP, false))
      throw EError(QStringLiteral("Unable to authenticate sending via POP"));
    if (!Profile.UsesMultiThreadSmtp()) fMailSend.SMTPConnect(smtp);
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    MainWindow::HideProgress(false);
    fMailSend.AddToSendLog(QStringLiteral("SMTP Connection Error: ") + text);
    throw EError(QStringLiteral("Unable to connect to your SMTP Server: ") + text);
  }
}

void TBatchDelivery::EndWalk(TSendingProfile& Profile) {
  const int method = Profile.GetSendingMethod();
  if (IsSmtpRoute(method)) fMailSend.SMTPDisconnect();
  Profile.NextServer();
  if (method == 3) {
    if (fServices.OutlookDeliverNow)
      fServices.OutlookDeliverNow();
    else
      AddToDebugLog(QStringLiteral("_SendMessages"), QStringLiteral("Outlook delivery not available"));
  }
  fMailSend.CloseSendLog();
  fProgressWindow.reset();
  fProgressWindowTried = false;
  MainWindow::HideProgress(false);
  MainWindow::HideStatusProgress();
}

int TBatchDelivery::Delay(int Seconds) {
  if (fServices.DelaySendingOfNextMessage) return fServices.DelaySendingOfNextMessage(Seconds);
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < qint64(Seconds) * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int flag = CancelFlag();
    if (flag == 2) return 2;
    if (flag == 1) return 111;
    QThread::msleep(20);
  }
  return 0;
}

int TBatchDelivery::_SendMessages(int SendCount, TSendingProfile& Profile, int RecipientsPerMessage) {
  const QString tag = QStringLiteral("_SendMessages");
  TLORNEXTable& list = SendList("_SendMessages", 1);
  ShowProgressRequested = false;
  Batch_ResetVars();
  ResetSendingTimes();
  const TMailSendSettings settings = fMailSend.SendSettings();
  const int method = Profile.GetSendingMethod();
  const int disable = settings.General.DisableSendProgress;
  const bool minimized = fServices.IsMinimizedOrInTray && fServices.IsMinimizedOrInTray();
  const bool progressAllowed = disable != 1 && disable != 3;

  TBatchGrouping grouping(RecipientsPerMessage, SendCount, fMailSend.RecipientCount, fMailSend.Personalized, method,
                          SendingLimits().AmazonSmtpMaxRecipPerMessage, PeriodRecipientsRemaining(method));
  if (fServices.ClearOutlookAccountCache) fServices.ClearOutlookAccountCache();
  Batch_ResetRecipientsToDefault();

  TBatchMessageSource source;
  source.Message = fMailSend.Message;
  source.Personalized = fMailSend.Personalized;
  source.FieldsUsed = fMailSend.PersonalizedFields;
  source.Defaults = fMailSend.PersonalizedFieldDefaults;
  source.Sender = fMailSend.Sender;
  source.DateFormat = fMailSend.PersonalizedDateFormat;
  source.DateCurrentYear = fMailSend.PersonalizedDateCurrentYear;
  if (Profile.Signature > 0) {
    TSendingSignature signature;
    if (SendingProfiles().GetSignature(Profile.Signature, signature, false)) {
      source.HtmlSignature = signature.GetText(true, false, QString(), 0);
      source.TextSignature = signature.GetText(false, false, QString(), 0);
    }
  }
  fBuilder = std::make_unique<TBatchMessageBuilder>(std::move(source));

  if (!TaskCaption.isEmpty())
    fProgressTask = TaskCaption;
  else
    fProgressTask = QStringLiteral("Sending messages to %1 recipients using \"%2\"")
                        .arg(QLocale().toString(fMailSend.RecipientCount), Profile.GetName());
  fProgressSubject = TaskName.isEmpty() ? QStringLiteral("Subject: ") + fMailSend.Message.Subject
                                        : QStringLiteral("Name: ") + TaskName;
  fShowProgress = progressAllowed && !minimized;

  const TLateOutcomes late(fMailSend, !IsSmtpRoute(method) || settings.Delivery.StaggerDelay > 0
                                          ? std::function<void(bool, const QString&)>()
                                          : [this](bool Sent, const QString& Error) {
                                              // Outcomes come in the order sent.
                                              for (TUnrecordedResult& r : fUnrecorded)
                                                if (r.Pending) {
                                                  r = {r.RecNo, r.Mark, Sent, false, Error};
                                                  return;
                                                }
                                            });
  // The sending log's lines of the walk are written a unit of work at a time.
  std::optional<TSendLogHold> walkLog;
  walkLog.emplace(fMailSend);
  int taken = 0;
  fUnrecorded.clear();
  fReserved.clear();
  fMessageRows.clear();
  try {
    if (IsSmtpRoute(method)) ConnectSmtp(Profile);
    bool first = true;
    bool cancelled = false;
    int mark = 0;
    list.First();
    while (!list.Eof()) {
      if (ShowProgressRequested || (!minimized && progressAllowed)) fShowProgress = true;
      const bool reserved = fReserved.contains(list.RecNo());
      if (!reserved && !TBatchGrouping::IsSendable(list.FieldByName("SendStatus")->AsInteger())) {
        list.Next();
        continue;
      }
      if (!grouping.CanTake()) {
        StopAtPeriodLimit(grouping);
        break;
      }
      ++taken;  // counted as taken up even when the batch stops at it
      const TSmtpAddress recipient =
          MakeSmtpAddress(list.FieldByName("Email")->AsString(), list.FieldByName("FullName")->AsString(), false);
      const QStringList fieldValues = FieldLines(list.FieldByName("PersonalizedFields")->AsString());
      MainWindow::ShowStatusProgress(grouping.Done(), grouping.Total(), true, true);
      ShowBatchProgress(grouping, method, recipient);
      MainWindow::ProcessMessages();
      if (const int flag = CancelFlag(); flag == 1 || flag == 2) {
        AddToDebugLog(tag, QStringLiteral("Sending Cancelled: %1").arg(flag));
        cancelled = true;
        break;
      }
      if (!reserved) {
        // The recipients are marked attempted on disk before their messages
        // go out, a group at a time, in one unit with the outcomes of the
        // messages before: a crash leaves them attempted, never pending for
        // a second copy.
        fMailSend.FlushSmtp();
        fMailSend.WriteHeldSendLog();
        TSendListCommit unit(list);
        fCommit = &unit;
        RecordSendResults();
        ReserveRecipients(grouping, mark);
        fCommit = nullptr;
        unit.End();
      }
      // Reserved with the mark of its message.
      mark = list.FieldByName("BatchID")->AsInteger();
      fReserved.remove(list.RecNo());
      fMessageRows << list.RecNo();
      const QString text = GetSmtpAddressText(recipient);
      switch (grouping.FieldFor(settings.General.SendField)) {
        case 0: CurrentTo << text; break;
        case 1: CurrentCc << text; break;
        default: CurrentBcc << text; break;
      }
      if (grouping.Take()) {
        SendPendingMessage(grouping, Profile, first, mark, fieldValues, recipient);
        first = false;
      }
      if (!grouping.CanTake()) {
        StopAtPeriodLimit(grouping);
        break;
      }
      if (ExceededMaximumSendingCountForPeriod(method)) {
        LimitReached = true;
        QString line = QStringLiteral("Exceeded ISP Sending Limit of: %1")
                           .arg(SendingLimits().Count.CountRestrictionMaxRecipients);
        if (method == 6 || method == 7)
          line += QStringLiteral(", Amazon Daily Limit: %1").arg(SendingLimits().Amazon.RecipientsPerDay);
        AddToDebugLog(tag, line);
        break;
      }
      if (SendingLimits().Count.CountRestrictionStrictLimiting && IsInBlockedSendingTime(method, false)) {
        LimitReached = true;
        AddToDebugLog(tag, QStringLiteral("Entered no sending period"));
        break;
      }
      if (CancelFlag() == 1 || CancelFlag() == 2) {
        AddToDebugLog(tag, QStringLiteral("Sending Cancelled: %1").arg(CancelFlag()));
        cancelled = true;
        break;
      }
      list.Next();
    }
    if (!cancelled && grouping.HasPartialMessage())
      SendPendingMessage(grouping, Profile, first, mark, {}, TSmtpAddress());
    fMailSend.FlushSmtp();
    fMailSend.WriteHeldSendLog();
    {
      TSendListCommit unit(list);
      RecordSendResults();
      ReleaseUnsentRecipients();
      unit.End();
    }
    if (!cancelled)
      fMailSend.AddToSendLog(QStringLiteral("Send to %1 recipients has been completed").arg(grouping.Done()));
  } catch (...) {
    fCommit = nullptr;
    // The outcome of a message that went out still belongs on the list.
    try {
      fMailSend.FlushSmtp();
      fMailSend.WriteHeldSendLog();
      TSendListCommit unit(list);
      RecordSendResults();
      ReleaseUnsentRecipients();
      unit.End();
    } catch (const std::exception& e) {
      AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    }
    walkLog.reset();
    EndWalk(Profile);
    fBuilder.reset();
    throw;
  }
  walkLog.reset();
  EndWalk(Profile);
  fBuilder.reset();
  return taken;
}

void TBatchDelivery::StopAtPeriodLimit(const TBatchGrouping& Grouping) {
  if (!Grouping.PeriodCapReached()) return;
  LimitReached = true;
  AddToDebugLog(QStringLiteral("_SendMessages"), QStringLiteral("Exceeded ISP Sending Limit of: %1")
                                                     .arg(SendingLimits().Count.CountRestrictionMaxRecipients));
}

void TBatchDelivery::ShowBatchProgress(const TBatchGrouping& Grouping, int Method, const TSmtpAddress& Recipient) {
  if (!fShowProgress) return;
  const QLocale locale;
  const int done = Grouping.Done();
  const int total = Grouping.Total();
  const int percent = CalcPercent(done, total, true);
  QStringList lines{fProgressTask, fProgressSubject,
                    QStringLiteral("%1% (%2 of %3)").arg(percent).arg(locale.toString(done), locale.toString(total)),
                    QStringLiteral("Sending e-mail to ") + GetSmtpAddressText(Recipient),
                    QStringLiteral("Time taken: ") + SecondsToDurationText(GetElapsedSeconds(), false, false)};
  if (SentCount > 0 && FailedCount == 0)
    lines << QStringLiteral("Success rate: 100%");
  else if (SentCount + FailedCount > 0)
    lines << QStringLiteral("Success rate: %1% (%2 failures)")
                 .arg(CalcPercent(SentCount, SentCount + FailedCount, false))
                 .arg(FailedCount);
  if (done > 0) {
    const double seconds = MeasureSecondsPerRecipient(done, Method);
    lines << QStringLiteral("Speed: ") + FormatSendingSpeed(true, seconds);
    lines << QStringLiteral("Time remaining: ") + GetEstimatedSendingTimeText(done, total, Method, seconds);
  }
  if (!fProgressWindowTried) {
    fProgressWindowTried = true;
    fProgressWindow = CreateBatchProgressWindow();
  }
  if (fProgressWindow) {
    if (fProgressWindow->ClosedByUser()) {
      fShowProgress = false;
      return;
    }
    TBatchProgressValues v;
    v.Task = fProgressTask;
    v.Subject = fProgressSubject;
    v.Progress = lines.at(2);
    v.Status = lines.at(3);
    v.TimeTaken = SecondsToDurationText(GetElapsedSeconds(), false, false);
    v.Percent = percent;
    for (const QString& line : lines.mid(5)) {
      if (line.startsWith(QStringLiteral("Success rate: "))) v.SuccessRate = line.mid(14);
      if (line.startsWith(QStringLiteral("Speed: "))) v.SendSpeed = line.mid(7);
      if (line.startsWith(QStringLiteral("Time remaining: "))) v.Remaining = line.mid(16);
    }
    fProgressWindow->Update(v);
    return;
  }
  if (!MainWindow::ShowProgress(kProgressCaption, lines.join(QLatin1Char('\n')), percent, 100, false, true))
    SetCancelFlag(2);
}

bool TBatchDelivery::SendPendingMessage(TBatchGrouping& Grouping, TSendingProfile& Profile, bool FirstMessage,
                                        int& Mark, const QStringList& FieldValues, const TSmtpAddress& Recipient) {
  Grouping.MessageSent();
  fMailSend.SetLastError(QString());
  const auto reset = [&] {
    Batch_ResetRecipientsToDefault();
    Mark = 0;
  };
  const int stagger = fMailSend.SendSettings().Delivery.StaggerDelay;
  if (!FirstMessage && stagger > 0) {
    const int answer = Delay(stagger);
    if (answer == 2 || answer == 111) {
      // Nothing is sent now: the walk's end makes the rows pending again.
      SetCancelFlag(answer == 2 ? 2 : 1);
      reset();
      return false;
    }
  }
  const int showErrors = fShowErrors;
  const bool single = Grouping.RecipientsPerMessage() == 1;
  TUnrecordedResult r;
  r.RecNo = single && !fMessageRows.isEmpty() ? fMessageRows.first() : -1;
  fMessageRows.clear();
  r.Mark = Mark;
  r.Sent = single ? SendPersonalizedMessage(Recipient, FieldValues, showErrors, false, Profile)
                  : SendPersonalizedMessage(TSmtpAddress(), {}, showErrors, false, Profile);
  r.Pending = r.Sent && fMailSend.SmtpOutcomeDue();
  r.Error = r.Sent ? QString() : fMailSend.LastError();
  // Recorded on the list with the next unit of work (RecordSendResults).
  fUnrecorded << r;
  reset();
  return r.Sent;
}

bool TBatchDelivery::SendPersonalizedMessage(const TSmtpAddress& Recipient, const QStringList& FieldValues,
                                             int ShowErrors, bool ConnectPerMessage, TSendingProfile& Profile) {
  SetCancelFlag(0);
  QStringList attachments = fMailSend.Attachments;
  if (!FieldValues.isEmpty() && ListHasPersonalizationFields(fMailSend.Attachments))
    PersonalizeAttachments(attachments, fMailSend.Attachments, FieldValues, Recipient);

  TSmtpAddress sender = fMailSend.Sender;
  if (HasPersonalizationFields(GetSmtpAddressText(sender))) {
    QString text;
    PersonalizeText(GetSmtpAddressText(sender), false, text, QString(), FieldValues, Recipient);
    TSmtpAddress parsed;
    SetSmtpAddressText(parsed, text);
    sender = IsSmtpAddressValid(parsed) ? parsed : Profile.GetSenderAddress();
  }
  if (fMailSend.Message.IsHTML && !fMailSend.CheckSendingFormatSupportsHtml(Profile)) {
    fMailSend.AddToSendLog(QStringLiteral("Check Sending Format failed - SendCancelled"));
    fMailSend.SetLastError(QStringLiteral("Cancelled - Sending Format does not support HTML"));
    SetCancelFlag(2);
    return false;
  }
  TXMessage message;
  if (fBuilder) {
    message = fBuilder->Build(Recipient, FieldValues);
  } else {
    // Outside a walk (the delivery windows): one merge of each text.
    TSendingSignature signature;
    QString htmlSig, textSig;
    if (Profile.Signature > 0 && SendingProfiles().GetSignature(Profile.Signature, signature, false)) {
      htmlSig = signature.GetText(true, false, QString(), 0);
      textSig = signature.GetText(false, false, QString(), 0);
    }
    const TXMessage& m = fMailSend.Message;
    QString subject, body, plain;
    ResetRandomFieldValue();
    PersonalizeText(m.PlainTextBody, false, plain, textSig, FieldValues, Recipient);
    PersonalizeText(m.Body, m.IsHTML, body, m.IsHTML ? htmlSig : textSig, FieldValues, Recipient);
    PersonalizeText(m.Subject, false, subject, textSig, FieldValues, Recipient);
    message = MakeXMessage(subject, body, plain, m.IsHTML, m.CharSet, m.Urgent);
  }
  return fMailSend.SendMail(CurrentTo, CurrentCc, CurrentBcc, message, attachments, Profile, sender, ShowErrors,
                            ConnectPerMessage, true, 1, false, nullptr, 0, -1);
}

void TBatchDelivery::PersonalizeText(const QString& Text, bool IsHTML, QString& Out, const QString& Signature,
                                     const QStringList& FieldValues, const TSmtpAddress& Recipient) {
  if (FieldValues.isEmpty() || !fMailSend.Personalized || fMailSend.PersonalizedFields.isEmpty()) {
    Out = Text;
    return;
  }
  ReplacePersonalizationFields(Text, IsHTML, Recipient, fMailSend.PersonalizedFields, FieldValues,
                               &fMailSend.PersonalizedFieldDefaults, fMailSend.Sender, Signature,
                               fMailSend.PersonalizedDateFormat, fMailSend.PersonalizedDateCurrentYear, Out);
}

void TBatchDelivery::PersonalizeAttachments(QStringList& Out, const QStringList& Attachments,
                                            const QStringList& FieldValues, const TSmtpAddress& Recipient) {
  if (FieldValues.isEmpty() || !fMailSend.Personalized || fMailSend.PersonalizedFields.isEmpty()) {
    Out = Attachments;
    return;
  }
  PersonalizeAttachmentList(Out, Attachments, Recipient, true, fMailSend.PersonalizedDateFormat,
                            fMailSend.PersonalizedDateCurrentYear, fMailSend.Sender,
                            &fMailSend.PersonalizedFieldDefaults, FieldValues, fMailSend.PersonalizedFields);
}

// ---- Timing ----

void TBatchDelivery::ResetSendingTimes() {
  fStartTick = fLastTick = Tick();
  fLastCount = 0;
  AverageMsPerRecipient = 0;
}

double TBatchDelivery::MeasureSecondsPerRecipient(int DoneCount, int Method) {
  const qint64 now = Tick();
  if (DoneCount > fLastCount) {
    const double sample = double(now - fLastTick) / double(DoneCount - fLastCount);
    if (sample > 0) {
      AverageMsPerRecipient = SmoothAverage(sample, AverageMsPerRecipient);
      StoreMeasuredDeliveryTime(Method, SmoothAverage(sample / 1000.0, GetMeasuredDeliveryTime(Method)));
      fLastTick = now;
      fLastCount = DoneCount;
    }
  }
  return AverageMsPerRecipient / 1000.0;
}

qint64 TBatchDelivery::GetElapsedSeconds() const { return (Tick() - fStartTick) / 1000; }
