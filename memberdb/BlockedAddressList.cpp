/*
 * Looks up addresses in the blocked-address table and counts the hits of its entries. Both
 * routines remove the table's filter, so that no entry is hidden, and search with Locate, which
 * leaves the found row current for the read or edit that follows. A caller's filter and position
 * in this table are therefore not kept.
 */
#include "memberdb/BlockedAddressList.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TLORNEXTable& OpenBlockedTable(TdmML& DM) {
  TLORNEXTable* table = DM.tblBlockedAddresses.get();
  if (!table || !table->Active()) throw EError(QStringLiteral("The blocked-address list is not open"));
  table->SetFiltered(false);
  return *table;
}

bool LocateEntry(TLORNEXTable& Table, const QString& Entry) {
  // An empty text is refused first, so it cannot match a row with an empty Email.
  return !Entry.isEmpty() && Table.Locate(QStringLiteral("Email"), Entry, loCaseInsensitive);
}

}  // namespace

TBlockedMatch EmailInBlockedAddressesList(TdmML& DM, const QString& Email, QString* Entry) {
  TLORNEXTable& table = OpenBlockedTable(DM);
  const QString email = CleanEmailAddress(Email);
  if (email.isEmpty()) return TBlockedMatch::None;
  TBlockedMatch match = TBlockedMatch::None;
  if (LocateEntry(table, email)) match = TBlockedMatch::Address;
  else if (email.contains(u'@') && LocateEntry(table, "*@" + GetEmailDomain(email, true, false)))
    match = TBlockedMatch::Domain;
  // Reads the row that Locate made current; without a match Entry is left as it was.
  if (match != TBlockedMatch::None && Entry) *Entry = table.FieldByName("Email")->AsString();
  return match;
}

bool IncrementBlockedAddressHitCount(TdmML& DM, const QString& Entry, TDateTime Date) {
  try {
    TLORNEXTable& table = OpenBlockedTable(DM);
    if (!LocateEntry(table, Entry)) return false;
    EditRecord(table, [&](TLORNEXTable& Row) {
      Row.FieldByName("HitCount")->SetAsInteger(Row.FieldByName("HitCount")->AsInteger() + 1);
      // A Date below 1, such as 0 for an unset date, becomes the current time.
      Row.FieldByName("HitDate")->SetAsVariant(DateTimeToQDateTime(Date < 1 ? CurrentDateTime() : Date));
    });
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("IncrementBlockedAddressHitCount"), "Error: " + ExceptionMessage(e));
    return false;
  }
}
