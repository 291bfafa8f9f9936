#include "outlook/ItemSenders.h"

#include <QSet>

#include "foundation/DebugLogHook.h"
#include "outlook/OutlookItemRoutines.h"

namespace {

QStringList AddressesOf(const PMailItem& Item) {
  switch (Item->Class()) {
    case olContact:
      for (const char* field : {"Email1Address", "Email2Address", "Email3Address"}) {
        const QString a = Item->Property(QLatin1String(field)).trimmed();
        if (!a.isEmpty()) return {a};
      }
      return {};
    case olDistributionList: {
      QStringList list;
      for (const TMailListMember& m : Item->Members()) list.append(m.Address.trimmed());
      return list;
    }
    default:
      return {GetOutlookMessageSenderAddress(Item).Email.trimmed()};
  }
}

}  // namespace

QStringList GetItemSenderAddresses(IMailSession& NameSpace, const QStringList& EntryIDs) {
  const QString tag = QStringLiteral("GetItemSenderAddresses");
  QStringList result;
  QSet<QString> seen;
  for (const QString& id : EntryIDs) {
    try {
      const PMailItem item = NameSpace.GetItemFromID(id);
      for (const QString& a : AddressesOf(item)) {
        if (a.isEmpty() || seen.contains(a.toLower())) continue;
        seen.insert(a.toLower());
        result.append(a);
      }
    } catch (const std::exception& E) {
      AddToDebugLog(tag, QStringLiteral("Skipped %1: %2").arg(id, QString::fromUtf8(E.what())));
    }
  }
  return result;
}
