#include "platform/MemoryMailClient.h"

#include <algorithm>

namespace {

QString Fold(const QString& S) { return S.toCaseFolded(); }

}  // namespace

// TMemoryMailItem

TMemoryMailItem::TMemoryMailItem(int Class, std::weak_ptr<TMemoryMailFolder> Folder)
    : fClass(Class), fFolder(std::move(Folder)) {}

std::shared_ptr<IMailFolder> TMemoryMailItem::Parent() const { return fFolder.lock(); }

QString TMemoryMailItem::Property(const QString& Name) const { return fProperties.value(Fold(Name)); }

void TMemoryMailItem::SetProperty(const QString& Name, const QString& Value) {
  if (!UnReadFailure.isEmpty() && Fold(Name) == u"unread") throw EMailClientError(UnReadFailure);
  if (Received && Fold(Name) != u"unread" && !Name.startsWith(u"X-QVT-", Qt::CaseInsensitive))
    throw EMailClientError(QStringLiteral("The property %1 of a received message cannot be changed").arg(Name));
  fProperties[Fold(Name)] = Value;
}

void TMemoryMailItem::Save() {
  auto folder = fFolder.lock();
  if (!folder) throw EMailClientError(QStringLiteral("The item has been deleted"));
  if (fEntryID.isEmpty()) {
    fEntryID = NewMailEntryID();
    folder->fItems.append(shared_from_this());
  }
}

void TMemoryMailItem::Delete() {
  if (auto folder = fFolder.lock()) folder->fItems.removeAll(shared_from_this());
  fFolder.reset();
}

QStringList TMemoryMailItem::AttachmentContentIDs() const {
  if (AttachmentList.isEmpty()) return ContentIDs;
  QStringList r;
  for (const TMailAttachment& a : AttachmentList) r.append(a.ContentID);
  return r;
}

void TMemoryMailItem::RequireNew() const {
  if (Received) throw EMailClientError(QStringLiteral("A received message cannot be changed"));
}

void TMemoryMailItem::AddRecipient(const TMailRecipient& Recipient) {
  RequireNew();
  RecipientList.append(Recipient);
}

void TMemoryMailItem::ClearReplyRecipients() {
  RequireNew();
  ReplyTo.clear();
}

void TMemoryMailItem::AddReplyRecipient(const TMailRecipient& Recipient) {
  RequireNew();
  ReplyTo.append(Recipient);
}

void TMemoryMailItem::AddAttachment(const TMailAttachment& Attachment) {
  RequireNew();
  AttachmentList.append(Attachment);
}

void TMemoryMailItem::Move(const std::shared_ptr<IMailFolder>& Target) {
  auto target = std::dynamic_pointer_cast<TMemoryMailFolder>(Target);
  auto folder = fFolder.lock();
  if (!target || !folder || fEntryID.isEmpty())
    throw EMailClientError(QStringLiteral("The item cannot be moved there"));
  auto self = shared_from_this();
  folder->fItems.removeAll(self);
  target->fItems.append(self);
  fFolder = target;
}

// TMemoryMailFolder

TMemoryMailFolder::TMemoryMailFolder(const QString& Name, int ItemType, std::weak_ptr<TMemoryMailFolder> Parent,
                                     int DefaultKind)
    : fName(Name), fEntryID(NewMailEntryID()), fItemType(ItemType), fDefaultKind(DefaultKind),
      fParent(std::move(Parent)) {}

QString TMemoryMailFolder::StoreID() const {
  auto top = std::const_pointer_cast<TMemoryMailFolder>(shared_from_this());
  while (auto up = top->fParent.lock()) top = up;
  return top->fEntryID;
}

QList<std::shared_ptr<IMailFolder>> TMemoryMailFolder::Folders() const {
  QList<std::shared_ptr<IMailFolder>> r;
  for (const auto& f : fFolders) r.append(f);
  std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
    return QString::compare(a->Name(), b->Name(), Qt::CaseInsensitive) < 0;
  });
  return r;
}

std::shared_ptr<IMailFolder> TMemoryMailFolder::Folder(const QString& Name) const {
  for (const auto& f : fFolders)
    if (Fold(f->fName) == Fold(Name)) return f;
  return nullptr;
}

