#include "foundation/ServiceHooks.h"

namespace {
struct THooks {
  std::function<bool()> HasEnabledPopAccount;
  std::function<bool()> OutlookIs64Bit;
  std::function<QString()> FirstGroupName;
  std::function<void()> ClearSchemaNameCache;
  std::function<int(const QString&)> SendFieldFromName;
  std::function<QString(int)> SendFieldToName;
  std::function<void()> HideSplash;
};

THooks& Hooks() {
  static THooks hooks;
  return hooks;
}
}  // namespace

void SetHasEnabledPopAccountHook(std::function<bool()> Hook) { Hooks().HasEnabledPopAccount = std::move(Hook); }
bool HasEnabledPopAccount() { return Hooks().HasEnabledPopAccount && Hooks().HasEnabledPopAccount(); }

void SetOutlookIs64BitHook(std::function<bool()> Hook) { Hooks().OutlookIs64Bit = std::move(Hook); }
bool OutlookIs64Bit() { return Hooks().OutlookIs64Bit && Hooks().OutlookIs64Bit(); }

void SetFirstGroupNameHook(std::function<QString()> Hook) { Hooks().FirstGroupName = std::move(Hook); }
QString FirstGroupName() { return Hooks().FirstGroupName ? Hooks().FirstGroupName() : QString(); }

void SetClearSchemaNameCacheHook(std::function<void()> Hook) { Hooks().ClearSchemaNameCache = std::move(Hook); }
void ClearSchemaNameCache() {
  if (Hooks().ClearSchemaNameCache) Hooks().ClearSchemaNameCache();
}

void SetSendFieldHooks(std::function<int(const QString&)> FromName, std::function<QString(int)> ToName) {
  Hooks().SendFieldFromName = std::move(FromName);
  Hooks().SendFieldToName = std::move(ToName);
}
int SendFieldFromName(const QString& Name) {
  if (Hooks().SendFieldFromName) return Hooks().SendFieldFromName(Name);
  bool ok = false;
  const int code = Name.trimmed().toInt(&ok);
  return ok ? code : -1;
}
QString SendFieldToName(int Code) {
  return Hooks().SendFieldToName ? Hooks().SendFieldToName(Code) : QString::number(Code);
}

void SetHideSplashHook(std::function<void()> Hook) { Hooks().HideSplash = std::move(Hook); }
void HideSplash() {
  if (Hooks().HideSplash) Hooks().HideSplash();
}
