#include "mainwindow/SendMessageProgramServices.h"

#include <QPointer>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "tasks/RecipientCount.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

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
  s.DontWarnWhenSwitchingToPersonalized = R.GeneralSending.DontWarnWhenSwitchingToPersonalized;
  s.OneClickSending = R.Editor.OneClickSending;
  s.MessageFormatHTML = R.Editor.MessageFormatHTML;
  s.HtmlSourceCodePreservation = R.Editor.HtmlSourceCodePreservation;
  return s;
}

// The values the window changes, written back and saved.
void StoreSettingsOf(Tfrmmain& Window, const TSendMessageSettings& S) {
  TSettingsRecords& r = Window.Settings().Records();
  r.Delivery.MessageRecipientCount = S.MessageRecipientCount;
  r.Delivery.SendEmailsOrder = S.SendEmailsOrder;
  r.Flags.DefaultToAddress = S.DefaultToAddress;
  Window.Settings().SaveEntries();
}

}  // namespace

TSendMessageSettings SendMessageWindowSettings(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  TSendMessageSettings settings = SettingsOf(Window.Settings().Records());
  settings.Store = [window](const TSendMessageSettings& S) {
    if (window) StoreSettingsOf(*window, S);
  };
  settings.BeepIfEnabled = [window] {
    if (window) window->Progress().BeepIfEnabled();
  };
  settings.Reload = [window, settings] {
    return window ? SettingsOf(window->Settings().Records()) : settings;
  };
  return settings;
}

void InstallSendMessageProgramServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  SetSendMessageWindowHook([window](const TSendMessageRequest& Request) {
    TSendMessageResult result;
    TMailingListDataModule* dm = dmML();
    TdmML* db = dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
    if (!window || !db) return result;
    result.Available = true;
    const TSendMessageSettings settings = SendMessageWindowSettings(*window);
    auto w = std::make_unique<TdlgSendMessage>(*db, settings, Request.Owner);
    const QPointer<TdlgSendMessage> shown(w.get());
    CreateSendRecipientsDialogs(Request.Owner, 1, [shown] {
      if (shown) shown->UpdateRecipientStatus(-1);
    });
    if (!Request.Recipients.isEmpty()) {
      dlgSendRecipients()->SetCustomList(Request.Recipients);
      dlgSendRecipients()->SetRecipientSource(rsCustomList);
    }
    w->SetEditMode(Request.EditTask ? 1 : 0);
    w->SetStartText(Request.Source);
    // A contacts file chosen first; the window is not shown when cancelled.
    if (!Request.ChooseRecipientsFirst || dlgSendRecipients()->EditRecipientFile(true)) w->exec();
    result.Sent = w->SaveResult() != 0;
    result.KeepSendList = result.Sent;
    w.reset();
    FreeSendRecipientsDialogs();
    // The task owns the list now; its run opens the file itself.
    if (result.Sent && !Request.EditTask) CloseSendListTable(*db, 0, false);
    return result;
  });
  Window.ActionList().SetHandler(QStringLiteral("actNewEmail"), [window] {
    if (window) window->PromptToSendMessage(QString(), false, nullptr);
  });
}
