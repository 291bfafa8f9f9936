#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <stdexcept>

// The desktop mail client as the program sees it: an application object, its
// "MAPI" session with the stores (top-level folders), folders, items and
// accounts. On this system the client is a mail store of the program's own;
// everything reaches it through these interfaces, so a store on disk and the
// in-memory one of the tests are interchangeable.

// Object classes (IMailFolder is always olFolder).
constexpr int olFolder = 2;
constexpr int olContact = 40;
constexpr int olMail = 43;
constexpr int olReport = 46;
constexpr int olDistributionList = 69;

// Default folder kinds of the default store.
constexpr int olFolderDeletedItems = 3;
constexpr int olFolderOutbox = 4;
constexpr int olFolderSentMail = 5;
constexpr int olFolderInbox = 6;
constexpr int olFolderContacts = 10;
constexpr int olFolderDrafts = 16;
constexpr int olFolderJunk = 23;

// Item types of a folder and of new items.
constexpr int olMailItem = 0;
constexpr int olContactItem = 2;
constexpr int olDistributionListItem = 7;

// Every failure of the mail client; what() is the reason as UTF-8.
class EMailClientError : public std::runtime_error {
public:
  explicit EMailClientError(const QString& Text) : std::runtime_error(Text.toStdString()) {}
  QString Text() const { return QString::fromUtf8(what()); }
};

// An account of the logged-on profile.
struct TMailAccount {
  int AccountType = 0;  // 0 POP3, 1 IMAP, 2 Exchange, 3 HTTP, 4 other
  QString Name;
  QString SendStamp;
  QString POP3_Server;
  int POP3_Port = 110;
  QString POP3_UserName;
  bool POP3_UseSSL = false;
  QString SMTP_Server;
  int SMTP_Port = 25;
  QString SMTP_UserName;
  bool SMTP_UseAuth = false;
  bool SMTP_UseSSL = false;
  bool PortsKnown = true;  // false: the account's port values could not be read
  bool SSLKnown = true;    // false: its SSL flags could not be read
  QString SMTP_Password;  // kept only in the protected form on disk; never logged
  QString Organization;
  QString SmtpAddress;
  QString UserName;
};

// A member of a distribution list.
struct TMailListMember {
  QString Name;
  QString Address;
};

// A recipient of a message.
struct TMailRecipient {
  TMailRecipient() = default;
  TMailRecipient(QString Name_, QString Address_, int Type_ = 1, QString SmtpAddress_ = QString())
      : Name(std::move(Name_)), Address(std::move(Address_)), Type(Type_), SmtpAddress(std::move(SmtpAddress_)) {}
  QString Name;
  QString Address;
  int Type = 1;  // 1 To, 2 Cc, 3 Bcc
  QString SmtpAddress;  // an Exchange entry's SMTP address as its directory knows it
};

// An attachment of a message.
struct TMailAttachment {
  QString FileName;     // '' for an attachment without a name
  QString ContentID;    // without angle brackets; '' for none
  QString ContentType;  // lower case; '' for one by the file name
  int Type = 1;         // 1 by value, 5 an embedded message
  QByteArray Data;
};

class IMailFolder;

// A message, report, contact or distribution list.
class IMailItem {
public:
  virtual ~IMailItem() = default;

  // olMail, olReport, olContact or olDistributionList.
  virtual int Class() const = 0;
  // The item's entry ID; '' until a new item is saved.
  virtual QString EntryID() const = 0;
  virtual std::shared_ptr<IMailFolder> Parent() const = 0;

