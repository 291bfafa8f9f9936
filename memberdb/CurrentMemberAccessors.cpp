/*
 * Reads and writes the member record on which the members table stands, together with the columns
 * derived from it. The getters read the current row, so the caller positions the table first.
 * Setters without an Edit parameter only assign fields and leave Edit and Post to the caller;
 * those with one can wrap the change in an edit of their own through WriteRecord. Values that
 * belong together, such as Mobile and MobileRaw, go through one helper so that they stay in step.
 * UpdateFieldOfEmailAddress finds its rows by address in SQL instead and needs no position.
 */
#include "memberdb/CurrentMemberAccessors.h"

#include <QDate>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextRoutines.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString Text(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(Name)->AsString(); }

int Integer(TLORNEXTable& Table, const char* Name) { return Table.FieldByName(Name)->AsInteger(); }

// The declared size of a field of the members table.
int MemberFieldSize(const char* Name) {
  static const TListTableSpec* Members = FindListTable(QStringLiteral("qvt_main.dat"));
  for (const TListFieldSpec& Field : Members->Fields)
    if (qstrcmp(Field.Name, Name) == 0) return Field.Size;
  return 0;
}

// Runs Write on the record, with Edit inside an edit of its own that is
// posted, or cancelled when anything fails.
template <class TWrite>
void WriteRecord(TLORNEXTable& Table, bool Edit, TWrite Write) {
  // Without Edit the table must already be in edit or insert state, and the caller posts or
  // cancels.
  if (!Edit) {
    Write();
    return;
  }
  Table.Edit();
  try {
    Write();
    Table.Post();
  } catch (...) {
    // Leaves the edit state before the error goes on, so a half-written record is not posted
    // later.
    Table.Cancel();
    throw;
  }
}

void WriteMobile(TLORNEXTable& Main, const QString& Mobile) {
  SetTextField(Main, "Mobile", Mobile);
  // MobileRaw holds digits alone, so it must change with Mobile or searches and sorting would use
  // the old number.
  SetTextField(Main, "MobileRaw", MobileSearchText(Mobile));
}

void WriteBirthday(TLORNEXTable& Main, TDateTime Date) {
  SetDateTimeField(Main, "Birthday", Date);
  // Month x 100 + day, so 14 March is 314; the birthday greetings select on this column and not on
  // Birthday.
  Main.FieldByName("BirthMonthDay")->SetAsInteger(GetMonthDay(Date));
}

// Whole calendar months from From to To; 0 when From is unknown or later.
int WholeMonthsBetween(TDateTime From, TDateTime To) {
  const QDate A = DateOfDateTime(From), B = DateOfDateTime(To);
  if (From <= 0 || !A.isValid() || !B.isValid() || A > B) return 0;
  int Months = (B.year() - A.year()) * 12 + B.month() - A.month();
  // The last month counts only once its day is reached: 15 March 2023 to 14 May 2024 gives 12 + 2
  // = 14, then 13 because 14 is below 15.
  if (B.day() < A.day()) --Months;
  return Months;
}

// Picks the number by which star levels are given. The level and the status text both measure
// through here, so they agree; a criterion outside 1 to 4 uses AdminSentCount.
int StarMeasure(TLORNEXTable& Main, int Criteria) {
  switch (Criteria) {
    case 1: return Integer(Main, "UserSentCount");
    case 2: return WholeMonthsBetween(DateTimeField(Main, "RecordDate"), CurrentDateTime());
    case 3: return Integer(Main, "ActivityCount");
    case 4: return Integer(Main, "ClickCount");
    default: return Integer(Main, "AdminSentCount");
  }
}

}  // namespace

int GetCurrentMemberID(TdmML& DM) { return Integer(*DM.tblMain, "Index"); }

QString GetCurrentMemberUID(TdmML& DM) { return QStringLiteral("UID%1").arg(GetCurrentMemberID(DM)); }

TSmtpAddress GetCurrentMemberAddress(TdmML& DM) {
  return TSmtpAddress{Text(*DM.tblMain, "FullName"), Text(*DM.tblMain, "Email")};
}

QString GetCurrentMemberCaption(TdmML& DM) {
  const QString Email = Text(*DM.tblMain, "Email");
  return Email.isEmpty() ? Text(*DM.tblMain, "FullName") : Email;
}

TQVTAddress GetCurrentMemberAddressRecord(TdmML& DM) {
  TLORNEXTable& Main = *DM.tblMain;
  return MakeQVTAddress(Text(Main, "FirstName"), Text(Main, "LastName"), Text(Main, "Company"), Text(Main, "Address"),
                        Text(Main, "City"), Text(Main, "State"), Text(Main, "ZIP"), Text(Main, "Country"),
                        Text(Main, "Phone"), Text(Main, "Fax"), Text(Main, "Mobile").trimmed(), Text(Main, "Title"),
                        DateTimeField(Main, "Birthday"), Text(Main, "Sex"));
}

