/*
 * Checks where the settings store takes its word and address lists from and where it writes them
 * back. A list comes from its file in the settings folder if there is one, and otherwise from
 * another place such as a file beside the program, an older file or the built-in default. The
 * tests prepare the files and the fake host, load a store, compare its records, and often save to
 * see what lands on disk. The host object is shared by the stores of a test, so what it has
 * recorded adds up.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>

#include "foundation/FolderRoutines.h"
#include "foundation/UndeliverablePhrases.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/SettingsStoreFixture.h"

namespace {

// The tests that put a list file beside the program, or expect none there,
// take turns: the test programs run in parallel and share that folder.
QString ProgramFolderLockName() { return GetAppFolder() + "SettingsListsTest.lock"; }

TEST_F(SettingsStoreTest, MissingListsTakeTheirBuiltInDefaultsAndAreWrittenBack) {
  TSettingsStore store(&host);
  Load(store);
  const TSettingsRecords& s = store.Records();
  EXPECT_EQ(s.Commands.UnsubscribeWords.Items(), QStringList({"REMOVE", "UNSCRIBE", "UNSUBSCRIBE", "UNSUSCRIBE"}));
  EXPECT_EQ(s.Commands.SubscribeWords.Items(), QStringList({"ADD", "JOIN", "SUBSCRIBE", "SUSCRIBE"}));
  EXPECT_EQ(s.Commands.ModifyWords.Items(), QStringList({"CHANGE", "MODIFY", "UPDATE"}));
  EXPECT_EQ(s.Commands.IgnoredWords.Items(), QStringList({"from", "me", "please", "re:", "to"}));
  EXPECT_EQ(s.Blocking.BlockedAddresses.Items(), QStringList({".com.com", "hotmial", "nothanks"}));
  EXPECT_TRUE(s.Blocking.BlockedCountries.Items().isEmpty());
  EXPECT_TRUE(s.Window.SearchItems.isEmpty());
  EXPECT_EQ(s.MemberSending.HeaderText,
            QStringList({"*** Member's Message ****", "Sender: %FullName% <%Email%>", "Date: %Date%"}));
  EXPECT_EQ(s.WebForms.WebFormSubjects, QStringList{"Submission from your web site"});
  store.SaveEntries();
  // Saving writes one entry per line and ends the last line too.
  EXPECT_EQ(Read(Path(Settings("Remstr.txt"))), "REMOVE\nUNSCRIBE\nUNSUBSCRIBE\nUNSUSCRIBE\n");
  EXPECT_EQ(Read(Path(Settings("WebFormSubjects.ddt"))), "Submission from your web site\n");
  EXPECT_EQ(Read(Path(Settings("BlockedCountries.txt"))), "");
}

// A file that exists but is empty is the user's choice of an empty list and must not bring the
// defaults back, unlike a missing file.
TEST_F(SettingsStoreTest, AnEmptyListFileStaysEmpty) {
  WriteIni("");
  Write(Settings("Addstr.txt"));
  Write(Settings("Except.txt"));
  // Windows line ends must not stay attached to the entries.
  Write(Settings("Searches.ddt"), "smith\r\njones\r\n");
  TSettingsStore store(&host);
  Load(store);
  EXPECT_EQ(store.Records().Commands.SubscribeWords.Count(), 0);
  EXPECT_EQ(store.Records().Blocking.BlockedAddresses.Count(), 0);
  EXPECT_EQ(store.Records().Window.SearchItems, QStringList({"smith", "jones"}));
  store.SaveEntries();
  EXPECT_EQ(Read(Path(Settings("Addstr.txt"))), "");
}

// The header is an exception to the rule for empty files: it gets its three built-in lines, while
// an empty footer stays empty.
TEST_F(SettingsStoreTest, AnEmptyMemberMessageHeaderGetsTheBuiltInHeader) {
  WriteIni("");
  Write(Settings("MembersHeader.txt"));
  Write(Settings("MembersFooter.txt"));
  TSettingsStore store(&host);
  Load(store);
  EXPECT_EQ(store.Records().MemberSending.HeaderText.size(), 3);
  EXPECT_TRUE(store.Records().MemberSending.FooterText.isEmpty());
}

TEST_F(SettingsStoreTest, ADefaultFileBesideTheProgramServesUntilTheListIsSaved) {
  QLockFile turn(ProgramFolderLockName());
  // Waits until no other test program holds the lock. It is released when turn is destroyed at the
  // end of the test.
  ASSERT_TRUE(turn.lock());
  const QString beside = GetAppFolder() + "Undeliverable.ddt";
  // QFile::copy does not overwrite, and the file removed later must be the one this test put
  // there.
  ASSERT_FALSE(QFile::exists(beside));
  Write("Undeliverable.ddt", "Mail delivery failed\nReturned mail\n");
  ASSERT_TRUE(QFile::copy(Path("Undeliverable.ddt"), beside));
  TSettingsStore store(&host);
  Load(store);
  // Removed straight after loading and still under the lock, so parallel tests do not meet it. The
  // save below can then draw only on the loaded records.
  QFile::remove(beside);
  EXPECT_EQ(store.Records().Bounce.UndeliverableSubjects.Items(), QStringList({"Mail delivery failed", "Returned mail"}));
  EXPECT_TRUE(store.Records().Bounce.OutOfOfficeSubjects.Items().isEmpty());
  store.SaveEntries();
  // The list is saved in the settings folder under a different file name from the one beside the
  // program.
  EXPECT_EQ(Read(Path(Settings("Failed.txt"))), "Mail delivery failed\nReturned mail\n");
}

TEST_F(SettingsStoreTest, TheShippedUndeliverableListIsWrittenOnTheFirstStartAndTheUsersListKept) {
  QLockFile turn(ProgramFolderLockName());
  ASSERT_TRUE(turn.lock());
  {
    TSettingsStore store(&host);
    Load(store);
    TSortedStringList shipped;
    // Passed through the same kind of sorted list before comparing, so the order of the phrases
    // cannot cause a difference.
    shipped.Assign(DefaultUndeliverablePhrases());
    EXPECT_EQ(store.Records().Bounce.UndeliverableSubjects.Items(), shipped.Items());
    // Nothing has called SaveEntries here: for this list, loading alone already writes the file.
    EXPECT_EQ(Read(Path(Settings("Failed.txt"))), shipped.Items().join('\n') + '\n');
  }
  // Stands for a list the user has changed. The next load must neither replace it nor add the
  // shipped phrases.
  Write(Settings("Failed.txt"), "Bounced\n");
  TSettingsStore again(&host);
  Load(again);
  EXPECT_EQ(again.Records().Bounce.UndeliverableSubjects.Items(), QStringList{"Bounced"});
  EXPECT_EQ(Read(Path(Settings("Failed.txt"))), "Bounced\n");
}

TEST_F(SettingsStoreTest, TheOlderBlockedAddressFileIsTakenOverOnce) {
  WriteIni("");
  Write(Settings("Never.txt"), "a@example.com\nb@example.com\n");
  {
    TSettingsStore store(&host);
    Load(store);
  }
  EXPECT_EQ(host.imported, QStringList({"a@example.com", "b@example.com"}));
  EXPECT_EQ(host.markedChecked, 1);
  EXPECT_FALSE(QFile::exists(Path(Settings("Never.txt"))));
  // The old file is kept under a new name, so the next start no longer finds it to import.
  EXPECT_EQ(Read(Path(Settings("Never.old"))), "a@example.com\nb@example.com\n");
  TSettingsStore again(&host);
  Load(again);
  // The same host serves both stores, so a second import would have raised this from 2 to 4.
  EXPECT_EQ(host.imported.size(), 2);
}

TEST_F(SettingsStoreTest, TheOlderBlockedAddressFileStaysWhenNothingCouldStoreItsLines) {
  WriteIni("");
  Write(Settings("Never.txt"), "a@example.com\n");
  host.blockedListWritable = false;
  TSettingsStore store(&host);
  Load(store);
  // The host notes the line even though it cannot store it, so this shows the import was tried.
  // The file has to stay, or the address would be lost.
  EXPECT_EQ(host.imported, QStringList({"a@example.com"}));
  EXPECT_EQ(Read(Path(Settings("Never.txt"))), "a@example.com\n");
  EXPECT_FALSE(QFile::exists(Path(Settings("Never.old"))));
  EXPECT_FALSE(log.filter("Import Blocked List: Error: ").isEmpty());
}

// The database folder has only Addstr.txt, and Remstr.txt exists only in the user's folder. The
// first is read from the database, the second falls back to the user's file, and saving then
// writes it to the database folder.
TEST_F(SettingsStoreTest, ListsFollowTheDatabaseWhenItKeepsItsOwnSettings) {
  host.databasePath = Path("db") + "/";
  host.ownSettings = true;
  MakeDir("db/Config");
  MakeDir(Settings(""));
  Write(Settings("Remstr.txt"), "LEAVE\n");
  Write("db/Config/Addstr.txt", "ENTER\n");
  TSettingsStore store(&host);
  Load(store);
  EXPECT_EQ(store.Records().Commands.UnsubscribeWords.Items(), QStringList{"LEAVE"}) << "taken from the user's folder";
  EXPECT_EQ(store.Records().Commands.SubscribeWords.Items(), QStringList{"ENTER"});
  store.SaveEntries();
  EXPECT_EQ(Read(Path("db/Config/Remstr.txt")), "LEAVE\n");
}

TEST_F(SettingsStoreTest, SmsHostSettingsComeFromTheSettingsFolderOrTheProgramsHostFile) {
  TSettingsStore store(&host);
  Load(store);
  EXPECT_EQ(host.smsLoadedFrom, GetAppFolder() + "SMSHosts/Clickatell.xsms");
  store.SaveEntries();
  EXPECT_EQ(host.smsSavedTo, Path(Settings("SmsHost.ddt")));
  // With this file present, a new store must prefer it to the host file in the program's folder.
  Write(Settings("SmsHost.ddt"), "[Host]\n");
  TSettingsStore again(&host);
  Load(again);
  EXPECT_EQ(host.smsLoadedFrom, Path(Settings("SmsHost.ddt")));
}

}  // namespace
