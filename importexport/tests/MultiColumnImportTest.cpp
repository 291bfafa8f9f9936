/*
 * Runs whole files through the multi-column import into a test database and checks the members,
 * groups and counts that result. Each test writes a small file, describes it with a
 * TMultiColumnImport and passes that to ImportMultiColumnFile together with the fixture's context.
 * Mapping holds one destination code per column, as text and in column order. The fixture supplies
 * the answers to questions and records messages and steps. Several tests also check that no
 * transaction stays open after success, failure or cancelling.
 */
#include <gtest/gtest.h>

#include "foundation/DateRoutines.h"
#include "importexport/ImportDestinations.h"
#include "importexport/MultiColumnImport.h"
#include "importexport/dmImportWithSM.h"
#include "importexport/tests/ImportFixture.h"
#include "importexport/tests/ImportTestSupport.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/ListCommands.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class MultiColumnImportTest : public ImportTest {
protected:
  QString File(const char* name, const QByteArray& bytes) {
    return WriteImportFile(QString::fromStdString(dir.file(name)), bytes);
  }
  // Fills in what the tests share, and each test changes the rest afterwards. The separator must
  // fit the text of the file, as nothing here guesses it.
  TMultiColumnImport Import(const QString& file, const QStringList& mapping, QChar separator = u',') {
    TMultiColumnImport i;
    i.FileName = file;
    i.HasHeaderRow = true;
    i.Mapping = mapping;
    i.Separator = separator;
    i.SummaryMode = 0;
    return i;
  }
  // A missing member gives -1 and a failed expectation, but the test runs on with that number.
  int Only(const QString& email) {
    const QList<int> ids = MembersWith(email);
    EXPECT_EQ(ids.size(), 1) << email.toStdString();
    return ids.value(0, -1);
  }
  QString Custom(int member, const QString& field) { return GetMemberCustomFieldText(*dm, member, field); }

  TempDir dir;
};

TEST_F(MultiColumnImportTest, EachDestinationIsWrittenIntoTheMember) {
  const int shoe = CreateCustomField(*dm, "Shoe Size", 0, QString());
  ASSERT_GT(shoe, 0);
  const QString file = File("members.csv",
                            "Email,Full Name,Group,Street,Town,Sex,Joined,Hobby,Born,Notes,Shoe,Skip,Title,Country\r\n"
                            "ann@example.com,Ann Smith,Art,\"Main St 1|Flat 2\",Bonn,female,garbage,Chess,"
                            "1980-05-01,one|two,38,x,Dr,DE\r\n"
                            "bob@example.com,Bob Stone,Chess,,,m,2020-03-04 10:30,,,,,,,\r\n");
  // Codes pair with the headers by position. Street and Town both carry 7, so their texts are
  // joined into one address with a line break between them. The new field's own number is added to
  // the base to address the existing "Shoe Size".
  TMultiColumnImport i = Import(file, {"0", "2", "1", "7", "7", "16", "18", "20", "15", "19",
                                       QString::number(idCustomFieldBase + shoe), "100", "3", "11"});
  const TDateTime before = CurrentDateTime();
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  const int ann = Only("ann@example.com");
  EXPECT_EQ(LinksOf(ann), QList<int>{art});
  EXPECT_EQ(MemberText(ann, "FullName"), "Ann Smith");
  // The bar in the first cell becomes a line break too, so two columns give three address lines.
  EXPECT_EQ(MemberText(ann, "Address"), "Main St 1\r\nFlat 2\r\nBonn");
  EXPECT_EQ(MemberText(ann, "Sex"), "F");
  EXPECT_EQ(MemberText(ann, "Title"), "Dr");
  EXPECT_EQ(MemberText(ann, "Country"), "DE");
  EXPECT_EQ(MemberText(ann, "Comments"), "one\r\ntwo");
  // This reads the row on which tblMain stands, so it has to stay after the reads of Ann and
  // before those of Bob. The value may arrive as a date, a date with time or a day number, and is
  // brought to a plain date below.
  const QVariant born = dm->tblMain->FieldByName("Birthday")->AsVariant();
  const QDate bornDate = born.typeId() == QMetaType::QDate       ? born.toDate()
                         : born.typeId() == QMetaType::QDateTime ? born.toDateTime().date()
                                                                 : DateOfDateTime(born.toDouble());
  EXPECT_EQ(bornDate, QDate(1980, 5, 1));
  // An unreadable join date gives now.
  const TDateTime joined = GetMemberGroupJoinDateByID(*dm, ann, art);
  // TDateTime counts days, so 1/1440 allows one minute on either side.
  EXPECT_GE(joined, before - 1.0 / 1440);
  EXPECT_LE(joined, CurrentDateTime() + 1.0 / 1440);
  EXPECT_EQ(Custom(ann, "Hobby"), "Chess");  // a new custom field named by the header
  EXPECT_EQ(Custom(ann, "Shoe Size"), "38");
  const int bob = Only("bob@example.com");
  EXPECT_EQ(LinksOf(bob), QList<int>{chess});
  EXPECT_EQ(MemberText(bob, "Sex"), "M");
  // A readable join date keeps its time of day as well.
  EXPECT_EQ(DateTimeToQDateTime(GetMemberGroupJoinDateByID(*dm, bob, chess)), QDateTime(QDate(2020, 3, 4), QTime(10, 30)));
  // A step is recorded with its name before the first colon, and the commit must be the last one.
  EXPECT_EQ(steps.last().section(':', 0, 0), "Commit");
  EXPECT_FALSE(dm->InTransaction());
}

