/*
 * Keeps four hooks for the whole program and reaches them through plain functions. The functions
 * that call a hook ask Provided first and otherwise fall back to a default, so a merge can run
 * before the hooks are installed.
 */
#include "messages/MergeServices.h"

#include "foundation/ProgramSettings.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SettingsRoutines.h"

namespace {

TServiceHook<int(const QString&)> gCustomFieldType{"SetCustomFieldTypeHook", "the custom-field types"};
TServiceHook<TDateTime(const QString&)> gGroupJoinDate{"SetGroupJoinDateHook", "the group join dates"};
TServiceHook<QString()> gDefaultGroup{"SetDefaultGroupHook", "the database's default group"};
TServiceHook<void(const QString&)> gSendLog{"SetSendLogHook", "the sending log"};

}  // namespace

void SetCustomFieldTypeHook(std::function<int(const QString&)> Hook) { gCustomFieldType.Set(std::move(Hook)); }
int CustomFieldTypeOf(const QString& Name) { return gCustomFieldType.Provided() ? gCustomFieldType(Name) : -1; }

void SetGroupJoinDateHook(std::function<TDateTime(const QString&)> Hook) { gGroupJoinDate.Set(std::move(Hook)); }
TDateTime MemberGroupJoinDate(const QString& GroupName) {
  // Without a hook the answer 0 is below 1, which callers read as not being in the group.
  return gGroupJoinDate.Provided() ? gGroupJoinDate(GroupName) : 0;
}

void SetDefaultGroupHook(std::function<QString()> Hook) { gDefaultGroup.Set(std::move(Hook)); }
QString DefaultGroupForMerge() {
  // The fallback is worked out anew at each call from default-constructed settings, not from those
  // of an open database.
  return gDefaultGroup.Provided() ? gDefaultGroup() : GetDatabaseDefaultGroup(TDatabaseSettings{});
}

void SetSendLogHook(std::function<void(const QString&)> Hook) { gSendLog.Set(std::move(Hook)); }
// Asking whether there is a sending log is no call of it.
bool SendLogAvailable() { return gSendLog.Installed(); }
void WriteSendLogLine(const QString& Line) {
  // Without a hook the line is dropped and the caller is not told; SendLogAvailable is the way to
  // ask beforehand.
  if (gSendLog.Provided()) gSendLog(Line);
}
