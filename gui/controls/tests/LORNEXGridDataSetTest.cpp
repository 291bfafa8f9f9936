#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "foundation/Exceptions.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/RecordSourceModel.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// The Name column of every position the adapter shows.
QStringList AdapterNames(const TLORNEXGridDataSet& rows) {
  QStringList names;
  const int name = rows.FieldIndex(QStringLiteral("Name"));
  for (int i = 0; i < rows.RecordCount(); ++i) names << rows.Value(i, name).toString();
  return names;
}

// Members Ann/10, Bob/20, Cid/10, Dee/30, Eve/20 (IDs 1..5).
class GridDataSetTest : public OpenMembersTest {};

TEST_F(GridDataSetTest, RowsFollowTheTablesOrderFilterAndRangeAndLeaveItsRecordAlone) {
  TLORNEXGridDataSet rows(*fTable);
  rows.SetPageRows(2);  // several pages even on five rows
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 4, 0));
  int scrolls = 0;
  fTable->AfterScroll = [&](TDataSet*) { ++scrolls; };

  struct TCase {
    const char* Name;
    std::function<void()> Apply;
    QStringList Expected;
  } cases[] = {
      {"primary order", [] {}, {"Ann", "Bob", "Cid", "Dee", "Eve"}},
      {"index ByGroup", [&] { rows.SetIndexName(QStringLiteral("ByGroup")); }, {"Ann", "Cid", "Bob", "Eve", "Dee"}},
      {"filter on the index",
       [&] {
         fTable->SetFilter(QStringLiteral("Grp <> 10"));
         fTable->SetFiltered(true);
       },
       {"Bob", "Eve", "Dee"}},
      {"range on the index, filter off",
       [&] {
         fTable->SetFiltered(false);
         fTable->SetRangeStart();
         fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(20);
         fTable->SetRangeEnd();
         fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(30);
         fTable->ApplyRange();
       },
       {"Bob", "Eve", "Dee"}},
      {"range and filter",
       [&] {
         fTable->SetFilter(QStringLiteral("Name <> 'Eve'"));
         fTable->SetFiltered(true);
       },
       {"Bob", "Dee"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray before = (c.Apply(), fTable->GetBookmark());
    scrolls = 0;
    EXPECT_EQ(rows.RecordCount(), c.Expected.size());
    EXPECT_EQ(AdapterNames(rows), c.Expected);
    // Backwards too: the last page first, then the ones before it.
    QStringList backwards;
    for (int i = rows.RecordCount() - 1; i >= 0; --i)
      backwards.prepend(rows.Value(i, rows.FieldIndex(QStringLiteral("Name"))).toString());
    EXPECT_EQ(backwards, c.Expected);
    EXPECT_EQ(rows.Value(c.Expected.size(), 0), QVariant());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(fTable->GetBookmark(), before);
    // A position set through the adapter moves the table itself.
    rows.SetRecNo(int(c.Expected.size()) - 1);
    EXPECT_EQ(fTable->FieldByName(QStringLiteral("Name"))->AsString(), c.Expected.last());
    EXPECT_EQ(rows.RecNo(), c.Expected.size() - 1);
    ASSERT_TRUE(rows.Locate(QStringLiteral("Name"), c.Expected.first(), false, false));
    EXPECT_EQ(rows.RecNo(), 0);
  }
}

// Values are kept as read and converted when first asked for: asked in any
// order, after the table has moved on, each equals the table's own value,
// NULLs and BLOBs included.
TEST_F(GridDataSetTest, EveryValueEqualsTheTablesOwnWhicheverOrderItIsAskedIn) {
  std::unique_ptr<TLORNEXTable> table = NewTable(QStringLiteral("Mixed"));
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
  table->FieldDefs().Add(QStringLiteral("Name"), ftString, 30);
  table->FieldDefs().Add(QStringLiteral("Score"), ftFloat);
  table->FieldDefs().Add(QStringLiteral("Seen"), ftDateTime);
  table->FieldDefs().Add(QStringLiteral("Active"), ftBoolean);
  table->FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
  table->FieldDefs().Add(QStringLiteral("Code"), ftString, 200);
  table->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
  table->CreateTable();
  table->Open();
  for (int id = 1; id <= 11; ++id) {
    table->Append();
    table->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
    if (id % 4 != 0) table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Name %1").arg(id));
    if (id % 3 != 0) table->FieldByName(QStringLiteral("Score"))->SetAsVariant(id * 1.25);
    table->FieldByName(QStringLiteral("Seen"))->SetAsVariant(45000.5 + id);
    if (id % 2 == 0) table->FieldByName(QStringLiteral("Active"))->SetAsVariant(id % 4 == 0);
    if (id % 5 != 0) table->FieldByName(QStringLiteral("Notes"))->SetAsString(QStringLiteral("note %1").arg(id));
    table->FieldByName(QStringLiteral("Code"))->SetAsString(QString(id * 15, QChar(u'a' + id)));
    table->Post();
  }
  std::vector<std::vector<QVariant>> expected;
  for (table->First(); !table->Eof(); table->Next()) {
    expected.emplace_back();
    for (int f = 0; f < table->FieldCount(); ++f) expected.back().push_back(table->Field(f)->AsVariant());
  }
  ASSERT_EQ(expected.size(), 11u);
  TLORNEXGridDataSet rows(*table);
  rows.SetPageRows(3);
  const int fields = rows.FieldCount();
  // The last row of each page first, the fields from the last, so that most
  // values are converted long after their row was read.
  for (int row = rows.RecordCount() - 1; row >= 0; --row)
    for (int f = fields - 1; f >= 0; --f) {
      SCOPED_TRACE(testing::Message() << "row " << row << " field " << f);
      EXPECT_EQ(rows.Value(row, f), expected[std::size_t(row)][std::size_t(f)]);
      EXPECT_EQ(rows.Value(row, f).isNull(), expected[std::size_t(row)][std::size_t(f)].isNull());
    }
  // Asked again, the values stay the same.
  for (int row = 0; row < rows.RecordCount(); ++row)
    for (int f = 0; f < fields; ++f) EXPECT_EQ(rows.Value(row, f), expected[std::size_t(row)][std::size_t(f)]);
}

// Values of every field type, read from the rows' record bytes, are the
// table's own in value and type: NULLs, texts that fill their field, ASCII
// and multi-byte texts (the first byte above ASCII early, late or last),
// numbers at their bounds, dates and bytes, memos and BLOBs.
TEST_F(GridDataSetTest, ValuesOfEveryTypeAreTheTablesOwnInValueAndType) {
  struct TColumn {
    const char* Name;
    TFieldType Type;
    int Size;
    std::vector<QVariant> Values;  // per row; an invalid variant leaves the field NULL
  };
  const QString ascii40 = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
  const std::vector<TColumn> columns = {
      {"Short", ftString, 10,
       {QVariant(), QStringLiteral("abc"), QStringLiteral("abcdefghij"), QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9"),
        QStringLiteral("a\u00fc"), QStringLiteral(" x"), QStringLiteral("\u20acx")}},
      {"Long", ftString, 40,
       {QStringLiteral(""), ascii40, ascii40.left(33) + QStringLiteral("\u00fc"),
        ascii40.left(17) + QStringLiteral("\u00df") + ascii40.left(5), QStringLiteral("\u00fc") + ascii40.left(30),
        QVariant(), ascii40.left(39) + QStringLiteral("\u00e9")}},
      {"Fixed", ftFixedChar, 6,
       {QStringLiteral("ab"), QVariant(), QStringLiteral("abcdef"), QStringLiteral("\u00e4b"), QStringLiteral("1"),
        QStringLiteral("z"), QVariant()}},
      {"Small", ftSmallint, 0, {-32768, 32767, QVariant(), 0, -1, 7, 1}},
      {"Word", ftWord, 0, {0, 65535, 1, QVariant(), 2, 3, 4}},
      {"Int", ftInteger, 0, {QVariant(), -2147483647 - 1, 2147483647, 0, 5, -5, 9}},
      {"Large", ftLargeint, 0,
       {Q_INT64_C(-9223372036854775807) - 1, Q_INT64_C(9223372036854775807), QVariant(), 0, 1, -1, 2}},
      {"Flag", ftBoolean, 0, {true, false, QVariant(), true, false, true, QVariant()}},
      {"Real", ftFloat, 0, {1.5, -0.25, 1e300, QVariant(), 0.0, 3.0, -7.125}},
      {"Money", ftCurrency, 0, {12.34, QVariant(), -0.01, 0.0, 5.0, 1e6, 2.5}},
      {"Bcd", ftBCD, 2, {QVariant(), 12.34, -99.99, 0.0, 1.0, 2.0, 3.5}},
      {"Day", ftDate, 0,
       {QDate(2024, 2, 29), QVariant(), QDate(1899, 12, 30), QDate(9999, 12, 31), QDate(1900, 1, 1), QDate(2000, 1, 1),
        QDate(1970, 6, 15)}},
      {"Clock", ftTime, 0,
       {QTime(0, 0), QTime(23, 59, 59, 999), QVariant(), QTime(12, 30), QTime(1, 2, 3), QTime(4, 5), QTime(6, 7)}},
      {"Stamp", ftDateTime, 0,
       {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QVariant(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(2001, 1, 1), QTime(23, 0)), QVariant(), QDateTime(QDate(1999, 9, 9), QTime(9, 9)),
        QDateTime(QDate(2030, 3, 3), QTime(3, 3))}},
      {"Raw", ftBytes, 3,
       {QByteArray("\x01\x02\x03", 3), QVariant(), QByteArray("\xff\x00\xfe", 3), QByteArray("ab"), QByteArray("x"),
        QByteArray("\x80\x81\x82", 3), QByteArray("zzz")}},
      {"VarRaw", ftVarBytes, 4,
       {QVariant(), QByteArray("\x00\x01", 2), QByteArray("abcd"), QByteArray("\xc3\xa9"), QByteArray("q"),
        QByteArray("rs"), QByteArray("tuvw")}},
      {"Memo", ftMemo, 0,
       {QStringLiteral("note \u00fc"), QVariant(), QStringLiteral("x"), QStringLiteral(""), QStringLiteral("y"),
        QStringLiteral("z"), QVariant()}},
      {"Picture", ftBlob, 0,
       {QVariant(), QByteArray("\x00\x01\x02", 3), QByteArray("blob"), QVariant(), QByteArray("b"), QByteArray("c"),
        QByteArray("d")}},
  };
  std::unique_ptr<TLORNEXTable> table = NewTable(QStringLiteral("Typed"));
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
  for (const TColumn& column : columns)
    table->FieldDefs().Add(QString::fromLatin1(column.Name), column.Type, column.Size);
  table->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
  table->CreateTable();
  table->Open();
  const int rows = int(columns.front().Values.size());
  for (int row = 0; row < rows; ++row) {
    table->Append();
    table->FieldByName(QStringLiteral("ID"))->SetAsInteger(row + 1);
    for (const TColumn& column : columns)
      if (column.Values[std::size_t(row)].isValid())
        table->FieldByName(QString::fromLatin1(column.Name))->SetAsVariant(column.Values[std::size_t(row)]);
    table->Post();
  }
  std::vector<std::vector<QVariant>> expected;
  for (table->First(); !table->Eof(); table->Next()) {
    expected.emplace_back();
    for (int f = 0; f < table->FieldCount(); ++f) expected.back().push_back(table->Field(f)->AsVariant());
  }
  ASSERT_EQ(int(expected.size()), rows);
  // What the table shows is what was stored, so that the comparison below
  // compares values and not two empty answers.
  EXPECT_EQ(expected[2][1].toString(), QStringLiteral("abcdefghij"));
  EXPECT_EQ(expected[3][1].toString(), QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9"));
  EXPECT_EQ(expected[6][2].toString(), ascii40.left(39)) << "cut before a character that does not fit";
  for (const int pageRows : {64, 3}) {
    TLORNEXGridDataSet grid(*table);
    grid.SetPageRows(pageRows);
    ASSERT_EQ(grid.RecordCount(), rows);
    for (int row = 0; row < rows; ++row)
      for (int f = 0; f < grid.FieldCount(); ++f) {
        SCOPED_TRACE(testing::Message() << "pages of " << pageRows << ", row " << row << ", field "
                                        << grid.FieldName(f).toStdString());
        const QVariant value = grid.Value(row, f);
        const QVariant& own = expected[std::size_t(row)][std::size_t(f)];
        EXPECT_EQ(value.typeId(), own.typeId());
        EXPECT_EQ(value.isNull(), own.isNull());
        EXPECT_EQ(value, own);
      }
  }
}

TEST_F(GridDataSetTest, AfterItsRowsAreReadTheTablesOwnStepsStartFromItsRecord) {
  // The table stands on Bob while the adapter reads every row, in one page
  // or in pages of two; each step of the table then goes from Bob.
  const struct {
    const char* Name;
    std::function<QString(TLORNEXTable&)> Step;
    QString Expected;
  } steps[] = {
      {"next", [](TLORNEXTable& t) { return (t.Next(), Text(t, "Name")); }, "Cid"},
      {"prior", [](TLORNEXTable& t) { return (t.Prior(), Text(t, "Name")); }, "Ann"},
      {"record number", [](TLORNEXTable& t) { return QString::number(t.RecNo()); }, "2"},
      {"edit and post",
       [](TLORNEXTable& t) {
         t.Edit();
         t.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Bea"));
         t.Post();
         return Names(t).join(QLatin1Char(','));
       },
       "Ann,Bea,Cid,Dee,Eve"},
      {"delete", [](TLORNEXTable& t) { return (t.Delete(), Names(t).join(QLatin1Char(','))); }, "Ann,Cid,Dee,Eve"},
      {"refresh", [](TLORNEXTable& t) { return (t.Refresh(), Text(t, "Name")); }, "Bob"},
  };
  int number = 0;
  for (const int pageRows : {64, 2})
    for (const auto& step : steps) {
      SCOPED_TRACE(testing::Message() << step.Name << ", pages of " << pageRows);
      std::unique_ptr<TLORNEXTable> table = CreateMembers(QStringLiteral("M%1").arg(number++));
      table->Open();
      for (int i = 0; i < 5; ++i)
        AppendMember(*table, i + 1, QStringList{"Ann", "Bob", "Cid", "Dee", "Eve"}[i], 10);
      table->First();
      table->Next();
      TLORNEXGridDataSet rows(*table);
      rows.SetPageRows(pageRows);
      EXPECT_EQ(AdapterNames(rows), (QStringList{"Ann", "Bob", "Cid", "Dee", "Eve"}));
      EXPECT_EQ(Text(*table, "Name"), "Bob");
      EXPECT_EQ(step.Step(*table), step.Expected);
    }
}

TEST_F(GridDataSetTest, CalculatedValuesAreTheTablesOwnBesideItsRecordValues) {
  fTable->Close();
  fTable->AddCalculatedField(QStringLiteral("Label"), ftString, 50);
  fTable->OnCalcFields = [](TDataSet* dataSet) {
    if (dataSet->FieldByName(QStringLiteral("Grp"))->AsInteger() == 20) return;  // left empty
    dataSet->FieldByName(QStringLiteral("Label"))
        ->SetAsString(dataSet->FieldByName(QStringLiteral("Name"))->AsString() + QLatin1Char('/') +
                      dataSet->FieldByName(QStringLiteral("Grp"))->AsString());
  };
  fTable->Open();
  std::vector<std::vector<QVariant>> expected;
  for (fTable->First(); !fTable->Eof(); fTable->Next()) {
    expected.emplace_back();
    for (int f = 0; f < fTable->FieldCount(); ++f) expected.back().push_back(fTable->Field(f)->AsVariant());
  }
  ASSERT_EQ(expected.size(), 5u);
  fTable->First();
  for (const int pageRows : {64, 2}) {
    SCOPED_TRACE(pageRows);
    TLORNEXGridDataSet rows(*fTable);
    rows.SetPageRows(pageRows);
    ASSERT_EQ(rows.FieldCount(), fTable->FieldCount());
    for (int row = rows.RecordCount() - 1; row >= 0; --row)
      for (int f = 0; f < rows.FieldCount(); ++f) {
        SCOPED_TRACE(testing::Message() << "row " << row << " field " << rows.FieldName(f).toStdString());
        EXPECT_EQ(rows.Value(row, f), expected[std::size_t(row)][std::size_t(f)]);
        EXPECT_EQ(rows.Value(row, f).isNull(), expected[std::size_t(row)][std::size_t(f)].isNull());
      }
  }
}

TEST_F(GridDataSetTest, SkippedFieldsAreNotReadInAnyCaseAndComeBackWhenNoLongerSkipped) {
  TLORNEXGridDataSet rows(*fTable);
  rows.SetPageRows(2);
  const int id = rows.FieldIndex(QStringLiteral("ID"));
  const int name = rows.FieldIndex(QStringLiteral("Name"));
  rows.SetSkippedFields({QStringLiteral("nAME")});
  for (int i = 0; i < rows.RecordCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(rows.Value(i, name).isValid());
    EXPECT_EQ(rows.Value(i, id).toInt(), i + 1);
  }
  rows.SetSkippedFields({});
  EXPECT_EQ(AdapterNames(rows), (QStringList{"Ann", "Bob", "Cid", "Dee", "Eve"}));
}

TEST_F(GridDataSetTest, EditsOfTheTableAreSeenAndARecordBeingEditedIsNeverMoved) {
  TLORNEXGridDataSet rows(*fTable);
  int changes = 0;
  rows.OnChanged = [&] { ++changes; };
  const int name = rows.FieldIndex(QStringLiteral("Name"));
  EXPECT_EQ(rows.Value(1, name).toString(), "Bob");

  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 2, 0));
  fTable->Edit();
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Bea"));
  // While the edit is open a paint reads nothing and posts nothing.
  EXPECT_EQ(rows.Value(3, name), QVariant());
  EXPECT_EQ(fTable->State(), dsEdit);
  fTable->Post();
  EXPECT_GT(changes, 0);
  EXPECT_EQ(rows.Value(1, name).toString(), "Bea");

  AppendMember(*fTable, 6, QStringLiteral("Fay"), 40);
  EXPECT_EQ(rows.RecordCount(), 6);
  EXPECT_EQ(rows.Value(5, name).toString(), "Fay");
  fTable->Delete();
  EXPECT_EQ(rows.RecordCount(), 5);

  EXPECT_THROW(rows.SetIndexName(QStringLiteral("NoSuchIndex")), EError);
  EXPECT_EQ(rows.IndexFields(QStringLiteral("ByGroup")), "Grp;Name");
  EXPECT_TRUE(rows.IndexNames().contains(QStringLiteral("ByGroup")));
  fTable->Close();
  EXPECT_EQ(rows.RecordCount(), 0);
  EXPECT_EQ(rows.Value(0, 0), QVariant());
}

