/*
 * Carries out the searches and the append of TRemovedTable on the table component, translating
 * TWasBounce to and from the nullable WasBounce field. Lookups go through Locate, the history
 * through a walk over all records that is sorted afterwards. Both can move the cursor, so a caller
 * that needs the current record reads it first.
 */
#include "memberdb/RemovedAddressesTable.h"

#include <QVariant>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QVariant BounceValue(TWasBounce Value) {
  switch (Value) {
    case TWasBounce::False: return false;
    case TWasBounce::True: return true;
    case TWasBounce::Null: break;
  }
  return QVariant();
}

TWasBounce BounceOfField(TField* Field) {
  const QVariant value = Field->AsVariant();
  // The null test has to come first, as a null variant converts to false and would read as
  // unsubscribed.
  if (value.isNull()) return TWasBounce::Null;
  return value.toBool() ? TWasBounce::True : TWasBounce::False;
}

}  // namespace

bool TRemovedDataTable::LocateEmail(const QString& Email, bool Partial) {
  // The filter stays off afterwards. With it on, the records it hides would be missed and a listed
  // address would seem absent.
  fTable.SetFiltered(false);
  return fTable.Locate("Email", Email, loCaseInsensitive | (Partial ? loPartialKey : 0));
}

bool TRemovedDataTable::LocateRecord(const QString& Email, std::optional<int> WasInGroup,
                                     std::optional<TWasBounce> WasBounce) {
  fTable.SetFiltered(false);
  QString fields = "Email";
  QVariantList values{Email};
  // Names and values pair up by position: group 4 and False give "Email;WasInGroup;WasBounce" with
  // the e-mail, 4 and false. An absent WasBounce drops the field from the search, whereas
  // TWasBounce::Null adds a null value to be matched.
  if (WasInGroup) {
    fields += ";WasInGroup";
    values << *WasInGroup;
  }
  if (WasBounce) {
    fields += ";WasBounce";
    values << BounceValue(*WasBounce);
  }
  return fTable.Locate(fields, values, loCaseInsensitive);
}

TRemovedRecord TRemovedDataTable::CurrentRecord() {
  TRemovedRecord record;
  record.Date = DateTimeField(fTable, "Date");
  record.Email = fTable.FieldByName("Email")->AsString();
  record.FullName = fTable.FieldByName("FullName")->AsString();
  record.AddressFields = fTable.FieldByName("AddressFields")->AsString();
  record.WasInGroup = fTable.FieldByName("WasInGroup")->AsInteger();
  record.WasBounce = BounceOfField(fTable.FieldByName("WasBounce"));
  record.Notes = fTable.FieldByName("Notes")->AsString();
  record.Language = fTable.FieldByName("Language")->AsString();
  return record;
}

void TRemovedDataTable::AppendRecord(const TRemovedRecord& Record) {
  AppendAndPost(fTable, [&] {
    SetDateTimeField(fTable, "Date", Record.Date);
    SetTextField(fTable, "Email", Record.Email);
    SetTextField(fTable, "FullName", Record.FullName);
    SetTextField(fTable, "AddressFields", Record.AddressFields);
    fTable.FieldByName("WasInGroup")->SetAsInteger(Record.WasInGroup);
    fTable.FieldByName("WasBounce")->SetAsVariant(BounceValue(Record.WasBounce));
    SetTextField(fTable, "Notes", Record.Notes);
    SetTextField(fTable, "Language", Record.Language);
  });
}

std::vector<TRemovalRow> TRemovedDataTable::RemovalRows(const QString& Email, bool Partial) {
  std::vector<TRemovalRow> rows;
  try {
    fTable.SetFiltered(false);
    const QString wanted = Email.toUpper();
    TField* email = fTable.FieldByName("Email");
    TField* group = fTable.FieldByName("WasInGroup");
    TField* bounce = fTable.FieldByName("WasBounce");
    for (fTable.First(); !fTable.Eof(); fTable.Next()) {
      const QString upper = email->AsString().toUpper();
      if (Partial ? !upper.contains(wanted) : upper != wanted) continue;
      rows.push_back({email->AsString(), group->AsInteger(), BounceOfField(bounce), DateTimeField(fTable, "Date")});
    }
  } catch (const std::exception&) {
    throw EError("Unexpected SQL Error");
  }
  // GetRemovalRecordsText relies on this order to find the newest date in the first row it
  // accepts. The sort is stable, so records with equal dates keep the order of the table.
  std::stable_sort(rows.begin(), rows.end(), [](const TRemovalRow& a, const TRemovalRow& b) { return a.Date > b.Date; });
  return rows;
}
