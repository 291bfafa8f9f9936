#include "mainwindow/OtherSendingOptionsProgramServices.h"

#include <QPointer>

#include "gui/sending/options/OtherSendingOptionsServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/Reminders.h"
#include "sending/SendingProfiles.h"

void InstallOtherSendingOptionsProgramServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  TOtherSendingOptionsHost host;
  host.Records = [window]() -> TSettingsRecords* { return window ? &window->Settings().Records() : nullptr; };
  host.Context = [window] {
    TOtherSendingContext c;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    c.RemindersInUse = db && GetRemindersInUse(*db) > 0;
    if (window) {
      TSendingProfiles& profiles = window->SendingProfiles();
      c.MailerEnabled = TOtherSendingOptions::SendsThroughSmtp(profiles.GetSendingMethod(kAdminRole)) ||
                        TOtherSendingOptions::SendsThroughSmtp(profiles.GetSendingMethod(kAutomatedRole));
    }
    return c;
  };
  host.Save = [window] {
    if (window) window->SaveEntries();
  };
  InstallOtherSendingOptionsServices(std::move(host));
}
