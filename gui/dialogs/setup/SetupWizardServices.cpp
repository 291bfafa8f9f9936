/*
 * Connects the setup wizard to the rest of the program through a set of installed callbacks.
 * InstallSetupWizardServices must run before ShowSetupWizard, which otherwise reports that the
 * wizard is unavailable. ShowSetupWizard gathers the current state into a start record, runs the
 * dialog and, on Finish, applies the result to the same records and accounts.
 */
#include "gui/dialogs/setup/SetupWizardServices.h"

#include "addin/ToolbarSettings.h"
#include "dialogs/options/SettingsRecords.h"
#include "dialogs/setup/SetupWizardFinish.h"
#include "dialogs/setup/SetupWizardStart.h"
#include "foundation/Exceptions.h"
#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/dialogs/setup/dlgSetupWizard.h"
#include "incoming/RetrievalAccounts.h"
#include "sending/SendingProfiles.h"

namespace {

TSetupWizardProviders& Providers() {
  // One shared set, created on first use; a later install replaces it whole.
  static TSetupWizardProviders p;
  return p;
}

// The add-in stand-in's toolbars in the explorer and inspector windows, and its mark.
void SetToolbar(bool On) {
  // Loaded first so that the save keeps the toolbar settings not changed here.
  TToolbarSettings t = LoadToolbarSettings();
  t.InExplorer = On;
  t.InInspectors = On;
  SaveToolbarSettings(t);
  WriteToolbarRegistered(On);
}

}  // namespace

void InstallSetupWizardServices(TSetupWizardProviders P) { Providers() = std::move(P); }

bool ShowSetupWizard(QWidget* Owner, bool FirstRun) {
  const TSetupWizardProviders& p = Providers();
  TSettingsRecords* records = p.Records ? p.Records() : nullptr;
  TRetrievalAccounts* accounts = p.Accounts ? p.Accounts() : nullptr;
  // These three are required; the e-mail software callbacks are not part of this check, and a
  // missing detector simply gives kSoftwareNone.
  if (!records || !accounts || !p.SaveSettings) {
    AddToDebugLog(QStringLiteral("SetUpWizard"), QStringLiteral("The program's settings are not available"));
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The setup wizard is not available."),
                    TMessageButtons::OK, Owner);
    return false;
  }

  TSetupWizardSources sources;
  sources.Records = records;
  sources.Accounts = accounts;
  sources.Profiles = &SendingProfiles();
  sources.FirstRun = FirstRun;
  sources.DetectedSoftware = p.DetectEmailSoftware ? p.DetectEmailSoftware() : kSoftwareNone;
  sources.ToolbarRegistered = ToolbarRegistered();
  TSetupWizardStart start = MakeSetupWizardStart(sources);
  start.CheckEmailAddress = IsAcceptableAddress;

  TdlgSetupWizard wizard(start, *accounts, records->Flags.HelpForumAddress, Owner);
  // Capturing locals by reference works because exec() below returns before they go out of scope.
  wizard.OnFinish = [&](const TSetupWizardResult& Result) {
    TSetupWizardTargets t;
    t.Accounts = accounts;
    t.Profiles = &SendingProfiles();
    t.Records = records;
    t.SetEmailSoftware = p.SetEmailSoftware;
    t.SetToolbar = SetToolbar;
    t.SaveSettings = p.SaveSettings;
    try {
      ApplySetupWizardResult(Result, t);
      return true;
    } catch (const std::exception& e) {
      // The exception stops here instead of passing through Qt's event loop; false keeps the
      // wizard open, so the user can change something or try again.
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, &wizard);
      return false;
    }
  };
  return wizard.exec() == QDialog::Accepted;
}
