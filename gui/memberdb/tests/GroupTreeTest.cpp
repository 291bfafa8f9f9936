#include <QTest>

#include "foundation/TextFiles.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class GroupTreeTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    dm->AllowSubGroups = true;
    InitGroupsTreeView(tree, true);
  }
  void TearDown() override {
    GroupTreeTickClock() = fClock;
    GroupTreeDrag().Reset(false, 0);
    MemberListTest::TearDown();
  }
  int Group(const QString& name, int parent = -1) {
    const int id = AddGroup(name);
    if (parent != -1) {
      EXPECT_TRUE(SetGroupParent(*dm, name, parent));
    }
    return id;
  }
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", true, true), mrDone);
  }
  // "name" for a top-level node, "parent>name" below; in tree order.
  QStringList Shape() {
    QStringList shape;
    for (TXjvTreeNode* n : tree.AllNodes())
      shape << (n->ParentNode() ? n->ParentNode()->Text() + ">" : QString()) + n->Text();
    return shape;
  }
  TXjvTreeNode* NodeNamed(const QString& name) {
    for (TXjvTreeNode* n : tree.AllNodes())
      if (n->Text() == name) return n;
    return nullptr;
  }

  TXjvCheckTreeView tree;
  std::function<qint64()> fClock = GroupTreeTickClock();
};

TEST_F(GroupTreeTest, ChildrenWaitForTheirParentsPassByPass) {
  const int gamma = Group("Gamma");
  const int beta = Group("Beta", gamma);
  Group("Alpha", beta);
  TGroupTreeFill fill = BuildGroupTreeFill(*dm, 0, "", "");
  EXPECT_EQ(fill.Passes, 3);
  EXPECT_FALSE(fill.Repaired);
  FillGroupsTreeView(*dm, tree, 0, "", "");
  EXPECT_EQ(Shape(), (QStringList{"Gamma", "Gamma>Beta", "Beta>Alpha"}));
  EXPECT_TRUE(tree.rootIsDecorated());
  EXPECT_EQ(GroupNodeID(NodeNamed("Beta")), beta);

  // Parents that sort first are placed in one pass.
  dm->AllowSubGroups = false;
  FillGroupsTreeView(*dm, tree, 0, "", "");
  EXPECT_EQ(Shape(), (QStringList{"Alpha", "Beta", "Gamma"}));
  dm->AllowSubGroups = true;
  const int a = Group("A1");
  Group("B1", a);
  EXPECT_EQ(BuildGroupTreeFill(*dm, 0, "", "").Passes, 3);  // still only the Gamma chain needs passes
}

TEST_F(GroupTreeTest, AParentCycleIsBrokenInTheTableAndADeletedParentLeavesATopLevelNode) {
  const int a = Group("Aa");
  const int b = Group("Bb", a);
  ASSERT_TRUE(SetGroupParent(*dm, "Aa", b));
  const int c = Group("Cc");
  Group("Dd", c);
  ASSERT_TRUE(DeleteGroup(*dm, c, -1, false));

  FillGroupsTreeView(*dm, tree, 0, "", "");
  EXPECT_EQ(GroupValue(a, "CategoryIndex"), -1);
  EXPECT_EQ(GroupValue(b, "CategoryIndex"), a);
  EXPECT_EQ(Shape(), (QStringList{"Aa", "Aa>Bb", "Dd"}));
  EXPECT_TRUE(log.contains("FillGroupsTreeView: Sort tree: True"));
  log.clear();
  FillGroupsTreeView(*dm, tree, 0, "", "");
  EXPECT_TRUE(log.contains("FillGroupsTreeView: Sort tree: False"));
}

