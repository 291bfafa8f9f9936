/*
 * Carries out the commands on the rows selected in the log tables: deleting, moving to the removed
 * list, re-adding, confirming, changing dates, reprocessing, and importing history. A command gets
 * the keys of the rows, moves the shared table's cursor to each through Locate and then works on
 * the current row, so the order of Locate and field access matters. Questions and the actual
 * processing come from callbacks in fHost, which are tested before use because they may be unset.
 * Local guard objects put back the progress display, the bulk flag and the transaction however a
 * run ends. Errors inside a batch are logged and shown as a message, and the return value tells
 * how far the run came.
 */
#include "dialogs/LogEntryOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <optional>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/QVTAddress.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryImport.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/Reminders.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kLogOpsTag = QStringLiteral("LogEntryOperations");
// Error rows with this Action name saved message files in CustomFields. Deleting such a row
// deletes those files too, and reprocessing passes it over.
constexpr int kUnknownMessageAction = -111;
// A run counts as bulk only above this number: 10 keys do not raise the bulk flag, 11 do.
constexpr int kBulkThreshold = 10;
// Progress threshold for subscriptions, opt-ins, vacations and reminders: 5 rows run without a
// progress display, 6 show one.
constexpr int kSmallBatch = 5;
constexpr int kBeepThreshold = 100;
const QString kAllGroups = QStringLiteral("ALL GROUPS");

void ShowError(const QString& Text) { ShowUserMessage(TMessageKind::Error, Text); }

bool AskYesNo(const QString& Text) {
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

// Both helpers read the row under the cursor, so a Locate has to come first.
QString Field(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(QLatin1String(Name))->AsString(); }
int IntField(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(QLatin1String(Name))->AsInteger(); }

// Path lies inside Root (both canonical).
bool LiesInsideOwnFolder(const QString& Path, const QString& Root) {
  // canonicalFilePath gives an empty string for a path that does not exist, and that counts as
  // outside.
  if (Root.isEmpty() || Path.isEmpty()) return false;
  // The closing slash keeps sibling folders apart: with root /data/msg, the path /data/msg/a.eml
  // matches but /data/msg2/a.eml does not.
  const QString root = Root.endsWith(u'/') ? Root : Root + u'/';
  return Path.startsWith(root) && Path.size() > root.size();
}

// Restores the progress, the bulk flag and the table's cursor whatever way a
// batch ends.
class TBatch {
public:
  // The hourglass member lives as long as the batch, so a command declares its batch after its
  // questions to the user, or the wait cursor would show behind them.
  TBatch(TdmML& DM, bool Bulk, bool Beep) : fDM(DM), fBeep(Beep), fWait(ShowHourglass()) {
    if (Bulk) fDM.BulkOperation = true;
    fBulk = Bulk;
  }
  ~TBatch() {
    MainWindow::HideProgress(fBeep);
    // A batch that did not raise the flag leaves it alone, so a small run inside a larger bulk
    // operation does not end that operation's bulk mode.
    if (fBulk) fDM.BulkOperation = false;
  }
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;

private:
  TdmML& fDM;
  bool fBeep;
  bool fBulk = false;
  THourglass fWait;
};

// Long runs are one transaction, committed every kCommitEvery rows and at
// the end however the run ends: what was done stays done.
class TBatchTransaction {
public:
  // When a transaction is already open this guard does nothing at all; committing is then left to
  // whoever opened it.
  TBatchTransaction(TdmML& DM, bool Wanted) : fDM(DM), fOwn(Wanted && !DM.InTransaction()) {
    if (fOwn) fDM.StartTransaction();
  }
  ~TBatchTransaction() {
    if (!fOwn) return;
    // An exception leaving a destructor would end the program, so a failed commit is caught,
    // rolled back and shown here. Only rows since the last periodic commit are lost: of 12,000
    // rows, the last 2,000.
    try {
      fDM.CommitTransaction();
    } catch (const std::exception& E) {
      AddToDebugLog(kLogOpsTag, QStringLiteral("Commit failed: ") + ExceptionMessage(E));
      try {
        fDM.RollbackTransaction();
      } catch (const std::exception&) {
      }
      ShowError(QStringLiteral("The changes could not be saved: ") + ExceptionMessage(E));
    }
  }
  TBatchTransaction(const TBatchTransaction&) = delete;
  TBatchTransaction& operator=(const TBatchTransaction&) = delete;
  // To be called once after each finished row. The count moves only when the guard owns the
  // transaction, and rows 5000, 10000 and so on trigger a commit.
  void Done() {
    if (fOwn && ++fCount % kCommitEvery == 0) fDM.CommitAndRestartTransaction();
  }

private:
  static constexpr int kCommitEvery = 5000;
  TdmML& fDM;
  bool fOwn;
  int fCount = 0;
};

}  // namespace

