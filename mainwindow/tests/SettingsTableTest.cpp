/*
 * Checks the main window's table of settings keys as a whole: how many keys each section gets,
 * which defaults a first start writes, and whether values come back after a save. Most of this is
 * done by walking the table, so a new entry is covered without a test of its own. Fields are
 * reached through variants of accessors, and std::visit picks the test value and the comparison by
 * the type of the field. A second group of tests compares this table with the key tables of the
 * foundation by letting one side write what the other reads, since both use the same file.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <type_traits>

#include "foundation/ProgramSettings.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SettingsTable.h"
#include "mainwindow/tests/SettingsStoreFixture.h"

namespace {

// Keys whose written value is not the value in memory; their own tests cover them.
const QSet<QString> kNotRoundTripped{
    "Defaults/SystemDateFormat",         "Settings/CurrentSearchFilterValue", "Toolbox/DebugLogging",
    "Toolbox/Version",                   "Toolbox/SiteVisitCheckFrequency",   "Database/DatabaseStateChecksum",
    "SendingRestrictions/TimeRestrictionDays", "Database/StrictChangeDetection", "Database/OptimisticRecordLocking",
    "Database/DBUsageProfile",           "Database/CompressDBIndexes"};

QString PathOf(const TSettingsSection& s, const TSettingEntry& e) {
  // The form "Section/Key" has to match the spelling in the set above; an entry that differs there
  // is not skipped.
  return QString::fromLatin1(s.Name) + "/" + QString::fromLatin1(e.Key);
}

// Gives the entry's field a value unlike its default that every load and
// save rule leaves as it is; N makes values of different keys differ.
void SetDistinct(TSettingsRecords& S, const TSettingEntry& E, int N) {
  // A set of untouched records supplies the default that the new value has to differ from.
  TSettingsRecords defaults;
  std::visit(
      [&](auto field) {
        // The accessor yields a pointer into the records passed to it, so the same accessor
        // reaches the field in S and its default.
        auto& value = *field(S);
        const auto def = *field(defaults);
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          // A switch has no third value, so flipping it is the one way to differ from the default.
          value = !def;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, quint8> || std::is_same_v<T, quint16>) {
          if (E.Kind == TSettingKind::Colour) {
            // Colours are set apart from ordinary numbers, as they are written in another form.
            // The highest byte stays 0 while N goes into the low end.
            value = T(0x00123400 + N);
          } else {
            // Gives 100 to 127, which also fits the one-byte fields. N=30 gives 102, for example,
            // and the values start again after 28 numbers.
            int v = 100 + N % 28;  // within every clamp, no special action code
            // Steps aside when the default is hit: a default of 120 met at N=20 gives 121. At 127
            // it goes down to 126 to stay within the range.
            if (v == int(def)) v = v == 127 ? 126 : v + 1;
            value = T(v);
          }
        } else if constexpr (std::is_same_v<T, QString>) {
          // Holding the key's own name, the text shows at once which entry was read if two were
          // mixed up.
          value = "value-" + QString::fromLatin1(E.Key);
        } else if constexpr (std::is_same_v<T, double>) {
          // A date with time gets noon of some day. A time of day gets whole minutes from 08:00
          // on, since text to the second keeps those: N=30 is 510/1440, or 08:30. The roughly 400
          // entries keep it well below a full day.
          if (E.Kind == TSettingKind::DateTime)
            value = 46000.5 + N;
          else if (E.Kind == TSettingKind::TimeOfDay)
            value = (8 * 60 + N) / 1440.0;
          else
            value = 1.25 + N;
        } else if constexpr (std::is_same_v<T, TSmtpAddress>) {
          // Fills both parts, so losing the name or the address in the text form is noticed.
          value = TSmtpAddress{"Name " + QString::number(N), "user" + QString::number(N) + "@example.com"};
        }
      },
      E.Field);
}

void ExpectSame(TSettingsRecords& A, TSettingsRecords& B, const TSettingEntry& E, const QString& Path) {
  std::visit(
      [&](auto field) {
        const auto& a = *field(A);
        const auto& b = *field(B);
        using T = std::remove_cvref_t<decltype(a)>;
        // Times pass through text and come back with small rounding differences. The tolerance of
        // 1e-6 day is under a tenth of a second, so a difference of one second, about 1.2e-5,
        // still fails.
        if constexpr (std::is_same_v<T, double>) {
          EXPECT_NEAR(a, b, 1e-6) << Path.toStdString();
        } else if constexpr (std::is_same_v<T, TSmtpAddress>) {
          // Comparing the parts one by one tells in the failure message which of them was lost.
          EXPECT_EQ(a.Name, b.Name) << Path.toStdString();
          EXPECT_EQ(a.Email, b.Email) << Path.toStdString();
        } else {
          EXPECT_EQ(a, b) << Path.toStdString();
        }
      },
      E.Field);
}

// Starts without a file, so the keys counted here all come from the save.
TEST_F(SettingsStoreTest, EveryKeyOfEverySectionIsWrittenOnTheFirstSave) {
  TSettingsStore store(&host);
  Load(store);
  store.SaveEntries();
  TMemIniFile ini(IniPath());
  // The counts add up to 411. Toolbox/SiteVisitCheckFrequency is not among them, because a save
  // leaves it out. A key added to the table needs its section's count raised here, and the total
  // in the read-back test as well.
  const QMap<QString, int> expected{{"Defaults", 46}, {"Settings", 58},      {"Servers", 19},
                                    {"AutoProcessing", 12}, {"MessageChecking", 21}, {"Sending", 67},
                                    {"Remote_Admin_Commands", 4}, {"Database", 44}, {"Member_Sending", 19},
                                    {"Toolbox", 23}, {"Charts", 37},      {"BackUp", 5},
                                    {"Images", 11}, {"Reports", 21},      {"Warnings", 5},
                                    {"Outlook_Synchronization", 3}, {"SendingRestrictions", 16}};
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(ini.ReadSection(it.key()).size(), it.value()) << it.key().toStdString();
}

// The texts are those found after the save, in the form of the file: times with seconds, colours
// in hexadecimal or by name, and actions already resolved, such as the 2 for
// WrongGroupWhenSubscribe.
TEST_F(SettingsStoreTest, FirstStartWritesTheDocumentedDefaults) {
  TSettingsStore store(&host);
  Load(store);
  store.SaveEntries();
  struct Case {
    const char* Section;
    const char* Key;
    const char* Text;
  };
  // An empty Text is a real expectation: the key must be there without a value, since an absent
  // one would read as "<missing>".
  for (const Case& c : {
           Case{"Defaults", "OtherSearchDateShift", "2"},
           Case{"Defaults", "OtherSearchValue", "5"},
           Case{"Defaults", "CustomOtherFilter", "(\"Country\"='USA') and (\"State\"='CA')"},
           Case{"Defaults", "DefaultAddHistoryType", "14012"},
           Case{"Defaults", "DefaultAdminRemoveAction", "-9"},
           Case{"Defaults", "DefaultTextureColor", "$00DE8534"},
           Case{"Defaults", "DefaultFontName", "Tahoma"},
           Case{"Defaults", "DefaultFontSize", "10"},
           Case{"Defaults", "AlwaysStartInHome", "True"},
           Case{"Defaults", "TestMessageRecipient", ""},
           Case{"Settings", "CurrentMode", ""},
           Case{"Settings", "WrongGroupWhenSubscribe", "2"},
           Case{"Settings", "NoGroupWhenSubscribe", "0"},
           Case{"Settings", "WrongGroupWhenUnsubscribe", "2"},
           Case{"Settings", "NoGroupWhenUnsubscribe", "4"},
           Case{"Settings", "SubscribeDoubleOptIn", "False"},
           Case{"Settings", "UnsubscribeDoubleOptIn", "False"},
           Case{"Settings", "RemindOldOptIns", "10"},
           Case{"Settings", "DeleteOldOptIns", "90"},
           Case{"Settings", "BounceMax", "-1"},
           Case{"Settings", "EmailSoftware", "6"},
           Case{"Settings", "CurrentSearchFilterValue", "4"},
           Case{"Settings", "MessageRecipientCount", "49"},
           Case{"Settings", "RetrieveExchangeAddresses", "-1"},
           Case{"Settings", "DefaultGroup", "General"},
           Case{"Sending", "AlwaysSpecifyCharSet", "True"},
           Case{"Servers", "SendField", "2"},
           Case{"Servers", "SSLMethodForSMS", "2"},
           Case{"Servers", "UseExtendedMAPI", "True"},
           Case{"Servers", "ProfilePasswordX", ""},
           Case{"AutoProcessing", "AutoSetResponseMethod", "1"},
           Case{"AutoProcessing", "SecondsToPauseAfterActivity", "30"},
           Case{"MessageChecking", "SendReminderFrequency", "12"},
           Case{"MessageChecking", "AutoCheckingFrequency", "60"},
           Case{"MessageChecking", "IgnoreHours", "False"},
           Case{"MessageChecking", "AutomatedDailyProcessingTime", "03:00:00"},
           Case{"MessageChecking", "AutomatedDBOptimizeFrequency", "7"},
           Case{"Sending", "MaxSendAttempts", "3"},
           Case{"Sending", "MinutesDelayBetweenAutomatedResendAttempts", "5"},
           Case{"Sending", "CustomHeaderField", "Feedback-ID"},
           Case{"Sending", "AmazonSendingShowApiOption", "False"},
           Case{"Sending", "AverageDeliveryTimePerRecipient", "0"},
           Case{"Sending", "DisplaySendingSummary", "2"},
           Case{"Sending", "InsertLineColor", "clBlack"},
           Case{"Sending", "InsertLineSize", "0"},
           Case{"Sending", "PersonalizationPostalAddressRecipient", "2"},
           Case{"Database", "GroupSelectionCacheIndex", "-1"},
           Case{"Database", "DBCacheSize", "500"},
           Case{"Database", "HistoryAccess", "True"},
           Case{"Database", "DontGuessCountryForDomains", "gmail.com,hotmail.com,yahoo.com"},
           Case{"Database", "WhenArchiveKeepRecipientsMaxCount", "1000"},
           Case{"Database", "MaximumVacationDays", "90"},
           Case{"Database", "StarStatus3Star", "50"},
           Case{"Database", "GrayStatus", "5"},
           Case{"Member_Sending", "MemberSendingModeration", "0"},
           Case{"Member_Sending", "ForwardingRights", "2"},
           Case{"Member_Sending", "MemberMessageDetermination", "1"},
           Case{"Toolbox", "ConfirmAllAutomatedActions", "False"},
           Case{"Toolbox", "DebugLogging", "False"},
           Case{"Charts", "MainChartBarColor1", "$00FF4848"},
           Case{"Charts", "MainChartBarColor2", "$00A00000"},
           Case{"Charts", "SendingChartBarColor1", "$004F9D00"},
           Case{"Charts", "SendingChartBarColor2", "$00376F00"},
           Case{"Charts", "MainChartWeekCount", "52"},
           Case{"Charts", "StatsChartsActivityGridHeight", "40"},
           Case{"BackUp", "BackUpFolder", "%DB-FOLDER%/"},
           Case{"BackUp", "BackUpToFile", "True"},
           Case{"Images", "ImageFormatsOfHTML", "*.jpg;*.jpeg;*.gif;*.png;"},
           Case{"Images", "JPEGQuality", "90"},
           Case{"Reports", "Sending_RecipientsCount", "200"},
           Case{"Reports", "Sending_UndeliverablesCount", "200"},
           Case{"Reports", "Member_HistoryCount", "200"},
           Case{"Reports", "Resolution_DPI", "300"},
           Case{"SendingRestrictions", "CountRestrictionEnabled", "False"},
           Case{"SendingRestrictions", "CountRestrictionMaxRecipients", "250"},
           Case{"SendingRestrictions", "CountRestrictionPerMinutes", "60"},
           Case{"SendingRestrictions", "TimeRestrictionStartTime", "06:00:00"},
           Case{"SendingRestrictions", "TimeRestrictionEndTime", "18:00:00"},
           Case{"SendingRestrictions", "TimeRestrictionDays", "1111111"},
           Case{"SendingRestrictions", "AmazonMaxRecipPerSecond", "1"},
           Case{"SendingRestrictions", "AmazonMaxRecipientsPerDay", "1000"},
       })
    EXPECT_EQ(IniValue(c.Section, c.Key), QString::fromUtf8(c.Text)) << c.Section << "/" << c.Key;
  // Two keys that a first save leaves out. An expected "<missing>" keeps them from turning up as
  // empty or default entries.
  EXPECT_EQ(IniValue("Toolbox", "SiteVisitCheckFrequency"), "<missing>");
  EXPECT_EQ(IniValue("Settings", "WebFormSubject"), "<missing>");
}

TEST_F(SettingsStoreTest, EveryKeyReadsBackAfterASave) {
  TSettingsStore store(&host);
  Load(store);
  // A reference into the store, so the changes below are what the save writes. It is used again
  // afterwards as the expected side of the comparison.
  TSettingsRecords& written = store.Records();
  int n = 0;
  // One number runs through all sections, so neighbouring keys get different values even across a
  // section boundary. Skipped entries do not use one up.
  for (const TSettingsSection& s : SettingsSections())
    for (const TSettingEntry& e : s.Entries)
      if (!kNotRoundTripped.contains(PathOf(s, e))) SetDistinct(written, e, ++n);
  // The lists are outside what SetDistinct handles, so they are filled by hand here and compared
  // one by one at the end.
  written.Window.SearchItems = {"smith", "jones"};
  written.Blocking.BlockedAddresses.Assign({"spam.example"});
  written.Commands.SubscribeWords.Assign({"JOIN"});
  written.WebForms.WebFormSubjects = {"Form A", "Form B"};
  written.MemberSending.FooterHtml = {"<p>footer</p>"};
  written.RemoteAdminAddresses = {"admin@example.com"};
  store.SaveEntries();

  // A new store begins with defaults. As each tested field was set to something else, a key that
  // is not read shows as a difference.
  TSettingsStore reread(&host);
  QString mode;
  // Loading without the wizard lets the stored start mode come through, which is then compared as
  // well.
  reread.LoadSettings(false, mode);
  TSettingsRecords& read = reread.Records();
  int checked = 0;
  for (const TSettingsSection& s : SettingsSections())
    for (const TSettingEntry& e : s.Entries)
      if (!kNotRoundTripped.contains(PathOf(s, e))) {
        ExpectSame(written, read, e, PathOf(s, e));
        ++checked;
      }
  // Guards the loop itself: with 11 keys left out, 401 have to be compared. It also catches a
  // misspelled path in the exception set, which would leave one entry more in the count.
  EXPECT_EQ(checked, 412 - kNotRoundTripped.size());
  EXPECT_EQ(mode, "value-CurrentMode");
  EXPECT_EQ(read.Window.SearchItems, written.Window.SearchItems);
  EXPECT_EQ(read.Blocking.BlockedAddresses.Items(), QStringList{"spam.example"});
  EXPECT_EQ(read.Commands.SubscribeWords.Items(), QStringList{"JOIN"});
  EXPECT_EQ(read.WebForms.WebFormSubjects, written.WebForms.WebFormSubjects);
  EXPECT_EQ(read.MemberSending.FooterHtml, written.MemberSending.FooterHtml);
  EXPECT_EQ(read.RemoteAdminAddresses, written.RemoteAdminAddresses);
}

// The main window's entry of a section and key; null when it has none.
const TSettingEntry* MainWindowEntry(const char* Section, const char* Key) {
  // The names are plain character pointers, so they are wrapped to compare their text rather than
  // their addresses.
  for (const TSettingsSection& s : SettingsSections())
    if (QLatin1String(s.Name) == QLatin1String(Section))
      for (const TSettingEntry& e : s.Entries)
        if (QLatin1String(e.Key) == QLatin1String(Key)) return &e;
  // Reached when the section or the key is unknown; the caller turns this into a failure that
  // names the path.
  return nullptr;
}

// Every key of the foundation's table for the record at Rec: the main window
// has it in the same section and key, reads what the foundation wrote and
// writes what the foundation reads.
template <class R>
void ExpectKeysShared(R TSettingsRecords::*Rec, const QString& Folder) {
  // Starts from the record's defaults, and each listed member is then changed away from them, so a
  // default cannot pass for a value that was read.
  R written{};
  int n = 0;
  // The record passed in selects the table by its type; its contents do not matter here.
  for (const TSettingKey<R>& k : SettingKeysOf(written))
    std::visit(
        [&](auto member) {
          // The table holds pointers to members, so one entry serves any object of the record
          // type: the written one here and the two read ones below.
          auto& value = written.*member;
          using T = std::remove_reference_t<decltype(value)>;
          // Counted before use, so numbers start at 101 and rise from key to key. Two keys swapped
          // between the tables therefore give different values.
          ++n;
          if constexpr (std::is_same_v<T, bool>) value = !value;
          else if constexpr (std::is_same_v<T, QString>) value = "value-" + QString::fromLatin1(k.Key);
          else if constexpr (std::is_same_v<T, double>) value = 46000.5 + n;
          else value = T(100 + n);
        },
        k.Field);

  TMemIniFile fromFoundation(Folder + "/foundation.ini");
  // First direction: the foundation writes just its own record, and the main window reads the same
  // ini object. Keys of other records are absent and take their defaults.
  WriteSettingKeys(fromFoundation, written, SettingKeysOf(written));
  TSettingsRecords readByWindow;
  TSettingsReadResult result;
  ReadSettingsSections(fromFoundation, readByWindow, true, result);

  TSettingsRecords byWindow;
  // Second direction: one record is replaced and the rest keep their defaults, while the main
  // window writes its complete sections.
  byWindow.*Rec = written;
  TMemIniFile fromWindow(Folder + "/window.ini");
  WriteSettingsSections(fromWindow, byWindow);
  R readByFoundation{};
  ReadSettingKeys(fromWindow, readByFoundation, SettingKeysOf(readByFoundation));

  for (const TSettingKey<R>& k : SettingKeysOf(written)) {
    const std::string path = std::string(k.Section) + "/" + k.Key;
    // Looks the entry up by the foundation's section and key, so a key that was moved or renamed
    // on one side fails here.
    const TSettingEntry* entry = MainWindowEntry(k.Section, k.Key);
    // Leaves this helper at the first missing entry, because the code below uses the pointer. The
    // calling test goes on with the next record.
    ASSERT_NE(entry, nullptr) << path;
    std::visit(
        [&](auto member) {
          // An entry the main window just writes is not filled by its load, so comparing it would
          // fail without reason.
          if (entry->Access != TSettingAccess::WriteOnly) {
            EXPECT_EQ((readByWindow.*Rec).*member, written.*member) << path;
            // An equal value alone would not prove that the key was found under this name; the
            // result of the read tells whether a default was used instead.
            EXPECT_FALSE(result.TookDefault(k.Section, k.Key)) << path;
          }
          // The counterpart for keys the main window just reads: they are missing in its file, and
          // the foundation would be left with a default.
          if (entry->Access != TSettingAccess::ReadOnly) {
            EXPECT_EQ(readByFoundation.*member, written.*member) << path;
          }
        },
        k.Field);
  }
}

TEST_F(SettingsStoreTest, TheFoundationsKeyTablesPlaceEveryKeyTheMainWindowUses) {
  const QString folder = Path("");
  // The member pointer chooses both the record and its table. A record whose keys both sides share
  // needs a line here to be covered.
  ExpectKeysShared(&TSettingsRecords::Database, folder);
  ExpectKeysShared(&TSettingsRecords::BackUp, folder);
  ExpectKeysShared(&TSettingsRecords::Delivery, folder);
  ExpectKeysShared(&TSettingsRecords::GeneralSending, folder);
  ExpectKeysShared(&TSettingsRecords::Reports, folder);
  ExpectKeysShared(&TSettingsRecords::Editor, folder);
  ExpectKeysShared(&TSettingsRecords::Images, folder);
  ExpectKeysShared(&TSettingsRecords::ClipArt, folder);
  ExpectKeysShared(&TSettingsRecords::Tracking, folder);
  ExpectKeysShared(&TSettingsRecords::Automated, folder);
  ExpectKeysShared(&TSettingsRecords::Outlook, folder);
  ExpectKeysShared(&TSettingsRecords::UserDefaults, folder);
  ExpectKeysShared(&TSettingsRecords::RemoteAdmin, folder);
  ExpectKeysShared(&TSettingsRecords::Legacy, folder);
  ExpectKeysShared(&TSettingsRecords::Debug, folder);
  ExpectKeysShared(&TSettingsRecords::Personalization, folder);
  ExpectKeysShared(&TSettingsRecords::Engine, folder);
  ExpectKeysShared(&TSettingsRecords::MailCheck, folder);
  ExpectKeysShared(&TSettingsRecords::OptIn, folder);
  ExpectKeysShared(&TSettingsRecords::CountRestriction, folder);
}

TEST_F(SettingsStoreTest, KeysTheFoundationReadsFromAMainWindowSaveHoldTheirDefaultsAndValues) {
  TSettingsStore store(&host);
  Load(store);
  store.SaveEntries();
  {
    TMemIniFile ini(IniPath());
    TMessageEditorSettings editor;
    // Set against the expected value before reading. It can turn true just by being read from the
    // file, which shows that the key was written.
    editor.AlwaysSpecifyCharSet = false;
    ReadSettings(ini, editor);
    EXPECT_TRUE(editor.AlwaysSpecifyCharSet);
    TGeneralSendingOptions sending;
    // Works the same way: 0 has to become the default 2 from the file.
    sending.SendField = 0;
    ReadSettings(ini, sending);
    EXPECT_EQ(sending.SendField, 2);
  }
  // Values unlike the defaults, so this round fails if the save writes defaults or the foundation
  // falls back to them.
  store.Records().Editor.AlwaysSpecifyCharSet = false;
  store.Records().GeneralSending.SendField = 1;
  store.SaveEntries();
  // Opened after the second save, because an ini object made earlier would still hold the previous
  // contents.
  TMemIniFile ini(IniPath());
  TMessageEditorSettings editor;
  ReadSettings(ini, editor);
  EXPECT_FALSE(editor.AlwaysSpecifyCharSet);
  TGeneralSendingOptions sending;
  ReadSettings(ini, sending);
  EXPECT_EQ(sending.SendField, 1);
  // And the other way: what the foundation writes, the main window loads.
  editor.AlwaysSpecifyCharSet = true;
  // The same ini object is used, which was read from the full file, so the other keys stay in
  // place when it is written back.
  WriteSettings(ini, editor);
  sending.SendField = 0;
  WriteSettings(ini, sending);
  // Changes stay in memory until this call; without it the store below would load the earlier
  // False and 1.
  ini.UpdateFile();
  TSettingsStore reread(&host);
  Load(reread);
  EXPECT_TRUE(reread.Records().Editor.AlwaysSpecifyCharSet);
  EXPECT_EQ(reread.Records().GeneralSending.SendField, 0);
}

TEST_F(SettingsStoreTest, AddressKeysKeepNameAndAddress) {
  // Covers three ways to write an address: a name with brackets, a bare address, and a quoted
  // name.
  WriteIni("[Defaults]\nTestSmsRecipient=Ann Lee <+49 171 5550>\nTestMessageRecipient=test@example.com\n"
           "[Settings]\nDefaultToAddress=\"Our List\" <list@example.com>\n");
  TSettingsStore store(&host);
  Load(store);
  const TProgramFlags& f = store.Records().Flags;
  EXPECT_EQ(f.TestSmsRecipient.Name, "Ann Lee");
  // A phone number is kept in the address part like any other text and is not required to look
  // like an e-mail address.
  EXPECT_EQ(f.TestSmsRecipient.Email, "+49 171 5550");
  EXPECT_EQ(f.TestMessageRecipient.Email, "test@example.com");
  EXPECT_EQ(f.DefaultToAddress.Name, "Our List");
  EXPECT_EQ(f.DefaultToAddress.Email, "list@example.com");
  store.SaveEntries();
  // After the save, brackets appear just where there is a name; the bare address stays bare.
  EXPECT_EQ(IniValue("Defaults", "TestSmsRecipient"), "Ann Lee <+49 171 5550>");
  EXPECT_EQ(IniValue("Defaults", "TestMessageRecipient"), "test@example.com");
  // The quotes around the name are dropped on reading and are not put back, so the text in the
  // file changes while its meaning stays the same.
  EXPECT_EQ(IniValue("Settings", "DefaultToAddress"), "Our List <list@example.com>");
}

}  // namespace
