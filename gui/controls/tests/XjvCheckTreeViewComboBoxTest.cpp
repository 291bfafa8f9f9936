#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "foundation/ControlBeep.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"

namespace {

class GroupCombo : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"Customers", "Friends", "Staff"}) combo.Tree()->AddNode(nullptr, name);
    combo.show();
  }
  void TearDown() override { SetControlBeepHook({}); }
  TXjvTreeNode* Node(int i) const { return combo.GetItems().at(i); }

  TXjvCheckTreeViewComboBox combo;
};

}  // namespace

TEST_F(GroupCombo, CheckingNodesWritesTheDelimitedText) {
  int changes = 0;
  combo.OnChange = [&](QObject*) { ++changes; };
  combo.Tree()->SetChecked(Node(0), true);
  combo.Tree()->SetChecked(Node(2), true);
  EXPECT_EQ(combo.Text(), "Customers,Staff");
  EXPECT_EQ(combo.CheckedCount(), 2);
  EXPECT_EQ(changes, 2);
  combo.Tree()->SetChecked(Node(0), false);
  EXPECT_EQ(combo.Text(), "Staff");
  EXPECT_EQ(combo.CheckedCount(), 1);
  combo.Tree()->SetChecked(Node(2), false);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.CheckedCount(), 0);
}

TEST_F(GroupCombo, NodeAlreadyNamedInAnotherCaseLeavesTextAndCount) {
  combo.SetText("friends");
  combo.Tree()->SetChecked(Node(1), true);
  EXPECT_EQ(combo.Text(), "friends");
  EXPECT_EQ(combo.CheckedCount(), 0);
  // Removing takes the whole item and its delimiter, not a part of another.
  combo.SetText("Staffing,Staff,Friends");
  combo.Tree()->SetChecked(Node(2), true);
  combo.Tree()->SetChecked(Node(2), false);
  EXPECT_EQ(combo.Text(), "Staffing,Friends");
}

TEST_F(GroupCombo, TypedTextChecksTheNodesWhenTheTreeDropsDown) {
  combo.SetText("customers, Staff");
  EXPECT_TRUE(combo.TextChanged());
  combo.BeforeDropDown();
  EXPECT_FALSE(combo.TextChanged());
  EXPECT_TRUE(combo.Tree()->IsNodeChecked(Node(0)));
  EXPECT_FALSE(combo.Tree()->IsNodeChecked(Node(1)));
  EXPECT_TRUE(combo.Tree()->IsNodeChecked(Node(2)));
  EXPECT_EQ(combo.Text(), "customers, Staff");
  combo.SetText("all groups");
  combo.BeforeDropDown();
  EXPECT_EQ(combo.Tree()->CheckedCount(), 3);
}

TEST_F(GroupCombo, AllGroupsFollowedByMoreCollapsesToAllGroups) {
  combo.Edit()->setText("All Groups,Staff");
  EXPECT_EQ(combo.Text(), "All Groups");
  EXPECT_EQ(combo.Edit()->cursorPosition(), 10);
  combo.Edit()->setText("All Groups");
  EXPECT_EQ(combo.Text(), "All Groups");
}

TEST_F(GroupCombo, WithoutCheckBoxesADelimiterBeepsAndIsCutOff) {
  int beeps = 0;
  SetControlBeepHook([&] { ++beeps; });
  combo.SetCheckboxes(false);
  combo.Edit()->setText("Staff,");
  EXPECT_EQ(combo.Text(), "Staff");
  EXPECT_EQ(beeps, 1);
}

TEST_F(GroupCombo, DropDownLinesAreKeptWithinTwoToFifty) {
  EXPECT_EQ(combo.DropDownLines(), 12);
  combo.SetDropDownLines(1);
  EXPECT_EQ(combo.DropDownLines(), 12);
  combo.SetDropDownLines(51);
  EXPECT_EQ(combo.DropDownLines(), 12);
  combo.SetDropDownLines(2);
  EXPECT_EQ(combo.DropDownLines(), 2);
}

TEST_F(GroupCombo, SelectAllAndDeselectAll) {
  combo.SelectAll();
  EXPECT_EQ(combo.Text(), "Customers,Friends,Staff");
  EXPECT_EQ(combo.CheckedCount(), 3);
  EXPECT_EQ(combo.Tree()->CheckedCount(), 3);
  combo.DeselectAll();
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.CheckedCount(), 0);
  EXPECT_EQ(combo.Tree()->CheckedCount(), 0);
  EXPECT_EQ(combo.TreeMenu()->actions().at(0)->text(), "Select All");
  EXPECT_EQ(combo.TreeMenu()->actions().at(1)->text(), "Deselect All");
}

TEST_F(GroupCombo, ReleaseOnALabelChoosesThatNodeAloneAndCloses) {
  combo.Tree()->SetChecked(Node(0), true);
  combo.DropDown();
  ASSERT_TRUE(combo.IsDroppedDown());
  TXjvCheckTreeView* tree = combo.Tree();
  const QPoint at = tree->visualItemRect(Node(1)).center() + QPoint(20, 0);
  QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(tree->viewport(), &release);
  EXPECT_EQ(combo.Text(), "Friends");
  EXPECT_TRUE(tree->IsNodeChecked(Node(1)));
  EXPECT_FALSE(combo.IsDroppedDown());
}