QString GetCurrentMemberMobile(TdmML& DM) { return Text(*DM.tblMain, "Mobile").trimmed(); }

TDateTime GetCurrentMemberBirthday(TdmML& DM) { return DateTimeField(*DM.tblMain, "Birthday"); }

void SetCurrentMemberBirthday(TdmML& DM, TDateTime Date) { WriteBirthday(*DM.tblMain, Date); }

void SetCurrentMemberModified(TdmML& DM) { SetDateTimeField(*DM.tblMain, "ModifyDate", CurrentDateTime()); }

void SetCurrentMemberMobile(TdmML& DM, const QString& Mobile) { WriteMobile(*DM.tblMain, Mobile); }

QString MobileSearchText(const QString& Mobile) {
  QString Digits = DigitsOnly(Mobile);
  const int Size = MemberFieldSize("MobileRaw");
  // Cuts from the front, so the end of the number survives: with a size of 10, 1234567890123
  // becomes 4567890123.
  if (Digits.length() > Size) Digits.remove(0, Digits.length() - Size);
  return Digits;
}

void SetCurrentMemberEmail(TdmML& DM, const QString& Email, bool Edit) {
  TLORNEXTable& Main = *DM.tblMain;
  // With Edit an unchanged address writes nothing, so ModifyDate keeps its value. Without Edit the
  // fields are written regardless.
  if (Edit && SameEmailAddress(Text(Main, "Email"), Email)) return;
  const QString Trimmed = Email.trimmed();
  WriteRecord(Main, Edit, [&] {
    SetTextField(Main, "Email", Trimmed);
    // Domain and TLD are derived from the address, so writing Email without them would leave them
    // out of step.
    SetTextField(Main, "Domain", GetEmailDomain(Trimmed, true, true).toUpper());
    SetTextField(Main, "TLD", GetEmailDomainSuffix(Trimmed, true).toUpper());
    SetCurrentMemberModified(DM);
  });
}

// With OverwriteEmpty, empty values clear the stored ones; without it they are skipped. When Edit
// is set, everything up to the notes is one edit, posted or cancelled as a whole; the custom
// fields follow separately.
void SetCurrentMemberFields(TdmML& DM, const QString& FullName, const TQVTAddress& Details, bool Edit,
                            bool OverwriteEmpty, const QString& Notes, const QStringList* CustomFields,
                            const QString& Language) {
  TLORNEXTable& Main = *DM.tblMain;
  WriteRecord(Main, Edit, [&] {
    QString Full = FullName, First = Details.FirstName, Last = Details.LastName;
    MemberRecords::CompleteMemberNames(Full, First, Last);
    const auto Write = [&](const char* Name, const QString& Value) {
      if (OverwriteEmpty || !Value.isEmpty()) SetTextField(Main, Name, Value);
    };
    // The three names go together, so a new full name does not end up beside an old first or last
    // name.
    if (OverwriteEmpty || !Full.isEmpty()) {
      SetTextField(Main, "FullName", Full);
      SetTextField(Main, "FirstName", First);
      SetTextField(Main, "LastName", Last);
    }
    Write("Company", Details.Company);
    // One filled part writes all four, empty ones included: a city given alone clears the old
    // street, state and ZIP, which would otherwise be mixed with it.
    if (OverwriteEmpty || !Details.Address.isEmpty() || !Details.City.isEmpty() || !Details.State.isEmpty() ||
        !Details.ZIP.isEmpty()) {
      SetTextField(Main, "Address", Details.Address);
      SetTextField(Main, "City", Details.City);
      SetTextField(Main, "State", Details.State);
      SetTextField(Main, "ZIP", Details.ZIP);
    }
    QString Country = Details.Country, GuessedLanguage = Language;
    // The guess is given the Email already in the record, so a new address has to be set before
    // this call.
    MemberRecords::GuessMemberCountry(TSmtpAddress{Full, Text(Main, "Email")}, Country, GuessedLanguage);
    // The test is on the country that was passed in, not on the guess: without OverwriteEmpty a
    // merely guessed country is not stored.
    if (OverwriteEmpty || !Details.Country.isEmpty()) SetTextField(Main, "Country", Country);
    if (OverwriteEmpty || !Language.isEmpty())
      SetTextField(Main, "Language", MemberRecords::LanguageNameToCode(GuessedLanguage));
    Write("Phone", Details.Phone);
    Write("Fax", Details.Fax);
    Write("Title", Details.Title);
    if (OverwriteEmpty || !Details.Mobile.isEmpty()) WriteMobile(Main, Details.Mobile);
    if (OverwriteEmpty || Details.Birthday > 0) WriteBirthday(Main, Details.Birthday);
    Write("Sex", Details.Gender);
    SetCurrentMemberModified(DM);
    Write("Comments", Notes);
  });
  if (!CustomFields) return;
  // Custom fields are written after the member's own edit has been posted, which happens here only
  // with Edit.
  if (!Edit) throw EError(QStringLiteral("No edit call to SetCustomFieldsOfCurrentUser!"));
  MemberRecords::SetCustomFieldsOfCurrentUser(DM, *CustomFields, OverwriteEmpty);
}

