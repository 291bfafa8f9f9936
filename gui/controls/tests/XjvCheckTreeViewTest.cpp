#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "gui/controls/XjvCheckTreeView.h"

namespace {

void Click(QWidget* Viewport, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QMouseEvent press(QEvent::MouseButtonPress, At, Viewport->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                    Modifiers);
  QApplication::sendEvent(Viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, At, Viewport->mapToGlobal(At), Qt::LeftButton, Qt::NoButton,
                      Modifiers);
  QApplication::sendEvent(Viewport, &release);
}

// Groups: Members (Local (North, South), Remote), Staff.
class CheckTree : public ::testing::Test {
protected:
  void SetUp() override {
    tree.resize(300, 300);
    members = tree.AddNode(nullptr, "Members");
    local = tree.AddNode(members, "Local");
    north = tree.AddNode(local, "North");
    south = tree.AddNode(local, "South");
    remote = tree.AddNode(members, "Remote");
    staff = tree.AddNode(nullptr, "Staff");
  }
  QString States() const {
    QString s;
    for (TXjvTreeNode* n : tree.AllNodes()) s += QString::number(tree.GetNodeCheckState(n));
    return s;
  }

  TXjvCheckTreeView tree;
  TXjvTreeNode *members, *local, *north, *south, *remote, *staff;
};

}  // namespace

TEST_F(CheckTree, EmptyTreeHasNoItemIndexAndNoCheckedText) {
  TXjvCheckTreeView empty;
  EXPECT_EQ(empty.ItemIndex(), -1);
  empty.SetAllowGrayed(true);
  empty.CheckAll(true);
  QString text = "x";
  EXPECT_EQ(empty.GetCheckedText(", ", text), 0);
  EXPECT_EQ(text, "");
  tree.SetItemIndex(3);
  EXPECT_EQ(tree.SelectedNode(), south);
  EXPECT_EQ(tree.ItemIndex(), 3);
  tree.SetItemIndex(-1);
  EXPECT_EQ(tree.ItemIndex(), -1);
}

TEST_F(CheckTree, ItemHeightNeedsTheWindow) {
  TXjvCheckTreeView fresh;
  fresh.SetItemHeight(30);
  EXPECT_EQ(fresh.ItemHeight(), 16);
  fresh.show();
  EXPECT_EQ(fresh.ItemHeight(), 16);
  fresh.SetItemHeight(30);
  EXPECT_EQ(fresh.ItemHeight(), 30);
  fresh.SetItemHeight(0);
  EXPECT_EQ(fresh.ItemHeight(), 16);
}

TEST_F(CheckTree, CheckedChangeFiresOnlyForRealChanges) {
  QList<TXjvTreeNode*> fired;
  tree.OnNodeCheckedChange = [&](QObject*, TXjvTreeNode* n) { fired << n; };
  tree.SetChecked(north, true);
  tree.SetChecked(north, true);
  tree.SetChecked(north, false);
  EXPECT_EQ(fired, QList<TXjvTreeNode*>({north, north}));
  // The control lost the mark behind the node's back: UpdateChecked writes
  // it back and notifies.
  tree.SetChecked(south, true);
  fired.clear();
  south->SetStateIndex(1);
  south->UpdateChecked();
  EXPECT_TRUE(south->Checked());
  EXPECT_EQ(fired, QList<TXjvTreeNode*>({south}));
  fired.clear();
  tree.SetNodeChecked(staff, true, true);  // no cascade: no event either
  EXPECT_TRUE(fired.isEmpty());
  EXPECT_TRUE(staff->Checked());
}

TEST_F(CheckTree, ClickOnTheStateIconCascadesDownToAlreadyCheckedChildren) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.CheckBoxOptions().CascadeLevels = -1;
  for (TXjvTreeNode* n : tree.AllNodes()) n->SetStateIndex(1);
  tree.SetNodeChecked(local, true, true);  // checked already: below it nothing changes
  tree.expandAll();
  tree.show();
  tree.setCurrentItem(members);
  const QRect icon = tree.visualItemRect(members);
  Click(tree.viewport(), QPoint(icon.left() + 6, icon.center().y()));
  EXPECT_EQ(States(), "110010");  // Members, Local, Remote checked; North, South untouched
  EXPECT_TRUE(members->isExpanded());
  // Clicking the label (not the icon) changes nothing.
  Click(tree.viewport(), QPoint(icon.left() + 60, icon.center().y()));
  EXPECT_EQ(States(), "110010");
}

