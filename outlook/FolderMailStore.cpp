/*
 * Keeps a mail client's stores as Maildir-like folder trees under one root, with messages as .eml
 * and contacts as .vcf files. The client hands out a session, the session lists the stores,
 * folders open subfolders and items, and an item parses its file when it is constructed. Folder
 * objects cache no listings: each query reads the disk again, where ".folder" marks a mail folder
 * and ".entryids" ties file keys to entry IDs. Item files are written to "tmp" and then renamed
 * into place. Items hold their folder, and folders their parent and the client, so a caller may
 * keep any one of them alone.
 */
#include "outlook/FolderMailStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/ProtectedValues.h"
#include "incoming/MimeMessage.h"
#include "outlook/ContactCard.h"
#include "outlook/VCard.h"
#include "platform/AtomicFile.h"
#include "platform/ConfigFolder.h"
#include "sending/EmailServerMime.h"
#include "sending/MimeEncoding.h"

namespace {

const QString kFolderFile = QStringLiteral(".folder");
const QString kIdsFile = QStringLiteral(".entryids");
const QString kIniFile = QStringLiteral("MailClient.ini");
const QString kPasswordKey = QStringLiteral("PasswordX");

// Being noreturn, it may end a function that has to return a value, as in CreateStore().
[[noreturn]] void Fail(const QString& Text) { throw EMailClientError(Text); }

QString Fold(const QString& S) { return S.toCaseFolded(); }

// Reads the whole file into Data when it holds at most Limit bytes; False
// (Data empty) when it cannot be opened or is larger.
bool ReadBoundedFile(const QString& FileName, qint64 Limit, QByteArray& Data) {
  Data.clear();
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly) || f.size() > Limit) return false;
  // Exactly the size seen at opening is read; one more byte being available then shows that the
  // file grew meanwhile, and a cut-off item is not passed on. An empty file succeeds with empty
  // Data, so only the result tells it from a failure.
  Data = f.read(f.size());  // read() reserves its whole argument up front
  if (!f.read(1).isEmpty()) {
    Data.clear();  // grown while being read
    return false;
  }
  return true;
}

// These three names are taken inside every mail folder, so no store or subfolder may use them.
bool IsMaildirName(const QString& Name) { return Name == u"cur" || Name == u"new" || Name == u"tmp"; }

// Dir + "/" + Name, for a Name already known to be plain.
QString Child(const QString& Dir, const QString& Name) {
  // Names reach this from callers, from listings and from the default folder table; checking them
  // where the path is built covers all of these.
  if (!IsPlainStoreName(Name)) Fail(QStringLiteral("The name \"%1\" is not valid in the mail store").arg(Name));
  return Dir + u'/' + Name;
}

void WriteOrFail(const QString& FileName, const QByteArray& Data) {
  if (!WriteFileAtomically(FileName, Data, true)) Fail(QStringLiteral("Cannot write %1").arg(FileName));
}

void MakeFolderOrFail(const QString& Dir) {
  if (!QDir().mkpath(Dir)) Fail(QStringLiteral("Cannot make the folder %1").arg(Dir));
}

// Moves From to To (same file system) and syncs the folder that receives it.
void RenameOrFail(const QString& From, const QString& To) {
  // rename() puts the file in place in one step and, on POSIX systems, silently replaces an
  // existing target. SetStoreValue() relies on that replacement; Move() has to look for an
  // existing file first.
  const QByteArray from = QFile::encodeName(From), to = QFile::encodeName(To);
  if (std::rename(from.constData(), to.constData()) != 0)
    Fail(QStringLiteral("Cannot move %1 to %2: %3").arg(From, To, QString::fromLocal8Bit(std::strerror(errno))));
  if (!SyncParentFolder(to)) Fail(QStringLiteral("Cannot sync the folder of %1").arg(To));
}

// ".folder": "EntryID=", "ItemType=" and "Default=" lines.
struct TFolderInfo {
  QString EntryID;
  int ItemType = olMailItem;
  int DefaultKind = 0;
};

// Decides whether a directory is a mail folder at all: it must be a real directory, not a link,
// with a ".folder" that names an entry ID. Unknown keys and lines without "=" are skipped, and
// absent keys leave the defaults of TFolderInfo. Only the first 4096 bytes are looked at.
bool ReadFolderInfo(const QString& Dir, TFolderInfo& Info) {
  const QFileInfo fi(Dir);
  if (fi.isSymLink() || !fi.isDir()) return false;
  QFile f(Dir + u'/' + kFolderFile);
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : f.read(4096).split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QByteArray key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
    if (key == "EntryID") Info.EntryID = QString::fromLatin1(value);
    else if (key == "ItemType") Info.ItemType = value.toInt();
    else if (key == "Default") Info.DefaultKind = value.toInt();
  }
  return !Info.EntryID.isEmpty();
}

void WriteFolderInfo(const QString& Dir, const TFolderInfo& Info) {
  WriteOrFail(Dir + u'/' + kFolderFile, QStringLiteral("EntryID=%1\nItemType=%2\nDefault=%3\n")
                                            .arg(Info.EntryID)
                                            .arg(Info.ItemType)
                                            .arg(Info.DefaultKind)
                                            .toLatin1());
}

// Makes a mail folder on disk: the folder, its Maildir folders, its record.
void MakeMailFolder(const QString& Dir, const TFolderInfo& Info) {
  MakeFolderOrFail(Dir);
  for (const char* sub : {"cur", "new", "tmp"}) MakeFolderOrFail(Dir + u'/' + QLatin1String(sub));
  // The record comes after the Maildir folders. If the work stops halfway, the directory has no
  // ".folder" yet and is not listed as a mail folder.
  WriteFolderInfo(Dir, Info);
  if (!SyncParentFolder(QFile::encodeName(Dir))) Fail(QStringLiteral("Cannot sync the folder above %1").arg(Dir));
}

// The subfolder names of Dir that are mail folders, in name order.
QStringList SubFolderNames(const QString& Dir) {
  QStringList r;
  const QDir d(Dir);
  // Hidden is included because a mail folder's name may begin with a dot. Links are left out, so a
  // listing stays inside the tree.
  for (const QString& name : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
    TFolderInfo info;
    if (IsPlainStoreName(name) && !IsMaildirName(name) && ReadFolderInfo(Dir + u'/' + name, info)) r.append(name);
  }
  // Ignoring case gives one stable order, whatever order the file system returns.
  std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return r;
}

// An item file of a folder.
struct TItemFile {
  QString Path;
  QString Key;    // the name up to ":2,"
  QString Flags;  // after ":2,"
  bool InNew = false;
};

// The key is the part that survives flag changes: "17.ab.qvt.eml:2,S" and "17.ab.qvt.eml:2,FS"
// both have the key "17.ab.qvt.eml". That is why entry IDs are recorded by key and not by file
// name.
QString KeyOf(const QString& Name) {
  const qsizetype at = Name.indexOf(QStringLiteral(":2,"));
  return at < 0 ? Name : Name.left(at);
}

