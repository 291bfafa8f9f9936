#include "mainwindow/SmsComposerProgramServices.h"

#include <QPointer>

#include "foundation/SettingsFolder.h"
#include "gui/sending/sms/SmsComposer.h"
#include "gui/sending/sms/dlgSendSMS.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "tasks/SendTaskEditing.h"

namespace {

TSmsComposerSettings ComposerSettingsOf(Tfrmmain& Window) {
  const TSettingsRecords& r = Window.Settings().Records();
  TSmsComposerSettings s;
  s.OneClickSending = r.Editor.OneClickSending;
  s.CheckSpellingBeforeSending = r.Editor.CheckSpellingBeforeSending;
  s.ShowPreviewBeforeSending = r.Editor.ShowPreviewBeforeSending;
  s.SendSMSOrder = r.Delivery.SendSMSOrder;
  s.AdminSendingConfirmationMessage = r.GeneralSending.AdminSendingConfirmationMessage;
  s.DateFormat = r.Personalization.PersonalizationCustomDateFormat;
  s.CurrentYear = r.Personalization.PersonalizationCustomDateCurrentYearText;
  const QPointer<Tfrmmain> window(&Window);
  s.BeepIfEnabled = [window] {
    if (window) window->Progress().BeepIfEnabled();
  };
  return s;
}

TdmML* OpenSmsDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

}  // namespace

bool EditProgramSmsSettings(Tfrmmain& Window) {
  TDateTime start = 0;
  if (!EditSmsSettings(&Window, true, false, start)) return false;
  Window.SaveSmsHost(SettingsFolderPath(QStringLiteral("SmsHost.ddt")));
  return true;
}

void InstallSmsComposerServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  SetSmsWindowHook([window](const QStringList& Numbers, const QString& Text) {
    TdmML* db = OpenSmsDatabase();
    return window && db && ComposeSms(*db, ComposerSettingsOf(*window), Numbers, Text, window.data());
  });
  SetSmsTaskComposerHook([window](TdmML& DM) {
    return window && EditSmsTaskMessage(DM, ComposerSettingsOf(*window), window.data());
  });
  SetSmsTaskStartHook([window](TdmML& DM) { return EditSmsTaskStart(DM, window.data()); });
}