// The locale is fixed, so 12345 reads "12,345" whatever the system's regional settings are.
QString CountText(int Count) { return QLocale(QLocale::English).toString(Count); }

TLogEntryOperations::TLogEntryOperations(TdmML& DM, TLogOperationsHost Host) : fDM(DM), fHost(std::move(Host)) {}

// Pending and Vacation are two views of one table and therefore share its cursor. The result is
// null when the data module does not hold the table, which callers check before they use it.
TLORNEXTable* TLogEntryOperations::Table(TLogTable Which) const {
  switch (Which) {
    case TLogTable::Errors: return fDM.tblErrors.get();
    case TLogTable::Pending:
    case TLogTable::Vacation: return fDM.tblPending.get();
    case TLogTable::Removed: return fDM.tblRemoved.get();
    case TLogTable::Links: return fDM.tblLinks_Display.get();
    case TLogTable::SendLog: return fDM.tblSendLog.get();
    case TLogTable::History: return fDM.tblHistory.get();
  }
  return nullptr;
}

// Raises EError when the table is closed or the key is gone, so a batch stops instead of reading
// or deleting whatever row the cursor happens to be on.
void TLogEntryOperations::Locate(TLORNEXTable& Table, int Key) const {
  if (!Table.Active()) throw EError(QStringLiteral("Invalid Node"));
  if (!Table.Locate(QStringLiteral("Index"), Key, {}))
    throw EError(QStringLiteral("Cannot locate node %1").arg(Key));
}

// Up to Threshold rows the answer is true without any display. Beyond it the answer of
// ShowProgress decides, and callers leave their loop on false before they change the row.
bool TLogEntryOperations::Step(int Count, int Threshold, const QString& Caption, const QString& Text,
                               int Position) const {
  if (Count <= Threshold) return true;
  return MainWindow::ShowProgress(Caption, Text, Position, Count, false, true);
}

bool TLogEntryOperations::IsOwnFile(const QString& Path) const {
  // Symbolic links and ".." are resolved first, so a link placed in an own folder is judged by
  // where its target lies.
  const QString canonical = QFileInfo(Path).canonicalFilePath();
  if (canonical.isEmpty()) return false;
  for (const QString& folder : fHost.OwnFolders)
    if (LiesInsideOwnFolder(canonical, QFileInfo(folder).canonicalFilePath())) return true;
  return false;
}

// Each line of CustomFields is one file, with the path in front of the first bar:
// "/msgs/a.eml|Order" gives "/msgs/a.eml". Files outside the own folders, or no longer there, are
// skipped and do not count as a failure. The result is false only when removing a file failed, and
// the remaining lines are still tried.
bool TLogEntryOperations::DeleteSavedMessageFiles(const QString& CustomFields) {
  bool ok = true;
  for (QString line : CustomFields.split(u'\n')) {
    line = line.section(u'|', 0, 0).trimmed();
    if (line.isEmpty()) continue;
    if (!IsOwnFile(line)) {
      AddToDebugLog(kLogOpsTag, QStringLiteral("SKIP: ") + line);
      continue;
    }
    AddToDebugLog(kLogOpsTag, QStringLiteral("Flag: ") + line);
    // Removes the same resolved path that IsOwnFile judged, not the spelling stored in the row.
    if (!QFile::remove(QFileInfo(line).canonicalFilePath())) ok = false;
  }
  return ok;
}

