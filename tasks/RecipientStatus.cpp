/*
 * Keeps the recipients of one sending task in step with their counters: it opens the send list,
 * filters it, counts it and changes statuses. Loading sets the filter, recounts by SQL and may run
 * four slower passes that search for responses, undeliverable mail, unsubscribes and skips. Status
 * changes go row by row, adjusting the counters as they go, or through one SQL update followed by
 * a recount. Either way SaveSendTasksCounts then writes the counters to the task's row, and it
 * does so only after a successful load and a change.
 */
#include "tasks/RecipientStatus.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListResults.h"
#include "tasks/SendListTable.h"

namespace {

const QString kCaption = QStringLiteral("Updating Send Status");
// Limits how much of a long walk sits in one open transaction.
constexpr int kTransactionRows = 5000;

// Reads from the task table's current row, so that row must be the task being shown.
int TaskInt(TdmML& DM, const char* Name) { return DM.tblSendTasks->FieldByName(Name)->AsInteger(); }

// The aggregate columns of the recount, in order.
QString CountQuery(const QString& Table) {
  const QString s = SqlName(QStringLiteral("SendStatus"));
  const auto sum = [&](const QString& Condition, const char* Column) {
    // Each column adds 1 for every row that meets its condition, so one pass over the table yields
    // all counts. Rows with statuses 0, 5 and 8 give TotalRecipients 3, SentSuccess 1,
    // SentSuccessResponse 1 and Sent 2.
    return QStringLiteral("SUM(IF(%1 %2 THEN 1 ELSE 0)) AS %3").arg(s, Condition, QLatin1String(Column));
  };
  const QStringList columns = {sum(">= 0", "TotalRecipients"),    sum("IN (5, 7)", "SentSuccess"),
                               sum("= 8", "SentSuccessResponse"), sum("= 4", "SentSuccessUndeliverable"),
                               sum("= 1", "Attempted"),           sum("IN (2, 3)", "Failed"),
                               sum("IN (9, 10)", "Skipped"),      sum("IN (12)", "Paused"),
                               sum("NOT IN (0, 9, 10, 12)", "Sent")};
  return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Table;
}

// A transaction for the walks of 11 or more rows: committed every 5000 rows
// and always at the end, so a cancelled or failed walk keeps what it did.
class TWalkTransaction {
public:
  // Stays off when a transaction is already running, so this object never commits work that
  // belongs to a caller.
  TWalkTransaction(TdmML& DM, int Rows) : fDM(DM), fOn(Rows > 10 && !DM.InTransaction()) {
    if (fOn) fDM.StartTransaction();
  }
  ~TWalkTransaction() {
    if (!fOn) return;
    // An exception leaving a destructor would end the program, so a failed commit is logged
    // instead.
    try {
      fDM.CommitTransaction();
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("SetSendStatus"), QStringLiteral("Commit error: ") + ExceptionMessage(e));
    }
  }
  TWalkTransaction(const TWalkTransaction&) = delete;
  TWalkTransaction& operator=(const TWalkTransaction&) = delete;
  void Step(int Done) {
    // A walk of 12000 rows commits at 5000 and 10000, and the destructor commits the last 2000.
    if (fOn && Done > 0 && Done % kTransactionRows == 0) fDM.CommitAndRestartTransaction();
  }

private:
  TdmML& fDM;
  bool fOn;
};

}  // namespace

TRecipientStatus::TRecipientStatus(TdmML& DM, TRecipientMemberEffects Effects, TRecipientStatusSettings Settings)
    : View(Settings.View), fDM(DM), fEffects(std::move(Effects)), fSettings(Settings) {}

TLORNEXTable& TRecipientStatus::List() const { return GetSendListTable(fDM, Which()); }

// A setting of 0 stands for the default of 10000 recipients.
int TRecipientStatus::CountLimit() const { return fSettings.CountLimit == 0 ? 10000 : fSettings.CountLimit; }