// Lists "cur" before "new", each by name. "tmp" is not read, so files still being written never
// show up as items.
QList<TItemFile> ListItemFiles(const QString& Dir) {
  QList<TItemFile> r;
  for (const char* sub : {"cur", "new"}) {
    const QString subDir = Dir + u'/' + QLatin1String(sub);
    for (const QString& name : QDir(subDir).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
      if (!IsPlainStoreName(name)) continue;
      TItemFile f;
      f.Path = subDir + u'/' + name;
      f.Key = KeyOf(name);
      const qsizetype at = name.indexOf(QStringLiteral(":2,"));
      // ":2," is three characters long, so the flags begin at at + 3. A file without the mark, as
      // is usual in "new", has no flags.
      if (at >= 0) f.Flags = name.mid(at + 3);
      f.InNew = sub[0] == 'n';
      if (!f.Key.isEmpty()) r.append(f);
    }
  }
  return r;
}

// ".entryids": "<entry ID> <key>" lines.
QMap<QString, QString> ReadEntryIDs(const QString& Dir) {
  QMap<QString, QString> ids;  // key -> entry ID
  QByteArray data;
  // A folder without an index yet gives an empty map, as does one that cannot be read or is past
  // the limit.
  if (!ReadBoundedFile(Dir + u'/' + kIdsFile, kMaxStoreIndexBytes, data)) return ids;
  for (const QByteArray& line : data.split('\n')) {
    // Split at the first space only, so a key may contain spaces itself. The empty piece after the
    // last newline has no space and is skipped.
    const qsizetype sp = line.indexOf(' ');
    if (sp > 0) ids.insert(QString::fromUtf8(line.mid(sp + 1)), QString::fromLatin1(line.left(sp)));
  }
  return ids;
}

void WriteEntryIDs(const QString& Dir, const QMap<QString, QString>& Ids) {
  QByteArray out;
  for (auto it = Ids.begin(); it != Ids.end(); ++it) out += it.value().toLatin1() + ' ' + it.key().toUtf8() + '\n';
  WriteOrFail(Dir + u'/' + kIdsFile, out);
}

// The item files with their entry IDs; files without one get a new one,
// records of files that are gone are dropped.
QList<std::pair<TItemFile, QString>> ItemFilesWithIDs(const QString& Dir) {
  // Listing items can therefore write to disk: files that another program put into the folder
  // receive their IDs here, and the rewritten index keeps those IDs the same for the next listing.
  const QList<TItemFile> files = ListItemFiles(Dir);
  const QMap<QString, QString> old = ReadEntryIDs(Dir);
  QMap<QString, QString> ids;
  QList<std::pair<TItemFile, QString>> r;
  for (const TItemFile& f : files) {
    QString id = old.value(f.Key);
    if (id.isEmpty()) id = NewMailEntryID();
    ids.insert(f.Key, id);
    r.append({f, id});
  }
  // The index is rewritten only when something was added or dropped, so an unchanged folder is
  // merely read.
  if (ids != old) WriteEntryIDs(Dir, ids);
  return r;
}

// A new unique Maildir key with the extension.
QString NewItemKey(const char* Extension) {
  // Seconds, part of a fresh ID, a fixed mark, then the extension. The extension must stay last,
  // because the TDiskItem constructor tells contacts from messages by a key ending in ".vcf".
  return QStringLiteral("%1.%2.qvt.%3")
      .arg(QDateTime::currentSecsSinceEpoch())
      .arg(NewMailEntryID().left(16))
      .arg(QLatin1String(Extension));
}

// Writes Data into tmp/Key, synced, and renames it to Sub/Name of the folder.
void PutItemFile(const QString& Dir, const QString& Key, const QString& Sub, const QString& Name,
                 const QByteArray& Data) {
  // Both names pass Child(), so neither the key nor the final name can lead out of the folder.
  // Listings skip "tmp" and see the item only when it is complete.
  const QString tmp = Child(Dir + QStringLiteral("/tmp"), Key);
  WriteOrFail(tmp, Data);
  RenameOrFail(tmp, Child(Dir + u'/' + Sub, Name));
}

