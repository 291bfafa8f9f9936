/*
 * Drives small settings files through a load and a save and checks the corrections made on the
 * way: widths held within bounds, low numbers raised, switches that depend on other values, and
 * older key names. A case pairs the text of the file with a check of the loaded records and a list
 * of texts expected in the file after the save. Run writes the file and builds a new store for
 * each case, so no key of one file reaches the next, while the host's fields and the installed
 * hooks are shared by the cases of a test. Both sides are checked because some rules act on the
 * load and others only show in the saved text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/SettingsStoreFixture.h"

namespace {

// Text is compared with what IniValue returns, so an empty Text means a key that is present
// without a value, not an absent one.
struct SavedKey {
  const char* Section;
  const char* Key;
  const char* Text;
};

struct RuleCase {
  const char* Name;
  QByteArray File;
  // Runs between the load and the save, so it sees what the load corrected but nothing that the
  // save resolves. It may be null when just the saved text matters.
  std::function<void(const TSettingsRecords&)> Check;
  std::vector<SavedKey> Saved;  // what the next save writes
};

class SettingsRulesTest : public SettingsStoreTest {
protected:
  // The hook lives outside the fixture object; left installed, it would change the group actions
  // resolved in later tests.
  void TearDown() override {
    SetHasEnabledPopAccountHook({});
    SettingsStoreTest::TearDown();
  }
  void Run(const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases) {
      SCOPED_TRACE(c.Name);
      // The file must be in place before the store loads, and writing it empties the settings
      // folder, which also removes what the save of the previous case left there.
      WriteIni(c.File);
      TSettingsStore store(&host);
      Load(store);
      if (c.Check) c.Check(store.Records());
      store.SaveEntries();
      // Reads the file again from disk, so the comparison is with the stored text and not with the
      // records in memory.
      for (const SavedKey& k : c.Saved) EXPECT_EQ(IniValue(k.Section, k.Key), k.Text) << k.Key;
    }
  }
};

TEST_F(SettingsRulesTest, PanelWidthsAreKeptWithinTheirBounds) {
  // The upper bounds depend on the window. At a width of 1000 they come out as 300 for the mode
  // tree and 750 for the properties panel, and both panels have a lower bound of 50.
  host.windowWidth = 1000;
  host.modePanelWidth = 140;
  host.propertiesPanelWidth = 260;
  Run({
      {"narrow mode tree", "[Defaults]\nModePanelWidth=20\nPropertiesPanelWidth=10\n",
       [](const TSettingsRecords& S) {
         EXPECT_EQ(S.Window.ModePanelWidth, 50);
         EXPECT_EQ(S.Window.PropertiesPanelWidth, 50);
       },
       {{"Defaults", "ModePanelWidth", "50"}}},
      {"wide panels", "[Defaults]\nModePanelWidth=400\nPropertiesPanelWidth=900\n",
       [](const TSettingsRecords& S) {
         // 400 is cut to 300 and 900 to 750, so the two panels have separate upper bounds.
         EXPECT_EQ(S.Window.ModePanelWidth, 300);
         EXPECT_EQ(S.Window.PropertiesPanelWidth, 750);
       },
       {}},
      {"in range", "[Defaults]\nModePanelWidth=180\nPropertiesPanelWidth=300\n",
       [](const TSettingsRecords& S) {
         EXPECT_EQ(S.Window.ModePanelWidth, 180);
         EXPECT_EQ(S.Window.PropertiesPanelWidth, 300);
       },
       {}},
      {"not stored: the current widths", "[Defaults]\nModePanelWidth=wide\n",
       [](const TSettingsRecords& S) {
         // A text that is not a number counts like a missing key. The mode tree takes the host's
         // 140 in place of "wide", and the properties panel, absent from the file, takes 260 and
         // has it saved.
         EXPECT_EQ(S.Window.ModePanelWidth, 140);
         EXPECT_EQ(S.Window.PropertiesPanelWidth, 260);
       },
       {{"Defaults", "PropertiesPanelWidth", "260"}}},
  });
}

// In safe mode the stored switch and sizes give way even though they are readable: False loads as
// True, and the stored 250 is replaced by the host's current 140.
TEST_F(SettingsRulesTest, SafeModeConfirmsAutomatedActionsAndIgnoresStoredSizes) {
  host.safeMode = true;
  host.modePanelWidth = 140;
  Run({{"safe", "[Toolbox]\nConfirmAllAutomatedActions=False\n[Defaults]\nModePanelWidth=250\nGroupSearchPanelWidth=90\n"
                "GroupSearchPanelHeight=70\n",
        [](const TSettingsRecords& S) {
          EXPECT_TRUE(S.Flags.ConfirmAllAutomatedActions);
          EXPECT_EQ(S.Window.ModePanelWidth, 140);
          // The group search panel has no current size to ask the host for, so its stored 90 and
          // 70 give way to 0.
          EXPECT_EQ(S.UserDefaults.GroupSearchPanelWidth, 0);
          EXPECT_EQ(S.UserDefaults.GroupSearchPanelHeight, 0);
        },
        {}}});
}

// A number that is too low does not simply move to the nearest bound. JPEG quality 5 becomes the
// default 90 although 10 is accepted, and cache size 50 becomes the default 500. The resend delay
// behaves differently: 0 becomes 1, while its default is 5. Cases without a check look at the
// saved text alone, such as the unusable image mask that is replaced by the default list.
TEST_F(SettingsRulesTest, NumbersBelowTheirMinimumAreCorrected) {
  Run({
      {"cache size", "[Database]\nDBCacheSize=50\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(GetDBCacheSize(S.Engine), 500); },
       {{"Database", "DBCacheSize", "500"}}},
      {"cache size kept", "[Database]\nDBCacheSize=2000\n", nullptr, {{"Database", "DBCacheSize", "2000"}}},
      {"JPEG quality", "[Images]\nJPEGQuality=5\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(GetJPEGQuality(S.Images), 90); },
       {{"Images", "JPEGQuality", "90"}}},
      {"JPEG quality kept", "[Images]\nJPEGQuality=10\n", nullptr, {{"Images", "JPEGQuality", "10"}}},
      {"image masks", "[Images]\nImageFormatsOfHTML=*.\n", nullptr,
       {{"Images", "ImageFormatsOfHTML", "*.jpg;*.jpeg;*.gif;*.png;"}}},
      {"resend delay", "[Sending]\nMinutesDelayBetweenAutomatedResendAttempts=0\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.Delivery.MinutesDelayBetweenAutomatedResendAttempts, 1); },
       {{"Sending", "MinutesDelayBetweenAutomatedResendAttempts", "1"}}},
      {"search marker", "[Settings]\nCurrentSearchFilterValue=3\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.Flags.CurrentSearchFilterValue, 4); },
       {{"Settings", "CurrentSearchFilterValue", "4"}}},
      {"send field not a number", "[Servers]\nSendField=Bcc\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.GeneralSending.SendField, 2); }, {}},
      {"style", "[Settings]\nUIStyle2=200\n", nullptr, {{"Settings", "UIStyle2", "72"}}},
  });
}

// A list longer than seven digits keeps its first seven, so 1111100000 becomes 1111100 on the load
// and is saved in that form. A list of exactly seven passes unchanged.
TEST_F(SettingsRulesTest, DayListsKeepSevenDays) {
  Run({{"long", "[SendingRestrictions]\nTimeRestrictionDays=1111100000\n",
        [](const TSettingsRecords& S) { EXPECT_EQ(S.TimeRestriction.TimeRestrictionDays, "1111100"); },
        {{"SendingRestrictions", "TimeRestrictionDays", "1111100"}}},
       {"every day", "[SendingRestrictions]\nTimeRestrictionDays=1111111\n",
        [](const TSettingsRecords& S) { EXPECT_EQ(S.TimeRestriction.TimeRestrictionDays, "1111111"); }, {}}});
}

TEST_F(SettingsRulesTest, GroupMismatchActionsAreWrittenResolved) {
  // The two actions are resolved at different values: -1 for subscribing is saved as 2, while 0
  // for unsubscribing already loads as 4. No hook is installed yet at this point.
  const RuleCase c{"minus one", "[Settings]\nWrongGroupWhenSubscribe=-1\nWrongGroupWhenUnsubscribe=0\n",
                   [](const TSettingsRecords& S) { EXPECT_EQ(S.Database.WrongGroupWhenUnsubscribe, 4); },
                   {{"Settings", "WrongGroupWhenSubscribe", "2"}, {"Settings", "WrongGroupWhenUnsubscribe", "4"}}};
  Run({c});
  // With an enabled account reported, the same -1 is saved as 1 instead of 2. The file is reused
  // unchanged, so the hook alone accounts for the difference.
  SetHasEnabledPopAccountHook([] { return true; });
  Run({{c.Name, c.File, nullptr, {{"Settings", "WrongGroupWhenSubscribe", "1"}, {"Settings", "NoGroupWhenUnsubscribe", "4"}}}});
}

TEST_F(SettingsRulesTest, DependentSwitches) {
  // Needed by the persistent SMTP case, where a stored True has to load as False while the debug
  // panel is visible.
  host.debugPanelVisible = true;
  // The count limit is a rule of the save: with 0 minutes the record still holds True after the
  // load, and the file receives False. Without a minutes key the default of 60 applies and True is
  // kept. Other cases are settled on the load, such as ignore hours with an empty start time or
  // with "Maybe" as the switch, which both load as False.
  Run({
      {"count limit without a period", "[SendingRestrictions]\nCountRestrictionEnabled=True\nCountRestrictionPerMinutes=0\n",
       [](const TSettingsRecords& S) { EXPECT_TRUE(S.CountRestriction.CountRestrictionEnabled); },
       {{"SendingRestrictions", "CountRestrictionEnabled", "False"}}},
      {"count limit", "[SendingRestrictions]\nCountRestrictionEnabled=True\n", nullptr,
       {{"SendingRestrictions", "CountRestrictionEnabled", "True"}}},
      {"ignore hours without a start", "[MessageChecking]\nIgnoreHours=Yes\nIgnoreHoursFrom=\nIgnoreHoursTo=07:00:00\n",
       [](const TSettingsRecords& S) { EXPECT_FALSE(S.MailCheck.IgnoreHours); }, {}},
      {"ignore hours not a boolean", "[MessageChecking]\nIgnoreHours=Maybe\nIgnoreHoursFrom=22:00\nIgnoreHoursTo=07:00\n",
       [](const TSettingsRecords& S) { EXPECT_FALSE(S.MailCheck.IgnoreHours); }, {}},
      {"ignore hours", "[MessageChecking]\nIgnoreHours=Yes\nIgnoreHoursFrom=22:00\nIgnoreHoursTo=07:00:00\n",
       [](const TSettingsRecords& S) {
         // Both times are readable here, so the switch stays on. A time without seconds is
         // accepted and is saved with them, 22:00 becoming 22:00:00.
         EXPECT_TRUE(S.MailCheck.IgnoreHours);
         // Times of day are held as fractions of a day, so 22:00 is 22/24, about 0.9167.
         EXPECT_NEAR(S.MailCheck.IgnoreHoursFrom, 22.0 / 24, 1e-9);
       },
       {{"MessageChecking", "IgnoreHoursFrom", "22:00:00"}}},
      {"daily time empty", "[MessageChecking]\nAutomatedDailyProcessingTime=\n",
       [](const TSettingsRecords& S) { EXPECT_NEAR(S.MailCheck.AutomatedDailyProcessingTime, 3.0 / 24, 1e-9); }, {}},
      {"time window without times", "[SendingRestrictions]\nTimeRestrictionEnabled=True\nTimeRestrictionEndTime=20:00\n",
       [](const TSettingsRecords& S) {
         // The window needs both times. Here the start is missing, so the switch goes off and the
         // stored end of 20:00 is dropped too, leaving the defaults 06:00 and 18:00.
         EXPECT_FALSE(S.TimeRestriction.TimeRestrictionEnabled);
         EXPECT_NEAR(S.TimeRestriction.TimeRestrictionStartTime, 6.0 / 24, 1e-9);
         EXPECT_NEAR(S.TimeRestriction.TimeRestrictionEndTime, 18.0 / 24, 1e-9);
       },
       {}},
      {"response method without groups", "[AutoProcessing]\nAutoSetResponseMethod=2\n", nullptr,
       {{"AutoProcessing", "AutoSetResponseMethod", "0"}}},
      {"blocked acknowledgements without blocking", "[AutoProcessing]\nAcknowledgementsForBlockedAddresses=1\n", nullptr,
       {{"AutoProcessing", "AcknowledgementsForBlockedAddresses", "0"}}},
      {"blocked acknowledgements", "[AutoProcessing]\nAcknowledgementsForBlockedAddresses=1\n[Settings]\nUnsubscriberBlocking=1\n",
       nullptr, {{"AutoProcessing", "AcknowledgementsForBlockedAddresses", "1"}}},
      {"history without a version", "", [](const TSettingsRecords& S) { EXPECT_TRUE(S.Database.HistoryAccess); }, {}},
      {"history of a saved file", "[Toolbox]\nVersion=1.0\n",
       [](const TSettingsRecords& S) { EXPECT_FALSE(S.Database.HistoryAccess); }, {}},
      {"persistent SMTP under the debug panel", "[Servers]\nPersistentMultiSMTPSend=True\n",
       [](const TSettingsRecords& S) { EXPECT_FALSE(S.Delivery.PersistentMultiSMTPSend); }, {}},
      {"Amazon API option", "[Sending]\nUseApiForAmazonSending=True\n",
       [](const TSettingsRecords& S) { EXPECT_TRUE(S.Legacy.AmazonSendingShowApiOption); }, {}},
      {"reminder flags apart", "[MessageChecking]\nUpdateReminderDateOnAnySend=True\nSendReminderForUnassignedGroups=False\n",
       [](const TSettingsRecords& S) {
         // The two flags get opposite values to show that neither one is read from the key of the
         // other.
         EXPECT_TRUE(S.Automated.UpdateReminderDateOnAnySend);
         EXPECT_FALSE(S.Automated.SendReminderForUnassignedGroups);
       },
       {}},
  });
  // The same file as in the case above now loads the option as False, because the host reports
  // that no sending profiles were loaded. The field is changed between two runs since the cases of
  // one run share the host.
  host.profiles = false;
  Run({{"Amazon API option without profiles", "[Sending]\nUseApiForAmazonSending=True\n",
        [](const TSettingsRecords& S) { EXPECT_FALSE(S.Legacy.AmazonSendingShowApiOption); }, {}}});
}

// An older key counts only while the newer one is absent: ModerateMessages=True alone gives
// moderation 2, but a stored 1 under the new key wins. The backup folder is derived from the older
// file name by dropping its last part, so /srv/backups/list.zip gives /srv/backups/.
TEST_F(SettingsRulesTest, OlderKeysAreReadWhenTheNewOnesAreMissing) {
  Run({
      {"moderation", "[Settings]\nModerateMessages=True\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.MemberSending.MemberSendingModeration, 2); },
       {{"Member_Sending", "MemberSendingModeration", "2"}}},
      {"moderation set", "[Settings]\nModerateMessages=True\n[Member_Sending]\nMemberSendingModeration=1\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.MemberSending.MemberSendingModeration, 1); }, {}},
      {"backup folder", "[BackUp]\nBackUpFilename=/srv/backups/list.zip\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.BackUp.BackUpFolder, "/srv/backups/"); },
       {{"BackUp", "BackUpFolder", "/srv/backups/"}}},
      {"country domains", "[Database]\nDontGuessCountryForDomains=\n",
       [](const TSettingsRecords& S) {
         // A key that is present but empty is treated like a missing one and yields the default
         // list.
         EXPECT_EQ(S.Database.DontGuessCountryForDomains, kDefaultDontGuessCountryDomains);
       },
       {}},
      {"web-form subject empty", "[Settings]\nWebFormSubject=\n",
       [](const TSettingsRecords& S) {
         // The built-in subject fills in for the empty text in memory, while the key in the file
         // stays empty after the save.
         EXPECT_EQ(S.WebForms.WebFormSubjects, QStringList{"Submission from your web site"});
       },
       {{"Settings", "WebFormSubject", ""}}},
      {"web-form subject", "[Settings]\nWebFormSubject=Contact form\n",
       [](const TSettingsRecords& S) { EXPECT_EQ(S.WebForms.WebFormSubjects, QStringList{"Contact form"}); }, {}},
  });
}

TEST_F(SettingsRulesTest, DatabaseEngineOptionsAreLeftToTheOpeningOfADatabase) {
  WriteIni("[Database]\nStrictChangeDetection=True\nDBUsageProfile=3\nCompressDBIndexes=True\n");
  TSettingsStore store(&host);
  Load(store);
  // The file says True, yet the ordinary load leaves the default in place; these keys wait for the
  // separate call below.
  EXPECT_FALSE(store.Records().Engine.StrictChangeDetection);
  // Reads the engine keys from the same settings file into the records that are already loaded.
  store.LoadDatabaseEngineOptions();
  EXPECT_TRUE(store.Records().Engine.StrictChangeDetection);
  EXPECT_EQ(store.Records().Engine.DBUsageProfile, 3);
  EXPECT_TRUE(store.Records().Flags.CompressDBIndexes);
  // After that second step the save writes the values read from the file and not the defaults.
  store.SaveEntries();
  EXPECT_EQ(IniValue("Database", "DBUsageProfile"), "3");
  EXPECT_EQ(IniValue("Database", "CompressDBIndexes"), "True");
}

TEST_F(SettingsRulesTest, ExtendedMapiIsWrittenAsResolvedForA64BitOutlook) {
  // Neither file holds UseExtendedMAPI, so the saved value follows from the mail software and this
  // hook: True for software 4, False for software 1.
  SetOutlookIs64BitHook([] { return true; });
  Run({{"not Outlook", "[Settings]\nEmailSoftware=4\n", nullptr, {{"Servers", "UseExtendedMAPI", "True"}}},
       {"Outlook", "[Settings]\nEmailSoftware=1\n", nullptr, {{"Servers", "UseExtendedMAPI", "False"}}}});
  // TearDown clears the account hook but not this one, so it is taken out here before another test
  // runs.
  SetOutlookIs64BitHook({});
}

}  // namespace
