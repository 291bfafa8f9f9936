#include "sending/sms/SmsDelivery.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

#include <cmath>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ServerSettings.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SendingSpeedText.h"
#include "memberdb/dmML.h"
#include "messages/RandomField.h"
#include "sending/DurationText.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/sms/SmsText.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kSmsMethod = 2;

bool IsHttps(const QString& URL) { return URL.trimmed().startsWith(QLatin1String("https:"), Qt::CaseInsensitive); }

}  // namespace

TSmsDelivery::TSmsDelivery(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services)
    : fMailSend(MailSend), fDM(DM), fServices(Services) {
  if (fDM) fBatch = std::make_unique<TBatchDelivery>(MailSend, *fDM, std::move(Services));
}

TSmsDelivery::~TSmsDelivery() = default;

void TSmsDelivery::InitializeSettings(const QString& URL, const QStringList& Template, int ErrorMode,
                                      int RecipientsPerPost, bool AddPlus, const QString& DefaultPrefix,
                                      const QString& Sender) {
  fURL = URL.trimmed();
  fTemplate = Template;
  fErrorMode = ErrorMode;
  fPerPost = RecipientsPerPost < 1 ? 1 : RecipientsPerPost;
  fAddPlus = AddPlus;
  fPrefix = DefaultPrefix.isEmpty() ? QStringLiteral("1") : DefaultPrefix;
  fSender = Sender;
  const TSmsSecretMask mask(Template);
  const QString tag = QStringLiteral("InitializeSettings");
  AddToDebugLog(tag, QStringLiteral("SmsSender.SmsHost: ") + mask.Scrub(fURL));
  AddToDebugLog(tag, QStringLiteral("SmsSender.Params: ") + mask.MaskedTemplate().join(QLatin1Char('\n')));
  AddToDebugLog(tag, QStringLiteral("SmsSender.DefaultPrefix: ") + fPrefix);
}

void TSmsDelivery::InitializeRecipients(bool FromSendList, const QStringList& NumberList, int MaxSendCount,
                                        int RecipientCount) {
  fFromSendList = FromSendList;
  fNumbers = NumberList;
  fMaxSendCount = MaxSendCount;
  fFirstTake = true;
  fTaken = 0;
  if (FromSendList && !fBatch) throw EError(QStringLiteral("No send list open"));
  TLORNEXTable* list = FromSendList ? fDM->tblSendList_Send.get() : nullptr;
  if (FromSendList && (!list || !list->Active())) throw EError(QStringLiteral("No send list open"));
  fRecipientCount = RecipientCount > 0 ? RecipientCount : (list ? list->RecordCount() : int(NumberList.size()));
  if (list) AddToDebugLog(QStringLiteral("InitializeRecipients"), QStringLiteral("Table: ") + list->Name());
}

void TSmsDelivery::InitializeMessage(const QString& Text, bool Personalize) {
  fText = Text;
  fPersonalize = Personalize;
  if (Personalize) fPerPost = 1;
}

int TSmsDelivery::CancelFlag() const { return fServices.SendCancel ? fServices.SendCancel() : 0; }

bool TSmsDelivery::TakeRecipient(bool Peek, TSmsAddress& Recipient, int& RecNo) {
  Recipient.Clear();
  RecNo = -1;
  if (const int flag = CancelFlag(); flag == 1 || flag == 2) return false;
  if (fMaxSendCount > 0 && fTaken >= fMaxSendCount) {
    AddToDebugLog(QStringLiteral("_GetNextRecipient"), QStringLiteral("Exceeded Max Send Count: %1").arg(fMaxSendCount));
    return false;
  }
  if (!fFromSendList) {
    while (!fNumbers.isEmpty()) {
      SetSmsAddressText(Recipient, fNumbers.first());
      if (!IsSmsAddressEmpty(Recipient)) {
        if (!Peek) fNumbers.removeFirst();
        return true;
      }
      fNumbers.removeFirst();
    }
    return false;
  }
  TLORNEXTable& list = *fDM->tblSendList_Send;
  if (fFirstTake) {
    list.First();
    fFirstTake = false;
  }
  while (!list.Eof() && list.FieldByName("SendStatus")->AsInteger() != 0) list.Next();
  if (list.Eof()) return false;
  Recipient.Number = list.FieldByName("Email")->AsString();
  Recipient.Name = list.FieldByName("FullName")->AsString();
  // The row taken stays current (attempted now, the next take skips it).
  // It carries its post's mark, by which the post's result is recorded.
  if (!Peek) {
    if (fPostMark == 0) fPostMark = fBatch->NewBatchID();
    fBatch->SetCurrentRecipientSendAttempted(1, fPostMark);
  }
  RecNo = list.RecNo();  // after the mark, which may move the row in the list's order
  return true;
}

bool TSmsDelivery::HasMoreRecipients() {
  TSmsAddress recipient;
  int recNo = -1;
  return TakeRecipient(true, recipient, recNo) && !IsSmsAddressEmpty(recipient);
}

