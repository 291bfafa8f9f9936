#pragma once

#include <QString>

// Mobile numbers as typed in recipient lists, until the SMS gateways' own
// number rules are built: a number is its leading run of digits, blanks and
// "+()-./" characters, and the rest of the line is the name.

// The number in normalised form: an optional leading "+" and the digits.
QString NormalizeMobileNumber(const QString& Number);
// Splits a typed line into its number (normalised) and name (trimmed).
void SplitMobileNumberAndName(const QString& Line, QString& Number, QString& Name);
// The normalised number has 7 to 15 digits.
bool IsValidMobileNumber(const QString& Number);
