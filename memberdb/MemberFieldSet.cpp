/*
 * Sets one field of the current member from a text, with SetCurrentMemberFieldValue as the entry.
 * It deals with the special names first, then replaces a join-date value by its date, then tells
 * custom fields from table columns, and last hands the text to the date or the text writer by
 * column type. Both writers convert dates and numbers before they open the edit, so an unreadable
 * one throws EError with the row untouched.
 */
#include "memberdb/MemberFieldSet.h"

#include <QDate>

#include <cmath>
#include <exception>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "foundation/TodayText.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr const char* JoinDatePrefix = "%Group_Join_Date:";

bool IsWholeNumberType(TFieldType Type) {
  return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftLargeint;
}

bool IsDateType(TFieldType Type) { return Type == ftDate || Type == ftDateTime || Type == ftTimeStamp; }

// A date value as text: "TODAY" with an offset, a date in the short or the
// general form, or ISO; 0 for an empty text.
TDateTime ReadDateValue(const QString& Value) {
  const QString Text = Value.trimmed();
  if (Text.isEmpty()) return 0;
  if (IsTodayText(Text)) return TodayTextToDate(Text);
  // The short form is tried first, so it decides how a text is read that other forms would accept
  // too.
  const QDate Short = QDate::fromString(Text, ShortDateFormat());
  if (Short.isValid()) return EncodeDateTime(Short);
  // Both readers give -1 for an unreadable text, so a date before day zero is refused as well.
  TDateTime Date = StrToDateTimeDefault(Text, -1);
  if (Date < 0) Date = IsoTextToDateTimeDef(Text, -1);
  if (Date < 0) throw EError("Invalid date: " + Text);
  return Date;
}

// The join date a "%Group_Join_Date:" value names; '' when the member is not in that group.
QString JoinDateValue(TdmML& DM, const QString& Value) {
  QString Group = Value.mid(int(qstrlen(JoinDatePrefix))).trimmed();
  // The closing percent sign is optional: "%Group_Join_Date:News%" and the same text without it
  // both name News.
  if (Group.endsWith(u'%')) Group.chop(1);
  const TDateTime Date = GetMemberGroupJoinDate(DM, GetCurrentMemberID(DM), Group.trimmed());
  return Date > 0 ? DateTimeToText(DateOrNow(Date, 0)) : QString();
}

// Takes back the member's last activity: the latest activity history row
// before it becomes the last activity. Nothing changes while LastActivity
// is empty or the history cannot be read.
void TakeBackLastActivity(TdmML& DM) {
  TLORNEXTable& Members = *DM.tblMain;
  const QVariant Current = Members.FieldByName("LastActivity")->AsVariant();
  if (Current.isNull()) return;
  const TDateTime Previous =
      GetLastActivityDate(DM, GetCurrentMemberID(DM), QDateTimeToDateTime(Current.toDateTime()), 0);
  if (Previous < 0) return;
  EditRecord(Members, [Previous](TLORNEXTable& M) {
    // With an earlier activity on record a count of 5 becomes 4, and it does not fall below 0.
    // Without one the date is cleared and the count is set to 0, whatever it was.
    if (Previous >= 1) {
      M.FieldByName("LastActivity")->SetAsVariant(DateTimeToQDateTime(Previous));
      M.FieldByName("ActivityCount")->SetAsInteger(std::max(0, M.FieldByName("ActivityCount")->AsInteger() - 1));
    } else {
      M.FieldByName("LastActivity")->Clear();
      M.FieldByName("ActivityCount")->SetAsInteger(0);
    }
  });
}

void WriteDateField(TdmML& DM, TField& Field, const QString& Value) {
  const TDateTime Date = ReadDateValue(Value);
  EditRecord(*DM.tblMain, [&](TLORNEXTable& M) {
    // The birthday goes through its own setter even for an empty value, where other date fields
    // are cleared.
    if (Field.FieldName().compare(QLatin1String("Birthday"), Qt::CaseInsensitive) == 0)
      SetCurrentMemberBirthday(DM, Date);
    else if (Date > 0)
      Field.SetAsVariant(Field.DataType() == ftDate ? QVariant(DateOfDateTime(Date)) : QVariant(DateTimeToQDateTime(Date)));
    else
      Field.Clear();
    // Marked within the same edit, so that the new value and the modified mark belong to one
    // change of the row.
    SetCurrentMemberModified(DM);
    (void)M;
  });
}

