#pragma once

#include "dialogs/setup/SetupWizardModel.h"

class TRetrievalAccounts;
class TSendingProfiles;
struct TSettingsRecords;

// What the wizard's opening reads.
struct TSetupWizardSources {
  const TSettingsRecords* Records = nullptr;
  const TRetrievalAccounts* Accounts = nullptr;
  TSendingProfiles* Profiles = nullptr;
  bool FirstRun = false;
  int DetectedSoftware = kSoftwareNone;
  bool ToolbarRegistered = false;
};

// The opening record: the first enabled account (or a cleared one), the
// administrator's profile when it has a method (else a new default profile),
// the software list without the mail client and "none", and the settings.
TSetupWizardStart MakeSetupWizardStart(const TSetupWizardSources& Sources);