TEST_F(GridDataSetTest, AScreenReadsItsRowsInStepsOfTwelveAndNoFurther) {
  // 5 members and 95 more: screens of the first page's rows, asked for row
  // after row as a grid paints them.
  QStringList names{"Ann", "Bob", "Cid", "Dee", "Eve"};
  for (int id = 6; id <= 100; ++id) {
    const QString name = QStringLiteral("M%1").arg(id, 3, 10, QLatin1Char('0'));
    AppendMember(*fTable, id, name, 20);
    names << name;
  }
  const struct {
    int Rows;
    std::int64_t Reads;
  } cases[] = {{1, 12}, {12, 12}, {13, 24}, {36, 36}, {37, 48}, {64, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rows);
    TLORNEXGridDataSet rows(*fTable);
    ASSERT_EQ(rows.RecordCount(), 100);
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    for (int row = 0; row < c.Rows; ++row)
      for (int field = 0; field < rows.FieldCount(); ++field) {
        const QVariant value = rows.Value(row, field);
        if (field == name) {
          EXPECT_EQ(value.toString(), names[row]) << row;
        }
      }
    EXPECT_EQ(rows.RecordReads(), c.Reads);
    // Rows read once are shown again without a read.
    for (int row = 0; row < c.Rows; ++row) EXPECT_EQ(rows.Value(row, name).toString(), names[row]);
    EXPECT_EQ(rows.RecordReads(), c.Reads);
  }
}

