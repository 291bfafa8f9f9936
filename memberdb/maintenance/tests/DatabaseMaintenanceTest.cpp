/*
 * Checks the age cut-off, the archive format, the deletion of old rows, and the recount of groups
 * and members. The date tests add rows of known age, run one maintenance function and read back
 * the whole-day ages that are left, so an age serves as the name of a row. The archive tests also
 * read the written files with a separate CSV reader and compare them with the rows removed from
 * the table. The recount tests either falsify stored counts and expect them repaired, or compare
 * two ways of counting the same links.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>

#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/maintenance/DatabaseMaintenance.h"
#include "memberdb/maintenance/HistoryArchive.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "memberdb/maintenance/tests/MaintenanceFixture.h"
#include "testsupport/PythonCsv.h"

namespace {

using qvt::test::MaintenanceTest;

using qvt::test::ReadCsvWithPython;

// An empty subclass that gives these tests their own suite name while keeping the shared setup.
class DatabaseMaintenanceTest : public MaintenanceTest {};

// A month is a flat 30 days, whatever the calendar says: 1000.25 - 3 * 30 = 910.25, with the time
// of day kept. Zero months gives now itself, so every row dated before now counts as old.
TEST(MaintenanceCutoff, IsThirtyDaysAMonthBeforeNow) {
  EXPECT_DOUBLE_EQ(MaintenanceCutoff(1000.25, 0), 1000.25);
  EXPECT_DOUBLE_EQ(MaintenanceCutoff(1000.25, 3), 910.25);
}

// In the CSV form each inner quote is doubled and the comma in the detail stays inside its quotes,
// so it does not split the value. The readable sentence, the fourth value of the row, appears only
// in the text form, after the bracketed date.
TEST(HistoryArchiveLine, QuotesEveryValueAndDoublesInnerQuotes) {
  THistoryArchiveRow row{EncodeDateTime(QDate(2025, 3, 4), QTime(5, 6)), "a@example.com", "said \"hi\", then left",
                         "a@example.com said \"hi\"", 2006};
  const QString csv = HistoryArchiveLine(row, true);
  EXPECT_TRUE(csv.endsWith(",\"a@example.com\",\"said \"\"hi\"\", then left\",\"2006\"")) << csv.toStdString();
  EXPECT_TRUE(csv.startsWith('"'));
  const QString text = HistoryArchiveLine(row, false);
  EXPECT_TRUE(text.startsWith('[')) << text.toStdString();
  EXPECT_TRUE(text.endsWith("] a@example.com said \"hi\""));
  // The file name takes month and year from the date of the row: 4 March 2025 gives 03-2025.
  EXPECT_EQ(HistoryArchiveFileName(row.Date, true), "History-03-2025.csv");
  EXPECT_EQ(HistoryArchiveFileName(row.Date, false), "History-03-2025.txt");
}

// The row is 400 days old and the limit is 30, so age alone would allow its deletion. Without the
// hook the function returns false, keeps the row and logs the reason once.
TEST_F(DatabaseMaintenanceTest, WithoutTheLogFileServiceNoSendingHistoryIsDeleted) {
  SetDeleteSendLogFilesHook({});
  AddSendLog(DaysAgo(400), DbFolder() + "SendLogs/a.txt");
  EXPECT_FALSE(DeleteOldSendingLogs(*dm, 1));
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_TRUE(log.filter("the deletion of sending log files").size() == 1) << log.join("\n").toStdString();
}

// Three months are 90 days, so the ages 800 and 100 go and 5 stays. Twelve months are 360 days,
// not 365, so 400 and 370 go while 300 and 2 stay. Zero months then empties the table, including
// the row that is only two days old.
TEST_F(DatabaseMaintenanceTest, StatisticsAndErrorRecordsAreDeletedByDate) {
  for (double days : {800.0, 100.0, 5.0}) AddDated(*dm->tblStats, DaysAgo(days));
  for (double days : {400.0, 370.0, 300.0, 2.0}) AddDated(*dm->tblErrors, DaysAgo(days));
  EXPECT_TRUE(DeleteOldStatistics(*dm, 3));
  EXPECT_EQ(AgesOf(*dm->tblStats), (QList<int>{5}));
  // Record 2 is reported at position 1, so the position counts from zero.
  EXPECT_TRUE(progress.contains("Deleting Statistics|Deleting old statistics record 2|1/3"));
  EXPECT_TRUE(DeleteOldErrors(*dm, 12));
  EXPECT_EQ(AgesOf(*dm->tblErrors), (QList<int>{300, 2}));
  EXPECT_TRUE(DeleteOldErrors(*dm, 0));
  EXPECT_EQ(Rows(*dm->tblErrors), 0);
}

// All four rows are past the 30-day limit. The progress callback answers true twice and false on
// its third call, so the rows aged 900 and 800 are gone, while 700, the row being asked about, is
// kept. This holds only if the function asks before each deletion and not after it.
TEST_F(DatabaseMaintenanceTest, CancellingKeepsTheDeletedRowsGoneAndTheCurrentRowUntouched) {
  for (double days : {900.0, 800.0, 700.0, 600.0}) AddDated(*dm->tblStats, DaysAgo(days));
  int calls = 0;
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int, int, bool, bool) { return ++calls < 3; };
  EXPECT_FALSE(DeleteOldStatistics(*dm, 1));
  EXPECT_EQ(AgesOf(*dm->tblStats), (QList<int>{700, 600}));
}

// The cut-off of 360 days before the fixed clock falls in June 2025, so the three rows from 2023
// are archived and the three-day-old one stays. The detail with quotes and a comma checks that the
// values survive writing and reading back.
TEST_F(DatabaseMaintenanceTest, HistoryIsArchivedIntoMonthFilesThatReadBackAsFourValues) {
  const QString detail = "say \"no\", twice";
  AddHistory(EncodeDateTime(QDate(2023, 1, 10), QTime(9, 0)), "a@example.com", 2006, detail);
  AddHistory(EncodeDateTime(QDate(2023, 1, 20), QTime(9, 0)), "b@example.com", 2005, QString());
  AddHistory(EncodeDateTime(QDate(2023, 2, 1), QTime(9, 0)), "c@example.com", 2006, "x");
  AddHistory(DaysAgo(3), "new@example.com", 2005, QString());
  for (double days : {2000.0, 1.0}) AddDated(*dm->tblErrors, DaysAgo(days));

  ASSERT_TRUE(ArchiveHistory(*dm, 12, true));
  EXPECT_EQ(AgesOf(*dm->tblHistory), (QList<int>{3}));
  EXPECT_EQ(AgesOf(*dm->tblErrors), (QList<int>{1}));  // errors older than the history cut-off go too
  const QString archive = DbFolder() + "Archive/";
  const QList<QStringList> january = ReadCsvWithPython(archive + "History-01-2023.csv");
  ASSERT_EQ(january.size(), 2);
  const TSmtpAddress a{QString(), "a@example.com"};
  // The first column, the date, is left out of the comparison; the other three are address,
  // readable text and history code.
  EXPECT_EQ(january[0].mid(1), (QStringList{"a@example.com", GetHistoryItemText(a, 2006, detail, false, 0, 0), "2006"}));
  EXPECT_EQ(january[1].value(1), "b@example.com");
  EXPECT_EQ(ReadCsvWithPython(archive + "History-02-2023.csv").size(), 1);

  // The text form, and Months 0: every row.
  ASSERT_TRUE(ArchiveHistory(*dm, 0, false));
  EXPECT_EQ(Rows(*dm->tblHistory), 0);
  // The one remaining row is three days old, so the name is built from its date: 12 June 2026
  // gives History-06-2026.txt.
  QFile text(archive + "History-" + DateOfDateTime(DaysAgo(3)).toString("MM-yyyy") + ".txt");
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QString line = QString::fromUtf8(text.readAll()).trimmed();
  EXPECT_TRUE(line.startsWith('[')) << line.toStdString();
  EXPECT_TRUE(line.contains("new@example.com", Qt::CaseInsensitive)) << line.toStdString();
  EXPECT_EQ(Rows(*dm->tblErrors), 0);
}

// More rows than one commit takes: every removed row is in the archive once,
// row for row, the newer rows stay, and nothing is left uncommitted.
TEST_F(DatabaseMaintenanceTest, AnArchiveOfManyRowsHoldsExactlyTheRowsItRemoved) {
  QStringList removed;
  dm->StartTransaction();  // the rows only prepare the archive: one commit for them all
  for (int i = 0; i < 4500; ++i) {
    // A different address for each row makes every line recognisable, so a lost row cannot be
    // hidden by a duplicate of another.
    const QString email = QStringLiteral("m%1@example.com").arg(i);
    const int code = i % 2 ? 2005 : 2006;
    // Spreads the rows over all twelve months, with days from 1 to 28 that exist in each of them.
    // Row 4499 falls on 20 December, since 4499 % 12 = 11 and 4499 % 28 = 19.
    AddHistory(EncodeDateTime(QDate(2023, 1 + i % 12, 1 + i % 28), QTime(9, 0)), email, code, QString());
    removed << email + " " + QString::number(code);
  }
  for (int i = 0; i < 3; ++i) AddHistory(DaysAgo(i + 1), "new@example.com", 2005, QString());
  dm->CommitTransaction();

  ASSERT_TRUE(ArchiveHistory(*dm, 12, true));
  EXPECT_FALSE(dm->InTransaction());
  EXPECT_EQ(AgesOf(*dm->tblHistory), (QList<int>{3, 2, 1}));
  QStringList archived;
  const QDir archive(DbFolder() + "Archive");
  for (const QString& name : archive.entryList({"*.csv"}, QDir::Files))
    for (const QStringList& row : ReadCsvWithPython(archive.filePath(name))) archived << row.value(1) + " " + row.value(3);
  // The files are read one month after another while the rows were added in turn across the
  // months, so both lists are sorted before they are compared.
  removed.sort();
  archived.sort();
  EXPECT_EQ(archived, removed);
}

// The January row is written and removed before the March row fails. The test expects the failure
// to keep the March row, show one message and leave the finished January file intact.
TEST_F(DatabaseMaintenanceTest, AHistoryRowStaysWhenItsArchiveLineCannotBeWritten) {
  AddHistory(EncodeDateTime(QDate(2023, 1, 10), QTime(9, 0)), "a@example.com", 2005, QString());
  AddHistory(EncodeDateTime(QDate(2023, 3, 10), QTime(9, 0)), "b@example.com", 2005, QString());
  // A folder where March's file would go makes its write fail.
  ASSERT_TRUE(QDir().mkpath(DbFolder() + "Archive/History-03-2023.csv"));
  EXPECT_FALSE(ArchiveHistory(*dm, 1, true));
  EXPECT_EQ(Rows(*dm->tblHistory), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered archiving your database log: ")) << messages[0].toStdString();
  EXPECT_EQ(ReadCsvWithPython(DbFolder() + "Archive/History-01-2023.csv").size(), 1);
}

// General has two members and News one, so 2 and 1 must replace the false 42. Member b belongs to
// both groups and must go from 7 back to 2, while a, whose count was not falsified, must show 1.
TEST_F(DatabaseMaintenanceTest, UpdateTableCountsRepairsGroupAndMemberCounts) {
  const int general = AddGroup("General");
  const int news = AddGroup("News");
  const int a = AddMember("a@example.com"), b = AddMember("b@example.com");
  AddLink(a, general);
  AddLink(b, general);
  AddLink(b, news);
  // Counts made wrong.
  TLORNEXTable& groups = *dm->tblGroups;
  for (groups.First(); !groups.Eof(); groups.Next()) {
    groups.Edit();
    groups.FieldByName("MemberCount")->SetAsInteger(42);
    groups.Post();
  }
  // Finding the member makes it the current record, which the Edit below then changes.
  ASSERT_TRUE(LocateMemberRecord(*dm, b));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("GroupMembership")->SetAsInteger(7);
  dm->tblMain->Post();

  ASSERT_TRUE(UpdateTableCounts(*dm, true));
  ASSERT_TRUE(groups.Locate("Index", general, 0));
  EXPECT_EQ(groups.FieldByName("MemberCount")->AsInteger(), 2);
  ASSERT_TRUE(groups.Locate("Index", news, 0));
  EXPECT_EQ(groups.FieldByName("MemberCount")->AsInteger(), 1);
  ASSERT_TRUE(LocateMemberRecord(*dm, b));
  EXPECT_EQ(dm->tblMain->FieldByName("GroupMembership")->AsInteger(), 2);
  ASSERT_TRUE(LocateMemberRecord(*dm, a));
  EXPECT_EQ(dm->tblMain->FieldByName("GroupMembership")->AsInteger(), 1);
  EXPECT_EQ(log.filter("UpdateTableCounts: ").size(), 3);  // Start, the member pass, End
}

// The recount's one pass over the links gives every member the count and
// last group of the member's own query, also after links were deleted and
// their places taken by new ones.
TEST_F(DatabaseMaintenanceTest, TheCountsOfAllMembersAgreeWithEachMembersOwnCount) {
  QList<int> groups, members;
  for (int g = 0; g < 5; ++g) groups << AddGroup(QStringLiteral("G%1").arg(g));
  for (int m = 0; m < 12; ++m) members << AddMember(QStringLiteral("m%1@example.com").arg(m));
  QSet<QPair<int, int>> linked;
  const auto link = [&](int Member, int Group) {
    // Keeps each member and group pair to a single link row, since the formulas below can produce
    // the same pair twice.
    if (!linked.contains({Member, Group})) AddLink(Member, Group);
    linked.insert({Member, Group});
  };
  // Groups joined in descending and mixed order.
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < members.size(); ++i)
      if ((i + round) % 3 != 0) link(members[(i * 7 + round) % members.size()], groups[(100 - i - 2 * round) % groups.size()]);
  TLORNEXTable& links = *dm->tblLinks;
  int n = 0;
  // Deletes the second row and then every fourth one. Next is called only for kept rows, because
  // after a deletion the cursor already stands on the following row; another step would skip one.
  for (links.First(); !links.Eof();) {
    if (n++ % 4 != 1) {
      links.Next();
      continue;
    }
    // The pair is read and forgotten before the row is deleted, so that the lambda may link it
    // again later.
    linked.remove({links.FieldByName("UserID")->AsInteger(), links.FieldByName("GroupID")->AsInteger()});
    links.Delete();
  }
  // Adds links after the deletions, for example member 5 to group 2 for i = 1, so new rows can
  // take the freed places.
  for (int i = 0; i < 8; ++i) link(members[(i * 5) % members.size()], groups[(7 * i) % groups.size()]);

  const std::unordered_map<int, TMemberGroupCount> all = GetAllMemberGroupCounts(*dm);
  int withLinks = 0;
  for (const int m : members) {
    int last = -1;
    const int count = GetMemberGroupCountAndLast(*dm, m, last);
    const auto found = all.find(m);
    // A member without links has no entry in the map, so a default value stands in and must equal
    // what the member's own query reports.
    const TMemberGroupCount one = found == all.end() ? TMemberGroupCount{} : found->second;
    EXPECT_EQ(one.Count, count) << m;
    EXPECT_EQ(one.Last, last) << m;
    withLinks += count > 0;
  }
  // The map must hold no entries beyond the members with links. The next check makes sure that
  // more than half of the twelve still have one, so the comparison above is not made mostly on
  // empty results.
  EXPECT_EQ(static_cast<int>(all.size()), withLinks);
  EXPECT_GT(withLinks, 6);
}

}  // namespace
