#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TdmML;
class TLORNEXTable;

// The member and group picker's logic: its own cursor on the member table,
// the selection of entries ("Name <address>", or the bare address) and the
// check, find and OK rules of "Select Members".

// "Check All" is offered only below this many records.
constexpr int kPickerCheckAllLimit = 10000;
// More selected rows than this are added with the selection unsorted.
constexpr int kPickerUnsortedAbove = 30;

// A sorted list of entries without duplicates, compared ignoring case.
// Between BeginBulk and EndBulk entries are appended unsorted (an entry
// already present may then be added twice) and sorted once at the end.
class TMembersSelection {
public:
  bool Contains(const QString& Entry) const;
  void Add(const QString& Entry);
  void Remove(const QString& Entry);
  void Clear() { fEntries.clear(); }
  int Count() const { return static_cast<int>(fEntries.size()); }
  const QStringList& Entries() const { return fEntries; }
  void BeginBulk(int Capacity);
  // Sorts again and drops duplicates.
  void EndBulk();

private:
  qsizetype LowerBound(const QString& Entry) const;
  QStringList fEntries;
  bool fBulk = false;
};

// One row of the picker's grid.
struct TPickerRow {
  int Index = 0;
  QString Address;  // Email, or Mobile in phone mode
  QString Entry;    // CombineNameAndEmail of Address and FullName
};

class TMembersPicker {
public:
  // Phones: the rows are the members' mobile numbers. OnlyEmailEntries:
  // [Settings] OnlyInsertEmailEntries; when off (or in phone mode) members
  // without the address are filtered out.
  TMembersPicker(TdmML& DM, bool Phones, bool OnlyEmailEntries);
  ~TMembersPicker();
  TMembersPicker(const TMembersPicker&) = delete;
  TMembersPicker& operator=(const TMembersPicker&) = delete;

  // Opens the picker's cursor and reads its rows; raises on failure.
  void Open();
  // The cursor's filter, '' when unfiltered.
  QString FilterText() const;
  int RecordCount() const { return static_cast<int>(fRows.size()); }
  const TPickerRow& Row(int R) const { return fRows[static_cast<size_t>(R)]; }
  bool IsChecked(int R) const { return Selection.Contains(Row(R).Entry); }
  // A click in the check column: the row's entry alone.
  void Toggle(int R);
  // Check or uncheck the rows (SelectedRows in grid order), or every row
  // when AllRows or when every row is selected. Progress hears the
  // percentage done.
  void SetRowsChecked(bool Check, bool AllRows, const QList<int>& SelectedRows,
                      const std::function<void(int Percent)>& Progress = {});
  bool CheckAllOffered() const { return RecordCount() < kPickerCheckAllLimit; }
  // The first row from the first (when Text differs from the last search)
  // or after Current whose entry contains Text ignoring case; -1 when none.
  int Find(const QString& Text, int Current);
  // "%s Members Selected".
  QString SelectedLabel() const;

  TMembersSelection Selection;

private:
  TdmML& fDM;
  bool fPhones;
  bool fOnlyEmailEntries;
  std::unique_ptr<TLORNEXTable> fTable;
  std::vector<TPickerRow> fRows;
  QString fLastFind;
};

// "%s Groups Selected".
QString PickerGroupsLabel(int Checked);
// The refusal of OK: on the Groups page without a checked group, on the
// Members page without a selected member; '' when OK may close.
QString PickerRefusal(bool GroupsPage, int CheckedGroups, int SelectedMembers);
// The entries of the members of the groups (comma list of IDs), each once,
// sorted ignoring case; false after the error of the group read (the
// entries read until then are kept).
bool PickerGroupEntries(TdmML& DM, const QString& GroupIDs, bool Phones, QStringList& Entries);
// The page the picker opens on: the Groups page was active when the last
// picker of the run closed.
bool& PickerGroupsPageRemembered();