// Everything but "true" and "1" counts as false, a missing value too. Accounts() keeps that last
// case apart through SSLKnown.
bool IniBool(const QString& S) { return S.compare(u"true", Qt::CaseInsensitive) == 0 || S == u"1"; }
QString BoolText(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

// Items and folders refer to each other. The item's methods that use the folder are defined below
// TDiskFolder, where its type is complete.
class TDiskFolder;

QString AddressListText(const QList<TSmtpAddress>& List) {
  QStringList r;
  for (const TSmtpAddress& a : List) r.append(a.Name.isEmpty() ? a.Email : a.Name + " <" + a.Email + ">");
  return r.join(QStringLiteral("; "));
}

QString HeaderAddressList(const QString& Text) {
  QStringList r;
  // The client separates addresses with semicolons, a header with commas. Line breaks are cleaned
  // out before the split, and each address is encoded on its own, so that only names are encoded
  // and the separators stay readable.
  for (const QString& a : SplitAddressList(SanitizeHeaderValue(Text).replace(u';', u',')))
    r.append(EncodeAddressForHeader(a, QStringLiteral("utf-8")));
  return r.join(QStringLiteral(", "));
}

QString RecipientText(const TMailRecipient& R) {
  // A name that only repeats the address is left out, which avoids the address appearing twice in
  // the header.
  if (R.Name.isEmpty() || R.Name.compare(R.Address, Qt::CaseInsensitive) == 0) return R.Address;
  return R.Name + " <" + R.Address + ">";
}

// What a new message holds besides its properties.
struct TNewMessageParts {
  QList<TMailRecipient> Recipients, ReplyTo;
  QList<TMailAttachment> Attachments;
};

// "x-qvt-account-stamp" as "X-QVT-Account-Stamp".
QString StoreHeaderName(const QString& FoldedName) {
  QStringList words = FoldedName.split(u'-');
  // Properties are stored under folded names, so the original capitals are gone and are rebuilt
  // here. This is for appearance only: header names are compared without regard to case.
  for (int i = 0; i < words.size(); ++i)
    words[i] = i < 2 ? words[i].toUpper() : words[i].left(1).toUpper() + words[i].mid(1);
  return words.join(u'-');
}

bool IsTrue(const QString& S) { return S.compare(u"true", Qt::CaseInsensitive) == 0 || S == u"1"; }

// A header the client may add to a new message: a plain field name that is
// none of those the store writes itself.
bool IsClientHeaderName(const QString& Name) {
  static const QStringList own = {"date", "from", "sender", "to", "cc", "bcc", "reply-to", "subject", "message-id",
                                  "mime-version", "importance", "x-priority", "disposition-notification-to",
                                  "return-path", "received"};
  const QString name = Name.toLower();
  // "Content-" fields describe the MIME structure the message builder makes, and "X-QVT-" values
  // have their own path through the properties. A second copy from the client could contradict
  // either.
  return IsHeaderName(Name) && !own.contains(name) && !name.startsWith(u"content-") &&
         !name.startsWith(u"x-qvt-");
}

// The RFC 5322 text of a new message from its properties.
QByteArray ComposeMessage(QMap<QString, QString> P, const TNewMessageParts& Parts) {
  // P is a copy on purpose: the recipients are appended to its to, cc and bcc texts below, which
  // must not alter the item's own properties. Its keys are folded names.
  TEmailServerMime mime;
  mime.Charset = QStringLiteral("utf-8");
  const QString html = P.value(QStringLiteral("htmlbody"));
  // A message with neither text gets an empty plain part; one with HTML alone gets no empty plain
  // alternative.
  if (!P.value(QStringLiteral("body")).isEmpty() || html.isEmpty()) mime.SetPlainText(P.value(QStringLiteral("body")));
  if (!html.isEmpty()) mime.SetHtmlText(html);
  for (const TMailAttachment& a : Parts.Attachments) {
    QByteArray data = a.Data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QString name = a.FileName.isEmpty() ? QStringLiteral("attachment") : a.FileName;
    // An attachment with a content ID is added as inline, so that the HTML body can refer to it.
    mime.AddStream(buffer, name, !a.ContentID.isEmpty(), a.ContentID, etBase64, a.ContentType);
  }
  // Indexed by TMailRecipient::Type: 1 To, 2 Cc, 3 Bcc, the numbers Recipients() returns as well.
  // The first slot only keeps the positions aligned, and other types are skipped below.
  static const char* const kTypeKeys[] = {"", "to", "cc", "bcc"};
  for (const TMailRecipient& r : Parts.Recipients) {
    if (r.Type < 1 || r.Type > 3) continue;
    QString& list = P[QLatin1String(kTypeKeys[r.Type])];
    // Recipients add to a text the client set directly: a "to" of "A" and an added recipient B
    // give "A; B".
    list += (list.isEmpty() ? QString() : QStringLiteral("; ")) + RecipientText(r);
  }
  const QString sender = SanitizeHeaderValue(P.value(QStringLiteral("senderemailaddress")));
  const qsizetype at = sender.lastIndexOf(u'@');
  // The message ID takes the sender's domain, the part after the last "@"; without a usable sender
  // it is "localhost".
  mime.SetMessageID(at > 0 ? sender.mid(at + 1) : QStringLiteral("localhost"));
  // Build() comes after the texts, attachments and message ID are set, and before HeaderBlock()
  // and Text() are read at the end.
  mime.Build();
  QString head = QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date) + "\r\n";
  if (!sender.isEmpty()) {
    const QString name = SanitizeHeaderValue(P.value(QStringLiteral("sendername")));
    head += FoldHeaderLine(QStringLiteral("From: ") +
                           (name.isEmpty() ? sender
                                           : EncodeDisplayName(name, mime.Charset) + " <" + sender + ">")) +
            "\r\n";
  }
  // Bcc is written too: this is the stored copy, and Property() and Recipients() read the hidden
  // recipients back from that header.
  static const std::pair<const char*, const char*> kAddressHeaders[] = {{"to", "To"}, {"cc", "Cc"}, {"bcc", "Bcc"}};
  for (const auto& [key, header] : kAddressHeaders) {
    const QString list = HeaderAddressList(P.value(QLatin1String(key)));
    if (!list.isEmpty()) head += FoldHeaderLine(QLatin1String(header) + QStringLiteral(": ") + list) + "\r\n";
  }
  QStringList replyTo;
  for (const TMailRecipient& r : Parts.ReplyTo) replyTo.append(RecipientText(r));
  if (!replyTo.isEmpty())
    head += FoldHeaderLine(QStringLiteral("Reply-To: ") + HeaderAddressList(replyTo.join(u';'))) + "\r\n";
  head += FoldHeaderLine(QStringLiteral("Subject: ") +
                         EncodeHeaderWord(SanitizeHeaderValue(P.value(QStringLiteral("subject"))), mime.Charset)) +
          "\r\n";
  // The same numbers that Property() returns: "2" high, "0" low. Normal importance writes no
  // header and reads back as "1".
  const QString importance = P.value(QStringLiteral("importance"));
  if (importance == u"2") head += QStringLiteral("Importance: high\r\nX-Priority: 1\r\n");
  else if (importance == u"0") head += QStringLiteral("Importance: low\r\nX-Priority: 5\r\n");
  if (IsTrue(P.value(QStringLiteral("readreceiptrequested"))) && !sender.isEmpty())
    head += QStringLiteral("Disposition-Notification-To: <") + sender + ">\r\n";
  if (IsTrue(P.value(QStringLiteral("deleteaftersubmit"))))
    head += QStringLiteral("X-QVT-Delete-After-Submit: True\r\n");
  // The store's own values, and headers the client sets by name.
  for (auto it = P.begin(); it != P.end(); ++it)
    if (it.key().startsWith(u"x-qvt-") && it.key() != u"x-qvt-delete-after-submit") {
      const QString value = SanitizeHeaderValue(it.value());
      if (!value.isEmpty()) head += FoldHeaderLine(StoreHeaderName(it.key()) + QStringLiteral(": ") + value) + "\r\n";
    }
  // Header lines the client adds ("InternetHeaders": one "Name: value" a line).
  for (const QString& line : P.value(QStringLiteral("internetheaders")).split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    const QString name = line.left(colon).trimmed();
    // A line without a colon, or with nothing before it, gets an empty value and is skipped.
    // Trimming also drops the carriage return left when the client ends its lines with CR LF.
    const QString value = colon > 0 ? SanitizeHeaderValue(line.mid(colon + 1)).trimmed() : QString();
    if (!value.isEmpty() && IsClientHeaderName(name)) head += FoldHeaderLine(name + QStringLiteral(": ") + value) + "\r\n";
  }
  head += QStringLiteral("MIME-Version: 1.0\r\n") + mime.HeaderBlock() + "\r\n";
  return head.toUtf8() + mime.Text();
}

// One class serves three kinds of item, told apart by fClass and fFile.Path: a card (contact or
// list) lives in fCard, a message with a file in fMessage, and a message without one in
// fProperties and fNew. Each method has to ask IsCard() first and then IsReceived(), since only
// the members of the item's kind hold data.
class TDiskItem : public IMailItem {
public:
  // An item on disk.
  TDiskItem(std::shared_ptr<TDiskFolder> Folder, const TItemFile& File, const QString& EntryID);
  // A new item of a class.
  TDiskItem(std::shared_ptr<TDiskFolder> Folder, int Class) : fFolder(std::move(Folder)), fClass(Class) {}

