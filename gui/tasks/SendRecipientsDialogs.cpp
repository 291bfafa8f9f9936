#include "gui/tasks/SendRecipientsDialogs.h"

#include "tasks/RecipientFileDialogHooks.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace {
TdlgSendRecipients* gRecipients = nullptr;
}  // namespace

void CreateSendRecipientsDialogs(QWidget* Owner, int MessageType, std::function<void()> Changed) {
  FreeSendRecipientsDialogs();
  gRecipients = new TdlgSendRecipients(Owner);
  gRecipients->Initialize(MessageType, std::move(Changed));
  CreateRecipientFileDialog(gRecipients, MessageType);
}

void FreeSendRecipientsDialogs() {
  if (!gRecipients) return;
  FreeRecipientFileDialog();
  TdlgSendRecipients* dialog = gRecipients;
  gRecipients = nullptr;
  delete dialog;
}

TdlgSendRecipients* dlgSendRecipients() { return gRecipients; }
