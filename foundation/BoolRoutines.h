#pragma once

#include <QString>

// The boolean text forms of every settings file: written "True" / "False";
// read "True", "Yes", "-1" as true and "False", "No", "0" as false, in any
// ASCII case.

// "True" or "False".
QString BoolToText(bool B);
// The same; the form the INI and registry writers use.
QString BoolToIniText(bool B);
// The boolean S names, or Default for any other text (the empty text too).
bool StrToBoolean(const QString& S, bool Default);
// The same as StrToBoolean.
bool TextToBool(const QString& S, bool Default);
// Like StrToBoolean, but any other text raises EXFunctionError
// "Not a boolean string".
bool StrToBooleanStrict(const QString& S);
