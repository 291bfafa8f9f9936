/*
 * Turns the checked messages of a campaign into sending tasks. The first message is loaded before
 * anything is stored; then either a text describing the recipients takes the place of a list built
 * later, or a log row is added and the send list is filled under its index. A loop then posts one
 * task row per message. Success of the first task is the turning point: before it a failure undoes
 * the log row and the list, after it the queued tasks stay.
 */
#include "tasks/campaigns/CampaignQueue.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/dmML.h"
#include "messages/MessageFile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskStates.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "tasks/sendmessage/SendMessageSave.h"

namespace {

const QString kTag = QStringLiteral("btnSendClick");
constexpr int kBeepRecipientCount = 100;
const QString kNoRecipients = QStringLiteral("You have not specified any recipients for this message.");

std::function<void(int)> gPostCheck;

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

void ShowTaskError(const QString& Text) {
  ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered saving your message task: \r\n") + Text,
                  TMessageButtons::OK, nullptr);
}

// A message file as its task sends it.
struct TLoadedMessage {
  TXMessage Message;
  QStringList Attachments;
  bool CustomizedPlainText = false;
  QString HTMLBasePath;
  bool Personalized = false;
  QStringList Fields, FieldDefaults;
};

// Only the message itself decides the result; a file without personalization fields still loads.
// The file's own date format and year are read but dropped, since the tasks take both from the
// campaign.
bool LoadMessage(const QString& File, TLoadedMessage& M) {
  QString dateFormat, currentYear;
  if (!LoadMessageFromFile(File, M.Message, M.CustomizedPlainText, M.HTMLBasePath, &M.Attachments, dateFormat,
                           currentYear, false, true))
    return false;
  M.Personalized = LoadMessagePersonalizationFields(File, &M.Fields, &M.FieldDefaults);
  return true;
}

// A copy of the send list beside it for the message at Position: the name
// with "_" + (Position + 1) before the extension, made unique with "_".
QString CopySendList(TdmML& DM, int Position) {
  TLORNEXTable& list = GetSendListTable(DM, 0);
  const QFileInfo source(QDir(DM.DatabaseFolder()).filePath(list.TableName()));
  const QString folder = source.absolutePath();
  // Position 1 turns a list named Send.x into Send_2.x; a taken name gets a further "_" and
  // number.
  const QString wanted = QDir(folder).filePath(source.completeBaseName() + QStringLiteral("_%1.").arg(Position + 1) +
                                               source.suffix());
  const QFileInfo target(MakeUniqueFileName(wanted, QStringLiteral("_"), 0));
  if (target.fileName().isEmpty()) throw EError(QStringLiteral("No free name for a copy of ") + source.fileName());
  list.CopyTable(folder, target.completeBaseName());
  // Looks for the file itself, so a copy that failed without an exception cannot leave a task
  // naming a missing list.
  if (!target.exists()) throw EError(QStringLiteral("The recipient list was not copied to ") + target.fileName());
  Log(QStringLiteral("Table: ") + target.filePath());
  return target.fileName();
}

int PostTask(TdmML& DM, const TCampaignMessage& Message, int Index, const TLoadedMessage& M,
             const TCampaignSending& S, int Total, const QString& Table) {
  QStringList to = S.To;
  int perMessage = GetRecipientCountPerMessage(S.RecipientsPerMessage, S.Method, S.AmazonCap, Total,
                                               S.AutoIndividualizeMax);
  // Small lists go out one by one: with a limit of 30, 30 recipients drop the fixed To addresses
  // and get a message each, while 31 keep the To list and the computed count. A limit of 0 turns
  // this off. The local copy of To leaves the campaign's own list intact for the next message.
  if (S.AutoIndividualizeMax > 0 && S.AutoIndividualizeMax >= Total) {
    to.clear();
    perMessage = 1;
  }
  const bool scheduled = Message.DelayHours > 0;
  TLORNEXTable& t = *DM.tblSendTasks;
  t.Append();
  try {
    SetSendTaskGeneralFields(DM, S.Name + QStringLiteral(" %1").arg(Message.Position + 1), 0, 0, S.ProfileID,
                             S.SenderOverride, scheduled ? tcScheduled : tcSendNow, Message.SendLogFile);
    SetSendTaskMessageFields(DM, M.Message, &M.Attachments, false, M.CustomizedPlainText, M.HTMLBasePath,
                             M.Personalized, &M.Fields, &M.FieldDefaults, S.CurrentYear, S.DateFormat);
    SetSendTaskRecipientFields(DM, Total, S.Caption, &to, &S.Cc, &S.Bcc, perMessage, Table);
    // TDateTime counts days, so 36 hours add 1.5; a message without delay takes the due-now
    // constant instead of a clock time.
    const TDateTime next = scheduled ? CurrentDateTime() + Message.DelayHours / 24.0 : TDateTime(kNextSendDueNow);
    SetSendTaskScheduleFields(DM, Message.ResendDays, 0, 0, next, S.StopConditions, QString());
    t.FieldByName(QStringLiteral("Frequency"))->SetAsInteger(0);
    t.FieldByName(QStringLiteral("SendCountPerBatch"))->SetAsInteger(0);
    t.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    t.FieldByName(QStringLiteral("DupeCheck"))->SetAsInteger(S.CampaignID);  // the campaign ID
    if (gPostCheck) gPostCheck(Index);
  } catch (...) {
    // Drops the half-filled row so that the shared table does not stay in append mode.
    t.Cancel();
    throw;
  }
  return PostNewSendTask(DM);
}

}  // namespace

