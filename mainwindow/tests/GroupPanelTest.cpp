#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/controls/LinkLabel.h"
#include "gui/memberdb/GroupTree.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "platform/Clock.h"

namespace {

// A clock whose tick count the test moves.
class TTestTicks : public TClock {
public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
  std::uint64_t TickCount() const override { return Ticks; }
  std::uint64_t Ticks = 1000000;
};

class GroupPanelTest : public MemberGridTest {
protected:
  void TearDown() override {
    SetClock(nullptr);
    MemberGridTest::TearDown();
  }
  TXjvTreeNode* Node(const QString& Name) {
    for (TXjvTreeNode* n : window->GroupTree()->AllNodes())
      if (n->Text() == Name) return n;
    return nullptr;
  }
  QPushButton* Button() { return window->findChild<QPushButton*>("btnShowGroups"); }
  int Refreshes() { return int(log.filter("DoIdle: UpdateFilter done").size()); }
  // Groups News › {Local, World}, Sales; members in each.
  void MakeNestedGroups() {
    DB().AllowSubGroups = true;
    news = AddGroup("News");
    local = AddGroup("Local");
    world = AddGroup("World");
    sales = AddGroup("Sales");
    ASSERT_TRUE(SetGroupParent(DB(), "Local", news));
    ASSERT_TRUE(SetGroupParent(DB(), "World", news));
    ann = AddMember("ann@example.com");
    bob = AddMember("bob@example.com");
    cid = AddMember("cid@example.com");
    Join(ann, local);
    Join(bob, sales);
    Join(cid, world);
    window->GroupPanel().Reload();
  }

  int news = 0, local = 0, world = 0, sales = 0, ann = 0, bob = 0, cid = 0;
};

TEST(GroupPanelExtentTest, SavedSizesAndDefaultsFollowThePage) {
  struct TCase {
    bool onLeft;
    int saved, page, extent;
  } cases[] = {
      {true, 5, 800, 200}, {true, 5, 1600, 280}, {true, 1000, 1200, 804}, {true, 150, 1200, 150},
      {false, 0, 500, 150}, {false, 3, 1000, 200}, {false, 900, 600, 402},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(GroupPanelExtent(c.onLeft, c.saved, c.page), c.extent) << c.saved << " on " << c.page;
}

TEST_F(GroupPanelTest, TheGroupsViewShowsTheHierarchyAndTheCheckedGroupsMembers) {
  StartProgramWindow();
  MakeNestedGroups();
  window->GroupPanel().SetGroupSearchAutomatic(false);
  window->GoToMode(4);
  TXjvCheckTreeView* tree = window->GroupTree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);  // with the first content's group
  EXPECT_EQ(Node("Local")->ParentNode(), Node("News"));
  EXPECT_EQ(Node("World")->ParentNode(), Node("News"));
  EXPECT_TRUE(tree->rootIsDecorated());
  tree->expandAll();
  QTest::qWait(50);
  ASSERT_TRUE(window->grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-groups-view.png"), "PNG"));

  // Without automatic searching a check only enables the button.
  const QStringList before = Emails();
  Button()->setEnabled(false);
  tree->SetNodeChecked(Node("Sales"), true, false);
  EXPECT_TRUE(Button()->isEnabled());
  EXPECT_EQ(Emails(), before);
  tree->SetNodeChecked(Node("World"), true, false);
  QTest::mouseClick(Button(), Qt::LeftButton);
  EXPECT_EQ(Emails(), (QStringList{"bob@example.com", "cid@example.com"}));
  EXPECT_TRUE(window->StatusPanelText(0).contains("2 selected groups contain 2 members")) << window->StatusPanelText(0).toStdString();
  QString checked;
  EXPECT_EQ(window->GroupPanel().GetCheckedGroups(checked), 2);
  EXPECT_EQ(checked, "World,Sales");
  EXPECT_EQ(window->GroupPanel().GetCurrentRemovalGroups(), "ALL GROUPS");

  // Hiding shows the others.
  auto* choice = window->findChild<QComboBox*>("cmbGroupSearch");
  choice->setCurrentIndex(1);
  QTest::mouseClick(Button(), Qt::LeftButton);
  EXPECT_EQ(Emails(), (QStringList{kExample, "ann@example.com"}));

  // Cascading: checking News (Space, as the user does) checks its sub-groups.
  window->GroupPanel().SetGroupTreeCascading(true);
  tree->setCurrentItem(Node("News"));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_TRUE(tree->IsNodeChecked(Node("News")));
  EXPECT_TRUE(tree->IsNodeChecked(Node("Local")));
  window->GroupPanel().SetGroupTreeCascading(false);
  tree->setCurrentItem(Node("News"));
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_FALSE(tree->IsNodeChecked(Node("News")));
  EXPECT_TRUE(tree->IsNodeChecked(Node("Local")));
}

TEST_F(GroupPanelTest, QuickChecksRefreshTheGridOnceAfterTheTimersInterval) {
  TTestTicks ticks;
  SetClock(&ticks);
  StartProgramWindow();
  MakeNestedGroups();
  window->GroupPanel().SetGroupSearchAutomatic(true);
  window->GoToMode(4);
  EXPECT_TRUE(Button()->isHidden());
  auto* timer = window->findChild<QTimer*>("tmrUpdateFilter");
  const int start = Refreshes();
  for (const char* name : {"Sales", "Local", "World"}) {
    window->GroupTree()->SetNodeChecked(Node(name), true, false);
    ticks.Ticks += 100;
  }
  EXPECT_TRUE(timer->isActive());
  // The timer fires before the interval after the last check has passed.
  ticks.Ticks += 300;
  window->GroupPanel().tmrUpdateFilterTimer();
  QTest::qWait(20);
  EXPECT_EQ(Refreshes(), start);
  EXPECT_TRUE(timer->isActive());
  ticks.Ticks += 500;
  window->GroupPanel().tmrUpdateFilterTimer();
  QTest::qWait(20);
  EXPECT_EQ(Refreshes(), start + 1);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Emails(), (QStringList{"ann@example.com", "bob@example.com", "cid@example.com"}));
  EXPECT_EQ(log.filter("cbxShowGroupsClick: Start Update Timer").size(), 3);

  // A double click on a group with sub-groups does not check it; on a leaf it does.
  window->GroupTree()->UncheckAll();
  window->GroupTree()->setCurrentItem(Node("News"));
  window->GroupPanel().cbxShowGroupsDblClick();
  EXPECT_FALSE(window->GroupTree()->IsNodeChecked(Node("News")));
  window->GroupTree()->setCurrentItem(Node("Sales"));
  window->GroupPanel().cbxShowGroupsDblClick();
  EXPECT_TRUE(window->GroupTree()->IsNodeChecked(Node("Sales")));
  EXPECT_EQ(window->GroupPanel().GetCurrentGroups(), "Sales");
}

TEST_F(GroupPanelTest, ShowGroupsAndFilterSelectsTheViewWithTheGroups) {
  StartProgramWindow();
  MakeNestedGroups();
  window->GoToMode(3);
  window->GroupPanel().ShowGroupsAndFilter("Sales", false);
  EXPECT_EQ(window->GetCurrentMode(), 4);
  EXPECT_EQ(Emails(), QStringList{"bob@example.com"});
  window->GroupPanel().ShowGroupsAndFilter("Sales", true);
  EXPECT_EQ(Emails(), (QStringList{kExample, "ann@example.com", "cid@example.com"}));
}

}  // namespace
