#include "memberdb/BlockedAddressImport.h"

#include <QDateTime>

#include "foundation/Exceptions.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The Type of an entry: 1 for a whole domain, 0 for one address.
constexpr int kAddressEntry = 0, kDomainEntry = 1;
// The longest entry the table's Email field holds.
constexpr int kLongestEntry = 80;

TLORNEXTable& BlockedTable(TdmML& Module) {
  TLORNEXTable& table = *Module.tblBlockedAddresses;
  if (!Module.DatabaseOpen || !table.Active()) throw EError(QStringLiteral("No database is open"));
  return table;
}

}  // namespace

QString BlockedEntryOfLine(const QString& Line) {
  const QString entry = Line.trimmed();
  if (entry.isEmpty() || entry.contains(u'@')) return entry;
  return "*@" + entry;
}

int ImportBlockedAddresses(TdmML& Module, const QStringList& Lines) {
  TLORNEXTable& table = BlockedTable(Module);
  int added = 0;
  for (const QString& line : Lines) {
    const QString entry = BlockedEntryOfLine(line);
    if (entry.isEmpty()) continue;
    if (entry.size() > kLongestEntry) throw EError("The entry is too long for the blocked list: " + entry);
    if (table.Locate(QStringLiteral("Email"), entry, loCaseInsensitive)) continue;
    AppendRecord(table, [&](TLORNEXTable& Row) {
      const QVariant now = QDateTime::currentDateTime();
      Row.FieldByName("Date")->SetAsVariant(now);
      Row.FieldByName("Email")->SetAsString(entry);
      Row.FieldByName("Type")->SetAsInteger(entry.startsWith(QLatin1String("*@")) ? kDomainEntry : kAddressEntry);
      Row.FieldByName("Checked")->SetAsBoolean(false);
      Row.FieldByName("HitCount")->SetAsInteger(0);
      Row.FieldByName("HitDate")->SetAsVariant(now);
    });
    ++added;
  }
  return added;
}

void MarkBlockedAddressesChecked(TdmML& Module) {
  TLORNEXTable& table = BlockedTable(Module);
  for (table.First(); !table.Eof(); table.Next())
    if (!table.FieldByName("Checked")->AsVariant().toBool())
      EditRecord(table, [](TLORNEXTable& Row) { Row.FieldByName("Checked")->SetAsBoolean(true); });
}