std::shared_ptr<IMailFolder> TMemoryMailFolder::AddFolder(const QString& Name) {
  if (!IsPlainStoreName(Name)) throw EMailClientError(QStringLiteral("The folder name \"%1\" is not valid").arg(Name));
  if (Folder(Name)) throw EMailClientError(QStringLiteral("The folder \"%1\" already exists").arg(Name));
  auto f = std::make_shared<TMemoryMailFolder>(Name, fItemType, weak_from_this(), 0);
  fFolders.append(f);
  return f;
}

QList<PMailItem> TMemoryMailFolder::Items() const {
  QList<PMailItem> r;
  for (const auto& i : fItems) r.append(i);
  return r;
}

PMailItem TMemoryMailFolder::Item(const QString& EntryID) const {
  for (const auto& i : fItems)
    if (i->EntryID() == EntryID) return i;
  return nullptr;
}

PMailItem TMemoryMailFolder::CreateItem(int ItemType) {
  const int cls = ItemType == olContactItem            ? olContact
                  : ItemType == olDistributionListItem ? olDistributionList
                                                       : olMail;
  return std::make_shared<TMemoryMailItem>(cls, weak_from_this());
}

std::shared_ptr<TMemoryMailItem> TMemoryMailFolder::AddMessage(const QMap<QString, QString>& Properties, int Class) {
  auto item = std::make_shared<TMemoryMailItem>(Class, weak_from_this());
  for (auto it = Properties.begin(); it != Properties.end(); ++it) item->SetProperty(it.key(), it.value());
  item->Save();
  item->Received = true;
  return item;
}

// The session

class TMemorySession : public TMailSessionBase {
public:
  explicit TMemorySession(std::shared_ptr<TMemoryMailClient> Client) : fOwner(std::move(Client)), fClient(*fOwner) {}

  QList<PMailFolder> Folders() const override {
    QList<PMailFolder> r;
    for (const auto& s : fClient.fStores) r.append(s);
    return r;
  }
  QList<TMailAccount> Accounts() const override { return fClient.Accounts; }

protected:
  QString CheckProfile(const QString& Profile, const QString& Password) override {
    if (Profile.isEmpty()) return fClient.fProfiles.isEmpty() ? QString() : fClient.fProfiles.first().first;
    for (const auto& [name, password] : fClient.fProfiles) {
      if (Fold(name) != Fold(Profile)) continue;
      if (password != Password) throw EMailClientError(QStringLiteral("The password of the profile is wrong"));
      return name;
    }
    throw EMailClientError(QStringLiteral("The profile \"%1\" does not exist").arg(Profile));
  }
  int DefaultKind(const IMailFolder& Folder) const override {
    return static_cast<const TMemoryMailFolder&>(Folder).DefaultKind();
  }

private:
  std::shared_ptr<TMemoryMailClient> fOwner;
  TMemoryMailClient& fClient;
};

// TMemoryMailClient

TMemoryMailClient::TMemoryMailClient() = default;

PMailSession TMemoryMailClient::GetNameSpace(const QString& Type) {
  if (Type.compare(u"MAPI", Qt::CaseInsensitive) != 0)
    throw EMailClientError(QStringLiteral("Unknown session kind \"%1\"").arg(Type));
  PMailSession session = fSession.lock();
  if (!session) {
    session = std::make_shared<TMemorySession>(shared_from_this());
    fSession = session;
  }
  return session;
}

std::shared_ptr<TMemoryMailFolder> TMemoryMailClient::AddStore(const QString& Name, bool WithDefaultFolders) {
  auto store = std::make_shared<TMemoryMailFolder>(Name, olMailItem, std::weak_ptr<TMemoryMailFolder>(), 0);
  if (WithDefaultFolders)
    for (const TDefaultMailFolder& d : DefaultMailFolders())
      store->fFolders.append(std::make_shared<TMemoryMailFolder>(QString::fromUtf16(d.Name), d.ItemType,
                                                                 store, d.Kind));
  fStores.append(store);
  return store;
}

void TMemoryMailClient::AddProfile(const QString& Name, const QString& Password) {
  fProfiles.append({Name, Password});
}
