#pragma once

#include <QString>

#include <functional>

// Services that the settings records need of later subsystems. Each is a
// narrow hook the owning subsystem installs; an empty hook gives the default.

// An enabled retrieval account fetches from a POP3 server (default: none).
void SetHasEnabledPopAccountHook(std::function<bool()> Hook);
bool HasEnabledPopAccount();
// The installed Outlook is the 64-bit build (default: not).
void SetOutlookIs64BitHook(std::function<bool()> Hook);
bool OutlookIs64Bit();
// The first name of the open database's group list (default: '').
void SetFirstGroupNameHook(std::function<QString()> Hook);
QString FirstGroupName();
// Empties the incoming-mail code's cache of web-form schema names (default: nothing).
void SetClearSchemaNameCacheHook(std::function<void()> Hook);
void ClearSchemaNameCache();
// The field code of a stored SendField name and back (defaults: the decimal
// text of the code); -1 for a name that gives no code.
void SetSendFieldHooks(std::function<int(const QString&)> FromName, std::function<QString(int)> ToName);
int SendFieldFromName(const QString& Name);
QString SendFieldToName(int Code);
// Hides the splash window before a message box at start-up (default: nothing).
void SetHideSplashHook(std::function<void()> Hook);
void HideSplash();
