#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"

// What the merge needs of the member database and the sending module. Each is
// a narrow hook that the owning subsystem installs; an empty hook gives the
// harmless default named below.

// The type of the custom field of that exact name: 0 text, 5 number, 10 date,
// 20 check box (default: -1, no such field).
void SetCustomFieldTypeHook(std::function<int(const QString& Name)> Hook);
int CustomFieldTypeOf(const QString& Name);
// The date the member on which the member table stands joined the group;
// below 1 when it is not in the group (default: 0).
void SetGroupJoinDateHook(std::function<TDateTime(const QString& GroupName)> Hook);
TDateTime MemberGroupJoinDate(const QString& GroupName);
// The database's default group (default: the rule for an unset group
// setting: the first group, else "General").
void SetDefaultGroupHook(std::function<QString()> Hook);
QString DefaultGroupForMerge();
// A line for the sending log while the sending module exists (default: there
// is no sending log).
void SetSendLogHook(std::function<void(const QString& Line)> Hook);
bool SendLogAvailable();
void WriteSendLogLine(const QString& Line);
