#include "addin/MailStoreAddInHost.h"

#include "foundation/DebugLogHook.h"

namespace {

TAddInItem ItemOf(const QString& EntryID, const PMailItem& Item) {
  TAddInItem a;
  a.EntryID = EntryID;
  if (!Item) return a;
  a.Class = Item->Class();
  a.HTMLBody = Item->Property(QStringLiteral("HTMLBody"));
  a.Body = Item->Property(QStringLiteral("Body"));
  return a;
}

}  // namespace

TMailStoreAddInHost::TMailStoreAddInHost(PMailClient Client, QStringList EntryIDs, bool FromInspector)
    : fClient(std::move(Client)), fEntryIDs(std::move(EntryIDs)), fFromInspector(FromInspector) {}

PMailSession TMailStoreAddInHost::Session() const {
  if (!fSession) {
    if (!fClient) throw EMailClientError(QStringLiteral("No mail store is open"));
    fSession = fClient->GetNameSpace(QStringLiteral("MAPI"));
  }
  return fSession;
}

PMailItem TMailStoreAddInHost::FindItem(const QString& EntryID) const {
  if (EntryID.isEmpty()) return nullptr;
  try {
    return Session()->GetItemFromID(EntryID);
  } catch (const EMailClientError& E) {
    AddToDebugLog(QStringLiteral("AddInHost"), E.Text());
    return nullptr;
  }
}

QString TMailStoreAddInHost::Version() const {
  if (!fClient) throw EMailClientError(QStringLiteral("No mail store is open"));
  return fClient->Version();
}

QList<TAddInItem> TMailStoreAddInHost::ExplorerSelection() const {
  QList<TAddInItem> items;
  for (const QString& id : fEntryIDs) items.append(ItemOf(id, FindItem(id)));
  return items;
}

int TMailStoreAddInHost::CurrentFolderItemType() const {
  if (!fEntryIDs.isEmpty())
    if (const PMailItem item = FindItem(fEntryIDs.last()))
      if (const auto folder = item->Parent()) return folder->DefaultItemType();
  return Session()->GetDefaultFolder(olFolderInbox)->DefaultItemType();
}

bool TMailStoreAddInHost::InspectorItem(TAddInItem& Item) const {
  if (!fFromInspector || fEntryIDs.isEmpty()) return false;
  const PMailItem item = FindItem(fEntryIDs.first());
  if (!item) return false;
  Item = ItemOf(fEntryIDs.first(), item);
  return true;
}
