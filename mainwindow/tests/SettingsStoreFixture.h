/*
 * Gives a settings store surroundings of its own in a test: a host whose answers are plain fields,
 * an own folder and a cleared registry. A test sets the host's fields and writes the settings file
 * first, then builds a store on the host and loads, because the store asks for these during the
 * load. IniValue and RegValue read the stored file and registry rather than the store's memory, so
 * they show a change after a save. The registry, the log listener and the member record settings
 * outlive a fixture, which is why both SetUp and TearDown put shared state back.
 */
#pragma once

#include <QStringList>

#include "dialogs/options/MemberRecordSettings.h"
#include "dialogs/options/SettingsRecords.h"
#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "mainwindow/SettingsHost.h"
#include "mainwindow/SettingsStore.h"
#include "platform/RegistryStore.h"

// A main window stand-in that reports what the store asked of it.
class RecordingHost : public TSettingsHost {
public:
  bool OwnSettingsSwitch() const override { return ownSettings; }
  bool SafeMode() const override { return safeMode; }
  int WindowWidth() const override { return windowWidth; }
  int ModePanelWidth() const override { return modePanelWidth; }
  int PropertiesPanelWidth() const override { return propertiesPanelWidth; }
  bool DebugPanelVisible() const override { return debugPanelVisible; }
  void WriteDebugLogHeader() override { ++debugHeaders; }
  void SetPendingOptInNodeVisible(bool visible) override { pendingOptInNode = visible; }
  void RequestSetupWizard() override { ++wizardRequests; }
  void OpenWebSite(const QString& url) override { openedSites.append(url); }
  QString DatabasePath() const override { return databasePath; }
  QString DatabaseStateText() const override { return databaseState; }
  // Ignores the file name; the profiles field alone decides the result, and with it whether the
  // setup wizard is due.
  bool LoadSendingProfiles(const QString&) override { return profiles; }
  void LoadSmsHost(const QString& file) override { smsLoadedFrom = file; }
  void SaveSmsHost(const QString& file) override { smsSavedTo = file; }
  // The lines are recorded even when the list is reported as not writable, so a test can see an
  // attempt that failed.
  bool ImportBlockedAddresses(const QStringList& lines) override {
    imported += lines;
    return blockedListWritable;
  }
  // Counts the call before it reports failure or success, for the same reason.
  bool MarkBlockedAddressesChecked() override {
    ++markedChecked;
    return blockedListWritable;
  }

  bool ownSettings = false;
  bool blockedListWritable = true;
  bool safeMode = false;
  int windowWidth = 0;
  int modePanelWidth = 120;
  int propertiesPanelWidth = 200;
  bool debugPanelVisible = false;
  bool profiles = true;
  QString databasePath;
  QString databaseState;
  int debugHeaders = 0;
  bool pendingOptInNode = false;
  int wizardRequests = 0;
  QStringList openedSites;
  QString smsLoadedFrom;
  QString smsSavedTo;
  QStringList imported;
  int markedChecked = 0;
};

// A settings folder and registry of its own, the debug log caught, message
// boxes answered No unless a test says otherwise.
class SettingsStoreTest : public SettingsFolderFixture {
protected:
  void SetUp() override {
    // Comes first because Path below depends on the folder that the base fixture sets up.
    SettingsFolderFixture::SetUp();
    // The configuration folder (the mail client's store) of the test's own too.
    SetSpecialFolderOverride(TSpecialFolder::AppData, Path("config"));
    // Cleared at the start as well, so values left by an interrupted run cannot make the user look
    // like a returning one.
    ClearRegistry();
    // The listener holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    SetDebugLogListenerForTests([this](const QString& tag, const QString& text) { log.append(tag + ": " + text); });
  }
  void TearDown() override {
    // Goes first, so nothing logged during the remaining cleanup is added to this fixture's list.
    SetDebugLogListenerForTests({});
    // The member database's settings of a load go back to their defaults.
    LoadMemberRecordSettingsFrom(TSettingsRecords());
    ClearRegistry();
    SetSpecialFolderOverride(TSpecialFolder::AppData, QString());
    SettingsFolderFixture::TearDown();
  }
  static void ClearRegistry() {
    TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel\\Quorvant");
    TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel\\Common");
  }
  // An absent value comes back as "<missing>", which keeps it apart from one that is stored empty.
  static QString RegValue(const QString& name, const QString& key = "SOFTWARE\\Vantrel\\Quorvant") {
    QString v;
    return TRegistryStore::Default().ReadValue(TRegRoot::CurrentUser, key, name, v) ? v : QString("<missing>");
  }
  static void SetRegValue(const QString& name, const QString& value) {
    TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, "SOFTWARE\\Vantrel\\Quorvant", name, value);
  }
  QString IniPath() const { return Path(Settings("Settings.ini")); }
  // Writes "Settings.ini" into an emptied settings folder (and marks the
  // user as not new unless told).
  void WriteIni(const QByteArray& text, bool returningUser = true) {
    // Removes the whole folder, so other settings files written by an earlier save disappear too.
    QDir(Path(Settings(""))).removeRecursively();
    MakeDir(Settings(""));
    Write(Settings("Settings.ini"), text);
    // A visit recorded today makes the load treat the user as known, and it also keeps the web
    // site reminder from appearing.
    if (returningUser) SetRegValue("LastSiteVisit", QString::number(int(CurrentDate())));
  }
  QString IniValue(const QString& section, const QString& key) const {
    // Opens the file anew on each call and therefore does not see changes that a store has not
    // saved yet.
    TMemIniFile ini(IniPath());
    return ini.ValueExists(section, key) ? ini.ReadString(section, key, QString()) : QString("<missing>");
  }
  // A load with the wizard allowed; the start mode.
  QString Load(TSettingsStore& store) {
    // Stays "unset" if the load leaves the mode alone, so a skipped load can be told from a start
    // mode.
    QString mode = "unset";
    store.LoadSettings(true, mode);
    return mode;
  }
  bool Logged(const QString& line) const { return log.contains(line); }

  RecordingHost host;
  // A recorder created later in a test receives the message boxes in place of this one.
  MessageRecorder boxes{TMessageAnswer::No};
  // Entries have the form "tag: text", and Logged compares the whole line, so the tag belongs in
  // the expected text.
  QStringList log;
};