bool TSmsDelivery::GetNextRecipient(TSmsAddress& Recipient, int& RecNo) {
  if (!TakeRecipient(false, Recipient, RecNo)) return false;
  ++fTaken;
  return true;
}

QString TSmsDelivery::PostText(const TSmsAddress& Recipient, int RecNo) {
  if (!fPersonalize) return fText;
  const QString display = SmsAddressToText(Recipient);
  try {
    fMailSend.AddToSendLog(QStringLiteral("Getting Data for ") + display);
    QStringList fields;
    if (!fFromSendList || !fBatch->GetPersonalizationFieldsForRecipient(1, Recipient.Number, fields, RecNo))
      fMailSend.AddToSendLog(QStringLiteral("Unable to get personalization fields for ") + display);
    ResetRandomFieldValue();
    TSendingProfile profile;
    SendingProfiles().ProfileByID(kSmsProfileID, kSmsProfileID, profile);
    QString signature;
    TSendingSignature s;
    if (profile.Signature > 0 && SendingProfiles().GetSignature(profile.Signature, s, false))
      signature = s.GetText(false, false, QString(), 0);
    if (!fBatch) return fText;
    QString out;
    fBatch->PersonalizeText(fText, false, out, signature, fields, SmsAddressToSmtpAddress(Recipient));
    return out;
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("Prepare data error: ") + ExceptionMessage(e);
    fMailSend.AddToSendLog(text);
    if (fErrorMode != 0) ShowUserMessage(TMessageKind::Error, text);
    return fText;
  }
}

void TSmsDelivery::Record(const TSmsAddress& Recipient, bool Success, const QString& Reason) {
  const QString display = SmsAddressToText(Recipient);
  if (Success) {
    fMailSend.AddToSendLog(QStringLiteral("Successful send for ") + display);
    ++fSuccess;
    if (OnRecipientResult) OnRecipientResult(display, true, QStringLiteral("Sent Successfully"));
  } else {
    ++fFailure;
    if (OnRecipientResult) OnRecipientResult(display, false, QStringLiteral("Error: ") + Reason);
  }
}

TSmsProgress TSmsDelivery::Progress() const {
  TSmsProgress p;
  p.Done = std::min(fDone, fTotalPosts);
  p.TotalPosts = fTotalPosts;
  p.RecipientCount = fRecipientCount;
  p.Success = fSuccess;
  p.Failure = fFailure;
  p.ElapsedSeconds = fClock.isValid() ? fClock.elapsed() / 1000 : 0;
  p.SecondsPerRecipient = fSecondsPerRecipient;
  p.Text = fText;
  return p;
}

void TSmsDelivery::ReportProgress() {
  const int handled = fSuccess + fFailure;
  if (handled > 0) {
    if (fBatch)
      fSecondsPerRecipient = fBatch->MeasureSecondsPerRecipient(handled, kSmsMethod);
    else if (fClock.isValid())
      fSecondsPerRecipient = double(fClock.elapsed()) / 1000.0 / handled;
  }
  MainWindow::ShowStatusProgress(std::min(fDone, fTotalPosts), fTotalPosts, true, true);
  if (OnProgress) OnProgress(Progress());
}