// ---------------------------------------------------------------- deleting

int TLogEntryOperations::DeleteSelectedEntries(TLogTable Which, const QList<int>& Keys) {
  // Returns the number of rows deleted, 0 when there is nothing to do and -1 when the user
  // declines, so a caller can tell a refusal from an empty result.
  if (Keys.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return 0;
  }
  if (Which == TLogTable::Vacation) return 0;
  // Subscriptions end by removing the membership, not by deleting the row. That method asks its
  // own question, so the branch has to come before the one below or the user would be asked twice.
  if (Which == TLogTable::Links) return RemoveSelectedSubscriptions(Keys);
  TLORNEXTable* table = Table(Which);
  if (!table) return 0;
  const int count = int(Keys.size());
  // A single row is deleted without asking.
  if (count > 1 &&
      !AskYesNo(QStringLiteral("Are you sure you want to clear the %1 selected records in the current log?")
                    .arg(CountText(count))))
    return -1;
  TBatch batch(fDM, count > kBulkThreshold, false);
  // Files go before rows because only the rows know the file names. A failure in this pass is
  // reported, and the rows are deleted afterwards all the same.
  if (Which == TLogTable::Errors) {
    try {
      bool ok = true;
      for (int key : Keys) {
        Locate(*table, key);
        if (IntField(*table, "Action") == kUnknownMessageAction &&
            !DeleteSavedMessageFiles(Field(*table, "CustomFields")))
          ok = false;
      }
      // Raised only after the loop, so one file that cannot be deleted does not keep the others
      // from being tried and the user sees a single message.
      if (!ok) throw EError(QStringLiteral("A saved message file could not be deleted"));
    } catch (const std::exception& E) {
      AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
      ShowError(QStringLiteral("Error encountered while deleting your message attachments."));
    }
  } else if (Which == TLogTable::SendLog) {
    try {
      bool ok = true;
      for (int key : Keys) {
        Locate(*table, key);
        const QString file = Field(*table, "SendLogFile");
        if (file.isEmpty()) continue;
        // Without the service the file is kept and logged; this is not treated as an error.
        if (!fHost.DeleteSendLogFiles) {
          AddToDebugLog(kLogOpsTag, QStringLiteral("No sending-log file service: ") + file + QStringLiteral(" kept"));
          continue;
        }
        if (!fHost.DeleteSendLogFiles(file)) ok = false;
      }
      if (!ok) throw EError(QStringLiteral("A sending log could not be deleted"));
    } catch (const std::exception& E) {
      AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
      ShowError(QStringLiteral("Error encountered while deleting your sending logs."));
    }
  }
  int deleted = 0;
  // Declared after the batch and so destroyed before it: the final commit still runs with the bulk
  // flag raised. Runs of up to 10 rows get no transaction from here.
  TBatchTransaction transaction(fDM, count > kBulkThreshold);
  for (int key : Keys) {
    // EAbort skips just this row, while any other exception ends the loop. The returned count
    // covers the rows deleted up to then.
    try {
      Locate(*table, key);
      table->Delete();
      transaction.Done();
      ++deleted;
    } catch (const EAbort&) {
      // a row the data module keeps (an opening record without HistoryAccess)
      if (table->State() != dsBrowse) table->Cancel();
    } catch (const std::exception& E) {
      AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
      ShowError(ExceptionMessage(E));
      break;
    }
  }
  return deleted;
}