TEST_F(GridDataSetTest, PagesReadInStepsShowEveryRowOnceInOrder) {
  // 5 members and 70 more: a page holds several steps of rows, and the rows
  // of a second page follow.
  QStringList names{"Ann", "Bob", "Cid", "Dee", "Eve"};
  for (int id = 6; id <= 75; ++id) {
    const QString name = QStringLiteral("M%1").arg(id, 3, 10, QLatin1Char('0'));
    AppendMember(*fTable, id, name, id % 3 == 0 ? 10 : 20);
    names << name;
  }
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 40, 0));
  int scrolls = 0;
  fTable->AfterScroll = [&](TDataSet*) { ++scrolls; };
  struct TCase {
    const char* Name;
    std::function<void()> Apply;
    std::function<bool(int)> Shown;  // by ID
    bool Backwards;
  } cases[] = {
      {"every row, forwards", [] {}, [](int) { return true; }, false},
      {"every row, backwards", [] {}, [](int) { return true; }, true},
      {"filtered, forwards",
       [&] {
         fTable->SetFilter(QStringLiteral("Grp = 20"));
         fTable->SetFiltered(true);
       },
       [](int id) { return id > 5 ? id % 3 != 0 : id == 2 || id == 5; }, false},
      {"filtered, backwards", [] {}, [](int id) { return id > 5 ? id % 3 != 0 : id == 2 || id == 5; }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Apply();
    const QByteArray before = fTable->GetBookmark();
    scrolls = 0;
    TLORNEXGridDataSet rows(*fTable);
    QStringList expected;
    for (int i = 0; i < names.size(); ++i)
      if (c.Shown(i + 1)) expected << names[i];
    ASSERT_EQ(rows.RecordCount(), expected.size());
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    QStringList shown;
    for (int i = 0; i < rows.RecordCount(); ++i) {
      const int at = c.Backwards ? rows.RecordCount() - 1 - i : i;
      const QString value = rows.Value(at, name).toString();
      if (c.Backwards)
        shown.prepend(value);
      else
        shown.append(value);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(AdapterNames(rows), expected);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(fTable->GetBookmark(), before);
  }
  // The last row read of a page deleted through another table before the
  // next step: the page is read anew.
  fTable->SetFiltered(false);
  TLORNEXGridDataSet rows(*fTable);
  const int name = rows.FieldIndex(QStringLiteral("Name"));
  EXPECT_EQ(rows.Value(0, name).toString(), "Ann");
  auto other = NewTable();
  other->Open();
  for (int id = 2; id <= 30; ++id) {
    ASSERT_TRUE(other->Locate(QStringLiteral("ID"), id, 0));
    other->Delete();
  }
  other->Close();
  names.remove(1, 29);
  EXPECT_EQ(rows.Value(39, name).toString(), names[39]);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(rows.Value(i, name).toString(), names[i]) << i;
}

// A step of a page's rows goes on after the page's last row read, wherever
// the table itself went in between (or stayed).
TEST_F(GridDataSetTest, TheTablesOwnMovesBetweenStepsLeaveThePagesRowsInOrder) {
  QStringList names{"Ann", "Bob", "Cid", "Dee", "Eve"};
  for (int id = 6; id <= 75; ++id) {
    const QString name = QStringLiteral("M%1").arg(id, 3, 10, QLatin1Char('0'));
    AppendMember(*fTable, id, name, 20);
    names << name;
  }
  const struct {
    const char* Name;
    std::function<void(TLORNEXTable&)> Move;
  } moves[] = {
      {"nowhere", [](TLORNEXTable&) {}},
      {"a step on", [](TLORNEXTable& t) { t.Next(); }},
      {"steps on and back", [](TLORNEXTable& t) { t.Next(), t.Next(), t.Next(), t.Prior(); }},
      {"to the last", [](TLORNEXTable& t) { t.Last(); }},
      {"to the first", [](TLORNEXTable& t) { t.First(); }},
      {"onto a row of the page", [](TLORNEXTable& t) { t.Locate(QStringLiteral("ID"), 5, 0); }},
      {"onto the page's last row read", [](TLORNEXTable& t) { t.Locate(QStringLiteral("ID"), 12, 0); }},
      {"past it", [](TLORNEXTable& t) { t.Locate(QStringLiteral("ID"), 13, 0); }},
      {"to the next page", [](TLORNEXTable& t) { t.Locate(QStringLiteral("ID"), 70, 0); }},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.Name);
    fTable->First();
    TLORNEXGridDataSet rows(*fTable);
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    ASSERT_EQ(rows.Value(0, name).toString(), "Ann");  // the first step: rows 0 to 11
    move.Move(*fTable);
    const QByteArray at = fTable->GetBookmark();
    EXPECT_EQ(rows.Value(40, name).toString(), names[40]);
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(rows.Value(i, name).toString(), names[i]) << i;
    EXPECT_EQ(fTable->GetBookmark(), at);
  }
}

