#include "tasks/sendmessage/SendMessageHooks.h"

#include <QString>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<bool(QWidget*, int)> gOtherSendingOptions{"SetOtherSendingOptionsHook", "the other sending options dialog"};
TServiceHook<bool(QWidget*)> gProgramOptions{"SetProgramOptionsDialogHook", "the program options dialog"};

bool NotAvailable(QWidget* Owner, const QString& Dialog) {
  ShowUserMessage(TMessageKind::Information, Dialog + QStringLiteral(" dialog is not available."),
                  TMessageButtons::OK, Owner);
  return false;
}

}  // namespace

bool ShowOtherSendingOptions(QWidget* Owner, int Mode) {
  if (gOtherSendingOptions.Provided()) return gOtherSendingOptions(Owner, Mode);
  return NotAvailable(Owner, QStringLiteral("The \"Other Sending Options\""));
}
void SetOtherSendingOptionsHook(std::function<bool(QWidget*, int)> Hook) { gOtherSendingOptions.Set(std::move(Hook)); }

bool ShowProgramOptions(QWidget* Owner) {
  if (gProgramOptions.Provided()) return gProgramOptions(Owner);
  return NotAvailable(Owner, QStringLiteral("The program options"));
}
void SetProgramOptionsDialogHook(std::function<bool(QWidget*)> Hook) { gProgramOptions.Set(std::move(Hook)); }
