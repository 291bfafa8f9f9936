#include "messages/PersonalizationFields.h"

#include <QRegularExpression>

#include "foundation/AsciiCase.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/TrimRoutines.h"
#include "messages/MergeServices.h"

namespace {

struct TNamedPlaceholder {
  const char* Name;
  const char* Placeholder;
};

constexpr TNamedPlaceholder kPlaceholders[] = {
    {"Email", "%Email%"},
    {"FullName", "%FullName%"},
    {"FirstName", "%FirstName%"},
    {"LastName", "%LastName%"},
    {"Company", "%Company%"},
    {"Index", "%MemberID%"},
    {"SENDEREMAIL", "%SenderEmail%"},
    {"SENDERNAME", "%SenderName%"},
    {"Signature", "%Signature%"},
    {"DATE", "%Date%"},
    {"CurrentDay", "%CurrentDay%"},
    {"CurrentMonth", "%CurrentMonth%"},
    {"CurrentYear", "%CurrentYear%"},
    {"DateCode", "%DateCode%"},
    {"RESULT", "%Result%"},
    {"RESULTINENGLISH", "%ResultInEnglish%"},
    {"GROUP", "%Group%"},
    {"SUCCESS", "%SUCCESS%"},
    {"EMAIL_USER_NAME", "%Email_User_Name%"},
    {"EMAIL_DOMAIN_NAME", "%Email_Domain_Name%"},
    {"PostalAddress", "%PostalAddress%"},
};

// In the order in which they are tried: "%Date%" before "%DateCode%".
struct TDateName {
  const char* Stem;  // the name in capitals without its closing "%"
  int Kind;
};
constexpr TDateName kDatePlaceholders[] = {
    {"%DATE", dpkDate},
    {"%DATECODE", dpkDateCode},
    {"%CURRENTDAY", dpkCurrentDay},
    {"%CURRENTMONTH", dpkCurrentMonth},
    {"%CURRENTYEAR", dpkCurrentYear},
};

constexpr const char* kComputedNames[] = {
    "%SenderName%", "%SenderEmail%", "%Signature%", "%Result%", "%ResultInEnglish%", "%Email_User_Name%",
    "%Email_Domain_Name%",
};

}  // namespace

QString FieldNameToPlaceholder(const QString& FieldName) {
  for (const auto& p : kPlaceholders)
    if (SameText(FieldName, QLatin1String(p.Name))) return QLatin1String(p.Placeholder);
  return QLatin1String("%Field:") + TrimStr(ReplaceAllChars(FieldName, u' ', u'_')) + QLatin1Char('%');
}

QString PlaceholderToFieldName(const QString& Placeholder) {
  const QString trimmed = TrimStr(Placeholder);
  QString name = trimmed;
  if (AsciiStartsWith(name, QStringLiteral("%Field:")))
    name.remove(0, 7);
  else if (AsciiStartsWith(name, QStringLiteral("%Column:")))
    name.remove(0, 8);
  if (name.startsWith(u'%')) name.remove(0, 1);
  if (name.endsWith(u'%')) name.chop(1);
  name = RemoveFieldModifiers(name);
  if (SameText(name, QStringLiteral("MemberID"))) return QStringLiteral("Index");
  if (!SameText(trimmed, QStringLiteral("%Email_User_Name%")) && !SameText(trimmed, QStringLiteral("%Email_Domain_Name%")))
    name.replace(u'_', u' ');
  return name;
}

bool GetDatePlaceholderKind(const QString& Placeholder, int& Kind) {
  const QString upper = AsciiUpper(Placeholder);
  for (const auto& d : kDatePlaceholders) {
    const QLatin1String stem(d.Stem);
    if (!upper.startsWith(stem) || upper.size() <= stem.size()) continue;
    const QChar next = upper[stem.size()];
    if ((next == u'%' && upper.size() == stem.size() + 1) || next == u'+' || next == u'-') {
      Kind = d.Kind;
      return true;
    }
  }
  return false;
}

QString DateFieldName(const QString& Placeholder) {
  static const QRegularExpression offset(QStringLiteral("[+-][0-9]+[hdwmy]$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return PlaceholderToFieldName(Placeholder).remove(offset);
}

bool IsDateValueField(const QString& Placeholder) {
  return ContainsText(QStringLiteral("Date%"), Placeholder) || ContainsText(QStringLiteral("Date+"), Placeholder) ||
         ContainsText(QStringLiteral("Date-"), Placeholder) || CustomFieldTypeOf(DateFieldName(Placeholder)) == 10;
}

bool IsReadFromFileField(const QString& Placeholder) {
  return AsciiStartsWith(Placeholder, QStringLiteral("%Read_From_File:"));
}
bool IsRandomField(const QString& Placeholder) { return AsciiStartsWith(Placeholder, QStringLiteral("%Random:")); }
bool IsGroupJoinDateField(const QString& Placeholder) {
  return AsciiStartsWith(Placeholder, QStringLiteral("%Group_Join_Date:"));
}

bool IsComputedField(const QString& Placeholder) {
  int kind = 0;
  if (!AsciiStartsWith(Placeholder, QStringLiteral("%Column:")) && GetDatePlaceholderKind(Placeholder, kind))
    return true;
  for (const char* name : kComputedNames)
    if (SameText(Placeholder, QLatin1String(name))) return true;
  return IsReadFromFileField(Placeholder) || IsGroupJoinDateField(Placeholder) || IsRandomField(Placeholder);
}

bool ListHasPersonalizationFields(const QStringList& Lines) {
  if (!Lines.join(QStringLiteral("\r\n")).contains(u'%')) return false;
  for (const QString& line : Lines)
    if (HasPersonalizationFields(line)) return true;
  return false;
}

QString LineBreaksToPipes(const QString& S) { return ReplaceLineBreaks(S, QStringLiteral("|")); }

QString EncodeLineSeparators(const QString& S, bool IsHTML) {
  if (!S.contains(u'|')) return S;
  QString r = S;
  return r.replace(u'|', IsHTML ? QStringLiteral("<BR>") : QStringLiteral("\r\n"));
}
