#include "foundation/MemberAddressLookup.h"

#include <utility>

#include "foundation/AsciiCase.h"
#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const QString&, TSmtpAddress&)> gLookup{"SetMemberAddressLookup", "the member address lookup"};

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

void SetMemberAddressLookup(TMemberAddressLookup Lookup) { gLookup.Set(std::move(Lookup)); }

void GetMemberAddressFromUID(const QString& UID, TSmtpAddress& Address) {
  Address = TSmtpAddress();
  if (!gLookup.Provided()) return;
  try {
    if (gLookup(UID, Address)) return;
  } catch (...) {
  }
  Address = TSmtpAddress();
}
