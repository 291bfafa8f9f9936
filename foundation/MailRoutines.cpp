#include "foundation/MailRoutines.h"

#include "foundation/AsciiCase.h"
#include "foundation/CharSet.h"
#include "foundation/NameRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/TextSplitting.h"
#include "foundation/TrimRoutines.h"

// Entries must be lower case and without blanks, because IsCountryCode splits at the commas and
// compares with a lowered label.
const QString CountryCodeDomains = QStringLiteral(
    "cy,ro,ke,kh,ki,cr,km,kn,kr,ck,cn,kw,rs,ca,kz,rw,ru,za,zm,bz,je,uy,bs,br,jo,us,bh,bo,bn,bb,"
    "ba,jp,gr,ua,eg,ec,et,er,es,pl,in,ph,il,pe,co,pa,id,py,ug,ky,ir,pt,pw,iq,it,pr,sh,sl,sn,sa,"
    "sb,sc,sd,se,hk,gu,sg,sy,sz,st,sv,om,th,ve,tz,vn,vi,pk,fk,fj,fr,ni,ng,nf,re,na,qa,tw,nr,np,"
    "ac,af,ae,ao,al,yu,ar,tj,at,au,ye,mv,mw,mt,mu,tr,mz,tt,mx,my,mg,me,mc,ma,mn,mo,ml,mk,do,dz,"
    "ps,lr,tn,lv,ly,lb,lk,gg,uk,gn,gh,gt,nz");

// The accented entries appear with a capital and with a small accented I
// because upper-casing is ASCII-only.
const QStringList ReadReceiptSubjectPrefixes = {
    QStringLiteral("READ:"),       QStringLiteral("LISEZ:"),       QStringLiteral("LESEN SIE:"),
    QString::fromUtf8("LE\u00CDDO:"), QString::fromUtf8("LE\u00EDDO:"), QStringLiteral("LEIDO:"),
};
const QStringList NotReadReceiptSubjectPrefixes = {
    QStringLiteral("NOT READ:"),        QStringLiteral("DELIVERED:"),
    QStringLiteral("NE LISEZ PAS:"),    QStringLiteral("LESEN SIE NICHT"),
    QString::fromUtf8("NO LE\u00CDDO:"), QString::fromUtf8("NO LE\u00EDDO:"),
    QStringLiteral("NO LEIDO:"),
};

namespace {

const QString kCidPrefix = QStringLiteral("CID//");
const QString kCidSeparator = QStringLiteral("///");

bool IsCountryCode(const QString& label) {
  static const QStringList codes = CountryCodeDomains.split(u',');
  return codes.contains(AsciiLower(label));
}

}  // namespace

// The second percent sign must stand at index 2 or later, so "%a%" counts, but "%%" and "50% off"
// do not.
bool HasPersonalizationFields(const QString& S) {
  const qsizetype first = S.indexOf(u'%');
  return first >= 0 && S.indexOf(u'%', first + 1) >= 2;
}

bool HasBracketedAddress(const QString& S) {
  return (S.contains(u'<') || S.contains(u'[')) && (S.indexOf(u'>') >= 1 || S.indexOf(u']') >= 1);
}

QString CleanEmailAddress(const QString& S) {
  QString s = TrimStr(S);
  if (HasBracketedAddress(s)) {
    s = TextAfter(s, QStringLiteral("<"), false);
    s = TextBefore(s, QStringLiteral(">"), false);
    s = TextAfter(s, QStringLiteral("["), false);
    s = TextBefore(s, QStringLiteral("]"), false);
  }
  if (AsciiStartsWith(s, QStringLiteral("MAILTO:"))) s = DeleteFirstChars(s, 7);
  return TrimStr(s);
}

// A text with "@" is taken for an address, not a name, and gives ''. Callers use that to fall back
// on another source.
QString CleanDisplayName(const QString& S) {
  if (S.contains(u'@')) return QString();
  static const TCharSet blanksAndQuotes(" \"'");
  return TrimChars(S, blanksAndQuotes);
}

QString ExtractDisplayName(const QString& S) {
  if (S.contains(u'<')) return CleanDisplayName(TextBefore(S, QStringLiteral("<"), false));
  if (S.contains(u'[')) return CleanDisplayName(TextBefore(S, QStringLiteral("["), false));
  return QString();
}

QString GetDisplayNameOrEmail(const QString& S) {
  const QString name = ExtractDisplayName(S);
  return name.isEmpty() ? CleanEmailAddress(S) : name;
}

QString CombineNameAndEmail(const QString& Email, const QString& Name) {
  // A blank-only e-mail counts as empty too, so no «Name <>» is ever made.
  const QString email = TrimStr(Email);
  if (email.isEmpty()) return QString();
  // An Email with "<" already carries its own name, and a Name equal to the address would only
  // repeat it, so in both cases Name is left out.
  if (Name.isEmpty() || Email.contains(u'<') || SameText(Name, email)) return email;
  return Name + QStringLiteral(" <") + email + QStringLiteral(">");
}

void NormalizeEmailAndName(QString& Email, QString& Name, bool FormatName) {
  if (!Name.isEmpty()) Name = CleanDisplayName(Name);
  if (Name.isEmpty()) Name = ExtractDisplayName(Email);
  if (FormatName) Name = FormatFullName(ReorderCommaName(Name, true, true));
  Email = CleanEmailAddress(Email);
}

bool IsValidEmailFormat(const QString& S) {
  if (S.isEmpty() || S.indexOf(u'.') < 1 || S.contains(u' ')) return false;
  const qsizetype at = S.indexOf(u'@');
  return at >= 1 && at < S.size() - 1;
}

