/*
 * Builds small member databases at older versions on disk, opens them through TdmML and checks
 * what the upgrade leaves in the tables, the folder, the log and the messages shown. The fixture's
 * SetUp installs the progress and upgrade hooks, so opening an old folder leads into
 * UpgradeDatabase with the fixture's settings. A test first makes its folder, then sets up its
 * answers to the messages, and then opens. One parameterised test runs the same long list of
 * checks for ten versions, with expectations that switch at the version where a conversion stops
 * applying. The other tests take one path each: cancelling, a failed backup, a failing step, the
 * structure check, a second process holding the tables, a damaged index, an older engine format
 * and no upgrade service.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <string>

#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseUpgrade.h"
#include "memberdb/DatabaseUpgradeHooks.h"
#include "memberdb/UpgradeDataSteps.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "memberdb/tests/UpgradeFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "testsupport/oldtables/OldTableWriter.h"

namespace {

using qvt::test::FreshHomeTest;
using qvt::test::SetTableVersions;
using qvt::test::TableVersion;
using qvt::test::TOlderDatabase;
using qvt::test::TUpgradeAnswers;

// Every file under Folder by its path inside it, with its contents' hash.
std::map<QString, QByteArray> FolderState(const QString& folder) {
  std::map<QString, QByteArray> state;
  // Hidden files are listed too, so a stray dot file left by an upgrade would also make two states
  // differ.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // The path is stored relative to the folder and the map is ordered, so two states compare with
    // == whatever order the directory was walked in. A file added, removed, renamed or changed by
    // one byte makes them unequal.
    state[QDir(folder).relativeFilePath(path)] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }
  return state;
}

// Routes upgrades through UpgradeDatabase and records what passes by: progressTexts gets the
// progress lines and upgrades gets the version of each hook call. Tests set settings before they
// open a database; left alone, it stands for settings that are not loaded.
class DatabaseUpgradeTest : public FreshHomeTest {
protected:
  void SetUp() override {
    FreshHomeTest::SetUp();
    // Caption and text are joined with "|", so a test can filter on "|Checking table: " and match
    // only texts that begin that way.
    MainWindowServices().ShowProgress = [this](const QString& caption, const QString& text, int, int, bool, bool) {
      progressTexts << caption + "|" + text;
      return true;
    };
    // The lambda holds this, not a copy of settings, so values a test assigns after SetUp are the
    // ones the upgrade sees.
    SetUpgradeDatabaseHook([this](TdmML& dm, const QString& folder, int version, bool check) {
      upgrades << version;
      return UpgradeDatabase(dm, folder, version, check, settings);
    });
  }
  void TearDown() override {
    // The hook points into this fixture object and has to be cleared before the object is gone, or
    // a later open would call into a dead test.
    SetUpgradeDatabaseHook({});
    FreshHomeTest::TearDown();
  }
  // An older database of Version in Folder(Name), its templates written.
  QString MakeOlder(const QString& name, int version) {
    const QString folder = Folder(name);
    fixture.Create(folder);
    fixture.WriteTemplates();
    // The version is stamped last, on tables already filled. The same number goes to both version
    // arguments, so qvt_main.dat and qvt_task.dat start equal here, although a finished upgrade
    // leaves them at 1802 and 1710.
    SetTableVersions(folder, version, version);
    return folder;
  }
  void Open(TdmML& dm, const QString& folder) {
    dm.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
  }
  // Relies on each step writing its own name to the log after the "UpgradeDatabase: " prefix;
  // renaming a step breaks the tests that ask for it.
  bool StepRan(const char* step) const { return Logged(QStringLiteral("UpgradeDatabase: ") + step); }

  TOlderDatabase fixture;
  TUpgradeSettings settings;
  QStringList progressTexts;
  QList<int> upgrades;
};

TEST(MobileDigitsTest, KeepsTheDigitsAndOfLongNumbersTheLastFifteen) {
  // The second case has nineteen digits: the leading 1234 is dropped and the fifteen from 5 to the
  // final 9 stay. The third has exactly fifteen and is kept whole, which fixes the limit from both
  // sides. Text without digits gives an empty result, not an error.
  const std::pair<const char*, const char*> cases[] = {
      {"+44 (0)7700-900123", "4407700900123"}, {"1234567890123456789", "567890123456789"},
      {"123456789012345", "123456789012345"}, {"call me", ""}, {"", ""}};
  for (const auto& [number, digits] : cases) EXPECT_EQ(MobileDigits(number), digits) << number;
}

// Each band of older versions, its rows converted, opens at the current
// version; a version a test, so that a band's failure is its own.
class DatabaseUpgradeBandTest : public DatabaseUpgradeTest, public ::testing::WithParamInterface<int> {};

// Every expectation below is written as a condition on the starting version. A conversion for
// databases under some version must have changed the row below that limit and must have left it
// alone from the limit on, so each check also proves that newer databases are not converted twice.
TEST_P(DatabaseUpgradeBandTest, HasItsRowsConvertedAndOpensAtTheCurrentVersion) {
  // The charset and the date format contain a single quote on purpose: they must arrive in the
  // task rows whole, as checked below, even if the step writes them through a quoted SQL text.
  settings = {"iso-8859-2'x", "dd 'of' mmmm", "d mmm"};
  const int version = GetParam();
  const QString folder = MakeOlder(QStringLiteral("v%1").arg(version), version);
  const QString s = GetProductUserFolder(), g = s + "GroupMessages/";
  // These templates were written by MakeOlder and are removed again, so any of them found after
  // the upgrade was created by it. The welcome template of the chess group stays in place, to show
  // that an existing one is not overwritten.
  for (const char* made : {"Default_Welcome.qvt", "Default_Welcome.skd", "Default_SubDoubleOpt.qvt",
                           "Default_UnsubDoubleOpt.qvt"})
    QFile::remove(s + made);
  QFile::remove(g + QStringLiteral("Group_%1_Welcome.qvt").arg(fixture.PoetryID));
  QFile::remove(g + QStringLiteral("Group_%1_Welcome.skd").arg(fixture.PoetryID));
  log.clear();
  TUpgradeAnswers answers;
  TdmML dm;
  Open(dm, folder);
  ASSERT_TRUE(dm.DatabaseOpen) << answers.Texts.join("\n").toStdString();
  // One text means that the question was the only message: a step that failed would have added its
  // own error text.
  ASSERT_EQ(answers.Texts.size(), 1) << answers.Texts.join("\n").toStdString();
  EXPECT_TRUE(answers.Texts[0].startsWith("Your database is in an older format."));
  // Version 1800 still moves up to 1802, but without a backup, so neither the question nor the
  // folder may show one. All the other versions announce the backup folder and fill it.
  EXPECT_EQ(answers.Texts[0].contains("backed up to: " + folder + "UpgradeBackup/"), version != 1800);
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1802);
  EXPECT_EQ(TableVersion(folder, "qvt_task.dat"), 1710);
  // The backup is the old database.
  EXPECT_EQ(QFileInfo::exists(folder + "UpgradeBackup/qvt_main.dat"), version != 1800);
  if (version != 1800) {
    // The copy must still carry the old version number, which shows it was taken before the tables
    // were changed.
    EXPECT_EQ(TableVersion(folder + "UpgradeBackup/", "qvt_main.dat"), version);
  }

  // Version 600: sending history, memberships, tasks, statistics keys.
  TLORNEXTable& sent = *dm.tblSendLog;
  // Of the versions tested, 500 is the only one below 600, so version == 500 marks the rows that
  // this band converts. From 999 on the same rows must come through as the fixture wrote them.
  ASSERT_TRUE(sent.Locate("RecipientString", version == 500 ? "" : "someone", 0));
  TLORNEXTable& tasks = *dm.tblSendTasks;
  tasks.First();
  EXPECT_EQ(tasks.FieldByName("MessageType")->AsInteger(), version == 500 ? 0 : 3);
  EXPECT_EQ(tasks.FieldByName("CharSet")->AsString(), version == 500 ? "iso-8859-2'x" : "old");
  EXPECT_EQ(tasks.FieldByName("RecipientSentSuccess")->AsInteger(), version == 500 ? 10 : 0);
  TLORNEXTable& stats = *dm.tblStats;
  ASSERT_TRUE(stats.Locate("Group", -99, 0));
  // The period keys are the year times 100 plus the number of the period. For a day in March 2021
  // the month is 2021 * 100 + 3 = 202103 and the quarter 202101; the week here is the eleventh,
  // 202111. The year key is plain 2021.
  EXPECT_EQ(stats.FieldByName("Week")->AsInteger(), version == 500 ? 202111 : 0);
  EXPECT_EQ(stats.FieldByName("Month")->AsInteger(), version == 500 ? 202103 : 0);
  EXPECT_EQ(stats.FieldByName("Quarter")->AsInteger(), version == 500 ? 202101 : 0);
  EXPECT_EQ(stats.FieldByName("Year")->AsInteger(), version == 500 ? 2021 : 0);
  // Whole-list statistics rows.
  EXPECT_EQ(stats.FieldByName("Bounces")->AsInteger(), version < 1300 ? 0 : 5);
  EXPECT_EQ(stats.FieldByName("Movement")->AsInteger(), version < 1300 ? 0 : 3);
  ASSERT_TRUE(stats.Locate("Group", fixture.ChessID, 0));
  EXPECT_EQ(stats.FieldByName("Bounces")->AsInteger(), 5);

  // Mobile numbers.
  TLORNEXTable& members = *dm.tblMain;
  ASSERT_TRUE(members.Locate("Email", "bob@example.com", 0));
  // Bob's long number shows the limit of fifteen digits reaching the table. Versions 500 and 999
  // fill MobileRaw; from 1000 on the step does not run and the field stays empty.
  EXPECT_EQ(members.FieldByName("MobileRaw")->AsString(), version < 1000 ? "567890123456789" : "");
  ASSERT_TRUE(members.Locate("Email", "ann@example.com", 0));
  EXPECT_EQ(members.FieldByName("MobileRaw")->AsString(), version < 1000 ? "4407700900123" : "");
  // The index and the reminder date are read while Ann is the current row, because the custom
  // field, link and date checks further down need them after other lookups.
  const int ann = members.FieldByName("Index")->AsInteger();
  // Last-reminder dates.
  const QDateTime annReminder = members.FieldByName("LastReminder")->AsVariant().toDateTime();
  // Below 1109 the upgrade stamps the reminder with the current time, so the test can only ask for
  // a moment within the last ten minutes. From 1109 on Ann's own stored date must survive exactly.
  if (version < 1109)
    EXPECT_GT(annReminder, QDateTime::currentDateTime().addSecs(-600));
  else
    EXPECT_EQ(annReminder, TOlderDatabase::AnnReminder());
  // Legacy custom fields.
  EXPECT_EQ(GetMemberCustomFieldText(dm, ann, "Colour"), version < 1100 ? "Blue" : "");
  EXPECT_EQ(GetMemberCustomFieldText(dm, ann, "Shoe"), version < 1100 ? "42" : "");
  EXPECT_FALSE(CustomFieldExists(dm, "Empty"));
  EXPECT_EQ(TOlderDatabase::Read(folder + (version < 1100 ? "qvt_cust.old" : "qvt_cust.ddt")),
            TOlderDatabase::CustomFieldList);
  EXPECT_EQ(QFileInfo::exists(folder + "qvt_cust.ddt"), version >= 1100);

  // Group flags to send settings, and the templates.
  TLORNEXTable& groups = *dm.tblGroups;
  ASSERT_TRUE(groups.Locate("Index", fixture.ChessID, 0));
  // Serves as a factor for the settings below: a group from before 1040 gets 1 for the welcome
  // message and 2 for each of the four others, while for newer databases every product is 0.
  const int converted = version < 1040 ? 1 : 0;
  EXPECT_EQ(groups.FieldByName("SendWelcomeMessage")->AsInteger(), converted);
  for (const char* f : {"SendSubscribeAck", "SendUnsubscribeAck", "SendDoubleOptIn", "SendDoubleOptOut"})
    EXPECT_EQ(groups.FieldByName(f)->AsInteger(), 2 * converted) << f;
  EXPECT_EQ(groups.FieldByName("JoinCount")->AsInteger(), version < 1700 ? 7 : 0);
  // This group has the acknowledgement off, so 0 is expected from every version; the conversion
  // must follow the flags and not switch the setting on for all groups.
  ASSERT_TRUE(groups.Locate("Index", fixture.QuietID, 0));
  EXPECT_EQ(groups.FieldByName("SendSubscribeAck")->AsInteger(), 0);
  const QString missing = "<missing>";
  // "<missing>" is the expected result for a template that is not on disk. Below 1040 the upgrade
  // writes the templates removed above; from 1040 on they must stay absent.
  EXPECT_EQ(TOlderDatabase::Read(s + "Default_Welcome.qvt"), version < 1040 ? "welcome" : missing);
  EXPECT_EQ(TOlderDatabase::Read(s + "Default_Welcome.skd"), version < 1040 ? "welcome schedule" : missing);
  EXPECT_EQ(TOlderDatabase::Read(s + "Default_SubDoubleOpt.qvt"),
            version < 1040 ? "unsubscribe confirmation" : missing);
  EXPECT_EQ(TOlderDatabase::Read(s + "Default_UnsubDoubleOpt.qvt"),
            version < 1040 ? "subscribe confirmation" : missing);
  EXPECT_EQ(TOlderDatabase::Read(g + QStringLiteral("Group_%1_Welcome.qvt").arg(fixture.PoetryID)),
            version < 1040 ? "poetry welcome" : missing);
  EXPECT_EQ(TOlderDatabase::Read(g + QStringLiteral("Group_%1_Welcome.skd").arg(fixture.PoetryID)),
            version < 1040 ? "poetry schedule" : missing);
  EXPECT_EQ(TOlderDatabase::Read(g + QStringLiteral("Group_%1_Welcome.qvt").arg(fixture.ChessID)),
            "chess welcome, mine");

  // Date formats of the sending tasks.
  EXPECT_EQ(tasks.FieldByName("PersonalizedDateFormat")->AsString(), version <= 1120 ? "dd 'of' mmmm" : "");
  EXPECT_EQ(tasks.FieldByName("PersonalizedDateCurrentYear")->AsString(), version <= 1120 ? "d mmm" : "");

  // Membership reminder dates: a reminder group's link takes the member's
  // later date.
  TLORNEXTable& links = *dm.tblLinks;
  ASSERT_TRUE(links.Locate("GroupID", fixture.QuietID, 0));
  const QDateTime old(QDate(2018, 1, 1), QTime(0, 0));
  // Below 1700 this link takes the date the member joined the quiet group, which is later than the
  // stored day in 2018. From 1700 on the 2018 date stays.
  EXPECT_EQ(links.FieldByName("LastReminder")->AsVariant().toDateTime(),
            version < 1700 ? TOlderDatabase::QuietJoined() : old);
  EXPECT_EQ(links.FieldByName("SubscribeCount")->AsInteger(), version == 500 ? 1 : 0);
  ASSERT_TRUE(links.Locate("GroupID", fixture.ChessID, 0));
  // This expectation builds on the member's own date read above, so the member step must run
  // before the link step. For 1108 both hold the time stamped by the upgrade; for 1120, 1299 and
  // 1699 both hold the fixture's date for Ann; from 1700 on the link keeps 2018.
  EXPECT_EQ(links.FieldByName("LastReminder")->AsVariant().toDateTime(), version < 1700 ? annReminder : old);

  // Message IDs from detail IDs and from numeric details.
  TLORNEXTable& history = *dm.tblHistory;
  // Each pair is a history code and the message ID expected after an upgrade from below 1800. The
  // rows with 5006 and 6021 yield an ID; those with 6022 and 4003 have none to yield and must stay
  // 0 instead of receiving some other number.
  const std::pair<int, int> ids[] = {{5006, 77}, {6021, 123}, {6022, 0}, {4003, 0}};
  for (const auto& [code, id] : ids) {
    ASSERT_TRUE(history.Locate("HistoryCode", code, 0)) << code;
    EXPECT_EQ(history.FieldByName("MessageID")->AsInteger(), version < 1800 ? id : 0) << code;
  }
  dm.CloseAllTables();
}

// Most values sit right below a limit used in the checks, such as 999 for 1000, 1039 for 1040 or
// 1108 for 1109, where a wrong comparison shows first. 500 goes through all the conversions and
// 1800 through none of them. A new conversion limit needs its own value here.
INSTANTIATE_TEST_SUITE_P(Versions, DatabaseUpgradeBandTest, ::testing::Values(500, 999, 1039, 1099, 1108, 1120, 1299, 1699, 1799, 1800),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(DatabaseUpgradeTest, AnUpgradeAtStartUpSkipsTheUpdatesOfSettingsNotYetLoaded) {
  const QString folder = MakeOlder("start", 500);
  TUpgradeAnswers answers;
  TdmML dm;
  Open(dm, folder);
  ASSERT_TRUE(dm.DatabaseOpen);
  dm.tblSendTasks->First();
  // The settings of the fixture are left at their defaults here, so the charset keeps its old
  // value, whereas the band test with filled settings sees it replaced from the same version.
  EXPECT_EQ(dm.tblSendTasks->FieldByName("CharSet")->AsString(), "old");
  EXPECT_EQ(dm.tblSendTasks->FieldByName("PersonalizedDateFormat")->AsString(), "");
  // The band test finds 0 here for version 500 and 3 for later ones, so the conversion of the
  // tasks itself still ran and only the updates that need settings were left out.
  EXPECT_EQ(dm.tblSendTasks->FieldByName("MessageType")->AsInteger(), 0);
}

TEST_F(DatabaseUpgradeTest, CancelAtTheQuestionLeavesEveryFileAsItWasAndNothingOpen) {
  const QString folder = MakeOlder("cancel", 1300);
  // Taken after the old database is complete and before anything opens it, so the later comparison
  // covers only what the cancelled open did.
  const auto before = FolderState(folder);
  TUpgradeAnswers answers;
  answers.Proceed = false;
  TdmML dm;
  Open(dm, folder);
  EXPECT_FALSE(dm.DatabaseOpen);
  EXPECT_FALSE(dm.tblMain->Active());
  EXPECT_EQ(answers.Texts.size(), 1);
  // The backup may start only after the question is answered; otherwise a cancelled upgrade would
  // leave a copy behind.
  EXPECT_FALSE(QFileInfo::exists(folder + "UpgradeBackup"));
  EXPECT_EQ(FolderState(folder), before);
}

TEST_F(DatabaseUpgradeTest, AFailedBackupAnsweredNoOpensNothingAndAnsweredYesUpgrades) {
  const QString folder = MakeOlder("nobackup", 1750);
  // A file where the backup folder must go.
  TOlderDatabase::Write(folder + "UpgradeBackup", "in the way");
  const auto before = FolderState(folder);
  // No has to come first: it must leave the folder as it was, so that the second round still finds
  // a database of version 1750 to upgrade. With the order reversed there would be nothing left to
  // ask about.
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    TUpgradeAnswers answers;
    answers.BackupAnswer = answer;
    TdmML dm;
    Open(dm, folder);
    // The first text is the upgrade question and the second the one about the failed backup,
    // answered through BackupAnswer.
    ASSERT_EQ(answers.Texts.size(), 2);
    EXPECT_EQ(answers.Texts[1], "QVT was unable to back up your database to:\r\n\r\n" + folder +
                                    "UpgradeBackup/\r\n\r\nAre you sure you want to upgrade it?");
    EXPECT_EQ(dm.DatabaseOpen, answer == TMessageAnswer::Yes);
    if (answer == TMessageAnswer::No) {
      EXPECT_EQ(FolderState(folder), before);
    }
    dm.CloseAllTables();
  }
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1802);
}

TEST_F(DatabaseUpgradeTest, AFailingStepShowsItsLabelledErrorAndTheStepsAfterItStillRun) {
  // 1099 is below the 1100 limit, so the step that renames the custom field list is due, and steps
  // with higher limits follow it.
  const QString folder = MakeOlder("failing", 1099);
  // "qvt_cust.ddt" cannot be renamed over a folder in the way.
  ASSERT_TRUE(QDir().mkpath(folder + "qvt_cust.old/inside"));
  TUpgradeAnswers answers;
  TdmML dm;
  Open(dm, folder);
  ASSERT_TRUE(dm.DatabaseOpen);
  ASSERT_EQ(answers.Texts.size(), 2) << answers.Texts.join("\n").toStdString();
  EXPECT_TRUE(answers.Texts[1].startsWith("An error was encountered upgrading your database to X1100: Cannot rename "))
      << answers.Texts[1].toStdString();
  EXPECT_TRUE(StepRan("LastReminderStep"));
  EXPECT_TRUE(StepRan("MessageIDStep"));
  // The log shows that the later steps were started; this row shows that the last of them also did
  // its work, giving the same 77 as in the band test.
  ASSERT_TRUE(dm.tblHistory->Locate("HistoryCode", 5006, 0));
  EXPECT_EQ(dm.tblHistory->FieldByName("MessageID")->AsInteger(), 77);
}

TEST_F(DatabaseUpgradeTest, TheStructureCheckOfACurrentDatabaseBacksUpChecksEveryTableAndConvertsNoData) {
  const QString folder = MakeOlder("check", 1802);
  // MakeOlder stamped 1802 on both tables, but a current database has 1710 in the tasks table, so
  // the pair is set again to look like a finished upgrade.
  SetTableVersions(folder, 1802, 1710);
  TUpgradeAnswers answers;
  TdmML dm;
  // Without this flag a database at the current version would give no reason to call the upgrade
  // hook. It must be set before Open, which reads it.
  dm.CheckDatabasePending = true;
  Open(dm, folder);
  ASSERT_TRUE(dm.DatabaseOpen);
  // The hook ran exactly once, with the current version, so opening must not run a normal upgrade
  // next to the check.
  EXPECT_EQ(upgrades, QList<int>{1802});
  ASSERT_EQ(answers.Texts.size(), 1);
  EXPECT_TRUE(answers.Texts[0].endsWith("backed up to: " + folder + "UpgradeBackup/"));
  EXPECT_TRUE(QFileInfo::exists(folder + "UpgradeBackup/qvt_main.dat"));
  EXPECT_EQ(progressTexts.filter("|Checking table: ").size(), 13) << progressTexts.join("\n").toStdString();
  // No data step may appear in the log, and the custom field list below must still have its old
  // name, which a conversion would have changed to .old.
  EXPECT_TRUE(log.filter(QRegularExpression("UpgradeDatabase: \\w+Step")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(folder + "qvt_cust.ddt"));
}

// The upgrade of a database that another copy of the program holds: copies
// are separate processes, and this one opens no engine file before they run.
TEST_F(DatabaseUpgradeTest, ADatabaseAnotherCopyHoldsIsNotChangedAndNotOpened) {
  const QString folder = Folder("held");
  // The database is built in a child process that has ended before the holder starts, so none of
  // its table files are open or locked any more.
  ASSERT_EQ(qvt::test::WaitFor(qvt::test::Spawn([&] {
              MakeOlder("held", 1799);
              return 0;
            })),
            0);
  qvt::test::TPipe opened, release;
  const pid_t holder = qvt::test::Spawn([&] {
    TdmML dm;
    // The holder's own hook reports success without changing anything, so it opens the tables at
    // version 1799 and keeps them open as they are.
    dm.OpenHooks.UpgradeDatabase = [](const QString&, int, bool) { return true; };
    dm.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
    if (!dm.DatabaseOpen) return 1;
    opened.Signal();
    // Keeps the holder alive with its tables open until the other process has tried its upgrade;
    // an earlier exit would free the files and let the upgrade succeed.
    release.Wait();
    return 0;
  });
  // Waiting for the signal makes the order certain: the upgrade below starts only once the holder
  // really has the database open.
  ASSERT_EQ(opened.Wait(), 'x');
  QStringList texts;
  bool open = true;
  {
    // The inner scope ends this process's use of the database before the holder is released, so
    // the results are copied to the outer variables first.
    TUpgradeAnswers answers;
    TdmML dm;
    Open(dm, folder);
    texts = answers.Texts;
    open = dm.DatabaseOpen;
  }
  release.Signal();
  EXPECT_EQ(qvt::test::WaitFor(holder), 0);
  EXPECT_FALSE(open);
  ASSERT_EQ(texts.size(), 2) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts[1].startsWith("An error was encountered upgrading your database: ")) << texts[1].toStdString();
  // The versions are read after the holder has ended and the engine of this process is shut down.
  // Both tables must still say 1799, so not even the first of them was changed.
  ShutdownEngine();
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1799);
  EXPECT_EQ(TableVersion(folder, "qvt_task.dat"), 1799);
}

TEST_F(DatabaseUpgradeTest, ADamagedTableIsRepairedOnceAndTheLayoutStepRunsAgain) {
  const QString folder = MakeOlder("damaged", 1799);
  // The statistics index of an empty table: two rows without their keys.
  const QString blank = Folder("blank");
  QDir().mkpath(blank);
  // Creates a second, empty database of the current layout just to borrow its statistics index,
  // which knows nothing of the rows in the damaged folder.
  CreateOrUpgradeTables(blank, QString(), true, false, false, {}, true);
  ASSERT_TRUE(QFile::remove(folder + "qvt_stat.idx"));
  ASSERT_TRUE(QFile::copy(blank + "qvt_stat.idx", folder + "qvt_stat.idx"));
  TUpgradeAnswers answers;
  TdmML dm;
  Open(dm, folder);
  ASSERT_TRUE(dm.DatabaseOpen) << answers.Texts.join("\n").toStdString();
  EXPECT_EQ(answers.Texts.size(), 1) << answers.Texts.join("\n").toStdString();
  // Exactly one repair line is allowed: none would mean the damage went unnoticed, and two would
  // mean the repair is repeated instead of being followed by a second run of the layout step.
  EXPECT_EQ(log.filter(QRegularExpression("UpgradeDatabase: Repairing after: .*corrupt", QRegularExpression::CaseInsensitiveOption)).size(), 1)
      << log.join("\n").toStdString();
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1802);
  // Both statistics rows must still be there, so the repair may not settle the conflict by
  // believing the empty index.
  EXPECT_TRUE(dm.tblStats->Locate("Group", -99, 0));
  EXPECT_TRUE(dm.tblStats->Locate("Group", fixture.ChessID, 0));
}

TEST_F(DatabaseUpgradeTest, AMembersTableOfAnOlderEngineFormatIsConvertedAndThenUpgraded) {
  using namespace qvt::test;
  const QString folder = Folder("engine");
  QDir().mkpath(folder);
  CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
  // All three files of the members table go, so that no index or memo file of the new format is
  // left beside the old table written below.
  for (const char* ext : {".dat", ".idx", ".blb"}) QFile::remove(folder + "qvt_main" + ext);
  TOldTableWriter old;
  old.Version = 3;
  // Only three fields are declared. Everything else the upgraded table needs, such as MobileRaw
  // and LastReminder, has to be added by the upgrade.
  old.Fields = {OldField("Index", dtInteger, stAutoInc), OldField("Email", dtString, 0, 80),
                OldField("Mobile", dtBlob, stMemo)};
  old.Indexes = {{"", {1}, true}};
  TOldRecord ann{1, false, {}};
  // Values are keyed by the position of their field, counted from 1: 1 is Index, 2 is Email and 3
  // is Mobile.
  ann.Values = {{1, Int32Bytes(1)}, {2, TextBytes("ann@example.com")}, {3, "+1 (555) 010-9999"}};
  old.Records = {ann};
  old.Write((folder + "qvt_main").toStdString());

  TUpgradeAnswers answers;
  TdmML dm;
  // The database is opened without its tables and UpgradeDatabase is called directly with version
  // 500, so OpenDatabase and the hook take no part. The tables are opened by hand after it
  // succeeds.
  dm.DBML->SetDirectory(folder);
  dm.DBML->Open();
  ASSERT_TRUE(UpgradeDatabase(dm, folder, 500, false, settings)) << answers.Texts.join("\n").toStdString();
  EXPECT_EQ(answers.Texts.size(), 1) << answers.Texts.join("\n").toStdString();
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1802);
  dm.OpenAllTables();
  ASSERT_TRUE(dm.tblMain->Locate("Email", "ann@example.com", 0));
  // Dropping the plus sign, blanks, brackets and hyphen from the number leaves eleven digits,
  // below the limit of fifteen, so none are cut. The Mobile memo itself must keep its original
  // writing.
  EXPECT_EQ(dm.tblMain->FieldByName("MobileRaw")->AsString(), "15550109999");
  EXPECT_EQ(dm.tblMain->FieldByName("Mobile")->AsString(), "+1 (555) 010-9999");
  EXPECT_FALSE(dm.tblMain->FieldByName("LastReminder")->IsNull());
}

TEST_F(DatabaseUpgradeTest, WithoutTheUpgradeServiceAnOlderDatabaseIsRefusedUnchanged) {
  const QString folder = MakeOlder("noservice", 1700);
  // SetUp installed the hook; taking it out again is what makes the upgrade unavailable in this
  // test.
  SetUpgradeDatabaseHook({});
  MessageRecorder recorder;
  TdmML dm;
  Open(dm, folder);
  EXPECT_FALSE(dm.DatabaseOpen);
  // A single text means the refusal comes at once, without asking first whether to upgrade.
  ASSERT_EQ(recorder.texts.size(), 1);
  EXPECT_TRUE(recorder.texts[0].contains("the upgrade of older databases is not available"));
  dm.CloseAllTables();
  EXPECT_EQ(TableVersion(folder, "qvt_main.dat"), 1700);
}

}  // namespace
