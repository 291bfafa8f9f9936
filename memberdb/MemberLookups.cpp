/*
 * Moves the data module's member, group and membership cursors onto a requested record and reports
 * whether that worked. The answer is left in the cursor position, so a caller reads the fields
 * from the table right after a True. Most searches run first on the rows the filter shows and,
 * where allowed, once more with the filter off. Queries from an address or a UID text to an ID run
 * on tblMain_LookUp and do not touch tblMain. One module pointer is shared state: it decides which
 * database answers LookUpMemberAddress, so it has to be installed before that lookup can succeed.
 */
#include "memberdb/MemberLookups.h"

#include <QVariant>

#include <exception>
#include <functional>

#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MemberAddressLookup.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A text value of a search; the empty text matches an empty field.
QVariant SearchText(const QString& Value) { return Value.isEmpty() ? QVariant() : QVariant(Value); }

// One value goes to Locate as a plain variant, several as a list. Values must hold one entry for
// each semicolon-separated name in Fields, in the same order.
bool Search(TLORNEXTable& Table, const QString& Fields, const QVariantList& Values) {
  return Table.Locate(Fields, Values.size() == 1 ? Values.front() : QVariant(Values), loCaseInsensitive);
}

// Switches the filter off when the table is filtered; false when it was not.
bool Unfilter(TLORNEXTable& Table) {
  // False tells the caller that a second search is pointless, because no row was hidden the first
  // time.
  if (!Table.Filtered()) return false;
  Table.SetFiltered(false);
  return true;
}

// Tries the strictest match first. For the name Ann, elmNameOrAny looks for the e-mail with Ann,
// then with an empty name, then for the e-mail alone. elmNameOrNoName stops after the second step,
// so a row under another name is a miss there. The order matters because the first hit decides
// which of several rows the cursor stands on.
bool SearchEmailByMode(TLORNEXTable& Table, const QString& EmailField, const QString& NameField, const QString& Email,
                       const QString& Name, int Mode) {
  const QString Both = EmailField + ';' + NameField;
  if (Mode == elmNameOrNoName || Mode == elmNameOrAny) {
    if (Search(Table, Both, {Email, SearchText(Name)})) return true;
    if (Search(Table, Both, {Email, QVariant()})) return true;
    if (Mode == elmNameOrNoName) return false;
  }
  return Search(Table, EmailField, {Email});
}

// Active and IsEmpty are tested before the field is read, since there is no current record to read
// from otherwise.
bool CurrentIndexIs(TLORNEXTable& Table, int ID) {
  return Table.Active() && !Table.IsEmpty() && Table.FieldByName("Index")->AsInteger() == ID;
}

bool LocateID(TLORNEXTable& Table, int MemberID, bool ClearFilter) {
  // When the cursor already stands on the member, neither the position nor the filter changes,
  // even with ClearFilter.
  if (CurrentIndexIs(Table, MemberID)) return true;
  bool Found = Search(Table, "Index", {MemberID});
  if (!Found && ClearFilter && Unfilter(Table)) Found = Search(Table, "Index", {MemberID});
  return Found;
}

// The first visible member whose full name, street address and city equal
// these. The street address is a memo, which neither the cursor's locate
// nor a query condition compares, so a query gives the members of that name
// and city and their addresses are compared here. A miss leaves the cursor
// on the member found by name and city.
bool SearchNameAddressCity(TdmML& DM, const QString& FullName, const QString& Address, const QString& City) {
  TLORNEXTable& Main = *DM.tblMain;
  // The caller must already have located a row by name and city; its Index is kept because the
  // loop below moves the cursor.
  const int FirstFound = Main.FieldByName("Index")->AsInteger();
  TLORNEXQuery Query;
  Query.SetDatabaseName(DM.DBML->DatabaseName());
  Query.SetSessionName(DM.DBML->SessionName());
  // Both sides are upper-cased so that case does not matter, as in the cursor searches. Name and
  // city go in as parameters, so quotes in them need no escaping. The order by Index makes the
  // lowest matching Index win.
  Query.SetSQLText(QStringLiteral("SELECT \"Index\" FROM %1 WHERE UPPER(\"FullName\") = :Name AND "
                                  "UPPER(\"City\") = :City ORDER BY \"Index\"")
                       .arg(DM.SqlTableName(Main)));
  Query.Params().ParamByName("Name").SetAsString(FullName.toUpper());
  Query.Params().ParamByName("City").SetAsString(City.toUpper());
  Query.Open();
  // The query does not know tblMain's filter. Locating each Index on tblMain both loads the
  // address to compare and skips the members its filter hides.
  for (Query.First(); !Query.Eof(); Query.Next())
    if (Search(Main, "Index", {Query.FieldByName("Index")->AsInteger()}) &&
        Main.FieldByName("Address")->AsString().compare(Address, Qt::CaseInsensitive) == 0)
      return true;
  Search(Main, "Index", {FirstFound});
  return false;
}

