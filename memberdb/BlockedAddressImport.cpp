/*
 * Adds the lines of a text list to the blocked-address table, stopping with an exception at the
 * first line that cannot be stored.
 */
#include "memberdb/BlockedAddressImport.h"

#include "foundation/Exceptions.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

QString BlockedEntryOfLine(const QString& Line) {
  QString entry;
  TBlockedEntryType type = btAddress;
  return BlockedEntryOfItem(Line, entry, type) == TBlockedItemKind::Entry ? entry : QString();
}

int ImportBlockedAddresses(TdmML& Module, const QStringList& Lines) {
  TLORNEXTable* table = Module.tblBlockedAddresses.get();
  if (!Module.DatabaseOpen || !table || !table->Active()) throw EError(QStringLiteral("No database is open"));
  table->SetFiltered(false);
  const int before = table->RecordCount();
  for (const QString& line : Lines) {
    // AddItemToBlockedList returns false for an item without a dot, which would end the import
    // here.
    if (BlockedEntryOfLine(line).isEmpty()) continue;
    if (!AddItemToBlockedList(Module, line, true, true))
      throw EError("The blocked list cannot take the line: " + line.trimmed());
  }
  // Duplicates succeed without a new row, so the rows are counted and not the calls.
  return table->RecordCount() - before;
}
