#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/GridDataSet.h"
#include "foundation/UserMessages.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/tests/GridFixture.h"
#include "testsupport/FixedClock.h"

namespace {

QString FocusedName(const TXDataGrid& Grid) { return GetNodeText(Grid.FocusedNode(), 1); }

}  // namespace

class GridRoutines : public GridFixture {
protected:
  void TearDown() override {
    SetUserMessageHook({});
    ResetGridIncrementalSearch();
  }
};

TEST_F(GridRoutines, NodeValuesFallBackForNullsAndBadText) {
  AddMember(15001, "Ann", "ann@example.org", "45000.5", "");
  AddMember(15002, "", "", QVariant(), "True");
  const QModelIndex first = grid->model()->index(0, 0);
  const QModelIndex second = grid->model()->index(1, 0);
  EXPECT_EQ(GetNodeInt(first, 0), 15001);
  EXPECT_EQ(GetNodeInt(first, 1), 0);
  EXPECT_EQ(GetNodeInt(QModelIndex(), 0), 0);
  EXPECT_EQ(GetNodeText(first, 2), "ann@example.org");
  EXPECT_EQ(GetNodeText(second, 3), "");
  EXPECT_TRUE(GetNodeBool(second, 4));
  EXPECT_FALSE(GetNodeBool(first, 4));
  EXPECT_DOUBLE_EQ(GetNodeDateTime(second, 3, 7.0), 7.0);
}

TEST_F(GridRoutines, PagedGridLoadsPagesAndReachesTheLastRecord) {
  AddMembers(25);
  grid->SetPageSize(10);
  grid->SetLoadAllRecords(false);
  EXPECT_EQ(model->rowCount(), 10);
  EXPECT_FALSE(IsGridLoadAllRecords(grid.get()));
  GridGotoLast(grid.get());
  EXPECT_EQ(table->RecNo(), 24);
  EXPECT_EQ(FocusedName(*grid), "Member 0025");
  EXPECT_EQ(model->rowCount(), 25);
  GridGotoFirst(grid.get());
  EXPECT_EQ(FocusedName(*grid), "Member 0001");
  EXPECT_TRUE(IsGridOnFirstNode(grid.get()));
  grid->SetLoadAllRecords(true);
  EXPECT_EQ(model->rowCount(), 25);
  GridGotoLast(grid.get());
  EXPECT_TRUE(IsGridOnLastNode(grid.get()));
  EXPECT_FALSE(GridFocusNext(grid.get()));
  EXPECT_TRUE(GridFocusPrior(grid.get()));
  EXPECT_EQ(FocusedName(*grid), "Member 0024");
}

TEST_F(GridRoutines, FocusStepsOverGroupingRows) {
  QStandardItemModel tree;
  auto* group = new QStandardItem("Group A");
  group->appendRow(new QStandardItem("a1"));
  group->appendRow(new QStandardItem("a2"));
  tree.appendRow(new QStandardItem("top"));
  tree.appendRow(group);
  tree.appendRow(new QStandardItem("last"));
  TXDataGrid view;
  view.setModel(&tree);
  view.expandAll();
  GridFocusFirstNode(&view);
  EXPECT_TRUE(GridFocusNext(&view));
  EXPECT_EQ(view.FocusedNode().data().toString(), "a1");
  EXPECT_TRUE(GridFocusNext(&view));
  EXPECT_TRUE(GridFocusNext(&view));
  EXPECT_EQ(view.FocusedNode().data().toString(), "last");
  EXPECT_TRUE(IsGridOnLastNode(&view));
  EXPECT_TRUE(GridFocusPrior(&view));
  EXPECT_EQ(view.FocusedNode().data().toString(), "a2");
  GridFocusLastNode(&view);
  EXPECT_EQ(view.FocusedNode().data().toString(), "last");
}

TEST_F(GridRoutines, PositionIsKeptAcrossARefreshByKey) {
  AddMembers(40);
  grid->show();
  GridFocusNode(grid.get(), grid->FindNodeByKey(15020));
  grid->SetTopRowIndex(12);
  int top = 0, key = 0;
  SaveGridPosition(grid.get(), top, key);
  EXPECT_EQ(key, 15020);
  EXPECT_EQ(top, grid->TopRowIndex());
  table->Delete(0);
  model->Refresh();
  RestoreGridPosition(grid.get(), top, key);
  EXPECT_EQ(FocusedName(*grid), "Member 0020");
  table->Delete(18);  // Member 0020 is gone: the first row takes the focus
  model->Refresh();
  RestoreGridPosition(grid.get(), top, key);
  EXPECT_EQ(FocusedName(*grid), "Member 0002");
  grid->clearSelection();
  grid->setCurrentIndex(QModelIndex());
  SaveGridPosition(grid.get(), top, key);
  EXPECT_EQ(top, -1);
}