// 100,000 members, opened with a calculated field whose calculation runs
// for every record the table reads.
class LargeGridDataSetTest : public TableTest {
protected:
  static constexpr int kMembers = 100000;
  void SetUp() override {
    TableTest::SetUp();
    fTable = CreateMembers();
    // Filled exclusively, outside the journal.
    fTable->SetExclusive(true);
    fTable->Open();
    for (int id = 1; id <= kMembers; ++id) {
      fTable->Append();
      fTable->Field(0)->SetAsInteger(id);
      fTable->Field(1)->SetAsString(QStringLiteral("Member %1").arg(id, 6, 10, QLatin1Char('0')));
      fTable->Field(2)->SetAsInteger(id % 10);
      fTable->Post();
    }
    fTable->Close();
    fTable->SetExclusive(false);
    fTable->AddCalculatedField(QStringLiteral("Counted"), ftInteger);
    fTable->OnCalcFields = [this](TDataSet*) { ++fReads; };
    fTable->Open();
    fReads = 0;
  }
  void TearDown() override {
    fTable.reset();
    TableTest::TearDown();
  }
  std::unique_ptr<TLORNEXTable> fTable;
  int fReads = 0;
};

TEST_F(LargeGridDataSetTest, TheFirstScreenAndTheLastRowReadOnlyAFewScreensOfRows) {
  TLORNEXGridDataSet rows(*fTable);
  TRecordSourceModel model(&rows);
  model.SetPageSize(500);
  model.SetLoadAllRecords(false);
  TXDataGrid grid;
  grid.setModel(&model);
  grid.resize(800, 600);
  grid.show();
  QApplication::processEvents();
  const int screen = grid.viewport()->height() / std::max(1, grid.sizeHintForRow(0));
  ASSERT_GT(screen, 10);
  EXPECT_LE(fReads, 3 * screen + 5);
  EXPECT_EQ(fReads, rows.RecordReads());
  EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Member 000001");

  fReads = 0;
  model.EnsureLoaded(kMembers - 1);
  grid.scrollToBottom();
  QApplication::processEvents();
  EXPECT_LE(fReads, 6 * screen + 5);
  EXPECT_EQ(grid.model()->index(kMembers - 1, 1).data().toString(), "Member 100000");

  // Filtered, the last row is walked to from the end, not from the start.
  fTable->SetFilter(QStringLiteral("Grp = 3"));
  fTable->SetFiltered(true);
  model.Refresh();
  fReads = 0;
  model.EnsureLoaded(kMembers / 10 - 1);
  grid.scrollToBottom();
  QApplication::processEvents();
  EXPECT_LE(fReads, 6 * screen + 5);
  EXPECT_EQ(grid.model()->index(kMembers / 10 - 1, 1).data().toString(), "Member 099993");
}

}  // namespace
}  // namespace qvt::test
