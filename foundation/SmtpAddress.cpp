#include "foundation/SmtpAddress.h"

#include "foundation/AsciiCase.h"
#include "foundation/EmailSyntax.h"
#include "foundation/MailRoutines.h"
#include "foundation/MemberAddressLookup.h"
#include "foundation/TrimRoutines.h"

void SetSmtpAddress(TSmtpAddress& A, const QString& Email, const QString& Name, bool FormatName) {
  if (IsUIDAddress(Email)) {
    GetMemberAddressFromUID(Email, A);
    return;
  }
  A.Email = Email;
  A.Name = Name;
  NormalizeEmailAndName(A.Email, A.Name, FormatName);
}

TSmtpAddress MakeSmtpAddress(const QString& Email, const QString& Name, bool FormatName) {
  TSmtpAddress a;
  SetSmtpAddress(a, Email, Name, FormatName);
  return a;
}

TSmtpAddress MakeSmtpAddressFromEmail(const QString& Email, bool FormatName) {
  return MakeSmtpAddress(Email, QString(), FormatName);
}

void ClearSmtpAddress(TSmtpAddress& A) { SetSmtpAddress(A, QString(), QString(), false); }

TSmtpAddress EmptySmtpAddress() { return TSmtpAddress(); }

void SetSmtpAddressText(TSmtpAddress& A, const QString& S) {
  A.Email = TrimStr(S);
  A.Name.clear();
  NormalizeEmailAndName(A.Email, A.Name, false);
}

QString GetSmtpAddressEmail(const TSmtpAddress& A) { return TrimStr(A.Email); }

QString GetSmtpAddressText(const TSmtpAddress& A) {
  return CombineNameAndEmail(GetSmtpAddressEmail(A), A.Name);
}

bool IsSmtpAddressEmpty(const TSmtpAddress& A) { return GetSmtpAddressEmail(A).isEmpty(); }

bool IsSmtpAddressAssigned(const TSmtpAddress& A) { return !IsSmtpAddressEmpty(A); }

bool HasSmtpAddressFullName(const TSmtpAddress& A) { return A.Name.indexOf(u' ') >= 1; }

bool IsSmtpAddressValid(const TSmtpAddress& A) {
  const QString email = GetSmtpAddressEmail(A);
  return IsValidEmailAddressSyntax(email) || HasPersonalizationFields(email);
}

bool SameSmtpAddress(const TSmtpAddress& A, const TSmtpAddress& B) {
  return SameText(GetSmtpAddressText(A), GetSmtpAddressText(B));
}

bool SmtpAddressesDiffer(const TSmtpAddress& A, const TSmtpAddress& B) { return !SameSmtpAddress(A, B); }

bool SameSmtpAddressEmail(const TSmtpAddress& A, const TSmtpAddress& B) {
  return SameText(GetSmtpAddressEmail(A), GetSmtpAddressEmail(B));
}

qsizetype IndexOfSmtpAddress(const TSmtpAddress& A, const QStringList& List) {
  const QString email = GetSmtpAddressEmail(A);
  for (qsizetype i = 0; i < List.size(); ++i)
    if (SameText(CleanEmailAddress(List[i]), email)) return i;
  return -1;
}

bool IsSmtpAddressInList(const TSmtpAddress& A, const QStringList& List, bool MatchAddress,
                         bool MatchDomain) {
  if (List.isEmpty()) return false;
  const QString email = AsciiLower(GetSmtpAddressEmail(A));
  if (MatchAddress && List.contains(email)) return true;
  return MatchDomain && List.contains(AsciiLower(MakeDomainWildcard(email)));
}