void SetCampaignPostFaultForTests(std::function<void(int Index)> Hook) { gPostCheck = std::move(Hook); }

TCampaignQueued QueueCampaignMessages(TdmML& DM, const std::vector<TCampaignMessage>& Messages,
                                      const TCampaignSending& S) {
  TCampaignQueued queued;
  if (Messages.empty()) return queued;
  TLoadedMessage first;
  if (!LoadMessage(Messages.front().MessageFile, first)) {
    Log(QStringLiteral("Cannot load ") + Messages.front().MessageFile);
    return queued;
  }
  // Without a group filter there is nothing to build a list from later, so such a campaign gets
  // its list now even when Deferred is set.
  const bool deferred = S.Deferred && !S.GroupFilter.trimmed().isEmpty();
  TDeferredMemberRecords memberRecords;
  int total = 0;
  int logIndex = -1;
  QString table;
  if (deferred) {
    total = S.Total ? S.Total() : 0;
    if (total < 1) {
      ShowUserMessage(TMessageKind::Information, kNoRecipients, TMessageButtons::OK, nullptr);
      return queued;
    }
    table = CreateFromGroupFilter(S.GroupFilter);
    AddToDebugLog(QStringLiteral("GetRecipientList"),
                  QStringLiteral("Send Delayed recipients: %1 (%2)").arg(table).arg(total));
  } else {
    try {
      TSendLogMessage m;
      m.Subject = first.Message.Subject;
      m.Body = first.Message.Body;
      m.PlainTextBody = first.Message.PlainTextBody;
      m.HTMLFormat = first.Message.IsHTML;
      // The log row comes before the list because BuildList needs its index.
      logIndex = DM.AddToSendLog(false, 1, S.Sender, S.Caption, S.GroupFilter, S.Total ? S.Total() : 0, m,
                                 first.CustomizedPlainText, first.HTMLBasePath, CurrentDateTime(), &first.Attachments,
                                 Messages.front().SendLogFile);
      if (logIndex < 0) return queued;
      total = S.BuildList ? S.BuildList(logIndex) : -1;
    } catch (const std::exception& E) {
      DeleteSendLogRow(DM, logIndex);
      if (S.DiscardList) S.DiscardList();
      ShowTaskError(ExceptionMessage(E));
      return queued;
    }
    // Zero rows means nobody was addressed and is reported; a negative result ends here without a
    // message.
    if (total < 1) {
      DeleteSendLogRow(DM, logIndex);
      if (S.DiscardList) S.DiscardList();
      if (total == 0) ShowUserMessage(TMessageKind::Information, kNoRecipients, TMessageButtons::OK, nullptr);
      return queued;
    }
    table = S.SendListFile;
    AddToDebugLog(QStringLiteral("GetRecipientList"), QStringLiteral("Send Source: %1 (%2)").arg(table).arg(total));
  }
  for (int i = 0; i < int(Messages.size()); ++i) {
    const TCampaignMessage& message = Messages[size_t(i)];
    try {
      TLoadedMessage loaded;
      if (i == 0) loaded = first;
      else if (!LoadMessage(message.MessageFile, loaded))
        throw EError(QStringLiteral("Unable to load ") + message.MessageFile);
      // With a built list, messages at positions 0, 1 and 2 use the list itself and copies _2 and
      // _3, so each task has its own rows to work through. Deferred tasks share one text.
      const QString own = deferred || i == 0 ? table : CopySendList(DM, message.Position);
      queued.TaskIDs << PostTask(DM, message, i, loaded, S, total, own);
      queued.Tables << own;
    } catch (const std::exception& E) {
      Log(QStringLiteral("Error: ") + ExceptionMessage(E));
      // Empty only while the first message is failing, as each later pass follows a posted task.
      if (queued.TaskIDs.isEmpty()) {
        DeleteSendLogRow(DM, logIndex);
        if (!deferred && S.DiscardList) S.DiscardList();
        ShowTaskError(ExceptionMessage(E));
        return queued;
      }
      // Outcome and Total are still set after this, so a caller sees a shortened run only by
      // comparing TaskIDs with Messages; messages after the failed one are not tried.
      ShowTaskError(ExceptionMessage(E) + QStringLiteral("\r\n\r\nThe campaign message %1 (%2) was not queued; the "
                                                         "messages before it are.")
                                              .arg(message.Position + 1)
                                              .arg(QFileInfo(message.MessageFile).fileName()));
      break;
    }
    if (i == 0 && !deferred) {
      // The first task stands; what follows only records that the campaign went out.
      try {
        // Letting an exception out here would hide the posted task from the caller, so the error
        // is only logged; records after the failing step are left out.
        memberRecords.Record(DM);
        if (S.IncrementGroupSentCounts) S.IncrementGroupSentCounts();
        THistoryDataTable history(*DM.tblHistory);
        AddMessageSentHistory(history, S.Caption, S.SelectedGroups, total, logIndex, true);
        RecordMemberSending(DM, S.Sender, logIndex);
      } catch (const std::exception& E) {
        Log(QStringLiteral("Error recording the sending: ") + ExceptionMessage(E));
      }
    }
  }
  queued.Outcome = deferred ? 2 : 1;
  queued.Total = total;
  if (!deferred && total > kBeepRecipientCount && S.Beep) S.Beep();
  return queued;
}
