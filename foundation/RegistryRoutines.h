#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "platform/Registry.h"

// Per-user values in the registry store, every one a string in the text forms
// of the settings files.

// The value through StrToBoolean / as an integer / as a locale date-time;
// Default when missing or not convertible.
bool RegReadBool(const TRegistry& Reg, const QString& Name, bool Default);
int RegReadInteger(const TRegistry& Reg, const QString& Name, int Default);
TDateTime RegReadDateTime(const TRegistry& Reg, const QString& Name, TDateTime Default);
// Writes "True" or "False" / the decimal text / the locale's general date-time
// text; raise EError "Error encountered saving registry" on failure.
void RegWriteBool(TRegistry& Reg, const QString& Name, bool Value);
void RegWriteInteger(TRegistry& Reg, const QString& Name, int Value);
void RegWriteDateTime(TRegistry& Reg, const QString& Name, TDateTime Value);

// Stores Value as the value Name of Key under Root (making the key), or
// deletes the value when Value is empty; raises EError "Error encountered
// saving registry" when the key cannot be opened or made or the value written.
void WriteRegKeyString(const QString& Key, const QString& Name, const QString& Value,
                       TRegRoot Root = TRegRoot::CurrentUser);
// The value Name of Key under Root; '' when the key or value is missing. Never
// makes the key.
QString ReadRegKeyString(const QString& Key, const QString& Name, TRegRoot Root = TRegRoot::CurrentUser);
// The key of a program section: "SOFTWARE\Vantrel\" + AppName, then "\" +
// Section unless that is empty.
QString AppRegKey(const QString& AppName, const QString& Section);
// WriteRegKeyString / ReadRegKeyString on the program section key of the
// current user.
void WriteAppRegString(const QString& AppName, const QString& Section, const QString& Name, const QString& Value);
QString ReadAppRegString(const QString& AppName, const QString& Section, const QString& Name);
