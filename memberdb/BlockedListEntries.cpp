/*
 * Turns text items into entries of the blocked-address table, and stores, marks and lists them.
 * BlockedEntryOfItem decides what an item becomes, AddItemToBlockedList stores it, and the two
 * import routines feed their lines through that one path. PreparedTable runs before the table is
 * used, so the work is done on all rows in ByEmail order. Errors are caught here and come back as
 * false or an empty text, with a message box or a log line. The loops that write many rows open a
 * transaction only when the caller has none.
 */
#include "memberdb/BlockedListEntries.h"

#include <exception>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// The shortest item that makes an entry.
constexpr int kShortestItem = 3;
// The longest entry the table's Email field holds.
constexpr int kLongestEntry = 80;
// Lists longer than this show the progress display while they import.
constexpr int kQuietImportLines = 30;
// Lines written between two commits of a long import.
constexpr int kImportCommitLines = 5000;
// Summaries with fewer entries than this list them by address.
constexpr int kSummaryListedEntries = 11;

// Raises when no database is open, which the callers' handlers turn into their failure result. A
// table already unfiltered and in ByEmail order is returned untouched.
TLORNEXTable& PreparedTable(TdmML& DM) {
  TLORNEXTable* table = DM.tblBlockedAddresses.get();
  if (!DM.DatabaseOpen || !table || !table->Active()) throw EError(QStringLiteral("No database is open"));
  const bool unfilter = table->Filtered(), reorder = table->IndexName() != QLatin1String("ByEmail");
  if (!unfilter && !reorder) return *table;
  // The current entry stays current: a rewrite works on it.
  const bool positioned = table->RecordCount() > 0;
  // The bookmark is taken before the filter and the index change, since both can move the cursor.
  const TBookmark current = positioned ? table->GetBookmark() : TBookmark();
  if (unfilter) table->SetFiltered(false);
  if (reorder) table->SetIndexName(QStringLiteral("ByEmail"));
  if (positioned && table->BookmarkValid(current)) table->GotoBookmark(current);
  return *table;
}

bool IsKeyViolation(const std::exception& E) {
  const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&E);
  return engine && engine->ErrorCode() == LORNEX_KEYVIOL;
}

// The fields of a new or rewritten entry: no hits, not checked.
void FillEntry(TLORNEXTable& Row, const QString& Entry, TBlockedEntryType Type) {
  Row.FieldByName("Email")->SetAsString(Entry);
  Row.FieldByName("Type")->SetAsInteger(Type);
  Row.FieldByName("Checked")->SetAsBoolean(false);
  Row.FieldByName("HitCount")->SetAsInteger(0);
  Row.FieldByName("HitDate")->SetAsFloat(0);
}

}  // namespace

TBlockedItemKind BlockedEntryOfItem(const QString& Item, QString& Entry, TBlockedEntryType& Type) {
  Entry = CleanEmailAddress(Item);
  if (Entry.size() < kShortestItem) return TBlockedItemKind::Ignored;
  if (!Entry.contains(u'.')) return TBlockedItemKind::NoDot;
  if (!Entry.contains(u'@')) Entry = "*@" + Entry;
  else if (Entry.startsWith(u'@')) Entry = "*" + Entry;
  Type = Entry.startsWith(QLatin1String("*@")) ? btDomain : btAddress;
  return TBlockedItemKind::Entry;
}

bool AddItemToBlockedList(TdmML& DM, const QString& Item, bool Quiet, bool AddNew) {
  try {
    TLORNEXTable& table = PreparedTable(DM);
    QString entry;
    TBlockedEntryType type = btAddress;
    switch (BlockedEntryOfItem(Item, entry, type)) {
      // Blank or very short lines count as handled, so they do not stop an import.
      case TBlockedItemKind::Ignored: return true;
      case TBlockedItemKind::NoDot:
        if (!Quiet)
          ShowUserMessage(TMessageKind::Information,
                          QStringLiteral("You did not specify a valid address or domain: ") + entry);
        return false;
      case TBlockedItemKind::Entry: break;
    }
    // The field would cut a longer entry into another address.
    if (entry.size() > kLongestEntry) throw EError("The entry is too long for the blocked list: " + entry);
    if (AddNew) {
      AppendRecord(table, [&](TLORNEXTable& Row) {
        // Date is set here and not in FillEntry, so a rewrite keeps the date on which the entry
        // was added.
        Row.FieldByName("Date")->SetAsFloat(CurrentDateTime());
        FillEntry(Row, entry, type);
      });
    } else if (table.RecordCount() > 0 &&
               table.FieldByName("Email")->AsString().compare(entry, Qt::CaseInsensitive) != 0) {
      EditRecord(table, [&](TLORNEXTable& Row) { FillEntry(Row, entry, type); });
    }
    // Also reached with nothing to rewrite: an empty table, or an entry that differs in case alone
    // and keeps its hits and mark.
    return true;
  } catch (const std::exception& e) {
    // The table's key refuses an entry it already holds. The wanted entry is there, so this counts
    // as success, for an append and a rewrite alike.
    if (IsKeyViolation(e)) return true;
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered adding an item to the blocked list: %1")
                        .arg(ExceptionMessage(e)));
    return false;
  }
}

