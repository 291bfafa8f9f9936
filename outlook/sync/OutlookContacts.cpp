#include "outlook/sync/OutlookContacts.h"

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ProgramSettings.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/RedemptionObjects.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString ContactText(const PMailItem& Contact, const char* Name) { return Contact->Property(QLatin1String(Name)); }

QString FirstAddress(const QString& Text, bool KeepAll) {
  return KeepAll ? Text.trimmed() : Text.section(u';', 0, 0).trimmed();
}

TDateTime ContactBirthday(const QString& Text) {
  const TDateTime day = StrToDateTimeDefault(Text, 0);
  return int(day) == kNoContactBirthday ? 0 : day;
}

// The second or third address with its name: FullName, else the display
// name unless that is empty or an address.
TSmtpAddress OtherAddress(const PMailItem& Contact, const char* AddressName, const char* DisplayName,
                          const QString& FullName, bool KeepAll) {
  const QString email = FirstAddress(Contact->Property(QLatin1String(AddressName)), KeepAll);
  QString name = FullName;
  if (name.isEmpty()) {
    name = Contact->Property(QLatin1String(DisplayName));
    if (name.isEmpty() || name.contains(u'@')) name = FullName;
  }
  return MakeSmtpAddress(email, name, ContactFixNameCasing());
}

// Writes through the low-level contact with the switch on, else straight.
class TContactWriter {
public:
  explicit TContactWriter(const PMailItem& Contact) : fContact(Contact) {
    if (ExtendedMAPISwitch()) fSafe = CreateRedemptionSafeContactItem(Contact);
  }
  void Set(const char* Name, const QString& Value) {
    if (fSafe)
      fSafe->SetProperty(QLatin1String(Name), Value);
    else
      fContact->SetProperty(QLatin1String(Name), Value);
  }
  void SetWhenDifferent(const char* Name, const QString& Value) {
    if (fContact->Property(QLatin1String(Name)) != Value) Set(Name, Value);
  }
  void Save() {
    if (fSafe)
      fSafe->Save();
    else
      fContact->Save();
  }

private:
  PMailItem fContact;
  std::unique_ptr<TSafeContactItem> fSafe;
};

}  // namespace

bool ContactFixNameCasing() {
  const TDatabaseSettings* d = OutlookProgramSettings().Database;
  return !d || d->FixNameCasing;
}

bool ContactRetrieveExchangeAddresses() {
  const TOutlookSettings* o = OutlookProgramSettings().Outlook;
  return o && o->RetrieveExchangeAddresses == 1;
}

void GetDetailsFromOutlookContact(const PMailItem& Contact, TSmtpAddress& Email1, TSmtpAddress& Email2,
                                  bool KeepAllAddresses, QString& Notes, QString& Language, QString& EntryID,
                                  QString& Categories, TQVTAddress& Details, TSmtpAddress& Email3) {
  ClearSmtpAddress(Email1);
  ClearSmtpAddress(Email2);
  ClearSmtpAddress(Email3);
  Notes.clear();
  Language.clear();
  EntryID.clear();
  Categories.clear();
  ClearQVTAddress(Details);
  QString e = ContactText(Contact, "Email1Address");
  try {
    Categories = ContactText(Contact, "Categories").replace(u';', u',');
  } catch (const std::exception&) {
    Categories.clear();
  }
  if (e.contains(QStringLiteral("/CN="), Qt::CaseInsensitive) && !e.contains(u'@')) {
    const int asked = AskExchangeAddressDetectionOfProgram();
    if (ContactRetrieveExchangeAddresses() || asked == 1) e = ConvertExchangeAddress(e);
  }
  const QString gender = ContactText(Contact, "Gender").trimmed();
  EntryID = Contact->EntryID();
  const QString fullName = ContactText(Contact, "FullName");
  Details = MakeQVTAddress(ContactText(Contact, "FirstName"), ContactText(Contact, "LastName"),
                           ContactText(Contact, "CompanyName"), ContactText(Contact, "MailingAddressStreet"),
                           ContactText(Contact, "MailingAddressCity"), ContactText(Contact, "MailingAddressState"),
                           ContactText(Contact, "MailingAddressPostalCode"),
                           ContactText(Contact, "MailingAddressCountry"), ContactText(Contact, "BusinessTelephoneNumber"),
                           ContactText(Contact, "BusinessFaxNumber"), ContactText(Contact, "MobileTelephoneNumber"),
                           ContactText(Contact, "Title"), ContactBirthday(ContactText(Contact, "Birthday")),
                           gender == u"1" ? QStringLiteral("F") : gender == u"2" ? QStringLiteral("M") : QString());
  Email1 = MakeSmtpAddress(FirstAddress(e, KeepAllAddresses), fullName, false);
  try {
    Email2 = OtherAddress(Contact, "Email2Address", "Email2DisplayName", fullName, KeepAllAddresses);
    Email3 = OtherAddress(Contact, "Email3Address", "Email3DisplayName", fullName, KeepAllAddresses);
    Language = ContactText(Contact, "Language");
    Notes = ContactText(Contact, "Body");
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("GetDetailsFromOutlookContact"), QStringLiteral("ERROR getting contacts: ") +
                                                                      ExceptionMessage(E));
  }
}

