#pragma once

#include <QString>

#include "mainwindow/SettingsHost.h"
#include "mainwindow/SettingsRecords.h"

class TRegistry;

// The program's settings store: LoadSettings reads the registry values,
// "Settings.ini" and the settings-folder lists into the records, SaveEntries
// writes them back. Between the two the records are the only copy.
class TSettingsStore {
public:
  // Host: the main window's services (not owned); null for the defaults.
  explicit TSettingsStore(TSettingsHost* Host = nullptr);
  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  TSettingsRecords& Records() { return fRecords; }
  const TSettingsRecords& Records() const { return fRecords; }

  // Reads everything; Mode receives the start mode ("1" on a first start or
  // when the setup wizard is requested, which ShowWizard allows). Does nothing
  // after the settings place changed until the next save. Failures are shown
  // and loading goes on with the values already held.
  void LoadSettings(bool ShowWizard, QString& Mode);
  // Writes everything, "Settings.ini" atomically and readable by the user
  // only; writes nothing before the first load. Failures are shown; always True.
  bool SaveEntries();

  bool SettingsLoaded() const { return fSettingsLoaded; }
  bool LoadingFinished() const { return fLoadingFinished; }
  // The setup wizard was due at the last load.
  bool SetupWizardDue() const { return fSetupWizardDue; }
  // Whether each database keeps its settings in its "Config" folder: the
  // stored choice, and the choice in effect ("/OwnSettings" forces it).
  bool EachDBHasOwnSettingsStored() const { return fOwnSettingsStored; }
  bool EachDBHasOwnSettingsInEffect() const { return fOwnSettingsInEffect; }
  // The database-creation dialog changed where the settings live: the next
  // load is skipped and the next save carries the settings to the new place.
  void ChangeSettingsLocation(bool EachDBHasOwnSettings);
  // Reads the database-engine options of [Database] (which LoadSettings
  // leaves alone) for the opening of a database.
  void LoadDatabaseEngineOptions();

  // The maker's web site that the visit reminder offers.
  static const QString& MakerWebSite();

private:
  void ReadOwnSettingsSwitch(TRegistry& Reg);
  void ReadSettingsFile(bool ShowWizard, bool FirstStart, bool AccountsFound, const QStringList& ListsFound,
                        QString& Mode);
  void ConfirmDebugLogging();
  void RemindOfWebSite(TRegistry& Reg, const QString& LastVisit);
  void WriteSettingsFile(TRegistry& Reg);
  void WriteRegistryValues(TRegistry& Reg);

  TSettingsHost fDefaultHost;
  TSettingsHost& fHost;
  TSettingsRecords fRecords;
  bool fSettingsLoaded = false;
  bool fSettingsLocationChanged = false;
  bool fLoadingFinished = false;
  bool fSetupWizardDue = false;
  bool fOwnSettingsStored = false;
  bool fOwnSettingsInEffect = false;
};
