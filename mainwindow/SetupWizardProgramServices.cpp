#include "mainwindow/SetupWizardProgramServices.h"

#include <QPointer>

#include "gui/dialogs/setup/SetupWizardServices.h"
#include "mainwindow/EmailSoftware.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

void SetUpWizard(Tfrmmain& Window, bool FirstRun) { ShowSetupWizard(&Window, FirstRun); }

void InstallSetupWizardProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window = &Window;
  TSetupWizardProviders p;
  p.Records = [window]() -> TSettingsRecords* { return window ? &window->Settings().Records() : nullptr; };
  p.Accounts = [window]() -> TRetrievalAccounts* {
    return window && window->HasRetrievalAccounts() ? &window->RetrievalAccounts() : nullptr;
  };
  p.DetectEmailSoftware = [] { return DetectEmailSoftware(); };
  p.SetEmailSoftware = [window](int Code) {
    if (window) window->SetEmailSoftware(Code);
  };
  // The profile is written at once; the account and the software go with it.
  p.SaveSettings = [window] {
    if (window) window->SaveEntries();
  };
  InstallSetupWizardServices(std::move(p));
  MainWindowHooks().SetUpWizard = [window] {
    if (window) SetUpWizard(*window, true);
  };
}
