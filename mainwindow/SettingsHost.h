#pragma once

#include <QString>
#include <QStringList>

class TCustomIniFile;
struct TSettingsRecords;

// What the settings store needs of the main window and of the subsystems
// whose files it loads and saves with the settings. The main window installs
// its own host; every method here has a harmless default.
class TSettingsHost {
public:
  virtual ~TSettingsHost() = default;

  // Start-up switches: "/OwnSettings", and "/SAFE" or "/SAFEMODE".
  virtual bool OwnSettingsSwitch() const { return false; }
  virtual bool SafeMode() const { return false; }

  // The debug log: whether it is on, switching it, and its program header.
  virtual bool DebugLogOn() const { return fDebugLogOn; }
  virtual void SetDebugLogOn(bool On) { fDebugLogOn = On; }
  virtual void WriteDebugLogHeader() {}

  // Current sizes of the main window, its mode tree and its properties panel.
  virtual int WindowWidth() const { return 0; }
  virtual int ModePanelWidth() const { return 0; }
  virtual int PropertiesPanelWidth() const { return 0; }
  // Whether the window's debug panel is shown.
  virtual bool DebugPanelVisible() const { return false; }
  // The window's current view: its mode number, optionally "," and a parameter.
  virtual QString CurrentModeText() const { return QString(); }
  // After a load the window applies the settings to its controls; before a
  // save it writes its controls' state into them.
  virtual void ApplyLoadedSettings(const TSettingsRecords&) {}
  virtual void CollectWindowSettings(TSettingsRecords&) {}
  // Shows or removes the "Pending Opt-In" entry of the mode tree.
  virtual void SetPendingOptInNodeVisible(bool) {}
  // Asks the idle handler to open the setup wizard.
  virtual void RequestSetupWizard() {}
  // Opens an address in the browser.
  virtual void OpenWebSite(const QString&) {}

  // The open database: its folder and its state text (empty when none is open).
  virtual QString DatabasePath() const { return QString(); }
  virtual QString DatabaseStateText() const { return QString(); }

  // Retrieval accounts in "Accounts.ini": whether the file was found and read;
  // the older keys of "Settings.ini"; saving.
  virtual bool LoadRetrievalAccounts(const QString&) { return false; }
  virtual void LoadLegacyRetrievalAccounts(TCustomIniFile&) {}
  virtual void SaveRetrievalAccounts(const QString&) {}
  // Sending profiles in "Accounts.ini": whether any were read; built from the
  // older keys of "Settings.ini" and written to the file; saving.
  virtual bool LoadSendingProfiles(const QString&) { return false; }
  virtual bool LoadLegacySendingProfiles(TCustomIniFile&, const QString&) { return false; }
  virtual void SaveSendingProfiles(const QString&) {}
  // The SMS gateway host settings, from and to an SMS host file.
  virtual void LoadSmsHost(const QString&) {}
  virtual void SaveSmsHost(const QString&) {}
  // Adds the lines to the blocked-address table; marks all its entries
  // checked. False when nothing could take them (no database open); a
  // failure while storing raises.
  virtual bool ImportBlockedAddresses(const QStringList&) { return false; }
  virtual bool MarkBlockedAddressesChecked() { return false; }

private:
  bool fDebugLogOn = false;
};