int TLogEntryOperations::RemoveSelectedSubscriptions(const QList<int>& LinkKeys) {
  if (LinkKeys.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return 0;
  }
  const int count = int(LinkKeys.size());
  // The value -999 means that the user declined. A missing callback yields the same value, so
  // without a confirmation nothing is removed. Any other value is passed on as the removal reason.
  const int reason = fHost.ConfirmRemoval ? fHost.ConfirmRemoval(count) : -999;
  if (!fHost.ConfirmRemoval)
    AddToDebugLog(kLogOpsTag, QStringLiteral("No removal confirmation service: nothing removed"));
  if (reason == -999) return -1;
  TLORNEXTable* links = Table(TLogTable::Links);
  if (!links) return 0;
  TBatch batch(fDM, count > kBulkThreshold, false);
  int removed = 0;
  try {
    // The link rows go with their memberships: read them all first.
    QList<QPair<int, int>> memberships;
    for (int key : LinkKeys) {
      Locate(*links, key);
      memberships << qMakePair(IntField(*links, "UserID"), IntField(*links, "GroupID"));
    }
    int position = 0;
    for (const auto& [member, group] : memberships) {
      if (!Step(count, kSmallBatch, QStringLiteral("Removing Members"),
                QStringLiteral("Removing Member ID: %1").arg(member), position++))
        break;
      // Every reason except -9 puts the address on the removed list; for -9 the host's setting
      // decides.
      const bool toRemoved = reason != -9 || fHost.AddGroupChangesToRemovedList;
      const int result = RemoveUserFromGroup(fDM, member, group, reason, CurrentDateTime(), true, toRemoved, true, true,
                                             true, true);
      // A failed removal ends the run. Results other than mrFailed and mrDone are passed over
      // without being counted.
      if (result == mrFailed) break;
      if (result == mrDone) ++removed;
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while deleting your subscriptions."));
  }
  return removed;
}

// ---------------------------------------------------------------- errors

int TLogEntryOperations::AddSelectedErrorsToRemovedList(const QList<int>& Keys) {
  if (Keys.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return 0;
  }
  TLORNEXTable* errors = Table(TLogTable::Errors);
  if (!errors || !fDM.tblRemoved) return 0;
  const int count = int(Keys.size());
  TBatch batch(fDM, count > kBulkThreshold, count > kBeepThreshold);
  int moved = 0;
  try {
    int position = 0;
    for (int key : Keys) {
      Locate(*errors, key);
      const QString email = Field(*errors, "Email");
      if (!Step(count, kBulkThreshold, QStringLiteral("Adding to Removed"),
                QStringLiteral("Adding error record to removed: %1").arg(email), position++))
        break;
      // Only rows for which this gives -1 are moved. The others stay in the error log, uncounted
      // and without a message.
      if (GetReprocessActionGroup(IntField(*errors, "Action")) != -1) continue;
      bool ok = false;
      try {
        TRemovedDataTable removed(*fDM.tblRemoved);
        const QString groupName = Field(*errors, "Group");
        // A row without a group name gets -1, and a negative lookup result is folded into -1 in
        // the call below.
        const int groupID = groupName.isEmpty() ? -1 : GetGroupID(*fDM.tblGroups, groupName, false, true, true);
        const QStringList custom = Field(*errors, "CustomFields").split(u'\n', Qt::SkipEmptyParts);
        ok = AddToRemovedList(removed, TSmtpAddress{Field(*errors, "FullName"), email}, Field(*errors, "AddressFields"),
                              Field(*errors, "Language"), rkUnsubscribed, DateTimeField(*errors, "Date"), QString(),
                              groupID < 0 ? -1 : groupID, QString(), &custom);
        // The error row is deleted only once the address is on the removed list, so a failure
        // cannot lose it from both. The cursor is set again first because Delete takes the current
        // row and other calls have run since it was read.
        if (ok) {
          Locate(*errors, key);
          errors->Delete();
          ++moved;
        }
      } catch (const std::exception& E) {
        AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
        ok = false;
      }
      // A failure concerns one row: OK goes on with the next, Cancel ends the run. The row stays
      // in the error log.
      if (!ok &&
          ShowUserMessage(TMessageKind::Information, QStringLiteral("An error was encountered removing a member."),
                          TMessageButtons::OKCancel) == TMessageAnswer::Cancel)
        break;
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while moving your errors records."));
  }
  return moved;
}

// ---------------------------------------------------------------- removed addresses

QString TLogEntryOperations::RecordGroupsText(TLORNEXTable& Removed) {
  // The first line of Notes holds group ids and the rest is the note itself. From "12" followed by
  // "asked by phone", this takes "12", and ReprocessSelectedRemovals later takes "asked by phone".
  const QString ids = Field(Removed, "Notes").section(u'\n', 0, 0).trimmed();
  QString names = ids.isEmpty() ? QString() : GroupIDListToNames(*fDM.tblGroups, ids, true, false);
  if (names.isEmpty()) {
    // Used when the ids give no names: -1 stands for all groups, other negative values give an
    // empty text, and 0 or more is looked up by id. Callers replace an empty text with their own
    // default.
    const int id = IntField(Removed, "WasInGroup");
    names = id == -1 ? kAllGroups : id < 0 ? QString() : GetGroupName(*fDM.tblGroups, id, true);
  }
  return names;
}

QString TLogEntryOperations::RemovalGroupsText(const QList<int>& Keys, bool FromAllGroups) {
  TLORNEXTable* removed = Table(TLogTable::Removed);
  // This text is for the confirmation only. One selected row shows its own groups and several rows
  // show the general name, while the batch works out the groups of each row again.
  if (FromAllGroups || Keys.size() != 1 || !removed) return kAllGroups;
  Locate(*removed, Keys.first());
  const QString groups = RecordGroupsText(*removed);
  return groups.isEmpty() ? kAllGroups : groups;
}

bool TLogEntryOperations::ReprocessSelectedRemovals(const QList<int>& Keys, bool AddBack, bool FromAllGroups) {
  TLORNEXTable* removed = Table(TLogTable::Removed);
  if (Keys.isEmpty() || !removed) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return false;
  }
  const int count = int(Keys.size());
  try {
    const QString heading =
        (AddBack ? QStringLiteral("Add the %1 selected addresses back into your mailing list?")
                 : QStringLiteral("Remove the %1 selected addresses from your mailing list again?"))
            .arg(CountText(count));
    // The result is false for a missing service, a refusal or an error, and true once the batch
    // has run, even if it was cancelled halfway.
    if (!fHost.ConfirmReprocessing) {
      AddToDebugLog(kLogOpsTag, QStringLiteral("No reprocessing confirmation service: nothing reprocessed"));
      return false;
    }
    const TReprocessChoice choice = fHost.ConfirmReprocessing(heading, RemovalGroupsText(Keys, FromAllGroups),
                                                              AddBack ? 1 : -1);
    if (!choice.Confirmed) return false;
    if (!fHost.ProcessSubscribeOrUnsubscribe) {
      AddToDebugLog(kLogOpsTag, QStringLiteral("No subscribe processing service: nothing reprocessed"));
      return false;
    }
    TBatch batch(fDM, count > kBulkThreshold, count > kBeepThreshold);
    QList<int> done;
    int position = 0;
    for (int key : Keys) {
      Locate(*removed, key);
      const QString email = Field(*removed, "Email");
      if (!Step(count, kBulkThreshold, QStringLiteral("Processing Unsubscribed"),
                QStringLiteral("Processing unsubscribed address: %1").arg(email), position++))
        break;
      QString groups = FromAllGroups ? kAllGroups : RecordGroupsText(*removed);
      // Last choice in the order: all groups if asked for, then the groups of the record, then the
      // default group.
      if (groups.isEmpty()) groups = GetDefaultGroupName(fDM);
      TSubscribeRequest r;
      r.Group = groups;
      r.Address = TSmtpAddress{Field(*removed, "FullName"), email};
      r.Language = Field(*removed, "Language");
      r.InsertionInfo = QStringLiteral("~%1").arg(kReprocessRemovalTag);
      r.Date = CurrentDateTime();
      r.SendAcknowledgement = choice.SendAcknowledgement;
      r.DoubleOptIn = choice.DoubleOptIn;
      r.HistoryMode = 1;
      r.AllowLockedGroup = true;
      r.ByAdministrator = true;
      r.DirectEntry = true;
      if (AddBack) {
        // The first line holds the address details and the later ones custom fields. A later line
        // is kept only if it has an equals sign: "Size=L" is taken, "L" is dropped.
        const QStringList lines = Field(*removed, "AddressFields").split(u'\n');
        ParseQVTAddressLine(lines.value(0), r.Details);
        for (int i = 1; i < lines.size(); ++i)
          if (lines[i].contains(u'=')) r.CustomFields << lines[i].trimmed();
        r.Notes = Field(*removed, "Notes").section(u'\n', 1).trimmed();
      }
      fHost.ProcessSubscribeOrUnsubscribe(AddBack, r, true);
      done << key;
    }
    // Rows are deleted after the loop and only if they were handed over, so a cancelled run keeps
    // those it did not reach. Removing again leaves every row in place.
    if (AddBack)
      for (int key : done) {
        Locate(*removed, key);
        removed->Delete();
      }
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while reprocessing your removed items."));
    return false;
  }
}

// ---------------------------------------------------------------- double opt-in

bool TLogEntryOperations::ProcessSelectedOptIns(const QList<int>& Keys, bool Resend) {
  TLORNEXTable* pending = Table(TLogTable::Pending);
  if (Keys.isEmpty() || !pending) return false;
  const int count = int(Keys.size());
  TBatch batch(fDM, false, false);
  try {
    int position = 0;
    for (int key : Keys) {
      // ResendCurrentRequest is given no key, so the cursor has to stand on the right row before
      // it is called.
      Locate(*pending, key);
      if (!Step(count, kSmallBatch, QStringLiteral("Processing Double Opt-Ins"),
                QStringLiteral("Processing Double Opt-In for %1").arg(Field(*pending, "Email")), position++))
        break;
      if (Resend) {
        // A missing callback raises here, which ends the batch with the error message below and
        // returns false.
        if (!fHost.ResendCurrentRequest) throw EError(QStringLiteral("The confirmation requests cannot be sent"));
        fHost.ResendCurrentRequest(true);
      } else {
        if (!fHost.ConfirmRequest) throw EError(QStringLiteral("The confirmation requests cannot be processed"));
        fHost.ConfirmRequest(key);
      }
    }
    // Also reached after a cancel; false means no selection, no table or an error.
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while processing your Opt-In records."));
    return false;
  }
}

// ---------------------------------------------------------------- vacations

bool TLogEntryOperations::SetVacationOfSelected(const QList<int>& Keys, bool On, TDateTime Date) {
  TLORNEXTable* pending = Table(TLogTable::Vacation);
  if (Keys.isEmpty() || !pending) return false;
  const int count = int(Keys.size());
  TBatch batch(fDM, false, false);
  try {
    // Ending vacation deletes the member's rows: read the members first.
    QList<QPair<int, QString>> rows;
    for (int key : Keys) {
      Locate(*pending, key);
      rows << qMakePair(IntField(*pending, "UserID"), Field(*pending, "Email"));
    }
    TVacationMode vacation(fDM);
    // The index ties rows[i] to Keys[i], so both lists must keep the same length and order.
    for (int i = 0; i < rows.size(); ++i) {
      if (!Step(count, kSmallBatch, QStringLiteral("Processing Vacations"),
                QStringLiteral("Processing vacation record of %1").arg(rows[i].second), i))
        break;
      if (On) {
        Locate(*pending, Keys[i]);
        pending->Edit();
        // The date is a day number with the time as its fraction, so 45000.75 is stored as 45000,
        // the start of that day.
        SetDateTimeField(*pending, "ExpiryDate", std::floor(Date));
        pending->Post();
      } else {
        vacation.SetMemberVacation(rows[i].first, false, 0, CurrentDateTime(), vcDisabled, 0);
      }
    }
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    // An exception between Edit and Post leaves the row in edit state; Cancel drops the half-made
    // change and frees the table for the next command.
    if (pending->State() != dsBrowse) pending->Cancel();
    ShowError(QStringLiteral("Error encountered while processing your Vacation records."));
    return false;
  }
}

bool TLogEntryOperations::TurnOffVacationOfSelected(const QList<int>& Keys) {
  TLORNEXTable* pending = Table(TLogTable::Vacation);
  if (Keys.isEmpty() || !pending) return false;
  QString question;
  if (Keys.size() == 1) {
    Locate(*pending, Keys.first());
    question = QStringLiteral("Are you sure you want to disable vacation mode for %1?").arg(Field(*pending, "Email"));
  } else {
    question = QStringLiteral("Are you sure you want to disable vacation mode for the %1 selected members?")
                   .arg(CountText(int(Keys.size())));
  }
  // The date of 0 plays no part, because it is read only when vacations are switched on. Declining
  // gives false, like an empty selection.
  return AskYesNo(question) && SetVacationOfSelected(Keys, false, 0);
}

// ---------------------------------------------------------------- reminders

int TLogEntryOperations::ChangeReminderDate(const QList<int>& LinkKeys, bool MemberLevel) {
  // Returns -1 when the command ends before any change by refusal or for want of a selection, a
  // qualifying group or the dialog; otherwise the number of links whose date was set.
  TLORNEXTable* links = Table(TLogTable::Links);
  if (LinkKeys.isEmpty() || !links) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return -1;
  }
  // The reminder group of a qualifying link (-1 the member's own), none when it does not qualify.
  auto qualifying = [&](int GroupID) -> std::optional<int> {
    // At member level each link qualifies and the groups are not consulted.
    if (MemberLevel) return -1;
    TLORNEXTable& groups = *fDM.tblGroups;
    // An active filter could hide the group from Locate and make it look as if it did not qualify.
    groups.SetFiltered(false);
    if (!groups.Locate(QStringLiteral("Index"), GroupID, {})) return std::nullopt;
    return IntField(groups, "SendReminder") == 1 ? std::optional<int>(GroupID) : std::nullopt;
  };
  const int count = int(LinkKeys.size());
  int changed = 0;
  try {
    // The first link alone decides whether the dialog opens, and its member supplies the proposed
    // date. Later links that do not qualify are left out without a message.
    Locate(*links, LinkKeys.first());
    const int firstMember = IntField(*links, "UserID");
    const std::optional<int> firstGroup = qualifying(IntField(*links, "GroupID"));
    if (!firstGroup) {
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("There is no custom reminder message for the group of the selected subscription"));
      return -1;
    }
    TDateTime date = GetNextReminderDateForCurrentUser(fDM, firstMember, *firstGroup);
    // A result below 1 is not used as a date; today is proposed instead.
    if (date < 1) date = CurrentDate();
    if (!fHost.AskDate) {
      AddToDebugLog(kLogOpsTag, QStringLiteral("No date dialog service: no reminder date changed"));
      return -1;
    }
    if (!fHost.AskDate(QStringLiteral("Change Reminder Date"),
                       QStringLiteral("Specify date to send the next reminder message to the %1 selected members")
                           .arg(count),
                       date))
      return -1;
    QList<QPair<int, int>> targets;
    // All targets are read before the first write, so a link that cannot be located ends the
    // command while no date has been changed yet.
    for (int key : LinkKeys) {
      Locate(*links, key);
      if (const std::optional<int> group = qualifying(IntField(*links, "GroupID")))
        targets << qMakePair(IntField(*links, "UserID"), *group);
    }
    TBatch batch(fDM, false, false);
    int position = 0;
    for (const auto& [member, group] : targets) {
      if (!Step(count, kSmallBatch, QStringLiteral("Setting Reminder Date"),
                QStringLiteral("Updating Member ID: %1").arg(member), position++))
        break;
      // The setter below works on the current member, so the member has to be located first. A
      // member not found ends the run, and dates already set stay.
      if (!LocateMemberRecord(fDM, member)) {
        ShowUserMessage(TMessageKind::Information, QStringLiteral("Unable to locate member"));
        break;
      }
      SetNextReminderDateForCurrentMember(fDM, group, true, date);
      ++changed;
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while updating your subscriptions."));
  }
  return changed;
}