  int Class() const override { return fClass; }
  QString EntryID() const override { return fEntryID; }
  std::shared_ptr<IMailFolder> Parent() const override;
  QString Property(const QString& Name) const override;
  void SetProperty(const QString& Name, const QString& Value) override;
  void Save() override;
  void Delete() override;
  QList<TMailListMember> Members() const override;
  void AddMember(const TMailListMember& Member) override;
  QString TransportHeaders() const override { return fMessage.RawHeaders; }
  QString SenderSmtpAddress() const override { return fMessage.From.Email; }
  QString ReportText() const override;
  QStringList AttachmentContentIDs() const override;
  QList<TMailRecipient> Recipients() const override;
  QList<TMailRecipient> ReplyRecipients() const override;
  QList<TMailAttachment> Attachments() const override;
  void AddRecipient(const TMailRecipient& Recipient) override {
    // Recipients, reply addresses and attachments are only collected in memory; ComposeMessage()
    // turns them into text when Save() runs.
    RequireNewMessage();
    fNew.Recipients.append(Recipient);
  }
  void ClearReplyRecipients() override {
    RequireNewMessage();
    fNew.ReplyTo.clear();
  }
  void AddReplyRecipient(const TMailRecipient& Recipient) override {
    RequireNewMessage();
    fNew.ReplyTo.append(Recipient);
  }
  void AddAttachment(const TMailAttachment& Attachment) override {
    RequireNewMessage();
    fNew.Attachments.append(Attachment);
  }
  void Move(const std::shared_ptr<IMailFolder>& Target) override;
  QByteArray RawMessage() const override;

private:
  void RequireNewMessage() const {
    if (IsCard() || IsReceived()) Fail(QStringLiteral("Only a new message can be changed so"));
  }
  void SetStoreValue(const QString& Name, const QString& Value);
  bool IsCard() const { return fClass == olContact || fClass == olDistributionList; }
  // Any message with a file counts, including one this program composed and saved itself.
  bool IsReceived() const { return !IsCard() && !fFile.Path.isEmpty(); }
  void SetUnRead(bool UnRead);
  const QString& Dir() const;

  // A strong reference, so an item stays usable after the caller has dropped the folder.
  std::shared_ptr<TDiskFolder> fFolder;
  TItemFile fFile;  // Path '' until saved
  QString fEntryID;
  int fClass;
  TMimeMessage fMessage;               // a received message
  TVCard fCard;                        // a contact or list
  QMap<QString, QString> fProperties;  // a new message, by folded name
  TNewMessageParts fNew;               // a new message
};

// Objects have to be created through make_shared, because folders pass shared_from_this() on to
// their subfolders and items. A store is simply a folder without a parent.
class TDiskFolder : public IMailFolder, public std::enable_shared_from_this<TDiskFolder> {
public:
  TDiskFolder(std::shared_ptr<TFolderMailClient> Client, std::shared_ptr<TDiskFolder> Parent, const QString& Dir,
              const QString& Name, const TFolderInfo& Info)
      : fClient(std::move(Client)), fParent(std::move(Parent)), fDir(Dir), fName(Name), fInfo(Info) {}

  QString Name() const override { return fName; }
  QString EntryID() const override { return fInfo.EntryID; }
  // Walks up to the top folder, whose own entry ID identifies the whole store.
  QString StoreID() const override { return fParent ? fParent->StoreID() : fInfo.EntryID; }
  std::shared_ptr<IMailFolder> Parent() const override { return fParent; }
  int DefaultItemType() const override { return fInfo.ItemType; }
  int DefaultKind() const { return fInfo.DefaultKind; }
  const QString& Dir() const { return fDir; }

  QList<std::shared_ptr<IMailFolder>> Folders() const override {
    QList<std::shared_ptr<IMailFolder>> r;
    for (const QString& name : SubFolderNames(fDir)) r.append(Sub(name));
    return r;
  }
  std::shared_ptr<IMailFolder> Folder(const QString& Name) const override {
    for (const QString& name : SubFolderNames(fDir))
      if (Fold(name) == Fold(Name)) return Sub(name);
    return nullptr;
  }
  std::shared_ptr<IMailFolder> AddFolder(const QString& Name) override {
    if (!IsPlainStoreName(Name) || IsMaildirName(Name))
      Fail(QStringLiteral("The folder name \"%1\" is not valid").arg(Name));
    // Folder() finds a mail folder whose name differs only in case; exists() also finds files and
    // plain directories of that name that are no mail folders.
    if (Folder(Name) || QFileInfo::exists(fDir + u'/' + Name))
      Fail(QStringLiteral("The folder \"%1\" already exists").arg(Name));
    TFolderInfo info;
    info.EntryID = NewMailEntryID();
    // A subfolder takes over its parent's item type, so one made below a contacts folder holds
    // contacts too.
    info.ItemType = fInfo.ItemType;
    MakeMailFolder(Child(fDir, Name), info);
    return Sub(Name);
  }

  int ItemCount() const override { return int(ListItemFiles(fDir).size()); }
  QList<PMailItem> Items() const override {
    QList<PMailItem> r;
    // Items change the folder's index when they are saved, moved or deleted, so they need a
    // non-const pointer although this method is const.
    auto self = std::const_pointer_cast<TDiskFolder>(shared_from_this());
    for (const auto& [file, id] : ItemFilesWithIDs(fDir)) r.append(std::make_shared<TDiskItem>(self, file, id));
    return r;
  }
  PMailItem Item(const QString& EntryID) const override {
    if (EntryID.isEmpty()) return nullptr;
    // Goes from the ID to the key through the index and from the key to the file, so the item is
    // found even after a flag change renamed it. It reads the index as it stands; a file that has
    // no ID yet gets one through Items().
    const QString key = ReadEntryIDs(fDir).key(EntryID);
    if (key.isEmpty()) return nullptr;
    for (const TItemFile& f : ListItemFiles(fDir))
      if (f.Key == key)
        return std::make_shared<TDiskItem>(std::const_pointer_cast<TDiskFolder>(shared_from_this()), f, EntryID);
    return nullptr;
  }
  PMailItem CreateItem(int ItemType) override {
    // Item types other than contact and distribution list become a mail message.
    const int cls = ItemType == olContactItem            ? olContact
                    : ItemType == olDistributionListItem ? olDistributionList
                                                         : olMail;
    // Nothing is on disk yet: the item gets its file, key and entry ID with Save().
    return std::make_shared<TDiskItem>(shared_from_this(), cls);
  }

  // Records the entry ID of a new item file / forgets a removed one.
  void RecordEntryID(const QString& Key, const QString& EntryID) {
    // The index is read afresh before each change, so records that other folder objects for the
    // same directory have written are kept.
    QMap<QString, QString> ids = ReadEntryIDs(fDir);
    if (EntryID.isEmpty())
      ids.remove(Key);
    else
      ids.insert(Key, EntryID);
    WriteEntryIDs(fDir, ids);
  }

private:
  std::shared_ptr<IMailFolder> Sub(const QString& Name) const {
    TFolderInfo info;
    const QString dir = Child(fDir, Name);
    // Reads the record again instead of relying on the listing; the result is null when the
    // directory is not, or no longer, a mail folder.
    if (!ReadFolderInfo(dir, info)) return nullptr;
    return std::make_shared<TDiskFolder>(fClient, std::const_pointer_cast<TDiskFolder>(shared_from_this()), dir,
                                         Name, info);
  }

