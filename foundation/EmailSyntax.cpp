#include "foundation/EmailSyntax.h"

#include <array>

#include "foundation/AsciiCase.h"

namespace {

constexpr int kMaxAddressLength = 80;
constexpr int kMaxUserNameLength = 64;

bool IsAsciiAlnum(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

bool IsLocalPartChar(QChar c) {
  return IsAsciiAlnum(c) || QStringView(u"$%&'+-./=@_").contains(c);
}

bool IsDomainChar(QChar c) { return IsAsciiAlnum(c) || c == u'-' || c == u'.' || c == u'@'; }

// The rules in their fixed order; Position is set only for codes 5 and 10.
int FirstBrokenRule(const QString& address, int& position) {
  if (address.isEmpty()) return 2;
  if (address.size() > kMaxAddressLength) return 12;
  const qsizetype at = address.indexOf(u'@');
  if (at < 0) return 1;
  const QString local = address.left(at);
  const QString domain = address.mid(at + 1);
  const int domainStart = static_cast<int>(at) + 2;  // 1-based position of domain[0]
  if (local.isEmpty()) return 6;
  if (domain.isEmpty()) return 7;
  const auto fail = [&position](int pos) {
    position = pos;
    return 5;
  };

  for (qsizetype i = 0; i < local.size(); ++i)
    if (!IsLocalPartChar(local[i])) return fail(static_cast<int>(i) + 1);
  for (qsizetype i = 0; i < domain.size(); ++i)
    if (!IsDomainChar(domain[i])) return fail(domainStart + static_cast<int>(i));

  if (local.size() > kMaxUserNameLength) return 3;

  if (local.startsWith(u'.')) return fail(1);
  if (local.endsWith(u'.')) return fail(static_cast<int>(local.size()));
  const qsizetype doubleDot = local.indexOf(u"..");
  if (doubleDot >= 0) return fail(static_cast<int>(doubleDot) + 1);

  if (domain.startsWith(u'.')) return fail(domainStart);
  if (domain.endsWith(u'.')) return fail(domainStart + static_cast<int>(domain.size()) - 1);

  // Labels before a dot must not begin or end with "-"; the last label is
  // not checked here.
  qsizetype labelStart = 0;
  for (qsizetype i = 0; i < domain.size(); ++i) {
    if (domain[i] == u'.') {
      if (i + 1 < domain.size() && domain[i + 1] == u'.') return fail(domainStart + static_cast<int>(i));
      if (domain[labelStart] == u'-') return fail(domainStart + static_cast<int>(labelStart));
      if (domain[i - 1] == u'-') return fail(domainStart + static_cast<int>(i) - 1);
      labelStart = i + 1;
    } else if (domain[i] == u'@') {
      position = domainStart + static_cast<int>(i);
      return 10;
    }
  }
  if (!domain.contains(u'.')) return 8;
  if (IsEmbeddedImageReference(address)) return 11;
  return 0;
}

}  // namespace

bool CheckEmailAddressSyntax(const QString& Address, int& ErrorCode, int& Position) {
  try {
    int position = Position;
    const int code = FirstBrokenRule(Address, position);
    if (code == 0) return true;
    ErrorCode = code;
    Position = position;
    return false;
  } catch (...) {
    ErrorCode = -1;
    return false;
  }
}

bool IsValidEmailAddressSyntax(const QString& Address) {
  int code = 0;
  int position = 0;
  return CheckEmailAddressSyntax(Address, code, position);
}

QString GetEmailSyntaxErrorText(int Code) {
  static const std::array<const char*, 13> kTexts = {
      "Unknown error occured!",
      "Address does not contain an @ symbol",
      "Data too small",
      "User name part is too long!",
      "Domain name part is too long",
      "Address contains an invalid character",
      "Address does not contain a user name part",
      "Address does not contain a domain name part",
      "The domain TLD part is missing (.com, .net, etc)",
      "Address has an invalid general domain",
      "Address contains too many @ symbols",
      "Address appears to be an embedded image reference",
      "Address is too long",
  };
  if (Code < 0 || Code >= static_cast<int>(kTexts.size())) return QStringLiteral("Invalid error code!");
  return QString::fromLatin1(kTexts[static_cast<size_t>(Code)]);
}

bool IsEmbeddedImageReference(const QString& Address) {
  if (!AsciiStartsWith(Address, QStringLiteral("IMAGE"))) return false;
  for (const char* ext : {"GIF@", "JPG@", "PNG@"})
    if (AsciiIndexOf(Address, QString::fromLatin1(ext)) >= 0) return true;
  return false;
}
