/*
 * Holds the rules of a link dialog: it splits an existing address into link, subject and type,
 * checks what was typed, and builds the final href and display text. SetLinkTo fills the state,
 * SyncLinkType derives Type from the text, and GetHref relies on GetAddress for the checks. Since
 * GetAddress judges by the current Type, Type must be up to date before either is called. The
 * defaults are read from and written to one ini section.
 */
#include "messages/editor/LinkRules.h"

#include <QRegularExpression>
#include <QUrl>

#include "foundation/IniRoutines.h"
#include "foundation/MailRoutines.h"

namespace {
const QString kLinkSection = QStringLiteral("Link_Defaults");
const QString kSubjectPart = QStringLiteral("?Subject=");

struct TKnownScheme {
  const char* Prefix;
  TLinkType Type;
};
const TKnownScheme kKnownSchemes[] = {
    {"mailto:", TLinkType::Email}, {"http://", TLinkType::Web}, {"https://", TLinkType::SecureWeb}};

// The length of a known scheme Text begins with, 0 for none.
qsizetype KnownSchemeLength(const QString& Text) {
  for (const TKnownScheme& s : kKnownSchemes)
    if (Text.startsWith(QLatin1String(s.Prefix), Qt::CaseInsensitive)) return qstrlen(s.Prefix);
  return 0;
}

// Text begins with a scheme other than the known ones ("javascript:",
// "file:", "ftp://"). A host name with a port ("www.example.com:8080")
// holds a dot before its colon and is no scheme.
bool HasOtherScheme(const QString& Text) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]*:"));
  return KnownSchemeLength(Text) == 0 && scheme.match(Text).hasMatch();
}
}  // namespace

TLinkDefaults ReadLinkDefaults(TCustomIniFile& Ini) {
  TLinkDefaults d;
  // A missing key keeps the value a fresh TLinkDefaults holds.
  d.LinkText = ReadIniString(Ini, kLinkSection, QStringLiteral("LinkText"), d.LinkText);
  d.LinkTo = ReadIniString(Ini, kLinkSection, QStringLiteral("LinkTo"), d.LinkTo);
  d.MailToSubject = Ini.ReadString(kLinkSection, QStringLiteral("MailToSubject"), d.MailToSubject);
  return d;
}

void WriteLinkDefaults(TCustomIniFile& Ini, const TLinkDefaults& Defaults) {
  // kSelectedText is the marker UseSelectedText puts in LinkText, not a text of the user's;
  // skipping it leaves the stored key as it was.
  if (Defaults.LinkText != TLinkRules::kSelectedText)
    Ini.WriteString(kLinkSection, QStringLiteral("LinkText"), Defaults.LinkText);
  Ini.WriteString(kLinkSection, QStringLiteral("LinkTo"), Defaults.LinkTo);
  Ini.WriteString(kLinkSection, QStringLiteral("MailToSubject"), Defaults.MailToSubject);
}

QString TLinkRules::TypeCaption(TLinkType Type) {
  switch (Type) {
    case TLinkType::Email: return QStringLiteral("Email Link (mailto:)");
    case TLinkType::SecureWeb: return QStringLiteral("Secure Web Link (https:)");
    default: return QStringLiteral("Web Link (http:)");
  }
}

QString TLinkRules::TypePrefix(TLinkType Type) {
  for (const TKnownScheme& s : kKnownSchemes)
    if (s.Type == Type) return QLatin1String(s.Prefix);
  return QString();
}

TLinkType TLinkRules::TypeOfIndex(int Index) {
  if (Index == 0) return TLinkType::Email;
  if (Index == 2) return TLinkType::SecureWeb;
  // Index 1 and any index out of range, such as -1 for no choice, give Web.
  return TLinkType::Web;
}

void TLinkRules::UseSelectedText() {
  LinkTextEnabled = false;
  LinkText = kSelectedText;
}

