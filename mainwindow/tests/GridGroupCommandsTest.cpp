/*
 * Checks the rules and the window behaviour behind the grid's check-mark commands, the pasted
 * address selection and the docking of the group panel. The rule tests call plain functions with
 * tables of cases and need no window. The window tests share a fixture: Start opens the program
 * window and installs the commands, then MakeMembers fills the database and reloads the panel, so
 * they are called in that order. Menu commands are triggered through their items, and the results
 * are read back from the member table, the grid and the settings records.
 */
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "mainwindow/CustomFilterCatalogue.h"
#include "mainwindow/GridCommandRules.h"
#include "mainwindow/GridGroupCommands.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberBatchServices.h"
#include "mainwindow/MemberDialogProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/tests/MemberWindowFixture.h"

namespace {

// The filter number matters only in mode 6, as the cases show: 49 and 50 swap there without
// touching a mark. The same 49 in mode 4 and 50 in mode 3 give the step that checks the displayed
// members first.
TEST(GridCommandRulesTest, InvertSwapsTheCheckFiltersAndElseInvertsTheMarks) {
  struct TCase {
    int mode, filter;
    TInvertStep step;
  } cases[] = {
      {6, 49, TInvertStep::ShowUnchecked},
      {6, 50, TInvertStep::ShowChecked},
      {6, 79, TInvertStep::CheckDisplayedThenShowUnchecked},
      {4, 49, TInvertStep::CheckDisplayedThenShowUnchecked},  // the Groups view, whatever the filter box holds
      {3, 50, TInvertStep::CheckDisplayedThenShowUnchecked},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(InvertDisplayedListStep(c.mode, c.filter), c.step) << c.mode << "," << c.filter;
}

// A partial match is a match from the start of the name, and the first such row wins. "news" in
// partial mode gives row 2, NEWSLETTER: "Local News" in row 1 merely ends with it, and the
// whole-name match in row 3 comes later. Without partial mode the same text skips NEWSLETTER and
// gives row 3. An empty text finds nothing, although it would be a prefix of every name.
TEST(GridCommandRulesTest, GroupRowsAreFoundWithoutRegardToCaseAndPartlyOnRequest) {
  const QStringList names{"Chess", "Local News", "NEWSLETTER", "news"};
  struct TCase {
    const char* text;
    bool partial;
    int row;
  } cases[] = {
      {"news", false, 3}, {"news", true, 2}, {"chess", false, 0}, {"ches", false, -1},
      {"ches", true, 0},  {"", true, -1},    {"Local", true, 1},  {"zzz", true, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindGroupRow(names, c.text, c.partial), c.row) << c.text;
  EXPECT_EQ(SelectedGroupNamesText({"Chess", "News"}), "Chess,News");
}

// The expected defaults fit a quarter of the width up to 280 and three tenths of the height up to
// 200: 800 gives 200, while 2000 would give 500 and stops at 280. A zero or negative page size
// gives 0, not a negative size.
TEST(GroupPanelSizeTest, DefaultsRememberedSizesAndStoredSizesForBothDockings) {
  struct TDefault {
    int width, height, defaultWidth, defaultHeight;
  } defaults[] = {{800, 500, 200, 150}, {2000, 1000, 280, 200}, {0, 0, 0, 0}, {-5, 40, 0, 12}};
  for (const TDefault& c : defaults) {
    const TGroupPanelSize s = GetDefaultGroupPanelSize(c.width, c.height);
    EXPECT_EQ(s.Width, c.defaultWidth) << c.width;
    EXPECT_EQ(s.Height, c.defaultHeight) << c.height;
  }
  // Width counts when the panel is on the left, height when it is on top. The limit for too large
  // a stored size is 67 percent of the page: 536 of 800, 335 of 500.
  struct TExtent {
    bool onLeft;
    int saved, page, extent;
  } extents[] = {
      {true, 0, 800, 200},    {false, 0, 500, 150},   // nothing stored: the default
      {true, 240, 800, 240},  {false, 120, 500, 120}, // a stored size
      {true, 3000, 800, 536}, {false, 2000, 500, 335},  // stored on a larger screen: the grid keeps a third
      {true, 3000, 0, 0},     {false, 300, -10, 0},     // no page yet
  };
  for (const TExtent& c : extents)
    EXPECT_EQ(GroupPanelExtent(c.onLeft, c.saved, c.page), c.extent) << c.onLeft << " " << c.saved << " " << c.page;
  // A size equal to the default is remembered as 0, the same value GroupPanelExtent reads as
  // "nothing stored", so such a panel goes on following the default. A size that differs, 260
  // against 200, is kept as it is.
  EXPECT_EQ(RememberedGroupPanelExtent(200, 200), 0);
  EXPECT_EQ(RememberedGroupPanelExtent(260, 200), 260);
}

// The check-mark commands and the group panel over the program's window.
class GridGroupCommandsTest : public MemberGridTest {
protected:
  // The catalogue hook is set before the window starts, and the installers run inside the callback
  // because they need the window.
  void Start() {
    SetCustomFilterCatalogueHook([] { return &DialogsCustomFilterCatalogue(); });
    StartProgramWindow([](Tfrmmain& w) {
      InstallMemberBatchServices(w);
      InstallMemberDialogProgramServices(w);
      InstallGridGroupCommands(w);
    });
  }
  // Searches the menu's descendants, so an item in a nested submenu is found too. An entry that
  // opens a submenu is passed over even when its caption matches. Gives null when the menu or the
  // caption does not exist.
  QAction* Item(const char* Menu, const QString& Caption) {
    QMenu* menu = window->Ribbon().Menu(QLatin1String(Menu));
    if (!menu) return nullptr;
    for (QAction* a : menu->findChildren<QAction*>())
      if (a->text() == Caption && !a->menu()) return a;
    return nullptr;
  }
  // An ASSERT here ends only this helper; the calling test records the failure and goes on with
  // its next line. A disabled item counts as a failure, so a test has to bring the item's state up
  // to date before clicking.
  void Click(const QString& Caption) {
    QAction* item = Item("popRightClick", Caption);
    ASSERT_NE(item, nullptr) << Caption.toStdString();
    ASSERT_TRUE(item->isEnabled()) << Caption.toStdString();
    item->trigger();
  }
  // The filter is switched off so that Locate also reaches members outside the current view, and
  // it stays off afterwards. The tests therefore set their marks first and choose the view after
  // that.
  void SetTagged(int Member, bool On) {
    TLORNEXTable& m = *DB().tblMain;
    m.SetFiltered(false);
    ASSERT_TRUE(m.Locate("Index", Member, 0));
    m.Edit();
    m.FieldByName("Tagged")->SetAsBoolean(On);
    m.Post();
  }
  // The checked members' addresses, sorted; the table's filter is kept.
  QStringList Checked() {
    // Marks outside the view have to be counted as well, hence the full scan with the filter off.
    // The filter state is put back, but the table's cursor position is not.
    TLORNEXTable& m = *DB().tblMain;
    const bool filtered = m.Filtered();
    m.SetFiltered(false);
    QStringList out;
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Tagged")->AsBoolean()) out << m.FieldByName("Email")->AsString();
    m.SetFiltered(filtered);
    out.sort();
    return out;
  }
  // The order of the addresses matters: all the rows end up selected, and the last one is also the
  // focused row. With bob, then ann, both are selected and the focus is on ann.
  void SelectRows(const QStringList& Addresses) {
    const QStringList shown = Emails();
    Grid()->clearSelection();
    for (const QString& a : Addresses) {
      const int row = int(shown.indexOf(a));
      ASSERT_GE(row, 0) << a.toStdString();
      const QModelIndex index = Grid()->model()->index(row, 0);
      Grid()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      // NoUpdate moves the focus without changing the selection that the line above has just built
      // up.
      Grid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
  }
  QStringList Sorted(QStringList L) {
    L.sort();
    return L;
  }
  // Members ann, bob (group Chess) and cid (no group) beside the example member.
  void MakeMembers() {
    chess = AddGroup("Chess");
    ann = AddMember("ann@example.com");
    bob = AddMember("bob@example.com");
    cid = AddMember("cid@example.com");
    Join(ann, chess);
    Join(bob, chess);
    // The groups and memberships were written straight to the database, so the panel has to read
    // them again before Chess can be chosen in it.
    window->GroupPanel().Reload();
  }
  void ShowChess() { window->GroupPanel().ShowGroupsAndFilter("Chess", false); }

  int chess = 0, ann = 0, bob = 0, cid = 0;
};

TEST_F(GridGroupCommandsTest, ToggleUncheckAllCheckAllAndTheSelectionsMarks) {
  Start();
  MakeMembers();
  // With bob as the one marked member, the toggle must leave exactly the other three marked, which
  // tells it apart from checking or unchecking everybody.
  SetTagged(bob, true);
  window->SelectMode(3, QString(), true);
  const QStringList everyone = Sorted({"ann@example.com", "bob@example.com", "cid@example.com", kExample});

  Click("Toggle checkboxes");
  EXPECT_EQ(Checked(), Sorted({"ann@example.com", "cid@example.com", kExample}));
  Click("Uncheck all members");
  EXPECT_EQ(Checked(), QStringList());
  Click("Check all members");
  EXPECT_EQ(Checked(), everyone);

  // Everyone is marked at this point. Unmarking ann and cid leaves bob and the example member, and
  // marking ann again must bring back ann alone, not cid.
  SelectRows({"ann@example.com", "cid@example.com"});
  Click("Unchecked");
  EXPECT_EQ(Checked(), Sorted({"bob@example.com", kExample}));
  SelectRows({"ann@example.com"});
  Click("Checked");
  EXPECT_EQ(Checked(), Sorted({"ann@example.com", "bob@example.com", kExample}));
}

TEST_F(GridGroupCommandsTest, ShowOnlyCheckedClearsOnlyTheMarksOutsideTheFilteredView) {
  Start();
  MakeMembers();
  // One mark lies inside the Chess view and one outside it. If cid's mark survived the command,
  // the checked-members filter would show cid next to ann.
  SetTagged(ann, true);
  SetTagged(cid, true);
  window->Settings().Records().Window.ShowCheckedColumn = true;
  ShowChess();
  ASSERT_EQ(Sorted(Emails()), Sorted({"ann@example.com", "bob@example.com"}));
  SelectRows({"ann@example.com"});
  // The item's enabled state depends on the focused member when the popup is prepared. Ann is
  // checked, so this enables the item, which Click insists on.
  window->PreparePopupMenu("popRightClick");
  Click("Show Only Checked Members");
  EXPECT_EQ(Checked(), QStringList{"ann@example.com"});
  EXPECT_EQ(window->GetCurrentMode(), 6);
  EXPECT_EQ(window->GetCustomFilterIndex(), kCheckedMembersFilter);
  EXPECT_EQ(Emails(), QStringList{"ann@example.com"});
  qvt::test::SaveScreenshot(*window, "QvtDesk-only-checked-members.png");
}

TEST_F(GridGroupCommandsTest, InvertChecksTheDisplayedMembersThenShowsTheOthersAndSwapsTheCheckFilters) {
  Start();
  MakeMembers();
  window->Settings().Records().Window.ShowAdvancedMenuItems = true;
  SetTagged(cid, true);
  ShowChess();
  // Chess shows ann and bob while only cid is marked. The command replaces the marks by ann and
  // bob, so cid loses its mark, and then shows the unchecked members: cid and the example member.
  Click("Invert the Displayed List");
  EXPECT_EQ(Checked(), Sorted({"ann@example.com", "bob@example.com"}));
  EXPECT_EQ(window->GetCurrentMode(), 6);
  EXPECT_EQ(window->GetCustomFilterIndex(), kUncheckedMembersFilter);
  EXPECT_EQ(Sorted(Emails()), Sorted({"cid@example.com", kExample}));

  // While the unchecked (then the checked) members show, only the filter changes.
  Click("Invert the Displayed List");
  EXPECT_EQ(window->GetCustomFilterIndex(), kCheckedMembersFilter);
  EXPECT_EQ(Sorted(Emails()), Sorted({"ann@example.com", "bob@example.com"}));
  Click("Invert the Displayed List");
  EXPECT_EQ(window->GetCustomFilterIndex(), kUncheckedMembersFilter);
  EXPECT_EQ(Checked(), Sorted({"ann@example.com", "bob@example.com"}));
}

TEST_F(GridGroupCommandsTest, ThePopupsCheckItemsFollowTheFocusedMember) {
  Start();
  MakeMembers();
  SetTagged(ann, true);
  window->Settings().Records().Window.ShowCheckedColumn = true;
  window->SelectMode(3, QString(), true);
  struct TCase {
    QStringList rows;
    bool showOnlyEnabled, checkedTicked, uncheckedTicked;
  } cases[] = {
      {{"ann@example.com"}, true, true, false},
      {{"bob@example.com"}, false, false, true},
      {{"bob@example.com", "ann@example.com"}, true, false, false},  // the focus on ann, two rows
  };
  // Each case sets the selection first and prepares the popup after it, since the item states are
  // worked out from the rows selected at that moment. With two rows selected neither Checked nor
  // Unchecked is ticked, while Show Only Checked Members still follows the focused row.
  for (const TCase& c : cases) {
    SelectRows(c.rows);
    window->PreparePopupMenu("popRightClick");
    EXPECT_EQ(Item("popRightClick", "Show Only Checked Members")->isEnabled(), c.showOnlyEnabled) << c.rows.join(",").toStdString();
    EXPECT_EQ(Item("popRightClick", "Checked")->isChecked(), c.checkedTicked) << c.rows.join(",").toStdString();
    EXPECT_EQ(Item("popRightClick", "Unchecked")->isChecked(), c.uncheckedTicked) << c.rows.join(",").toStdString();
  }
}

TEST_F(GridGroupCommandsTest, PastedLinesFilterToExactlyTheirMembersWhateverTheyHold) {
  Start();
  MakeMembers();
  // Collects the texts of message boxes while it is in scope, so the second paste can be checked
  // without a person answering.
  qvt::test::MessageAnswers answers;
  // A quote or a filter word in a line changes nothing of the filter.
  EXPECT_TRUE(PasteAddressesAsSelection(
      *window, {"ann@example.com", " Bob <bob@example.com>", "x' OR 'a'='a", "cid@example.com' OR \"Email\"<>'"}));
  EXPECT_EQ(window->GetCurrentMode(), 6);
  EXPECT_EQ(Sorted(Emails()), Sorted({"ann@example.com", "bob@example.com"}));
  // Lines that match no member give false and one message, and the view from the first paste stays
  // as it was.
  EXPECT_FALSE(PasteAddressesAsSelection(*window, {"nobody", "' OR 1=1"}));
  EXPECT_EQ(answers.texts.value(0), "The clipboard does not contain a selection of addresses");
  EXPECT_EQ(Sorted(Emails()), Sorted({"ann@example.com", "bob@example.com"}));
}

TEST_F(GridGroupCommandsTest, TheGroupPanelDocksOnTopOrLeftAndKeepsItsSize) {
  Start();
  MakeMembers();
  window->GoToMode(4);
  QWidget* panel = window->findChild<QWidget*>("pnlGroups");
  auto* split = window->findChild<QSplitter*>("splGroups");
  ASSERT_TRUE(panel && split);
  Item("popGroupPanelPosition", "On Top")->trigger();
  // The splitter lays out its children again through events, so these are processed before any
  // position or size is read.
  QApplication::processEvents();
  EXPECT_EQ(split->orientation(), Qt::Vertical);
  EXPECT_GT(panel->width(), panel->height());
  qvt::test::SaveScreenshot(*window, "QvtDesk-group-panel-on-top.png");
  // A height other than the default, set while the panel is on top. Switching to the left must
  // remember it, because the panel's own height then no longer tells it.
  split->setSizes({180, split->height() - 180});
  Item("popGroupPanelPosition", "On Left")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(split->orientation(), Qt::Horizontal);
  // Holds when the panel is on the left.
  EXPECT_FALSE(window->GroupPanel().IsGroupPanelOnLeft() == false);
  EXPECT_EQ(window->GroupPanel().SavedHeight(), 180);
  // The grid's left edge is mapped into the splitter's coordinates to be compared with the panel's
  // right edge. The added 1 lets the two touch: with both at 200 the test reads 200 < 201.
  EXPECT_LT(panel->x() + panel->width(), window->MemberGridView()->mapTo(split, QPoint(0, 0)).x() + 1);
  TSettingsRecords records;
  window->GroupPanel().CollectSettings(records);
  EXPECT_TRUE(records.Window.GroupSearchPanelOnLeft);
  EXPECT_EQ(records.UserDefaults.GroupSearchPanelHeight, 180);
  // Emits the signal by hand, so the ticks are brought up to date without opening the menu on
  // screen.
  window->Ribbon().Menu("popGroupPanelPosition")->aboutToShow();
  EXPECT_TRUE(Item("popGroupPanelPosition", "On Left")->isChecked());
  EXPECT_FALSE(Item("popGroupPanelPosition", "On Top")->isChecked());
}

}  // namespace
