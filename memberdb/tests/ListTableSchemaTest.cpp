/*
 * Pins down the declared list tables without creating a database: their order, numbers, fields,
 * indexes, versions and initial auto-increment values. General rules are checked by walking
 * ListTables(), while exact sizes and options are compared with literal tables that must be
 * changed together with the schema. The last tests cover AssignListTableDefs, which carries one
 * declaration over into engine definitions, and ListTableSpaceChars.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "memberdb/ListTableSchema.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"

namespace {

// Compares names with their exact case and returns nullptr if none matches. The result points into
// the table's own Fields, so it is not a copy.
const TListFieldSpec* FindField(const TListTableSpec& table, const QString& name) {
  for (const TListFieldSpec& field : table.Fields)
    if (name == QLatin1String(field.Name)) return &field;
  return nullptr;
}

TEST(ListTableSchema, ThirteenTablesInProcessingOrderWithDistinctNumbers) {
  const auto tables = ListTables();
  ASSERT_EQ(tables.size(), 13u);
  const char* order[] = {"qvt_hist.dat", "qvt_errs.dat", "qvt_grps.dat", "qvt_cust.dat", "qvt_link.dat",
                         "qvt_main.dat", "qvt_opts.dat", "qvt_rmvd.dat", "qvt_sent.dat", "qvt_stat.dat",
                         "qvt_task.dat", "qvt_clnk.dat", "qvt_blok.dat"};
  QSet<int> numbers;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_STREQ(tables[i].FileName, order[i]);
    numbers.insert(tables[i].Number);
  }
  // Thirteen distinct numbers that include each of 0 to 12 leave no room for a gap or a number
  // outside that range. The order in the list is independent of these numbers.
  EXPECT_EQ(numbers.size(), 13);
  for (int n = 0; n <= 12; ++n) EXPECT_TRUE(numbers.contains(n)) << n;
}

TEST(ListTableSchema, EveryTableStartsWithTheAutoIncIndexAndItsPrimaryIndex) {
  for (const TListTableSpec& table : ListTables()) {
    SCOPED_TRACE(table.FileName);
    ASSERT_FALSE(table.Fields.empty());
    EXPECT_STREQ(table.Fields[0].Name, "Index");
    EXPECT_EQ(table.Fields[0].DataType, ftAutoInc);
    ASSERT_FALSE(table.Indexes.empty());
    EXPECT_STREQ(table.Indexes[0].Name, "");
    EXPECT_STREQ(table.Indexes[0].Fields, "Index");
    EXPECT_TRUE(table.Indexes[0].Options & ixPrimary);
    EXPECT_TRUE(table.Indexes[0].Options & ixUnique);
    // Field names are stored in upper case, so two that differ only in case count as duplicates.
    // Index names are compared as spelled.
    QSet<QString> fieldNames, indexNames;
    for (const TListFieldSpec& field : table.Fields) {
      EXPECT_FALSE(fieldNames.contains(QString::fromLatin1(field.Name).toUpper())) << field.Name;
      fieldNames.insert(QString::fromLatin1(field.Name).toUpper());
      // Both sides are truth values: a string field needs a size above 0, and a field of another
      // type must not have one.
      EXPECT_EQ(field.DataType == ftString, field.Size > 0) << field.Name;
    }
    for (const TListIndexSpec& index : table.Indexes) {
      EXPECT_FALSE(indexNames.contains(QString::fromLatin1(index.Name))) << index.Name;
      indexNames.insert(QString::fromLatin1(index.Name));
      // An index over several fields separates them with semicolons, so "UserID;GroupID" is looked
      // up as USERID and GROUPID. This relies on the loop above having filled fieldNames
      // completely.
      for (const QString& part : QString::fromLatin1(index.Fields).split(';'))
        EXPECT_TRUE(fieldNames.contains(part.toUpper())) << index.Name << " on " << part.toStdString();
    }
  }
}

// Expected figures for one table. The counts include the Index field and the primary index.
struct TableShape {
  const char* File;
  std::size_t Fields;
  std::size_t Indexes;
  std::uint16_t Version;
  std::int32_t LastAutoInc;
};

TEST(ListTableSchema, TableSizesVersionsAndInitialAutoIncrements) {
  const TableShape shapes[] = {
      {"qvt_main.dat", 59, 20, 1802, 15000}, {"qvt_link.dat", 12, 5, 1802, 0}, {"qvt_grps.dat", 33, 5, 1802, 10},
      {"qvt_cust.dat", 9, 4, 1802, 10},      {"qvt_clnk.dat", 8, 6, 1802, 0},  {"qvt_hist.dat", 9, 7, 1802, 0},
      {"qvt_stat.dat", 15, 9, 1802, 0},      {"qvt_task.dat", 60, 8, 1710, 0}, {"qvt_sent.dat", 19, 4, 1802, 0},
      {"qvt_opts.dat", 15, 7, 1802, 15000},  {"qvt_errs.dat", 15, 2, 1802, 0}, {"qvt_rmvd.dat", 12, 5, 1802, 0},
      {"qvt_blok.dat", 7, 4, 1802, 0},
  };
  for (const TableShape& shape : shapes) {
    SCOPED_TRACE(shape.File);
    // The name is passed in upper case, such as QVT_MAIN.DAT, to show that the lookup ignores
    // case.
    const TListTableSpec* table = FindListTable(QString::fromLatin1(shape.File).toUpper());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Fields.size(), shape.Fields);
    EXPECT_EQ(table->Indexes.size(), shape.Indexes);
    EXPECT_EQ(table->UserMajorVersion, shape.Version);
    EXPECT_EQ(table->InitialLastAutoInc, shape.LastAutoInc);
  }
  EXPECT_EQ(FindListTable("qvt_log.dat"), nullptr);
}

// Options are compared for equality, so an extra flag fails just as a missing one does. The index
// on tblMain by Email lacks ixUnique, which means the table itself accepts two members with one
// address, while tblBlockedAddresses refuses a second entry even if its case differs.
TEST(ListTableSchema, UniquenessOfMembershipCustomValuesAndBlockedAddresses) {
  struct Case {
    const char* Component;
    const char* Index;
    TIndexOptions Options;
  } cases[] = {
      {"tblMain", "ByEmail", ixCaseInsensitive},
      {"tblLinks", "ByUserIDGroupID", ixUnique},
      {"tblAssignedCustomFields", "ByUserIDFieldID", ixUnique},
      {"tblBlockedAddresses", "ByEmail", ixUnique | ixCaseInsensitive},
      {"tblHistory", "ByDate", ixDescending},
      {"tblGroups", "ByMemberCount", ixDescending},
      {"tblRemoved", "", ixPrimary | ixUnique | ixCaseInsensitive},
  };
  for (const Case& c : cases) {
    const TListTableSpec* table = FindListTableByComponent(c.Component);
    ASSERT_NE(table, nullptr) << c.Component;
    // Without this flag a missing index would pass unnoticed, since the comparison inside the loop
    // would not run.
    bool found = false;
    for (const TListIndexSpec& index : table->Indexes)
      if (QLatin1String(index.Name) == QLatin1String(c.Index)) {
        found = true;
        EXPECT_EQ(index.Options, c.Options) << c.Component << "." << c.Index;
      }
    EXPECT_TRUE(found) << c.Component << "." << c.Index;
  }
}

TEST(ListTableSchema, RequiredFieldsAreOnlyTheListedDates) {
  QStringList required;
  for (const TListTableSpec& table : ListTables())
    for (const TListFieldSpec& field : table.Fields)
      if (field.Required) required << QStringLiteral("%1.%2").arg(table.FileName, field.Name);
  // The comparison depends on order: tables as ListTables() yields them, then fields as declared.
  // That is why qvt_errs.dat comes first and HitDate follows Date.
  EXPECT_EQ(required, QStringList({"qvt_errs.dat.Date", "qvt_rmvd.dat.Date", "qvt_stat.dat.Date",
                                   "qvt_blok.dat.Date", "qvt_blok.dat.HitDate"}));
  const TListTableSpec* main = FindListTable("qvt_main.dat");
  EXPECT_STREQ(FindField(*main, "Comments")->Caption, "Notes");
  EXPECT_EQ(FindField(*main, "BirthMonthDay")->DataType, ftWord);
}

TEST(ListTableSchema, DefinitionsAreAssignedInOrderWithTheChosenKeyCompression) {
  TLORNEXFieldDefs fields;
  TLORNEXIndexDefs indexes;
  // This leftover must be gone after the assignment. The collections are also reused for the
  // second pass, so a count of 12 both times shows that definitions are replaced and not appended.
  fields.Add("Stale", ftInteger);
  const TListTableSpec& links = *FindListTable("qvt_link.dat");
  for (const bool compress : {true, false}) {
    AssignListTableDefs(links, compress, fields, indexes);
    ASSERT_EQ(fields.Count(), 12);
    EXPECT_EQ(fields.GetItem(0).Name(), "Index");
    EXPECT_EQ(fields.GetItem(9).Name(), "SubscribeMessageExt");
    EXPECT_EQ(fields.GetItem(9).Size(), 4);
    EXPECT_EQ(fields.GetItem(8).DataType(), ftBlob);
    ASSERT_EQ(indexes.Count(), 5);
    EXPECT_EQ(indexes.GetItem(3).Fields(), "UserID;GroupID");
    // The one flag decides the compression of all indexes in the table, the primary one included.
    for (int i = 0; i < indexes.Count(); ++i)
      EXPECT_EQ(indexes.GetItem(i).Compression(), compress ? icFull : icNone);
  }
}

TEST(ListTableSchema, SpaceCharactersTakeTheAtSignForTheFirstFullStop) {
  // Only the first full stop changes: the second one, after the semicolon, stays. A text without a
  // full stop comes back as it was.
  EXPECT_EQ(ListTableSpaceChars(" .,;.!"), " @,;.!");
  EXPECT_EQ(ListTableSpaceChars(" ,;"), " ,;");
}

}  // namespace