void TLinkRules::SetLinkTo(const QString& Href) {
  // "mailto:X?Subject=Hi%20you" leaves "mailto:X" in LinkTo and "Hi you" in MailToSubject, the
  // reverse of what GetHref builds.
  const qsizetype at = Href.indexOf(kSubjectPart, 0, Qt::CaseInsensitive);
  if (at >= 0) {
    MailToSubject = QUrl::fromPercentEncoding(Href.mid(at + kSubjectPart.size()).toUtf8());
    LinkTo = Href.left(at);
  } else {
    LinkTo = Href;
  }
  SyncLinkType();
}

TLinkType TLinkRules::SyncLinkType() {
  // The secure scheme is looked for first, so it wins when the text holds both; a text with
  // neither, even an empty one, becomes Web.
  if (LinkTo.contains(QLatin1String("https://"), Qt::CaseInsensitive)) Type = TLinkType::SecureWeb;
  else if (LinkTo.contains(QLatin1String("mailto:"), Qt::CaseInsensitive)) Type = TLinkType::Email;
  else Type = TLinkType::Web;
  return Type;
}

void TLinkRules::ChangeLinkType(TLinkType NewType) {
  // Type is set first because GetAddress checks against it. An address that does not fit the new
  // type comes back empty, and LinkTo is then the bare prefix.
  Type = NewType;
  LinkTo = TypePrefix(NewType) + GetAddress().Value;
}

// Gives the address without its scheme, or an empty Value with an error text. An empty link gives
// both empty: nothing entered is not an error here.
TLinkRules::TResult TLinkRules::GetAddress() const {
  const QString text = LinkTo.trimmed();
  if (HasOtherScheme(text)) return {QString(), kOtherScheme};
  QString address = text;
  if (const qsizetype known = KnownSchemeLength(text)) {
    address = text.mid(known);
  } else {
    // Without a known scheme, a leading "//" is dropped too: "//host" gives "host".
    const qsizetype slashes = text.indexOf(QLatin1String("//"));
    if (slashes >= 0) address = text.mid(slashes + 2);
  }
  if (Type != TLinkType::Email) {
    if (address.contains(u'@')) return {QString(), kEmailForWebLink};
  } else if (!address.isEmpty() && !IsEmailLike(address)) {
    return {QString(), kInvalidEmail};
  }
  return {address, QString()};
}

TLinkRules::TResult TLinkRules::GetHref() const {
  const TResult address = GetAddress();
  // Covers a refused address and an empty one alike; returning the result unchanged keeps the
  // error text for the caller.
  if (address.Value.isEmpty()) return address;
  if (Type != TLinkType::Email) {
    // A web address keeps the web scheme it was typed with; one typed
    // without a scheme gets the type's.
    const QString text = LinkTo.trimmed();
    const bool typedWeb = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                          text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // A "mailto:" left before a plain host under a web type is replaced, as only typed web schemes
    // are kept.
    return {typedWeb ? text : TypePrefix(Type) + address.Value, QString()};
  }
  QString href = TypePrefix(TLinkType::Email) + address.Value;
  // Percent-encoding gives pure ASCII, so fromLatin1 loses nothing; "a & b" becomes "a%20%26%20b"
  // and cannot start another mail field.
  if (!MailToSubject.isEmpty()) href += kSubjectPart + QString::fromLatin1(QUrl::toPercentEncoding(MailToSubject));
  return {href, QString()};
}

QString TLinkRules::GetDisplayText() const {
  // Disabled text means the link goes on the selection, so there is no text to give.
  if (!LinkTextEnabled) return QString();
  if (!LinkText.isEmpty()) return LinkText;
  if (Type != TLinkType::Email) return LinkTo;
  const qsizetype at = LinkTo.indexOf(QLatin1String("mailto:"), 0, Qt::CaseInsensitive);
  // 7 is the length of "mailto:"; the reader sees the address without it.
  return at >= 0 ? LinkTo.mid(at + 7) : LinkTo;
}
