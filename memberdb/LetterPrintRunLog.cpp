#include "memberdb/LetterPrintRunLog.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/dmML.h"

int RecordLetterPrintRun(TdmML& DM, const TLetterPrintRunEntry& Entry) {
  const bool own = !DM.InTransaction();
  try {
    if (own) DM.StartTransaction();
    TSendLogMessage m;
    m.Subject = Entry.Subject;
    m.Body = Entry.Body;
    const int logID = DM.AddToSendLog(false, kLetterPrintTaskType, Entry.Sender, Entry.GroupFilterText,
                                      Entry.RecipientCaption, Entry.RecipientCount, m, false, QString(), Entry.Date,
                                      nullptr, QString());
    if (logID < 0) throw EError(QStringLiteral("The sending-log entry could not be written"));
    THistoryDataTable history(*DM.tblHistory);
    AddToGeneralHistory(history, Entry.Labels ? kLabelsPrintedHistory : kLettersPrintedHistory,
                        Entry.RecipientCaption, 0, logID, Entry.Date);
    AddToGroupsHistory(history, Entry.SelectedGroups, Entry.Labels ? kLabelsGroupHistory : kLettersGroupHistory,
                       QString(), EmptySmtpAddress(), logID, Entry.Date);
    if (own) DM.CommitTransaction();
    return logID;
  } catch (const std::exception& E) {
    if (own) DM.RollbackTransaction();
    AddToDebugLog(QStringLiteral("RecordLetterPrintRun"), QString::fromUtf8(E.what()));
    return -1;
  }
}
