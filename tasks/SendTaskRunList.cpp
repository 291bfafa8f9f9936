// The send list a task stored as "CREATE-FROM:" gets at its first run.

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SendingCounters.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRun.h"
#include "tasks/TaskServices.h"

namespace {

constexpr int kHistoryNoRecipients = 6015;

TLORNEXTable& Tasks(TdmML& DM) { return *DM.tblSendTasks; }
QString Text(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsString(); }

QStringList List(TdmML& DM, const char* Name) { return GetCurrentTaskList(DM, Name); }

// The member table's filter, put back when the fill is done.
class TMainFilterKeeper {
public:
  explicit TMainFilterKeeper(TdmML& DM)
      : fTable(*DM.tblMain), fFilter(fTable.Filter()), fFiltered(fTable.Filtered()) {}
  ~TMainFilterKeeper() {
    try {
      fTable.SetFilter(fFilter);
      fTable.SetFiltered(fFiltered);
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("BuildRecipientListForCurrentSendingTask"),
                    QStringLiteral("Error restoring the member filter: ") + ExceptionMessage(E));
    }
  }
  TMainFilterKeeper(const TMainFilterKeeper&) = delete;
  TMainFilterKeeper& operator=(const TMainFilterKeeper&) = delete;

private:
  TLORNEXTable& fTable;
  QString fFilter;
  bool fFiltered;
};

// Deletes the sending-log row LogID while it is still the log's current row.
void DeleteSendLogRow(TdmML& DM, int LogID) {
  TLORNEXTable& log = *DM.tblSendLog;
  if (LogID < 0 || log.IsEmpty() || log.FieldByName("Index")->AsInteger() != LogID) return;
  log.Delete();
}

}  // namespace

int TSendTaskRun::BuildRecipientListForCurrentSendingTask(int Which, bool ShowMessages) {
  const QString tag = QStringLiteral("BuildRecipientListForCurrentSendingTask");
  if (Which != 1) throw EError(tag + QStringLiteral(": Invalid Sending Table"));
  int logID = -1;
  try {
    TLORNEXTable& task = Tasks(fDM);
    bool negate = false;
    const QString groups = ParseCreateFromRecipients(Text(fDM, "SendTableFile"), negate);
    const QString groupText = groups.isEmpty() ? QStringLiteral("ALL GROUPS") : negate ? "NOT " + groups : groups;
    const int type = task.FieldByName("MessageType")->AsInteger();
    const bool forwardOrMember = type == tmtAdminForward || type == tmtMemberForward;
    const bool sms = IsCurrentTaskSMS(fDM);
    const TXMessage message = GetCurrentTaskMessage(fDM);
    const QStringList attachments = List(fDM, "Attachments");
    const TSmtpAddress sender = GetCurrentTaskSenderAddress(fDM);
    const QString display = Text(fDM, "DisplayRecipients");
    logID = fDM.AddToSendLog(type == tmtMemberForward || type == tmtAutomatedMessage, sms ? 2 : 1, sender, groupText,
                             display, task.FieldByName("RecipientTotal")->AsInteger(),
                             TSendLogMessage{message.Subject, message.Body, message.PlainTextBody, message.IsHTML},
                             task.FieldByName("CustomizedPlainTextBody")->AsBoolean(), Text(fDM, "HTMLBasePath"),
                             CurrentDateTime(), &attachments, Text(fDM, "SendLogFile"));
    AddToDebugLog(tag, QStringLiteral("Groups: %1 / Sending log: %2").arg(groupText).arg(logID));

    fSendListPath = CreateOrLoadSendMailTable(fDM, 1, QString(), true);
    if (fSendListPath.isEmpty()) throw EError(QStringLiteral("Unable to create sending list table"));
    {
      TMainFilterKeeper keep(fDM);
      SetMainFiltered(fDM, false);
      if (!IsAllGroupsName(groups, true)) {
        FilterTblMainByGroups(fDM, groups, negate, false);
        // Unknown groups leave the members unfiltered: never all of them.
        if (!fDM.tblMain->Filtered()) throw EError(QStringLiteral("The groups could not be found: ") + groups);
      }
      TSendListFillOptions options;
      options.Kind = sms ? rkSms : rkEmail;
      options.AdminHistory = type == tmtAdminMessage || type == tmtAdminForward;
      options.Exclusions.ExcludeWithoutPostalAddress = TaskServices().ExcludeMembersWithoutPostal();
      options.Personalized = task.FieldByName("IsPersonalized")->AsBoolean();
      if (options.Personalized) options.PersonalizationFields = List(fDM, "PersonalizedFields");
      options.SendOrder = TaskServices().SendEmailsOrder();
      options.SendingLogID =
          options.AdminHistory || TaskServices().AddMemberMessagesToMembersHistory() ? logID : -1;
      if (!AddToSendListFromMainTable(fDM, 1, options)) throw EError(QStringLiteral("Unexpected error filling members"));
    }
    TLORNEXTable& list = GetSendListTable(fDM, 1);
    const int count = list.RecordCount();
    EditRecord(task, [&](TLORNEXTable& Row) {
      SetTextField(Row, "SendTableFile", QFileInfo(fSendListPath).fileName());
      Row.FieldByName("RecipientTotal")->SetAsInteger(count);
      SetDateTimeField(Row, "LastCheckedUnsubscribed", CurrentDateTime());
      if (count == 0) SetTextField(Row, "LastError", QStringLiteral("No recipients for message"));
    });
    TLORNEXTable& log = *fDM.tblSendLog;
    if (logID >= 0 && !log.IsEmpty() && log.FieldByName("Index")->AsInteger() == logID &&
        log.FieldByName("RecipientCount")->AsInteger() != count)
      EditRecord(log, [&](TLORNEXTable& Row) { Row.FieldByName("RecipientCount")->SetAsInteger(count); });

    THistoryDataTable history(*fDM.tblHistory);
    if (count == 0) {
      if (forwardOrMember) AddMemberForwardHistory(history, 0, groups, message.Subject, sender);
      else AddToGeneralHistory(history, kHistoryNoRecipients, display, 0, logID, 0);
      AddToDebugLog(tag, QStringLiteral("No recipients for message"));
      if (ShowMessages)
        ShowUserMessage(TMessageKind::Information, QStringLiteral("This sending task does not have any recipients"));
      return 0;
    }
    RecordMemberSending(fDM, sender, logID);
    if (forwardOrMember) AddMemberForwardHistory(history, count, groups, message.Subject, sender);
    else AddMessageSentHistory(history, display, groups, count, logID, task.FieldByName("DupeCheck")->AsInteger() > 0);
    return count;
  } catch (const std::exception& E) {
    try {
      if (!fSendListPath.isEmpty()) CloseSendListTable(fDM, 1, true);  // the half-built list goes
      fSendListPath.clear();
      DeleteSendLogRow(fDM, logID);
    } catch (const std::exception& Inner) {
      AddToDebugLog(tag, QStringLiteral("Error removing the sending-log row: ") + ExceptionMessage(Inner));
    }
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    if (ShowMessages)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered generating your recipient list: ") + ExceptionMessage(E));
    return -1;
  }
}
