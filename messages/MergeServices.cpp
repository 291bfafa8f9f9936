#include "messages/MergeServices.h"

#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"

namespace {

std::function<int(const QString&)>& CustomFieldTypeHook() {
  static std::function<int(const QString&)> hook;
  return hook;
}
std::function<TDateTime(const QString&)>& GroupJoinDateHook() {
  static std::function<TDateTime(const QString&)> hook;
  return hook;
}
std::function<QString()>& DefaultGroupHook() {
  static std::function<QString()> hook;
  return hook;
}
std::function<void(const QString&)>& SendLogHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

}  // namespace

void SetCustomFieldTypeHook(std::function<int(const QString&)> Hook) { CustomFieldTypeHook() = std::move(Hook); }
int CustomFieldTypeOf(const QString& Name) { return CustomFieldTypeHook() ? CustomFieldTypeHook()(Name) : -1; }

void SetGroupJoinDateHook(std::function<TDateTime(const QString&)> Hook) { GroupJoinDateHook() = std::move(Hook); }
TDateTime MemberGroupJoinDate(const QString& GroupName) {
  return GroupJoinDateHook() ? GroupJoinDateHook()(GroupName) : 0;
}

void SetDefaultGroupHook(std::function<QString()> Hook) { DefaultGroupHook() = std::move(Hook); }
QString DefaultGroupForMerge() {
  return DefaultGroupHook() ? DefaultGroupHook()() : GetDatabaseDefaultGroup(TDatabaseSettings{});
}

void SetSendLogHook(std::function<void(const QString&)> Hook) { SendLogHook() = std::move(Hook); }
bool SendLogAvailable() { return bool(SendLogHook()); }
void WriteSendLogLine(const QString& Line) {
  if (SendLogHook()) SendLogHook()(Line);
}
