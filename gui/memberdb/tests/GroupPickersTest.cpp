#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "gui/controls/LinkLabel.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/GroupDialogRoutines.h"
#include "gui/memberdb/GroupPickerServices.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupFind.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Runs Work on the next modal dialog of type D once it shows.
template <class D>
void WhenShown(std::function<void(D&)> Work) {
  QTimer::singleShot(0, [Work] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg) << "no dialog";
    Work(*dlg);
  });
}

class GroupPickersTest : public MemberListTest {
protected:
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", true, true), mrDone);
  }
};

TEST_F(GroupPickersTest, TheFinderRemembersItsLastSearchWithinTheRun) {
  LastGroupSearchText().clear();
  LastGroupSearchPartial() = false;
  {
    TdlgGroupFind dlg({"Sports", "Music"});
    EXPECT_FALSE(dlg.btnFind->isEnabled());
    QTest::keyClicks(dlg.cmbSearchText->lineEdit(), "   ");
    EXPECT_FALSE(dlg.btnFind->isEnabled()) << "blank text";
    dlg.cmbSearchText->setCurrentText(" mus ");
    EXPECT_TRUE(dlg.btnFind->isEnabled());
    dlg.chkAllowPartialMatches->setChecked(true);
  }
  EXPECT_EQ(LastGroupSearchText(), "mus");
  EXPECT_TRUE(LastGroupSearchPartial());

  TXjvCheckTreeView tree;
  AddGroup("Sports");
  AddGroup("Music");
  LoadGroupsTreeView(*dm, tree, "");
  WhenShown<TdlgGroupFind>([](TdlgGroupFind& dlg) {
    EXPECT_EQ(dlg.cmbSearchText->currentText(), "mus");
    EXPECT_TRUE(dlg.chkAllowPartialMatches->isChecked());
    QTest::mouseClick(dlg.btnFind, Qt::LeftButton);
  });
  FindGroupInTreeWithDialog(&tree, {"Sports", "Music"});
  ASSERT_TRUE(tree.SelectedNode());
  EXPECT_EQ(tree.SelectedNode()->Text(), "Music");

  WhenShown<TdlgGroupFind>([](TdlgGroupFind& dlg) {
    dlg.chkAllowPartialMatches->setChecked(false);
    QTest::mouseClick(dlg.btnFind, Qt::LeftButton);
  });
  FindGroupInTreeWithDialog(&tree, {});
  EXPECT_EQ(messages.value(0), "A group of the specified name could not be found.");
}

TEST_F(GroupPickersTest, TheChooserKeepsItsAllGroupsAndCommaRules) {
  AddGroup("Sports");
  AddGroup("Music");
  struct TCase {
    const char* name;
    bool allowAll, multiple;
    QString typed;
    bool result;
    QString group;
  } cases[] = {
      {"all groups allowed", true, false, "All Groups", true, ""},
      {"a comma list with several", false, true, "Sports,Music", true, "Sports,Music"},
      {"a comma without several: the combo keeps the first name", false, false, "Sports,Music", true, "Sports"},
      {"empty without all groups", false, false, "", false, ""},
      {"one group", false, false, "Music", true, "Music"},
  };
  for (const TCase& c : cases) {
    messages.clear();
    QString group = c.typed;
    TSmtpAddress none;
    WhenShown<TdlgGroupSelect>([&](TdlgGroupSelect& dlg) {
      QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
      if (dlg.isVisible()) dlg.reject();  // a refused OK leaves the window open
    });
    const bool result = ShowGroupSelectDialog(*dm, nullptr, "Caption", "Heading", group, false, none, true,
                                              c.allowAll, c.multiple);
    EXPECT_EQ(result, c.result) << c.name;
    if (result) {
      EXPECT_EQ(group, c.group) << c.name;
    }
  }

  // The address field: an empty one is refused; a filled one comes back.
  TSmtpAddress address{"", ""};
  QString group = "Music";
  WhenShown<TdlgGroupSelect>([&](TdlgGroupSelect& dlg) {
    EXPECT_TRUE(dlg.edtAddress->isVisible());
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    dlg.edtAddress->setText("Ann <ann@example.com>");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
  });
  messages.clear();
  EXPECT_TRUE(ShowGroupSelectDialog(*dm, nullptr, "", "", group, true, address, true, false, false));
  EXPECT_EQ(messages, QStringList{"You have not specified an e-mail address."});
  EXPECT_EQ(address.Email, "ann@example.com");
}