bool IsEmailLike(const QString& S) {
  return S.size() >= 5 && S.indexOf(u'@') >= 1 && S.indexOf(u'.') >= 1;
}

// An empty S1 equals nothing, not even an empty S2, so two records without an address do not count
// as the same person.
bool SameEmailAddress(const QString& S1, const QString& S2) {
  return !S1.isEmpty() && SameText(CleanEmailAddress(S1), CleanEmailAddress(S2));
}

bool IsX500Address(const QString& S) { return ContainsText(QStringLiteral("/CN="), S); }

QString GetEmailUserName(const QString& S, bool FormatCase) {
  const QString user = TextBefore(CleanEmailAddress(S), QStringLiteral("@"), false);
  return FormatCase ? FixNameCase(user) : user;
}

QString GetEmailDomain(const QString& S, bool KeepSuffix, bool Capitalize) {
  QString domain = TextAfter(S, QStringLiteral("@"), false);
  if (!KeepSuffix) domain = TextBefore(domain, QStringLiteral("."), false);
  if (Capitalize && !domain.isEmpty()) domain[0] = AsciiUpperChar(domain[0]);
  return domain;
}

QString GetEmailDomainSuffix(const QString& S, bool TopLevel) {
  if (TopLevel) {
    QString last = TextAfter(S, QStringLiteral("@"), true);
    QString lastTwo;
    // Each round drops the leading label and keeps the text from before the cut. "shop.co.uk" ends
    // with last "uk" and lastTwo "co.uk", and as "uk" is a listed country, "co.uk" is returned;
    // "x.com" gives "com".
    while (last.contains(u'.')) {
      lastTwo = last;
      last = TextAfter(last, QStringLiteral("."), false);
    }
    if (last.size() == 2 && !lastTwo.isEmpty() && IsCountryCode(last)) return lastTwo;
    return last;
  }
  // Without TopLevel, leading labels go until fewer than 8 characters or no dot remain:
  // "mail.aol.com" stops at "aol.com", while "mail.example.org" shrinks to "org".
  QString domain = GetEmailDomain(S, true, false);
  while (domain.size() >= 8 && domain.contains(u'.')) domain = TextAfter(domain, QStringLiteral("."), false);
  return domain;
}

QString GetLastDomainLabel(const QString& S) {
  const qsizetype dot = S.lastIndexOf(u'.');
  return dot < 0 ? S : S.mid(dot + 1);
}

QString CombineUserAndDomain(const QString& UserAddress, const QString& DomainAddress) {
  return GetEmailUserName(UserAddress, false) + u'@' + GetEmailDomain(DomainAddress, true, false);
}

bool IsDomainWildcard(const QString& S) {
  static const TCharSet blank(" ");
  const QString s = TrimLeftChars(S, blank);
  return s.size() >= 3 && s.startsWith(u"*@");
}

QString MakeDomainWildcard(const QString& S) {
  return QStringLiteral("*@") + GetEmailDomain(S, true, true);
}

bool IsEmailInList(const QString& Email, const QString& CommaList) {
  if (Email.isEmpty() || CommaList.isEmpty()) return false;
  const QString list = u',' + AsciiLower(CommaList) + u',';
  const QString email = AsciiLower(TrimStr(CleanEmailAddress(Email)));
  if (list.contains(u',' + email + u',')) return true;
  return list.contains(u',' + AsciiLower(MakeDomainWildcard(email)) + u',');
}

void SplitCommaText(const QString& S, QStringList& List) {
  List.clear();
  CommaTextToList(List, S, true, true);
}

void ParseAddressWithId(const QString& S, QString& Path, bool& HasId, QString& ContentId) {
  ContentId.clear();
  Path = TrimStr(S);
  // Only a leading prefix marks the form: a plain path that merely holds
  // "CID//" somewhere must come back unchanged.
  HasId = Path.startsWith(kCidPrefix);
  // From here HasId stays true even without a content ID: "CID//a.png" gives the path "a.png" and
  // an empty ContentId, whereas "CID//logo///a.png" gives "a.png" and "logo".
  if (!HasId) return;
  Path = DeleteFirstChars(Path, kCidPrefix.size());
  if (Path.contains(kCidSeparator)) {
    ContentId = TextBefore(Path, kCidSeparator, false);
    Path = TextAfter(Path, kCidSeparator, false);
  }
}

namespace {

struct TAttachmentEntry {
  QString Path;
  bool HasId = false;
  QString ContentId;
};

TAttachmentEntry ParseAttachmentEntry(const QString& S) {
  TAttachmentEntry e;
  ParseAddressWithId(S, e.Path, e.HasId, e.ContentId);
  return e;
}

}  // namespace

QString StripAddressId(const QString& S) { return ParseAttachmentEntry(S).Path; }

QString GetAddressId(const QString& S) { return ParseAttachmentEntry(S).ContentId; }

bool HasAddressId(const QString& S) { return ParseAttachmentEntry(S).HasId; }

// Builds the form ParseAddressWithId reads. Angle brackets around the ID are dropped, so "<logo>"
// and "logo" give the same text. An empty ID leaves out the separator too, and without UseId the
// path comes back untouched.
QString MakeAddressWithId(const QString& Path, bool UseId, const QString& ContentId) {
  if (!UseId) return Path;
  QString id = ContentId;
  if (id.startsWith(u'<')) id.remove(0, 1);
  if (id.endsWith(u'>')) id.chop(1);
  if (id.isEmpty()) return kCidPrefix + Path;
  return kCidPrefix + id + kCidSeparator + Path;
}
