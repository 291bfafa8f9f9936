#include "outlook/RedemptionObjects.h"

#include <QMap>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextRoutines.h"
#include "outlook/ContactCard.h"

const QString kSafeMailItemProgID = QStringLiteral("QvtDesk.SafeMailItem");
const QString kSafeContactItemProgID = QStringLiteral("QvtDesk.SafeContactItem");
const QString kSafeDistListProgID = QStringLiteral("QvtDesk.SafeDistList");
const QString kMapiUtilsProgID = QStringLiteral("QvtDesk.MAPIUtils");
const QString kRDOSessionProgID = QStringLiteral("QvtDesk.RDOSession");
const QString kMapiTableProgID = QStringLiteral("QvtDesk.MAPITable");

namespace {

void RequireItem(const PMailItem& Item) {
  if (!Item) throw EError(QStringLiteral("The object has no item"));
}

QMap<QString, TRedemptionFactory>& Classes() {
  static QMap<QString, TRedemptionFactory> classes;
  return classes;
}

std::function<bool()>& RegistrationHook() {
  static std::function<bool()> hook;
  return hook;
}

template <typename T>
std::unique_ptr<T> Create(const QString& Creator, const QString& ProgID) {
  AddToDebugLog(Creator, QStringLiteral("Create ") + ProgID);
  std::unique_ptr<TRedemptionObject> object;
  try {
    object = CreateRedemptionObject(ProgID);
  } catch (const std::exception& E) {
    CheckRedemptionClassRegistration(ProgID, ExceptionMessage(E));
    object = CreateRedemptionObject(ProgID);
  }
  auto* typed = dynamic_cast<T*>(object.get());
  if (!typed) throw EError(ObjectCreationError(QStringLiteral("No such interface supported"), ProgID));
  object.release();
  return std::unique_ptr<T>(typed);
}

template <typename T>
TRedemptionFactory FactoryOf() {
  return [] { return std::make_unique<T>(); };
}

}  // namespace

QString ObjectCreationError(const QString& ErrorText, const QString& ProgID) {
  return ErrorText + QStringLiteral(", ProgID: \"") + ProgID + u'"';
}

// Objects

QString TSafeMailItem::Fields(quint32 Tag) const {
  RequireItem(fItem);
  switch (Tag) {
    case PR_BODY: return fItem->Property(QStringLiteral("Body"));
    case PR_SENT_REPRESENTING_EMAIL_ADDRESS:
    case PR_SENDER_EMAIL_ADDRESS: return fItem->Property(QStringLiteral("SenderEmailAddress"));
    case PR_SMTP_ADDRESS: return fItem->SenderSmtpAddress();
    case PR_TRANSPORT_MESSAGE_HEADERS: return fItem->TransportHeaders();
    default: return QString();
  }
}

QString TSafeMailItem::SenderFields(quint32 Tag) const {
  RequireItem(fItem);
  return Tag == PR_SMTP_ADDRESS ? fItem->SenderSmtpAddress() : QString();
}

QString TSafeMailItem::RecipientFields(int Index, quint32 Tag) const {
  RequireItem(fItem);
  QStringList to = fItem->Property(QStringLiteral("To")).split(u';', Qt::SkipEmptyParts);
  if (Index < 1 || Index > qMax<qsizetype>(1, to.size())) throw EError(QStringLiteral("Array index out of bounds"));
  if (Tag == PR_REPORT_TEXT) return fItem->ReportText();
  if (Tag == PR_EMAIL_ADDRESS) return to.isEmpty() ? QString() : CleanEmailAddress(to[Index - 1].trimmed());
  return QString();
}

QString TSafeMailItem::AttachmentFields(int Index, quint32 Tag) const {
  RequireItem(fItem);
  const QStringList ids = fItem->AttachmentContentIDs();
  if (Index < 1 || Index > ids.size()) throw EError(QStringLiteral("Array index out of bounds"));
  return Tag == PR_ATTACH_CONTENT_ID ? ids[Index - 1] : QString();
}

QString TSafeMailItem::SenderName() const {
  RequireItem(fItem);
  return fItem->Property(QStringLiteral("SenderName"));
}

QString TSafeContactItem::Email1Address() const {
  RequireItem(fItem);
  return fItem->Property(QStringLiteral("Email1Address"));
}

void TSafeContactItem::SetProperty(const QString& Name, const QString& Value) {
  RequireItem(fItem);
  fItem->SetProperty(Name, Value);
}

void TSafeContactItem::Save() {
  RequireItem(fItem);
  fItem->Save();
}

void TSafeDistList::SetDLName(const QString& Name) {
  RequireItem(fItem);
  fItem->SetProperty(QStringLiteral("DLName"), Name);
}

void TSafeDistList::AddMemberEx(const QString& Name, const QString& Address, const QString& AddressType) {
  RequireItem(fItem);
  if (!SameText(AddressType, QStringLiteral("SMTP")))
    throw EError(QStringLiteral("The address type \"%1\" is not supported").arg(AddressType));
  fItem->AddMember({Name, Address});
}

void TSafeDistList::Save() {
  RequireItem(fItem);
  fItem->Save();
}

QString TSafeDistList::EntryID() const {
  RequireItem(fItem);
  return fItem->EntryID();
}

QString TMapiUtils::ResolveSmtpAddress(const QString& Address) const {
  const QString email = CleanEmailAddress(Address);
  return email.contains(u'@') ? email : QString();
}

double TMapiUtils::HrGMTToLocal(const QString& UtcTime) const { return ContactTimeToLocal(UtcTime); }

QList<TMailAccount> TRDOSession::Accounts() const { return fSession ? fSession->Accounts() : QList<TMailAccount>(); }