// ---------------------------------------------------------------- reprocessing errors

int TLogEntryOperations::ReprocessSelectedErrors(const QList<int>& Keys) {
  TLORNEXTable* errors = Table(TLogTable::Errors);
  if (Keys.isEmpty() || !errors) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
    return -1;
  }
  const int count = int(Keys.size());
  if (!fHost.ConfirmReprocessing) {
    AddToDebugLog(kLogOpsTag, QStringLiteral("No reprocessing confirmation service: nothing reprocessed"));
    return -1;
  }
  const TReprocessChoice choice = fHost.ConfirmReprocessing(
      QStringLiteral("Add the %1 selected addresses to your mailing list (by ignoring blocking rules)?")
          .arg(CountText(count)),
      kAllGroups, 1);
  if (!choice.Confirmed) return -1;
  int handed = 0;
  try {
    TBatch batch(fDM, count > kBulkThreshold, count > kBeepThreshold);
    const QString defaultGroup = GetDefaultGroupName(fDM);
    // Takes the keys from last to first while the progress counts up: with 3 keys, i runs 2, 1, 0
    // and position 0, 1, 2.
    for (int i = count - 1, position = 0; i >= 0; --i, ++position) {
      Locate(*errors, Keys[i]);
      if (!Step(count, kBulkThreshold, QStringLiteral("Reprocessing Errors"),
                QStringLiteral("Reprocessing error record for %1").arg(Field(*errors, "Email")), position))
        break;
      if (IntField(*errors, "Action") == kUnknownMessageAction) continue;
      TReprocessEntry entry;
      // No key is passed, so the entry is loaded from the row located above. A row that cannot be
      // loaded is skipped and not counted.
      if (!LoadReprocessEntry(fDM, entry)) continue;
      TReprocessForm form = ProposeReprocessForm(entry, defaultGroup, raNone);
      bool ack = false, optIn = false;
      // With no action proposed the callback is not asked, and both boxes stay false.
      if (fHost.BoxesEnabled && form.Action != raNone) fHost.BoxesEnabled(form.Action, form.Group, ack, optIn);
      // An option needs both the user's choice and a box enabled for this action and group. With
      // the choice ticked but the box disabled it stays off, and an update never asks for double
      // opt-in.
      form.SendAcknowledgement = ack && choice.SendAcknowledgement;
      form.DoubleOptIn = optIn && form.Action != raUpdate && choice.DoubleOptIn;
      // Carries out what the question announced: the blocking rules are passed over for these
      // addresses.
      form.IgnoreRules = true;
      // Only entries that report success are counted; the loop goes on after the others.
      if (ReprocessEntry(fDM, entry, form, false, fHost.Reprocess)) ++handed;
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kLogOpsTag, ExceptionMessage(E));
    ShowError(QStringLiteral("Error encountered while reprocessing your errors: ") + ExceptionMessage(E));
  }
  return handed;
}

