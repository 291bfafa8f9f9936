#include "foundation/HtmlRegExprRoutines.h"

#include <QRegularExpression>

#include "foundation/AsciiCase.h"
#include "foundation/HtmlRoutines.h"

namespace {

// Patterns run with "." matching line breaks too, as all of these expect.
QRegularExpression Pattern(const QString& pattern, QRegularExpression::PatternOptions extra = {}) {
  return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption | extra);
}

// Every match of Re in S removed.
QString RemoveMatches(const QString& S, const QRegularExpression& re) {
  QString r = S;
  return r.remove(re);
}

const QString kPersonalizationFieldPattern = QStringLiteral(
    "%(FIELD:.*|COLUMN:.*|FULLNAME|FIRSTNAME|LASTNAME|COMPANY|EMAIL|POSTALADDRESS|MEMBERID|RESULT|RESULTINENGLISH|"
    "GROUP|DATE.*|CurrentDay.*|CurrentMonth.*|CurrentYear.*|DateCode.*|READ_FROM_FILE:.*|GROUP_JOIN_DATE:.*|"
    "RANDOM:.*|SENDEREMAIL|SENDERNAME|Signature|EMAIL_USER_NAME|EMAIL_DOMAIN_NAME)"
    "(|.TICASE|.UPCASE|.LOCASE|.ENC|.LINK|.ENC.LINK|.LINK.ENC)%");

struct TFieldSuffix {
  const char* text;
  int bit;
};
constexpr TFieldSuffix kFieldSuffixes[] = {
    {".ENC", fmEnc}, {".LINK", fmLink}, {".TICASE", fmTiCase}, {".UPCASE", fmUpCase}, {".LOCASE", fmLoCase},
};

}  // namespace

void FindHtmlImageRefs(const QString& Html, QStringList* List, bool Images, bool BodyBackgrounds,
                       bool TableBackgrounds, bool Unquoted, QString& FirstRef) {
  struct TRefPattern {
    const char* pattern;
    bool active;
  };
  const TRefPattern patterns[] = {
      {R"((?i)<img\s[^>]*(src)\s*=\s*(")([^"]*)\2[^>]*>)", Images},
      {R"((?i)<v:imagedata\s[^>]*(src)\s*=\s*(")([^"]*)\2[^>]*>)", Images},
      {R"((?i)<img\s[^>]*(src)\s*=(\s*)([^\s">]*)\2[^>]*>)", Images && Unquoted},
      {R"((?i)<(body)\s[^>]*background\s*=\s*(")([^"]*)\2[^>]*>)", BodyBackgrounds},
      {R"((?i)<(table|td)\s[^>]*background\s*=\s*(")([^"]*)\2[^>]*>)", TableBackgrounds},
      {R"((?i)<(body)\s[^>]*background\s*=(\s*)([^\s">]*)\2[^>]*>)", BodyBackgrounds && Unquoted},
  };
  FirstRef.clear();
  QStringList found;
  for (const auto& p : patterns) {
    if (!p.active) continue;
    for (auto it = Pattern(QString::fromLatin1(p.pattern)).globalMatch(Html); it.hasNext();) {
      const QString ref = it.next().captured(3);
      if (ref.isEmpty()) continue;
      found << ref;
      if (FirstRef.isEmpty()) FirstRef = ref;
    }
  }
  if (List) *List << found;
}

void GetHtmlImageRefs(const QString& Html, QStringList* List, bool Unquoted) {
  QString first;
  FindHtmlImageRefs(Html, List, true, true, true, Unquoted, first);
}

QString GetHtmlBodyBackground(const QString& Html, bool Unquoted) {
  QString first;
  FindHtmlImageRefs(Html, nullptr, false, true, false, Unquoted, first);
  return first;
}

int GetFieldModifierFlags(const QString& FieldText) {
  const QString t = FieldText + QLatin1Char('%');
  int flags = 0;
  for (const auto& s : kFieldSuffixes) {
    const QString suffix = QLatin1String(s.text);
    if (AsciiIndexOf(t, suffix + QLatin1Char('%')) >= 0 || AsciiIndexOf(FieldText, suffix + QLatin1Char('.')) >= 0)
      flags |= s.bit;
  }
  return flags;
}

