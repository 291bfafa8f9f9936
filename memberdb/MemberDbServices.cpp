/*
 * Keeps one pointer to the installed services and hands out that object, or a built-in default one
 * while none is installed, so callers need no null check. Since the pointer is not owned, nullptr
 * must be installed before the object is destroyed.
 */
#include "memberdb/MemberDbServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"

namespace {

TMemberDbServices DefaultServices;
TMemberDbServices* InstalledServices = nullptr;
TServiceHookEntry gState("SetMemberDbServices", "the settings and window services of the group routines");

}  // namespace

void SetMemberDbServices(TMemberDbServices* Services) {
  InstalledServices = Services;
  gState.SetInstalled(Services != nullptr);
}

TMemberDbServices& MemberDbServices() {
  if (InstalledServices) return *InstalledServices;
  gState.ReportMissing();
  return DefaultServices;
}

bool TMemberDbServices::SendWelcomeMessage(const TSmtpAddress& Address, const QString& GroupName,
                                           const TQVTAddress& /*Details*/, TDateTime /*Date*/,
                                           const QString& /*Language*/) {
  // The log entry keeps a trace of the unsent message even when a caller ignores the False.
  AddToDebugLog(QStringLiteral("SendWelcomeMessage"),
                QStringLiteral("Error: no welcome message sender; the welcome message of %1 to %2 was not sent")
                    .arg(GroupName, Address.Email),
                true);
  return false;
}