// ---------------------------------------------------------------- history import

bool TLogEntryOperations::ImportHistory(THistoryImportHost& Host) {
  const TMessageAnswer answer = ShowUserMessage(
      TMessageKind::Question,
      QStringLiteral("To import items into history you need to specify a CSV file in the format:\r\n\r\n"
                     "DATE,EMAIL,HISTORY\r\n\r\nDo you want to view further information?"),
      TMessageButtons::YesNoCancel);
  if (answer == TMessageAnswer::Cancel) return false;
  // Yes shows the help topic and then goes on to the file dialog just as No does; only Cancel ends
  // the command here.
  if (answer == TMessageAnswer::Yes) {
    if (fHost.ShowHelpTopic) fHost.ShowHelpTopic(QStringLiteral("index71.htm#History"));
    else AddToDebugLog(kLogOpsTag, QStringLiteral("No help service: topic not shown"));
  }
  if (!fHost.AskOpenFileName) {
    AddToDebugLog(kLogOpsTag, QStringLiteral("No file dialog service: nothing imported"));
    return false;
  }
  const QString file = fHost.AskOpenFileName(QStringLiteral("Specify History Import Filename"),
                                             QStringLiteral("Comma Separated Text Files (*.csv)|*.csv"));
  if (file.isEmpty() || !fDM.tblHistory) return false;
  THistoryDataTable history(*fDM.tblHistory);
  // Done is not called, so if this guard opened the transaction it commits once, on leaving the
  // function. That holds for an exception from the import too, so rows written before it are kept.
  TBatchTransaction transaction(fDM, true);
  ImportHistoryFile(history, file, Host);
  return true;
}
