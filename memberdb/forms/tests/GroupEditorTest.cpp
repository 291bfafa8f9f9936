#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "foundation/SettingsFolder.h"
#include "foundation/controls/XjvCheckTreeView.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupTree.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/forms/DatabasePropertiesHooks.h"
#include "memberdb/forms/GroupEditorServices.h"
#include "memberdb/forms/dlgDBProperties.h"
#include "memberdb/forms/dlgGroupDelete.h"
#include "memberdb/forms/dlgGroupEdit.h"
#include "memberdb/tests/StatisticsDaysFixture.h"

namespace qvt::test {
namespace {

void SaveShot(QWidget& Window, const char* Name) {
  Window.show();
  QApplication::processEvents();
  EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/") + Name + ".png", "PNG")) << Name;
}

class GroupEditorTest : public StatisticsDaysTest {
protected:
  void SetUp() override {
    StatisticsDaysTest::SetUp();
    SetDatabaseSettings(Folder() + "/", true);
    dm->DatabaseProperties.DatabaseName = "Club";
    GroupEditSettings() = {};
    SetGroupMessageFileHook([](int Kind, int FileID) {
      return GetSettingsFolder() + QStringLiteral("GroupMessages/Group_%1_%2.qvt").arg(FileID).arg(Kind);
    });
  }
  void TearDown() override {
    SetListSummaryHook({});
    SetNewGroupEditorHook({});
    SetGroupMessageFileHook({});
    SetDatabaseSettings(QString(), false);
    StatisticsDaysTest::TearDown();
  }
  // The editor on the group, as ShowGroupEditDialog makes it.
  std::unique_ptr<TdlgGroupEdit> Editor(const QString& Name, bool SubDoubleOpt = true) {
    if (!Name.isEmpty()) {
      EXPECT_TRUE(GroupExists(*dm, Name, false));
    }
    return std::make_unique<TdlgGroupEdit>(*dm, Name, true, SubDoubleOpt, true, -1, false);
  }
};

TEST_F(GroupEditorTest, ANewGroupFromTheTreeGoesToTheTableAndTheTree) {
  AddGroup("Music");
  TXjvCheckTreeView tree;
  LoadGroupsTreeView(*dm, tree, "");
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), "Create Group");
    EXPECT_FALSE(dlg->grpStatistics->isVisible());
    EXPECT_FALSE(dlg->pgcGroup->isTabVisible(dlg->pgcGroup->indexOf(dlg->tabHistory)));
    QTest::keyClicks(dlg->edtGroupName, "  Chess ");
    dlg->memDescription->setPlainText("Kings and queens");
    SaveShot(*dlg, "dlgGroupEdit_New");
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  QString name;
  EditGroupInTree(*dm, &tree, true, false, -1, false, name);
  EXPECT_EQ(name, "Chess");
  ASSERT_TRUE(GroupExists(*dm, "Chess", false));
  EXPECT_EQ(dm->tblGroups->FieldByName("Description")->AsString(), "Kings and queens");
  EXPECT_FALSE(dm->tblGroups->FieldByName("Locked")->AsBoolean());
  EXPECT_TRUE(dm->tblGroups->FieldByName("UsersCanSendTo")->AsBoolean());
  const int id = dm->tblGroups->FieldByName("Index")->AsInteger();
  TXjvTreeNode* node = FindGroupNodeByID(tree, id);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Text(), "Chess");
  // Cancel creates nothing.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    QTest::keyClicks(dlg->edtGroupName, "Never");
    dlg->btnCancel->click();
  });
  EditGroupInTree(*dm, &tree, true, false, -1, false, name);
  EXPECT_EQ(name, "");
  EXPECT_FALSE(GroupExists(*dm, "Never", false));
}

TEST_F(GroupEditorTest, RenamesInLetterCaseOnlyPassAndNamesOfOtherGroupsAreRefused) {
  const int chess = AddGroup("Chess");
  AddGroup("Go");
  auto dlg = Editor("Chess");
  EXPECT_EQ(dlg->windowTitle(), "Edit Group - Chess");
  dlg->edtGroupName->setText("go");
  dlg->btnOKClick();
  EXPECT_NE(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(messages.value(0), "There is already a group in your mailing list with the name, \"go\".");
  dlg->edtGroupName->setText("CHESS");
  dlg->btnOKClick();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(GroupText(chess, "Group"), "CHESS");
  // An empty name is refused.
  auto again = Editor("CHESS");
  again->edtGroupName->setText("  ");
  messages.clear();
  again->btnOKClick();
  EXPECT_NE(again->result(), QDialog::Accepted);
  EXPECT_EQ(messages.value(0), "You have not specified a name for this group.");
}

TEST_F(GroupEditorTest, CustomMessagesWithoutAFileFallBackToTheDefaultOnYes) {
  const int chess = AddGroup("Chess");
  auto dlg = Editor("Chess");
  dlg->cmbWelcomeMessage->setCurrentIndex(1);
  dlg->cmbReminderMessage->setCurrentIndex(2);
  EXPECT_TRUE(dlg->btnWelcomeMessage->isEnabled());
  EXPECT_TRUE(dlg->btnWelcomeMessageDelayed->isEnabled());
  EXPECT_FALSE(dlg->btnReminderMessage->isEnabled());
  // No keeps the window open.
  dlg->btnOKClick();
  EXPECT_NE(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(messages.value(0),
            "You have not specified your welcome message. Do you want to use the default message?");
  SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    messages << text;
    return TMessageAnswer::Yes;
  });
  dlg->btnOKClick();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(GroupValue(chess, "SendWelcomeMessage"), 0);
  EXPECT_EQ(GroupValue(chess, "SendReminder"), 2);
  // With the group's own file there, the choice stays.
  QDir().mkpath(GetSettingsFolder() + "GroupMessages");
  QFile file(GroupMessageFileName(gmkWelcome, chess));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Welcome!");
  file.close();
  auto again = Editor("Chess");
  again->cmbWelcomeMessage->setCurrentIndex(1);
  again->btnOKClick();
  EXPECT_EQ(again->result(), QDialog::Accepted);
  EXPECT_EQ(GroupValue(chess, "SendWelcomeMessage"), 1);
}