  std::shared_ptr<TFolderMailClient> fClient;  // keeps the root known while the folder lives
  std::shared_ptr<TDiskFolder> fParent;
  QString fDir;
  QString fName;
  TFolderInfo fInfo;
};

TDiskItem::TDiskItem(std::shared_ptr<TDiskFolder> Folder, const TItemFile& File, const QString& EntryID)
    : fFolder(std::move(Folder)), fFile(File), fEntryID(EntryID), fClass(olMail) {
  // A file past the limit stays an item without fields.
  QByteArray raw;
  // The result is not tested: on failure raw is empty, and the parsers below work on that.
  ReadBoundedFile(File.Path, kMaxStoreItemBytes, raw);
  if (File.Key.endsWith(u".vcf", Qt::CaseInsensitive)) {
    fCard = ParseVCard(raw);
    // Contact and list files share the extension; KIND "group", which Save() writes for a list,
    // tells them apart.
    fClass = fCard.Value(QStringLiteral("KIND")).compare(u"group", Qt::CaseInsensitive) == 0 ? olDistributionList
                                                                                              : olContact;
    return;
  }
  try {
    fMessage = ParseMimeMessage(raw);
  } catch (const std::exception&) {
    // An unreadable message stays a message without fields.
  }
  // Reports are ordinary message files, recognized by their top content type.
  if (fMessage.ContentType.compare(u"multipart/report", Qt::CaseInsensitive) == 0) fClass = olReport;
}

const QString& TDiskItem::Dir() const { return fFolder->Dir(); }

std::shared_ptr<IMailFolder> TDiskItem::Parent() const { return fFolder; }

QString TDiskItem::Property(const QString& Name) const {
  const QString key = Fold(Name);
  if (IsCard()) return ContactCardProperty(fCard, Name);
  if (!IsReceived()) {
    // A message still being written never counts as unread; Save() likewise stores it with the
    // read flag.
    if (key == u"unread") return BoolText(false);
    return fProperties.value(key);
  }
  if (key == u"subject") return fMessage.Subject;
  // The plain text is preferred, and the general body stands in when there is none.
  if (key == u"body") return fMessage.PlainBody.isEmpty() ? fMessage.Body : fMessage.PlainBody;
  if (key == u"htmlbody") return fMessage.HtmlBody;
  if (key == u"sendername") return fMessage.From.Name;
  if (key == u"senderemailaddress") return fMessage.From.Email;
  if (key == u"to") return AddressListText(fMessage.To);
  if (key == u"cc") return AddressListText(fMessage.Cc);
  if (key == u"senton") return fMessage.Date;
  // Unread means lying in "new" or lacking the S flag, so a file in "cur" without flags is unread
  // as well.
  if (key == u"unread") return BoolText(fFile.InNew || !fFile.Flags.contains(u'S'));
  if (key == u"bcc") return AddressListText(ParseAddressList(fMessage.RawHeader(QStringLiteral("Bcc"))));
  // "1" stands for a plain message and "2" for one with an HTML body.
  if (key == u"bodyformat") return fMessage.HtmlBody.isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
  if (key == u"importance") {
    const QString imp = fMessage.Header(QStringLiteral("Importance")).trimmed().toLower();
    const QString pri = fMessage.Header(QStringLiteral("X-Priority")).trimmed();
    // Two headers may state the importance, and a high mark in either wins. Only the first digit
    // of X-Priority counts, so "1 (Highest)" gives "2", while "3" or no header gives "1".
    if (imp == u"high" || pri.startsWith(u'1') || pri.startsWith(u'2')) return QStringLiteral("2");
    if (imp == u"low" || pri.startsWith(u'4') || pri.startsWith(u'5')) return QStringLiteral("0");
    return QStringLiteral("1");
  }
  // Other names are read as message headers. Values stored through SetStoreValue() come back this
  // way.
  return fMessage.Header(Name);
}

void TDiskItem::SetProperty(const QString& Name, const QString& Value) {
  const QString key = Fold(Name);
  // A received message accepts only the store's own "x-qvt-" values and the read state, and both
  // reach the disk at once. The other kinds change in memory and wait for Save().
  if (IsReceived()) {
    if (key.startsWith(u"x-qvt-")) {
      SetStoreValue(Name, Value);
      return;
    }
    if (key != u"unread")
      Fail(QStringLiteral("The property %1 of a received message cannot be changed").arg(Name));
    SetUnRead(IniBool(Value));
    return;
  }
  if (!IsCard()) {
    fProperties[key] = Value;
    return;
  }
  SetContactCardProperty(fCard, Name, Value);
}

void TDiskItem::SetUnRead(bool UnRead) {
  QString flags = fFile.Flags;
  flags.remove(u'S');
  if (!UnRead) {
    flags += u'S';
    // Maildir keeps flags in ASCII order, and sorting also gives each set of flags one spelling:
    // marking "FT" as read gives "FST".
    std::sort(flags.begin(), flags.end());
  }
  // The target is always in "cur", so setting the state also takes a message out of "new", even
  // when it stays unread. If nothing changes, the path is the same and no rename is made.
  const QString target = Dir() + QStringLiteral("/cur/") + fFile.Key + QStringLiteral(":2,") + flags;
  if (target == fFile.Path) return;
  RenameOrFail(fFile.Path, target);
  // The members follow only after the rename has succeeded; on failure the item still describes
  // the old file.
  fFile.Path = target;
  fFile.Flags = flags;
  fFile.InNew = false;
}

