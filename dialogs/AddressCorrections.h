#pragma once

#include <QString>
#include <QStringList>

// Corrected spellings of an address that fails the syntax check
// (foundation/EmailSyntax.h): the "2" typed for "@", accented letters and a
// "," for ".", blanks, a stray character, the dot missing before a generic
// top-level name.

// Clears Candidates and fills it with the corrections in the order they were
// made (no two equal without regard to case). True when a chain of at most
// ten passes reached a valid address, or the address was valid as given
// (Candidates then stays empty). Conservative leaves out the guesses: no
// character is deleted and only the seven generic names get their dot back.
// Never raises.
bool SuggestEmailAddressCorrections(const QString& Address, QStringList& Candidates, bool Conservative);

// True when Address is valid as given (unchanged) or one of its suggested
// corrections is valid; Address then becomes the first valid candidate.
// False leaves Address unchanged.
bool FixEmailAddress(QString& Address, bool Conservative);
