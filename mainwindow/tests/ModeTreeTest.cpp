/*
 * Checks the navigation tree of the main window: which views it holds, in what order, and how
 * nodes, stored values and mode numbers relate. A tree is built by BuildModeTree without a window,
 * then read through FindModeNode and ModeOfNode. A node stores a value of its own that is
 * translated to a mode, so the two numbers must not be mixed up.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "mainwindow/ModeTree.h"

namespace {

// Caption, mode and parent caption of every node in tree order.
QStringList Nodes(const QTreeWidget& tree) {
  QStringList out;
  // The iterator accepts only a pointer to a changeable tree; the cast is harmless here because
  // the nodes are merely read.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
    const QTreeWidgetItem* parent = (*it)->parent();
    out.append(QStringLiteral("%1|%2|%3").arg((*it)->text(0)).arg(ModeOfNode(*it)).arg(parent ? parent->text(0) : ""));
  }
  return out;
}

TEST(ModeTree, HoldsEveryViewInTheTreeOrderWithStatisticsChildrenReordered) {
  QTreeWidget tree;
  BuildModeTree(tree, false, nullptr, 0, 0);
  // The order is not that of the mode numbers: mode 24 comes last, after 26, and 11 and 14 have no
  // node.
  EXPECT_EQ(Nodes(tree),
            (QStringList{"Home|0|", "Features|1|", "Mailing List|2|", "All Members|3|Mailing List",
                         "Groups|4|Mailing List", "Filter/Search|5|Mailing List", "Other Filters|6|Mailing List",
                         "Message Center|7|", "Outbox|8|Message Center", "Completed Tasks|9|Message Center",
                         "Automated Emails|10|Message Center", "History   |12|", "Errors|13|History   ",
                         "On Vacation|15|History   ", "Removed Members|16|History   ",
                         "Group Subscribes|17|History   ", "Sending History|18|History   ",
                         "Mailing List History|19|History   ", "Statistics   |20|", "Groups|21|Statistics   ",
                         "Group Cloud|22|Statistics   ", "Activity|23|Statistics   ",
                         "Membership|25|Statistics   ", "Sending|26|Statistics   ",
                         "Member Analysis|24|Statistics   "}));
  EXPECT_TRUE(tree.topLevelItem(0)->font(0).bold());
  EXPECT_FALSE(tree.topLevelItem(2)->child(0)->font(0).bold());
  // This is the Groups node, whose mode is 4, yet its stored value is 18. Code that needs the mode
  // has to go through ModeOfNode.
  EXPECT_EQ(tree.topLevelItem(2)->child(1)->data(0, Qt::UserRole).toInt(), 18);
  // Without an expansion record every parent is open.
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (tree.topLevelItem(i)->childCount()) {
      EXPECT_TRUE(tree.topLevelItem(i)->isExpanded());
    }
}

TEST(ModeTree, WithoutStatisticsTheTimeSeriesViewsAreLeftOut) {
  QTreeWidget tree;
  BuildModeTree(tree, true, nullptr, 0, 0);
  // The flag removes three of the six children of Statistics and leaves the parent and the other
  // three.
  for (int mode : {23, 25, 26}) EXPECT_EQ(FindModeNode(tree, mode), nullptr) << mode;
  for (int mode : {21, 22, 24}) EXPECT_NE(FindModeNode(tree, mode), nullptr) << mode;
}

TEST(ModeTree, ViewsWithoutANodeAreNotFoundAndUnknownValuesCountAsHome) {
  QTreeWidget tree;
  BuildModeTree(tree, false, nullptr, 0, 0);
  EXPECT_EQ(FindModeNode(tree, 11), nullptr);
  EXPECT_EQ(FindModeNode(tree, 14), nullptr);
  EXPECT_EQ(ModeOfValue(999), 0);
  EXPECT_EQ(ModeOfNode(nullptr), 0);
  QTreeWidgetItem stray;
  // The value 5 belongs to no view, although 5 is a valid mode, so the node counts as home.
  stray.setData(0, Qt::UserRole, 5);
  EXPECT_EQ(ModeOfNode(&stray), 0);
}

TEST(ModeTree, ExpansionAndCountsShowInTheTree) {
  QTreeWidget tree;
  TModeTreeExpansion expansion;
  // The two fields not set here keep their defaults, which the checks below show: Message Center
  // open and History closed.
  expansion.MailingList = false;
  expansion.Statistics = true;
  BuildModeTree(tree, false, &expansion, 1234, 0);
  EXPECT_FALSE(FindModeNode(tree, 2)->isExpanded());
  EXPECT_TRUE(FindModeNode(tree, 7)->isExpanded());
  EXPECT_FALSE(FindModeNode(tree, 12)->isExpanded());
  EXPECT_TRUE(FindModeNode(tree, 20)->isExpanded());
  // A count of 1234 is shown with a thousands separator, while a count of 0 adds nothing to the
  // caption.
  EXPECT_EQ(FindModeNode(tree, 8)->text(0), "Outbox (1,234)");
  EXPECT_EQ(FindModeNode(tree, 10)->text(0), "Automated Emails");
}

TEST(ModeTree, HintsNameTheProduct) {
  EXPECT_EQ(ModeNodeHint(0), "Overview of Quorvant Status");
  EXPECT_EQ(ModeNodeHint(13), "Errors encountered while processing mailing list commands");
  EXPECT_EQ(ModeNodeHint(14), "");
}

}  // namespace
