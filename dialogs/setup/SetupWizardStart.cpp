/*
 * Gathers the settings, the first enabled account and a sending profile into the record the wizard
 * model is built from. The sources' pointers are used without a check, so all three must be set.
 */
#include "dialogs/setup/SetupWizardStart.h"

#include "dialogs/options/SettingsRecords.h"
#include "foundation/SettingsRoutines.h"
#include "incoming/RetrievalAccounts.h"
#include "sending/SendingProfiles.h"

// CheckEmailAddress is not filled in here; while it stays empty the model accepts every address,
// so a caller that wants the check adds it to the returned record.
TSetupWizardStart MakeSetupWizardStart(const TSetupWizardSources& Sources) {
  const TSettingsRecords& records = *Sources.Records;
  TSetupWizardStart s;
  s.FirstRun = Sources.FirstRun;
  s.EmailSoftwareSetting = records.Flags.EmailSoftware;
  s.DetectedSoftware = Sources.DetectedSoftware;
  FillEmailSoftwareList(s.OtherSoftwareCodes, false, false);
  s.Account = Sources.Accounts->GetFirstEnabled();

  TSendingProfiles& profiles = *Sources.Profiles;
  bool haveProfile = false;
  if (profiles.IsRoleProfileSet(kAdminRole)) {
    TSendingProfile stored;
    // Loading goes into a local record, so a profile that fails to load or has no method leaves
    // nothing behind in s.Profile.
    haveProfile = profiles.LoadProfile(profiles.GetRoleProfileID(kAdminRole), stored) && stored.SendingMethod != pmNone;
    if (haveProfile) s.Profile = stored;
  }
  if (!haveProfile) {
    s.Profile.Clear(profiles.GetDefaultEmailAddress());
    s.Profile.InitDefaultMethod();
  }

  s.ToolbarRegistered = Sources.ToolbarRegistered;
  s.MessageRecipientCount = records.Delivery.MessageRecipientCount;
  s.DefaultToAddress = records.Flags.DefaultToAddress;
  s.UseApiForAmazonSending = records.Legacy.UseApiForAmazonSending;
  return s;
}