QString RemoveFieldModifiers(const QString& FieldText) {
  if (GetFieldModifierFlags(FieldText) == 0) return FieldText;
  const bool appended = !FieldText.endsWith(QLatin1Char('%'));
  QString r = appended ? FieldText + QLatin1Char('%') : FieldText;
  while (GetFieldModifierFlags(r) != 0) {
    const QString before = r;
    for (const auto& s : kFieldSuffixes) {
      const QString suffix = QLatin1String(s.text);
      r = AsciiReplaceAll(r, suffix + QLatin1Char('%'), QStringLiteral("%"));
      r = AsciiReplaceAll(r, suffix + QLatin1Char('.'), QStringLiteral("."));
    }
    if (r == before) break;
  }
  if (appended) r.chop(1);
  return r;
}

void ExtractEmailAddresses(const QString& Text, QStringList& List, bool IncludeUIDs) {
  static const QRegularExpression address(QStringLiteral(R"([_a-zA-Z\d\-\.]+@([_a-zA-Z\d\-]+(\.[_a-zA-Z\d\-]+)+))"));
  static const QRegularExpression uid(QStringLiteral(R"((?i)UID([\d]+))"));
  for (auto it = address.globalMatch(Text); it.hasNext();) List << it.next().captured(0);
  if (IncludeUIDs)
    for (auto it = uid.globalMatch(Text); it.hasNext();) List << it.next().captured(0);
}

bool ExtractPersonalizationFields(const QString& Text, QStringList* List, bool Normalize) {
  static const QRegularExpression field =
      Pattern(kPersonalizationFieldPattern,
              QRegularExpression::CaseInsensitiveOption | QRegularExpression::InvertedGreedinessOption);
  auto it = field.globalMatch(Text);
  if (!it.hasNext()) return false;
  while (List && it.hasNext()) {
    const QString match = it.next().captured(0);
    *List << (Normalize ? RemoveFieldModifiers(match) : match);
  }
  return true;
}

QString ReplaceRegExprGroup1(const QString& Pattern, const QString& S, const QString& Replacement) {
  const QRegularExpression re = ::Pattern(Pattern);
  QString r = S;
  for (;;) {
    const auto m = re.match(r);
    if (!m.hasMatch() || m.capturedStart(1) < 0) break;
    const QString next = r.left(m.capturedStart(1)) + Replacement + r.mid(m.capturedEnd(1));
    if (next == r) break;  // a replacement that keeps the match would never end
    r = next;
  }
  return r;
}

QString UnescapeAmpInUrls(const QString& Html) {
  return ReplaceRegExprGroup1(QStringLiteral(R"(http[s]?://\S*?&(amp;))"), Html, QString());
}

QString RemoveMsoStyles(const QString& Html) {
  static const QRegularExpression msoStyles =
      Pattern(QStringLiteral(R"(;? ?mso-[^"'>]+| ?style="mso-[^>]+| lang=[a-zA-Z]{2}-[a-zA-Z]{2})"),
              QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression msoClasses =
      Pattern(QStringLiteral(R"( class=Mso[^\s>"']*)"), QRegularExpression::CaseInsensitiveOption);
  static const QString kMarginStyle = QStringLiteral("style=\"MARGIN: 0cm 0cm 0pt; TEXT-AUTOSPACE: \"");

  QString r = RemoveMatches(Html, msoStyles);
  if (!r.contains(QStringLiteral(".MsoNormal"))) r = RemoveMatches(r, msoClasses);
  r = AsciiReplaceAll(r, QLatin1Char(' ') + kMarginStyle, QString());
  r = AsciiReplaceAll(r, QLatin1Char('\n') + kMarginStyle, QStringLiteral("\n"));
  return r;
}

bool HasOfficeMarkup(const QString& Html) { return Html.contains(QStringLiteral("<o:p>")); }

QString SetHtmlTitle(const QString& Html, const QString& Title) {
  QString r = Html;
  if (HasHtmlTitleTag(Html))
    return r.replace(QStringLiteral("<TITLE></TITLE>"), QStringLiteral("<title>") + Title + QStringLiteral("</title>"));
  return r.replace(QStringLiteral("<HEAD>"), QStringLiteral("<HEAD><TITLE>") + Title + QStringLiteral("</TITLE>"));
}

QString ReplaceHtmlStyles(const QString& Html, const QString& Style) {
  static const QRegularExpression styleBlock =
      Pattern(QStringLiteral("<style.*?</style>"), QRegularExpression::CaseInsensitiveOption);
  QString r = RemoveMatches(Html, styleBlock);
  if (!Style.isEmpty()) r.replace(QStringLiteral("<HEAD>"), QStringLiteral("<HEAD>\r\n") + Style);
  return r;
}
