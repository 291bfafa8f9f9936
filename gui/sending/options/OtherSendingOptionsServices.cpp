#include "gui/sending/options/OtherSendingOptionsServices.h"

#include "dialogs/options/SettingsRecords.h"
#include "foundation/DebugLogHook.h"
#include "gui/sending/options/dlgOptionsSending.h"
#include "tasks/sendmessage/SendMessageHooks.h"

TOtherSendingRecords OtherSendingRecordsOf(TSettingsRecords& R) {
  return {R.Editor, R.UserDefaults, R.Images, R.ClipArt, R.Delivery, R.Automated, R.Legacy, R.GeneralSending};
}

void InstallOtherSendingOptionsServices(TOtherSendingOptionsHost Host) {
  SetOtherSendingOptionsHook([Host](QWidget* Owner, int Mode) {
    TSettingsRecords* records = Host.Records ? Host.Records() : nullptr;
    if (!records) {
      AddToDebugLog(QStringLiteral("ShowOtherSendingOptions"), QStringLiteral("No settings to edit"));
      return false;
    }
    const TOtherSendingContext context = Host.Context ? Host.Context() : TOtherSendingContext{};
    if (!ShowOtherSendingOptions(Owner, Mode, OtherSendingRecordsOf(*records), context)) return false;
    if (Host.Save) Host.Save();
    return true;
  });
}