TEST_F(GroupTreeTest, TheThreeCheckingModes) {
  const int g = Group("G"), h = Group("H"), k = Group("K");
  const int m1 = AddMember("a@example.com"), m2 = AddMember("b@example.com"), m3 = AddMember("c@example.com");
  for (int m : {m1, m2, m3}) Join(m, h);
  Join(m1, g);
  Join(m2, g);
  const auto states = [&] {
    QStringList s;
    for (TXjvTreeNode* n : tree.AllNodes()) s << n->Text() + "=" + QString::number(tree.GetNodeCheckState(n));
    return s;
  };

  LoadSelectionGroupsTreeView(*dm, tree, QStringLiteral("%1,%2,%3").arg(m1).arg(m2).arg(m3), 3);
  EXPECT_EQ(states(), (QStringList{"G=2", "H=1", "K=0"}));
  LoadSelectionGroupsTreeView(*dm, tree, "", 3);
  EXPECT_EQ(states(), (QStringList{"G=2", "H=2", "K=2"}));

  FillGroupsTreeView(*dm, tree, 1, QString::number(m3), "");
  EXPECT_EQ(states(), (QStringList{"G=0", "H=1", "K=0"}));

  LoadGroupsTreeView(*dm, tree, QStringLiteral("g, %1").arg(k));
  EXPECT_EQ(states(), (QStringList{"G=1", "H=0", "K=1"}));
  LoadGroupsTreeView(*dm, tree, "All Groups");
  EXPECT_EQ(states(), (QStringList{"G=1", "H=1", "K=1"}));
  (void)g;
}

TEST_F(GroupTreeTest, CheckedGroupsTextAndNames) {
  const int a = Group("A"), b = Group("B");
  LoadGroupsTreeView(*dm, tree, "ALL");
  EXPECT_EQ(GetCheckedGroupsText(tree, true, false), "ALL GROUPS");
  EXPECT_EQ(GetCheckedGroupsText(tree, false, false), "A,B");
  EXPECT_EQ(GetCheckedGroupsText(tree, true, true), QStringLiteral("%1,%2").arg(a).arg(b));

  LoadGroupsTreeView(*dm, tree, "");
  EXPECT_EQ(GetCheckedGroupsText(tree, true, false), "A") << "the first node is selected";
  tree.setCurrentItem(nullptr);
  tree.clearSelection();
  EXPECT_EQ(GetCheckedGroupsText(tree, true, false), "");
  tree.setCurrentItem(NodeNamed("B"));
  EXPECT_EQ(GetCheckedGroupsText(tree, true, true), QString::number(b));
  EXPECT_EQ(GetCheckedGroupNames(tree, false), QStringList{"B"});
  tree.SetNodeChecked(NodeNamed("A"), true, true);
  EXPECT_EQ(GetCheckedGroupNames(tree, false), QStringList{"A"});
  EXPECT_EQ(GetCheckedGroupNames(tree, true), QStringList{"B"});
  EXPECT_EQ(GetCheckedGroupsText(tree, true, false), "A");

  EXPECT_TRUE(FindGroupInTree(tree, "b", false));
  EXPECT_FALSE(FindGroupInTree(tree, "", true));
  EXPECT_FALSE(FindGroupInTree(tree, "Z", true));
}

