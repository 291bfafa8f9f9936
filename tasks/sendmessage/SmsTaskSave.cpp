#include "tasks/sendmessage/SmsTaskSave.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/sms/SmsComposerTexts.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/sendmessage/SendMessageSave.h"

namespace {

constexpr int kSmsMethod = 2;             // the sending-log rows of SMS
constexpr int kSmsSentHistory = 6013;     // an SMS sent to the list
constexpr int kSmsGroupHistory = 6021;    // an SMS sent to a group
constexpr int kSmsBeepRecipientCount = 100;  // a list above this took long enough to beep

}  // namespace

bool SaveSmsTaskSettings(TdmML& DM, bool NewRow, const TSmsTaskMessage& Message, const QString& SendLogFile,
                         int RecipientTotal, const QString& DisplayRecipients, const QString& SendListFile,
                         int* NewTaskIndex) {
  const QString tag = QStringLiteral("SaveSMSTaskSettings");
  LogSendListTable(tag, DM, 0);
  TLORNEXTable& t = *DM.tblSendTasks;
  try {
    if (!NewRow && (!t.Active() || t.IsEmpty())) throw EError(QStringLiteral("Task ID not found"));
    if (NewRow) t.Append();
    else t.Edit();
    try {
      SetSendTaskGeneralFields(DM, SmsTaskName(Message.Text), 0, 0, kSmsProfileID, TSmtpAddress{},
                               NewRow ? tcSendNow : tcUpdate, SendLogFile);
      const TXMessage text = MakeTextXMessage(QString(), Message.Text, QString(), false);
      SetSendTaskMessageFields(DM, text, nullptr, false, false, QString(), Message.Personalized, &Message.Fields,
                               nullptr, Message.CurrentYear, Message.DateFormat);
      if (NewRow) SetSendTaskRecipientFields(DM, RecipientTotal, DisplayRecipients, nullptr, nullptr, nullptr, 1,
                                             SendListFile);
      if (Message.HasStart) SetDateTimeField(t, "NextSend", Message.Start);
    } catch (...) {
      t.Cancel();
      throw;
    }
    if (NewRow) {
      const int index = PostNewSendTask(DM);
      if (NewTaskIndex) *NewTaskIndex = index;
    } else {
      t.Post();
    }
  } catch (const std::exception& E) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered saving your message task: \r\n") + ExceptionMessage(E),
                    TMessageButtons::OK, nullptr);
    return false;
  }
  return true;
}

int QueueSmsTask(TdmML& DM, const TSmsTaskMessage& Message, const TSmsQueueRecipients& R,
                 const TSmtpAddress& AdminSender, TDateTime Now) {
  // The members the list reaches are recorded only once the task stands.
  TDeferredMemberRecords memberRecords;
  const QString logFile = SendMessageLogFileName(DM.DatabaseFolder(), Now);
  TSendLogMessage m;
  m.Body = Message.Text;
  const int logIndex =
      DM.AddToSendLog(false, kSmsMethod, AdminSender, R.Caption, QString(), R.Count, m, false, QString(), Now,
                      nullptr, logFile);
  if (logIndex < 0) return -1;
  const int total = R.BuildList ? R.BuildList(logIndex) : -1;
  if (total < 1) {
    DeleteSendLogRow(DM, logIndex);
    if (R.DiscardList) R.DiscardList();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified any valid recipients for this message."),
                    TMessageButtons::OK, nullptr);
    return -1;
  }
  int taskIndex = -1;
  if (!SaveSmsTaskSettings(DM, true, Message, logFile, total, R.Caption, R.SendListFile, &taskIndex)) {
    DeleteSendLogRow(DM, logIndex);
    if (R.DiscardList) R.DiscardList();
    return -1;
  }
  // The task stands; what follows only records that it went out.
  try {
    memberRecords.Record(DM);
    THistoryDataTable history(*DM.tblHistory);
    AddToGeneralHistory(history, kSmsSentHistory, R.Caption, total, logIndex, 0);
    AddToGroupsHistory(history, R.SelectedGroups, kSmsGroupHistory, QString(), EmptySmtpAddress(), logIndex, 0);
    RecordMemberSending(DM, AdminSender, logIndex);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("QueueSms"), QStringLiteral("Error recording the sending: ") + ExceptionMessage(E));
  }
  if (total > kSmsBeepRecipientCount && R.Beep) R.Beep();
  return taskIndex;
}