TOutlookContactDetails ReadOutlookContact(const PMailItem& Contact) {
  TOutlookContactDetails r;
  GetDetailsFromOutlookContact(Contact, r.Email1, r.Email2, false, r.Notes, r.Language, r.EntryID, r.Categories,
                               r.Details, r.Email3);
  return r;
}

void WriteMemberToOutlookContact(const PMailItem& Contact, const TContactMember& Member, bool SetCategories) {
  if (!Contact) throw EError(QStringLiteral("No contact was given"));
  TContactWriter w(Contact);
  QString full = Member.Address.Name, first = Member.Details.FirstName, last = Member.Details.LastName;
  MemberRecords::CompleteMemberNames(full, first, last);
  const TQVTAddress& d = Member.Details;
  w.Set("Email1Address", Member.Address.Email.trimmed());
  w.Set("FullName", full);
  w.Set("FirstName", first);
  w.Set("LastName", last);
  w.Set("CompanyName", d.Company);
  w.Set("MailingAddressStreet", d.Address);
  w.Set("MailingAddressCity", d.City);
  w.Set("MailingAddressState", d.State);
  w.Set("MailingAddressPostalCode", d.ZIP);
  w.Set("MailingAddressCountry", d.Country);
  w.SetWhenDifferent("BusinessTelephoneNumber", d.Phone);
  w.SetWhenDifferent("BusinessFaxNumber", d.Fax);
  w.SetWhenDifferent("MobileTelephoneNumber", d.Mobile.trimmed());
  w.SetWhenDifferent("Title", d.Title);
  w.SetWhenDifferent("Birthday", DateToShortText(d.Birthday >= 1 ? d.Birthday : TDateTime(kNoContactBirthday)));
  const QString sex = d.Gender.trimmed().toUpper();
  w.Set("Gender", sex == u"F" ? QStringLiteral("1") : sex == u"M" ? QStringLiteral("2") : QStringLiteral("0"));
  if (SetCategories) {
    QStringList categories;
    for (const QString& g : Member.Groups.split(u',', Qt::SkipEmptyParts)) categories.append(CategoryFromGroupName(g));
    w.Set("Categories", categories.join(u','));
  }
  w.Set("FileAs", full.isEmpty() ? Member.Address.Email.trimmed() : full);
  try {
    w.Set("Language", LanguageCodeToName(Member.LanguageCode));
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("WriteMemberToOutlookContact"), ExceptionMessage(E));
  }
  w.Save();
}

TContactMember CurrentContactMember(TdmML& DM) {
  TContactMember m;
  m.Address = GetCurrentMemberAddress(DM);
  m.Details = GetCurrentMemberAddressRecord(DM);
  m.Groups = GetCurrentMemberGroupsText(DM);
  m.LanguageCode = DM.tblMain->FieldByName("Language")->AsString().trimmed();
  return m;
}

QString ConvertExchangeAddress(const QString& Address) {
  if (!ExtendedMAPISwitch()) return QString();
  try {
    return CreateRedemptionMapiUtils()->ResolveSmtpAddress(Address);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("ConvertExchangeAddress"), ExceptionMessage(E));
    return QString();
  }
}

QString CategoriesToGroupNames(const QString& Categories) {
  if (!Categories.contains(u',')) return CleanGroupNameList(Categories.trimmed());
  QStringList names;
  for (const QString& item : Categories.split(u',')) {
    const QString name = CleanGroupNameList(item);
    if (!name.isEmpty()) names.append(name);
  }
  return names.join(u',');
}

QString CategoryFromGroupName(const QString& Text) { return QString(Text).replace(u'_', u' '); }