TEST_F(GroupTreeTest, TheSavedTreeReadsBackWithItsIndentation) {
  const int a = Group("A");
  const int b = Group("B", a);
  Group("C", b);
  Group("D");
  FillGroupsTreeView(*dm, tree, 0, "", "");
  const QString file = Folder() + "/groups.txt";
  ASSERT_TRUE(SaveGroupTreeToFile(tree, file));
  EXPECT_EQ(ReadTextLines(file), (QStringList{"A", "  + B", "    + C", "D"}));
  EXPECT_FALSE(SaveGroupTreeToFile(tree, Folder() + "/missing/groups.txt"));
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(GroupTreeTest, TheDragStartsOnlyBeyondTheThresholdAndSoonAfterTheButton) {
  struct TCase {
    const char* name;
    QPoint to;
    qint64 after;
    bool starts;
  } cases[] = {
      {"16 px right", {116, 100}, 100, true},
      {"exactly 15 px", {115, 100}, 100, false},
      {"16 px down", {100, 116}, 100, true},
      {"held over 3 s", {130, 130}, 3001, false},
  };
  for (const TCase& c : cases) {
    TGroupTreeDrag drag;
    drag.MouseDown(true, {100, 100}, 1000);
    EXPECT_EQ(drag.MouseMove(c.to, 1000 + c.after), c.starts) << c.name;
  }
  TGroupTreeDrag drag;
  drag.DoubleClick(900);
  drag.MouseDown(true, {100, 100}, 1000);
  EXPECT_FALSE(drag.MouseMove({140, 100}, 1100)) << "a double click never starts a drag";
  drag.MouseDown(false, {100, 100}, 5000);
  EXPECT_FALSE(drag.MouseMove({140, 100}, 5100)) << "sub-groups off or nothing selected";
}

TEST_F(GroupTreeTest, DraggingASubGroupUnderANewParentWritesTheParent) {
  const int a = Group("Alpha");
  const int b = Group("Beta");
  Group("Gamma", b);
  FillGroupsTreeView(*dm, tree, 0, "", "");
  tree.resize(300, 300);
  tree.expandAll();
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  AttachGroupTreeHandlers(tree, [this] { return dm.get(); });
  qint64 now = 10000;
  GroupTreeTickClock() = [&now] { return now; };
  QWidget* vp = tree.viewport();
  const auto centre = [&](const char* name) {
    const QRect r = tree.visualItemRect(NodeNamed(name));
    return QPoint(r.left() + 30, r.center().y());
  };

  // Gamma onto Alpha.
  const QPoint from = centre("Gamma");
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  ASSERT_EQ(tree.SelectedNode()->Text(), "Gamma");
  now += 100;
  QTest::mouseMove(vp, from + QPoint(0, -10));
  now += 100;
  QTest::mouseMove(vp, centre("Alpha"));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, centre("Alpha"));
  EXPECT_EQ(GroupValue(GroupNodeID(NodeNamed("Gamma")), "CategoryIndex"), a);
  EXPECT_EQ(NodeNamed("Gamma")->ParentNode()->Text(), "Alpha");

  // A drop on itself changes nothing; a press held too long starts no drag.
  now += 5000;
  QTest::mousePress(vp, Qt::LeftButton, {}, centre("Gamma"));
  now += 3500;
  QTest::mouseMove(vp, centre("Beta"));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, centre("Beta"));
  EXPECT_EQ(GroupValue(GroupNodeID(NodeNamed("Gamma")), "CategoryIndex"), a);

  // Empty space below the nodes: the top level.
  now += 5000;
  QTest::mousePress(vp, Qt::LeftButton, {}, centre("Gamma"));
  now += 100;
  QTest::mouseMove(vp, QPoint(40, 280));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(40, 280));
  EXPECT_EQ(GroupValue(GroupNodeID(NodeNamed("Gamma")), "CategoryIndex"), -1);
  EXPECT_EQ(NodeNamed("Gamma")->ParentNode(), nullptr);
  (void)b;
}

TEST_F(GroupTreeTest, RecountAndSentCountsFollowTheChecks) {
  const int g = Group("G"), h = Group("H");
  Join(AddMember("a@example.com"), g);
  dm->tblGroups->SetFiltered(false);
  ASSERT_TRUE(dm->tblGroups->Locate("Index", g, 0));
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("MemberCount")->SetAsInteger(40);
  dm->tblGroups->Post();
  LoadGroupsTreeView(*dm, tree, "G");
  RecountCheckedGroups(*dm, tree);
  EXPECT_EQ(GroupValue(g, "MemberCount"), 1);
  RecordMessageSentToCheckedGroups(*dm, tree, false);
  EXPECT_EQ(GroupValue(g, "AdminSentCount"), 1);
  EXPECT_EQ(GroupValue(h, "AdminSentCount"), 0);
}

}  // namespace
}  // namespace qvt::test