void TMapiTable::SetItem(PMailFolder Folder) {
  fItems = Folder ? Folder->Items() : QList<PMailItem>();
  fRow = 0;
}

void TMapiTable::SetColumns(const QString& Columns) {
  fColumns.clear();
  for (const QString& c : Columns.split(u',', Qt::SkipEmptyParts)) fColumns.append(c.trimmed());
}

QList<QStringList> TMapiTable::GetRows(int Count) {
  QList<QStringList> rows;
  for (; Count > 0 && fRow < fItems.size(); --Count, ++fRow) {
    QStringList row;
    for (const QString& c : fColumns)
      row.append(SameText(c, QStringLiteral("EntryID"))               ? fItems[fRow]->EntryID()
                 : SameText(c, QStringLiteral("DAV:getlastmodified")) ? fItems[fRow]->Property(QStringLiteral("LastModificationTime"))
                                                                      : fItems[fRow]->Property(c));
    rows.append(row);
  }
  return rows;
}

// The class table

void RegisterRedemptionClass(const QString& ProgID, TRedemptionFactory Factory) {
  const QString key = ProgID.toCaseFolded();
  if (Factory)
    Classes()[key] = std::move(Factory);
  else
    Classes().remove(key);
}

void RegisterRedemptionClasses() {
  RegisterRedemptionClass(kSafeMailItemProgID, FactoryOf<TSafeMailItem>());
  RegisterRedemptionClass(kSafeContactItemProgID, FactoryOf<TSafeContactItem>());
  RegisterRedemptionClass(kSafeDistListProgID, FactoryOf<TSafeDistList>());
  RegisterRedemptionClass(kMapiUtilsProgID, FactoryOf<TMapiUtils>());
  RegisterRedemptionClass(kRDOSessionProgID, FactoryOf<TRDOSession>());
  RegisterRedemptionClass(kMapiTableProgID, FactoryOf<TMapiTable>());
}

void UnregisterRedemptionClasses() {
  for (const QString& id : {kSafeMailItemProgID, kSafeContactItemProgID, kSafeDistListProgID, kMapiUtilsProgID,
                            kRDOSessionProgID, kMapiTableProgID})
    RegisterRedemptionClass(id, {});
}

std::unique_ptr<TRedemptionObject> CreateRedemptionObject(const QString& ProgID) {
  const auto it = Classes().constFind(ProgID.toCaseFolded());
  if (it == Classes().constEnd()) throw EError(ObjectCreationError(QStringLiteral("Class not registered"), ProgID));
  std::unique_ptr<TRedemptionObject> object;
  try {
    object = it.value()();
  } catch (const EError&) {
    throw;
  } catch (const std::exception& E) {
    throw EError(ObjectCreationError(ExceptionMessage(E), ProgID));
  }
  if (!object) throw EError(ObjectCreationError(QStringLiteral("The object could not be made"), ProgID));
  return object;
}

void SetRegisterRedemptionLibraryHook(std::function<bool()> Hook) { RegistrationHook() = std::move(Hook); }

bool RegisterRedemptionLibrary() {
  if (RegistrationHook()) return RegistrationHook()();
  AddToDebugLog(QStringLiteral("RegisterRedemptionLibrary"),
                QStringLiteral("ERROR: no service to register the Extended MAPI library is installed"));
  return false;
}

void CheckRedemptionClassRegistration(const QString& ProgID, const QString& ErrorText) {
  AddToDebugLog(QStringLiteral("CheckRedemptionClassRegistration"), ProgID + QStringLiteral(" Error: ") + ErrorText);
  if (ContainsText(ProgID, ErrorText) &&
      (ContainsText(QStringLiteral("Class not registered"), ErrorText) ||
       ContainsText(QStringLiteral("Invalid class string"), ErrorText)))
    RegisterRedemptionLibrary();
}

// The creators

std::unique_ptr<TSafeMailItem> CreateRedemptionSafeMailItem(const PMailItem& OutlookItem) {
  auto object = Create<TSafeMailItem>(QStringLiteral("CreateRedemptionSafeMailItem"), kSafeMailItemProgID);
  object->SetItem(OutlookItem);
  return object;
}

std::unique_ptr<TSafeContactItem> CreateRedemptionSafeContactItem(const PMailItem& OutlookItem) {
  auto object = Create<TSafeContactItem>(QStringLiteral("CreateRedemptionSafeContactItem"), kSafeContactItemProgID);
  object->SetItem(OutlookItem);
  return object;
}

std::unique_ptr<TSafeDistList> CreateRedemptionSafeDistList(const PMailItem& OutlookItem) {
  auto object = Create<TSafeDistList>(QStringLiteral("CreateRedemptionSafeDistList"), kSafeDistListProgID);
  object->SetItem(OutlookItem);
  return object;
}

std::unique_ptr<TRDOSession> CreateRedemptionRDOSession(const PMailClient& OutlookApplication) {
  auto object = Create<TRDOSession>(QStringLiteral("CreateRedemptionRDOSession"), kRDOSessionProgID);
  if (!OutlookApplication) throw EError(QStringLiteral("No mail client application was given"));
  object->SetMAPIOBJECT(OutlookApplication->GetNameSpace(QStringLiteral("MAPI")));
  return object;
}

std::unique_ptr<TMapiUtils> CreateRedemptionMapiUtils() {
  return Create<TMapiUtils>(QStringLiteral("CreateRedemptionMapiUtils"), kMapiUtilsProgID);
}

std::unique_ptr<TMapiTable> CreateRedemptionMapiTable() {
  return Create<TMapiTable>(QStringLiteral("CreateRedemptionMapiTable"), kMapiTableProgID);
}
