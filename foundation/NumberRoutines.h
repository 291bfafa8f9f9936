#pragma once

#include <QString>

// Number formatting, rounding and conversion. "The locale" is the default
// QLocale.

// N with the locale's thousands separators, no decimals.
QString IntToStrSep(qint64 N);
// IntToStrSep with "+" in front of every value of 0 or more.
QString IntToStrSigned(qint64 N);
// Value with Decimals decimals in the locale's form; with TrimZeros and a "."
// in the text, trailing zeros are removed; a final "." is always removed.
QString FloatToStrFixed(int Decimals, bool TrimZeros, double Value);
// X rounded to the nearest integer, halves to even (saturating at the ends).
qint64 RoundHalfEven(double X);
// Value * Percent / 100, rounded halves to even.
qint64 PercentOf(double Value, double Percent);
// Part / Total * 100 rounded halves to even, 0 when Total is 0; with
// AvoidExtremes 100 becomes 99 while Part < Total and 0 becomes 1 while Part > 0.
int CalcPercent(qint64 Part, qint64 Total, bool AvoidExtremes);
// The smallest integer not below X.
qint64 RoundUp(double X);
// Value kept within Min and Max (Max wins when Min > Max).
int EnsureRangeInt(int Value, int Min, int Max);
// A when Condition, else B.
inline int IfThenInt(bool Condition, int A, int B) { return Condition ? A : B; }
// S is a decimal 32-bit integer (surrounding blanks allowed).
bool IsIntegerText(const QString& S);
// S as a decimal 32-bit integer, Default when it is not one.
int StrToIntDefault(const QString& S, int Default);
// S through the locale float conversion, Default when that fails.
double StrToFloatDefault(const QString& S, double Default);