// Uses the most telling detail present: company, else city, else the name alone. There is no
// fallback to a weaker one, so a company that does not match is a miss even if the city would
// match. An address given without a city is not looked at.
bool SearchNameAndDetails(TdmML& DM, const QString& FullName, const TQVTAddress& Details) {
  TLORNEXTable& Main = *DM.tblMain;
  if (!Details.Company.isEmpty()) return Search(Main, "FullName;Company", {FullName, Details.Company});
  if (!Details.City.isEmpty()) {
    if (!Search(Main, "FullName;City", {FullName, Details.City})) return false;
    // The row just located may already have the right address; the query over all namesakes in
    // that city runs only when it differs.
    if (Details.Address.isEmpty() ||
        Main.FieldByName("Address")->AsString().compare(Details.Address, Qt::CaseInsensitive) == 0)
      return true;
    return SearchNameAddressCity(DM, FullName, Details.Address, Details.City);
  }
  return Search(Main, "FullName", {FullName});
}

// Walks the first rows of the filtered membership table: each must hold ID in Field.
void CheckLinksSample(TLORNEXTable& Links, const char* Field, int ID) {
  // Looks at 31 rows at most, which bounds the cost on a large table, and moves the cursor. The
  // error thrown on a foreign row is turned into False by FilterLinks.
  Links.First();
  for (int Count = 0; Count < 31 && !Links.Eof(); ++Count, Links.Next())
    if (Links.FieldByName(Field)->AsInteger() != ID) throw EError(QStringLiteral("Filter Check Error"));
}

