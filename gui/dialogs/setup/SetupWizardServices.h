#pragma once

#include <functional>

class QWidget;
class TRetrievalAccounts;
struct TSettingsRecords;

// What the setup wizard takes from the program.
struct TSetupWizardProviders {
  std::function<TSettingsRecords*()> Records;      // the program's settings
  std::function<TRetrievalAccounts*()> Accounts;   // the program's account list
  std::function<int()> DetectEmailSoftware;        // the machine's default mail client
  std::function<void(int Code)> SetEmailSoftware;  // switches the program to a software
  std::function<void()> SaveSettings;              // writes "Settings.ini" and the accounts
};

void InstallSetupWizardServices(TSetupWizardProviders Providers);

// Shows the wizard modally (on the Intro page on a first run, else on the
// e-mail software page) and on Finish stores its choices and saves the
// settings. False when it was cancelled, or (after a debug-log line and a
// message) when the program has not installed its services.
bool ShowSetupWizard(QWidget* Owner, bool FirstRun);
