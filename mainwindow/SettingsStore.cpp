#include "mainwindow/SettingsStore.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/IniFile.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "dialogs/options/MemberRecordSettings.h"
#include "dialogs/options/SendingLimitRecords.h"
#include "mainwindow/SettingsLists.h"
#include "mainwindow/SettingsRules.h"
#include "mainwindow/SettingsTable.h"
#include "platform/Registry.h"

namespace {

const QString kProductKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
const QString kCommonKey = QStringLiteral("SOFTWARE\\Vantrel\\Common");
const QString kAccountsFile = QStringLiteral("Accounts.ini");

void LogLoad(const QString& Text) { AddToDebugLog(QStringLiteral("LoadSettings"), Text); }
void LogSave(const QString& Text) { AddToDebugLog(QStringLiteral("SaveEntries"), Text); }

void ShowLoadError(const QString& Intro, const std::exception& E) {
  ShowUserMessage(TMessageKind::Error, Intro + "\r\n\r\n" + ExceptionMessage(E));
}

// Writes one registry value of the open key; raises when that fails.
void WriteRegValue(TRegistry& Reg, const QString& Name, const QString& Value) {
  if (!Reg.WriteString(Name, Value)) throw EError(QStringLiteral("Error encountered saving registry"));
}

}  // namespace

TSettingsStore::TSettingsStore(TSettingsHost* Host) : fHost(Host ? *Host : fDefaultHost) {}

const QString& TSettingsStore::MakerWebSite() {
  static const QString site = QStringLiteral("https://www.vantrel.com/");
  return site;
}

void TSettingsStore::ChangeSettingsLocation(bool EachDBHasOwnSettings) {
  fOwnSettingsStored = EachDBHasOwnSettings;
  fOwnSettingsInEffect = EachDBHasOwnSettings || fHost.OwnSettingsSwitch();
  SetDatabaseSettings(fHost.DatabasePath(), fOwnSettingsInEffect);
  fSettingsLocationChanged = true;
}

void TSettingsStore::LoadDatabaseEngineOptions() {
  TMemIniFile ini(GetSettingsIniFilename());
  ReadSettingsKeys(ini, fRecords, QStringLiteral("Database"),
                   {"StrictChangeDetection", "OptimisticRecordLocking", "DBUsageProfile", "CompressDBIndexes",
                    "DBCacheSize"});
}

void TSettingsStore::ReadOwnSettingsSwitch(TRegistry& Reg) {
  try {
    fOwnSettingsStored = RegReadBool(Reg, QStringLiteral("EachDBHasOwnSettings"), false);
    fOwnSettingsInEffect = fHost.OwnSettingsSwitch() || fOwnSettingsStored;
    SetDatabaseSettings(fHost.DatabasePath(), fOwnSettingsInEffect);
    LogLoad("EachDBHasOwnSettings: " + BoolToText(fOwnSettingsInEffect));
  } catch (const std::exception& e) {
    ShowLoadError(QStringLiteral("Unexpected start up error (1):"), e);
  }
}

void TSettingsStore::LoadSettings(bool ShowWizard, QString& Mode) {
  if (fSettingsLoaded && fSettingsLocationChanged) return;
  LogLoad(QStringLiteral("Start"));
  TRegistry reg;
  reg.OpenKey(kProductKey, true);
  Mode.clear();
  fSettingsLoaded = true;
  fLoadingFinished = false;
  const QString lastVisit = reg.ReadString(QStringLiteral("LastSiteVisit"));

  ReadOwnSettingsSwitch(reg);
  bool accountsFound = false;
  QStringList listsFound;
  try {
    accountsFound = fHost.LoadRetrievalAccounts(SettingsFolderPath(kAccountsFile, true));
    listsFound = LoadSettingsLists(fRecords, fHost);
  } catch (const std::exception& e) {
    ShowLoadError(QStringLiteral("Unexpected start up error (2):"), e);
  }
  try {
    ReadSettingsFile(ShowWizard, lastVisit.isEmpty(), accountsFound, listsFound, Mode);
  } catch (const std::exception& e) {
    ShowLoadError(QStringLiteral("Unexpected error encountered loading user settings from your settings file:"), e);
  }

  RemindOfWebSite(reg, lastVisit);
  fHost.SetPendingOptInNodeVisible(IsDoubleOptEnabled(fRecords.OptIn));
  LoadSendingLimitsFrom(fRecords);
  LoadMemberRecordSettingsFrom(fRecords);
  fHost.ApplyLoadedSettings(fRecords);
  reg.CloseKey();
  fLoadingFinished = true;
}

