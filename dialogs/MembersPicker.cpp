/*
 * Keeps an in-memory copy of the picker's member rows and a separate selection that is keyed by
 * entry text, not by row number. Open fills the rows through a cursor of its own, and the check,
 * toggle and find calls then work on those rows without going back to the table. The selection
 * stays sorted so that lookups can use binary search, except during a bulk add, when it is a plain
 * list until EndBulk restores the order.
 */
#include "dialogs/MembersPicker.h"

#include <algorithm>

#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/GroupReports.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

bool LessIgnoringCase(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; }
bool SameIgnoringCase(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

}  // namespace

// Needs fEntries sorted by LessIgnoringCase, so it is called only outside bulk mode. The result
// equals the size when Entry sorts after everything, which is why callers test the bound before
// they index.
qsizetype TMembersSelection::LowerBound(const QString& Entry) const {
  return std::lower_bound(fEntries.begin(), fEntries.end(), Entry, LessIgnoringCase) - fEntries.begin();
}

bool TMembersSelection::Contains(const QString& Entry) const {
  // Binary search would miss entries while the list is unsorted, so bulk mode scans it from end to
  // end.
  if (fBulk)
    return std::any_of(fEntries.begin(), fEntries.end(), [&](const QString& E) { return SameIgnoringCase(E, Entry); });
  const qsizetype at = LowerBound(Entry);
  return at < fEntries.size() && SameIgnoringCase(fEntries[at], Entry);
}

void TMembersSelection::Add(const QString& Entry) {
  if (fBulk) {
    fEntries << Entry;
    return;
  }
  const qsizetype at = LowerBound(Entry);
  if (at < fEntries.size() && SameIgnoringCase(fEntries[at], Entry)) return;
  // Inserting at the lower bound keeps the order: "Bob" goes to position 1 of "anna", "Carl".
  fEntries.insert(at, Entry);
}

void TMembersSelection::Remove(const QString& Entry) {
  if (fBulk) {
    // Bulk mode may hold the same entry more than once, so every match has to go, not just the
    // first.
    fEntries.removeIf([&](const QString& E) { return SameIgnoringCase(E, Entry); });
    return;
  }
  const qsizetype at = LowerBound(Entry);
  if (at < fEntries.size() && SameIgnoringCase(fEntries[at], Entry)) fEntries.removeAt(at);
}

void TMembersSelection::BeginBulk(int Capacity) {
  fEntries.reserve(fEntries.size() + Capacity);
  fBulk = true;
}

void TMembersSelection::EndBulk() {
  fBulk = false;
  // std::unique drops only neighbouring duplicates, so the sort must come first and use the same
  // case rule. As the sort is stable, the spelling added first survives: "Anna" followed by "anna"
  // leaves "Anna".
  std::stable_sort(fEntries.begin(), fEntries.end(), LessIgnoringCase);
  fEntries.erase(std::unique(fEntries.begin(), fEntries.end(), SameIgnoringCase), fEntries.end());
}

TMembersPicker::TMembersPicker(TdmML& DM, bool Phones, bool OnlyEmailEntries)
    : fDM(DM), fPhones(Phones), fOnlyEmailEntries(OnlyEmailEntries) {}

TMembersPicker::~TMembersPicker() {
  // fTable is null until Open has run.
  if (fTable) fTable->Close();
}

QString TMembersPicker::FilterText() const {
  if (!fPhones && fOnlyEmailEntries) return QString();
  return QStringLiteral("%1 IS NOT NULL").arg(SqlName(fPhones ? QStringLiteral("Mobile") : QStringLiteral("Email")));
}

void TMembersPicker::Open() {
  // Clearing first lets Open run again without doubling the rows.
  fRows.clear();
  fTable = std::make_unique<TLORNEXTable>();
  fTable->SetDatabaseName(fDM.tblMain->DatabaseName());
  fTable->SetSessionName(fDM.tblMain->SessionName());
  fTable->SetTableName(fDM.tblMain->TableName());
  const QString filter = FilterText();
  fTable->SetFilter(filter);
  fTable->SetFiltered(!filter.isEmpty());
  fTable->Open();
  TField& index = *fTable->FieldByName(QStringLiteral("Index"));
  TField& address = *fTable->FieldByName(fPhones ? QStringLiteral("Mobile") : QStringLiteral("Email"));
  TField& name = *fTable->FieldByName(QStringLiteral("FullName"));
  for (fTable->First(); !fTable->Eof(); fTable->Next()) {
    TPickerRow row;
    row.Index = index.AsInteger();
    row.Address = address.AsString().trimmed();
    row.Entry = CombineNameAndEmail(row.Address, name.AsString().trimmed());
    fRows.push_back(std::move(row));
  }
}

