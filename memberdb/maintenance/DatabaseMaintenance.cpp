/*
 * Trims, archives, recounts and repacks the tables of the member database. The deleting routines
 * share one path: RunMaintenance supplies the progress and error frame, TTableOrder sets the row
 * order, and DeleteLeadingRows removes rows from the front until it meets one that is new enough.
 * Row changes are grouped by a TBatchCommits, and the delete walks call its Finish even after a
 * cancel, so rows already removed stay removed. The cancel flag lives in the main window and
 * outlasts a routine, which is why it is cleared before the work starts.
 */
#include "memberdb/maintenance/DatabaseMaintenance.h"

#include <QLocale>

#include <functional>
#include <unordered_map>
#include <utility>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/BatchCommits.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/HistoryArchive.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Puts the table in an index, unfiltered, and restores both afterwards.
class TTableOrder {
public:
  // The old index and filter flag are read in the initialiser list, before the body changes
  // either, so the destructor gets the caller's values. The table must outlive this object, which
  // keeps only a reference.
  TTableOrder(TLORNEXTable& Table, const QString& IndexName)
      : fTable(Table), fIndex(Table.IndexName()), fFiltered(Table.Filtered()) {
    fTable.SetFiltered(false);
    if (fIndex != IndexName) fTable.SetIndexName(IndexName);
  }
  ~TTableOrder() {
    // Destructors are noexcept by default, so an exception leaving here would end the program,
    // possibly while another error is already unwinding. It is logged instead.
    try {
      if (fTable.IndexName() != fIndex) fTable.SetIndexName(fIndex);
      fTable.SetFiltered(fFiltered);
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("TTableOrder"), "Error: " + ExceptionMessage(e));
    }
  }
  TTableOrder(const TTableOrder&) = delete;
  TTableOrder& operator=(const TTableOrder&) = delete;

private:
  TLORNEXTable& fTable;
  QString fIndex;
  bool fFiltered;
};

// Done covers both an emptied table and a stop at the first row that is new enough.
enum class TWalkEnd { Done, Cancelled };

// Deletes the first row of Table while it is older than Cutoff (every row
// with AllRows). Before each row the progress shows Text(rows done); a
// cancel ends the walk with the row untouched. Before the delete, BeforeDelete
// handles the row's companions. The deletes are grouped into Commits.
TWalkEnd DeleteLeadingRows(TBatchCommits& Commits, TLORNEXTable& Table, bool AllRows, TDateTime Cutoff,
                           const QString& Caption, const std::function<QString(int Done)>& Text,
                           const std::function<void()>& BeforeDelete = {}) {
  // Taken once before the first delete, because the record count shrinks during the walk and the
  // progress needs a fixed total.
  const int total = Table.RecordCount();
  int done = 0;
  // Every completed pass deletes the row it stands on, so First, not Next, leads to the following
  // one. With rows of day 1, 2 and 9 and a cut-off of day 5, two passes delete 1 and 2 and the
  // third stops at 9. The active index must therefore sort by age: an old row behind a newer one
  // is not reached.
  for (Table.First(); !Table.Eof(); Table.First()) {
    if (!MainWindow::ShowProgress(Caption, Text(done), done, total, false, true)) return TWalkEnd::Cancelled;
    // A row dated exactly at the cut-off stays. With AllRows the date is not read at all.
    if (!AllRows && DateTimeField(Table, "Date") >= Cutoff) break;
    // If this throws, Delete is not reached and the row stays, so a later run meets it again.
    if (BeforeDelete) BeforeDelete();
    Table.Delete();
    Commits.RowDone();
    ++done;
  }
  return TWalkEnd::Done;
}

// The routine's frame: clears the cancel flag, runs Work, hides the progress;
// a failure shows the progress in error state and ErrorPrefix + message.
bool RunMaintenance(const QString& ErrorPrefix, const std::function<bool()>& Work) {
  // A cancel from an earlier routine would otherwise still be set when Work begins.
  MainWindow::SetOperationCancelled(false);
  bool result = false;
  try {
    // False from Work means a cancel and passes through without a message box; only an exception
    // leads to one.
    result = Work();
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Error, ErrorPrefix + ExceptionMessage(e));
    result = false;
  }
  MainWindow::HideProgress(false);
  return result;
}

// Done counts finished rows, so the row in hand is one further: Done 0 gives "1".
QString NumberedText(const QString& Format, int Done) { return Format.arg(IntToStrSep(Done + 1)); }

}  // namespace

// A month is a flat 30 days, not a calendar month: 12 months reach back 360 days. Months 0 gives
// Now itself.
TDateTime MaintenanceCutoff(TDateTime Now, int Months) { return Now - double(Months) * 30.0; }