// Needed when another task becomes current: it clears the known flags and the bits of the passes
// already run, which would otherwise stop the passes for the new task. View, Ticks and FindText
// are left as they are.
void TRecipientStatus::ResetForTask() {
  fCounts.Reset();
  fLoaded = false;
  fResponsesKnown = fUndeliverableKnown = fUnsubscribedKnown = fSkippedKnown = false;
  fCountsChanged = fPausedChanged = fSetBackToPending = false;
  fUndeliverableMarked = fResponseMarked = false;
  fPassRuns = 0;
  fPassesRun = 0;
}

// Returns false when the task has no list that can be opened, and fLoaded is then not set by this
// call. With the active table there is no file to find, so it goes straight to filtering and
// counting.
bool TRecipientStatus::ShowRecipients(bool LoadResponsesAndBounces, bool LoadUnsubscribesAndSkips, bool /*Force*/) {
  const QString tag = QStringLiteral("ShowRecipients");
  if (!ActiveTable) {
    const QString file = fDM.tblSendTasks->FieldByName("SendTableFile")->AsString().trimmed();
    if (file.isEmpty()) return false;
    // A relative name is taken to lie in the database folder; an absolute path is used as it
    // stands.
    const QString path = QFileInfo(file).isRelative() ? AddTrailingBackslash(fDM.DatabaseFolder()) + file : file;
    if (!QFileInfo::exists(path)) {
      // A CREATE-FROM text names groups and not a file, so its missing list is no error and no
      // message is shown.
      if (!IsCreateFromRecipients(file))
        ShowUserMessage(TMessageKind::Error, QStringLiteral("The recipient list table, %1, could not be found.").arg(path));
      return false;
    }
    TLORNEXTable& list = List();
    // An open list whose file name already matches is kept; otherwise the table is loaded from the
    // path.
    if (!list.Active() || QFileInfo(list.Name()).fileName() != QFileInfo(path).fileName()) {
      AddToDebugLog(tag, QStringLiteral("CreateOrLoadSendMailTable: ") + path);
      if (CreateOrLoadSendMailTable(fDM, 0, path, false).isEmpty()) return false;
    }
  }
  // Forced, so the filter is set and the list goes to its first row even when the expression is
  // the same as before.
  SettblSendList_EditFilter(FilterRequest(), true);
  UpdateRecipientsTabCounts(LoadResponsesAndBounces, LoadUnsubscribesAndSkips);
  fLoaded = true;
  return true;
}

void TRecipientStatus::UpdateRecipientsTabCounts(bool A, bool B) { Recount(A, B, true); }

