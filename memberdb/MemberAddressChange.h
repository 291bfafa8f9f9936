#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/AddressValidation.h"

class TdmML;

// A member's e-mail address changed, or every address of a domain: by the
// modify command, remote administration and the member properties. An
// address that another member already has merges the two members while
// duplicates are not allowed. Every failure leaves the member as it was and
// is reported three ways: a history row, a processing-error record and the
// last-result text (and, when asked, the acknowledgement).

struct TAddressChangeSettings {
  bool AllowDuplicateEmailAddresses = false;  // [Database] AllowDuplicateEmailAddresses
  TAddressValidationSettings Validation;
  // Someone can answer questions; when not, a domain change is refused and
  // an invalid address is not taken on trust.
  bool UserCanBeAsked = true;
};

// History codes of the changes.
constexpr int acChangedByAdmin = 1003;
constexpr int acChanged = 10002;
constexpr int acNotFound = 10000;
constexpr int acDomainChanged = 10001;
constexpr int acInvalidNew = 10003;
constexpr int acDomainWithoutMembers = 10005;
constexpr int acError = -106;

class TMemberAddressChange {
public:
  TMemberAddressChange(TdmML& DM, TAddressChangeSettings Settings);
  TMemberAddressChange(const TMemberAddressChange&) = delete;
  TMemberAddressChange& operator=(const TMemberAddressChange&) = delete;

  // Gives the member of OldAddress the new e-mail (with Force the ignored
  // domains and the blocking rules do not apply; Interactive shows boxes
  // and asks about an invalid address). True when the member was changed or
  // merged, or nothing was to be done (same e-mail, an ignored domain).
  bool ChangeEmailAddress(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress, bool Force,
                          bool Interactive, bool SendAcknowledgement, TDateTime Date, bool ByAdministrator);
  // ChangeEmailAddress, or for a "*@domain" old address every member of the
  // domain to the new domain after the administrator's confirmation; while
  // duplicates are allowed every member of the old address changes.
  bool ChangeEmailDomain(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress, bool Force,
                         bool Interactive, bool SendAcknowledgement, TDateTime Date, bool ByAdministrator);

  const QString& LastProcessingResult() const { return fLastProcessingResult; }

private:
  struct TChange;
  bool Refuse(const TChange& Change, int HistoryCode, int Failure, const QString& Detail, const QString& AckKey,
              const TSmtpAddress& AckTo, const QString& Result);
  void Merge(const TChange& Change, int OldID, int OtherID);
  void Acknowledge(const TChange& Change, const QString& Key, const TSmtpAddress& To, bool Success);

  TdmML& fDM;
  TAddressChangeSettings fSettings;
  TAddressValidation fValidation;
  QString fLastProcessingResult;
};
