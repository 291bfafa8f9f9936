/*
 * Checks the rules behind the database windows as plain functions, without opening a window: what
 * a folder holds, why a name or folder is refused, which folder is proposed and what a password
 * entry leads to. The fixture makes folders in a temporary directory and fills them with marker
 * files and a small information file, from which the rules tell one format from another. The
 * refusal functions return the message to show, and an empty string means that the input is
 * accepted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/DateRoutines.h"
#include "foundation/IniFile.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "testsupport/TempDir.h"

namespace {

class DatabaseDialogRulesTest : public ::testing::Test {
protected:
  // The result ends in a slash, so file names can be appended directly. The folder is made by the
  // call itself, even where the call is only an argument.
  QString Folder(const QString& name) {
    const QString path = QString::fromStdString(fTemp.file(name.toStdString())) + "/";
    QDir().mkpath(path);
    return path;
  }
  // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure therefore
  // ends Touch, not the test that called it.
  static void Touch(const QString& path, const QByteArray& data = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // A folder with a members table and an information file of Version.
  QString DatabaseFolder(const QString& name, int version) {
    const QString folder = Folder(name);
    Touch(folder + "qvt_main.dat");
    TMemIniFile ini(folder + "qvt_info.ddt");
    ini.WriteString("Information", "DatabaseName", "Chess Club");
    ini.WriteString("Information", "UniqueRecords", "12345");
    ini.WriteString("Information", "Groups", "3");
    ini.WriteString("Information", "CreateDate", "2024-03-01 10:00:00");
    ini.WriteString("Information", "EditDate", "2025-06-02 11:00:00");
    ini.WriteString("Information", "DBVersion", QString::number(version));
    // Comes after the last WriteString, so that the file holds all the values when a rule reads
    // it.
    ini.UpdateFile();
    return folder;
  }
  qvt::test::TempDir fTemp;
};

TEST_F(DatabaseDialogRulesTest, TheChooserMemoTellsWhatAFolderHolds) {
  const QStringList current = FolderInformationLines(DatabaseFolder("current", 1802));
  ASSERT_EQ(current.size(), 3);
  EXPECT_EQ(current[0], "Chess Club");
  EXPECT_TRUE(current[1].endsWith(" members in 3 groups")) << current[1].toStdString();
  // The separator in 12345 may differ between locales, so only the "12" before it is checked, and
  // then that the digits do not run on unbroken.
  EXPECT_TRUE(current[1].startsWith("12")) << current[1].toStdString();
  EXPECT_FALSE(current[1].startsWith("12345 ")) << "thousands separators";
  EXPECT_TRUE(current[2].startsWith("Created: ")) << current[2].toStdString();
  EXPECT_TRUE(current[2].contains(", Accessed: ")) << current[2].toStdString();
  // Rules out a line in which both dates are blank.
  EXPECT_NE(current[2], "Created: , Accessed: ");
  EXPECT_EQ(FolderInformationLines(DatabaseFolder("older", 1710)).value(0), "Chess Club (v17.10)");

  const QString v4 = Folder("v4");
  // The V4 folder also gets qvtold.dat, the one file of the V3 folder, so DBInfo.ddt has to decide
  // between the two formats.
  Touch(v4 + "DBInfo.ddt");
  Touch(v4 + "qvtold.dat");
  const QString v3 = Folder("v3");
  Touch(v3 + "qvtold.dat");
  const struct {
    QString Folder;
    QString Text;
  } others[] = {{v4, kV4FormatText}, {v3, kV3FormatText}, {Folder("empty"), kNoDatabaseText}};
  for (const auto& c : others) EXPECT_EQ(FolderInformationLines(c.Folder), QStringList{c.Text});
  EXPECT_EQ(kV4FormatText, "Quorvant V4 Format Database");
  EXPECT_EQ(kV3FormatText, "Quorvant V3 Format Database");
}

TEST_F(DatabaseDialogRulesTest, OkOfTheChooserRefusesOlderFormatsAsThePartsSay) {
  const QString empty = Folder("none");
  // With Open set and Legacy not, the V3 and V4 texts are refused and flagged as information. With
  // neither set, V4 passes. With Legacy set it turns round: "Chess Club" and the no-database text
  // are refused without the flag, and V3 passes.
  const struct {
    QString Memo;
    bool Legacy, Open;
    bool Refused, Information;
  } cases[] = {
      {kV4FormatText, false, true, true, true},    {kV3FormatText, false, true, true, true},
      {kV4FormatText, false, false, false, false}, {kNoDatabaseText, false, true, false, false},
      {kNoDatabaseText, true, false, true, false}, {kV3FormatText, true, true, false, false},
      {"Chess Club", true, false, true, false},
  };
  for (const auto& c : cases) {
    bool information = false;
    const QString refusal = OpenFolderRefusal({c.Memo}, c.Legacy, c.Open, empty, information);
    EXPECT_EQ(!refusal.isEmpty(), c.Refused) << c.Memo.toStdString() << c.Legacy << c.Open;
    EXPECT_EQ(information, c.Information) << c.Memo.toStdString();
  }
  bool information = false;
  EXPECT_TRUE(OpenFolderRefusal({kV4FormatText}, false, true, empty, information)
                  .startsWith("This folder contains an older format Quorvant database."));
  EXPECT_TRUE(OpenFolderRefusal({kNoDatabaseText}, true, false, empty, information)
                  .startsWith("This folder does not contain a legacy Quorvant database."));
}

TEST_F(DatabaseDialogRulesTest, ANewFolderNameIsOnePlainName) {
  // Dots are fine inside a name, as in "..x"; only "." and ".." as a whole are refused. The
  // backslash counts as a separator on every platform.
  for (const char* good : {"Lists", "my list", "a.b", "..x"}) EXPECT_TRUE(NewFolderNameRefusal(good).isEmpty()) << good;
  for (const char* bad : {"..", ".", "a/b", "../up", "a\\b", "/abs"}) EXPECT_FALSE(NewFolderNameRefusal(bad).isEmpty()) << bad;
}

TEST_F(DatabaseDialogRulesTest, CreateAndNameChecks) {
  // The folder holds qvt_main.dat, which makes it taken for the check below.
  const QString db = DatabaseFolder("taken", 1802);
  EXPECT_EQ(CreateDatabaseRefusal("  ", Folder("new")), "You have not specified a name for your mailing list database.");
  EXPECT_EQ(CreateDatabaseRefusal("List", db),
            "The folder that you have specified already contains a database.  Specify a new folder.");
  EXPECT_TRUE(CreateDatabaseRefusal("List", Folder("free")).isEmpty());
  // A path whose folders do not exist yet is no reason to refuse.
  EXPECT_TRUE(CreateDatabaseRefusal("List", Folder("free") + "not/yet/made").isEmpty());
  EXPECT_FALSE(DatabaseNameRefusal(" \t").isEmpty());
  EXPECT_TRUE(DatabaseNameRefusal("x").isEmpty());
}

TEST_F(DatabaseDialogRulesTest, TheProposedFolderFollowsTheNameUntilTheFolderIsEdited) {
  TCreateFolderProposal proposal([](const QString& name) { return "/data/" + name + "/"; });
  EXPECT_EQ(proposal.NameChanged("A"), "/data/A/");
  EXPECT_EQ(proposal.NameChanged("Ab"), "/data/Ab/");
  proposal.FolderEdited();
  EXPECT_TRUE(proposal.FolderTyped());
  // A null string, not just an empty one, tells the caller to leave the folder as it is.
  EXPECT_TRUE(proposal.NameChanged("Abc").isNull());
}

TEST_F(DatabaseDialogRulesTest, ThePasswordStepsOfTheEncryptionWindow) {
  // Typing the current password again changes nothing. With Encrypt off the typed text is ignored:
  // "typed" with no current password is Unchanged and gives an empty password, while a current
  // "old" leads to Remove.
  const struct {
    bool Encrypt;
    const char* Typed;
    const char* Current;
    TPasswordStep Step;
    const char* NewPassword;
  } cases[] = {
      {true, "", "", TPasswordStep::Refuse, ""},         {true, "s3cret", "s3cret", TPasswordStep::Unchanged, "s3cret"},
      {false, "", "", TPasswordStep::Unchanged, ""},     {false, "typed", "", TPasswordStep::Unchanged, ""},
      {true, "new", "", TPasswordStep::Confirm, "new"},  {true, "new", "old", TPasswordStep::Confirm, "new"},
      {false, "old", "old", TPasswordStep::Remove, ""},
  };
  for (const auto& c : cases) {
    // Starts as "?" so that an expected empty password must really have been set by the call.
    QString password = "?", message;
    EXPECT_EQ(PasswordChangeStep(c.Encrypt, c.Typed, c.Current, password, message), c.Step) << c.Typed << c.Current;
    if (c.Step != TPasswordStep::Refuse) {
      EXPECT_EQ(password, c.NewPassword);
    }
    EXPECT_EQ(message.isEmpty(), c.Step != TPasswordStep::Refuse);
  }
  EXPECT_EQ(ConfirmationRefusal("a", "b"), "You did not specify the same password.");
  EXPECT_TRUE(ConfirmationRefusal("a", "a").isEmpty());
  EXPECT_EQ(PasswordRefusal(""), "You have not specified a password.");
}

TEST_F(DatabaseDialogRulesTest, PeriodsAndSizes) {
  const TDateTime now = QDateTimeToDateTime(QDateTime(QDate(2025, 7, 15), QTime(12, 0)));
  EXPECT_EQ(DateTimeToQDateTime(StatisticsPeriodStart(0, now)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
  // The second period goes back 365 days and keeps the time of day: noon on 15 July 2024. The
  // first starts at midnight on 1 January, and the third at 0, before both.
  EXPECT_DOUBLE_EQ(StatisticsPeriodStart(1, now), now - 365);
  EXPECT_EQ(StatisticsPeriodStart(2, now), 0);
  EXPECT_TRUE(DatabaseSizeText(2048, 30).endsWith(" (30 files)"));
  // A size of -1 gives a text without a file count.
  EXPECT_FALSE(DatabaseSizeText(-1, 0).contains("files"));
}

}  // namespace
