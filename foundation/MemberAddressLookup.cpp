#include "foundation/MemberAddressLookup.h"

#include <utility>

#include "foundation/AsciiCase.h"

namespace {

TMemberAddressLookup& InstalledLookup() {
  static TMemberAddressLookup lookup;
  return lookup;
}

}  // namespace

bool IsUIDAddress(const QString& S) {
  // Only a decimal ID can name a member, so a real address that merely begins
  // with "uid" is never taken for a pseudo-address.
  const QString s = S.trimmed();
  if (s.size() < 4 || !AsciiStartsWith(s, QStringLiteral("UID"))) return false;
  for (qsizetype i = 3; i < s.size(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

void SetMemberAddressLookup(TMemberAddressLookup Lookup) { InstalledLookup() = std::move(Lookup); }

void GetMemberAddressFromUID(const QString& UID, TSmtpAddress& Address) {
  Address = TSmtpAddress();
  const TMemberAddressLookup& lookup = InstalledLookup();
  if (!lookup) return;
  try {
    if (lookup(UID, Address)) return;
  } catch (...) {
  }
  Address = TSmtpAddress();
}