void TMembersPicker::Toggle(int R) {
  const QString& entry = Row(R).Entry;
  // Rows that share an entry, ignoring case, also share their check state, so toggling one changes
  // them all.
  if (Selection.Contains(entry)) Selection.Remove(entry);
  else Selection.Add(entry);
}

void TMembersPicker::SetRowsChecked(bool Check, bool AllRows, const QList<int>& SelectedRows,
                                    const std::function<void(int)>& Progress) {
  const auto report = [&](qsizetype Done, qsizetype Total) {
    // Multiplies before dividing to keep the integer percentage: 3 of 8 gives 37. It is reported
    // before each row is handled, so the last value stays below 100.
    if (Progress && Total > 0) Progress(static_cast<int>(Done * 100 / Total));
  };
  // A selection as long as the grid counts as all rows: 50 selected of 50 takes the path below,
  // which replaces the whole selection.
  if (!AllRows && SelectedRows.size() < RecordCount()) {
    // Many rows are added unsorted and sorted once; removing keeps the order.
    const bool bulk = Check && SelectedRows.size() > kPickerUnsortedAbove;
    if (bulk) Selection.BeginBulk(static_cast<int>(SelectedRows.size()));
    qsizetype done = 0;
    for (const int r : SelectedRows) {
      report(done++, SelectedRows.size());
      // Row numbers outside the grid are skipped but still count towards the progress.
      if (r < 0 || r >= RecordCount()) continue;
      if (Check) Selection.Add(Row(r).Entry);
      else Selection.Remove(Row(r).Entry);
    }
    if (bulk) Selection.EndBulk();
    return;
  }
  // Also drops entries that belong to no current row, and this alone completes an uncheck.
  Selection.Clear();
  if (!Check) return;
  Selection.BeginBulk(RecordCount());
  for (int r = 0; r < RecordCount(); ++r) {
    report(r, RecordCount());
    Selection.Add(Row(r).Entry);
  }
  Selection.EndBulk();
}

int TMembersPicker::Find(const QString& Text, int Current) {
  if (Text.isEmpty()) return -1;
  // Repeating exactly the same text continues after Current, while any other text, even one
  // differing only in case, starts at row 0. The search does not wrap round.
  const int start = Text == fLastFind ? Current + 1 : 0;
  fLastFind = Text;
  for (int r = std::max(start, 0); r < RecordCount(); ++r)
    if (Row(r).Entry.contains(Text, Qt::CaseInsensitive)) return r;
  return -1;
}

QString TMembersPicker::SelectedLabel() const {
  return QStringLiteral("%1 Members Selected").arg(IntToStrSep(Selection.Count()));
}

QString PickerGroupsLabel(int Checked) { return QStringLiteral("%1 Groups Selected").arg(IntToStrSep(Checked)); }

QString PickerRefusal(bool GroupsPage, int CheckedGroups, int SelectedMembers) {
  if (GroupsPage && CheckedGroups == 0) return QStringLiteral("You have not selected any groups.");
  if (!GroupsPage && SelectedMembers == 0) return QStringLiteral("You have not selected any members.");
  return QString();
}

bool PickerGroupEntries(TdmML& DM, const QString& GroupIDs, bool Phones, QStringList& Entries) {
  QStringList read;
  // A failed read does not stop the work: what was read is still sorted, stripped of duplicates
  // and appended after whatever Entries already holds, and the failure is passed on in the result.
  const bool ok = GetGroupMemberAddresses(DM, read, GroupIDs, Phones);
  TMembersSelection unique;
  unique.BeginBulk(static_cast<int>(read.size()));
  for (const QString& entry : read) unique.Add(entry);
  unique.EndBulk();
  Entries << unique.Entries();
  return ok;
}

// Returns a reference to a function-level static, so callers both read and assign the value, which
// lasts as long as the process.
bool& PickerGroupsPageRemembered() {
  static bool groupsPage = false;
  return groupsPage;
}
