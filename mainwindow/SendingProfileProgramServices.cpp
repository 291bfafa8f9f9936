/*
 * Gives the sending profile editor access to the program's settings and mail module through
 * callbacks. Settings are copied into a plain struct when the editor loads and copied back and
 * saved when it stores, so the editor does not touch the records itself. The window is held by a
 * guarded pointer, and callbacks that need it do nothing or answer with defaults once it is gone.
 */
#include "mainwindow/SendingProfileProgramServices.h"

#include <QPointer>

#include "gui/dialogs/dlgOptionsOutlook.h"
#include "gui/incoming/dlgSimplePopSettings.h"
#include "gui/sending/profiles/SendingProfileEditorServices.h"
#include "dialogs/options/SettingsRecords.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

void InstallSendingProfileProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  TProfileEditorServices services;
  services.LoadSettings = [window] {
    TProfileEditorSettings s;
    if (!window) return s;
    const TSettingsRecords& r = window->Settings().Records();
    // Goes one way: this flag is handed to the editor but not written back by StoreSettings. The
    // other fields appear in both callbacks and have to be kept in step.
    s.EnableTestSender = r.Delivery.EnableTestSender;
    s.UseApiForAmazonSending = r.Legacy.UseApiForAmazonSending;
    s.PersistentMultiSMTPSend = r.Delivery.PersistentMultiSMTPSend;
    s.AmazonHeaderConfigurationSet = r.GeneralSending.AmazonHeaderConfigurationSet;
    s.AmazonHeaderMessageTags = r.GeneralSending.AmazonHeaderMessageTags;
    s.AmazonMaxRecipPerSecond = r.Amazon.AmazonMaxRecipPerSecond;
    s.AmazonMaxRecipientsPerDay = r.Amazon.AmazonMaxRecipientsPerDay;
    return s;
  };
  services.StoreSettings = [window](const TProfileEditorSettings& s) {
    if (!window) return;
    TSettingsRecords& r = window->Settings().Records();
    r.Legacy.UseApiForAmazonSending = s.UseApiForAmazonSending;
    r.Delivery.PersistentMultiSMTPSend = s.PersistentMultiSMTPSend;
    r.GeneralSending.AmazonHeaderConfigurationSet = s.AmazonHeaderConfigurationSet;
    r.GeneralSending.AmazonHeaderMessageTags = s.AmazonHeaderMessageTags;
    r.Amazon.AmazonMaxRecipPerSecond = s.AmazonMaxRecipPerSecond;
    r.Amazon.AmazonMaxRecipientsPerDay = s.AmazonMaxRecipientsPerDay;
    // Saved once, after all fields are copied, so the stored settings do not hold half of a
    // change.
    window->Settings().SaveEntries();
  };
  services.EditPopServerDetails = [](QWidget* Owner, TPopSettings& Settings) {
    return EditPopServerDetails(Owner, Settings);
  };
  services.MailSend = [window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; };
  services.ShowOutlookOptions = [window](QWidget* Owner) {
    // The records are passed by reference and saved only if the options window reports true.
    if (window && ShowOutlookOptions(window->Settings().Records().Outlook, 1, Owner)) window->Settings().SaveEntries();
  };
  InstallSendingProfileEditorServices(std::move(services));
}
