#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class TdmML;

// The rules that decide whether an e-mail address may enter or stay in the
// list: its syntax (with an optional repair), and with the restrictions the
// blocked texts, blocked addresses and domains, former unsubscribers and
// undeliverable addresses of the given groups, blocked countries and unknown
// top-level domains. The blocking options are those of HistoryServices().

// Refusal codes besides the syntax codes 0 to 12 of foundation/EmailSyntax.h.
constexpr int vcBlockedText = 101;
constexpr int vcBlockedAddress = 102;
constexpr int vcUnsubscriber = 103;
constexpr int vcBlockedCountry = 104;
constexpr int vcBlockedDomain = 105;
constexpr int vcUndeliverable = 106;
constexpr int vcUnknownTLD = 107;
constexpr int vcWeakTestFailed = 110;

// History code of an address repaired on the way in.
constexpr int hcAddressRepaired = 9000;

// The settings the rules read that are not blocking options.
struct TAddressValidationSettings {
  bool CheckAddressesValid = true;     // [Database] CheckAddressesValid: full syntax check, else the weak test
  bool AllowVantrelAddresses = false;  // [Toolbox] AllowVantrelAddresses
  QString IgnoreDomains;               // [Settings] IgnoreDomains: addresses and "*@domain" items
  // A batch of the removed-address view: former unsubscribers are not
  // refused, whatever [Settings] UnsubscriberBlocking says.
  bool IgnoreUnsubscriberBlocking = false;
};

class TAddressValidation {
public:
  // DM is the data module of the open database (blocked and removed lists,
  // history); nullptr when none is open: a restriction check then cannot be
  // made and refuses the address.
  TAddressValidation(TdmML* DM, TAddressValidationSettings Settings) : fDM(DM), fSettings(std::move(Settings)) {}

  // True when Address may enter the list. ErrorCode is 0, or the code of the
  // rule that refused; an error inside a check is logged and refuses with
  // that check's code. With Fix a syntax failure is repaired when possible
  // (Address then changes and history 9000 is written). Never raises.
  bool ValidEmailAddress(TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups, bool Fix,
                         int& ErrorCode, const QString& Country) const;
  // The same without repair; the code is dropped.
  bool CheckEmailAddress(const TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups,
                         const QString& Country) const;
  // The address typed as Text ("Name <e-mail>" or the e-mail alone); the
  // windows check their edits through it (gui/memberdb/AddressControlCheck.h).
  bool CheckEmailAddressText(const QString& Text, bool CheckRestrictions, const QString& Groups,
                             const QString& Country) const;
  // The first repair candidate that passes the syntax check replaces the
  // e-mail; False (Address unchanged) when none does. True for an address
  // that needs no repair.
  bool TryFixEmailAddress(TSmtpAddress& Address) const;
  // "Unknown" when the address passes with the restrictions or a check could
  // not be made, else the text of its refusal code.
  QString GetAddressErrorText(const TSmtpAddress& Address) const;
  // The address lies at the reserved domain and is neither a "TEST" address
  // nor the exempt one; False while reserved addresses are allowed or a
  // debugger is attached.
  bool IsVantrelAddress(const QString& Email) const;
  // The cleaned address, or the wildcard of its domain, is an item of IgnoreDomains.
  bool IsIgnoredDomain(const TSmtpAddress& Address) const;

  const TAddressValidationSettings& Settings() const { return fSettings; }

private:
  // ValidEmailAddress; CheckFailed tells that an error inside a check refused.
  bool Validate(TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups, bool Fix, int& ErrorCode,
                const QString& Country, bool& CheckFailed) const;

  TdmML* fDM;
  TAddressValidationSettings fSettings;
};

// The text of a refusal code; "Invalid error code!" for an unknown one.
QString GetEmailErrorCode(int Code);
// The reserved domain and its exempt address, as built.
QString ReservedAddressDomain();
QString ReservedExemptAddress();
// SubFolder of the settings folder (created when missing), BaseName and
// ".qvt", with "_" and a number when that file exists. Both names are
// reduced to plain names inside the settings folder. '' when the folder
// cannot be made.
QString GetUniqueMessageFileName(const QString& SubFolder, const QString& BaseName);
