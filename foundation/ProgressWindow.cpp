#include "foundation/ProgressWindow.h"

#include "foundation/DebugLogHook.h"

namespace {
TProgressWindowFactory& Factory() {
  static TProgressWindowFactory factory;
  return factory;
}
bool gMissingLogged = false;
}  // namespace

void SetProgressWindowFactory(TProgressWindowFactory Factory_) { Factory() = std::move(Factory_); }

bool ProgressWindowFactoryInstalled() { return static_cast<bool>(Factory()); }

std::unique_ptr<TProgressWindow> CreateInstalledProgressWindow() {
  if (Factory()) return Factory()();
  if (!gMissingLogged) {
    gMissingLogged = true;
    AddToDebugLog(QStringLiteral("CreateProgressWindow"), QStringLiteral("No progress window service installed"));
  }
  return nullptr;
}
