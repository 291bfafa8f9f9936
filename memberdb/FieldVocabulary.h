#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TdmML;

// The one vocabulary of member fields that the pickers, searches, list
// commands and personalization share: captions and aliases, the ordered
// field list, value kinds, images, display values and values by name.
// Member-table field names are those of the list table schema.

// The field name of a caption or alias (see the caption and alias tables of
// FieldVocabulary.cpp); any other text is returned unchanged.
QString GetMainFieldNameFromDisplayName(const QString& DisplayName);

// Option bits of FillFieldList.
enum TFieldListOption : unsigned {
  floGroups = 1, floCounters = 2, floDates = 4, floHistory = 8, floYesNo = 16, floCustomFields = 32,
  floSentMessages = 64, floAnnualBirthday = 128
};

// The field entries in their fixed order, those whose option bits are set;
// Excluded holds positions of fields in their tables (member table, and the
// group table for "Group") that are left out. With a Category only the
// fields of that personalization category are appended (entries already
// present skipped); without one Strings is cleared first. Custom field
// names come from the open database.
void FillFieldList(TdmML& DM, QStringList& Strings, unsigned Options, const QString& Category,
                   const QSet<int>& Excluded, bool TitleIsCommon = false);

// The caption of a member-table field (a non-empty name without blanks), or
// the name itself.
QString GetMemberFieldDisplayName(const QString& FieldName);
// The image beside a field or caption; -1 none.
int GetFieldImageIndex(TdmML& DM, const QString& Name);
// The shown form of a coded value: Sex "Male"/"Female"/'', Language the
// language name, BirthMonthDay "m/dd"; other fields unchanged.
QString GetMemberFieldDisplayValue(const QString& FieldName, const QString& Value);

// Value kinds of GetFieldValueKind.
enum TFieldValueKind {
  fvkUnknown = 0, fvkText = 1, fvkNumber = 2, fvkDate = 3, fvkYesNo = 4, fvkCountry = 5, fvkTopLevelDomain = 6,
  fvkLanguage = 7, fvkGender = 8, fvkGroup = 9, fvkCustomFieldsMemo = 10, fvkCustomField = 11, fvkSentMessage = 12,
  fvkHistoryCode = 13, fvkAnnualDate = 14
};
int GetFieldValueKind(TdmML& DM, const QString& FieldName);

// The value of a field of tblMain's current member by name (any case):
// member fields, "PostalAddress", custom fields; Index as the "UID" address
// unless Plain. Empty names are guessed from the others while
// [Database] GuessFirstLastName is on. An unknown name gives False, or with
// AskWhenUnknown the user's answer whether to continue.
bool GetMemberFieldValue(TdmML& DM, const QString& FieldName, bool Plain, QString& Value, bool AskWhenUnknown);

// False for an empty name; True for "Group", "History" and any member-table
// field (any case).
bool IsMemberFieldName(const QString& Name);
// A field name that came from outside (search fields, list mail, remote
// administration) may enter a statement: a member field or a live custom
// field, never a name with a double quote.
bool IsKnownFieldName(TdmML& DM, const QString& Name);

// The statistics table's field of a period: 0 Date, 2 Month, 3 Quarter,
// 4 Year, else Week.
QString GetStatsPeriodFieldName(int Period);
// The display name of a list table's file name ("Members Table" ...); other
// names unchanged.
QString GetTableDisplayName(const QString& TableName);
