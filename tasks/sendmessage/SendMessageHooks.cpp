#include "tasks/sendmessage/SendMessageHooks.h"

#include <QString>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<bool(QWidget*)> gOtherSendingOptions{"SetOtherSendingOptionsHook", "the other sending options dialog"};
TServiceHook<bool(QWidget*)> gProgramOptions{"SetProgramOptionsDialogHook", "the program options dialog"};

bool Show(TServiceHook<bool(QWidget*)>& Hook, QWidget* Owner, const QString& Dialog) {
  if (Hook.Provided()) return Hook(Owner);
  ShowUserMessage(TMessageKind::Information, Dialog + QStringLiteral(" dialog is not available."),
                  TMessageButtons::OK, Owner);
  return false;
}

}  // namespace

bool ShowOtherSendingOptions(QWidget* Owner) {
  return Show(gOtherSendingOptions, Owner, QStringLiteral("The \"Other Sending Options\""));
}
void SetOtherSendingOptionsHook(std::function<bool(QWidget*)> Hook) { gOtherSendingOptions.Set(std::move(Hook)); }

bool ShowProgramOptions(QWidget* Owner) { return Show(gProgramOptions, Owner, QStringLiteral("The program options")); }
void SetProgramOptionsDialogHook(std::function<bool(QWidget*)> Hook) { gProgramOptions.Set(std::move(Hook)); }
