#pragma once

#include <QString>

#include <functional>

#include "foundation/SmtpAddress.h"

// Member pseudo-addresses: "UID" followed by a member ID in decimal stands
// for that member's address. The member database installs the lookup.

// True when S, trimmed, is "UID" (any case) followed by one or more decimal digits.
bool IsUIDAddress(const QString& S);

// Fills Address with the member's name and e-mail and returns true, or returns
// false when no member has the ID that UID names.
using TMemberAddressLookup = std::function<bool(const QString& UID, TSmtpAddress& Address)>;

// Installs the member lookup; an empty function restores the default, which finds no member.
void SetMemberAddressLookup(TMemberAddressLookup Lookup);

// Clears Address, then fills it with the member that UID names; Address stays
// empty for an unknown member or when the lookup fails.
void GetMemberAddressFromUID(const QString& UID, TSmtpAddress& Address);
