#include "tasks/SendTaskProperties.h"

#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/HistoryFieldValues.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"

namespace {

constexpr int kAmazonSesMethod = 6;

QString LimitText(int Method, bool Automated) {
  if (Method == kAmazonSesMethod) return QStringLiteral("Limited to %1").arg(GetAmazonDailyLimitText());
  if (IsSendingRestricted(Method, Automated)) {
    const TSendingLimitState& limits = SendingLimits();
    return QStringLiteral("Limited to %1").arg(GetSendingThroughputText(limits.Count, limits.Time, false));
  }
  return QStringLiteral("Not limited");
}

}  // namespace

TSendTaskPropertyValues ReadSendTaskPropertyValues(TdmML& DM, int TaskID, const TSendTaskPropertySettings& Settings) {
  TLORNEXTable& t = *DM.tblSendTasks;
  if (TaskID >= 0 && (t.IsEmpty() || t.FieldByName("Index")->AsInteger() != TaskID)) {
    t.SetFiltered(false);
    t.Refresh();
    if (!t.Locate(QStringLiteral("Index"), TaskID, 0)) throw EError(QStringLiteral("Unable to locate task"));
  }
  if (t.IsEmpty()) throw EError(QStringLiteral("Unable to locate task"));
  const auto i = [&](const char* Name) { return t.FieldByName(Name)->AsInteger(); };
  const auto s = [&](const char* Name) { return t.FieldByName(Name)->AsString(); };
  TSendTaskPropertyValues v;
  v.TaskID = i("Index");
  v.TaskName = s("TaskName");
  v.DefaultName = GetSendTaskDefaultName(DM);
  v.Subject = s("Subject");
  v.IsSMS = IsCurrentTaskSMS(DM);
  v.MessageType = i("MessageType");
  v.AutoResendDays = i("AutoResendDays");
  v.TaskCreateDate = DateTimeField(t, "TaskCreateDate");
  v.DisplayRecipients = s("DisplayRecipients");
  v.RecipientTotal = i("RecipientTotal");
  v.SendCountPerBatch = i("SendCountPerBatch");
  v.Frequency = i("Frequency");
  v.SendRecipPerMessage = i("SendRecipPerMessage");
  v.SendField = Settings.SendField;
  v.Status = i("Status");
  v.RecipientSent = i("RecipientSent");
  v.SendingSpeed = t.FieldByName("SendingSpeed")->AsFloat();
  v.RecipientSentSuccess = i("RecipientSentSuccess");
  v.RecipientSentFailure = i("RecipientSentFailure");
  v.ResponseCount = i("ResponseCount");
  v.UnsubscribedCount = i("UnsubscribedCount");
  v.BouncedCount = i("BouncedCount");
  v.SkippedCount = i("SkippedCount");
  v.PausedCount = i("PausedCount");
  v.HTMLFormat = t.FieldByName("HTMLFormat")->AsBoolean();
  v.Body = s("Body");
  v.PlainTextBody = s("PlainTextBody");
  v.Attachments = s("Attachments");
  v.CharSet = s("CharSet");

  TSendingProfile profile;
  GetTaskSendingProfile(DM, profile);
  const int method = profile.GetSendingMethod();
  v.ProfileName = profile.GetName();
  v.SenderText = v.IsSMS ? Settings.SmsGatewayName : GetSmtpAddressText(GetCurrentTaskSenderAddress(DM));
  v.LimitText = LimitText(method, v.MessageType == tmtAutomatedMessage);
  v.StatusText = GetSendTaskStatusText(DM, t);
  v.SecondsPerRecipient = GetCurrentTaskSendingSpeed(DM);
  v.TimeRemainingText = GetEstimatedSendingTimeText(v.RecipientSent, v.Base(), method, v.SecondsPerRecipient);
  return v;
}

QList<TSendTaskPropertyRow> GetSendTaskPropertiesText(TdmML& DM, int TaskID, const TSendTaskPropertyForm& Form,
                                                      const std::function<void(int Row, const QString& Text)>& OnRow,
                                                      QStringList* Lines, const TSendTaskPropertySettings& Settings) {
  if (Lines) {
    Lines->clear();
    for (int n = 0; n < kSendTaskPropertyRowCount; ++n) Lines->append(QString());
  }
  const QList<TSendTaskPropertyRow> rows = SendTaskPropertyRows(ReadSendTaskPropertyValues(DM, TaskID, Settings), Form);
  for (const TSendTaskPropertyRow& r : rows) {
    if (OnRow) OnRow(r.Number, r.Text);
    if (Lines && r.Number < kSendTaskPropertyRowCount) (*Lines)[r.Number] = r.Text;
  }
  return rows;
}
