#pragma once

#include <QString>
#include <QStringList>

// Personalization placeholders: "%" + name + "%", names matched without
// regard to case, member-table and custom fields as "%Field:" + name with
// "_" for blanks, recipients-file columns as "%Column:" + n, optional
// modifiers (".ENC", ".LINK", ".TICASE", ".UPCASE", ".LOCASE") and, for
// dates, an offset such as "+7d" before the closing "%".

// Kinds of the date placeholders.
enum TDatePlaceholderKind : int {
  dpkDate = 0,          // "%Date%"
  dpkCurrentDay = 1,    // "%CurrentDay%"
  dpkCurrentMonth = 2,  // "%CurrentMonth%"
  dpkCurrentYear = 3,   // "%CurrentYear%"
  dpkDateCode = 4,      // "%DateCode%"
};

// The placeholder written for a field name ("%FirstName%", "%MemberID%" for
// "Index", "%Field:Web_Site%" for "Web Site").
QString FieldNameToPlaceholder(const QString& FieldName);
// The field name a placeholder stands for, as values are stored under it
// (in capitals): "%Field:Web_Site.UPCASE%" gives "Web Site".
QString PlaceholderToFieldName(const QString& Placeholder);
// The placeholder's value is computed by the merge, not read from the
// recipient's data: dates, sender, signature, results, e-mail parts, file
// contents, group join dates and random numbers.
bool IsComputedField(const QString& Placeholder);
// Whether Placeholder is a date placeholder, with or without an offset, and
// which kind.
bool GetDatePlaceholderKind(const QString& Placeholder, int& Kind);
// The placeholder names a date: it holds "Date%", "Date+" or "Date-" (any
// case), or its field name (DateFieldName) is a custom field of the date type.
bool IsDateValueField(const QString& Placeholder);
// The field name of Placeholder without a date offset: "%Field:Renewal+3d%"
// and "%Field:Renewal.UPCASE%" give "Renewal".
QString DateFieldName(const QString& Placeholder);
// Placeholder begins with "%Read_From_File:" / "%Random:" /
// "%Group_Join_Date:" (any case).
bool IsReadFromFileField(const QString& Placeholder);
bool IsRandomField(const QString& Placeholder);
bool IsGroupJoinDateField(const QString& Placeholder);
// The lines' text holds "%" and one of them holds a personalization field.
bool ListHasPersonalizationFields(const QStringList& Lines);
// Every CR LF as "|", the form in which multi-line values enter value lists.
QString LineBreaksToPipes(const QString& S);
// Every "|" as "<BR>" (IsHTML) or CR LF.
QString EncodeLineSeparators(const QString& S, bool IsHTML);