TEST_F(CheckTree, RefusedToggleChangesNothingBelow) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.CheckBoxOptions().CascadeLevels = -1;
  int toggled = 0;
  tree.OnToggling = [&](QObject*, TXjvTreeNode* n, bool& allow) { allow = n != members; };
  tree.OnToggled = [&](QObject*, TXjvTreeNode*) { ++toggled; };
  tree.SetCascadingState(members, 1, -1);
  EXPECT_EQ(States(), "000000");
  EXPECT_EQ(toggled, 0);
  tree.OnToggling = [&](QObject*, TXjvTreeNode* n, bool& allow) { allow = n != local; };
  tree.SetCascadingState(members, 1, -1);
  EXPECT_EQ(States(), "100010");  // Local refused: North and South stay
  EXPECT_EQ(toggled, 2);
}

TEST_F(CheckTree, GrayedChildrenTurnCheckedOnAnUncheckCascade) {
  tree.SetAllowGrayed(true);
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.CheckBoxOptions().CascadeLevels = 1;
  tree.SetCheckState(members, 1);
  tree.SetCheckState(local, 2);
  tree.SetCheckState(remote, 1);
  tree.SetCascadingState(members, 0, 1);
  EXPECT_EQ(tree.GetNodeCheckState(members), 0);
  EXPECT_EQ(tree.GetNodeCheckState(local), 1);  // grayed toggles to checked
  EXPECT_EQ(tree.GetNodeCheckState(remote), 0);
  tree.SetCascadingState(staff, 2, 0);
  EXPECT_EQ(tree.GetNodeCheckState(staff), 2);
  tree.UpdateGrayedState(members, true);
  EXPECT_EQ(States(), "220022");
}

TEST_F(CheckTree, RadioItemsClearTheirSiblings) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  north->SetStateIndex(4);
  south->SetStateIndex(5);
  EXPECT_TRUE(tree.IsNodeChecked(south));
  EXPECT_TRUE(tree.ToggleNode(north));
  EXPECT_EQ(north->StateIndex(), 5);
  EXPECT_EQ(south->StateIndex(), 4);
  EXPECT_TRUE(tree.ToggleNode(north));  // a checked radio item stays
  EXPECT_EQ(north->StateIndex(), 5);
}

TEST_F(CheckTree, CheckAllCyclesThroughGrayedWithAllowGrayed) {
  tree.SetAllowGrayed(true);
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.CheckAll(true);
  EXPECT_EQ(States(), "111111");
  tree.CheckAll(true);
  EXPECT_EQ(States(), "222222");
  tree.CheckAll(true);
  EXPECT_EQ(States(), "000000");
  tree.SetAllowGrayed(false);
  tree.CheckAll(true);
  tree.CheckAll(true);
  EXPECT_EQ(States(), "000000");
  EXPECT_EQ(tree.CheckBoxOptions().CascadeLevels, 0);
}

TEST_F(CheckTree, TextFormChecksNamedNodesAndReadsBack) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.SetCheckedFromText("north, Staff", ',', true);
  EXPECT_EQ(States(), "001001");
  EXPECT_TRUE(local->isExpanded());
  EXPECT_TRUE(members->isExpanded());
  QString text;
  EXPECT_EQ(tree.GetCheckedText(", ", text), 2);
  EXPECT_EQ(text, "North, Staff");
  tree.SetCheckedFromText("Remote,Local", ',', false);
  EXPECT_EQ(States(), "010010");
  tree.SetCheckedFromText("all groups", ',', false);
  EXPECT_EQ(States(), "111111");
  EXPECT_EQ(tree.CheckedCount(), 6);
  tree.SetCheckedFromText("Remote;South", ';', false);
  EXPECT_EQ(States(), "000110");
  EXPECT_TRUE(tree.IsTextChecked("south"));
  EXPECT_FALSE(tree.IsTextChecked("north"));
  EXPECT_TRUE(tree.HasSeveralChecked());
  // A node named like an all-word ends the all-meaning for the nodes after it.
  tree.RenameNode("Local", "All", false, true);
  tree.SetCheckedFromText("ALL", ',', false);
  EXPECT_EQ(States(), "110000");
}