// A asks for the responses and undeliverable passes, B for the unsubscribed and skipped ones; with
// Passes false only the SQL count is made, which is what the SQL updates need afterwards.
void TRecipientStatus::Recount(bool A, bool B, bool Passes) {
  // The pass's own count stays while its list is known (no column holds it).
  const int unsubscribed = fCounts.Unsubscribed;
  fCounts.Reset();
  if (fUnsubscribedKnown) fCounts.Unsubscribed = unsubscribed;
  TLORNEXTable& task = *fDM.tblSendTasks;
  // For the active table the counters come from the task's row, and neither the query nor a pass
  // runs.
  if (ActiveTable) {
    fCounts.Total = TaskInt(fDM, "RecipientTotal");
    fCounts.Sent = TaskInt(fDM, "RecipientSent");
    fCounts.Delivered = TaskInt(fDM, "RecipientSentSuccess");
    fCounts.Failed = TaskInt(fDM, "RecipientSentFailure");
    return;
  }
  try {
    TLORNEXTable& list = List();
    if (!fDM.PerformSQLOpen(CountQuery(SendListSqlName(fDM, 0)), false, QString(), QString(), 0))
      throw EError(QStringLiteral("SQL Open Error"));
    // Closes the query on every way out of the block, including an exception while its columns are
    // read.
    const auto close = qScopeGuard([this] { fDM.PerformSQLClose(); });
    TLORNEXQuery& q = fDM.qryOtherOpen->Query();
    q.First();
    const auto col = [&](const char* Name) { return q.FieldByName(Name)->AsInteger(); };
    // The count query has no WHERE, so under a filter it still gives the total of the whole list;
    // without a filter the table's own record count serves.
    fCounts.Total = list.Filtered() ? col("TotalRecipients") : list.GetPhysicalRecordCount();
    // Responded and undeliverable rows were sent successfully too: 90 plain successes, 6 responses
    // and 4 undeliverable make 100 delivered.
    fCounts.Delivered = col("SentSuccess") + col("SentSuccessResponse") + col("SentSuccessUndeliverable");
    fCounts.Failed = col("Failed") + col("Attempted");
    fCounts.Sent = col("Sent");
    fCounts.Undeliverable = col("SentSuccessUndeliverable");
    fCounts.Responded = col("SentSuccessResponse");
    fCounts.Skipped = col("Skipped");
    fCounts.Paused = col("Paused");
    // A difference from the stored count marks the paused number for writing at the next save.
    if (fCounts.Paused != task.FieldByName("PausedCount")->AsInteger()) fPausedChanged = true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("UpdateRecipientsTabCounts"), QStringLiteral("Error: ") + ExceptionMessage(e));
    fCounts.Reset();
    return;
  }
  fCountsChanged = true;
  if (!Passes) return;
  const int limit = CountLimit();
  // Small lists run all four passes unasked: with a limit of 10000, a total of 8000 does, while
  // 20000 needs A, B or a ticked class.
  const bool small = fCounts.Total <= limit;
  try {
    if (A || small || Ticks[rcResponded]) RunResponsesPass();
    if (A || small || Ticks[rcUndeliverable]) RunUndeliverablePass();
    if (B || small || Ticks[rcUnsubscribed]) RunUnsubscribedPass();
    if (B || small || Ticks[rcSkipped] || Ticks[rcPaused]) RunSkippedPass();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("UpdateRecipientsTabCounts"), QStringLiteral("Error: ") + ExceptionMessage(e));
    fCounts.Reset();
    return;
  }
  fCountsChanged = true;
}

// Each pass has one bit in fPassesRun (1 responses, 2 undeliverable, 4 unsubscribed, 8 skipped),
// so a value of 5 means responses and unsubscribed have run. The bit is set before the work
// starts, so a failed pass is not repeated until ResetForTask clears it.
void TRecipientStatus::RunResponsesPass() {
  if ((fPassesRun & 1) || ActiveTable) return;
  fPassesRun |= 1;
  ++fPassRuns;
  const int n = GenerateListOfResponsesOfTask(fDM, 0);
  fCountsChanged = true;
  if (n < 0) return;
  // Added to the rows already counted by status. The max keeps a negative, unknown count from
  // reducing the result: -1 and 4 found give 4, not 3.
  fCounts.Responded = std::max(0, fCounts.Responded) + n;
  fResponsesKnown = true;
}

void TRecipientStatus::RunUndeliverablePass() {
  if ((fPassesRun & 2) || ActiveTable) return;
  fPassesRun |= 2;
  ++fPassRuns;
  const int n = GenerateListOfUndeliverableRecipientsOfTask(fDM, 0);
  fCountsChanged = true;
  // A negative result means failure: the counter stays as it was and the list remains unknown, so
  // its number is neither shown in the captions nor saved.
  if (n < 0) return;
  fCounts.Undeliverable = std::max(0, fCounts.Undeliverable) + n;
  fUndeliverableKnown = true;
}

void TRecipientStatus::RunUnsubscribedPass() {
  if ((fPassesRun & 4) || ActiveTable) return;
  fPassesRun |= 4;
  ++fPassRuns;
  const int n = GenerateListOfUnsubscribedRecipientsOfTask(fDM, 0);
  fCountsChanged = true;
  if (n < 0) return;
  // Assigned and not added, because the SQL count has no column for unsubscribed rows.
  fCounts.Unsubscribed = n;
  fUnsubscribedKnown = true;
}

