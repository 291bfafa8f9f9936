/*
 * Follows the settings store through whole loads and saves: which start mode it returns, when it
 * asks for the setup wizard, where the file and registry values go, and what it asks of its host.
 * A test usually prepares the file, the registry and the host's fields, loads, changes the records
 * and saves, and then looks at the stored result. A second store on the same host shows what
 * really survived, since it shares no memory with the first. The sending limits and the group
 * selection cache are state outside the store, so the tests that touch them put them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/FolderRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/SettingsFolder.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/SettingsStoreFixture.h"
#include "memberdb/GroupLookup.h"
#include "sending/SendingLimits.h"
#include "testsupport/FixedClock.h"

namespace {

// A fixed moment makes the day number stored in the registry predictable.
const QDateTime kSettingsNow(QDate(2026, 5, 20), QTime(9, 30));

// Neither a settings file nor a visit day exists here, which is what marks a first start. The load
// then returns start mode "1" and stores the day itself.
TEST_F(SettingsStoreTest, FirstStartWithNothingStoredRequestsTheWizardAndRecordsTheVisitDay) {
  qvt::test::ScopedFixedClock clock(kSettingsNow);
  host.profiles = false;
  TSettingsStore store(&host);
  EXPECT_EQ(Load(store), "1");
  EXPECT_TRUE(store.SetupWizardDue());
  EXPECT_EQ(host.wizardRequests, 1);
  // The visit is stored as a whole day number; the time of day is dropped.
  EXPECT_EQ(RegValue("LastSiteVisit"), QString::number(int(EncodeDateTime(kSettingsNow.date()))));
  EXPECT_TRUE(store.LoadingFinished());
  EXPECT_TRUE(Logged("LoadSettings: Show SetUpWizard (6)"));
  // The wizard is requested through the host without a message box to the user.
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SettingsStoreTest, StartModeIsZeroForAReturningUserWithAnEmptyCurrentMode) {
  WriteIni("[Settings]\nEmailSoftware=1\n");
  TSettingsStore store(&host);
  // An empty or absent CurrentMode gives "0" for a known user whose mail software is chosen.
  EXPECT_EQ(Load(store), "0");
  EXPECT_FALSE(store.SetupWizardDue());
  EXPECT_EQ(host.wizardRequests, 0);

  WriteIni("[Settings]\nEmailSoftware=1\nCurrentMode=4,12\n");
  TSettingsStore again(&host);
  // A stored mode is handed back as it is, comma included.
  EXPECT_EQ(Load(again), "4,12");
}

TEST_F(SettingsStoreTest, TheWizardIsDueForAnUnchosenMailSoftwareOrWithoutProfiles) {
  struct Case {
    const char* Software;
    bool Profiles;
    bool Due;
  };
  // Software 6 and -1 count as not chosen, while 0 is a valid choice. The last case has software
  // chosen but no profiles, which is enough to make the wizard due.
  for (const Case& c : {Case{"6", true, true}, Case{"-1", true, true}, Case{"0", true, false},
                        Case{"1", false, true}}) {
    WriteIni(QByteArray("[Settings]\nEmailSoftware=") + c.Software + "\n");
    host.profiles = c.Profiles;
    TSettingsStore store(&host);
    QString mode;
    // With false as the first argument the store still works out whether the wizard is due but
    // does not request it, so the request count below stays 0 through all four cases.
    store.LoadSettings(false, mode);
    EXPECT_EQ(store.SetupWizardDue(), c.Due) << c.Software;
    EXPECT_EQ(mode, "0") << "without ShowWizard the mode stays";
  }
  EXPECT_EQ(host.wizardRequests, 0);
}

// The save reports success but leaves the disk and registry alone. Before a load the store holds
// nothing read from the user's file, and writing then would put plain defaults in its place.
TEST_F(SettingsStoreTest, SaveBeforeTheFirstLoadWritesNothing) {
  TSettingsStore store(&host);
  EXPECT_TRUE(store.SaveEntries());
  EXPECT_TRUE(Logged("SaveEntries: SaveSettingFailures"));
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  EXPECT_FALSE(QFileInfo::exists(Path(Settings("Remstr.txt"))));
  EXPECT_EQ(RegValue("InstallDir"), "<missing>");
}

TEST_F(SettingsStoreTest, SettingsFileIsReplacedWholeAndReadableByTheUserOnly) {
  WriteIni("; kept comment\n[Settings]\nEmailSoftware=1\n[Legacy]\nOld=1\n");
  // Starts with a file that others may read, so the check after the save shows that the rights
  // were narrowed and not merely inherited.
  QFile(IniPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ReadOther);
  TSettingsStore store(&host);
  Load(store);
  ASSERT_TRUE(store.SaveEntries());
  // The mask keeps the group and other bits, and none of them may be set. The owner's rights are
  // left out of the comparison.
  EXPECT_EQ(QFileInfo(IniPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // The store has no use for this section, yet replacing the file must carry it over, along with
  // the comment at its top.
  EXPECT_EQ(IniValue("Legacy", "Old"), "1");
  EXPECT_TRUE(Read(IniPath()).startsWith("; kept comment\n"));
  const QStringList leftovers =
      QDir(Path(Settings(""))).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Settings.ini"));
  // The filter matches any name containing Settings.ini, hidden files included, so a temporary
  // file named after it would show up in the list.
  EXPECT_EQ(leftovers, QStringList{"Settings.ini"}) << "no temporary file is left beside it";
}

TEST_F(SettingsStoreTest, ANewFileHoldsTheSectionsInTheirOrder) {
  TSettingsStore store(&host);
  Load(store);
  store.SaveEntries();
  TMemIniFile ini(IniPath());
  // The lists are compared in order, so moving a section fails this test even if its keys are
  // unchanged.
  EXPECT_EQ(ini.ReadSections(),
            QStringList({"Defaults", "Settings", "Servers", "AutoProcessing", "MessageChecking", "Sending",
                         "Remote_Admin_Commands", "Database", "Member_Sending", "Toolbox", "Charts", "BackUp", "Images",
                         "Reports", "Warnings", "Outlook_Synchronization", "SendingRestrictions"}));
}

TEST_F(SettingsStoreTest, TheSendingLimitsObeyedAreTheOnesLoadedAndTheirCountersAreSaved) {
  // SendingLimits returns shared state by reference; this copy is put back at the end so that
  // later tests do not run under the limits loaded here.
  const TSendingLimitState before = SendingLimits();
  WriteIni(
      "[Settings]\nEmailSoftware=1\n[SendingRestrictions]\nCountRestrictionEnabled=True\n"
      "CountRestrictionMaxRecipients=100\nCountRestrictionPerMinutes=30\nCountRestrictionSentCountForPeriod=5\n"
      "TimeRestrictionEnabled=True\nTimeRestrictionStartTime=22:00:00\nTimeRestrictionEndTime=06:00:00\nTimeRestrictionDays=1111100\nAmazonMaxRecipientsPerDay=5000\n");
  TSettingsStore store(&host);
  Load(store);
  EXPECT_TRUE(IsCountRestrictionActive(SendingLimits().Count));
  EXPECT_EQ(SendingLimits().Count.CountRestrictionMaxRecipients, 100);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionPerMinutes, 30);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionSentCountForPeriod, 5);
  // A window from 22:00 to 06:00 stays enabled although its end is earlier in the day than its
  // start.
  EXPECT_TRUE(SendingLimits().Time.Enabled);
  EXPECT_EQ(SendingLimits().Time.DayMask, "1111100");
  EXPECT_EQ(SendingLimits().Amazon.RecipientsPerDay, 5000);
  // Sending counts on; the save writes what was counted.
  SendingLimits().Count.CountRestrictionSentCountForPeriod = 42;
  // The counters are changed in the shared state and not in the store's records. The save has to
  // fetch them from there: 5 was loaded, 42 is written.
  SendingLimits().Amazon.PeriodSentCount = 7;
  store.SaveEntries();
  EXPECT_EQ(IniValue("SendingRestrictions", "CountRestrictionSentCountForPeriod"), "42");
  EXPECT_EQ(IniValue("SendingRestrictions", "AmazonPeriodSentCount"), "7");
  // The limit itself was not touched by the counting and is saved as it was loaded.
  EXPECT_EQ(IniValue("SendingRestrictions", "CountRestrictionMaxRecipients"), "100");
  SendingLimits() = before;
}

TEST_F(SettingsStoreTest, SaveWritesTheRegistryValues) {
  host.databasePath = Path("db") + "/";
  TSettingsStore store(&host);
  Load(store);
  // Set after the load, which would otherwise replace it. The fields are saved as one text joined
  // by commas, with the blank in "Last Name" kept.
  store.Records().Window.RecentSearchFields = {"Email", "Last Name"};
  store.SaveEntries();
  EXPECT_EQ(RegValue("EachDBHasOwnSettings"), "False");
  EXPECT_EQ(RegValue("InstallDir"), GetAppFolder());
  EXPECT_EQ(RegValue("QuorvantApp_Path", "SOFTWARE\\Vantrel\\Common"), GetAppFolder());
  EXPECT_EQ(RegValue("RecentSearchFields"), "Email,Last Name");
  EXPECT_EQ(RegValue("DatabasePath"), host.databasePath);
  // These two depend on the running program, so the test asks just for their presence.
  EXPECT_NE(RegValue("EXEPath"), "<missing>");
  EXPECT_NE(RegValue("Version"), "<missing>");
}

TEST_F(SettingsStoreTest, PlainRemoteAdminPasswordIsMigratedToTheProtectedKey) {
  WriteIni("[Remote_Admin_Commands]\nRemoteAdminCommandsPassword=open sesame\n");
  TSettingsStore store(&host);
  // Reads the password from the older plain key. The file is unchanged until the save below.
  Load(store);
  EXPECT_EQ(store.Records().RemoteAdmin.RemoteAdminCommandsPassword, "open sesame");
  store.Records().Flags.ProfilePassword = "profile secret";
  store.SaveEntries();

  // The plain key has to disappear, because the old text would otherwise remain readable beside
  // the protected one.
  EXPECT_EQ(IniValue("Remote_Admin_Commands", "RemoteAdminCommandsPassword"), "<missing>");
  const QString stored = IniValue("Remote_Admin_Commands", "RemoteAdminCommandsPasswordX");
  EXPECT_TRUE(IsProtectedText(stored)) << stored.toStdString();
  // Searches the raw bytes of the file, so a plain password would be found under any key or in a
  // comment.
  EXPECT_FALSE(Read(IniPath()).contains("open sesame"));
  EXPECT_FALSE(Read(IniPath()).contains("profile secret"));

  TSettingsStore again(&host);
  Load(again);
  // A second store has just the file to go by, so this proves that the protected text can be
  // turned back into the password.
  EXPECT_EQ(again.Records().RemoteAdmin.RemoteAdminCommandsPassword, "open sesame");
  EXPECT_EQ(again.Records().Flags.ProfilePassword, "profile secret");
}

TEST_F(SettingsStoreTest, AfterTheSettingsPlaceChangedTheLoadIsSkippedAndTheSaveCarriesThemOver) {
  host.databasePath = Path("db") + "/";
  MakeDir("db");
  TSettingsStore store(&host);
  Load(store);
  store.Records().Bounce.BounceDays = 21;
  // With the default of 6 the wizard would be due, and the last load of this test could return "1"
  // instead of "0".
  store.Records().Flags.EmailSoftware = 1;
  // From here on the settings belong beside the database. Nothing is stored there yet, so the next
  // load must not replace the records with what it finds.
  store.ChangeSettingsLocation(true);
  QString mode = "kept";
  store.LoadSettings(true, mode);
  // Neither the mode nor the 21 set above is touched, which shows that the load returned without
  // reading.
  EXPECT_EQ(mode, "kept");
  EXPECT_EQ(store.Records().Bounce.BounceDays, 21);

  // Writes the carried records to the new place and ends the skipping, so the load after it reads
  // the file again.
  store.SaveEntries();
  TMemIniFile moved(Path("db/Config/Settings.ini"));
  EXPECT_EQ(moved.ReadString("Settings", "BounceDays", ""), "21");
  EXPECT_EQ(RegValue("EachDBHasOwnSettings"), "True");
  QString next;
  store.LoadSettings(true, next);
  EXPECT_EQ(next, "0") << "the next load reads again";
}

TEST_F(SettingsStoreTest, OwnSettingsSwitchIsInEffectForTheRunWithoutBeingStored) {
  host.databasePath = Path("db") + "/";
  host.ownSettings = true;
  MakeDir("db");
  TSettingsStore store(&host);
  Load(store);
  // The host's switch has the same effect as the stored option: the file goes to the Config folder
  // of the database. The registry value remains False, so a later run without the switch goes back
  // to the common place.
  EXPECT_TRUE(store.EachDBHasOwnSettingsInEffect());
  EXPECT_TRUE(Logged("LoadSettings: EachDBHasOwnSettings: True"));
  store.SaveEntries();
  EXPECT_TRUE(QFileInfo::exists(Path("db/Config/Settings.ini")));
  EXPECT_EQ(RegValue("EachDBHasOwnSettings"), "False");
}

TEST_F(SettingsStoreTest, StoredDebugLoggingAsksWhetherToGoOn) {
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    WriteIni("[Toolbox]\nDebugLogging=True\n");
    // Created in the loop, this recorder takes the question in place of the fixture's own, which
    // would answer No.
    MessageRecorder reply(answer);
    // A new host for each answer lets the header count start at 0.
    RecordingHost h;
    TSettingsStore store(&h);
    Load(store);
    ASSERT_EQ(reply.texts.size(), 1);
    EXPECT_TRUE(reply.texts[0].startsWith("Debug logging is Enabled!"));
    EXPECT_EQ(h.DebugLogOn(), answer == TMessageAnswer::Yes);
    EXPECT_EQ(h.debugHeaders, answer == TMessageAnswer::Yes ? 1 : 0);
    store.SaveEntries();
    // The answer becomes the stored value: No turns logging off for later starts, while Yes leaves
    // it on.
    EXPECT_EQ(IniValue("Toolbox", "DebugLogging"), answer == TMessageAnswer::Yes ? "True" : "False");
  }
}

TEST_F(SettingsStoreTest, WebSiteReminderAfterTheConfiguredMonths) {
  qvt::test::ScopedFixedClock clock(kSettingsNow);
  const int today = int(EncodeDateTime(kSettingsNow.date()));
  // The false keeps WriteIni from recording today as the last visit, since the test sets that day
  // itself.
  WriteIni("[Toolbox]\nSiteVisitCheckFrequency=2\n", false);
  // With a frequency of 2 months, 59 days are not yet enough for the reminder and 61 days are.
  SetRegValue("LastSiteVisit", QString::number(today - 59));
  {
    TSettingsStore store(&host);
    Load(store);
    EXPECT_TRUE(boxes.texts.isEmpty());
  }
  SetRegValue("LastSiteVisit", QString::number(today - 61));
  MessageRecorder yes(TMessageAnswer::Yes);
  TSettingsStore store(&host);
  Load(store);
  ASSERT_EQ(yes.texts.size(), 1);
  EXPECT_TRUE(yes.texts[0].contains("for over 2 months"));
  EXPECT_EQ(host.openedSites, QStringList{TSettingsStore::MakerWebSite()});
  // Opening the site removes the stored day instead of setting it to today.
  EXPECT_EQ(RegValue("LastSiteVisit"), "<missing>");
  store.SaveEntries();
  EXPECT_EQ(IniValue("Toolbox", "SiteVisitCheckFrequency"), "2") << "the program never writes it";
}

// Both directions are loaded because the host's field starts as false, and a False alone would
// pass even without a call.
TEST_F(SettingsStoreTest, PendingOptInNodeFollowsDoubleOptIn) {
  WriteIni("[Settings]\nUnsubscribeDoubleOptIn=True\n");
  TSettingsStore store(&host);
  Load(store);
  EXPECT_TRUE(host.pendingOptInNode);
  WriteIni("[Settings]\nUnsubscribeDoubleOptIn=False\n");
  TSettingsStore again(&host);
  Load(again);
  EXPECT_FALSE(host.pendingOptInNode);
}

TEST_F(SettingsStoreTest, GroupNameCacheIsTakenOnlyForTheSameDatabaseState) {
  host.databasePath = Path("db") + "/";
  // The checksum in the file equals this text, which is the condition for taking over the cached
  // group.
  host.databaseState = "120453012";
  const QByteArray file =
      "[Database]\nGroupSelectionCacheName=News\nGroupSelectionCacheIndex=7\nGroupSelectionCacheDatabase=\n"
      "DatabaseStateChecksum=120453012\n";
  WriteIni(file);
  TSettingsStore store(&host);
  Load(store);
  EXPECT_EQ(store.Records().GroupCache.Name, "News");
  EXPECT_EQ(store.Records().GroupCache.GroupID, 7);
  // The database entry in the file is empty, yet the folder is filled in from the host's current
  // path.
  EXPECT_EQ(store.Records().GroupCache.DatabaseFolder, host.databasePath);
  // What the settings keep is the member database's own selection cache.
  GroupSelectionCache() = store.Records().GroupCache;
  EXPECT_EQ(GroupSelectionCache().GroupID, 7);
  // This cache is shared beyond the store, so it is emptied before the second half and before
  // other tests.
  GroupSelectionCache().Clear();

  host.databaseState = "120453013";
  TSettingsStore other(&host);
  // A marker put in before the load. It survives together with the default ID -1, which shows that
  // a changed state leaves the cache as it was instead of clearing it.
  other.Records().GroupCache.Name = "Held";
  Load(other);
  EXPECT_EQ(other.Records().GroupCache.Name, "Held");
  EXPECT_EQ(other.Records().GroupCache.GroupID, -1);
  other.SaveEntries();
  // The save writes the state of the current database and not the one read from the file.
  EXPECT_EQ(IniValue("Database", "DatabaseStateChecksum"), "120453013");
}

}  // namespace
