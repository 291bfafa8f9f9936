#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "dialogs/tests/MemberDialogsFixture.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/addresses/dlgAddressUpdate.h"
#include "gui/dialogs/addresses/dlgFindRecord.h"
#include "gui/dialogs/addresses/dlgMembersSelect.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "gui/memberdb/GroupTree.h"

namespace qvt::test {
namespace {

template <class T>
T* Child(QWidget& Parent, const char* Name) {
  T* child = Parent.findChild<T*>(Name);
  EXPECT_NE(child, nullptr) << Name;
  return child;
}

class MemberWindowsTest : public MemberDialogsTest {
protected:
  void SetUp() override {
    MemberDialogsTest::SetUp();
    PickerGroupsPageRemembered() = false;
    ann1 = Member("ann@example.com", "Ann Lee");
    ann2 = Member("ann@example.com", "Ann Lee");
    zed = Member("zed@other.org");
    bob = Member("bob@example.com", "Bob Stone", {"Company", "Stone Works"});
    alpha = AddGroup("Alpha");
    beta = AddGroup("Beta");
    Join(bob, alpha);
    Join(ann1, alpha);
    Join(zed, beta);
  }
  int RowOf(TdlgMembersSelect& Dlg, int MemberID) {
    for (int r = 0; r < Dlg.Picker().RecordCount(); ++r)
      if (Dlg.Picker().Row(r).Index == MemberID) return r;
    return -1;
  }
  int ann1 = 0, ann2 = 0, zed = 0, bob = 0, alpha = 0, beta = 0;
};

TEST_F(MemberWindowsTest, SelectMembersByRowsAndByGroups) {
  {
    TdlgMembersSelect dlg(*dm, false, true);
    dlg.show();
    auto* grid = Child<QTableView>(dlg, "grdMembers");
    messages.clear();
    dlg.btnOKClick();
    EXPECT_EQ(messages, QStringList{"You have not selected any members."});
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // A click in the check column checks both rows of the same name and address.
    const QModelIndex check = grid->model()->index(RowOf(dlg, ann1), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(check).center());
    EXPECT_EQ(grid->model()->index(RowOf(dlg, ann2), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Child<QLabel>(dlg, "lblMembersSelected")->text(), "1 Members Selected");
    EXPECT_EQ(grid->model()->index(RowOf(dlg, zed), 1).data().toString(), "zed@other.org");
    // Find by part of a nameless address.
    Child<QLineEdit>(dlg, "edtFind")->setText("d@oth");
    dlg.btnFindClick();
    EXPECT_EQ(grid->currentIndex().row(), RowOf(dlg, zed));
    QMenu* menu = dlg.BuildGridMenu();
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Check Selected", "Uncheck Selected", "Check All", "Uncheck All"}));
    SaveScreenshot(dlg, "SelectMembers-members.png");

    auto* pages = Child<QTabWidget>(dlg, "pgcSelect");
    pages->setCurrentIndex(1);
    messages.clear();
    dlg.btnOKClick();
    EXPECT_EQ(messages, QStringList{"You have not selected any groups."});
    TXjvCheckTreeView& tree = dlg.GroupsTree();
    tree.SetChecked(FindGroupNodeByID(tree, alpha), true);
    tree.SetChecked(FindGroupNodeByID(tree, beta), true);
    EXPECT_EQ(Child<QLabel>(dlg, "lblGroupsSelected")->text(), "2 Groups Selected");
    SaveScreenshot(dlg, "SelectMembers-groups.png");
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The groups' members, each once and sorted; the rows' selection is not returned.
    EXPECT_EQ(dlg.Entries(), (QStringList{"Ann Lee <ann@example.com>", "Bob Stone <bob@example.com>", "zed@other.org"}));
  }
  // The next picker of the run opens on the Groups page.
  TdlgMembersSelect next(*dm, false, true);
  EXPECT_TRUE(next.GroupsPage());
}

TEST_F(MemberWindowsTest, SpaceSetsTheSelectedRowsToTheOppositeOfTheCurrentOne) {
  TdlgMembersSelect dlg(*dm, false, true);
  dlg.show();
  auto* grid = Child<QTableView>(dlg, "grdMembers");
  QItemSelectionModel& selection = *grid->selectionModel();
  const QModelIndex bobRow = grid->model()->index(RowOf(dlg, bob), 1), zedRow = grid->model()->index(RowOf(dlg, zed), 1);
  grid->setCurrentIndex(bobRow);
  selection.select(bobRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection.select(zedRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(dlg.Picker().Selection.Entries(), (QStringList{"Bob Stone <bob@example.com>", "zed@other.org"}));
  dlg.Picker().Toggle(RowOf(dlg, zed));  // the current row decides: bob is checked
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(dlg.Picker().Selection.Entries().isEmpty());
  // Typing goes to the address that begins with the letters.
  QTest::keyClicks(grid, "ze");
  EXPECT_EQ(grid->currentIndex().row(), RowOf(dlg, zed));
}

TEST_F(MemberWindowsTest, UpdateEmailAddressShowsABatchAgainAfterNo) {
  TAddressUpdateHost host{*dm, {}};
  host.Settings.AlwaysShowProcessingFailures = true;
  MessageAnswers answers;
  answers.answers = {TMessageAnswer::No, TMessageAnswer::All};
  const QString batch = "no comma here\nann@example.com,ann@new.org";
  int shown = 0;
  QString summary;
  std::function<void(TdlgAddressUpdate&)> step = [&](TdlgAddressUpdate& dlg) {
    ++shown;
    auto* pages = Child<QTabWidget>(dlg, "pgcUpdate");
    if (shown == 1) {
      EXPECT_EQ(Child<QLineEdit>(dlg, "edtOldAddress")->text(), "ann@example.com");
      EXPECT_EQ(Child<QLineEdit>(dlg, "edtOldDomain")->text(), "example.com");
      EXPECT_EQ(dlg.focusWidget(), Child<QLineEdit>(dlg, "edtNewAddress"));
      EXPECT_FALSE(Child<QPushButton>(dlg, "btnOK")->isEnabled());
      SaveScreenshot(dlg, "UpdateAddress-single.png");
      pages->setCurrentIndex(1);
      SaveScreenshot(dlg, "UpdateAddress-domain.png");
      pages->setCurrentIndex(2);
      Child<QPlainTextEdit>(dlg, "memBatch")->setPlainText(batch);
      SaveScreenshot(dlg, "UpdateAddress-batch.png");
    } else {
      // Shown again as it was.
      EXPECT_EQ(pages->currentIndex(), 2);
      EXPECT_EQ(Child<QPlainTextEdit>(dlg, "memBatch")->toPlainText(), batch);
      WhenShown<TdlgProcessingErrors>([&summary](TdlgProcessingErrors& s) {
        summary = s.WholeText();
        s.close();
      });
    }
    if (shown < 2) WhenShown<TdlgAddressUpdate>(step);
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  };
  WhenShown<TdlgAddressUpdate>(step);
  EXPECT_TRUE(UpdateEmailAddresses(host, {"", "ann@example.com"}, {}, nullptr));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(answers.texts.size(), 2);
  EXPECT_EQ(MembersWithEmail("ann@new.org"), (QList<int>{ann1}));
  EXPECT_TRUE(summary.contains("Quorvant was unable to update all of your email addresses")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("no comma here")) << summary.toStdString();
}

TEST_F(MemberWindowsTest, FindMemberRowsAndButtons) {
  TFindDialogSettings settings;
  QStringList searches;
  TFindRecordHost host{*dm, &settings,
                       [&searches](const QString& Caption, const QString& Value, bool Partial) {
                         searches << Caption + "=" + Value + (Partial ? " partial" : "");
                       }};
  {
    TdlgFindRecord dlg(host);
    dlg.show();
    EXPECT_EQ(Child<QComboBox>(dlg, "cmbField1")->currentText(), "Email Address");
    EXPECT_EQ(Child<QComboBox>(dlg, "cmbField2")->currentText(), "Member ID");
    EXPECT_EQ(Child<QComboBox>(dlg, "cmbField3")->currentText(), "Full Name");
    EXPECT_FALSE(Child<QWidget>(dlg, "pnlMoreRows")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(dlg, "btnFind")->isEnabled());
    Child<QLineEdit>(dlg, "edtValue1")->setText("bob");
    EXPECT_TRUE(Child<QPushButton>(dlg, "btnFindAll")->isEnabled());
    dlg.ShowMoreRows();
    EXPECT_TRUE(Child<QWidget>(dlg, "pnlMoreRows")->isVisible());
    Child<QComboBox>(dlg, "cmbField4")->setCurrentText("Company");
    Child<QLineEdit>(dlg, "edtValue4")->setText("works");
    EXPECT_FALSE(Child<QPushButton>(dlg, "btnFindAll")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dlg, "btnFind")->isEnabled());
    SaveScreenshot(dlg, "FindMember-more.png");
    dlg.btnFindClick();
    EXPECT_EQ(dlg.FindResult(), frFound);
    EXPECT_EQ(CurrentMember(), bob);
  }
  {
    TdlgFindRecord dlg(host);
    Child<QCheckBox>(dlg, "chkPartial")->setChecked(false);
    Child<QLineEdit>(dlg, "edtValue1")->setText("ann@example.com");
    dlg.btnFindAllClick();
    EXPECT_EQ(dlg.FindResult(), frSearch);
  }
  EXPECT_EQ(searches, QStringList{"Email Address=ann@example.com"});
  EXPECT_FALSE(settings.AllowPartialMatches);
  // A miss keeps the dialog open with the message.
  TdlgFindRecord dlg(host);
  Child<QLineEdit>(dlg, "edtValue1")->setText("nobody@nowhere.org");
  messages.clear();
  dlg.btnFindClick();
  EXPECT_EQ(dlg.FindResult(), frNone);
  EXPECT_EQ(messages, QStringList{"No record could be found that matched your search query."});
}

}  // namespace
}  // namespace qvt::test