void TRecipientStatus::RunSkippedPass() {
  if ((fPassesRun & 8) || ActiveTable) return;
  fPassesRun |= 8;
  ++fPassRuns;
  int count = 0;
  const bool ok = GenerateListOfSkippedRecipientsOfTask(fDM, 0, count);
  fCountsChanged = true;
  if (!ok) return;
  // Replaces the number the SQL count found. This pass reports failure through its return value
  // and hands the count back in a separate variable.
  fCounts.Skipped = count;
  fSkippedKnown = true;
}

// There is something to refresh as long as at least one of the four lists is unknown; the active
// table has no passes, so it answers false.
bool TRecipientStatus::CanRefreshCounts() const {
  return !ActiveTable && !(fResponsesKnown && fUndeliverableKnown && fUnsubscribedKnown && fSkippedKnown);
}

void TRecipientStatus::RefreshCounts(bool Force) {
  if (Force || CanRefreshCounts()) ShowRecipients(true, true, true);
}

TRecipientFilterRequest TRecipientStatus::FilterRequest() const {
  TRecipientFilterRequest r;
  r.View = View;
  r.Ticks = Ticks;
  r.ActiveTable = ActiveTable;
  r.UndeliverableKnown = fUndeliverableKnown;
  r.FindText = FindText;
  return r;
}

// Sets the list's filter and order from a request and returns whether the filter was set. Passes
// the filter depends on run first, and the expression is then built again because their outcome
// can change it.
bool TRecipientStatus::SettblSendList_EditFilter(const TRecipientFilterRequest& Request, bool Force) {
  TRecipientFilter f = BuildRecipientFilter(Request);
  if (f.NeedsResponses) RunResponsesPass();
  if (f.NeedsUndeliverable) RunUndeliverablePass();
  if (f.NeedsUnsubscribed) RunUnsubscribedPass();
  if (f.NeedsSkipped) RunSkippedPass();
  // The unsubscribed rows go with Delivered once the undeliverable list is known.
  TRecipientFilterRequest r = Request;
  r.UndeliverableKnown = fUndeliverableKnown;
  f = BuildRecipientFilter(r);
  TLORNEXTable& list = List();
  bool indexChanged = false;
  if (!ActiveTable) {
    const QString index = f.OrderByStatus ? QStringLiteral("BySendStatus") : QStringLiteral("ByEmail");
    indexChanged = list.IndexName() != index;
    if (indexChanged) list.SetIndexName(index);
  }
  // A filter text that is switched off counts as no filter, so it compares equal to an empty
  // expression.
  const QString current = list.Filtered() ? list.Filter() : QString();
  if (!Force && f.Expression == current) {
    // The filter is unchanged here, but a new order still sends the list to its first row.
    if (indexChanged) list.First();
    return false;
  }
  if (f.Expression.isEmpty()) {
    list.SetFiltered(false);
    list.SetFilter(QString());
  } else {
    // The expression is set before filtering goes on, so the list is not filtered by the old text
    // in between.
    list.SetFilter(f.Expression);
    list.SetFiltered(true);
  }
  list.First();
  return true;
}

bool TRecipientStatus::UpdateRecipientsListFilter(bool Force) { return SettblSendList_EditFilter(FilterRequest(), Force); }

// Shows a single class. The ticks are kept in Ticks, so later calls that build their request from
// the members repeat the choice; a class of 0 or more also switches View to the filter view.
bool TRecipientStatus::UpdateRecipientsListFilterEx(int Class, bool Force) {
  TRecipientFilterRequest r = FilterRequest();
  r.View = Class < 0 ? int(rvOverview) : int(rvFilter);
  r.Ticks = OnlyClassTicked(Class);
  if (Class >= 0) View = rvFilter;
  Ticks = r.Ticks;
  return SettblSendList_EditFilter(r, Force);
}

void TRecipientStatus::ChangeView(int NewView, const std::function<void(int View)>& StoreView) {
  FindText.clear();
  View = NewView;
  if (StoreView) StoreView(NewView);
  // RefreshCounts goes through ShowRecipients, which sets the filter as well, so the two branches
  // are alternatives and the filter need not be set twice.
  if (NewView == rvFilter && CanRefreshCounts() && List().Active()) RefreshCounts(false);
  else UpdateRecipientsListFilter(false);
}

