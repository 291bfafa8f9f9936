#include "tasks/SendTaskWriters.h"

#include "foundation/TextRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskStates.h"
#include "tasks/TaskServices.h"

namespace {

constexpr int kTaskNameSize = 50;

void SetList(TLORNEXTable& Row, const char* Name, const QStringList* List) {
  SetTextField(Row, Name, List ? List->join(QLatin1Char('\n')) : QString());
}

}  // namespace

void SetSendTaskGeneralFields(TdmML& DM, const QString& TaskName, int TaskID, int MessageType, int ProfileID,
                              const TSmtpAddress& SenderOverride, int CreationKind, const QString& SendLogFile) {
  TLORNEXTable& t = *DM.tblSendTasks;
  SetTextField(t, "TaskName", TruncateText(TaskName, kTaskNameSize, false));
  SetTaskSendingProfileID(DM, ProfileID);
  SetTaskSenderOverride(DM, SenderOverride);
  t.FieldByName("UpdateRecips")->SetAsBoolean(false);
  t.FieldByName("TimeSensitive")->SetAsBoolean(CreationKind == tcSendNowTimeSensitive);
  if (CreationKind == tcUpdate) return;
  t.FieldByName("IsSchedTask")->SetAsBoolean(CreationKind == tcScheduled);
  SetDateTimeField(t, "TaskCreateDate", CurrentDateTime());
  t.FieldByName("SendAttempts")->SetAsInteger(0);
  SetTextField(t, "SendLogFile", SendLogFile);
  t.FieldByName("Status")->SetAsInteger(tsPending);
  t.FieldByName("MessageType")->SetAsInteger(MessageType);
  t.FieldByName("TaskID")->SetAsInteger(TaskID);
  if (CreationKind == tcScheduled) return;
  SetDateTimeField(t, "NextSend", kNextSendDueNow);
  t.FieldByName("Frequency")->SetAsInteger(0);
  t.FieldByName("SendCountPerBatch")->SetAsInteger(0);
}

void SetSendTaskMessageFields(TdmML& DM, const TXMessage& Message, const QStringList* Attachments,
                              bool DeleteAttachments, bool CustomizedPlainText, const QString& HTMLBasePath,
                              bool Personalized, const QStringList* Fields, const QStringList* FieldDefaults,
                              const QString& CurrentYearDateFormat, const QString& PersonalizedDateFormat) {
  TLORNEXTable& t = *DM.tblSendTasks;
  SettblSendTasksXMessage(DM, Message);
  SetTextField(t, "HTMLBasePath", HTMLBasePath);
  t.FieldByName("CustomizedPlainTextBody")->SetAsBoolean(CustomizedPlainText);
  SetList(t, "Attachments", Attachments);
  t.FieldByName("DeleteAttachments")->SetAsBoolean(DeleteAttachments);
  t.FieldByName("IsPersonalized")->SetAsBoolean(Personalized);
  SetList(t, "PersonalizedFields", Fields);
  SetList(t, "PersonalizedFieldsDefaults", FieldDefaults);
  SetTextField(t, "PersonalizedDateFormat", PersonalizedDateFormat);
  SetTextField(t, "PersonalizedDateCurrentYear", CurrentYearDateFormat);
}

void SetSendTaskRecipientFields(TdmML& DM, int RecipientTotal, const QString& DisplayRecipients,
                                const QStringList* ToList, const QStringList* CcList, const QStringList* BccList,
                                int RecipientsPerMessage, const QString& SendTableFile) {
  TLORNEXTable& t = *DM.tblSendTasks;
  t.FieldByName("RecipientTotal")->SetAsInteger(RecipientTotal);
  for (const char* counter : {"RecipientSent", "RecipientSentSuccess", "RecipientSentFailure"})
    t.FieldByName(counter)->SetAsInteger(0);
  t.FieldByName("SendRecipPerMessage")
      ->SetAsInteger(RecipientsPerMessage == -1 ? TaskServices().MessageRecipientCount() : RecipientsPerMessage);
  if (ToList) SetList(t, "SendCustomToRecip", ToList);
  if (CcList) SetList(t, "SendCustomCCRecip", CcList);
  if (BccList) SetList(t, "SendCustomBCCRecip", BccList);
  SetTextField(t, "SendTableFile", SendTableFile);
  SetDateTimeField(t, "LastCheckedUnsubscribed", CurrentDateTime());  // a fresh list needs no check
  SetDateTimeField(t, "LastCheckedStopConditions", 0);                // checked at the first run
  SetTextField(t, "DisplayRecipients", DisplayRecipients);
}

void SetSendTaskScheduleFields(TdmML& DM, int ResendDays, int CheckUserID, int CheckUserGroup, TDateTime NextSend,
                               const TStopDeliveryConditions& StopConditions, const QString& HistoryText) {
  TLORNEXTable& t = *DM.tblSendTasks;
  SetDateTimeField(t, "NextSend", NextSend);
  t.FieldByName("AutoResendDays")->SetAsInteger(ResendDays);
  t.FieldByName("CheckUserID")->SetAsInteger(CheckUserID);
  t.FieldByName("CheckUserGroup")->SetAsInteger(CheckUserGroup);
  SetTextField(t, "StopConditions", StopDeliveryConditionsToText(StopConditions));
  SetTextField(t, "SchedMsgHistoryText", HistoryText);
}

int PostNewSendTask(TdmML& DM) {
  TLORNEXTable& t = *DM.tblSendTasks;
  try {
    t.Post();
  } catch (...) {
    CancelQuietly(t);
    throw;
  }
  // The engine gives the Index when the row is written, under the table's
  // lock, so it is unique among all copies that share the table.
  const int id = t.FieldByName("Index")->AsInteger();
  if (t.FieldByName("TaskID")->AsInteger() != id)
    EditRecord(t, [id](TLORNEXTable& Row) { Row.FieldByName("TaskID")->SetAsInteger(id); });
  return id;
}

int PostNewSendTask(TdmML& DM, int SharedTaskID) {
  if (SharedTaskID < 1) return PostNewSendTask(DM);
  TLORNEXTable& t = *DM.tblSendTasks;
  t.FieldByName("TaskID")->SetAsInteger(SharedTaskID);
  try {
    t.Post();
  } catch (...) {
    CancelQuietly(t);
    throw;
  }
  return SharedTaskID;
}
