#include "mainwindow/SendMessageProgramServices.h"

#include <QPointer>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "tasks/RecipientCount.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRecipientsDialogs.h"
#include "tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/dlgSendMessage.h"

namespace {

TSendMessageSettings SettingsOf(const TSettingsRecords& R) {
  TSendMessageSettings s;
  s.MessageRecipientCount = R.Delivery.MessageRecipientCount;
  s.AutoIndividualizeMaxRecipientCount = R.Delivery.AutoIndividualizeMaxRecipientCount;
  s.SendEmailsOrder = R.Delivery.SendEmailsOrder;
  s.ShowPreviewBeforeSending = R.Editor.ShowPreviewBeforeSending;
  s.AlwaysSpecifyCharSet = R.Editor.AlwaysSpecifyCharSet;
  s.SendField = QString::number(R.GeneralSending.SendField);
  s.DontShowToAddressWarning = R.GeneralSending.DontShowToAddressWarning;
  s.AdminSendingConfirmationMessage = R.GeneralSending.AdminSendingConfirmationMessage;
  s.AmazonSmtpMaxRecipPerMessage = R.GeneralSending.AmazonSmtpMaxRecipPerMessage;
  s.DefaultToAddress = R.Flags.DefaultToAddress;
  return s;
}

}  // namespace

void InstallSendMessageProgramServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  SetSendMessageWindowHook([window](const TSendMessageRequest& Request) {
    TSendMessageResult result;
    TMailingListDataModule* dm = dmML();
    TdmML* db = dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
    if (!window || !db) return result;
    if (Request.EditTask || !Request.Source.isEmpty()) {
      // Editing a task, re-sending and opening a message file come later.
      AddToDebugLog(QStringLiteral("ShowSendMessageWindow"), QStringLiteral("Not available: ") + Request.Source);
      ShowUserMessage(TMessageKind::Information, QStringLiteral("This way of opening the message window is not "
                                                                "available yet."),
                      TMessageButtons::OK, Request.Owner);
      return result;
    }
    result.Available = true;
    auto w = std::make_unique<TdlgSendMessage>(*db, SettingsOf(window->Settings().Records()), Request.Owner);
    const QPointer<TdlgSendMessage> shown(w.get());
    CreateSendRecipientsDialogs(Request.Owner, 1, [shown] {
      if (shown) shown->UpdateRecipientStatus(-1);
    });
    if (!Request.Recipients.isEmpty()) {
      dlgSendRecipients()->SetCustomList(Request.Recipients);
      dlgSendRecipients()->SetRecipientSource(rsCustomList);
    }
    w->SetEditMode(0);
    w->exec();
    result.Sent = w->SaveResult() != 0;
    result.KeepSendList = result.Sent;
    w.reset();
    FreeSendRecipientsDialogs();
    // The task owns the list now; its run opens the file itself.
    if (result.Sent) CloseSendListTable(*db, 0, false);
    return result;
  });
  Window.ActionList().SetHandler(QStringLiteral("actNewEmail"), [window] {
    if (window) window->PromptToSendMessage(QString(), false, nullptr);
  });
}
