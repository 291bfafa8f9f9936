/*
 * Runs the member grid inside the real main window over a test database and reads the results back
 * from the grid's model, the tables and the recorded messages. The fixture supplies the window,
 * the database and helpers such as AddMember and Join; a test fills the tables first and then
 * switches the mode, which loads the grid. The database also holds an example member, so the first
 * member a test adds stands in row 1. UpdateDisplay applies changed filter choices at once,
 * without waiting for the window to do it by itself.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "foundation/ControlBeep.h"
#include "foundation/DateRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "mainwindow/GridColumnSelector.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/MemberGridServices.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"

namespace {


TEST_F(MemberGridTest, AllMembersShowsEveryMemberAndTheFilterBoxNarrowsThem) {
  StartProgramWindow();
  const QStringList addresses = {"anna@example.com", "abcde@example.org", "bob@abc.example", "o'neil@example.net",
                                 "zoe@example.com"};
  QList<int> ids;
  for (const QString& a : addresses) ids << AddMember(a, [&](TLORNEXTable& m) {
      m.FieldByName("FullName")->SetAsString(a.section('@', 0, 0).toUpper());
      m.FieldByName("Company")->SetAsString("Company of " + a.section('@', 0, 0));
      m.FieldByName("Country")->SetAsString("Germany");
    });
  MessageRecorder messages;
  window->GoToMode(3);
  EXPECT_EQ(Grid()->objectName(), "dxgMain");
  EXPECT_TRUE(Grid()->isVisible());
  EXPECT_EQ(Emails(), QStringList{kExample} + addresses);
  for (const char* column : {"dxgMainTagged", "dxgGlyph", "dxgMainIndex", "dxgMainEmail", "dxgMainFullName"})
    EXPECT_TRUE(Grid()->ColumnByName(column)->Visible()) << column;
  EXPECT_EQ(Grid()->model()->headerData(Grid()->ColumnByName("dxgMainIndex")->ModelColumn, Qt::Horizontal),
            "Member ID");
  EXPECT_EQ(Cell(1, "dxgMainIndex"), QString("UID%1").arg(ids[0]));
  // Pending layout and paint work has to run before the window is grabbed for the picture.
  QApplication::processEvents();
  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-all-members.png"), "PNG"));

  QLineEdit* box = window->AllMembersFilterBox();
  box->setText("abc");
  // Typing alone must narrow the grid, which happens some time after the text changes, so the
  // check retries for up to five seconds. Both hits begin a word with "abc": one at the start of
  // the address, one after the @.
  QTRY_COMPARE_WITH_TIMEOUT(Emails(), (QStringList{"abcde@example.org", "bob@abc.example"}), 5000);
  EXPECT_EQ(DB().tblMain->Filter(), "TEXTSEARCH('abc*' IN \"Email\")");
  box->setText("o'neil");
  // From here the refresh is called directly, so the filter can be read on the next line without
  // waiting.
  window->UpdateDisplay(true, false);
  EXPECT_EQ(DB().tblMain->Filter(), "TEXTSEARCH('o''neil*' IN \"Email\")");
  EXPECT_LE(Rows(), 1);
  box->setText("x') OR (1=1");
  window->UpdateDisplay(true, false);
  // The quote in the box must not end the literal: if OR (1=1 were read as a condition, the grid
  // would show rows here.
  EXPECT_EQ(Rows(), 0);
  box->clear();
  window->UpdateDisplay(true, false);
  EXPECT_EQ(Emails(), QStringList{kExample} + addresses);
  // An empty box switches filtering off; showing the right rows through some filter that matches
  // everybody would not pass.
  EXPECT_FALSE(DB().tblMain->Filtered());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

// Ann is in both groups, Bob only in Sales and Cid in none, which separates "all groups" from
// "every group listed": with both groups checked and shown, Cid appears too. With nothing checked,
// showing gives an empty grid and hiding gives everyone.
TEST_F(MemberGridTest, TheGroupsViewShowsOrHidesTheMembersOfTheCheckedGroups) {
  StartProgramWindow();
  const int news = AddGroup("News"), sales = AddGroup("Sales");
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  AddMember("cid@example.com");
  Join(ann, news);
  Join(bob, sales);
  Join(ann, sales);
  // The tree holds only the two groups below (the first show filled it with General).
  window->GroupTree()->clear();
  TXjvTreeNode* newsNode = AddGroupNode("News", news);
  TXjvTreeNode* salesNode = AddGroupNode("Sales", sales);
  MessageRecorder messages;
  window->GoToMode(4);
  // Sets both check marks, applies them and returns the addresses now in the grid. It uses the
  // show or hide choice as it stands, so that has to be set before the call.
  auto check = [&](bool News, bool Sales) {
    window->GroupTree()->SetNodeChecked(newsNode, News, true);
    window->GroupTree()->SetNodeChecked(salesNode, Sales, true);
    window->UpdateDisplay(true, false);
    return Emails();
  };
  struct TCase {
    bool News, Sales, Show;
    QStringList Expected;
  } cases[] = {
      {true, false, true, {"ann@example.com"}},
      {false, true, true, {"ann@example.com", "bob@example.com"}},
      {true, false, false, {kExample, "bob@example.com", "cid@example.com"}},
      {true, true, true, {kExample, "ann@example.com", "bob@example.com", "cid@example.com"}},  // all groups: everyone
      {true, true, false, {}},
      {false, false, true, {}},
      {false, false, false, {kExample, "ann@example.com", "bob@example.com", "cid@example.com"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.News << c.Sales << c.Show);
    window->SetShowMembersOfGroups(c.Show);
    EXPECT_EQ(check(c.News, c.Sales), c.Expected);
  }
  // Nothing checked, one selected, "Search Groups": the selected group is checked.
  window->SetShowMembersOfGroups(true);
  // Called only for its effect: it leaves both groups unchecked and the grid empty, the starting
  // point for the search below.
  check(false, false);
  window->GroupTree()->setCurrentItem(salesNode);
  // The second argument is what makes the refresh check the current node when no group is checked;
  // the calls with false leave the tree as it is.
  window->UpdateDisplay(true, true);
  EXPECT_TRUE(window->GroupTree()->IsNodeChecked(salesNode));
  EXPECT_EQ(Emails(), (QStringList{"ann@example.com", "bob@example.com"}));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  // A marking that fails is reported once and the view stays as it was.
  TXjvTreeNode* broken = AddGroupNode("Broken", 0);
  // Replaces the node's group ID with a text that is not a number, so that marking the members of
  // the checked groups fails.
  broken->setData(0, Qt::UserRole, "x");
  window->GroupTree()->SetNodeChecked(broken, true, true);
  window->UpdateDisplay(true, false);
  EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join("\n").toStdString();
  EXPECT_EQ(Emails(), (QStringList{"ann@example.com", "bob@example.com"}));
  // Unchecked again so that the mode changes below do not run into the same failure.
  window->GroupTree()->SetNodeChecked(broken, false, true);
  messages.texts.clear();
  // A view text of mode 4 with "HIDE" selects the groups view hiding them.
  window->GoToMode(3);
  window->SetModeFromText("4,HIDE");
  EXPECT_EQ(window->GetCurrentMode(), 4);
  EXPECT_FALSE(window->ShowMembersOfGroups());
}

// Two members are stored in a first run. In the second, the window is made before the data module,
// so the grid's mode is chosen while there is nothing to read from.
TEST_F(MemberGridTest, ARefreshWithoutADatabaseWaitsUntilOneIsOpen) {
  StartProgramWindow();
  AddMember("ann@example.com");
  AddMember("bob@example.com");
  Stop();

  window = std::make_unique<Tfrmmain>();
  // The mode is accepted at once although the grid stays empty; the refresh it asks for is kept
  // for later.
  window->SelectMode(3, QString(), true);
  ASSERT_EQ(window->GetCurrentMode(), 3);
  EXPECT_EQ(Grid()->model()->rowCount(), 0);
  dm = CreateMailingListDataModule();
  dm->dmMLCreate();
  ASSERT_TRUE(dm->DatabaseOpen());
  EXPECT_EQ(Grid()->model()->rowCount(), 0) << "nothing runs before the idle work";
  // The idle work notices that a database is now open and runs the refresh that was waiting.
  window->DoIdle();
  EXPECT_EQ(Rows(), 3);  // with the example member
}

// Each row of the table sets just the fields that decide its status, then names the status and
// membership text the grid must show. The addresses run from a to h in the order of adding, which
// the sorting part at the end builds on.
TEST_F(MemberGridTest, CellsStatusHintsCheckClicksAndHeaderSorting) {
  StartProgramWindow();
  const int news = AddGroup("News");
  const TDateTime now = CurrentDateTime();
  const TDateTime longAgo = QDateTimeToDateTime(QDateTime::currentDateTime().addMonths(-8));
  struct TRow {
    const char* Email;
    std::function<void(TLORNEXTable&)> Fill;
    const char* Status;
    const char* Membership;
  } rows[] = {
      {"a@example.com", [](TLORNEXTable& m) { m.FieldByName("BounceCount")->SetAsInteger(6); },
       "Frequently Undeliverable", "Unknown"},
      {"b@example.com",
       [](TLORNEXTable& m) {
         m.FieldByName("BounceCount")->SetAsInteger(5);
         m.FieldByName("AdminSentCount")->SetAsInteger(10);
       },
       "Star Member", "Unknown"},
      {"c@example.com",
       [](TLORNEXTable& m) {
         m.FieldByName("Vacation")->SetAsBoolean(true);
         m.FieldByName("BounceCount")->SetAsInteger(10);
       },
       "Vacation (Sending Disabled)", "Unknown"},
      {"d@example.com", [&](TLORNEXTable& m) { m.FieldByName("LastActivity")->SetAsFloat(now); }, "New Member",
       "News"},
      {"e@example.com",
       [&](TLORNEXTable& m) {
         m.FieldByName("LastActivity")->SetAsFloat(longAgo);
         m.FieldByName("AdminSentCount")->SetAsInteger(60);
       },
       "Inactive Member", "Unknown"},
      {"f@example.com", [](TLORNEXTable& m) { m.FieldByName("AdminSentCount")->SetAsInteger(50); },
       "Super Star Member", "3 Groups"},
      {"g@example.com", [](TLORNEXTable& m) { m.FieldByName("AdminSentCount")->SetAsInteger(25); },
       "Double Star Member", "Unknown"},
      {"h@example.com", [](TLORNEXTable& m) { m.FieldByName("AdminSentCount")->SetAsInteger(9); }, "Member",
       "1 Group"},
  };
  QList<int> ids;
  for (const TRow& r : rows) ids << AddMember(r.Email, r.Fill);
  Join(ids[3], news);
  // The counts 3 and 1 are written straight into the records of f and h, without a join. So h has
  // a count of 1 but no group whose name could be found and shows "1 Group", while d, which joined
  // News, shows the name.
  for (const char* field : {"GroupMembership"}) {
    TLORNEXTable& m = *DB().tblMain;
    ASSERT_TRUE(m.Locate("Index", ids[5], 0));
    m.Edit();
    m.FieldByName(field)->SetAsInteger(3);
    m.Post();
    ASSERT_TRUE(m.Locate("Index", ids[7], 0));
    m.Edit();
    m.FieldByName(field)->SetAsInteger(1);
    m.Post();
  }
  window->GoToMode(3);
  ASSERT_EQ(Rows(), int(std::size(rows)) + 1);  // after the example member
  TMemberGrid& grid = window->MemberGrid();
  const int glyph = Grid()->ColumnByName("dxgGlyph")->ModelColumn;
  for (int i = 0; i < int(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].Email);
    const int row = i + 1;
    TMemberStatus status;
    // An assertion, because status holds no value worth comparing when the row cannot be read.
    ASSERT_TRUE(grid.RowStatus(row, status));
    EXPECT_EQ(MemberStatusText(status), rows[i].Status);
    EXPECT_TRUE(grid.GetMemberHint(row, true).endsWith(QString("Status: ") + rows[i].Status));
    EXPECT_FALSE(Grid()->model()->index(row, glyph).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(Cell(row, "dxgMainGroupMembership"), rows[i].Membership);
    EXPECT_EQ(Cell(row, "dxgMainIndex"), QString("UID%1").arg(ids[i]));
  }
  EXPECT_TRUE(grid.GetMemberHint(4, false).contains("Membership: News"));

  // A click on a check cell writes the field to the table.
  const int tagged = Grid()->ColumnByName("dxgMainTagged")->ModelColumn;
  const QModelIndex cell = Grid()->model()->index(2, tagged);
  // The click needs a point inside the viewport, so the cell is scrolled into view before its
  // rectangle is taken.
  Grid()->scrollTo(cell);
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, Grid()->visualRect(cell).center());
  // The table is placed on the member again before reading, so the check does not depend on where
  // the click left the table.
  ASSERT_TRUE(DB().tblMain->Locate("Index", ids[1], 0));
  EXPECT_TRUE(DB().tblMain->FieldByName("Tagged")->AsBoolean());
  EXPECT_EQ(Grid()->model()->index(2, tagged).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // The second click on the same cell must take the mark off again, in the table as well.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, Grid()->visualRect(cell).center());
  ASSERT_TRUE(DB().tblMain->Locate("Index", ids[1], 0));
  EXPECT_FALSE(DB().tblMain->FieldByName("Tagged")->AsBoolean());

  // Headers sort through the index on their field, and beep without one.
  grid.dxgMainColumnClick(Grid()->ColumnByName("dxgMainPhone"));
  EXPECT_EQ(beeps, 1);
  {
    // The members were added in alphabetical order, so sorting by address would change nothing to
    // see. Renaming the first one to "zz" makes it move from the front to the end.
    TLORNEXTable& m = *DB().tblMain;
    ASSERT_TRUE(m.Locate("Index", ids[0], 0));
    m.Edit();
    m.FieldByName("Email")->SetAsString("zz@example.com");
    m.Post();
  }
  grid.dxgMainColumnClick(Grid()->ColumnByName("dxgMainEmail"));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Emails().first(), "b@example.com");
  EXPECT_EQ(Emails().last(), "zz@example.com");
  EXPECT_EQ(Grid()->ColumnByName("dxgMainEmail")->Sorted, csDown);
  // Sorting by another column takes the sort mark off the Email header and brings back the order
  // of adding, with the renamed member right after the example member.
  grid.dxgMainColumnClick(Grid()->ColumnByName("dxgMainRecordDate"));
  EXPECT_EQ(Emails().value(1), "zz@example.com");
  EXPECT_EQ(Grid()->ColumnByName("dxgMainEmail")->Sorted, csNone);
}

// Seven fields compete for six columns, one is hidden, and then the places of the columns are
// compared across a complete restart of the program.
TEST_F(MemberGridTest, CustomFieldColumnsAndALayoutThatSurvivesARestart) {
  StartProgramWindow();
  const int id = AddMember("ann@example.com");
  // Field2 is created with 20 where the others get 0, and its cell is a check box below: the
  // stored "TRUE" reads as Checked.
  for (int i = 1; i <= 7; ++i) ASSERT_GT(CreateCustomField(DB(), QString("Field%1").arg(i), i == 2 ? 20 : 0, ""), 0);
  // SetCurrentMemberCustomField writes to the member the table stands on, so the record is located
  // first.
  ASSERT_TRUE(DB().tblMain->Locate("Index", id, 0));
  SetCurrentMemberCustomField(DB(), "Field3", "red");
  SetCurrentMemberCustomField(DB(), "Field2", "TRUE");
  window->GoToMode(3);
  TMemberGrid& grid = window->MemberGrid();
  // The seventh column pushes out Field1, the first one added. Field2 therefore moves to column 1
  // and Field3 to column 2, where its "red" is found.
  for (int i = 1; i <= 7; ++i) grid.ToggleCustomFieldColumn(QString("Field%1").arg(i));
  QStringList captions;
  for (int i = 1; i <= 6; ++i) {
    TGridColumn* column = Grid()->ColumnByName(QString("dxgMainCustomField%1").arg(i));
    EXPECT_TRUE(column->Visible());
    captions << column->Caption;
  }
  EXPECT_EQ(captions, (QStringList{"Field2", "Field3", "Field4", "Field5", "Field6", "Field7"}));
  EXPECT_EQ(Cell(1, "dxgMainCustomField2"), "red");
  const int checkColumn = Grid()->ColumnByName("dxgMainCustomField1")->ModelColumn;
  EXPECT_EQ(Grid()->model()->index(1, checkColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Field5 to Field7 each move up one place, so column 3 now shows Field5 and column 6 has nothing
  // left to show.
  grid.HideCustomFieldColumn("Field4");
  EXPECT_FALSE(Grid()->ColumnByName("dxgMainCustomField6")->Visible());
  EXPECT_EQ(Grid()->ColumnByName("dxgMainCustomField3")->Caption, "Field5");

  // Changed, saved at closing and read back at the next start.
  Grid()->ColumnByName("dxgMainCompany")->SetVisible(false);
  Grid()->ColumnByName("dxgMainPhone")->SetVisible(true);
  Grid()->ColumnByName("dxgMainPhone")->SetIndex(3);
  Grid()->ColumnByName("dxgMainEmail")->SetWidth(321);
  struct TPlace {
    bool Visible;
    int Index, Width;
    bool operator==(const TPlace&) const = default;
  };
  // Takes down visibility, position and width for comparison. A hidden column counts with width 0,
  // so a difference in a width nobody sees does not fail the test.
  auto layout = [&] {
    std::vector<TPlace> places;
    // The last six columns are left out of the comparison.
    for (int i = 0; i < Grid()->ColumnCount() - 6; ++i) {
      TGridColumn* c = Grid()->Column(i);
      places.push_back({c->Visible(), c->Index(), c->Visible() ? c->Width() : 0});
    }
    return places;
  };
  // Taken before closing, because the grid belongs to a window that is gone after Stop.
  const auto saved = layout();
  // Fails here with a clear reason if nothing is set to save the layout, rather than later as an
  // unexplained difference between two layouts.
  ASSERT_TRUE(MainWindowHooks().SaveGridPositions);
  window->close();
  Stop();
  StartProgramWindow();
  EXPECT_EQ(layout(), saved);
  EXPECT_FALSE(Grid()->ColumnByName("dxgMainCompany")->Visible());
  EXPECT_EQ(Grid()->ColumnByName("dxgMainPhone")->Index(), 3);
  EXPECT_EQ(Grid()->ColumnByName("dxgMainEmail")->Width(), 321);
}

// Keys typed in quick succession build up one search text that is matched, whatever the letter
// case, with the start of the address. The clock is fixed so that a slow test run cannot split a
// search.
TEST_F(MemberGridTest, KeysTypeAheadInTheAddressesAndCtrlCIsLeftToTheWindow) {
  StartProgramWindow();
  for (const char* a : {"adam@example.com", "smith@example.com", "smythe@example.com", "sam@example.com"}) AddMember(a);
  window->GoToMode(3);
  Grid()->setFocus();
  const int email = Grid()->ColumnByName("dxgMainEmail")->ModelColumn;
  auto current = [&] { return Grid()->model()->index(Grid()->currentIndex().row(), email).data().toString(); };
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  // Both keys arrive at the same fixed time. Y then extends the text to "SMY", which only smythe
  // fits; a search for Y alone would find no address and leave smith current.
  QTest::keyClicks(Grid(), "SM");
  EXPECT_EQ(current(), "smith@example.com");
  QTest::keyClick(Grid(), Qt::Key_Y);
  EXPECT_EQ(current(), "smythe@example.com");
  // A pause of more than a second starts a new search.
  clock.Set(QDateTime(QDate(2026, 5, 4), QTime(10, 0, 2)));
  // Two seconds have passed, so A is searched for by itself. Added to the old text it would give
  // "SMYA", which fits nobody.
  QTest::keyClick(Grid(), Qt::Key_A);
  EXPECT_EQ(current(), "adam@example.com");
  // With Ctrl or Alt the keys do not search.
  clock.Set(QDateTime(QDate(2026, 5, 4), QTime(10, 0, 4)));
  // Sent after another pause, so that S would start a new search and leave adam if Alt were
  // ignored. The handler returns false because it did not use the key.
  QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, "s");
  EXPECT_FALSE(window->MemberGrid().dxgMainKeyDown(&altS));
  EXPECT_EQ(current(), "adam@example.com");
  // The grid does not copy its focused cell on Ctrl+C; the window's command does the copying.
  QGuiApplication::clipboard()->setText("before");
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
  // Returning true keeps the key from the grid's own handling, and the event sent to the grid
  // afterwards must leave the clipboard alone too.
  EXPECT_TRUE(window->MemberGrid().dxgMainKeyDown(&copy));
  QCoreApplication::sendEvent(Grid(), &copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

// The selector works on the live grid: a change of a check mark shows or hides the column at once,
// with no button to confirm it. The second half switches vacation through the grid cell and
// follows it into the table, the cell and the member's status.
TEST_F(MemberGridTest, TheColumnSelectorShowsAndHidesColumnsAndTheVacationCellSwitchesVacationMode) {
  StartProgramWindow();
  const int id = AddMember("ann@example.com");
  ASSERT_GT(CreateCustomField(DB(), "Shoe size", 0, ""), 0);
  window->GoToMode(3);
  TMemberGrid& grid = window->MemberGrid();
  // Uses one of the six custom-field columns; the other five have no field and must not be listed.
  grid.ToggleCustomFieldColumn("Shoe size");
  QAction* selector = grid.HeaderMenu()->findChild<QAction*>("pukColumnSelector");
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->text(), "Column Selector...");
  selector->trigger();
  ASSERT_TRUE(grid.ColumnSelector());
  EXPECT_TRUE(grid.ColumnSelector()->isVisible());
  QListWidget* list = grid.ColumnSelector()->lstColumns;
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  EXPECT_EQ(entries.size(), Grid()->ColumnCount() - 5) << "five custom-field columns show no field";
  EXPECT_TRUE(entries.contains("Shoe size"));
  EXPECT_TRUE(entries.contains("Member ID"));
  EXPECT_EQ(entries.indexOf("Member ID"), 2);
  // Entries are found by the caption the grid itself uses. value(0) gives null when there is no
  // match, which the assertion below catches before the pointers are used.
  QListWidgetItem* company = list->findItems(Grid()->ColumnByName("dxgMainCompany")->Caption, Qt::MatchExactly).value(0);
  QListWidgetItem* vacation = list->findItems(Grid()->ColumnByName("dxgMainVacation")->Caption, Qt::MatchExactly).value(0);
  ASSERT_TRUE(company && vacation);
  EXPECT_EQ(company->checkState(), Qt::Checked);
  EXPECT_EQ(vacation->checkState(), Qt::Unchecked);
  company->setCheckState(Qt::Unchecked);
  vacation->setCheckState(Qt::Checked);
  EXPECT_FALSE(Grid()->ColumnByName("dxgMainCompany")->Visible());
  EXPECT_TRUE(Grid()->ColumnByName("dxgMainVacation")->Visible());
  QApplication::processEvents();
  const QImage shot = grid.ColumnSelector()->grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-column-selector.png"), "PNG"));
  // The same action closes the selector when it is open.
  selector->trigger();
  EXPECT_FALSE(grid.ColumnSelector()->isVisible());

  // The vacation cell switches the member's vacation mode (a beep when its
  // expiry row cannot be written).
  auto vacationOf = [&] {
    // A plain expectation, since the fatal assertions of GoogleTest cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(DB().tblMain->Locate("Index", id, 0));
    return DB().tblMain->FieldByName("Vacation")->AsBoolean();
  };
  const int row = 1;  // after the example member
  ASSERT_EQ(Cell(row, "dxgMainIndex"), QString("UID%1").arg(id));
  TGridColumn* column = Grid()->ColumnByName("dxgMainVacation");
  // Only the column number of this index is used later. Model indexes are not meant to be kept
  // while the model changes, so each check asks for a new one.
  const QModelIndex cell = Grid()->model()->index(row, column->ModelColumn);
  EXPECT_TRUE(grid.ToggleCheckCell(row, column));
  EXPECT_TRUE(vacationOf());
  EXPECT_EQ(Grid()->model()->index(row, cell.column()).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  TMemberStatus status;
  // The row's status must follow the switch at once: Vacation comes before every other status.
  ASSERT_TRUE(grid.RowStatus(row, status));
  EXPECT_EQ(status, TMemberStatus::Vacation);
  EXPECT_TRUE(grid.ToggleCheckCell(row, column));
  EXPECT_FALSE(vacationOf());
  EXPECT_EQ(Grid()->model()->index(row, cell.column()).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

// Writes a view as text and reads it back. "HIDE" is accepted in capitals and comes out as "Hide",
// while a text with an unknown field or without a mode number changes nothing, so mode 5 with
// Country survives both bad texts.
TEST_F(MemberGridTest, TheViewTextKeepsTheGroupChoiceAndTheSearchField) {
  StartProgramWindow();
  window->GoToMode(3);
  EXPECT_EQ(window->GetModeText(), "3");
  window->SetModeFromText("4,HIDE");
  EXPECT_EQ(window->GetModeText(), "4,Hide");
  window->SetModeFromText("4,Show");
  EXPECT_EQ(window->GetModeText(), "4,Show");
  window->SetModeFromText("5,Country");
  EXPECT_EQ(window->GetCurrentMode(), 5);
  EXPECT_EQ(window->GetModeText(), "5,Country");
  window->SetModeFromText("5,No such field");
  EXPECT_EQ(window->GetModeText(), "5,Country");
  window->SetModeFromText("x,3");
  EXPECT_EQ(window->GetCurrentMode(), 5);
}

}  // namespace
