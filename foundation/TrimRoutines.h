#pragma once

#include <QString>

#include "foundation/CharSet.h"

// Trimming and testing with character sets.

// S with characters of Chars stripped from the start (Left) and/or end (Right).
QString TrimCharSet(const QString& S, const TCharSet& Chars, bool Left, bool Right);
// S with characters of Chars stripped from both ends / the start / the end.
QString TrimChars(const QString& S, const TCharSet& Chars);
QString TrimLeftChars(const QString& S, const TCharSet& Chars);
QString TrimRightChars(const QString& S, const TCharSet& Chars);
// S with every character of code 32 or less stripped from both ends. The flag
// (strip CR, LF and blanks too) is already covered by that.
QString TrimStr(const QString& S, bool TrimLineBreaks = false);
// S with CR and LF removed from the end.
QString TrimLineBreaksRight(const QString& S);
// Any character of S is in Chars.
bool ContainsCharOf(const QString& S, const TCharSet& Chars);
// C is in Chars.
bool IsCharInSet(QChar C, const TCharSet& Chars);
// The number of set bits in the first Count bytes of Data.
int CountBits(const void* Data, int Count);