// Row changes adjust the paused count by differences, so the stored number must be loaded before
// the first of them. fPausedChanged marks it as loaded, and loading again would discard the
// differences so far.
void TRecipientStatus::EnsurePausedBase() {
  if (fPausedChanged) return;
  fCounts.Paused = TaskInt(fDM, "PausedCount");
  fPausedChanged = true;
}

// Carries out the side effects a change asks for. Bounce, response and receipt callbacks may be
// unset and are then skipped, whereas a missing removal callback gives the same message as an
// address that was not found.
void TRecipientStatus::ApplyEffects(const TRecipientStatusChange& Change, const QString& Email, quint8 BounceKind) {
  const TSmtpAddress address{QString(), Email};
  if (Change.RecordBounce && fEffects.RecordBounce)
    fEffects.RecordBounce(Change.BounceKindSoft ? quint8(0) : BounceKind, address);
  if (Change.RecordResponse && fEffects.RecordResponse) fEffects.RecordResponse(address);
  if (Change.RecordReadReceipt && fEffects.RecordReadReceipt) fEffects.RecordReadReceipt(address);
  if (Change.RemoveFromGroups) {
    if (!IsValidEmailFormat(Email))
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected a valid email address"));
    else if (!fEffects.RemoveFromAllGroups || !fEffects.RemoveFromAllGroups(address))
      ShowUserMessage(TMessageKind::Information, QStringLiteral("Address could not be found in your mailing list: ") + Email);
  }
}

// The step that both row walks share: it looks up what the action means for the current status,
// writes the row, adjusts the counters and applies the side effects. It does not save the
// counters; the public callers do that once at the end.
void TRecipientStatus::_SetSendStatusOfCurrentRecipient(int Action, quint8 BounceKind) {
  TLORNEXTable& list = List();
  if (list.IsEmpty()) return;
  const int from = list.FieldByName("SendStatus")->AsInteger();
  // Read before the row is written, so the effects concern this recipient whatever the write does
  // to the list's position.
  const QString email = list.FieldByName("Email")->AsString().trimmed();
  const TRecipientStatusChange change = RecipientStatusChange(from, Action, fSettings.ResponseMethod);
  if (change.UndeliverableMarked) fUndeliverableMarked = true;
  if (change.ResponseMarked) fResponseMarked = true;
  // Must come before ApplyCounterChanges, or the difference would be applied to a paused count
  // that was not loaded.
  if (change.Paused != 0) EnsurePausedBase();
  // A negative NewStatus leaves the row unwritten, while the counters and effects below are still
  // processed.
  if (change.NewStatus >= 0) {
    list.Edit();
    list.FieldByName("SendStatus")->SetAsInteger(change.NewStatus);
    list.Post();
  }
  ApplyCounterChanges(fCounts, change);
  if (change.SetBackToPending) fSetBackToPending = true;
  if (change.Changes) fCountsChanged = true;
  ApplyEffects(change, email, BounceKind);
}

void TRecipientStatus::ToggleSendStatusOfCurrentRecipient() {
  TLORNEXTable& list = List();
  if (list.IsEmpty()) return;
  const int s = list.FieldByName("SendStatus")->AsInteger();
  // Responded, undeliverable and unsubscribed rows count as delivered here, so toggling one of
  // them sets it to unsent and not to sent.
  const bool delivered = s == ssDelivered || s == ssResponded || s == ssUndeliverable || s == ssUnsubscribed;
  _SetSendStatusOfCurrentRecipient(delivered ? raUnsent : raSent, 0);
  SaveSendTasksCounts();
}

bool TRecipientStatus::ShowProgress(const QString& Text, int Position, int Max) {
  return MainWindow::ShowProgress(kCaption, Text, Position, Max, false, true);
}