TEST_F(GridRoutines, LocateNodeRecordRaisesForMissingNodes) {
  AddMembers(3);
  const QModelIndex node = grid->model()->index(1, 0);
  LocateNodeRecord(table.get(), grid.get(), node);
  EXPECT_EQ(table->FieldValue("Name").toString(), "Member 0002");
  EXPECT_THROW(LocateNodeRecord(table.get(), grid.get(), QModelIndex()), EError);
  TMemoryDataSet other({"Index"});
  other.Append({1});
  try {
    LocateNodeRecord(&other, grid.get(), node);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Cannot locate node 15002");
  }
}

TEST_F(GridRoutines, SortingAPagedGridUsesTheColumnsIndexOnly) {
  AddMember(15001, "Zed", "a@example.org");
  AddMember(15002, "Amy", "z@example.org");
  colName->Sorted = csUp;
  EXPECT_FALSE(SortGridByColumn(grid.get(), colEmail));  // loads all: nothing
  grid->SetLoadAllRecords(false);
  EXPECT_FALSE(SortGridByColumn(grid.get(), colJoined));  // no index: a beep only
  EXPECT_EQ(table->IndexName(), "");
  EXPECT_EQ(colName->Sorted, csUp);
  EXPECT_TRUE(SortGridByColumn(grid.get(), colName));
  EXPECT_EQ(table->IndexName(), "ByName");
  EXPECT_EQ(colName->Sorted, csDown);
  EXPECT_EQ(GetNodeText(grid->model()->index(0, 0), 1), "Amy");
  EXPECT_TRUE(SortGridByColumn(grid.get(), colEmail));
  EXPECT_EQ(colName->Sorted, csNone);
  EXPECT_EQ(GetNodeText(grid->model()->index(0, 0), 1), "Zed");
}

TEST_F(GridRoutines, TypeAheadExtendsWithinASecondAndStartsAgainAfterAPause) {
  for (const char* name : {"Adams", "Smith", "Smithers", "Simons", "Miller"}) AddMember(15000, name, "");
  grid->SetKeyColumn(0);
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
  EXPECT_TRUE(GridIncrementalSearch(grid.get(), Qt::Key_S, 0, "Name", ""));
  EXPECT_EQ(FocusedName(*grid), "Smith");
  clock.Set(t0.addMSecs(900));
  EXPECT_TRUE(GridIncrementalSearch(grid.get(), Qt::Key_I, 0, "Name", ""));
  EXPECT_EQ(FocusedName(*grid), "Simons");
  clock.Set(t0.addMSecs(1800));
  EXPECT_FALSE(GridIncrementalSearch(grid.get(), Qt::Key_X, 0, "Name", ""));  // "SIX"
  clock.Set(t0.addMSecs(2900));
  EXPECT_TRUE(GridIncrementalSearch(grid.get(), Qt::Key_M, 0, "Name", ""));  // pause: "M"
  EXPECT_EQ(FocusedName(*grid), "Miller");
  EXPECT_FALSE(GridIncrementalSearch(grid.get(), Qt::Key_A, Qt::ControlModifier, "Name", ""));
  EXPECT_FALSE(GridIncrementalSearch(grid.get(), Qt::Key_A, Qt::ShiftModifier, "Name", ""));
  EXPECT_FALSE(GridIncrementalSearch(grid.get(), Qt::Key_Space, 0, "Name", ""));
  EXPECT_EQ(FocusedName(*grid), "Miller");
}

TEST_F(GridRoutines, TypeAheadSearchesTheFocusedTextColumnOrFallsBack) {
  AddMember(15001, "Ann", "smi@example.org", QVariant(), "zebra");
  AddMember(15002, "Smith", "x@example.org", QVariant(), "notes");
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  grid->setCurrentIndex(grid->model()->index(1, 4));  // the memo column
  EXPECT_TRUE(GridIncrementalSearch(grid.get(), Qt::Key_Z, 0, "", "Name"));
  EXPECT_EQ(FocusedName(*grid), "Ann");
  ResetGridIncrementalSearch();
  EXPECT_TRUE(GridIncrementalSearch(grid.get(), Qt::Key_S, 0, "NoSuchField", "Email"));
  EXPECT_EQ(FocusedName(*grid), "Ann");
}

