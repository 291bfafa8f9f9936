#include "platform/MailClient.h"

#include <QUuid>

namespace {

template <typename T, typename Find>
std::shared_ptr<T> Walk(const QList<PMailFolder>& Folders, const Find& FindIn) {
  for (const PMailFolder& f : Folders) {
    if (auto found = FindIn(f)) return found;
    if (auto found = Walk<T>(f->Folders(), FindIn)) return found;
  }
  return nullptr;
}

QList<PMailFolder> StoresOf(const QList<PMailFolder>& Stores, const QString& StoreID) {
  if (StoreID.isEmpty()) return Stores;
  QList<PMailFolder> r;
  for (const PMailFolder& s : Stores)
    if (s->EntryID() == StoreID) r.append(s);
  return r;
}

}  // namespace

PMailFolder FindMailFolder(const QList<PMailFolder>& Stores, const QString& EntryID, const QString& StoreID) {
  if (EntryID.isEmpty()) return nullptr;
  return Walk<IMailFolder>(StoresOf(Stores, StoreID),
                           [&](const PMailFolder& f) { return f->EntryID() == EntryID ? f : nullptr; });
}

PMailItem FindMailItem(const QList<PMailFolder>& Stores, const QString& EntryID, const QString& StoreID) {
  if (EntryID.isEmpty()) return nullptr;
  return Walk<IMailItem>(StoresOf(Stores, StoreID), [&](const PMailFolder& f) { return f->Item(EntryID); });
}

QString NewMailEntryID() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

bool IsPlainStoreName(const QString& Name) {
  if (Name.isEmpty() || Name == u"." || Name == u".." || Name.startsWith(u'.')) return false;
  if (Name.toUtf8().size() > 255) return false;
  for (QChar c : Name)
    if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

bool SplitStoreFolderPath(const QString& Path, QStringList& Segments) {
  Segments.clear();
  QStringList parts;
  for (const QString& p : Path.split(QStringLiteral("//"))) {
    const QString s = p.trimmed();
    if (s.isEmpty()) continue;
    if (!IsPlainStoreName(s)) return false;
    parts.append(s);
  }
  Segments = parts;
  return !Segments.isEmpty();
}

const QList<TDefaultMailFolder>& DefaultMailFolders() {
  static const QList<TDefaultMailFolder> folders{
      {olFolderInbox, u"Inbox", olMailItem},          {olFolderOutbox, u"Outbox", olMailItem},
      {olFolderSentMail, u"Sent Items", olMailItem},  {olFolderDeletedItems, u"Deleted Items", olMailItem},
      {olFolderDrafts, u"Drafts", olMailItem},        {olFolderContacts, u"Contacts", olContactItem},
      {olFolderJunk, u"Junk", olMailItem}};
  return folders;
}

void TMailSessionBase::Logon(const QString& Profile, const QString& Password, bool, bool) {
  fProfile = CheckProfile(Profile.trimmed(), Password);
  fLoggedOn = true;
}

void TMailSessionBase::Logoff() {
  fLoggedOn = false;
  fProfile.clear();
}

PMailFolder TMailSessionBase::GetDefaultFolder(int Kind) {
  const QList<PMailFolder> stores = Folders();
  if (!stores.isEmpty())
    for (const PMailFolder& f : stores.first()->Folders())
      if (DefaultKind(*f) == Kind) return f;
  throw EMailClientError(QStringLiteral("The default folder %1 does not exist").arg(Kind));
}

PMailFolder TMailSessionBase::GetFolderFromID(const QString& EntryID, const QString& StoreID) {
  if (auto f = FindMailFolder(Folders(), EntryID, StoreID)) return f;
  throw EMailClientError(QStringLiteral("The folder %1 could not be found").arg(EntryID));
}

PMailItem TMailSessionBase::GetItemFromID(const QString& EntryID, const QString& StoreID) {
  if (auto i = FindMailItem(Folders(), EntryID, StoreID)) return i;
  throw EMailClientError(QStringLiteral("The item %1 could not be found").arg(EntryID));
}