bool OptimizeDatabase(TdmML& DM, bool Repair, bool Optimize) {
  // With nothing chosen the tables are not closed and the cancel flag is left as it was.
  if (!Repair && !Optimize) return true;
  const QString tag = QStringLiteral("OptimizeDatabase");
  AddToDebugLog(tag, QStringLiteral("Start"));
  MainWindow::SetOperationCancelled(false);
  bool result = true;
  // Paired with EnableDisplay near the end. Both try blocks keep standard exceptions inside, so
  // control gets there after a failure too.
  DisableDisplay(DM);
  try {
    DM.CloseAllTables();
    if (Repair) DM.RepairAllTables();
    // Repair and repack are cancelled through the flag, not a return value, so it is checked after
    // each. A cancelled repair skips the repack.
    if (MainWindow::OperationCancelled()) result = false;
    else if (Optimize) {
      DM.OptimizeAllTables();
      if (MainWindow::OperationCancelled()) result = false;
    }
  } catch (const std::exception& e) {
    result = false;
    MainWindow::HideProgress(false);
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered while optimizing your database: ") + ExceptionMessage(e));
  }
  // A separate try, so the tables are reopened even when the repair or repack threw. If reopening
  // fails as well, the user sees a second message.
  try {
    DM.OpenAllTables();
  } catch (const std::exception& e) {
    result = false;
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered while optimizing your database: ") + ExceptionMessage(e));
  }
  EnableDisplay(DM);
  MainWindow::HideProgress(false);
  AddToDebugLog(tag, QStringLiteral("End"));
  return result;
}

bool DeleteOldSendingLogs(TdmML& DM, int Months) {
  return RunMaintenance(QStringLiteral("An error was encountered deleting your sending log files: "), [&] {
    // Computed once, so all rows of a long walk are measured against the same moment.
    const TDateTime cutoff = MaintenanceCutoff(CurrentDateTime(), Months);
    const QString logsFolder = IncludeTrailingSlash(DM.DatabaseFolder()) + QStringLiteral("SendLogs/");
    TLORNEXTable& logs = *DM.tblSendLog;
    TTableOrder order(logs, QString());
    bool missingService = false;
    TBatchCommits commits(DM);
    const TWalkEnd end = DeleteLeadingRows(
        commits, logs, Months == 0, cutoff, QStringLiteral("Deleting Sending Logs"),
        [&](int) { return QStringLiteral("Deleting old sending log file: %1").arg(logs.FieldByName("SendLogFile")->AsString()); },
        [&] {
          const QString stored = logs.FieldByName("SendLogFile")->AsString();
          // A row without a log name has no file to remove; returning here lets the walk delete
          // the row alone.
          if (stored.trimmed().isEmpty()) return;
          const QString file = LocateSendLogFile(DM.DatabaseFolder(), stored);
          // A log that cannot be deleted (gone already, or outside the
          // folder) does not keep its row.
          if (!DeleteSendLogFilesOf(file, logsFolder)) {
            // Asked only after a failed delete, to tell a missing provider from a file that could
            // not be deleted. The second case is just logged and the row still goes.
            if (!missingService && !DeleteSendLogFilesAvailable()) missingService = true;
            AddToDebugLog(QStringLiteral("DeleteOldSendingLogs"), QStringLiteral("Log file not deleted: ") + file);
          }
          // Thrown before the row's Delete, so the row keeps pointing at its file. RunMaintenance
          // turns it into the error box, and the walk ends at the first row that names a log.
          if (missingService) throw EError(QStringLiteral("The deletion of sending log files is not available"));
        });
    // Reached after a cancel as well, to complete the batch of rows deleted so far.
    commits.Finish();
    return end == TWalkEnd::Done;
  });
}

namespace {

// Deletes the rows of Table older than Months months (every row with 0) in
// the order of IndexName, with the progress Caption and RowText.
bool DeleteOldRows(TdmML& DM, TLORNEXTable& Table, const QString& IndexName, int Months, const QString& ErrorPrefix,
                   const QString& Caption, const QString& RowText) {
  return RunMaintenance(ErrorPrefix, [&] {
    TTableOrder order(Table, IndexName);
    TBatchCommits commits(DM);
    // IndexName has to put the oldest rows first, since the walk ends at the first row that is not
    // older than the cut-off.
    const TWalkEnd end = DeleteLeadingRows(commits, Table, Months == 0, MaintenanceCutoff(CurrentDateTime(), Months),
                                           Caption, [&](int done) { return NumberedText(RowText, done); });
    commits.Finish();
    return end == TWalkEnd::Done;
  });
}

}  // namespace

bool DeleteOldStatistics(TdmML& DM, int Months) {
  return DeleteOldRows(DM, *DM.tblStats, QStringLiteral("ByDate"), Months,
                       QStringLiteral("An error was encountered deleting your old statistics records: "),
                       QStringLiteral("Deleting Statistics"), QStringLiteral("Deleting old statistics record %1"));
}

bool DeleteOldErrors(TdmML& DM, int Months) {
  return DeleteOldRows(DM, *DM.tblErrors, QString(), Months,
                       QStringLiteral("An error was encountered deleting your error records: "),
                       QStringLiteral("Deleting Error Records"), QStringLiteral("Deleting old error record %1"));
}

