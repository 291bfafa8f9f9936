#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/MailClient.h"

// The low-level objects of the mail client, made by ProgID: what the program
// reads and writes beside the client's ordinary objects (property reads by
// tag, the accounts, folders as tables). The classes are registered in a
// table of this layer; making an object of a class that is not registered
// fails with "Class not registered".

// Property tags read through Fields.
constexpr quint32 PR_BODY = 0x1000001E;
constexpr quint32 PR_SENT_REPRESENTING_EMAIL_ADDRESS = 0x0065001E;
constexpr quint32 PR_SENDER_EMAIL_ADDRESS = 0x0C1F001E;
constexpr quint32 PR_SMTP_ADDRESS = 0x39FE001E;
constexpr quint32 PR_TRANSPORT_MESSAGE_HEADERS = 0x007D001E;
constexpr quint32 PR_REPORT_TEXT = 0x1001001E;
constexpr quint32 PR_EMAIL_ADDRESS = 0x3003001E;
constexpr quint32 PR_ATTACH_CONTENT_ID = 0x3712001E;

class TRedemptionObject {
public:
  virtual ~TRedemptionObject() = default;
};

// A message with its low-level reads.
class TSafeMailItem : public TRedemptionObject {
public:
  void SetItem(PMailItem Item) { fItem = std::move(Item); }
  const PMailItem& Item() const { return fItem; }
  // The message's property of the tag; '' for a tag without a value.
  QString Fields(quint32 Tag) const;
  // Sender.Fields(PR_SMTP_ADDRESS).
  QString SenderFields(quint32 Tag) const;
  // Recipients.Item(Index).Fields(Tag), Index from 1: PR_REPORT_TEXT, PR_EMAIL_ADDRESS.
  QString RecipientFields(int Index, quint32 Tag) const;
  // Attachments(Index).Fields(PR_ATTACH_CONTENT_ID), Index from 1.
  QString AttachmentFields(int Index, quint32 Tag) const;
  QString SenderName() const;

private:
  PMailItem fItem;
};

class TSafeContactItem : public TRedemptionObject {
public:
  void SetItem(PMailItem Item) { fItem = std::move(Item); }
  const PMailItem& Item() const { return fItem; }
  QString Email1Address() const;
  void SetProperty(const QString& Name, const QString& Value);
  void Save();

private:
  PMailItem fItem;
};

class TSafeDistList : public TRedemptionObject {
public:
  void SetItem(PMailItem Item) { fItem = std::move(Item); }
  const PMailItem& Item() const { return fItem; }
  void SetDLName(const QString& Name);
  // Adds a member; only the address type "SMTP" is known.
  void AddMemberEx(const QString& Name, const QString& Address, const QString& AddressType);
  void Save();
  QString EntryID() const;

private:
  PMailItem fItem;
};

class TMapiUtils : public TRedemptionObject {
public:
  // Releases what the object holds; later calls still work.
  void CleanUp() { fCleanedUp = true; }
  bool CleanedUp() const { return fCleanedUp; }
  // CreateRecipient(Address), Resolve and Fields(PR_SMTP_ADDRESS): the SMTP
  // address of an address text ("Name <a@b>" or a bare address); '' when it
  // holds none.
  QString ResolveSmtpAddress(const QString& Address) const;

private:
  bool fCleanedUp = false;
};

class TRDOSession : public TRedemptionObject {
public:
  void SetMAPIOBJECT(PMailSession Session) { fSession = std::move(Session); }
  const PMailSession& MAPIOBJECT() const { return fSession; }
  // The accounts of the session (empty without one).
  QList<TMailAccount> Accounts() const;

private:
  PMailSession fSession;
};

// A folder's items as rows of named property values.
class TMapiTable : public TRedemptionObject {
public:
  void SetItem(PMailFolder Folder);
  // A comma-separated list of property names ("EntryID" gives the entry ID).
  void SetColumns(const QString& Columns);
  void GoToFirst() { fRow = 0; }
  int RowCount() const { return int(fItems.size()); }
  // Up to Count rows from the current one, which moves past them.
  virtual QList<QStringList> GetRows(int Count);

private:
  QList<PMailItem> fItems;
  QStringList fColumns;
  int fRow = 0;
};

// The class table.
using TRedemptionFactory = std::function<std::unique_ptr<TRedemptionObject>()>;
// Registers (or, with an empty factory, removes) a class.
void RegisterRedemptionClass(const QString& ProgID, TRedemptionFactory Factory);
// Registers / removes the six classes of this layer under their ProgIDs.
void RegisterRedemptionClasses();
void UnregisterRedemptionClasses();
// Makes an object; raises EError with the reason, ", ProgID: " and the ProgID
// in double quotes.
std::unique_ptr<TRedemptionObject> CreateRedemptionObject(const QString& ProgID);

// The re-registration of the library's classes, installed by the program;
// True when it ran. Without one, the attempt is logged as an error and
// answered False.
void SetRegisterRedemptionLibraryHook(std::function<bool()> Hook);
bool RegisterRedemptionLibrary();

// Logs the failure and, when ErrorText names ProgID and says "Class not
// registered" or "Invalid class string", re-registers the library once.
void CheckRedemptionClassRegistration(const QString& ProgID, const QString& ErrorText);

// The creators: each logs "Create " + ProgID, makes the object (a failure is
// checked by CheckRedemptionClassRegistration and tried once more; a second
// failure propagates) and sets it up.
std::unique_ptr<TSafeMailItem> CreateRedemptionSafeMailItem(const PMailItem& OutlookItem);
std::unique_ptr<TSafeContactItem> CreateRedemptionSafeContactItem(const PMailItem& OutlookItem);
std::unique_ptr<TSafeDistList> CreateRedemptionSafeDistList(const PMailItem& OutlookItem);
std::unique_ptr<TRDOSession> CreateRedemptionRDOSession(const PMailClient& OutlookApplication);
std::unique_ptr<TMapiUtils> CreateRedemptionMapiUtils();
std::unique_ptr<TMapiTable> CreateRedemptionMapiTable();

// "QvtDesk.SafeMailItem" and the other ProgIDs.
extern const QString kSafeMailItemProgID, kSafeContactItemProgID, kSafeDistListProgID, kMapiUtilsProgID,
    kRDOSessionProgID, kMapiTableProgID;

// The text of a failed object creation: ErrorText, ", ProgID: " and the
// class name in double quotes.
QString ObjectCreationError(const QString& ErrorText, const QString& ProgID);
