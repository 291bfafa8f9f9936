#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

#include "platform/MailClient.h"

// A mail client held in memory, for tests of the code above the mail-client
// interface: stores, folders and items behave as in the store on disk, and
// the low-level reads are plain fields a test sets.

class TMemoryMailFolder;

class TMemoryMailItem : public IMailItem, public std::enable_shared_from_this<TMemoryMailItem> {
public:
  TMemoryMailItem(int Class, std::weak_ptr<TMemoryMailFolder> Folder);

  int Class() const override { return fClass; }
  QString EntryID() const override { return fEntryID; }
  std::shared_ptr<IMailFolder> Parent() const override;
  QString Property(const QString& Name) const override;
  void SetProperty(const QString& Name, const QString& Value) override;
  void Save() override;
  void Delete() override;
  QList<TMailListMember> Members() const override { return fMembers; }
  void AddMember(const TMailListMember& Member) override { fMembers.append(Member); }
  QString TransportHeaders() const override { return Headers; }
  QString SenderSmtpAddress() const override { return SenderSmtp; }
  QString ReportText() const override { return Report; }
  QStringList AttachmentContentIDs() const override;
  QList<TMailRecipient> Recipients() const override { return RecipientList; }
  QList<TMailRecipient> ReplyRecipients() const override { return ReplyTo; }
  QList<TMailAttachment> Attachments() const override { return AttachmentList; }
  void AddRecipient(const TMailRecipient& Recipient) override;
  void ClearReplyRecipients() override;
  void AddReplyRecipient(const TMailRecipient& Recipient) override;
  void AddAttachment(const TMailAttachment& Attachment) override;
  void Move(const std::shared_ptr<IMailFolder>& Target) override;
  QByteArray RawMessage() const override { return Raw; }

  // The low-level values the test gives.
  QString Headers;
  QString SenderSmtp;
  QString Report;
  QStringList ContentIDs;  // without AttachmentList: the content IDs read
  QList<TMailRecipient> RecipientList;
  QList<TMailRecipient> ReplyTo;
  QList<TMailAttachment> AttachmentList;
  QByteArray Raw;
  // A failure SetProperty("UnRead") raises with this text ('' for none).
  QString UnReadFailure;
  // A saved received message refuses changes but "UnRead", as on disk.
  bool Received = false;

private:
  void RequireNew() const;

  int fClass;
  std::weak_ptr<TMemoryMailFolder> fFolder;
  QString fEntryID;
  QMap<QString, QString> fProperties;  // by folded name
  QList<TMailListMember> fMembers;
};

class TMemoryMailFolder : public IMailFolder, public std::enable_shared_from_this<TMemoryMailFolder> {
public:
  TMemoryMailFolder(const QString& Name, int ItemType, std::weak_ptr<TMemoryMailFolder> Parent, int DefaultKind);

  QString Name() const override { return fName; }
  QString EntryID() const override { return fEntryID; }
  QString StoreID() const override;
  std::shared_ptr<IMailFolder> Parent() const override { return fParent.lock(); }
  int DefaultItemType() const override { return fItemType; }
  QList<std::shared_ptr<IMailFolder>> Folders() const override;
  std::shared_ptr<IMailFolder> Folder(const QString& Name) const override;
  std::shared_ptr<IMailFolder> AddFolder(const QString& Name) override;
  int ItemCount() const override { return int(fItems.size()); }
  QList<PMailItem> Items() const override;
  PMailItem Item(const QString& EntryID) const override;
  PMailItem CreateItem(int ItemType) override;

  int DefaultKind() const { return fDefaultKind; }
  // A saved received message with these properties (name=value pairs).
  std::shared_ptr<TMemoryMailItem> AddMessage(const QMap<QString, QString>& Properties, int Class = olMail);

private:
  friend class TMemoryMailItem;
  friend class TMemoryMailClient;
  QString fName;
  QString fEntryID;
  int fItemType;
  int fDefaultKind;  // 0 for an ordinary folder
  std::weak_ptr<TMemoryMailFolder> fParent;
  QList<std::shared_ptr<TMemoryMailFolder>> fFolders;
  QList<std::shared_ptr<TMemoryMailItem>> fItems;
};

// Made with std::make_shared: its session keeps it alive.
class TMemoryMailClient : public IMailClient, public std::enable_shared_from_this<TMemoryMailClient> {
public:
  TMemoryMailClient();

  QString Version() const override { return VersionText; }
  PMailSession GetNameSpace(const QString& Type) override;

  // A store; the first one added is the default store. With default folders
  // it gets the default folders of DefaultMailFolders().
  std::shared_ptr<TMemoryMailFolder> AddStore(const QString& Name, bool WithDefaultFolders);
  // A profile; the first one is the default profile.
  void AddProfile(const QString& Name, const QString& Password);

  QString VersionText = QStringLiteral("16.0.0.0");
  QList<TMailAccount> Accounts;

private:
  friend class TMemorySession;
  QList<std::shared_ptr<TMemoryMailFolder>> fStores;
  QList<std::pair<QString, QString>> fProfiles;  // name, password
  std::weak_ptr<IMailSession> fSession;  // the session while someone holds it
};