void TSmsDelivery::StartSending() {
  const TSmsSecretMask mask(fTemplate);
  fMailSend.AddToSendLog(QStringLiteral("Commencing SMS Delivery via: ") + mask.Scrub(fURL));
  fMailSend.AddToSendLog(QStringLiteral("Parameters: ") + mask.MaskedTemplate().join(QLatin1Char('\n')));
  fMailSend.AddToSendLog(QStringLiteral("Text: ") + fText);
  if (fURL.isEmpty()) throw EError(QStringLiteral("No SMS gateway URL has been specified"));

  if (fBatch) {
    fBatch->Batch_ResetVars();
    fBatch->ResetSendingTimes();
  }
  fDone = fSuccess = fFailure = 0;
  fClock.start();
  if (fPerPost == 1) {
    fTotalPosts = fRecipientCount;
    fMailSend.AddToSendLog(QStringLiteral("TotalMessagesToSend: %1").arg(fTotalPosts));
  } else {
    fTotalPosts = int(std::ceil(double(fRecipientCount) / fPerPost));
    fMailSend.AddToSendLog(
        QStringLiteral("TotalMessagesToSend: %1 (%2,%3)").arg(fTotalPosts).arg(fRecipientCount).arg(fPerPost));
  }
  ReportProgress();

  const TDeliverySettings delivery = fMailSend.SendSettings().Delivery;
  fHttp.CaCertificates = fMailSend.CaCertificates;
  try {
    while (HasMoreRecipients()) {
      QList<QPair<TSmsAddress, int>> post;
      QStringList numbers;
      fPostMark = 0;
      for (int i = 0; i < fPerPost; ++i) {
        TSmsAddress recipient;
        int recNo = -1;
        if (!GetNextRecipient(recipient, recNo)) break;
        fMailSend.AddToSendLog(QStringLiteral("Adding Recipient: ") + SmsAddressToText(recipient));
        numbers << NormalizeSmsNumber(recipient.Number, fPrefix, fAddPlus);
        post.append({recipient, recNo});
      }
      if (post.isEmpty()) break;
      const QString text = PostText(post.last().first, post.last().second);

      fHttp.CipherList.clear();
      if (IsHttps(fURL)) {
        fMailSend.AddToSendLog(QStringLiteral("Enabling SSL: ") + SSLMethodName(delivery.SSLMethodForSMS));
        if (delivery.SSLMethodForSMS > 0 && !delivery.SSLCipherList.trimmed().isEmpty()) {
          fHttp.CipherList = delivery.SSLCipherList;
          fMailSend.AddToSendLog(QStringLiteral("SSL Cipher: ") + delivery.SSLCipherList);
        }
      }
      const QString numberText = numbers.join(QLatin1Char(','));
      fMailSend.AddToSendLog(QStringLiteral("Sending SMS to: ") + numberText);
      QString response;
      const TSmsPostResult result = PostSMSToURL(fHttp, fURL, fTemplate, response,
                                                 NormalizeSmsNumber(fSender, fPrefix, fAddPlus), text, numberText);
      // A refused or failed post fails every recipient it carried.
      if (result == TSmsPostResult::Error) {
        fMailSend.SetLastError(response);
        const QString shown = QStringLiteral("Delivery of SMS messages failed: \n\n") + response;
        if (fErrorMode == 1) fMailSend.ShowSendError(shown, true);
        if (fErrorMode == 2) ShowUserMessage(TMessageKind::Error, shown);
      } else if (result == TSmsPostResult::Refused && fErrorMode == 2) {
        ShowUserMessage(TMessageKind::Error, QStringLiteral("Delivery of SMS message to %1 failed: %2")
                                                 .arg(numberText, response));
      }
      for (const auto& [recipient, recNo] : post) {
        const bool ok = result == TSmsPostResult::Success;
        if (result == TSmsPostResult::Error)
          fMailSend.AddToSendLog(
              QStringLiteral("Major Sending Error for %1: %2").arg(SmsAddressToText(recipient), response));
        else if (!ok)
          fMailSend.AddToSendLog(QStringLiteral("Delivery Error for %1: %2").arg(SmsAddressToText(recipient), response));
        Record(recipient, ok, response);
      }
      // Every row of the post gets its result through the post's mark.
      if (fFromSendList && fPostMark != 0)
        fBatch->SetRecipientSendSuccessOrFailure(1, fPostMark, result == TSmsPostResult::Success ? QString() : response,
                                                 result == TSmsPostResult::Success, -1, QString());
      fPostMark = 0;
      ++fDone;
      ReportProgress();
      QCoreApplication::processEvents();
      if (fFailed || CancelFlag() == 1 || CancelFlag() == 2) {
        fFailed = true;
        break;
      }
    }
    fMailSend.AddToSendLog(QStringLiteral("Completed sending"));
    fMailSend.AddToSendLog(QStringLiteral("Success Count: %1").arg(fSuccess));
    fMailSend.AddToSendLog(QStringLiteral("Failure Count: %1").arg(fFailure));
    if (fSuccess <= 0) fFailed = true;
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    fMailSend.SetLastError(text);
    fMailSend.AddToSendLog(QStringLiteral("SMS Send Error: ") + text);
    if (fErrorMode != 0) ShowUserMessage(TMessageKind::Error, QStringLiteral("SMS Send Error: ") + text);
    fFailed = true;
  }
  if (fFromSendList) fBatch->tblSendList_FlushBuffers(1);
}

TSmsProgressTexts SmsProgressTexts(const TSmsProgress& Progress) {
  const QLocale locale;
  TSmsProgressTexts t;
  const int total = std::max(Progress.TotalPosts, 0);
  t.Percent = total > 0 ? std::clamp(int(qint64(Progress.Done) * 100 / total), 0, 100) : 0;
  t.SendCount = QStringLiteral("%1% (%2 of %3)").arg(t.Percent).arg(locale.toString(Progress.Done), locale.toString(total));
  t.Task = QStringLiteral("Sending SMS to %1 recipients").arg(locale.toString(Progress.RecipientCount));
  const int handled = Progress.Success + Progress.Failure;
  if (Progress.Success > 0 && Progress.Failure == 0)
    t.SuccessRate = QStringLiteral("100%");
  else if (handled > 0)
    t.SuccessRate = QStringLiteral("%1% (%2 failures)").arg(Progress.Success * 100 / handled).arg(Progress.Failure);
  t.TimeTaken = SecondsToDurationText(Progress.ElapsedSeconds, true, false);
  if (Progress.Done > 0) {
    t.SendSpeed = FormatSendingSpeed(true, Progress.SecondsPerRecipient);
    t.TimeRemaining =
        GetEstimatedSendingTimeText(handled, Progress.RecipientCount, kSmsMethod, Progress.SecondsPerRecipient);
  }
  t.Title = QStringLiteral("Quorvant (Sending - %1%)").arg(t.Percent);
  return t;
}