void TSettingsStore::ReadSettingsFile(bool ShowWizard, bool FirstStart, bool AccountsFound,
                                      const QStringList& ListsFound, QString& Mode) {
  const QString path = GetSettingsIniFilename();
  LogLoad("Load from: " + path);
  TMemIniFile ini(path);
  const TSettingsRecords before = fRecords;
  const bool localeDatesTrusted = ini.ReadString("Defaults", "SystemDateFormat", QString()) == ShortDateFormat();
  const QString accounts = SettingsFolderPath(kAccountsFile, true);
  const bool profilesLoaded =
      fHost.LoadSendingProfiles(accounts) || fHost.LoadLegacySendingProfiles(ini, SettingsFolderPath(kAccountsFile));

  TSettingsReadResult read;
  ReadSettingsSections(ini, fRecords, localeDatesTrusted, read);
  TSettingsLoadContext context;
  context.SafeMode = fHost.SafeMode();
  context.WindowWidth = fHost.WindowWidth();
  context.ModePanelWidth = fHost.ModePanelWidth();
  context.PropertiesPanelWidth = fHost.PropertiesPanelWidth();
  context.DebugPanelVisible = fHost.DebugPanelVisible();
  context.ProfilesLoaded = profilesLoaded;
  context.WebFormSubjectsFound = ListsFound.contains(QStringLiteral("WebFormSubjects.ddt"));
  context.DatabaseState = fHost.DatabaseStateText();
  context.DatabasePath = fHost.DatabasePath();
  ApplyLoadRules(ini, fRecords, before, read, context);
  LogLoad("EmailSoftware: " + ini.ReadString("Settings", "EmailSoftware", QString()));
  ConfirmDebugLogging();

  Mode = fRecords.Flags.CurrentMode;
  if (Mode.isEmpty()) Mode = FirstStart ? QStringLiteral("1") : QStringLiteral("0");

  if (!AccountsFound) fHost.LoadLegacyRetrievalAccounts(ini);
  TakeOverNeverList(fHost);

  const int software = fRecords.Flags.EmailSoftware;
  fSetupWizardDue = software < 0 || software == 6 || !profilesLoaded;
  if (ShowWizard && fSetupWizardDue) {
    LogLoad(QStringLiteral("Show SetUpWizard (%1)").arg(software));
    fHost.RequestSetupWizard();
    Mode = QStringLiteral("1");
  }
}

void TSettingsStore::ConfirmDebugLogging() {
  if (!fHost.DebugLogOn() && fRecords.Flags.DebugLogging) {
    fHost.SetDebugLogOn(true);
    HideSplash();
    const TMessageAnswer answer = ShowUserMessage(
        TMessageKind::Question,
        QStringLiteral("Debug logging is Enabled!\r\n\r\nDebug logging is only required when you are working with "
                       "Vantrel Support to resolve a technical problem. Do you want to continue debug logging?"),
        TMessageButtons::YesNo);
    if (answer != TMessageAnswer::Yes) fHost.SetDebugLogOn(false);
  }
  if (fHost.DebugLogOn()) fHost.WriteDebugLogHeader();
}

