/*
 * Exports members from a database built by the import fixture and checks the CSV file by reading
 * it back with the import's own reader. A test adds members, sets fields through the shared
 * tblMain table, calls Export and then looks cells up by heading. Writing and reading therefore
 * have to agree on quoting, column order and line ends. Further tests look at the file itself, its
 * permissions and replacement, and at the state in which the export leaves tblMain.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/MemberCsvExport.h"
#include "importexport/tests/ImportFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class MemberCsvExportTest : public ImportTest {
protected:
  void SetUp() override {
    ImportTest::SetUp();
    file = QString::fromStdString(dir.file("Backup.csv"));
  }
  // EditRecord works on the current row, so the member is found first. A failed ASSERT leaves this
  // helper only, and the calling test runs on.
  void Set(int id, const char* field, const QVariant& value) {
    ASSERT_TRUE(Position(id));
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { m.FieldByName(field)->SetAsVariant(value); });
  }
  bool Export(const QString& group = QString()) {
    TMemberCsvExportOptions o;
    o.GroupName = group;
    // Members with such an address are left out of the file.
    o.IsReservedAddress = [](const QString& e) { return e.endsWith("@reserved.example"); };
    return ExportMembersToCsv(*dm, file, o, error);
  }
  // The file read back by the import's own reader: the heading, then the rows.
  QList<QStringList> ReadBack() {
    TDelimitedTextReader reader(file, u',', true);
    QList<QStringList> rows{reader.HeaderValues()};
    QStringList values;
    while (reader.NextRecord(values)) rows << values;
    return rows;
  }
  // Row 0 is the heading, so members start at row 1. A row or heading that does not exist gives an
  // empty text, so a misspelt heading would pass a check for an empty cell.
  QString Cell(const QList<QStringList>& rows, int row, const QString& heading) {
    return rows.value(row).value(rows.first().indexOf(heading));
  }
  QStringList Column(const QList<QStringList>& rows, const QString& heading) {
    QStringList c;
    for (int r = 1; r < rows.size(); ++r) c << Cell(rows, r, heading);
    return c;
  }

  TempDir dir;
  QString file, error;
};

TEST_F(MemberCsvExportTest, CellsAreQuotedWithInnerQuotesDoubled) {
  EXPECT_EQ(MemberCsvCell(""), "\"\"");
  EXPECT_EQ(MemberCsvCell("ann@example.com"), "\"ann@example.com\"");
  EXPECT_EQ(MemberCsvCell("Smith, Ann"), "\"Smith, Ann\"");
  // Each inner quote is written twice and the cell gets one more at both ends, hence the three
  // quotes at the end.
  EXPECT_EQ(MemberCsvCell("Bob \"The Builder\""), "\"Bob \"\"The Builder\"\"\"");
}

TEST_F(MemberCsvExportTest, HeadingsFollowTheColumnOrderWithCustomFieldsBeforeTheStatistics) {
  const QStringList h = MemberCsvHeadings({"Shirt"});
  EXPECT_EQ(h.mid(0, 4), QStringList({"Member ID", "E-mail", "Group", "Full Name"}));
  // Twenty-two fixed headings come first, at 0 to 21. The custom field takes 22 and the statistics
  // start at 23, which gives 22 + 1 + 14 = 37 columns.
  EXPECT_EQ(h.mid(19, 4), QStringList({"Join Date", "Notes", "Vacation", "Shirt"}));
  EXPECT_EQ(h.mid(23, 2), QStringList({"Activity Count", "Last Activity"}));
  EXPECT_EQ(h.last(), "Last Reminder");
  EXPECT_EQ(h.size(), 22 + 1 + 14);
}

TEST_F(MemberCsvExportTest, EveryMemberIsWrittenAndReadsBackUnchanged) {
  ASSERT_GT(CreateCustomField(*dm, "Shirt", cftText, QString()), 0);
  const int ann = Member("ann@example.com", {sports});
  const int bob = Member("bob@example.com", {sports, art});
  // This member has a reserved address and must not show up, so three rows are expected below: the
  // heading and two members.
  Member("staff@reserved.example", {sports});
  Set(bob, "FullName", "Bob \"The Builder\", Jr.");
  Set(bob, "Address", "Main St 1\r\nFlat 2");
  Set(bob, "Comments", "first line\nsecond, with comma");
  Set(bob, "Sex", "M");
  Set(bob, "Language", "de");
  Set(bob, "Vacation", true);
  ASSERT_TRUE(Position(bob));
  // The vacation cell shows this start date rather than the flag, and stays empty for a member who
  // is not away.
  EditRecord(*dm->tblMain, [](TLORNEXTable& m) { SetDateTimeField(m, "VacationSince", EncodeDateTime(QDate(2026, 7, 1))); });
  Set(bob, "BounceCount", 3);
  ASSERT_TRUE(Position(bob));
  SetCurrentMemberCustomField(*dm, "Shirt", "L, \"tall\"");
  const TDateTime joined = EncodeDateTime(QDate(2024, 3, 5), QTime(14, 30));
  ASSERT_TRUE(Position(ann));
  EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { SetDateTimeField(m, "RecordDate", joined); });

  ASSERT_TRUE(Export()) << error.toStdString();
  const QList<QStringList> rows = ReadBack();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.first(), MemberCsvHeadings({"Shirt"}));
  EXPECT_EQ(Column(rows, "E-mail"), QStringList({"ann@example.com", "bob@example.com"}));
  EXPECT_EQ(Column(rows, "Member ID"), QStringList({QString("UID%1").arg(ann), QString("UID%1").arg(bob)}));
  // Bob was added to Sports first, yet Art comes first in the cell, so the order does not follow
  // that of joining.
  EXPECT_EQ(Column(rows, "Group"), QStringList({"Sports", "Art,Sports"}));
  EXPECT_EQ(Cell(rows, 2, "Full Name"), "Bob \"The Builder\", Jr.");
  // A line break inside a value is written as one bar, whether it was CR LF here or a single LF in
  // the notes. The import turns the bar back into a line break.
  EXPECT_EQ(Cell(rows, 2, "Address"), "Main St 1|Flat 2");
  EXPECT_EQ(Cell(rows, 2, "Notes"), "first line|second, with comma");
  EXPECT_EQ(Cell(rows, 2, "Sex"), "Male");
  EXPECT_FALSE(Cell(rows, 2, "Language").isEmpty());
  // The cell holds a readable text for the language, not the stored code.
  EXPECT_NE(Cell(rows, 2, "Language"), "de");
  EXPECT_EQ(Cell(rows, 2, "Vacation"), DateToShortText(EncodeDateTime(QDate(2026, 7, 1))));
  EXPECT_EQ(Cell(rows, 1, "Vacation"), "");
  EXPECT_EQ(Cell(rows, 2, "Shirt"), "L, \"tall\"");
  EXPECT_EQ(Cell(rows, 2, "Bounce Count"), "3");
  EXPECT_EQ(Cell(rows, 1, "Last Bounce"), "");
  EXPECT_EQ(Cell(rows, 1, "Join Date"), DateTimeToText(joined));

  // One physical line per member, each ended by CR LF.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Both counts must be equal: a line feed left over from the address or the notes would raise the
  // second one only.
  EXPECT_EQ(bytes.count("\r\n"), 3);
  EXPECT_EQ(bytes.count('\n'), 3);
}

TEST_F(MemberCsvExportTest, AGroupExportHoldsOnlyThatGroupsMembers) {
  Member("ann@example.com", {sports});
  Member("bob@example.com", {sports, art});
  Member("cid@example.com", {});
  // An empty name exports every member, and group names match in any letter case. A group without
  // members still succeeds and gives a file with just the heading.
  const struct {
    QString Group;
    QStringList Emails;
  } cases[] = {
      {"", {"ann@example.com", "bob@example.com", "cid@example.com"}},
      {"Sports", {"ann@example.com", "bob@example.com"}},
      {"art", {"bob@example.com"}},
      {"Chess", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Export(c.Group)) << c.Group.toStdString() << error.toStdString();
    const QList<QStringList> rows = ReadBack();
    EXPECT_EQ(rows.first().value(1), "E-mail");
    EXPECT_EQ(Column(rows, "E-mail"), c.Emails) << c.Group.toStdString();
  }
}

TEST_F(MemberCsvExportTest, TheFileIsReplacedInOneStepAndKeptPrivate) {
  Member("ann@example.com", {sports});
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The number is the length of the text in bytes, line feed included.
  ASSERT_EQ(old.write("old contents that are longer than nothing\n"), 42);
  old.close();
  struct stat before {};
  ASSERT_EQ(stat(file.toLocal8Bit().constData(), &before), 0);

  ASSERT_TRUE(Export()) << error.toStdString();
  struct stat after {};
  ASSERT_EQ(stat(file.toLocal8Bit().constData(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  // The mask drops the file type bits. What remains is reading and writing for the owner and
  // nothing for others.
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  EXPECT_EQ(Column(ReadBack(), "E-mail"), QStringList{"ann@example.com"});
  // No temporary file may stay behind in the folder.
  EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files), QStringList{"Backup.csv"});
}

TEST_F(MemberCsvExportTest, TheGridsMemberTableKeepsItsFilterAndRow) {
  Member("ann@example.com", {sports});
  const int bob = Member("bob@example.com", {art});
  TLORNEXTable& m = *dm->tblMain;
  ASSERT_TRUE(Position(bob));
  // The filter hides Ann from the table, yet the file must hold both members. Afterwards the
  // filter and the current row must be as before, since the grid shows this same table.
  m.SetFilter("Email = 'bob@example.com'");
  m.SetFiltered(true);
  ASSERT_TRUE(Export()) << error.toStdString();
  EXPECT_TRUE(m.Filtered());
  EXPECT_EQ(m.FieldByName("Index")->AsInteger(), bob);
  EXPECT_EQ(Column(ReadBack(), "E-mail").size(), 2);
}

TEST_F(MemberCsvExportTest, FailuresAreToldAndLeaveNoFile) {
  // A list without members is an error and creates no file, unlike the empty group above.
  EXPECT_FALSE(Export());
  EXPECT_EQ(error, "No recipients to export");
  EXPECT_FALSE(QFileInfo::exists(file));

  Member("ann@example.com", {sports});
  // The parent folders do not exist, so the file cannot be created.
  file = QString::fromStdString(dir.path().string()) + "/missing/folder/Backup.csv";
  EXPECT_FALSE(Export());
  EXPECT_TRUE(error.startsWith("Error encountered exporting your mailing list: ")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
}  // namespace qvt::test
