/*
 * Records a print run as one sending-log entry plus its history items, in one transaction. The log
 * entry is written first because its ID goes into each history row. Rows pass through a wrapper
 * around the history table that remembers a failure, and the run is committed only if none
 * occurred.
 */
#include "memberdb/LetterPrintRunLog.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/dmML.h"

namespace {

// The history writers log a failed row and go on; this notes the failure,
// so that the run's record stands only when every row stands.
class TCheckedHistory final : public THistoryTable {
 public:
  explicit TCheckedHistory(THistoryTable& Table) : fTable(Table) {}
  bool IsOpen() const override { return fTable.IsOpen(); }
  void AppendRow(const THistoryRow& Row) override {
    try {
      fTable.AppendRow(Row);
    } catch (...) {
      // The flag has to be set before the exception leaves, since the history writer swallows it
      // and the caller would not hear of it.
      fFailed = true;
      throw;
    }
  }
  bool Failed() const { return fFailed; }

 private:
  THistoryTable& fTable;
  bool fFailed = false;
};

}  // namespace

int RecordLetterPrintRun(TdmML& DM, const TLetterPrintRunEntry& Entry) {
  // Inside a caller's transaction nothing is committed or rolled back here; after -1 the caller
  // has to roll back its own transaction.
  const bool own = !DM.InTransaction();
  try {
    if (own) DM.StartTransaction();
    TSendLogMessage m;
    m.Subject = Entry.Subject;
    m.Body = Entry.Body;
    const int logID =
        DM.AddToSendLog(false, kLetterPrintTaskType, Entry.Sender, Entry.GroupFilterText, Entry.RecipientCaption,
                        Entry.RecipientCount, m, false, QString(), Entry.Date, nullptr, QString());
    if (logID < 0) throw EError(QStringLiteral("The sending-log entry could not be written"));
    THistoryDataTable table(*DM.tblHistory);
    TCheckedHistory history(table);
    if (!history.IsOpen()) throw EError(QStringLiteral("The history table is not open"));
    AddToGeneralHistory(history, Entry.Labels ? kLabelsPrintedHistory : kLettersPrintedHistory, Entry.RecipientCaption,
                        0, logID, Entry.Date);
    AddToGroupsHistory(history, Entry.SelectedGroups, Entry.Labels ? kLabelsGroupHistory : kLettersGroupHistory,
                       QString(), EmptySmtpAddress(), logID, Entry.Date);
    // This must come after both history calls and before the commit, as a failed row shows up only
    // in the flag.
    if (history.Failed()) throw EError(QStringLiteral("The history of the print run could not be written"));
    if (own) DM.CommitTransaction();
    return logID;
  } catch (const std::exception& E) {
    if (own) DM.RollbackTransaction();
    AddToDebugLog(QStringLiteral("RecordLetterPrintRun"), QString::fromUtf8(E.what()));
    return -1;
  }
}
