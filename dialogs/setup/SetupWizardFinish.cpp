/*
 * Carries the wizard's result into the sending profiles, the retrieval accounts and the settings
 * records, then calls one save callback. The profile goes first because a failed write throws
 * there, before the role IDs, the account or the settings are touched. The optional callbacks are
 * skipped when empty, while the three pointers are used without a check and have to be set.
 */
#include "dialogs/setup/SetupWizardFinish.h"

#include "dialogs/options/SettingsRecords.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsRoutines.h"
#include "incoming/RetrievalAccounts.h"
#include "sending/SendingProfiles.h"

namespace {

// "Prompt for a group" and "Add to the Error List" of the group-mismatch settings.
constexpr int kPromptForGroup = 2;
constexpr int kAddToErrorList = 1;

}  // namespace

void ApplySetupWizardResult(const TSetupWizardResult& Result, const TSetupWizardTargets& Targets) {
  TSendingProfiles& profiles = *Targets.Profiles;
  // A copy, since Result is const; the ID assigned to the role below is read from it after the
  // save.
  TSendingProfile profile = Result.Profile;
  if (!profiles.SaveChangesToProfile(profile))
    throw EError(QStringLiteral("Unable to save sending profiles"));
  profiles.SetRoleProfileID(kAdminRole, profile.GetID());
  profiles.SetRoleProfileID(kAutomatedRole, 0);
  profiles.ClearCache();
  profiles.SaveToIni(profiles.GetProfilesIniFilename());

  TSettingsRecords& records = *Targets.Records;
  if (Result.StoreAccount) Targets.Accounts->SetDefaultAccount(Result.Account);
  if (Result.SetErrorListGroupActions) {
    // Only a setting of 2 is replaced, by 1; a setting of 0 stays 0.
    if (GetWrongGroupWhenSubscribe(records.Database) == kPromptForGroup)
      records.Database.WrongGroupWhenSubscribe = kAddToErrorList;
    if (GetWrongGroupWhenUnsubscribe(records.Database) == kPromptForGroup)
      records.Database.WrongGroupWhenUnsubscribe = kAddToErrorList;
  }

  if (Result.EmailSoftwareChanged && Targets.SetEmailSoftware) Targets.SetEmailSoftware(Result.EmailSoftware);
  if (Result.EmailSoftwareChanged) records.Flags.EmailSoftware = Result.EmailSoftware;
  // Tests the software itself and not the change flag, so a rerun that keeps Outlook still passes
  // on the toolbar choice.
  if (Result.EmailSoftware == kSoftwareOutlook) {
    if (Targets.SetToolbar) Targets.SetToolbar(Result.Toolbar);
    records.Outlook.UseExtendedMAPI = true;
  }

  records.Delivery.MessageRecipientCount = Result.MessageRecipientCount;
  records.Flags.DefaultToAddress = Result.DefaultToAddress;
  if (Targets.SaveSettings) Targets.SaveSettings();
}