TEST_F(MultiColumnImportTest, TabTextWithEmptyPiecesKeepsHeadersAndColumnsInLine) {
  // The header's empty piece still counts as a column.
  const QString file = File("members.txt", "Email\t\tCity\nann@example.com\t\tBonn\n");
  TMultiColumnImport i = Import(file, {"Destination", "0", "100", "8"}, u'\t');
  // Skips the first mapping entry, which is a title and not a code. Column 0 then takes "0", the
  // empty column 1 takes "100" and is ignored, and column 2 takes "8" for the city.
  i.MappingOffset = 1;
  // No column supplies a group, so the default spares the import its question.
  i.DefaultGroup = "Sports";
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  EXPECT_EQ(MemberText(Only("ann@example.com"), "City"), "Bonn");
}

TEST_F(MultiColumnImportTest, RowsWithoutAGroupAskOnceForIt) {
  // The last row has one piece more than the header, and is imported all the same.
  const QString file = File("nogroup.csv", "Email\na@example.com\nb@example.com\nc@example.com,\n");
  chosenGroup = "Chess";
  TMultiColumnImport i = Import(file, {"0"});
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  EXPECT_EQ(questions, QStringList{"Which group should be used for members that do not have one specified?"});
  // The answer is stored in the request itself, which is how the later rows get their group
  // without a second question.
  EXPECT_EQ(i.DefaultGroup, "Chess");
  EXPECT_EQ(MembersOf(chess).size(), 3);
}

TEST_F(MultiColumnImportTest, NoGroupChosenRaisesPerRowAndTheAnswerDecides) {
  const QString file = File("nogroup.csv", "Email\na@example.com\nb@example.com\n");
  for (TMessageAnswer a : {TMessageAnswer::Yes, TMessageAnswer::No}) {
    // Both passes use the same file, so messages from the first must not count in the second.
    messages.clear();
    answer = a;
    TMultiColumnImport i = Import(file, {"0"});
    EXPECT_FALSE(ImportMultiColumnFile(*context, i));
    const QString question = "An error was encountered processing line 1:\r\n\r\nNo group was specified for an import "
                             "record\r\n\r\nDo you want to continue importing?";
    // Yes goes on to the second row, which raises again; No stops at the first.
    EXPECT_EQ(messages.size(), a == TMessageAnswer::Yes ? 2 : 1);
    EXPECT_EQ(messages.value(0), question);
    EXPECT_FALSE(dm->InTransaction());
  }
}

TEST_F(MultiColumnImportTest, UpdateModeChangesOnlyExistingMembers) {
  const int ann = Member("ann@example.com", {sports});
  const QString file = File("update.csv", "Email,City,Group\nann@example.com,Köln,Art\nnew@example.com,Rom,Art\n");
  TMultiColumnImport i = Import(file, {"0", "8", "1"});
  // A row whose address is unknown is skipped in this mode. For a known member the groups in the
  // row replace the old ones, so Ann leaves Sports for Art.
  i.UpdateMode = true;
  ImportMultiColumnFile(*context, i);
  EXPECT_EQ(MemberText(ann, "City"), QString::fromUtf8("Köln"));
  EXPECT_EQ(LinksOf(ann), QList<int>{art});
  EXPECT_TRUE(MembersWith("new@example.com").isEmpty());
}

TEST_F(MultiColumnImportTest, ComponentReadRowsComeFromTheLoadedTable) {
  const QString file = File("loaded.csv", "Email,Group\nann@example.com,Art\nbob@example.com,Art\n");
  TdmImportWithSM module;
  QString error;
  ASSERT_TRUE(module.LoadContentFromFile(file, QString(), false, error, false, true));
  TMultiColumnImport i = Import(file, {"0", "1"});
  i.ComponentRead = true;
  // The request holds a plain pointer, so the module has to live until the import has returned.
  i.ImportModule = &module;
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  EXPECT_EQ(MembersOf(art).size(), 2);
}

TEST_F(MultiColumnImportTest, WithoutAMappingColumnsTakeTheirIndex) {
  const QString file = File("plain.csv", "Email,Group,Name\nann@example.com,Art,Ann Smith\n");
  // With an empty mapping the column number serves as the destination code: 0 is the e-mail, 1 the
  // group and 2 the full name.
  TMultiColumnImport i = Import(file, {});
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  EXPECT_EQ(MemberText(Only("ann@example.com"), "FullName"), "Ann Smith");
}