void TSettingsStore::RemindOfWebSite(TRegistry& Reg, const QString& LastVisit) {
  const QString name = QStringLiteral("LastSiteVisit");
  const int today = int(std::floor(CurrentDate()));
  if (LastVisit.isEmpty()) {
    Reg.WriteString(name, QString::number(today));
    return;
  }
  const int months = fRecords.Flags.SiteVisitCheckFrequency;
  if (CurrentDateTime() <= LastVisit.toInt() + 30.0 * months) return;
  Reg.DeleteValue(name);
  HideSplash();
  const QString text = QStringLiteral(
                           "You have not visited the Vantrel web site for over %1 months.  There may be a new version "
                           "of the software available for download.  Would you like to go to the Vantrel web site now?")
                           .arg(months);
  if (ShowUserMessage(TMessageKind::Information, text, TMessageButtons::YesNo) == TMessageAnswer::Yes)
    fHost.OpenWebSite(MakerWebSite());
}

bool TSettingsStore::SaveEntries() {
  LogSave(QStringLiteral("Commence"));
  if (!fSettingsLoaded) {
    fSettingsLocationChanged = false;
    LogSave(QStringLiteral("SaveSettingFailures"));
    return true;
  }
  const THourglass hourglass = ShowHourglass();
  TRegistry reg;
  reg.OpenKey(kProductKey, true);
  LogSave(QStringLiteral("Saving Data files"));
  try {
    const bool listsSaved = SaveSettingsLists(fRecords, fHost);
    fHost.SaveRetrievalAccounts(SettingsFolderPath(kAccountsFile));
    if (!listsSaved) throw EError(QStringLiteral("A settings list could not be written"));
  } catch (const std::exception& e) {
    LogSave("Data file save Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered saving your data files.  Check that you have sufficient "
                                   "disk space and the application is run from a write-enabled directory"));
  }
  WriteSettingsFile(reg);
  reg.CloseKey();
  fSettingsLocationChanged = false;
  LogSave(QStringLiteral("End"));
  return true;
}

void TSettingsStore::WriteSettingsFile(TRegistry& Reg) {
  const auto report = [](const std::exception& e) {
    LogSave("Registry Write Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning, "Error encountered writing your settings: " + ExceptionMessage(e));
  };
  std::unique_ptr<TMemIniFile> ini;
  try {
    const QString path = GetSettingsIniFilename();
    LogSave("Create Ini File: " + path);
    ini = std::make_unique<TMemIniFile>(path);
    ini->SetHoldsSecrets(true);
    LogSave(QStringLiteral("Saving Registry Settings"));
    fHost.CollectWindowSettings(fRecords);
    StoreSendingLimitsInto(fRecords);
    TSettingsSaveContext context;
    context.CurrentModeText = fHost.CurrentModeText();
    context.DebugLogOn = fHost.DebugLogOn();
    context.DatabaseState = fHost.DatabaseStateText();
    TSettingsRecords resolved = ResolvedForSaving(fRecords, context);
    WriteSettingsSections(*ini, resolved);
  } catch (const std::exception& e) {
    report(e);
  }
  // Each of the rest is attempted whatever failed before it.
  const auto attempt = [&](const auto& step) {
    try {
      step();
    } catch (const std::exception& e) {
      report(e);
    }
  };
  attempt([&] { WriteRegistryValues(Reg); });
  attempt([&] { fHost.SaveSendingProfiles(SettingsFolderPath(kAccountsFile)); });
  attempt([&] {
    if (ini) ini->UpdateFile();
  });
}

void TSettingsStore::WriteRegistryValues(TRegistry& Reg) {
  WriteRegValue(Reg, QStringLiteral("EachDBHasOwnSettings"), BoolToText(fOwnSettingsStored));
  WriteRegValue(Reg, QStringLiteral("InstallDir"), GetAppFolder());
  WriteRegValue(Reg, QStringLiteral("EXEPath"), QCoreApplication::applicationFilePath());
  WriteRegValue(Reg, QStringLiteral("Version"), GetAppVersionStr());
  WriteRegValue(Reg, QStringLiteral("RecentSearchFields"), fRecords.Window.RecentSearchFields.join(u','));
  const QString database = fHost.DatabasePath();
  if (!database.isEmpty()) WriteRegValue(Reg, QStringLiteral("DatabasePath"), database);
  WriteRegKeyString(kCommonKey, QStringLiteral("QuorvantApp_Path"), GetAppFolder());
}