bool ArchiveHistory(TdmML& DM, int Months, bool AsCSV) {
  return RunMaintenance(QStringLiteral("An error was encountered archiving your database log: "), [&] {
    const TDateTime cutoff = MaintenanceCutoff(CurrentDateTime(), Months);
    // Declared before commits, whose callback holds a reference to it: locals are destroyed in
    // reverse order, so the writer outlives the callback.
    THistoryArchiveWriter archive(HistoryArchiveFolder(DM.DatabaseFolder()), AsCSV);
    // A history row's delete is committed only once its archive line is on disk.
    TBatchCommits commits(DM, [&archive] { archive.Sync(); });
    {
      TLORNEXTable& history = *DM.tblHistory;
      // The inner block ends this guard before the error table gets its own, so the history table
      // has its former index and filter back by then.
      TTableOrder order(history, QStringLiteral("ByDate"));
      const int total = history.RecordCount();
      int done = 0;
      // Newest first: the oldest row is always the last.
      for (history.Last(); !history.IsEmpty(); history.Last()) {
        if (!MainWindow::ShowProgress(QStringLiteral("Archiving History"),
                                      NumberedText(QStringLiteral("Adding record %1 to history archive"), done), done,
                                      total, false, true)) {
          // Finish must come before Close: its sync callback works on the writer's open files, and
          // Close empties that list.
          commits.Finish();
          archive.Close();
          return false;
        }
        THistoryArchiveRow row;
        row.Date = DateTimeField(history, "Date");
        // The break leaves only the history walk; the error records are still handled below. With
        // Months 0 the test is skipped, so even a row dated in the future is archived.
        if (Months != 0 && row.Date >= cutoff) break;
        row.Email = history.FieldByName("Email")->AsString();
        row.HistoryCode = history.FieldByName("HistoryCode")->AsInteger();
        const QString detail = history.FieldByName("Detail")->AsString();
        const int messageID = history.FieldByName("MessageID")->AsInteger();
        const int detailID = history.FieldByName("DetailID")->AsInteger();
        const TSmtpAddress address{QString(), row.Email};
        // The text is built in two forms because the CSV line has its own address column, while
        // the plain text line must name the address within the text.
        row.Text = GetHistoryItemText(address, row.HistoryCode, detail, false, messageID, detailID);
        row.TextWithAddress = GetHistoryItemText(address, row.HistoryCode, detail, true, messageID, detailID);
        // Append comes before Delete, so a failed write leaves the row in the table.
        archive.Append(row);
        history.Delete();
        commits.RowDone();
        ++done;
      }
    }
    TLORNEXTable& errors = *DM.tblErrors;
    TTableOrder order(errors, QString());
    // AllRows is false even for Months 0. The cut-off is then the start of this run, so an error
    // recorded while the history was being archived stays.
    const TWalkEnd end =
        DeleteLeadingRows(commits, errors, false, cutoff, QStringLiteral("Deleting Error Records"), [](int done) {
          return NumberedText(QStringLiteral("Deleting old error record %1"), done);
        });
    commits.Finish();
    archive.Close();
    return end == TWalkEnd::Done;
  });
}

bool UpdateTableCounts(TdmML& DM, bool UpdateUserGroupCounts) {
  const QString tag = QStringLiteral("UpdateTableCounts");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const bool result = RunMaintenance(QStringLiteral("An error was encountered updating your database: "), [&] {
    // False here ends the routine before any member is touched.
    if (!UpdateMembershipCountsForAllGroups(DM)) return false;
    if (!UpdateUserGroupCounts) return true;
    AddToDebugLog(tag, QStringLiteral("Update User Group Counts"));
    TLORNEXTable& members = *DM.tblMain;
    // Passing the current index leaves the order alone; the guard serves only to lift the filter,
    // so members hidden by it are counted too.
    TTableOrder order(members, members.IndexName());
    const int total = members.RecordCount();
    int done = 0;
    // Fetched for all members in one go before the walk and then looked up by the member's Index,
    // so no row needs a query of its own here.
    const std::unordered_map<int, TMemberGroupCount> counts = GetAllMemberGroupCounts(DM);
    const TDateTime now = CurrentDateTime();
    TBatchCommits commits(DM);
    for (members.First(); !members.Eof(); members.Next()) {
      const QString email = members.FieldByName("Email")->AsString();
      if (!MainWindow::ShowProgress(QStringLiteral("Updating Membership Counts"),
                                    QStringLiteral("Updating membership count for %1").arg(email), done++, total,
                                    false, true))
        return false;
      const auto found = counts.find(members.FieldByName("Index")->AsInteger());
      // A member with no entry is written with a default TMemberGroupCount instead of being
      // skipped, so an outdated count does not survive.
      const TMemberGroupCount count = found == counts.end() ? TMemberGroupCount{} : found->second;
      // No member key is passed: the call works on the row the walk stands on, so nothing may move
      // the table in between.
      SetCurrentMemberGroupCount(DM, count.Count, count.Last, now);
      commits.RowDone();
    }
    commits.Finish();
    return true;
  });
  AddToDebugLog(tag, QStringLiteral("End"));
  return result;
}
