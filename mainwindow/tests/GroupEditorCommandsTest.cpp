#include <QApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupEditorCommands.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/GroupStatistics.h"
#include "testsupport/FixedClock.h"

namespace {

class GroupEditorCommandsTest : public MemberGridTest {
protected:
  void TearDown() override {
    MemberGridTest::TearDown();
    SetListSummaryHook({});
    SetNewGroupEditorHook({});
  }
  void StartWithEditor() {
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallMemberGridServices(w);
      InstallGroupEditorCommands(w);
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(dm->DatabaseOpen());
  }
  QString GroupText(int ID) {
    DB().tblGroups->SetFiltered(false);
    return DB().tblGroups->Locate("Index", ID, 0) ? DB().tblGroups->FieldByName("Group")->AsString() : QString();
  }
  TXjvTreeNode* Node(const QString& Name) {
    for (TXjvTreeNode* n : window->GroupTree()->AllNodes())
      if (n->Text() == Name) return n;
    return nullptr;
  }
};

TEST_F(GroupEditorCommandsTest, CtrlEnterInTheGroupTreeEditsAndNewGroupCreates) {
  StartWithEditor();
  const int chess = AddGroup("Chess");
  for (int i = 0; i < 3; ++i) Join(AddMember(QStringLiteral("p%1@example.com").arg(i)), chess);
  window->GroupPanel().Reload();
  window->GoToMode(4);
  TXjvCheckTreeView* tree = window->GroupTree();
  ASSERT_TRUE(Node("Chess"));
  tree->setCurrentItem(Node("Chess"));
  tree->setFocus();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    shown = true;
    EXPECT_EQ(dlg->windowTitle(), "Edit Group - Chess");
    dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
    EXPECT_GE(dlg->HistoryRows()->rowCount(), 3);
    dlg->pgcGroup->setCurrentWidget(dlg->tabGeneral);
    EXPECT_GT(dlg->sgdStatistics->rowCount(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-group-editor.png"), "PNG"));
    dlg->edtGroupName->setText("Chessmates");
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(shown);
  EXPECT_EQ(GroupText(chess), "Chessmates");
  ASSERT_TRUE(Node("Chessmates"));

  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    dlg->edtGroupName->setText("Bridge");
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  window->ActionList().Execute("actNewGroup");
  EXPECT_TRUE(Node("Bridge"));
  EXPECT_GE(GetGroupID(*DB().tblGroups, "Bridge", false, false, false), 1);
}

// The four pages of a group with statistics rows, from the running window's
// Edit Group command, saved for a look.
TEST_F(GroupEditorCommandsTest, TheFourPagesOfAGroupWithItsStatistics) {
  StartWithEditor();
  TdmML& db = DB();
  const int chess = AddGroup("Chess");
  // Members join on days of the last three months, the statistics rows
  // written by the membership routine on each day.
  const QDateTime now = QDateTime::currentDateTime();
  {
    qvt::test::ScopedFixedClock clock(now);
    const auto join = [&](const QString& Email) {
      ASSERT_EQ(AddUserToGroup(db, true, AddMember(Email), chess, 0, QString(), false, true, false, QString(), true, true),
                0);
    };
    for (int d = 80, i = 0; d >= 2; d -= 6, ++i) {
      clock.Set(now.addDays(-d));
      join(QStringLiteral("c%1@example.com").arg(i));
      if (i % 3 == 2) join(QStringLiteral("x%1@example.com").arg(i));
      db.UpdateCachedRecordCounts(false);
    }
  }
  window->GroupPanel().Reload();
  window->GoToMode(4);
  window->GroupTree()->setCurrentItem(Node("Chess"));
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    shown = true;
    dlg->resize(640, 560);
    const auto shot = [&](QWidget* Page, const char* Name) {
      dlg->pgcGroup->setCurrentWidget(Page);
      QApplication::processEvents();
      EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-group-editor-%1.png").arg(Name), "PNG"));
    };
    shot(dlg->tabGeneral, "properties");
    EXPECT_GT(dlg->sgdStatistics->rowCount(), 3);
    shot(dlg->tabMessages, "messages");
    shot(dlg->tabHistory, "history");
    int months = 0;
    for (int r = 0; r < dlg->HistoryRows()->rowCount(); ++r)
      if (dlg->HistoryRows()->index(r, 1).data().toString().startsWith("Membership increased")) ++months;
    EXPECT_GE(months, 2);
    shot(dlg->tabCharts, "activity");
    EXPECT_TRUE(dlg->ChartsDrawn());
    EXPECT_GT(dlg->srsMembership->count(), 1);
    dlg->reject();
  });
  window->ActionList().Execute("actEditGroup");
  EXPECT_TRUE(shown);
}

}  // namespace