TEST_F(GridRoutines, FindTextContinuesAfterEachFindAndThenStartsAgain) {
  for (const char* name : {"John Smith", "Ann Baker", "Bob Smithers", "Cy Jones"}) AddMember(15000, name, "");
  QStringList messages;
  SetUserMessageHook([&](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    messages << text;
    return TMessageAnswer::OK;
  });
  bool fromStart = true;
  EXPECT_TRUE(FindTextInGrid(" *smith* ", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_FALSE(fromStart);
  EXPECT_EQ(FocusedName(*grid), "John Smith");
  EXPECT_TRUE(FindTextInGrid("*smith*", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_EQ(FocusedName(*grid), "Bob Smithers");
  EXPECT_FALSE(FindTextInGrid("*smith*", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_EQ(messages, QStringList({"No more items were found matching your search text."}));
  EXPECT_TRUE(fromStart);
  EXPECT_EQ(table->RecNo(), 2);  // left where the last find was
  EXPECT_TRUE(FindTextInGrid("smith", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_EQ(FocusedName(*grid), "John Smith");
  fromStart = true;
  EXPECT_FALSE(FindTextInGrid("nobody", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_EQ(messages.last(), "No items were found matching your search text.");
  EXPECT_FALSE(FindTextInGrid(" ** ", fromStart, grid.get(), table.get(), "Name"));
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(GridRoutines, PercentBarIsClampedAndLeftOutOfNarrowCells) {
  QImage image(200, 20, QImage::Format_RGB32);
  QPainter p(&image);
  bool done = false;
  EXPECT_EQ(DrawPercentBarCell(&p, QRect(0, 0, 200, 20), false, 150, done, "150%", 50, 52), 62);
  EXPECT_TRUE(done);
  p.end();
  // Filled part: 50 pixels (full), from x 5 to 54.
  EXPECT_EQ(image.pixelColor(30, 10), QColor(0x5F, 0xDE, 0x62));
  EXPECT_EQ(image.pixelColor(54, 10), QColor(0xBC, 0xF3, 0xBD));
  EXPECT_EQ(image.pixelColor(4, 10), QColor(0x54, 0x76, 0xED));
  QImage narrow(40, 20, QImage::Format_RGB32);
  QPainter q(&narrow);
  EXPECT_EQ(DrawPercentBarCell(&q, QRect(0, 0, 40, 20), false, 50, done, "50%", 50, 52), 2);
  q.end();
  EXPECT_NE(narrow.pixelColor(30, 10), QColor(0x5F, 0xDE, 0x62));
}

TEST_F(GridRoutines, UngroupingRemovesEveryGroupingColumn) {
  colName->GroupIndex = 1;
  colEmail->GroupIndex = 0;
  EXPECT_TRUE(grid->IsGrouped());
  EXPECT_EQ(grid->GroupColumns().front(), colEmail);
  GridUngroupAll(grid.get());
  EXPECT_FALSE(grid->IsGrouped());
  std::vector<TGridColumn*> columns;
  colNotes->SetIndex(0);
  GetSelectedGridNodes(columns, grid.get());
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns.front(), colNotes);
  EXPECT_EQ(columns.back(), colJoined);
}

TEST_F(GridRoutines, FieldLocatesAndDateTimeText) {
  AddMember(15001, "Ann", "a@example.org", 0.0);
  AddMember(15002, "bob", "b@example.org", 46000.25);
  EXPECT_TRUE(LocateIntegerField(*table, "Index", 15002));
  EXPECT_EQ(table->RecNo(), 1);
  EXPECT_FALSE(LocateIntegerField(*table, "Index", 1));
  EXPECT_FALSE(LocateIntegerField(*table, "NoField", 1));
  EXPECT_TRUE(LocateStringField(*table, "Name", "ANN", true));
  EXPECT_EQ(table->RecNo(), 0);
  EXPECT_FALSE(LocateStringField(*table, "Name", "BOB", false));
  EXPECT_FALSE(LocateStringField(*table, "NoField", "x", true));
  EXPECT_EQ(DateTimeFieldText(*table, "Joined", "never"), "never");
  table->SetRecNo(1);
  EXPECT_EQ(DateTimeFieldText(*table, "Joined", "never"), DateTimeToText(46000.25));
}
