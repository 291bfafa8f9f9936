#include "foundation/ServiceHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {
struct THooks {
  TServiceHook<bool()> HasEnabledPopAccount{"SetHasEnabledPopAccountHook", "the retrieval accounts' POP3 check"};
  TServiceHook<bool()> OutlookIs64Bit{"SetOutlookIs64BitHook", "the Outlook build check"};
  TServiceHook<QString()> FirstGroupName{"SetFirstGroupNameHook", "the open database's first group"};
  TServiceHook<void()> ClearSchemaNameCache{"SetClearSchemaNameCacheHook", "the web-form schema name cache"};
  TServiceHook<int(const QString&)> SendFieldFromName{"SetSendFieldHooks", "the send field names"};
  std::function<QString(int)> SendFieldToName;  // installed with SendFieldFromName
  TServiceHook<void()> HideSplash{"SetHideSplashHook", "the splash window"};
};

// At namespace scope, so that every hook is registered from the start.
THooks gHooks;
THooks& Hooks() { return gHooks; }
}  // namespace

void SetHasEnabledPopAccountHook(std::function<bool()> Hook) { Hooks().HasEnabledPopAccount.Set(std::move(Hook)); }
bool HasEnabledPopAccount() { return Hooks().HasEnabledPopAccount.Provided() && Hooks().HasEnabledPopAccount(); }

void SetOutlookIs64BitHook(std::function<bool()> Hook) { Hooks().OutlookIs64Bit.Set(std::move(Hook)); }
bool OutlookIs64Bit() { return Hooks().OutlookIs64Bit.Provided() && Hooks().OutlookIs64Bit(); }

void SetFirstGroupNameHook(std::function<QString()> Hook) { Hooks().FirstGroupName.Set(std::move(Hook)); }
QString FirstGroupName() { return Hooks().FirstGroupName.Provided() ? Hooks().FirstGroupName() : QString(); }

void SetClearSchemaNameCacheHook(std::function<void()> Hook) { Hooks().ClearSchemaNameCache.Set(std::move(Hook)); }
void ClearSchemaNameCache() {
  if (Hooks().ClearSchemaNameCache.Provided()) Hooks().ClearSchemaNameCache();
}

void SetSendFieldHooks(std::function<int(const QString&)> FromName, std::function<QString(int)> ToName) {
  const bool both = FromName && ToName;
  Hooks().SendFieldFromName.Set(both ? std::move(FromName) : nullptr);
  Hooks().SendFieldToName = both ? std::move(ToName) : nullptr;
}
int SendFieldFromName(const QString& Name) {
  if (Hooks().SendFieldFromName.Provided()) return Hooks().SendFieldFromName(Name);
  bool ok = false;
  const int code = Name.trimmed().toInt(&ok);
  return ok ? code : -1;
}
QString SendFieldToName(int Code) {
  return Hooks().SendFieldFromName.Provided() ? Hooks().SendFieldToName(Code) : QString::number(Code);
}

void SetHideSplashHook(std::function<void()> Hook) { Hooks().HideSplash.Set(std::move(Hook)); }
void HideSplash() {
  if (Hooks().HideSplash.Provided()) Hooks().HideSplash();
}
