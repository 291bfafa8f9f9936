/*
 * Walks the entries by moving the cursor of the table it was given, so others using that same
 * dataset object see the moves. Whether a row is the first or last is found by trying a step and
 * returning to a bookmark.
 */
#include "messages/editor/EntryNavigator.h"

#include "tableengine/sql/DataSet.h"

TDataSet* TTableEntryNavigator::CurrentRecord() {
  if (!fTable.Active() || fTable.IsEmpty()) return nullptr;
  return &fTable;
}

bool TTableEntryNavigator::AtEnd(bool Forward, bool Stay) {
  if (!CurrentRecord()) return true;
  const TBookmark here = fTable.GetBookmark();
  if (Forward) fTable.Next();
  else fTable.Prior();
  const bool end = Forward ? fTable.Eof() : fTable.Bof();
  // A step past the end is undone even when Stay is false, so a failed FocusNext keeps its row.
  if (Stay || end) fTable.GotoBookmark(here);
  return end;
}

bool TTableEntryNavigator::FocusNext() { return !AtEnd(true, false); }
bool TTableEntryNavigator::FocusPrior() { return !AtEnd(false, false); }
bool TTableEntryNavigator::IsOnFirst() { return AtEnd(false, true); }
bool TTableEntryNavigator::IsOnLast() { return AtEnd(true, true); }

void TTableEntryNavigator::SavePosition() {
  fSavedKey = CurrentRecord() ? fTable.FieldByName(QStringLiteral("Index"))->AsInteger() : -1;
}

void TTableEntryNavigator::RestorePosition() {
  if (fSavedKey < 0 || !CurrentRecord()) return;
  const TBookmark here = fTable.GetBookmark();
  // The saved row may be gone; the cursor then stays on the current one.
  if (!fTable.Locate(QStringLiteral("Index"), fSavedKey, {})) fTable.GotoBookmark(here);
}