// Walks the selected rows from the last bookmark to the first. Cancelling the progress returns
// false but keeps the rows done so far, since the transaction commits when its block ends.
bool TRecipientStatus::_SetSendStatusWithIteration_Grid(int Action, const QList<TBookmark>& Selection) {
  TLORNEXTable& list = List();
  const int count = int(Selection.size());
  bool completed = true;
  {
    TWalkTransaction transaction(fDM, count);
    for (int i = count - 1, done = 0; i >= 0; --i, ++done) {
      if (!ShowProgress(QStringLiteral("Updating send status for recipients..."), done, count)) {
        completed = false;
        break;
      }
      // Rows that no longer exist are skipped, though they still count towards the progress.
      if (!list.BookmarkValid(Selection[i])) continue;
      list.GotoBookmark(Selection[i]);
      _SetSendStatusOfCurrentRecipient(Action, 0);
      transaction.Step(done + 1);
    }
  }
  if (Action == raUnsubscribe) list.Refresh();
  MainWindow::HideProgress(count > 100);
  return completed;
}

// Finds each address in the list and applies the action there; an address that is not found is
// passed over without a message.
bool TRecipientStatus::_SetSendStatusWithIteration_Table(int Action, const QStringList& Addresses, quint8 BounceKind) {
  TLORNEXTable& list = List();
  const bool wasFiltered = list.Filtered();
  bool completed = true;
  {
    // Declared before the transaction and therefore run after it, so the walk is committed before
    // the filter comes back.
    const auto restore = qScopeGuard([&] {
      if (list.Filtered() != wasFiltered) list.SetFiltered(wasFiltered);
    });
    TWalkTransaction transaction(fDM, int(Addresses.size()));
    int done = 0;
    for (const QString& line : Addresses) {
      if (!ShowProgress(QStringLiteral("Updating send status for address: ") + line, done, int(Addresses.size()))) {
        completed = false;
        break;
      }
      ++done;
      const QString email = CleanEmailAddress(line);
      if (email.isEmpty()) continue;
      bool found = list.Locate(QStringLiteral("Email"), email, loCaseInsensitive);
      // The filter may hide the address, so the search is repeated without it. The filter then
      // stays off for the remaining addresses until the guard restores it.
      if (!found && list.Filtered()) {
        list.SetFiltered(false);
        found = list.Locate(QStringLiteral("Email"), email, loCaseInsensitive);
      }
      if (found) _SetSendStatusOfCurrentRecipient(Action, BounceKind);
      transaction.Step(done);
    }
  }
  MainWindow::HideProgress(false);
  return completed;
}

// An empty AddressList means every row the current filter shows, not no rows, so callers with a
// list of addresses must make sure it is not empty. The update sets statuses only; counters, apart
// from their changed flag, are left to the caller's Recount.
void TRecipientStatus::_SetSendStatusWithSQL(int Status, const QStringList& AddressList) {
  TLORNEXTable& list = List();
  QString where;
  if (!AddressList.isEmpty()) {
    where = AddressListWhere(AddressList);
    // Without this return the UPDATE would have no condition and would reach the whole list.
    if (where.isEmpty()) return;
  } else {
    where = SetEveryRowWhere(FilterRequest(), list.Filtered() && !list.Filter().isEmpty());
  }
  // The condition is appended after the arg calls, so a "%1" inside an address is not taken for a
  // placeholder.
  const QString sql = QStringLiteral("UPDATE %1 SET %2=%3")
                          .arg(SendListSqlName(fDM, Which()), SqlName(QStringLiteral("SendStatus")))
                          .arg(Status) +
                      where;
  const auto hide = qScopeGuard([] { MainWindow::HideProgress(false); });
  if (fDM.ExecuteSQLQuery(sql, &list, 3, QStringLiteral("Updating send status for members..."), kCaption, false) !=
      TSqlResult::Done)
    throw EError(QStringLiteral("Unable to update send status"));
  // SavedTaskStatus later needs to know that rows went back to pending, and only an update that
  // reached a row counts.
  if (Status == ssPending && fDM.qryOtherExec->RowsAffected() > 0) fSetBackToPending = true;
  fCountsChanged = true;
}