void TDiskItem::Save() {
  if (IsReceived()) return;  // the read flag is written when it is set
  const bool isNew = fFile.Path.isEmpty();
  if (isNew) {
    // The key is fixed at the first save. Path stays empty until the file is written, so a failed
    // save leaves the item new and the next attempt takes another key.
    fFile.Key = NewItemKey(IsCard() ? "vcf" : "eml");
    if (fClass == olDistributionList) fCard.Set(QStringLiteral("KIND"), QStringLiteral("group"));
  }
  QByteArray data;
  QString name = fFile.Key;
  if (IsCard()) {
    // The UID is made once and then kept, so the contact stays the same one for other programs;
    // the revision time changes with each save.
    if (fCard.Value(QStringLiteral("UID")).isEmpty())
      fCard.Set(QStringLiteral("UID"), QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    StampContactCard(fCard);
    data = WriteVCard(fCard);
  } else {
    data = ComposeMessage(fProperties, fNew);
    // The client's own message goes into the folder as already read.
    name += QStringLiteral(":2,S");
  }
  PutItemFile(Dir(), fFile.Key, QStringLiteral("cur"), name, data);
  const QString path = Dir() + QStringLiteral("/cur/") + name;
  if (isNew) {
    const QString id = NewMailEntryID();
    // The ID is recorded once the file is in place, so the index does not name a missing file.
    // Should the record not be made, the next Items() call gives the file an ID.
    fFolder->RecordEntryID(fFile.Key, id);
    fEntryID = id;
  }
  if (!IsCard()) {
    // A saved message is a message of the folder like a received one.
    TItemFile file{path, fFile.Key, QStringLiteral("S"), false};
    *this = TDiskItem(fFolder, file, fEntryID);
  } else {
    fFile.Path = path;
  }
}

void TDiskItem::Delete() {
  if (fFile.Path.isEmpty()) return;
  // The file goes first: if it cannot be removed, its index record stays and the item remains
  // valid.
  if (!QFile::remove(fFile.Path)) Fail(QStringLiteral("Cannot delete %1").arg(fFile.Path));
  fFolder->RecordEntryID(fFile.Key, QString());
  // With an empty path a second Delete() does nothing.
  fFile.Path.clear();
  fEntryID.clear();
}

QList<TMailListMember> TDiskItem::Members() const {
  QList<TMailListMember> r;
  if (fClass != olDistributionList) return r;
  for (const TVCardProperty* p : fCard.All(QStringLiteral("MEMBER"))) {
    TMailListMember m;
    // Both "mailto:" and "X-NAME=" below are seven characters long, hence the mid(7) calls. A
    // value without "mailto:" is taken as the address itself.
    m.Address = p->Value.startsWith(u"mailto:", Qt::CaseInsensitive) ? p->Value.mid(7) : p->Value;
    for (const QString& param : p->Params.split(u';'))
      if (param.startsWith(u"X-NAME=", Qt::CaseInsensitive)) {
        m.Name = param.mid(7);
        // The length test matters for a lone quote, which both starts and ends the text but is no
        // quoted pair.
        if (m.Name.size() >= 2 && m.Name.startsWith(u'"') && m.Name.endsWith(u'"')) m.Name = m.Name.mid(1, m.Name.size() - 2);
      }
    r.append(m);
  }
  return r;
}

void TDiskItem::AddMember(const TMailListMember& Member) {
  if (fClass != olDistributionList) Fail(QStringLiteral("Only a distribution list has members"));
  QString name = Member.Name;
  // The name is written between quotes and the parameter has no escape for them here, so quotes
  // are removed. Control characters become spaces because a line break would end the card line.
  name.remove(u'"');
  for (QChar& c : name)
    if (c.unicode() < 32) c = u' ';
  fCard.Add(QStringLiteral("MEMBER"), QStringLiteral("mailto:") + SanitizeHeaderValue(Member.Address).trimmed(),
            name.isEmpty() ? QString() : QStringLiteral("X-NAME=\"%1\"").arg(name));
}

QString TDiskItem::ReportText() const {
  if (fClass != olReport) return QString();
  // The machine-readable status part comes first; a report without one answers with its plain
  // text.
  for (const TMimePart& p : fMessage.Parts)
    if (p.ContentType == u"message/delivery-status") return p.Text;
  return fMessage.PlainBody;
}

QStringList TDiskItem::AttachmentContentIDs() const {
  QStringList r;
  // The same test as in Attachments(), so for a message on disk position i means the same part in
  // both lists. An attachment without a content ID adds an empty string for that reason.
  for (const TMimePart& p : fMessage.Parts)
    if (p.IsAttachment() || !p.ContentID.isEmpty()) r.append(p.ContentID);
  return r;
}

QList<TMailRecipient> TDiskItem::Recipients() const {
  if (IsCard()) return {};
  // A new message returns only what AddRecipient() collected; addresses set as "To" text show up
  // here once the message is saved and parsed.
  if (!IsReceived()) return fNew.Recipients;
  QList<TMailRecipient> r;
  const auto add = [&r](const QList<TSmtpAddress>& List, int Type) {
    for (const TSmtpAddress& a : List) r.append({a.Name, a.Email, Type});
  };
  add(fMessage.To, 1);
  add(fMessage.Cc, 2);
  add(ParseAddressList(fMessage.RawHeader(QStringLiteral("Bcc"))), 3);
  return r;
}

QList<TMailRecipient> TDiskItem::ReplyRecipients() const {
  if (IsCard()) return {};
  if (!IsReceived()) return fNew.ReplyTo;
  QList<TMailRecipient> r;
  // Only an explicit Reply-To header counts; the sender is not put in its place. Type 1 is used
  // throughout, as the header knows no kinds.
  for (const TSmtpAddress& a : ParseAddressList(fMessage.RawHeader(QStringLiteral("Reply-To"))))
    r.append({a.Name, a.Email, 1});
  return r;
}

QList<TMailAttachment> TDiskItem::Attachments() const {
  if (IsCard()) return {};
  if (!IsReceived()) return fNew.Attachments;
  QList<TMailAttachment> r;
  for (const TMimePart& p : fMessage.Parts) {
    // Parts that are no attachment but have a content ID, such as images shown in the HTML, are
    // included; plain body parts are not.
    if (!p.IsAttachment() && p.ContentID.isEmpty()) continue;
    TMailAttachment a;
    a.FileName = p.FileName;
    a.ContentID = p.ContentID;
    a.ContentType = p.ContentType;
    // Type 5 marks an embedded message and 1 an ordinary file. An embedded message often has no
    // file name, so it gets one below.
    a.Type = p.ContentType == u"message/rfc822" ? 5 : 1;
    a.Data = p.Data;
    if (a.FileName.isEmpty() && a.Type == 5) a.FileName = QStringLiteral("message.eml");
    r.append(a);
  }
  return r;
}

QByteArray TDiskItem::RawMessage() const {
  if (IsCard() || fFile.Path.isEmpty()) return QByteArray();
  QByteArray raw;
  // Raises instead of returning nothing: SetStoreValue() rewrites the file from this result, and
  // an empty one would cost the message its content.
  if (!ReadBoundedFile(fFile.Path, kMaxStoreItemBytes, raw))
    Fail(QStringLiteral("Cannot read %1 (missing, or larger than %2 bytes)").arg(fFile.Path).arg(kMaxStoreItemBytes));
  return raw;
}

// A store value is a header of the message file: the file is written anew
// with the header replaced (an empty value removes it).
void TDiskItem::SetStoreValue(const QString& Name, const QString& Value) {
  // The name becomes a header name, so characters such as ":" or a line break are refused before
  // anything is read or written.
  for (QChar c : Name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
      Fail(QStringLiteral("The property name \"%1\" is not valid").arg(Name));
  const QByteArray raw = RawMessage();
  qsizetype end = raw.indexOf("\r\n\r\n");
  qsizetype sep = 4;
  const qsizetype lf = raw.indexOf("\n\n");
  // The header ends at the first empty line, whichever line ending the file uses. "A: 1", CR LF,
  // CR LF gives end 4 and sep 4; with bare LF it is end 4 and sep 2. A pair of LFs further down in
  // the body comes after end and is ignored.
  if (end < 0 || (lf >= 0 && lf < end)) {
    end = lf;
    sep = 2;
  }
  if (end < 0) Fail(QStringLiteral("The message has no header block"));
  const QByteArray name = Name.toLatin1();
  QList<QByteArray> kept;
  bool dropping = false;
  for (const QByteArray& line : raw.left(end).split('\n')) {
    // A folded header runs over several lines. A line starting with a space or tab belongs to the
    // header above it and is dropped or kept together with it.
    const bool continuation = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
    if (!continuation)
      dropping = line.size() > name.size() && line[name.size()] == ':' &&
                 qstrnicmp(line.constData(), name.constData(), name.size()) == 0;
    if (!dropping) kept.append(line);
  }
  QByteArray head;
  const QString value = SanitizeHeaderValue(Value);
  // The new value is placed at the top of the header block; an empty value adds nothing, so the
  // header is gone.
  if (!value.isEmpty()) head = FoldHeaderLine(Name + QStringLiteral(": ") + value).toUtf8() + "\r\n";
  for (const QByteArray& line : kept) head += line + '\n';
  head.chop(1);
  // The separator and the body are copied byte for byte, which leaves encoded parts and
  // attachments untouched.
  const QByteArray data = head + raw.mid(end, sep) + raw.mid(end + sep);
  const QString tmp = Child(Dir() + QStringLiteral("/tmp"), fFile.Key);
  WriteOrFail(tmp, data);
  // Renaming onto the existing path replaces the message in one step and keeps its key, flags and
  // entry ID.
  RenameOrFail(tmp, fFile.Path);
  // Parsed again so that Property() and TransportHeaders() show the new value at once.
  fMessage = ParseMimeMessage(data);
}

void TDiskItem::Move(const std::shared_ptr<IMailFolder>& Target) {
  auto target = std::dynamic_pointer_cast<TDiskFolder>(Target);
  // A folder of another implementation has no directory here, and an unsaved item has no file to
  // move.
  if (!target || fFile.Path.isEmpty()) Fail(QStringLiteral("The item cannot be moved there"));
  if (target->Dir() == Dir()) return;
  const QString name = QFileInfo(fFile.Path).fileName();
  const QString to = Child(target->Dir() + QStringLiteral("/cur"), name);
  // The rename would silently replace a message of the same name.
  if (QFileInfo::exists(to)) Fail(QStringLiteral("The folder already holds %1").arg(name));
  RenameOrFail(fFile.Path, to);
  // The target records the ID before the source forgets it, so the item keeps its entry ID and is
  // not left without a record in between.
  target->RecordEntryID(fFile.Key, fEntryID);
  fFolder->RecordEntryID(fFile.Key, QString());
  fFolder = target;
  fFile.Path = to;
  // The file now lies in "cur". An unread message stays unread there, since its flags still lack
  // S.
  fFile.InNew = false;
}

// The session over the stores of the root.
class TDiskSession : public TMailSessionBase {
public:
  explicit TDiskSession(std::shared_ptr<TFolderMailClient> Client) : fClient(std::move(Client)) {}

  QList<PMailFolder> Folders() const override {
    QList<PMailFolder> r;
    const QString def = DefaultStoreName();
    for (const QString& name : SubFolderNames(fClient->Root())) {
      TFolderInfo info;
      const QString dir = Child(fClient->Root(), name);
      if (!ReadFolderInfo(dir, info)) continue;
      auto store = std::make_shared<TDiskFolder>(fClient, nullptr, dir, name, info);
      // The default store is put first and the others follow in name order. Without a configured
      // default no name matches, and plain name order remains.
      if (Fold(name) == Fold(def))
        r.prepend(store);
      else
        r.append(store);
    }
    return r;
  }
  QList<TMailAccount> Accounts() const override {
    TMemIniFile ini(IniName());
    QList<TMailAccount> r;
    for (const QString& section : ini.ReadSections()) {
      // Each "Account:" section is one account, whatever follows the colon. The file is read again
      // on each call, so accounts added through the client appear without a new session.
      if (!section.startsWith(u"Account:", Qt::CaseInsensitive)) continue;
      const auto s = [&](const char* key) { return ini.ReadString(section, QLatin1String(key), QString()); };
      TMailAccount a;
      a.AccountType = s("AccountType").toInt();
      a.Name = s("Name");
      a.SendStamp = s("SendStamp");
      a.POP3_Server = s("POP3_Server");
      bool popPort = false, smtpPort = false;
      a.POP3_Port = s("POP3_Port").toInt(&popPort);
      a.POP3_UserName = s("POP3_UserName");
      a.POP3_UseSSL = IniBool(s("POP3_UseSSL"));
      a.SMTP_Server = s("SMTP_Server");
      a.SMTP_Port = s("SMTP_Port").toInt(&smtpPort);
      a.SMTP_UserName = s("SMTP_UserName");
      a.SMTP_UseAuth = IniBool(s("SMTP_UseAuth"));
      a.SMTP_UseSSL = IniBool(s("SMTP_UseSSL"));
      // A missing or unreadable port gives 0 from toInt(). The flag tells callers whether both
      // numbers really come from the file.
      a.PortsKnown = popPort && smtpPort && a.POP3_Port > 0 && a.SMTP_Port > 0;
      // IniBool() reads a missing entry as false, so this records whether both SSL choices were
      // stored at all.
      a.SSLKnown = !s("POP3_UseSSL").isEmpty() && !s("SMTP_UseSSL").isEmpty();
      const QString password = s("SMTP_PasswordX");
      // The entry name is also passed to UnscrambleStr() and has to be the one AddAccount() gave
      // to ScrambleStr().
      a.SMTP_Password = password.isEmpty() ? QString() : UnscrambleStr(password, QStringLiteral("SMTP_PasswordX"));
      a.Organization = s("Organization");
      a.SmtpAddress = s("SmtpAddress");
      a.UserName = s("UserName");
      r.append(a);
    }
    return r;
  }

protected:
  QString CheckProfile(const QString& Profile, const QString& Password) override {
    TMemIniFile ini(IniName());
    // An empty name stands for the configured default profile, which may itself be empty.
    if (Profile.isEmpty()) return ini.ReadString(QStringLiteral("MailClient"), QStringLiteral("DefaultProfile"), QString());
    const QString section = QStringLiteral("Profile:") + Profile;
    if (!ini.SectionExists(section)) Fail(QStringLiteral("The profile \"%1\" does not exist").arg(Profile));
    const QString stored = ini.ReadString(section, kPasswordKey, QString());
    // A profile stored without a password accepts only an empty one.
    const QString expected = stored.isEmpty() ? QString() : UnscrambleStr(stored, kPasswordKey);
    if (Password != expected) Fail(QStringLiteral("The password of the profile \"%1\" is not correct").arg(Profile));
    return Profile;
  }
  int DefaultKind(const IMailFolder& Folder) const override {
    // The cast is unchecked and relies on the folders of this session being TDiskFolder objects,
    // as Folders() creates them.
    return static_cast<const TDiskFolder&>(Folder).DefaultKind();
  }

private:
  QString IniName() const { return fClient->Root() + u'/' + kIniFile; }
  QString DefaultStoreName() const {
    TMemIniFile ini(IniName());
    return ini.ReadString(QStringLiteral("MailClient"), QStringLiteral("DefaultStore"), QString());
  }

  std::shared_ptr<TFolderMailClient> fClient;
};

}  // namespace

TFolderMailClient::TFolderMailClient(const QString& Root) : fRoot(QDir::cleanPath(Root)) {
  // A relative root would depend on the current directory and could mean another store after a
  // change of it.
  if (fRoot.isEmpty() || !QDir::isAbsolutePath(fRoot)) Fail(QStringLiteral("The mail store folder must be an absolute path"));
  if (!QDir().mkpath(fRoot)) Fail(QStringLiteral("Cannot make the mail store folder %1").arg(fRoot));
  // Limits the root to its owner, also when the folder existed before.
  QFile::setPermissions(fRoot, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TFolderMailClient::Version() const {
  TMemIniFile ini(fRoot + u'/' + kIniFile);
  return ini.ReadString(QStringLiteral("MailClient"), QStringLiteral("Version"), QStringLiteral("16.0.0.0"));
}

PMailSession TFolderMailClient::GetNameSpace(const QString& Type) {
  if (Type.compare(u"MAPI", Qt::CaseInsensitive) != 0) Fail(QStringLiteral("Unknown session kind \"%1\"").arg(Type));
  // The client keeps only a weak reference, because the session holds the client strongly; two
  // strong ones would keep both alive forever. Callers share one session while any of them holds
  // it, and a new one is made afterwards.
  PMailSession session = fSession.lock();
  if (!session) {
    session = std::make_shared<TDiskSession>(shared_from_this());
    fSession = session;
  }
  return session;
}

PMailFolder TFolderMailClient::CreateStore(const QString& Name, bool WithDefaultFolders) {
  if (!IsPlainStoreName(Name) || IsMaildirName(Name)) Fail(QStringLiteral("The store name \"%1\" is not valid").arg(Name));
  const QString dir = Child(fRoot, Name);
  if (QFileInfo::exists(dir)) Fail(QStringLiteral("The store \"%1\" already exists").arg(Name));
  // Has to be asked before the folder is made, as the new store would itself be counted
  // afterwards.
  const bool first = SubFolderNames(fRoot).isEmpty();
  TFolderInfo info;
  info.EntryID = NewMailEntryID();
  MakeMailFolder(dir, info);
  if (WithDefaultFolders)
    for (const TDefaultMailFolder& d : DefaultMailFolders()) {
      TFolderInfo sub;
      sub.EntryID = NewMailEntryID();
      sub.ItemType = d.ItemType;
      // DefaultKind is saved in the folder's record, so a default folder is recognized by its
      // number and not by its name.
      sub.DefaultKind = d.Kind;
      MakeMailFolder(Child(dir, QString::fromUtf16(d.Name)), sub);
    }
  // The first store in the root becomes the default one; later stores leave that entry alone.
  if (first) {
    TMemIniFile ini(fRoot + u'/' + kIniFile);
    ini.WriteString(QStringLiteral("MailClient"), QStringLiteral("DefaultStore"), Name);
    ini.UpdateFile();
  }
  // The new store is fetched through the session and recognized by its ID, so the caller gets the
  // same kind of folder object as from Folders().
  for (const PMailFolder& s : GetNameSpace(QStringLiteral("MAPI"))->Folders())
    if (s->EntryID() == info.EntryID) return s;
  Fail(QStringLiteral("The store \"%1\" could not be opened").arg(Name));
}

void TFolderMailClient::AddProfile(const QString& Name, const QString& Password, bool Default) {
  // The name becomes part of an ini section header, which a "]" would end too early.
  if (Name.trimmed().isEmpty() || Name.contains(u']')) Fail(QStringLiteral("The profile name \"%1\" is not valid").arg(Name));
  TMemIniFile ini(fRoot + u'/' + kIniFile);
  const QString section = QStringLiteral("Profile:") + Name.trimmed();
  // An empty password is stored as an empty entry, which CheckProfile() reads as "no password". An
  // existing profile of the same name gets the new password.
  ini.WriteString(section, kPasswordKey, Password.isEmpty() ? QString() : ScrambleStr(Password, kPasswordKey));
  if (Default) ini.WriteString(QStringLiteral("MailClient"), QStringLiteral("DefaultProfile"), Name.trimmed());
  ini.UpdateFile();
}

void TFolderMailClient::AddAccount(const TMailAccount& A) {
  TMemIniFile ini(fRoot + u'/' + kIniFile);
  int n = 1;
  while (ini.SectionExists(QStringLiteral("Account:%1").arg(n))) ++n;
  const QString section = QStringLiteral("Account:%1").arg(n);
  const auto w = [&](const char* key, const QString& value) { ini.WriteString(section, QLatin1String(key), value); };
  w("AccountType", QString::number(A.AccountType));
  w("Name", A.Name);
  w("SendStamp", A.SendStamp);
  w("POP3_Server", A.POP3_Server);
  w("POP3_Port", QString::number(A.POP3_Port));
  w("POP3_UserName", A.POP3_UserName);
  w("POP3_UseSSL", BoolText(A.POP3_UseSSL));
  w("SMTP_Server", A.SMTP_Server);
  w("SMTP_Port", QString::number(A.SMTP_Port));
  w("SMTP_UserName", A.SMTP_UserName);
  w("SMTP_UseAuth", BoolText(A.SMTP_UseAuth));
  w("SMTP_UseSSL", BoolText(A.SMTP_UseSSL));
  w("SMTP_PasswordX",
    A.SMTP_Password.isEmpty() ? QString() : ScrambleStr(A.SMTP_Password, QStringLiteral("SMTP_PasswordX")));
  w("Organization", A.Organization);
  w("SmtpAddress", A.SmtpAddress);
  w("UserName", A.UserName);
  ini.UpdateFile();
  // The file now holds the account's scrambled password, so access is limited to the owner. This
  // comes after UpdateFile(), when the file surely exists.
  QFile::setPermissions(fRoot + u'/' + kIniFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TFolderMailClient::SetVersion(const QString& Version) {
  TMemIniFile ini(fRoot + u'/' + kIniFile);
  ini.WriteString(QStringLiteral("MailClient"), QStringLiteral("Version"), Version);
  ini.UpdateFile();
}

std::shared_ptr<TFolderMailClient> OpenFolderMailClient(const QString& Root) {
  QString root = Root;
  if (root.isEmpty()) {
    const QString config = ProgramConfigFolder(true);
    if (config.isEmpty()) Fail(QStringLiteral("The program's configuration folder cannot be made"));
    root = config + QStringLiteral("MailStore");
  }
  // The client has to live in a shared_ptr, since GetNameSpace() calls shared_from_this().
  auto client = std::make_shared<TFolderMailClient>(root);
  // A root without any store gets one with the default folders, so a new user has somewhere to
  // keep mail; existing stores are left as they are.
  if (SubFolderNames(client->Root()).isEmpty()) client->CreateStore(QStringLiteral("Personal Folders"), true);
  return client;
}