TEST_F(GroupPickersTest, TheInstalledChooserAnswersTheSubscribeCommand) {
  AddGroup("Music");
  InstallGroupPickerServices([this] { return dm.get(); });
  QString group;
  WhenShown<TdlgGroupSelect>([](TdlgGroupSelect& dlg) {
    EXPECT_EQ(dlg.lblHeading->text(), "Which group?");
    dlg.cmbGroup->SetText("Music");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ChooseGroup("Which group?", group, nullptr));
  EXPECT_EQ(group, "Music");
  WhenShown<TdlgGroupSelect>([](TdlgGroupSelect& dlg) { QTest::mouseClick(dlg.btnCancel, Qt::LeftButton); });
  EXPECT_FALSE(ChooseGroup("Which group?", group, nullptr));
  EXPECT_EQ(group, "Music");
  SetGroupChooserHook({});
}

TEST_F(GroupPickersTest, TheMultipleChooserSendsToOrExcludes) {
  AddGroup("A");
  AddGroup("B");
  TdlgGroupSelectMultiple dlg(*dm);
  LoadGroupsTreeView(*dm, *dlg.trvGroups, "");
  dlg.trvGroups->setCurrentItem(nullptr);
  dlg.trvGroups->clearSelection();
  bool exclude = true;
  EXPECT_EQ(dlg.Selection(exclude), "");
  EXPECT_FALSE(exclude);
  dlg.cmbGroupSelection->setCurrentIndex(1);
  EXPECT_EQ(dlg.Selection(exclude), "ALL GROUPS") << "exclude with nothing checked";
  EXPECT_FALSE(exclude);
  dlg.lnkSelAll->Click();
  EXPECT_EQ(dlg.Selection(exclude), "A,B");
  EXPECT_TRUE(exclude);
  dlg.cmbGroupSelection->setCurrentIndex(0);
  EXPECT_EQ(dlg.Selection(exclude), "ALL GROUPS");
  dlg.lnkDeselAll->Click();
  QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
  EXPECT_EQ(messages, QStringList{"You have not selected any groups."});

  QString groups = "B";
  exclude = true;
  WhenShown<TdlgGroupSelectMultiple>([](TdlgGroupSelectMultiple& d) {
    EXPECT_EQ(d.cmbGroupSelection->currentIndex(), 1);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(ShowGroupSelectMultipleDialog(*dm, nullptr, groups, exclude, "Heading"));
  EXPECT_EQ(groups, "B");
  EXPECT_TRUE(exclude);
}

TEST_F(GroupPickersTest, TheDeletionDialogAsksWhereTheMembersGo) {
  AddGroup("General");
  AddGroup("Other");
  TdlgGroupDelete dlg(*dm);
  EXPECT_EQ(dlg.cmbGroup->Text(), "General");
  EXPECT_TRUE(dlg.rdbMoveMembers->isChecked());
  EXPECT_EQ(dlg.TargetGroup(), "General");
  dlg.cmbGroup->SetText("");
  EXPECT_FALSE(dlg.rdbMoveMembers->isChecked());
  dlg.show();
  QTest::mouseClick(dlg.btnok, Qt::LeftButton);
  EXPECT_EQ(messages, QStringList{"Specify what happens to existing members of this group."});
  EXPECT_EQ(dlg.result(), 0);
  QTest::mouseClick(dlg.rdbDeleteMembers, Qt::LeftButton, {}, QPoint(8, dlg.rdbDeleteMembers->height() / 2));
  EXPECT_TRUE(dlg.rdbDeleteMembers->isChecked());
  EXPECT_TRUE(dlg.btnok->isEnabled());
  EXPECT_EQ(dlg.TargetGroup(), "");
  QTest::mouseClick(dlg.btnok, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

TEST_F(GroupPickersTest, DeletingWithATargetMovesEachMemberOnceAndKeepsTheGroupMarked) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m1 = AddMember("1@example.com"), m2 = AddMember("2@example.com"), m3 = AddMember("3@example.com");
  for (int m : {m1, m2, m3}) Join(m, a);
  Join(m2, b);
  // First the target is the deleted group itself: the dialog comes again.
  int shown = 0;
  std::function<void(TdlgGroupDelete&)> answer = [&](TdlgGroupDelete& dlg) {
    ++shown;
    EXPECT_EQ(dlg.lblHeading->text(), "Are you sure you want to delete the group, A?");
    dlg.cmbGroup->SetText(shown == 1 ? "A" : "B");
    QTest::mouseClick(dlg.btnok, Qt::LeftButton);
    if (shown == 1) WhenShown<TdlgGroupDelete>(answer);
  };
  WhenShown<TdlgGroupDelete>(answer);
  ASSERT_TRUE(DeleteGroupsWithDialog(*dm, nullptr, {"A"}));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(messages.value(0), "The group you are deleting and the group you are moving to are identical.");
  EXPECT_EQ(MembersOf(b), (QList<int>{m1, m2, m3}));
  EXPECT_EQ(MembersOf(a), QList<int>{});
  EXPECT_EQ(GroupText(a, "Group"), "A (Deleted)");
  EXPECT_EQ(GroupValue(a, "GroupDeleted"), 1);
}

TEST_F(GroupPickersTest, MergingTwoGroupsLeavesOneWithTheUnionOfMembers) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m1 = AddMember("1@example.com"), m2 = AddMember("2@example.com"), m3 = AddMember("3@example.com");
  Join(m1, a);
  Join(m2, a);
  Join(m2, b);
  Join(m3, b);
  WhenShown<TdlgGroupSelect>([](TdlgGroupSelect& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Merge Groups");
    EXPECT_EQ(dlg.lblHeading->text(), "Specify a new group name for these 2 merged groups:");
    dlg.cmbGroup->SetText("B");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(MergeGroups(*dm, nullptr, {"A", "B"}));
  EXPECT_EQ(MembersOf(b), (QList<int>{m1, m2, m3}));
  EXPECT_EQ(GroupValue(a, "GroupDeleted"), 1);
  EXPECT_EQ(GroupValue(b, "GroupDeleted"), 0);
}

}  // namespace
}  // namespace qvt::test