// One selected row is changed directly. Several rows are walked, unless every row is selected and
// the action is plain sent or unsent on a list that is not active, which one SQL update handles.
// False means an error; a walk the user cancelled still gives true.
bool TRecipientStatus::SetSendStatusOfSelectedAddresses(int Action, const QList<TBookmark>& Selection, bool EveryRow) {
  bool ok = true;
  try {
    if (Selection.size() == 1) {
      List().GotoBookmark(Selection.first());
      _SetSendStatusOfCurrentRecipient(Action, 0);
      if (Action == raUnsubscribe) List().Refresh();
    } else if (!EveryRow || ActiveTable || Action > raSent) {
      _SetSendStatusWithIteration_Grid(Action, Selection);
    } else {
      _SetSendStatusWithSQL(Action == raSent ? ssDelivered : ssPending, {});
      // The SQL update gives no old status per row to work out differences from, so the counters
      // are taken afresh from the table.
      Recount(false, false, false);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SetSendStatusOfSelectedAddresses"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered updating your send list."));
    ok = false;
  }
  // Runs after an error too, so the counters of rows changed before it are stored.
  SaveSendTasksCounts();
  return ok;
}

bool TRecipientStatus::SetSendStatusOfAddressList(int Action, const QStringList& Lines, quint8 BounceKind) {
  bool ok = true;
  try {
    // The other actions need the old status and the side effects of each row, which the SQL update
    // does not provide.
    if (ActiveTable || (Action != raUnsent && Action != raSent)) {
      _SetSendStatusWithIteration_Table(Action, Lines, BounceKind);
    } else {
      QStringList addresses;
      for (const QString& l : Lines) {
        const QString a = CleanEmailAddress(l);
        if (!a.isEmpty()) addresses << a;
      }
      // Lines that clean to nothing must not leave an empty list for the SQL update, which would
      // take it as every row.
      if (!addresses.isEmpty()) {
        _SetSendStatusWithSQL(Action == raSent ? ssDelivered : ssPending, addresses);
        Recount(false, false, false);
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SetSendStatusOfAddressList"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered updating your send list."));
    ok = false;
  }
  SaveSendTasksCounts();
  return ok;
}

void TRecipientStatus::SaveSendTasksCounts() {
  const QString tag = QStringLiteral("SaveSendTasksCounts");
  const TRecipientCounters& c = fCounts;
  // Nothing is written for an active table, before a successful load, without a change or when the
  // counters are all zero, as after a reset, so stored numbers are not overwritten with nothing.
  if (c.Delivered + c.Failed + c.Total == 0 || ActiveTable || !fLoaded || !fCountsChanged) return;
  AddToDebugLog(tag, QStringLiteral("Updated Sendsuccess to: %1").arg(c.Delivered));
  try {
    TLORNEXTable& task = *fDM.tblSendTasks;
    task.Edit();
    task.FieldByName("RecipientTotal")->SetAsInteger(c.Total);
    task.FieldByName("RecipientSent")->SetAsInteger(c.Sent);
    task.FieldByName("RecipientSentSuccess")->SetAsInteger(c.Delivered);
    task.FieldByName("RecipientSentFailure")->SetAsInteger(c.Failed);
    // A result count is written only when its list is known; otherwise the task keeps the number
    // it had.
    if (fUndeliverableKnown && c.Undeliverable >= 0) task.FieldByName("BouncedCount")->SetAsInteger(c.Undeliverable);
    if (fResponsesKnown && c.Responded >= 0) task.FieldByName("ResponseCount")->SetAsInteger(c.Responded);
    if (fUnsubscribedKnown && c.Unsubscribed >= 0) task.FieldByName("UnsubscribedCount")->SetAsInteger(c.Unsubscribed);
    if (fPausedChanged) {
      task.FieldByName("PausedCount")->SetAsInteger(c.Paused);
      fPausedChanged = false;
    }
    TSaveCountsRule rule;
    rule.Status = task.FieldByName("Status")->AsInteger();
    rule.AutoResendDays = task.FieldByName("AutoResendDays")->AsInteger();
    rule.SetBackToPending = fSetBackToPending;
    rule.Counts = c;
    // The task's own status may follow from the counts, so it is worked out from the status read
    // above and written in the same Post.
    task.FieldByName("Status")->SetAsInteger(SavedTaskStatus(rule));
    task.Post();
    // Cleared only after Post has succeeded, so a failed save is tried again at the next call.
    fSetBackToPending = false;
    fCountsChanged = false;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    try {
      // Leaves edit mode after a failure, so the half-filled row is not left open in the shared
      // task table.
      if (fDM.tblSendTasks->State() != dsBrowse) fDM.tblSendTasks->Cancel();
    } catch (const std::exception&) {
    }
  }
}

