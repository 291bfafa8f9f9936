#include "tasks/sendmessage/SendMessageSave.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListFills.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/sendmessage/SendMessageRules.h"

namespace {

const QString kTag = QStringLiteral("SaveMessageToSendTasks");
constexpr int kBeepRecipientCount = 100;  // a list above this took long enough to beep
const QString kNoRecipients = QStringLiteral("You have not specified any recipients for this message.");

std::function<void()> gPostCheck;

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

void ShowSaveError(const std::exception& E) {
  Log(QStringLiteral("Error: ") + ExceptionMessage(E));
  ShowUserMessage(TMessageKind::Warning,
                  QStringLiteral("An error was encountered saving your message task: \r\n") + ExceptionMessage(E),
                  TMessageButtons::OK, nullptr);
}

// Kind 3: the message of the current task row, its recipients as they are.
TSendMessageSaved SaveEditedTask(TdmML& DM, const TSendMessageContent& Content, const TSendMessageRecipients& R) {
  TSendMessageSaved saved;
  TLORNEXTable& t = *DM.tblSendTasks;
  try {
    if (!t.Active() || t.IsEmpty()) throw EError(QStringLiteral("Task ID not found"));
    const QString name = t.FieldByName(QStringLiteral("TaskName"))->AsString();
    t.Edit();
    try {
      // The task keeps the name it has.
      SetSendTaskGeneralFields(DM, name, 0, 0, Content.ProfileID, Content.Sender, tcUpdate, QString());
      SetSendTaskMessageFields(DM, Content.Message, &Content.Attachments, false, Content.CustomizedPlainText,
                               Content.HTMLBasePath, Content.Personalized, &Content.Fields, &Content.FieldDefaults,
                               Content.CurrentYear, Content.DateFormat);
      if (gPostCheck) gPostCheck();
      t.Post();
    } catch (...) {
      t.Cancel();
      throw;
    }
  } catch (const std::exception& E) {
    ShowSaveError(E);
    return saved;
  }
  saved.Saved = true;
  saved.SaveResult = 1;
  saved.TaskIndex = t.FieldByName(QStringLiteral("Index"))->AsInteger();
  saved.Total = R.Total ? R.Total() : 0;
  saved.RecipientsPerMessage = t.FieldByName(QStringLiteral("SendRecipPerMessage"))->AsInteger();
  return saved;
}

}  // namespace

void DeleteSendLogRow(TdmML& DM, int Index) {
  if (Index < 0) return;
  try {
    TLORNEXTable& t = *DM.tblSendLog;
    if (t.IsEmpty() || t.FieldByName(QStringLiteral("Index"))->AsInteger() != Index)
      if (!t.Locate(QStringLiteral("Index"), Index, 0)) return;
    t.Delete();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("Unable to delete the sending-log row: ") + ExceptionMessage(E));
  }
}

void SetSendMessagePostFaultForTests(std::function<void()> Hook) { gPostCheck = std::move(Hook); }

QString SendMessageLogFileName(const QString& DatabaseFolder, TDateTime Now) {
  return QDir(DatabaseFolder).filePath(QStringLiteral("SendLogs/Mail_Sent_") +
                                       DateTimeToQDateTime(Now).toString(QStringLiteral("yyyy-MM-dd_hh-mm")) +
                                       QStringLiteral(".txt"));
}

QString CreateFromGroupFilter(const QString& GroupFilter) {
  const QString text = GroupFilter.trimmed();
  const bool negate = text.startsWith(QLatin1String("NOT "), Qt::CaseInsensitive);
  return MakeCreateFromRecipients(negate ? text.mid(4).trimmed() : text, negate);
}

