#include "tasks/SendRecipientsHost.h"

#include "foundation/DebugLogHook.h"

namespace {
TSendRecipientsHost gDefaultHost;
TSendRecipientsHost* gHost = nullptr;
bool gReported = false;
}  // namespace

void SetSendRecipientsHost(TSendRecipientsHost* Host) {
  gHost = Host;
  gReported = false;
}

TSendRecipientsHost& SendRecipientsHost() {
  if (gHost) return *gHost;
  if (!gReported) {
    gReported = true;
    AddToDebugLog(QStringLiteral("SendRecipientsHost"),
                  QStringLiteral("Service not available: the main window's member view for message recipients"));
  }
  return gDefaultHost;
}

bool SendRecipientsHostInstalled() { return gHost != nullptr; }
