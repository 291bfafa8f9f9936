#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

class TdmML;

// The read side of the blocked-address table ("qvt_blok.dat"): whether an
// address or its domain is blocked, and the hit counter of the entry that
// refused an address.

enum class TBlockedMatch { None, Address, Domain };

// The address's own entry (ignoring case), else the "*@" entry of its
// domain. Entry becomes the matched entry as stored. Raises when the table
// is not open, so that a caller that cannot check refuses the address.
TBlockedMatch EmailInBlockedAddressesList(TdmML& DM, const QString& Email, QString* Entry = nullptr);
// Adds one to HitCount of the entry and sets HitDate (now when below 1);
// False (logged) when the entry is gone or cannot be written.
bool IncrementBlockedAddressHitCount(TdmML& DM, const QString& Entry, TDateTime Date);