TSendMessageSaved SaveMessageToSendTasks(TdmML& DM, int Kind, bool BuildLater, const TSendMessageContent& Content,
                                         TSendMessageRecipients R) {
  if (Kind == kSaveEditedTask) return SaveEditedTask(DM, Content, R);
  TSendMessageSaved saved;
  // The members the list reaches are recorded only once the task stands.
  TDeferredMemberRecords memberRecords;
  const bool later = BuildLater && !R.GroupFilter.trimmed().isEmpty();
  QString sendTable;
  int logIndex = -1;
  int total = 0;
  if (later) {
    total = R.Total ? R.Total() : 0;
    if (total < 1) {
      ShowUserMessage(TMessageKind::Error, kNoRecipients, TMessageButtons::OK, nullptr);
      return saved;
    }
    sendTable = CreateFromGroupFilter(R.GroupFilter);
  } else {
    TSendLogMessage m;
    m.Subject = Content.Message.Subject;
    m.Body = Content.Message.Body;
    m.PlainTextBody = Content.Message.PlainTextBody;
    m.HTMLFormat = Content.Message.IsHTML;
    logIndex = DM.AddToSendLog(false, 0, Content.Sender, R.Caption, R.GroupFilter, R.Total ? R.Total() : 0, m,
                               Content.CustomizedPlainText, Content.HTMLBasePath, CurrentDateTime(),
                               &Content.Attachments, Content.SendLogFile);
    if (logIndex < 0) return saved;
    total = R.BuildList ? R.BuildList(logIndex) : -1;
    if (total < 1) {
      DeleteSendLogRow(DM, logIndex);
      if (R.DiscardList) R.DiscardList();
      if (total == 0) ShowUserMessage(TMessageKind::Error, kNoRecipients, TMessageButtons::OK, nullptr);
      return saved;
    }
    sendTable = R.SendListFile;
  }
  int perMessage =
      GetRecipientCountPerMessage(R.RecipientsPerMessage, Content.Method, R.AmazonCap, total, R.AutoIndividualizeMax);
  if (R.AutoIndividualizeMax > 0 && R.AutoIndividualizeMax >= total &&
      Content.AttachmentsSize < kAutoIndividualizeAttachmentLimit) {
    perMessage = 1;
    R.To.clear();
  }
  TLORNEXTable& t = *DM.tblSendTasks;
  try {
    t.Append();
    try {
      SetSendTaskGeneralFields(DM, QString(), 0, 0, Content.ProfileID, Content.Sender, Kind, Content.SendLogFile);
      SetSendTaskMessageFields(DM, Content.Message, &Content.Attachments, false, Content.CustomizedPlainText,
                               Content.HTMLBasePath, Content.Personalized, &Content.Fields, &Content.FieldDefaults,
                               Content.CurrentYear, Content.DateFormat);
      SetSendTaskRecipientFields(DM, total, R.Caption, &R.To, &R.Cc, &R.Bcc, perMessage, sendTable);
      if (gPostCheck) gPostCheck();
    } catch (...) {
      t.Cancel();
      throw;
    }
    saved.TaskIndex = PostNewSendTask(DM);
  } catch (const std::exception& E) {
    DeleteSendLogRow(DM, logIndex);
    if (!later && R.DiscardList) R.DiscardList();
    ShowSaveError(E);
    return saved;
  }
  if (!later) {
    // The task stands; what follows only records that it went out.
    try {
      memberRecords.Record(DM);
      if (R.IncrementGroupSentCounts) R.IncrementGroupSentCounts();
      THistoryDataTable history(*DM.tblHistory);
      AddMessageSentHistory(history, R.Caption, R.SelectedGroups, total, logIndex, false);
      RecordMemberSending(DM, Content.Sender, logIndex);
    } catch (const std::exception& E) {
      Log(QStringLiteral("Error recording the sending: ") + ExceptionMessage(E));
    }
  }
  if (!later && total > kBeepRecipientCount && R.Beep) R.Beep();
  saved.Saved = true;
  saved.SaveResult = later ? 2 : 1;
  saved.SendLogIndex = logIndex;
  saved.Total = total;
  saved.RecipientsPerMessage = perMessage;
  return saved;
}