  // Named properties, '' when not set. Messages: "Subject", "Body",
  // "HTMLBody", "SenderName", "SenderEmailAddress", "To", "CC", "BCC",
  // "UnRead" ("True"/"False"), "SentOn" (as written), "Importance" ("0"
  // low, "1" normal, "2" high), "BodyFormat" ("1" plain, "2" HTML), the
  // store's own "X-QVT-..." values and any header by name. New messages
  // also take "ReadReceiptRequested" and "DeleteAfterSubmit" ("True"). Contacts: "FullName",
  // "FirstName", "MiddleName", "LastName", "Email1Address" to
  // "Email3Address", "CompanyName", "JobTitle", "BusinessTelephoneNumber",
  // "HomeTelephoneNumber", "MobileTelephoneNumber", "Categories", "Body" and
  // any other name kept as it is. Distribution lists: "DLName", "Body".
  virtual QString Property(const QString& Name) const = 0;
  // Raises EMailClientError for a property a received message cannot change
  // (everything but "UnRead" and the store's own "X-QVT-..." values).
  virtual void SetProperty(const QString& Name, const QString& Value) = 0;
  // Writes the item; a new one gets its entry ID.
  virtual void Save() = 0;
  // Removes the item from its folder.
  virtual void Delete() = 0;

  // The members of a distribution list (empty for other items).
  virtual QList<TMailListMember> Members() const = 0;
  virtual void AddMember(const TMailListMember& Member) = 0;

  // Reads that the client offers only at its low level: the header block of
  // a received message as it came in, the sender's SMTP address, the text of
  // a delivery report and the content IDs of the attachments in order ('' for
  // an attachment without one).
  virtual QString TransportHeaders() const = 0;
  virtual QString SenderSmtpAddress() const = 0;
  virtual QString ReportText() const = 0;
  virtual QStringList AttachmentContentIDs() const = 0;

  // Messages: the recipients by type in order, the reply recipients and the
  // attachments.
  virtual QList<TMailRecipient> Recipients() const = 0;
  virtual QList<TMailRecipient> ReplyRecipients() const = 0;
  virtual QList<TMailAttachment> Attachments() const = 0;
  // Building a new message; raise EMailClientError on a saved one.
  virtual void AddRecipient(const TMailRecipient& Recipient) = 0;
  virtual void ClearReplyRecipients() = 0;
  virtual void AddReplyRecipient(const TMailRecipient& Recipient) = 0;
  virtual void AddAttachment(const TMailAttachment& Attachment) = 0;
  // Moves a saved item into Target (a folder of the same client), where it
  // lives from then on with its entry ID. Raises EMailClientError.
  virtual void Move(const std::shared_ptr<IMailFolder>& Target) = 0;
  // A message as RFC 5322 text ('' for other items).
  virtual QByteArray RawMessage() const = 0;
};

using PMailItem = std::shared_ptr<IMailItem>;

// A folder; a store is its top folder (no parent).
class IMailFolder {
public:
  virtual ~IMailFolder() = default;

  virtual QString Name() const = 0;
  virtual QString EntryID() const = 0;
  // The entry ID of the store that holds the folder.
  virtual QString StoreID() const = 0;
  // The folder above; null for a store.
  virtual std::shared_ptr<IMailFolder> Parent() const = 0;
  // olMailItem or olContactItem.
  virtual int DefaultItemType() const = 0;

  // The subfolders in name order.
  virtual QList<std::shared_ptr<IMailFolder>> Folders() const = 0;
  // The subfolder of that name (ignoring case); null when there is none.
  virtual std::shared_ptr<IMailFolder> Folder(const QString& Name) const = 0;
  // Makes a subfolder of the folder's item type. Raises EMailClientError when
  // the name is no plain name or the subfolder exists.
  virtual std::shared_ptr<IMailFolder> AddFolder(const QString& Name) = 0;

  virtual int ItemCount() const = 0;
  virtual QList<PMailItem> Items() const = 0;
  // The item of that entry ID in this folder; null when there is none.
  virtual PMailItem Item(const QString& EntryID) const = 0;
  // A new, unsaved item of that type (olMailItem, olContactItem,
  // olDistributionListItem) in this folder.
  virtual PMailItem CreateItem(int ItemType) = 0;
};

using PMailFolder = std::shared_ptr<IMailFolder>;