TSmtpAddress GetLookupMemberAddress(TdmML& DM) {
  return TSmtpAddress{Text(*DM.tblMain_LookUp, "FullName"), Text(*DM.tblMain_LookUp, "Email")};
}

void SetMainIndexByKind(TdmML& DM, int Kind) {
  static const char* const Fields[] = {"Email", "Domain",  "TLD",      "FullName",      "LastName",  "Company",
                                       "City",  "State",   "Country",  "Language",      "BirthMonthDay", "MobileRaw"};
  // Kind counts from 1: 1 is Email, 12 is MobileRaw. Other values leave the index as it is.
  if (Kind >= 1 && Kind <= 12) SetMainIndexFieldNames(DM, QString::fromLatin1(Fields[Kind - 1]));
}

void SetMainIndexFieldNames(TdmML& DM, const QString& Names) {
  if (DM.tblMain->IndexFieldNames().compare(Names, Qt::CaseInsensitive) != 0) DM.tblMain->SetIndexFieldNames(Names);
}

int GetCurrentMemberStarLevel(TdmML& DM) {
  const TMemberRecordServices& S = MemberRecordServices();
  const int Measure = StarMeasure(*DM.tblMain, S.StarStatusCriteria);
  // The highest threshold is tested first. With thresholds of 10, 50 and 100, a measure of 60
  // fails the first test, passes the second and gives 2; a measure equal to a threshold reaches
  // it.
  if (Measure >= S.StarStatus3Star) return 3;
  if (Measure >= S.StarStatus2Star) return 2;
  if (Measure >= S.StarStatus1Star) return 1;
  return 0;
}

QString GetCurrentMemberStarStatusText(TdmML& DM) {
  static const char* const Levels[] = {"None", "Star", "Double Star", "Super Star"};
  const int Criteria = MemberRecordServices().StarStatusCriteria;
  const char* Format = "Has been sent %1 messages";
  switch (Criteria) {
    case 1: Format = "Member has sent %1 messages"; break;
    // The measure is whole months, so the text says months.
    case 2: Format = "Member for %1 months"; break;
    case 3: Format = "Member has been active %1 times"; break;
    case 4: Format = "Member has responded %1 times"; break;
    default: break;
  }
  const QString Measure = QString::fromLatin1(Format).arg(StarMeasure(*DM.tblMain, Criteria));
  // Criterion 2 with 14 months and level 1 gives "Star Status: Star (Member for 14 months)".
  return QStringLiteral("Star Status: %1 (%2)").arg(QLatin1String(Levels[GetCurrentMemberStarLevel(DM)]), Measure);
}

// Changes each member row with this address, whatever its case, in one UPDATE. ValueSQL goes into
// the statement as it stands, so the caller must pass a finished SQL literal or expression, with
// text already quoted. The statement sets no other column, so ModifyDate and derived columns do
// not follow.
bool UpdateFieldOfEmailAddress(TdmML& DM, const TSmtpAddress& Address, const QString& Field, const QString& ValueSQL) {
  const QString Email = GetSmtpAddressEmail(Address);
  // An empty address would match every member without one.
  if (Email.isEmpty()) return false;
  // The field name may come from outside (list mail, remote administration).
  if (!IsMemberFieldName(Field) || !DM.tblMain->FindField(Field)) {
    AddToDebugLog(QStringLiteral("UpdateFieldOfEmailAddress"), "Unknown field: " + Field);
    return false;
  }
  try {
    const QString SQL = QStringLiteral("UPDATE %1 set %2=%3 WHERE UPPER(%4) = %5")
                            .arg(DM.SqlTableName(*DM.tblMain), SqlName(Field), ValueSQL, SqlName("Email"),
                                 SqlText(Email.toUpper()));
    return DM.ExecuteSQLQuery(SQL, nullptr, 0, QString(), QString(), false) == TSqlResult::Done;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("UpdateFieldOfEmailAddress"), "Error: " + ExceptionMessage(e));
    return false;
  }
}

TSmtpAddress GetCurrentPendingAddress(TdmML& DM) {
  return TSmtpAddress{Text(*DM.tblPending, "FullName"), Text(*DM.tblPending, "Email")};
}

// Assigns the two fields only; the pending table must already be in edit or insert state, and the
// caller posts.
void SetCurrentPendingAddress(TdmML& DM, const TSmtpAddress& Address) {
  SetTextField(*DM.tblPending, "Email", GetSmtpAddressEmail(Address));
  SetTextField(*DM.tblPending, "FullName", Address.Name);
}