TEST_F(GroupEditorTest, ASwitchedOffConfirmationShowsDefaultAndIsStoredAsDefault) {
  const int chess = AddGroup("Chess");
  ASSERT_TRUE(LocateGroupByID(*dm, chess, false));
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("SendDoubleOptIn")->SetAsInteger(2);
  dm->tblGroups->Post();
  auto dlg = Editor("Chess", false);
  EXPECT_EQ(dlg->cmbSubscribeDoubleOpt->currentText(), "Send Default");
  EXPECT_FALSE(dlg->cmbSubscribeDoubleOpt->isEnabled());
  dlg->btnOKClick();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(GroupValue(chess, "SendDoubleOptIn"), 0);
}

TEST_F(GroupEditorTest, TheHistoryPageShowsTheEditedGroupsFiguresAndIsBuiltOnce) {
  const int chess = AddGroup("Chess"), go = AddGroup("Go");
  JoinOn(-70, chess, 2);
  JoinOn(-40, chess, 3);
  JoinOn(-35, go, 4);
  JoinOn(-5, go, 2);
  auto dlg = Editor("Go");
  dlg->show();
  dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
  ASSERT_TRUE(dlg->HistoryBuilt());
  QStringList months;
  int joins = 0, created = 0;
  for (int r = 0; r < dlg->dxgGroupHistory->rowCount(); ++r) {
    const QString text = dlg->dxgGroupHistory->item(r, 1)->text();
    if (text.startsWith("Membership")) months << text;
    else if (text.contains("subscribed")) ++joins;
    else if (text.contains("was created")) ++created;
  }
  // Go's months, newest first: not Chess's totals.
  EXPECT_EQ(months, (QStringList{"Membership increased to 6", "Membership increased to 4"}));
  EXPECT_EQ(joins, 6);
  EXPECT_EQ(created, 1);
  SaveShot(*dlg, "dlgGroupEdit_History");
  dlg->pgcGroup->setCurrentWidget(dlg->tabGeneral);
  dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
  EXPECT_EQ(dlg->HistoryBuildCount(), 1);
  const int rows = dlg->dxgGroupHistory->rowCount();
  dlg->AddHistoryItem("Spring meeting");
  EXPECT_EQ(dlg->HistoryBuildCount(), 2);
  EXPECT_EQ(dlg->dxgGroupHistory->rowCount(), rows + 1);

  // The statistics summary and the charts of the group.
  EXPECT_GT(dlg->sgdStatistics->rowCount(), 3);
  EXPECT_EQ(dlg->sgdStatistics->item(0, 0)->text(), "Membership");
  dlg->pgcGroup->setCurrentWidget(dlg->tabCharts);
  EXPECT_TRUE(dlg->ChartsDrawn());
  EXPECT_FALSE(dlg->btnMembershipNewer->isEnabled());
  SaveShot(*dlg, "dlgGroupEdit_Charts");
  const TDateTime end = dlg->ChartEndDate();
  dlg->btnMembershipOlder->click();
  EXPECT_LT(dlg->ChartEndDate(), end);
}

TEST_F(GroupEditorTest, ThePropertiesWindowShowsTheListSummaryForEachPeriod) {
  const int chess = AddGroup("Chess");
  JoinOn(-400, chess, 2);
  JoinOn(-200, chess, 1);
  JoinOn(-10, chess, 1);
  InstallGroupEditorServices([this] { return dm.get(); }, [] { return TGroupEditorProgramSettings{}; });
  TdlgDBProperties dlg(*dm);
  dlg.show();
  QApplication::processEvents();
  const auto captions = [&] {
    QStringList list;
    for (int r = 0; r < dlg.sgdStatistics->rowCount(); ++r) list << dlg.sgdStatistics->item(r, 0)->text();
    return list;
  };
  const auto value = [&](const QString& Caption) {
    for (int r = 0; r < dlg.sgdStatistics->rowCount(); ++r)
      if (dlg.sgdStatistics->item(r, 0)->text() == Caption) return dlg.sgdStatistics->item(r, 1)->text();
    return QString("<none>");
  };
  dlg.cmbStatistics->setCurrentIndex(0);  // this year
  EXPECT_TRUE(captions().contains("Min Membership"));
  EXPECT_EQ(value("Max Membership"), "4 on " + DateToShortText(Day(-10)));
  EXPECT_EQ(value("Min Membership"), "4 on " + DateToShortText(Day(-10)));
  dlg.cmbStatistics->setCurrentIndex(1);  // twelve months
  EXPECT_EQ(value("Min Membership"), "3 on " + DateToShortText(Day(-200)));
  dlg.cmbStatistics->setCurrentIndex(2);  // all time
  EXPECT_FALSE(captions().contains("Min Membership"));
  EXPECT_TRUE(value("Total Subscribes").startsWith("4, last "));
  SaveShot(dlg, "dlgDBProperties_Summary");
}

}  // namespace
}  // namespace qvt::test