// The "MAPI" session: the stores of the logged-on profile.
class IMailSession {
public:
  virtual ~IMailSession() = default;

  // Logs on to the default profile (empty name) or the one named. Raises
  // EMailClientError for a profile that does not exist or a wrong password.
  virtual void Logon(const QString& Profile = QString(), const QString& Password = QString(),
                     bool ShowDialog = false, bool NewSession = false) = 0;
  virtual void Logoff() = 0;
  virtual bool LoggedOn() const = 0;
  virtual QString CurrentProfileName() const = 0;

  // The stores, the default one first.
  virtual QList<PMailFolder> Folders() const = 0;
  // A default folder of the default store; raises EMailClientError when missing.
  virtual PMailFolder GetDefaultFolder(int Kind) = 0;
  // The folder / item of that entry ID, in the store StoreID when given;
  // raise EMailClientError when there is none.
  virtual PMailFolder GetFolderFromID(const QString& EntryID, const QString& StoreID = QString()) = 0;
  virtual PMailItem GetItemFromID(const QString& EntryID, const QString& StoreID = QString()) = 0;

  virtual QList<TMailAccount> Accounts() const = 0;
};

using PMailSession = std::shared_ptr<IMailSession>;

// What every session shares: the log-on state, the default folders of the
// first store and the lookups by entry ID over Folders(). An implementation
// checks profiles and names its stores and default folders.
class TMailSessionBase : public IMailSession {
public:
  void Logon(const QString& Profile, const QString& Password, bool ShowDialog, bool NewSession) override;
  void Logoff() override;
  bool LoggedOn() const override { return fLoggedOn; }
  QString CurrentProfileName() const override { return fProfile; }
  PMailFolder GetDefaultFolder(int Kind) override;
  PMailFolder GetFolderFromID(const QString& EntryID, const QString& StoreID) override;
  PMailItem GetItemFromID(const QString& EntryID, const QString& StoreID) override;

protected:
  // The name of the profile to log on to: Profile, or the default one for '';
  // raises EMailClientError for a missing profile or a wrong password.
  virtual QString CheckProfile(const QString& Profile, const QString& Password) = 0;
  // The default-folder kind of a folder of the default store; 0 for none.
  virtual int DefaultKind(const IMailFolder& Folder) const = 0;

private:
  QString fProfile;
  bool fLoggedOn = false;
};

// The application.
class IMailClient {
public:
  virtual ~IMailClient() = default;
  // The version text ("16.0.0.10000").
  virtual QString Version() const = 0;
  // The session of the kind ("MAPI"); raises EMailClientError for another kind.
  virtual PMailSession GetNameSpace(const QString& Type) = 0;
};

using PMailClient = std::shared_ptr<IMailClient>;

// Lookups by entry ID over store trees, the same for every implementation:
// the folder or item among Stores and all their subfolders, the stores of
// StoreID only when it is given; null when none has it.
PMailFolder FindMailFolder(const QList<PMailFolder>& Stores, const QString& EntryID, const QString& StoreID);
PMailItem FindMailItem(const QList<PMailFolder>& Stores, const QString& EntryID, const QString& StoreID);

// A new entry ID: 32 upper-case hex digits of a random UUID.
QString NewMailEntryID();

// Whether Name may name a folder or item file of a store: not empty, not "."
// or "..", without "/", "\" or control characters, not beginning with "."
// (the store's own files) and at most 255 bytes as UTF-8.
bool IsPlainStoreName(const QString& Name);
// A folder path ("//" between segments) as trimmed segments, empty segments
// dropped; false, with Segments empty, when no segment is left or a segment
// is not a plain name (so ".", ".." and absolute paths are refused).
bool SplitStoreFolderPath(const QString& Path, QStringList& Segments);

// The default folders a new default store is given, with their kinds and item types.
struct TDefaultMailFolder {
  int Kind;
  const char16_t* Name;
  int ItemType;
};
const QList<TDefaultMailFolder>& DefaultMailFolders();