TEST_F(MultiColumnImportTest, AMissingFileIsReportedAndLeavesNoTransaction) {
  // The file is never written, so opening it fails. The import must report that once and return
  // false.
  TMultiColumnImport i = Import(QString::fromStdString(dir.file("none.csv")), {"0"});
  EXPECT_FALSE(ImportMultiColumnFile(*context, i));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("cannot be read")) << messages[0].toStdString();
  EXPECT_FALSE(dm->InTransaction());
}

// The groups and members after a column import into several groups, some
// rows naming a member again, equal those of the same rows subscribed one at
// a time; an import cancelled part-way leaves the counts of what it added.
TEST_F(MultiColumnImportTest, GroupCountsEqualThoseOfTheRowsOneAtATime) {
  const QStringList suffixes{"A", "B", "C"};
  const auto rows = [&](const QString& prefix) {
    QByteArray csv = "Email,Group\r\n";
    // Forty rows share 25 addresses, so rows 25 to 39 name addresses 0 to 14 again. As 25 leaves 1
    // when divided by 3, the repeat falls into another group: address 0 joins A in row 0 and B in
    // row 25.
    for (int n = 0; n < 40; ++n)
      csv += QStringLiteral("%1%2@example.com,%1%3\r\n").arg(prefix).arg(n % 25).arg(suffixes[n % 3]).toUtf8();
    return csv;
  };
  // One at a time, outside a transaction, as the import asks for each row.
  TListCommands lists(*dm, context->Settings.Lists);
  // The same numbers with the prefix "One" build the reference groups, which the imported "Imp"
  // groups must match.
  for (int n = 0; n < 40; ++n) {
    TSubscribeRequest r;
    r.Group = "One" + suffixes[n % 3];
    r.Address = TSmtpAddress{QString(), QStringLiteral("One%1@example.com").arg(n % 25)};
    r.DirectEntry = true;
    r.HistoryMode = 2;
    r.WrongGroupAction = 3;
    r.NoGroupAction = 0;
    lists.ProcessSubscribeOrUnsubscribe(true, r);
  }
  TMultiColumnImport i = Import(File("rows.csv", rows("Imp")), {"0", "1"});
  ASSERT_TRUE(ImportMultiColumnFile(*context, i));
  for (const QString& s : suffixes) {
    SCOPED_TRACE(s.toStdString());
    const int one = GetGroupID(*dm->tblGroups, "One" + s, false, false, false);
    const int imp = GetGroupID(*dm->tblGroups, "Imp" + s, false, false, false);
    ASSERT_GT(one, 0);
    ASSERT_GT(imp, 0);
    for (const char* field : {"MemberCount", "JoinCount"}) EXPECT_EQ(GroupValue(imp, field), GroupValue(one, field));
    // The count stored in the group record is also compared with what GetGroupMemberCount answers,
    // so two equally wrong fields would not pass.
    EXPECT_EQ(GroupValue(imp, "MemberCount"), GetGroupMemberCount(*dm, imp, true));
  }
  for (int n = 0; n < 25; ++n) {
    const int one = Only(QStringLiteral("One%1@example.com").arg(n)), imp = Only(QStringLiteral("Imp%1@example.com").arg(n));
    EXPECT_EQ(MemberValue(imp, "GroupMembership"), MemberValue(one, "GroupMembership")) << n;
    EXPECT_EQ(LinksOf(imp).size(), LinksOf(one).size()) << n;
  }

  // Positions count the file's records from the header line: rows 1 to 16 are imported.
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int Position, int, bool, bool) {
    // Returning false cancels the import.
    return Position < 17;
  };
  TMultiColumnImport cancelled = Import(File("cancelled.csv", rows("Cut")), {"0", "1"});
  ImportMultiColumnFile(*context, cancelled);
  // The callback is shared by the whole process, so it is cleared before the checks. Left in
  // place, it would cancel later imports as well.
  MainWindowServices().ShowProgress = {};
  int members = 0;
  for (const QString& s : suffixes) {
    const int id = GetGroupID(*dm->tblGroups, "Cut" + s, false, false, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(GroupValue(id, "MemberCount"), GetGroupMemberCount(*dm, id, true));
    // The 16 imported rows carry 16 different addresses, since repeats begin at row 25. Each
    // member has therefore joined once, and the two counts must be equal.
    EXPECT_EQ(GroupValue(id, "JoinCount"), GroupValue(id, "MemberCount"));
    members += GroupValue(id, "MemberCount");
  }
  EXPECT_EQ(members, 16);
  EXPECT_FALSE(dm->InTransaction());
}

TEST_F(MultiColumnImportTest, DestinationNames) {
  EXPECT_EQ(ImportDestinationName(0), "E-mail");
  EXPECT_EQ(ImportDestinationName(9), "State/Province");
  EXPECT_EQ(ImportDestinationName(19), "Notes");
  EXPECT_EQ(ImportDestinationName(20), "New Custom Field");
  EXPECT_EQ(ImportDestinationName(21), "Ignore this Field");
  // Code 100 has the same name as 21, and a code below zero gives an empty text.
  EXPECT_EQ(ImportDestinationName(100), "Ignore this Field");
  EXPECT_EQ(ImportDestinationName(-1), "");
}

}  // namespace
}  // namespace qvt::test
