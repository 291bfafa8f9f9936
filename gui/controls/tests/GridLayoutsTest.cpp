/*
 * Checks three things about data grids: layouts stored in an ini file, the choice between paged
 * and full loading, and the texts of date and count cells. A column's layout lives in a section
 * named after the grid, the layout and the column, such as dxgMembersMember_colEmail. SetUp starts
 * without a layout file and switches layout handling on, since saving does nothing while it is
 * off.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/tests/GridFixture.h"

class GridLayouts : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    QFile::remove(GridLayoutsFileName());
    SetGridLayoutsActive(true);
  }
  // Switches off everything shared between tests: layout handling, the service callbacks and the
  // log listener, which can hold references to a test's locals, and the file itself.
  void TearDown() override {
    SetGridLayoutsActive(false);
    GridServices() = TGridServices();
    SetDebugLogListenerForTests({});
    QFile::remove(GridLayoutsFileName());
  }
};

TEST_F(GridLayouts, SavedLayoutIsRestoredColumnByColumn) {
  colEmail->SetIndex(0);
  colName->SetWidth(123);
  colNotes->SetVisible(false);
  colJoined->Sorted = csUp;
  SaveGridLayout(grid.get(), nullptr, "Member");
  // Opens the saved file anew, so the values checked come from disk. Sorted is stored as a number,
  // 2 for csUp, and a column that isn't grouped has GroupIndex -1.
  TMemIniFile ini(GridLayoutsFileName());
  EXPECT_EQ(ini.ReadString("dxgMembersMember_colEmail", "Index", "-"), "0");
  EXPECT_EQ(ini.ReadString("dxgMembersMember_colName", "Width", "-"), "123");
  EXPECT_EQ(ini.ReadString("dxgMembersMember_colNotes", "Visible", "-"), "False");
  EXPECT_EQ(ini.ReadString("dxgMembersMember_colJoined", "Sorted", "-"), "2");
  EXPECT_EQ(ini.ReadString("dxgMembersMember_colIndex", "GroupIndex", "-"), "-1");
  EXPECT_TRUE(IsGridLayoutStored(GridLayoutsFileName(), grid.get(), "Member"));
  EXPECT_FALSE(IsGridLayoutStored(GridLayoutsFileName(), grid.get(), "Other"));

  // The saved settings are all changed before the load, so the checks below can't pass on values
  // left in place.
  colEmail->SetIndex(2);
  colName->SetWidth(50);
  colNotes->SetVisible(true);
  colJoined->Sorted = csNone;
  LoadGridLayout(grid.get(), nullptr, "Member");
  EXPECT_TRUE(GridLayoutsLoaded());
  EXPECT_EQ(colEmail->Index(), 0);
  EXPECT_EQ(colName->Width(), 123);
  EXPECT_FALSE(colNotes->Visible());
  EXPECT_EQ(colJoined->Sorted, csUp);
}

TEST_F(GridLayouts, NothingHappensBeforeLayoutHandlingIsActive) {
  SetGridLayoutsActive(false);
  SaveGridLayout(grid.get(), nullptr, "Member");
  EXPECT_FALSE(QFile::exists(GridLayoutsFileName()));
}

TEST_F(GridLayouts, EqualStoredIndexesApplyInListOrderAndMissingSectionsChangeNothing) {
  {
    TMemIniFile ini(GridLayoutsFileName());
    ini.WriteString("dxgMembersL_colNotes", "Index", "0");
    ini.WriteString("dxgMembersL_colJoined", "Index", "0");
    // Writes the sections to disk; LoadGridLayout reads the file, so this must come first.
    ini.UpdateFile();
  }
  colName->SetWidth(77);
  LoadGridLayout(grid.get(), nullptr, "L");
  // Sorted by stored index, ties in list order: Index 0, Joined 0, Notes 0,
  // Name 1, Email 2; each then moves to its index in that order.
  const std::vector<TGridColumn*> expected{colNotes, colName, colEmail, colJoined, colIndex};
  // The moves give Joined, Index, Name, Email, Notes; then Notes goes to the front, Name to 1 and
  // Email to 2, which ends in the expected order.
  EXPECT_EQ(grid->ColumnsInOrder(), expected);
  // The file has no section for this column, so its width stays as set.
  EXPECT_EQ(colName->Width(), 77);
}

TEST_F(GridLayouts, CustomFieldsMemoStaysHiddenAndTheMainWindowIsToldAfterwards) {
  {
    TMemIniFile ini(GridLayoutsFileName());
    ini.WriteString("dxgMembersM_colNotes", "Visible", "True");
    ini.WriteString("dxgMembersM_colName", "GroupIndex", "0");
    ini.UpdateFile();
  }
  int updates = 0;
  // The callback ignores case because the column's field is "Notes". Its answer wins over the
  // stored Visible=True, and the column ends up hidden.
  GridServices().IsCustomFieldsFieldName = [](const QString& name) { return name.compare("notes", Qt::CaseInsensitive) == 0; };
  GridServices().UpdateCustomFieldColumns = [&] { ++updates; };
  LoadGridLayout(grid.get(), nullptr, "M");
  EXPECT_FALSE(colNotes->Visible());
  EXPECT_EQ(colName->GroupIndex, -1);  // grouping only for the main grid
  EXPECT_EQ(updates, 0);
  grid->SetMainGrid(true);
  // The same file is loaded again; now that this is the main grid, the group index is taken over
  // and the custom field update runs once.
  LoadGridLayout(grid.get(), nullptr, "M");
  EXPECT_EQ(colName->GroupIndex, 0);
  EXPECT_EQ(updates, 1);
}

TEST_F(GridLayouts, PagedMainGridSortsThroughTheTableIndex) {
  AddMember(15001, "Zed", "a@example.org");
  AddMember(15002, "Amy", "b@example.org");
  {
    TMemIniFile ini(GridLayoutsFileName());
    ini.WriteString("dxgMembersM_colName", "Sorted", "1");
    ini.WriteString("dxgMembersM_colName", "GroupIndex", "0");
    ini.UpdateFile();
  }
  grid->SetMainGrid(true);
  grid->SetLoadAllRecords(false);
  table->SetRecNo(1);
  LoadGridLayout(grid.get(), nullptr, "M");
  // A paged grid holds just a part of the records, so the sort goes through the table's index on
  // Name. The stored 1 is csDown, which puts Amy before Zed here.
  EXPECT_EQ(table->IndexName(), "ByName");
  EXPECT_EQ(colName->Sorted, csDown);
  // The stored group index 0 is not applied, as paged loading offers no grouping.
  EXPECT_EQ(colName->GroupIndex, -1);
  EXPECT_EQ(table->RecNo(), 0);
  EXPECT_EQ(table->FieldValue("Name").toString(), "Amy");
}

TEST_F(GridLayouts, CacheSettingsSwitchBetweenPagesAndAllRecords) {
  QStringList log;
  SetDebugLogListenerForTests([&](const QString& tag, const QString& text) { log << tag + ": " + text; });
  TDatabaseUsageSettings usage;
  usage.DBCacheSize = 50;  // below 100: 500
  int members = 10000;
  // Both callbacks read the locals by reference, so later assignments to usage and members take
  // effect without setting them again.
  GridServices().UsageSettings = [&] { return usage; };
  GridServices().MemberCount = [&] { return members; };
  EXPECT_TRUE(ApplyGridCacheSettings(grid.get(), false));
  EXPECT_FALSE(grid->LoadAllRecords());
  EXPECT_EQ(grid->PageSize(), 500);
  EXPECT_EQ(log.last(), "ApplyGridCacheSettings: Load All Records: False (0/10000)");
  // False tells that nothing had to change, since the same settings were just applied.
  EXPECT_FALSE(ApplyGridCache(grid.get(), false));
  usage.DBCacheSize = 200;
  EXPECT_TRUE(ApplyGridCacheSettings(grid.get(), false));
  EXPECT_EQ(grid->PageSize(), 200);
  // One member fewer crosses the limit: 10000 members are paged, 9999 are loaded in full.
  members = 9999;
  EXPECT_TRUE(ApplyGridCacheSettings(grid.get(), false));
  EXPECT_TRUE(grid->LoadAllRecords());
  EXPECT_EQ(log.last(), "ApplyGridCacheSettings: Load All Records: True (0/9999)");
  usage.DBUsageProfile = 2;
  // The changed profile counts as a change although the grid already loads all records; the same
  // call repeated returns false, and passing true applies the settings regardless.
  EXPECT_TRUE(ApplyGridCacheSettings(grid.get(), false));
  EXPECT_FALSE(ApplyGridCacheSettings(grid.get(), false));
  EXPECT_TRUE(ApplyGridCacheSettings(grid.get(), true));
  EXPECT_TRUE(grid->LoadAllRecords());
}

TEST_F(GridLayouts, CellFormatsOfDatesAndCounts) {
  AddMember(15001, "Ann", "a@example.org", 46000.0);
  const QModelIndex node = grid->model()->index(0, 0);
  QString text = "1234567";
  FormatGridIntCell(*colIndex, node, text);
  EXPECT_EQ(text, QLocale().toString(1234567));
  text = "abc";
  FormatGridIntCell(*colIndex, node, text);
  // Text that isn't a number is cleared, whereas the date format below leaves unreadable text as
  // it is.
  EXPECT_EQ(text, "");
  text = "";
  FormatGridDateCell(*colJoined, node, text, false);
  EXPECT_EQ(text, "");
  text = "no date";
  FormatGridDateCell(*colJoined, node, text, false);
  EXPECT_EQ(text, "no date");
  text = "7";
  FormatGridCountCell(*colIndex, node, text, colJoined);  // the date column is visible
  EXPECT_EQ(text, "7");
  colJoined->SetVisible(false);
  FormatGridCountCell(*colIndex, node, text, colJoined);
  // The expected date part comes from formatting a count of 1 with no separator and cutting off
  // that one digit.
  EXPECT_EQ(text, "7, last " + FormatCountAndDate(1, "", 46000.0).mid(1));
  text = "0";
  FormatGridCountCell(*colIndex, node, text, colJoined);
  // A count of zero gets no date, even with the date column hidden.
  EXPECT_EQ(text, "0");
  text = "x";
  FormatGridCountCell(*colIndex, node, text, colJoined);
  EXPECT_EQ(text, "");
  // Counts below zero are shown as 0 without a date, and a date of 0 leaves the count alone.
  EXPECT_EQ(FormatCountAndDate(-3, ", ", 46000.0), "0");
  EXPECT_EQ(FormatCountAndDate(3, ", ", 0), "3");
}

TEST_F(GridLayouts, DatesShowOnlyTheDateWhenAskedOrWhenTheColumnIsNarrow) {
  const QString full = DateTimeToText(46000.75);
  QString text = full;
  // With false as the last argument the time is cut off whatever the column's width.
  FormatGridDateCell(*colJoined, QModelIndex(), text, false);
  EXPECT_EQ(text, DateToShortText(46000.75));
  colJoined->SetWidth(2000);
  text = full;
  FormatGridDateCell(*colJoined, QModelIndex(), text, true);
  EXPECT_EQ(text, full);
  // With true the width decides: 2000 pixels kept the full text, 20 reduce it to the date.
  colJoined->SetWidth(20);
  FormatGridDateCell(*colJoined, QModelIndex(), text, true);
  EXPECT_EQ(text, DateToShortText(46000.75));
  // Date value 0 stands for no date, so its text is turned into an empty cell.
  text = DateTimeToText(0);
  FormatGridDateCell(*colJoined, QModelIndex(), text, false);
  EXPECT_EQ(text, "");
}
