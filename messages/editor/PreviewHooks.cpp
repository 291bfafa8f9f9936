/*
 * Lets the message preview open a member for editing through a callback the main window sets
 * beforehand; without one, the user gets a message over Parent and the address is not used.
 */
#include "messages/editor/PreviewHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {
TServiceHook<void(QWidget*, const QString&)> gEditMember{"SetPreviewEditMemberHook", "the member window"};
}  // namespace

void SetPreviewEditMemberHook(std::function<void(QWidget*, const QString&)> Hook) {
  gEditMember.Set(std::move(Hook));
}

void EditPreviewMember(QWidget* Parent, const QString& Address) {
  if (gEditMember.Provided())
    gEditMember(Parent, Address);
  else
    ShowUserMessage(TMessageKind::Information, QStringLiteral("This command is not available."),
                    TMessageButtons::OK, Parent);
}
