#pragma once

#include <functional>

#include "dialogs/setup/SetupWizardModel.h"

class TRetrievalAccounts;
class TSendingProfiles;
struct TSettingsRecords;

// Where the setup wizard's Finish stores its result.
struct TSetupWizardTargets {
  TRetrievalAccounts* Accounts = nullptr;
  TSendingProfiles* Profiles = nullptr;
  TSettingsRecords* Records = nullptr;
  std::function<void(int Code)> SetEmailSoftware;  // the program's switch of the software
  std::function<void(bool On)> SetToolbar;         // the add-in's toolbar settings
  std::function<void()> SaveSettings;              // writes the settings and the accounts
};

// Stores Result: the retrieval account as the default account, the profile
// written at once as the administrator's (the automated role cleared), the
// software, the toolbar and the sending settings, then saves the settings
// so that all of it reaches the disk together. Raises EError when the
// profile cannot be written (nothing else is then changed).
void ApplySetupWizardResult(const TSetupWizardResult& Result, const TSetupWizardTargets& Targets);