void WriteTextField(TdmML& DM, TField& Field, const QString& Given) {
  const QString Name = Field.FieldName();
  const QString CurrentText = Field.AsString();
  QString Value = Given;
  if (Name.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0) {
    Value = MemberRecords::LanguageNameToCode(Value);
  } else if (Name.compare(QLatin1String("Sex"), Qt::CaseInsensitive) == 0) {
    // Only the first letter counts: "female" is stored as "F", " m" as "M", and anything else
    // empties the field.
    const QChar First = Value.trimmed().isEmpty() ? QChar() : Value.trimmed().at(0).toUpper();
    Value = First == u'F' || First == u'M' ? QString(First) : QString();
  } else {
    // The old text can be built into the new one: with "Smith" stored, "Dr %CURRENT%" gives "Dr
    // Smith". Language and Sex do not take part in this.
    Value.replace(QLatin1String("%CURRENT%"), CurrentText, Qt::CaseInsensitive);
  }
  const QString Trimmed = Value.trimmed();
  // A sign makes the number a change, not a value: on a field holding 10, "+5" gives 15 and "-3"
  // gives 7. A negative number can therefore not be set directly.
  const bool Signed = IsWholeNumberType(Field.DataType()) && (Trimmed.startsWith(u'+') || Trimmed.startsWith(u'-'));
  qint64 Number = 0;
  if (Signed || IsWholeNumberType(Field.DataType())) {
    bool Ok = false;
    Number = (Signed ? Trimmed.mid(1).trimmed() : Trimmed).toLongLong(&Ok);
    // An empty text is no error, as it clears the field below, but a sign without digits is one,
    // and so is a number too large for 64 bits.
    if (!Ok && !(Trimmed.isEmpty() && !Signed)) throw EError("Invalid number: " + Trimmed);
    if (Signed && Trimmed.startsWith(u'-')) Number = -Number;
    if (Signed) Number += Field.AsVariant().toLongLong();
  }
  EditRecord(*DM.tblMain, [&](TLORNEXTable&) {
    // Email and Mobile are written by their own setters instead of straight into the field.
    if (Name.compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0)
      SetCurrentMemberEmail(DM, Value, false);
    else if (Name.compare(QLatin1String("Mobile"), Qt::CaseInsensitive) == 0)
      SetCurrentMemberMobile(DM, Value);
    else if (IsWholeNumberType(Field.DataType()))
      Trimmed.isEmpty() && !Signed ? Field.Clear() : Field.SetAsVariant(Number);
    else
      Field.SetAsString(Value);
    SetCurrentMemberModified(DM);
  });
}

}  // namespace

void SetCurrentMemberFieldValue(TdmML& DM, const QString& FieldName, const QString& Value) {
  // Needs exactly this spelling, unlike the other names, and is handled before the check for a
  // selected member.
  if (FieldName == QLatin1String("History")) {
    AddToCurrentMemberHistory(DM, 14012, Value, 0, CurrentDateTime(), 0);
    return;
  }
  TLORNEXTable& Members = *DM.tblMain;
  if (!Members.Active() || Members.IsEmpty()) throw EError(QStringLiteral("No member selected"));
  // The member's groups are changed through the group-change routines, which this action does not reach.
  if (FieldName.compare(QLatin1String("GROUP"), Qt::CaseInsensitive) == 0)
    throw EError("Error encountered setting group membership for " + Members.FieldByName("Email")->AsString());
  QString Text = Value;
  if (Text.startsWith(QLatin1String(JoinDatePrefix), Qt::CaseInsensitive)) Text = JoinDateValue(DM, Text);
  // A name with a double quote is looked up neither as a column nor as a custom field and ends as
  // an invalid field.
  TField* Field = FieldName.contains(u'"') ? nullptr : Members.FindField(FieldName.trimmed());
  // Calculated and auto-increment columns are not written; such a name is accepted only if a
  // custom field has it too.
  if (!Field || Field->IsCalculated() || Field->DataType() == ftAutoInc) {
    if (FieldName.contains(u'"') || !CustomFieldExists(DM, FieldName)) throw EError("Invalid field: " + FieldName);
    SetCustomFieldValue(DM, GetCustomFieldID(DM, FieldName, false, true, false), Text,
                        GetCustomFieldType(DM, FieldName), cfmSet, QString(), 0);
    return;
  }
  // An empty text skips this test and goes on to WriteDateField, which clears the date but leaves
  // ActivityCount alone.
  if (Field->FieldName().compare(QLatin1String("LastActivity"), Qt::CaseInsensitive) == 0 && !Text.trimmed().isEmpty()) {
    TDateTime Date = -1;
    try {
      // Read here only to recognise the special date that takes an activity back. An unreadable
      // text is let through, because WriteDateField reads it again and its error then reaches the
      // caller.
      Date = ReadDateValue(Text);
    } catch (const EError&) {
    }
    if (std::floor(Date) == TakeBackActivityDate) {
      TakeBackLastActivity(DM);
      return;
    }
  }
  if (IsDateType(Field->DataType()))
    WriteDateField(DM, *Field, Text);
  else
    WriteTextField(DM, *Field, Text);
}