QString TRecipientStatus::ProgressLabel() const {
  // Skipped and paused recipients are not going to be sent now: with 200 in total, 15 skipped and
  // 5 paused, 90 sent are measured against 180.
  const int base = fCounts.Total - fCounts.Skipped - fCounts.Paused;
  return QStringLiteral("%1%  (%2 of %3)")
      .arg(CalcPercent(fCounts.Sent, base, true))
      .arg(IntToStrSep(fCounts.Sent), IntToStrSep(base));
}

QString TRecipientStatus::SuccessLabel() const {
  const TRecipientCounters& c = fCounts;
  // Known undeliverable mail is taken off the successes but stays in the base: 95 delivered, 5 of
  // them undeliverable, and 5 failed give 90 out of 100.
  if (fUndeliverableKnown && c.Undeliverable > 0)
    return QStringLiteral("%1%  (Successfully Sent: %2, Returned as Undeliverable: %3, Failed: %4)")
        .arg(CalcPercent(c.Delivered - c.Undeliverable, c.Delivered + c.Failed, true))
        .arg(IntToStrSep(c.Delivered - c.Undeliverable), IntToStrSep(c.Undeliverable), IntToStrSep(c.Failed));
  return QStringLiteral("%1%  (Successfully Sent: %2, Failed: %3)")
      .arg(CalcPercent(c.Delivered, c.Delivered + c.Failed, true))
      .arg(IntToStrSep(c.Delivered), IntToStrSep(c.Failed));
}

QStringList TRecipientStatus::ClassCaptions() const {
  const TRecipientCounters& c = fCounts;
  // The order must match RecipientClassCaptions, and -1 leaves a caption without a number. The
  // first entry is what remains: 100 in total less 5 failed, 60 delivered, 10 skipped and 5 paused
  // gives 20.
  const int counts[kRecipientClassCount] = {
      c.Total - c.Failed - c.Delivered - c.Skipped - c.Paused,
      fUndeliverableKnown ? c.Delivered - std::max(0, c.Undeliverable) : c.Delivered,
      c.Failed,
      fResponsesKnown ? c.Responded : -1,
      fUndeliverableKnown ? c.Undeliverable : -1,
      fUnsubscribedKnown ? c.Unsubscribed : -1,
      fSkippedKnown ? c.Skipped : -1,
      c.Paused};
  QStringList captions = RecipientClassCaptions();
  for (int i = 0; i < kRecipientClassCount; ++i)
    if (counts[i] >= 0) captions[i] += QStringLiteral(" (%1)").arg(counts[i]);
  return captions;
}

bool TRecipientStatus::ActionEnabled(int Action, int SelectedRows, bool RecipientsPage) const {
  TRecipientActionState s;
  s.SelectedRows = SelectedRows;
  TLORNEXTable& list = List();
  // -1 stands for no current row, when the list is closed or empty, and guards the field read.
  s.CurrentStatus = list.Active() && !list.IsEmpty() ? list.FieldByName("SendStatus")->AsInteger() : -1;
  // A single ticked class matters only in the filter view; in the other views the ticks are
  // ignored.
  s.SingleClass = View == rvFilter ? SingleTickedClass(Ticks) : -1;
  s.Loaded = fLoaded;
  s.RecipientsPage = RecipientsPage;
  return RecipientActionEnabled(s, Action);
}