bool ImportBlockedList(TdmML& DM, const QStringList& Items, bool Quiet) {
  const THourglass hourglass = ShowHourglass();
  const bool progress = Items.size() > kQuietImportLines;
  // Long lists are written in transactions (one commit per line is slow);
  // whatever ends the loop, the lines done are committed.
  const bool transaction = progress && DM.DatabaseOpen && !DM.InTransaction();
  bool result = true;
  try {
    // Skipped inside a caller's transaction; committing the lines is then up to the caller.
    if (transaction) DM.StartTransaction();
    for (qsizetype i = 0; i < Items.size(); ++i) {
      if (progress && !MainWindow::ShowProgress(QStringLiteral("Importing Blocked Addresses"),
                                                QStringLiteral("Importing blocked address: %1").arg(Items[i]), int(i),
                                                int(Items.size()), false, true)) {
        result = false;
        break;
      }
      // AddItemToBlockedList catches its own errors and returns false, so a bad line leaves by
      // break and reaches the commit below, not the handler.
      if (!AddItemToBlockedList(DM, Items[i], Quiet, true)) {
        result = false;
        break;
      }
      if (transaction && (i + 1) % kImportCommitLines == 0) DM.CommitAndRestartTransaction();
    }
    if (transaction) DM.CommitTransaction();
  } catch (const std::exception& e) {
    // Undoes the lines since the last commit; batches committed earlier stay. InTransaction is
    // asked again because the transaction may have ended already.
    if (transaction && DM.InTransaction()) DM.RollbackTransaction();
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered adding an item to the blocked list: %1")
                        .arg(ExceptionMessage(e)));
    result = false;
  }
  // Stands after the handler, so the display is hidden after success, cancel and failure alike.
  if (progress) MainWindow::HideProgress(false);
  return result;
}

bool ImportBlockedListFromFile(TdmML& DM, const QString& FileName) {
  QStringList lines;
  if (!LoadListFromFile(lines, FileName)) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered importing from the file, %1.").arg(FileName));
    return false;
  }
  // Quiet drops only the message about items without a dot; a table failure is still shown.
  return ImportBlockedList(DM, lines, true);
}

bool MarkBlockedAddressesChecked(TdmML& DM, bool Checked) {
  // Row by row in one transaction: a statement through the query component
  // here, while the program starts and takes over an older list, keeps the
  // window from showing.
  const bool transaction = DM.DatabaseOpen && !DM.InTransaction();
  try {
    TLORNEXTable& table = PreparedTable(DM);
    if (transaction) DM.StartTransaction();
    // Rows that already hold the value are left alone, which saves a write for each.
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName("Checked")->AsVariant().toBool() != Checked)
        EditRecord(table, [Checked](TLORNEXTable& Row) { Row.FieldByName("Checked")->SetAsBoolean(Checked); });
    if (transaction) DM.CommitTransaction();
    return true;
  } catch (const std::exception& e) {
    if (transaction && DM.InTransaction()) DM.RollbackTransaction();
    AddToDebugLog(QStringLiteral("MarkAllInBlockedAddressesListAsChecked"), "Error: " + ExceptionMessage(e));
    return false;
  }
}

QString GetBlockedAddressesSummary(TdmML& DM) {
  try {
    TLORNEXTable& table = PreparedTable(DM);
    const int count = table.RecordCount();
    // The count is tested first, so a large table is not walked: 10 entries are listed, 11 give
    // the count text.
    if (count >= kSummaryListedEntries)
      return QStringLiteral("%1 blocked addresses and domains").arg(IntToStrSep(count));
    QStringList entries;
    for (table.First(); !table.Eof(); table.Next()) entries << table.FieldByName("Email")->AsString();
    return entries.join(QStringLiteral(", "));
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetBlockedAddressesSummary"), "Error: " + ExceptionMessage(e));
    return QString();
  }
}