TEST_F(CheckTree, MultiSelectClicks) {
  tree.SetMultiSelect(true);
  tree.expandAll();
  tree.show();
  const auto at = [&](TXjvTreeNode* n) { return tree.visualItemRect(n).center(); };
  Click(tree.viewport(), at(north));
  Click(tree.viewport(), at(remote), Qt::ControlModifier);
  EXPECT_EQ(tree.GetSelectionCount(), 2);
  Click(tree.viewport(), at(north), Qt::ControlModifier);
  EXPECT_EQ(tree.GetSelectionCount(), 1);
  EXPECT_EQ(tree.GetSelection(0), remote);
  Click(tree.viewport(), at(staff), Qt::ControlModifier);
  Click(tree.viewport(), at(local));
  EXPECT_EQ(tree.GetSelectionCount(), 1);
  EXPECT_EQ(tree.GetSelection(0), local);
}

TEST_F(CheckTree, DragScrollsNearTheEdgesOnly) {
  tree.resize(200, 200);
  tree.show();
  const int h = tree.viewport()->height();
  EXPECT_EQ(tree.DragScrollDirection(19), -1);
  EXPECT_EQ(tree.DragScrollDirection(20), 0);
  EXPECT_EQ(tree.DragScrollDirection(h - 20), 0);
  EXPECT_EQ(tree.DragScrollDirection(h - 19), 1);
  EXPECT_EQ(tree.DragScrollTimer()->interval(), 200);
}

TEST_F(CheckTree, ScrollAndCancelledEditEvents) {
  for (int i = 0; i < 40; ++i) tree.AddNode(nullptr, QString("Group %1").arg(i));
  tree.resize(120, 100);
  tree.show();
  int vertical = 0, cancelled = 0;
  tree.OnVerticalScroll = [&](QObject*) { ++vertical; };
  tree.OnEditCancelled = [&](QObject*) { ++cancelled; };
  tree.scrollToBottom();
  EXPECT_GE(vertical, 1);
  staff->setFlags(staff->flags() | Qt::ItemIsEditable);
  tree.editItem(staff);
  QWidget* editor = tree.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &esc);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(CheckTree, OptionsMoveStateIndexesAndSwitchCheckBoxes) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.SetCheckState(north, 1);
  tree.CheckBoxOptions().SetIndex(1, 7);
  EXPECT_EQ(north->StateIndex(), 7);
  EXPECT_TRUE(tree.IsNodeChecked(north));
  EXPECT_EQ(tree.CheckBoxOptions().Index(9), 0);
  tree.CheckBoxOptions().SetIndex(9, 4);  // outside 0-4: ignored
  EXPECT_EQ(tree.CheckBoxOptions().RadioUncheckedIndex(), 4);
  tree.SetCheckBoxes(false);
  EXPECT_EQ(tree.CheckBoxOptions().Style(), cbsNone);
  staff->SetStateIndex(0);
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  EXPECT_TRUE(tree.Checkboxes());
  EXPECT_EQ(staff->StateIndex(), 1);
}

TEST_F(CheckTree, SpaceTogglesTheSelectedNode) {
  tree.CheckBoxOptions().SetStyle(cbsJVCL);
  tree.setCurrentItem(remote);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(&tree, &space);
  EXPECT_TRUE(tree.IsNodeChecked(remote));
  QApplication::sendEvent(&tree, &space);
  EXPECT_FALSE(tree.IsNodeChecked(remote));
}