// The sample is checked only when more than CheckAbove rows pass the filter: with 200, a result of
// 200 rows is accepted unchecked and one of 201 is sampled. A negative CheckAbove skips the check
// and the row count as well.
bool FilterLinks(TLORNEXTable& Links, const QString& FilterText, const char* Field, int ID, int CheckAbove) {
  try {
    Links.SetFilter(FilterText);
    Links.SetFiltered(true);
    if (CheckAbove >= 0 && Links.RecordCount() > CheckAbove) CheckLinksSample(Links, Field, ID);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool LocateLink(TdmML& DM, int UserID, const QString& Fields, const QVariantList& Values,
                const std::function<bool()>& IsCurrent) {
  TLORNEXTable& Links = *DM.tblLinks;
  if (IsCurrent()) return true;
  bool Found = Search(Links, Fields, Values);
  // A miss under this member's own filter is final, as it hides none of the member's rows. With
  // the filter on user 7, a failed search for user 7 ends here, while one for user 8 drops the
  // filter and searches again.
  if (!Found && Links.Filtered() && !IsLinksFilteredToMember(DM, UserID)) {
    Links.SetFiltered(false);
    Found = Search(Links, Fields, Values);
  }
  return Found;
}

// The module whose lookup is installed; a module only removes its own.
TdmML* gAddressLookupModule = nullptr;

}  // namespace

bool LocateEmailAddress(TLORNEXTable& Table, TField& EmailField, TField& FullNameField, const TSmtpAddress& Address,
                        int Mode, bool ClearFilter) {
  const QString Email = GetSmtpAddressEmail(Address);
  if (Email.isEmpty()) return false;
  const bool Duplicates = MemberRecordServices().AllowDuplicateEmailAddresses;
  const QString Name = Address.Name.trimmed();
  // This overrides the caller's Mode: with duplicates off, even elmNameOrNoName accepts a row
  // stored under another name.
  if (!Duplicates || Name.isEmpty()) Mode = elmEmailOnly;
  const QString EmailName = EmailField.FieldName(), NameName = FullNameField.FieldName();
  bool Found = SearchEmailByMode(Table, EmailName, NameName, Email, Name, Mode);
  if (!Found && ClearFilter && Unfilter(Table)) Found = SearchEmailByMode(Table, EmailName, NameName, Email, Name, Mode);
  const QString Tag = QStringLiteral("LocateEmailAddress");
  AddToDebugLog(Tag, GetSmtpAddressText(Address) + ": " + BoolToText(Found));
  if (Duplicates) AddToDebugLog(Tag, QStringLiteral("WARNING: May be duplicates.  This is first instance!"));
  return Found;
}

bool LocateMemberByEmail(TdmML& DM, const TSmtpAddress& Address, int Mode, bool ClearFilter) {
  TLORNEXTable& Main = *DM.tblMain;
  return LocateEmailAddress(Main, *Main.FieldByName("Email"), *Main.FieldByName("FullName"), Address, Mode,
                            ClearFilter);
}

bool LocateLookupMemberByEmail(TdmML& DM, const TSmtpAddress& Address, int Mode, bool ClearFilter) {
  TLORNEXTable& LookUp = *DM.tblMain_LookUp;
  return LocateEmailAddress(LookUp, *LookUp.FieldByName("Email"), *LookUp.FieldByName("FullName"), Address, Mode,
                            ClearFilter);
}

// Mobile is compared as it is passed in, so the caller must already have brought it into the form
// MobileRaw holds.
bool LocateMobilePhone(TdmML& DM, const QString& Mobile, bool ClearFilter) {
  if (Mobile.isEmpty()) return false;
  TLORNEXTable& Main = *DM.tblMain;
  bool Found = Search(Main, "MobileRaw", {Mobile});
  if (!Found && ClearFilter && Unfilter(Main)) Found = Search(Main, "MobileRaw", {Mobile});
  AddToDebugLog(QStringLiteral("LocateMobilePhone"), Mobile + ": " + BoolToText(Found));
  return Found;
}

bool LocateMemberID(TdmML& DM, int MemberID, bool ClearFilter) { return LocateID(*DM.tblMain, MemberID, ClearFilter); }

bool LocateLookupMemberID(TdmML& DM, int MemberID, bool ClearFilter) {
  return LocateID(*DM.tblMain_LookUp, MemberID, ClearFilter);
}

int MemberIDOfUID(const QString& UID) {
  if (!IsUIDAddress(UID)) return -1;
  bool Ok = false;
  // Trimming has to come before mid(3): with a leading blank, " UID42" would leave "D42" and fail.
  // A number too large for int also clears Ok and gives -1.
  const int ID = UID.trimmed().mid(3).toInt(&Ok);
  return Ok ? ID : -1;
}

bool LocateMemberByUID(TdmML& DM, const QString& UID) {
  const int ID = MemberIDOfUID(UID);
  // The ID is tested first, so a text that is no UID neither costs a search nor switches the
  // filter off.
  return ID >= 0 && LocateMemberID(DM, ID, true);
}

// A miss can leave the cursor on a namesake in the same city, so the position counts only after
// True.
bool LocateByFullNameAndDetails(TdmML& DM, const QString& FullName, const TQVTAddress& Details) {
  if (FullName.isEmpty()) return false;
  bool Found = SearchNameAndDetails(DM, FullName, Details);
  // The whole choice of criteria is repeated unfiltered, not just its last step.
  if (!Found && Unfilter(*DM.tblMain)) Found = SearchNameAndDetails(DM, FullName, Details);
  AddToDebugLog(QStringLiteral("LocateByFullNameAndDetails"), FullName + ": " + BoolToText(Found));
  return Found;
}

int GetMemberIDOfAddress(TdmML& DM, const TSmtpAddress& Address) {
  try {
    // elmNameOrAny prefers the row that also carries the address's name but settles for any row
    // with the e-mail.
    if (LocateLookupMemberByEmail(DM, Address, elmNameOrAny, true))
      return DM.tblMain_LookUp->FieldByName("Index")->AsInteger();
  } catch (const std::exception&) {
  }
  return -1;
}

QString GetMemberUIDOfAddress(TdmML& DM, const TSmtpAddress& Address, bool Fallback) {
  try {
    // GetLookupMemberUID reads the current record, so it must directly follow the successful
    // locate.
    if (LocateLookupMemberByEmail(DM, Address, elmNameOrAny, true)) return GetLookupMemberUID(DM);
  } catch (const std::exception&) {
  }
  if (!Fallback) return QString();
  QString Token = GetSmtpAddressEmail(Address);
  // Both replacements cover the whole text, so dots before the at sign become plus signs too.
  Token.replace(u'@', u'%');
  Token.replace(u'.', u'+');
  return Token;
}

// The look-up cursor must already stand on the member. Index 57 gives "UID57", which MemberIDOfUID
// turns back into 57.
QString GetLookupMemberUID(TdmML& DM) {
  return QStringLiteral("UID%1").arg(DM.tblMain_LookUp->FieldByName("Index")->AsInteger());
}

bool GroupExists(TdmML& DM, const QString& Name, bool IncludeDeleted) {
  const int ID = GetGroupID(*DM.tblGroups, Name, false, false, IncludeDeleted);
  // GroupDeleted belongs to the group asked for only once the lookup has succeeded, hence the
  // order of the tests.
  return ID >= 0 && (IncludeDeleted || !DM.tblGroups->FieldByName("GroupDeleted")->AsBoolean());
}

bool LocateGroupByID(TdmML& DM, int GroupID, bool IncludeDeleted) {
  // An empty name stands for "not found" here, so a group stored without a name counts as missing.
  if (GetGroupName(*DM.tblGroups, GroupID, false).isEmpty()) return false;
  return IncludeDeleted || !DM.tblGroups->FieldByName("GroupDeleted")->AsBoolean();
}

bool LocateSelectedDisplayGroup(TdmML& DM) {
  TLORNEXTable& Display = *DM.tblGroups_Display;
  const bool Found = Display.Active() && !Display.IsEmpty() &&
                     LocateGroupByID(DM, Display.FieldByName("Index")->AsInteger(), true);
  if (!Found) MemberRecords::ShowError(QStringLiteral("Unable to locate the selected group"));
  return Found;
}

bool LocateMemberGroupLink(TdmML& DM, int UserID, int GroupID) {
  TLORNEXTable& Links = *DM.tblLinks;
  return LocateLink(DM, UserID, "UserID;GroupID", {UserID, GroupID}, [&] {
    return Links.Active() && !Links.IsEmpty() && Links.FieldByName("UserID")->AsInteger() == UserID &&
           Links.FieldByName("GroupID")->AsInteger() == GroupID;
  });
}

bool LocateFirstLinkOfMember(TdmML& DM, int UserID) {
  TLORNEXTable& Links = *DM.tblLinks;
  return LocateLink(DM, UserID, "UserID", {UserID}, [&] {
    return Links.Active() && !Links.IsEmpty() && Links.FieldByName("UserID")->AsInteger() == UserID;
  });
}

bool LocateTblLinksUserIDGroup(TdmML& DM, int MemberID, const QString& GroupName) {
  const QString Tag = QStringLiteral("LocateTblLinksUserIDGroup");
  const int GroupID = GetGroupID(*DM.tblGroups, GroupName, false, true, false);
  AddToDebugLog(Tag, QStringLiteral("%1 = %2").arg(GroupName).arg(GroupID));
  // An unknown group ends here, before tblLinks is moved or loses its filter.
  if (GroupID < 0) return false;
  const bool Found = LocateMemberGroupLink(DM, MemberID, GroupID);
  AddToDebugLog(Tag, QStringLiteral("%1: %2").arg(MemberID).arg(BoolToText(Found)));
  return Found;
}

// IsLinksFilteredToMember compares this text literally, so a member filter must be set with it to
// be recognised; the same condition with other spacing counts as a different filter.
QString MemberLinksFilterText(int UserID) { return QStringLiteral("\"UserID\"=%1").arg(UserID); }

QString GroupLinksFilterText(int GroupID) { return QStringLiteral("\"GroupID\"=%1").arg(GroupID); }

bool FilterLinksToGroup(TdmML& DM, int GroupID) {
  return FilterLinks(*DM.tblLinks, GroupLinksFilterText(GroupID), "GroupID", GroupID, 200);
}

bool FilterLinksToMember(TdmML& DM, int UserID, bool Check) {
  return FilterLinks(*DM.tblLinks, MemberLinksFilterText(UserID), "UserID", UserID, Check ? 20 : -1);
}

bool IsLinksFilteredToMember(TdmML& DM, int UserID) {
  return DM.tblLinks->Filtered() && DM.tblLinks->Filter() == MemberLinksFilterText(UserID);
}

bool LookUpMemberAddress(const QString& UID, TSmtpAddress& Address) {
  TdmML* DM = gAddressLookupModule;
  const int ID = MemberIDOfUID(UID);
  // The null test must come first, as DM is dereferenced by the locate. Address is left unchanged
  // on every False.
  if (!DM || ID < 0 || !LocateLookupMemberID(*DM, ID, true)) return false;
  Address = TSmtpAddress{DM->tblMain_LookUp->FieldByName("FullName")->AsString(),
                         DM->tblMain_LookUp->FieldByName("Email")->AsString()};
  return true;
}

void InstallMemberAddressLookup(TdmML& DM) {
  // A later module replaces an earlier one, so the last one installed answers.
  gAddressLookupModule = &DM;
  SetMemberAddressLookup(&LookUpMemberAddress);
}

void UninstallMemberAddressLookup(TdmML& DM) {
  // If module A ends after B was installed, the pointer is B's and stays. The installed function
  // remains in place, and with a null pointer it answers False.
  if (gAddressLookupModule == &DM) gAddressLookupModule = nullptr;
}
