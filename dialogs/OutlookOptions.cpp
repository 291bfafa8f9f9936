/*
 * Decides which Outlook boxes are enabled and copies the window's choices into the settings. The
 * two enabling rules form a chain, because the result of ExtendedMapiEnabled is an input of
 * ExchangeEnabled.
 */
#include "dialogs/OutlookOptions.h"

#include "foundation/ProgramSettings.h"
#include "foundation/SettingsRoutines.h"

namespace {

// The e-mail software code of the mail client.
constexpr int kMailClientSoftware = 1;

}  // namespace

bool ExtendedMapiEnabled(int EmailSoftware, bool Outlook64Bit) {
  return EmailSoftware == kMailClientSoftware && !Outlook64Bit;
}

bool ExchangeEnabled(bool ExtendedMapiEnabled, bool ExtendedMapiChecked) {
  return ExtendedMapiEnabled && ExtendedMapiChecked;
}

void ApplyOutlookOptions(TOutlookSettings& Settings, const TOutlookOptionsChoice& Choice) {
  // A tick in a disabled box does not count. With the box disabled or unticked, a stored 1 becomes
  // 0, but any other value is left alone so that an undecided state is not turned into a refusal.
  if (Choice.ExchangeEnabled && Choice.ExchangeChecked) Settings.RetrieveExchangeAddresses = 1;
  else if (Settings.RetrieveExchangeAddresses == 1) Settings.RetrieveExchangeAddresses = 0;
  InitUseExtendedMAPI(Settings, Choice.UseExtendedMAPI);
  Settings.OutlookPermanentlyDeleteItems = Choice.PermanentlyDelete;
  Settings.TriggerSendReceiveAfterOLE = Choice.TriggerSendReceive;
  Settings.DelaySendingWhenOutboxFull = Choice.DelayWhenOutboxFull;
  Settings.OutlookDeleteMessageAfterSend = Choice.DeleteAfterSend;
}

QString OutlookToolbarUnavailableHint() {
  return QStringLiteral("The toolbar add-in cannot be registered in this version.");
}
