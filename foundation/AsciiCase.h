#pragma once

#include <QString>

// Case-insensitive text operations that fold only the ASCII letters, as the
// foundation library's comparisons do.

// S with the ASCII letters upper-cased / lower-cased; other characters kept.
QString AsciiUpper(const QString& S);
QString AsciiLower(const QString& S);
// C with a-z upper-cased / A-Z lower-cased; other characters kept.
QChar AsciiUpperChar(QChar C);
QChar AsciiLowerChar(QChar C);
// A and B are equal ignoring ASCII case.
bool SameText(const QString& A, const QString& B);
// Index of Sub in S at or after From ignoring ASCII case, -1 when absent.
qsizetype AsciiIndexOf(const QString& S, const QString& Sub, qsizetype From = 0);
// Whether S begins with Prefix ignoring ASCII case.
bool AsciiStartsWith(const QString& S, const QString& Prefix);
// Whether S ends with Suffix ignoring ASCII case.
bool AsciiEndsWith(const QString& S, const QString& Suffix);
// Every occurrence of Old (ignoring ASCII case) replaced by New, in one pass.
QString AsciiReplaceAll(const QString& S, const QString& Old, const QString& New);
// The value of a hexadecimal digit, -1 for any other character.
int AsciiHexDigit(QChar C);
