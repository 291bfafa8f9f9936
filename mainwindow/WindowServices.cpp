// The main window's services to the lower layers.

#include <QWidget>

#include "dialogs/DialogHost.h"
#include "foundation/ProgressWindow.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MainWindowServices.h"

// Connects lower layers to this window through two shared tables of functions. The progress host
// is built first, because TProgressServices takes it over; the service lambdas then capture that
// object or the window, and the dialog lambdas capture the window. They stay callable until
// UninstallWindowServices clears them, so the window, fSettings, fSearchPanel and fProgress have
// to outlive the installation.
void Tfrmmain::InstallWindowServices() {
  TProgressHost host;
  // fTrayTransition makes the window count as minimized even when isMinimized() is false.
  host.IsMinimizedOrInTray = [this] { return isMinimized() || fTrayTransition; };
  host.IsDebugPanelVisible = [this] { return DebugPanelVisible(); };
  host.RestoreApplicationTitle = [this] { RestoreApplicationTitle(); };
  host.ShowProcessingText = [this] { ShowProcessingText(true); };
  host.ClearProcessingText = [this] { ShowProcessingText(false); };
  host.SetProcessingText = [this](const QString& Text) { SetProcessingText(Text); };
  host.SetStatusHint = [this](const QString& Text) { SetStatusHint(Text); };
  fProgress = std::make_unique<TProgressServices>(std::move(host));

  TMainWindowServices& services = MainWindowServices();
  // Refers to the object that fProgress owns: replacing it without installing again would leave
  // these lambdas with a dead reference.
  TProgressServices& progress = *fProgress;
  services.ShowProgress = [&progress](const QString& Caption, const QString& Text, int Position, int Max,
                                      bool PumpEveryCall, bool AllowCancel) {
    return progress.ShowProgress(Caption, Text, Position, Max, PumpEveryCall, AllowCancel);
  };
  services.HideProgress = [&progress](bool Beep) { progress.HideProgress(Beep); };
  services.ShowProgressError = [&progress] { progress.ShowProgressError(); };
  services.ShowStatusProgress = [&progress](int Position, int Max, bool Visible, bool Sending) {
    progress.ShowStatusProgress(Position, Max, Visible, Sending);
  };
  services.HideStatusProgress = [&progress] { progress.HideStatusProgress(); };
  // The progress window may not exist; then the answer is false and, below, a new title is
  // ignored.
  services.IsProgressShown = [&progress] { return progress.ProgressWindow() && progress.ProgressWindow()->IsShown(); };
  services.SetProgressTitle = [&progress](const QString& Title) {
    if (progress.ProgressWindow()) progress.ProgressWindow()->SetTitle(Title);
  };
  services.OperationCancelled = [&progress] { return progress.OperationCancelled; };
  services.SetOperationCancelled = [&progress](bool Value) { progress.OperationCancelled = Value; };
  // The query runner keeps its own abort flag; the search bar only follows it.
  services.SetSearchCancelled = [this](bool Value) { fSearchPanel->SetSearchCancelled(Value, true); };

  TDialogHost& dialogs = DialogHost();
  // Settings are read at the time of each call, so a change is seen without installing again; the
  // setters assign straight to the records.
  dialogs.AlwaysShowProcessingFailures = [this] { return fSettings->Records().Flags.AlwaysShowProcessingFailures; };
  dialogs.SetAlwaysShowProcessingFailures = [this](bool Value) {
    fSettings->Records().Flags.AlwaysShowProcessingFailures = Value;
  };
  dialogs.DontGuessCountryForDomains = [this] { return fSettings->Records().Database.DontGuessCountryForDomains; };
  dialogs.CheckAddressesValid = [this] { return fSettings->Records().Flags.CheckAddressesValid; };
  dialogs.SetCheckAddressesValid = [this](bool Value) { fSettings->Records().Flags.CheckAddressesValid = Value; };
  dialogs.AddressValidationSettings = [this] { return AddressValidationSettingsOf(fSettings->Records()); };
  dialogs.NeverSendDomains = [this] { return fSettings->Records().GeneralSending.NeverSendDomains_List; };
  dialogs.EmailSoftware = [this] { return fSettings->Records().Flags.EmailSoftware; };
}

// Empties every entry that InstallWindowServices fills, ten services and eight dialog entries. An
// entry added there has to be added here too, or a lambda holding a destroyed window stays
// callable. fProgress itself is left alive.
void Tfrmmain::UninstallWindowServices() {
  TMainWindowServices& services = MainWindowServices();
  services.ShowProgress = {};
  services.HideProgress = {};
  services.ShowProgressError = {};
  services.ShowStatusProgress = {};
  services.HideStatusProgress = {};
  services.IsProgressShown = {};
  services.SetProgressTitle = {};
  services.OperationCancelled = {};
  services.SetOperationCancelled = {};
  services.SetSearchCancelled = {};
  TDialogHost& dialogs = DialogHost();
  dialogs.AlwaysShowProcessingFailures = {};
  dialogs.SetAlwaysShowProcessingFailures = {};
  dialogs.DontGuessCountryForDomains = {};
  dialogs.CheckAddressesValid = {};
  dialogs.SetCheckAddressesValid = {};
  dialogs.AddressValidationSettings = {};
  dialogs.NeverSendDomains = {};
  dialogs.EmailSoftware = {};
}
