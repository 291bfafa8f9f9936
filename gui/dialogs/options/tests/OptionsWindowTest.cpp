/*
 * Drives the real options dialog through its widgets, looked up by object name, and checks what
 * they show, what lands in the settings records and what changes in the group table of a test
 * database. Open() loads the records into a model, builds the dialog over both and shows it, so a
 * test sets its records before that call. OK is expected to store into the records and reach the
 * counted commit, while Cancel must leave both alone. Message boxes and child dialogs are answered
 * by helpers put in place before the click that raises them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "dialogs/options/OptionsModel.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/memberdb/GroupEditorServices.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "incoming/RetrievalAccounts.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// The program around the window: real accounts and the database's group
// checks; the commit is counted (the model has replaced the records).
class TWindowTestServices : public TOptionsServices {
public:
  // Points at the member itself, so an account that a test adds to it is seen here without another
  // step.
  const TRetrievalAccounts* RetrievalAccounts() const override { return &accounts; }
  // Dereferences dm, so it can only run after SetUp has filled that pointer in.
  bool CheckGroupText(QString& Text, bool AllowAllGroups, bool AllowSeveral) override {
    return CheckGroupSupported_GroupsText(*dm, Text, AllowAllGroups, AllowSeveral, false);
  }
  // Notes the codes in call order instead of applying them; last() gives the latest one.
  void SetEmailSoftware(int Code) override { software << Code; }
  void CommitOptions(const TOptionsStoreResult&) override { ++commits; }

  // Borrowed from the fixture, which owns the database module.
  TdmML* dm = nullptr;
  TRetrievalAccounts accounts;
  QList<int> software;
  int commits = 0;
};

class OptionsWindowTest : public MemberListTest {
protected:
  // The base SetUp comes first, because the folder and dm used below belong to it.
  void SetUp() override {
    MemberListTest::SetUp();
    SetDatabaseSettings(Folder() + "/", true);
    // Shared outside the fixture, so it is reset here to keep one test's settings from reaching
    // the next.
    GroupEditSettings() = {};
    services.dm = dm.get();
    // The hook captures this fixture, so TearDown has to clear it before the fixture goes away.
    SetHasEnabledPopAccountHook([this] { return services.accounts.HasEnabledPopAccount(); });
    records.Flags.EmailSoftware = 5;
    records.Database.DefaultGroup = "Club";
    records.Flags.DefaultToAddress = TSmtpAddress{"List", "list@example.com"};
    // The ID is kept because it still finds the group after a rename.
    club = AddGroup("Club");
    AddGroup("Sales");
  }
  // The dialog goes before the model it was built on. Without the explicit resets both would live
  // on until the fixture's members are destroyed, which is after the base TearDown has run.
  void TearDown() override {
    dialog.reset();
    model.reset();
    SetHasEnabledPopAccountHook({});
    SetDatabaseSettings(QString(), false);
    MemberListTest::TearDown();
  }
  // Shows the dialog with show() and not exec(), so the call returns at once and the test can go
  // on to click widgets and read result() afterwards.
  TdlgOptions& Open() {
    model = std::make_unique<TOptionsModel>(services);
    model->Load(records);
    TOptionsWindowServices window;
    window.Database = [this] { return dm.get(); };
    // Writes straight into the records, past the model and without waiting for OK.
    window.SetAllowSubGroups = [this](bool Allow) { records.Database.AllowSubGroups = Allow; };
    dialog = std::make_unique<TdlgOptions>(*model, records, std::move(window));
    dialog->show();
    QApplication::processEvents();
    return *dialog;
  }
  // Uses EXPECT_NE because the ASSERT macros need a function that returns void. A wrong name is
  // therefore reported here, with the name, and the caller still gets the null pointer.
  template <class T>
  T* Child(const char* name) {
    T* c = dialog->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Keeps the order in which AllNodes() yields the nodes; the comparison with "Club", "Sales"
  // depends on it.
  QStringList GroupsInTree() {
    QStringList names;
    for (TXjvTreeNode* n : Child<TXjvCheckTreeView>("trvGroups")->AllNodes()) names << n->Text();
    return names;
  }
  // Events are processed between the page change and the picture, so that the new page is laid out
  // before it is saved.
  void Shot(TOptionsPage page, const char* name) {
    dialog->SetActivePage(page);
    QApplication::processEvents();
    SaveScreenshot(*dialog, name);
  }

  // Members are destroyed in reverse order, so the services and records declared here outlive the
  // model and dialog that refer to them.
  TWindowTestServices services;
  TSettingsRecords records;
  std::unique_ptr<TOptionsModel> model;
  std::unique_ptr<TdlgOptions> dialog;
  int club = 0;
};

// Ties together three views of the page list: the tab index, the object name from the page table
// and the caption.
TEST_F(OptionsWindowTest, TwelveTabsInOrderAndSinglePageMode) {
  TdlgOptions& d = Open();
  EXPECT_EQ(d.windowTitle(), "Options");
  QTabWidget* pages = Child<QTabWidget>("pgcOptions");
  ASSERT_EQ(pages->count(), kOptionsPageCount);
  EXPECT_EQ(pages->tabPosition(), QTabWidget::West);
  // Compared exactly, including the trailing blank in "Automatic Emails ".
  const QStringList captions = {"Groups",       "Email Processing", "Double Opt-In",  "Automatic Emails ",
                                "Sending Email", "ISP Limits",       "Member Sending", "Commands",
                                "Blocking",     "Delivery Failure", "Database",       "Other"};
  for (int i = 0; i < kOptionsPageCount; ++i) {
    TOptionsPage page;
    ASSERT_TRUE(OptionsPageOfIndex(i, page));
    EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(OptionsPageInfo(page).Name));
    EXPECT_EQ(pages->tabText(i), captions[i]);
    // A page not built says so; the built ones have their widgets.
    EXPECT_EQ(pages->widget(i)->findChild<QLabel*>("lblNotBuilt") == nullptr, d.Page(page) != nullptr) << i;
  }
  EXPECT_NE(d.Page(TOptionsPage::Groups), nullptr);
  EXPECT_NE(d.Page(TOptionsPage::Database), nullptr);
  EXPECT_NE(d.Page(TOptionsPage::OtherOptions), nullptr);
  EXPECT_EQ(d.ActivePage(), TOptionsPage::Groups);

  d.ShowOnlyPage(TOptionsPage::Groups);
  for (int i = 0; i < kOptionsPageCount; ++i) EXPECT_EQ(pages->isTabVisible(i), i == 0) << i;
  // Sending keeps two tabs: index 4, "Sending Email", and index 5, "ISP Limits". The other ten are
  // hidden.
  d.ShowOnlyPage(TOptionsPage::Sending);
  for (int i = 0; i < kOptionsPageCount; ++i) EXPECT_EQ(pages->isTabVisible(i), i == 4 || i == 5) << i;
  EXPECT_EQ(d.ActivePage(), TOptionsPage::Sending);
}

// Follows one group through the window: a new group appears, "Club" is renamed and then deleted,
// and after each step the tree, the combos and the model must agree with the group table.
TEST_F(OptionsWindowTest, NewEditAndDeleteGroupReachTheGroupTable) {
  // With these two and the default group, three settings name "Club", so a rename has to reach all
  // of them.
  records.MemberSending.MemberSendingDefaultGroup = "Club";
  records.MemberSending.PermittedMemberSendingGroup = "Club";
  Open();
  EXPECT_EQ(GroupsInTree(), (QStringList{"Club", "Sales"}));
  EXPECT_EQ(Child<TXjvCheckTreeViewComboBox>("cmbSubscribeDefaultGroup")->Text(), "Club");
  Shot(TOptionsPage::Groups, "dlgOptions_Groups.png");

  // New group.
  WhenShown<TdlgGroupEdit>([](TdlgGroupEdit& e) {
    QTest::keyClicks(e.edtGroupName, "Chess");
    QTest::mouseClick(e.btnOK, Qt::LeftButton);
  });
  // The handler above is registered first, so it is in place when this click brings up the edit
  // dialog.
  QTest::mouseClick(Child<QPushButton>("btnNewGroup"), Qt::LeftButton);
  EXPECT_TRUE(GroupExists(*dm, "Chess", false));
  EXPECT_TRUE(GroupsInTree().contains("Chess"));
  QStringList offered;
  for (TXjvTreeNode* n : Child<TXjvCheckTreeViewComboBox>("cmbSubscribeDefaultGroup")->GetItems()) offered << n->Text();
  EXPECT_TRUE(offered.contains("Chess"));

  // Edit without a selection, then the renamed group in the three combos' values.
  MessageAnswers boxes;
  auto* tree = Child<TXjvCheckTreeView>("trvGroups");
  // Qt keeps the current item and the selection apart, so both are cleared to have nothing chosen.
  tree->setCurrentItem(nullptr);
  tree->clearSelection();
  QTest::mouseClick(Child<QPushButton>("btnEditGroup"), Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList{"Select a group to edit."});
  tree->setCurrentItem(FindGroupNodeByID(*tree, club));
  WhenShown<TdlgGroupEdit>([](TdlgGroupEdit& e) {
    // setText() replaces the old name, where typed keys would be added to the text already in the
    // field.
    e.edtGroupName->setText("Chessclub");
    QTest::mouseClick(e.btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>("btnEditGroup"), Qt::LeftButton);
  EXPECT_EQ(GetGroupName(*dm->tblGroups, club, false), "Chessclub");
  EXPECT_EQ(Child<TXjvCheckTreeViewComboBox>("cmbSubscribeDefaultGroup")->Text(), "Chessclub");
  // The model is checked before OK: the rename is already in its values, while the records are
  // stored later.
  EXPECT_EQ(model->Values().MemberSending.DefaultGroup, "Chessclub");
  EXPECT_EQ(model->Values().MemberSending.PermittedGroup, "Chessclub");

  // Delete the checked group: the combos that named it fall back to the first group.
  for (TXjvTreeNode* n : tree->AllNodes()) tree->SetChecked(n, n->Text() == "Chessclub");
  WhenShown<TdlgGroupDelete>([](TdlgGroupDelete& g) { QTest::mouseClick(g.btnok, Qt::LeftButton); });
  QTest::mouseClick(Child<QPushButton>("btnDeleteGroup"), Qt::LeftButton);
  EXPECT_FALSE(GroupExists(*dm, "Chessclub", false));
  EXPECT_FALSE(GroupsInTree().contains("Chessclub"));
  const QString fallback = Child<TXjvCheckTreeViewComboBox>("cmbSubscribeDefaultGroup")->Text();
  // "Chess" and "Sales" are the groups left, and the test accepts either, so it doesn't depend on
  // which comes first.
  EXPECT_TRUE(fallback == "Chess" || fallback == "Sales") << fallback.toStdString();
  EXPECT_EQ(model->Values().MemberSending.DefaultGroup, fallback);

  // OK stores the default group.
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(records.Database.DefaultGroup, fallback);
  EXPECT_EQ(services.commits, 1);
}

TEST_F(OptionsWindowTest, PromptForAGroupFallsBackToTheErrorListWithAnEnabledPopAccount) {
  TRetrievalAccount pop;
  // The hook set in SetUp asks this same account list whether a POP account is enabled.
  pop.AccountType = kPopAccount;
  pop.Pop.Host = "pop.example.com";
  services.accounts.Add(pop);
  records.Database.WrongGroupWhenSubscribe = 0;
  Open();
  // Has to exist before the choice is made, since the index change itself raises the warning,
  // ahead of OK.
  MessageAnswers boxes;
  auto* combo = Child<QComboBox>("cmbSubscribeInvalidGroup");
  EXPECT_EQ(combo->currentText(), "Add contact to the default group");
  combo->setCurrentIndex(2);  // "Prompt for a group"
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("Confirmation when an invalid group is specified is not possible"));
  EXPECT_EQ(combo->currentText(), "Add subscribe to the Error List");
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  // The record began at 0, index 2 was picked and refused, and the combo fell back to the Error
  // List entry, stored as 1.
  EXPECT_EQ(records.Database.WrongGroupWhenSubscribe, 1);
}

TEST_F(OptionsWindowTest, TheDuplicatesBoxDisablesOnlySendOnceAndOKTellsOfTheRestart) {
  records.Database.AllowDuplicateEmailAddresses = true;
  records.Database.SendToDuplicateEmailAddresses = true;
  Open();
  dialog->SetActivePage(TOptionsPage::Database);
  auto* duplicates = Child<QCheckBox>("chkAllowDuplicateEmailAddresses");
  auto* once = Child<QCheckBox>("chkDontSendToDuplicateEmailAddresses");
  EXPECT_TRUE(duplicates->isChecked());
  EXPECT_FALSE(once->isChecked());  // shown inverted
  EXPECT_TRUE(once->isEnabled());
  Shot(TOptionsPage::Database, "dlgOptions_Database.png");
  duplicates->click();
  EXPECT_FALSE(once->isEnabled());
  // Collects from here on, so the two messages below come from the OK click and not from the click
  // on the duplicates box.
  MessageAnswers boxes;
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(boxes.texts[0].startsWith("You have disabled the option that permits members with duplicate"));
  EXPECT_EQ(boxes.texts[1], "You will need to restart Quorvant for your changes to duplicate sending to take effect!");
  // Both records end up false, although only the duplicates box was clicked: with duplicates off,
  // the sending setting goes off with it.
  EXPECT_FALSE(records.Database.AllowDuplicateEmailAddresses);
  EXPECT_FALSE(records.Database.SendToDuplicateEmailAddresses);
}

TEST_F(OptionsWindowTest, ReadReceiptSettingsThatDifferShowGrayedAndOKChangesNothing) {
  // One box stands for two records, so both mixed pairs are tried. An OK that wrote a single state
  // to both, say true, would fail in the first pass, where the second record must stay false.
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first);
    records.Tracking.ReadReceipt = first;
    records.Tracking.AutomaticallyProcessReadReceipts = !first;
    Open();
    auto* box = Child<QCheckBox>("chkRequestReadReceipts");
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    if (first) Shot(TOptionsPage::OtherOptions, "dlgOptions_Other.png");
    MessageAnswers boxes;
    QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(records.Tracking.ReadReceipt, first);
    EXPECT_EQ(records.Tracking.AutomaticallyProcessReadReceipts, !first);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  }
}

TEST_F(OptionsWindowTest, CancelStoresNothingAndOKRefusesABadBackupAddressOnTheDatabasePage) {
  Open();
  dialog->SetActivePage(TOptionsPage::OtherOptions);
  Child<QCheckBox>("chkCloseToTray")->setChecked(true);
  Child<QComboBox>("cmbUISkin")->setCurrentIndex(3);
  QTest::mouseClick(Child<QPushButton>("btnCancel"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(records.Window.CloseToTray);
  EXPECT_EQ(records.Window.UIStyle2, 0);
  EXPECT_EQ(services.commits, 0);

  // Builds a new window from the same records, so the tray and skin choices cancelled above are
  // gone.
  Open();
  Child<QCheckBox>("chkBackUpToEmail_")->setChecked(true);
  Child<QLineEdit>("edtEmailBackUp_")->setText("nobody");
  MessageAnswers boxes;
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  EXPECT_EQ(boxes.texts,
            QStringList{"You have not specified a valid destination e-mail address for delivery of your back up files"});
  EXPECT_TRUE(dialog->isVisible());
  // A new window starts on Groups, so this shows that the refused OK moved to the page with the
  // bad field.
  EXPECT_EQ(dialog->ActivePage(), TOptionsPage::Database);
  Child<QLineEdit>("edtEmailBackUp_")->setText("backup@example.com");
  Child<QComboBox>("cmbUISkin")->setCurrentIndex(3);
  QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(records.BackUp.BackUpToEmail);
  EXPECT_EQ(records.BackUp.BackUpEmail, "backup@example.com");
  EXPECT_EQ(records.Window.UIStyle2, 3);
  EXPECT_EQ(services.software.last(), 5);  // the e-mail software applied again
}

TEST_F(OptionsWindowTest, CtrlAInAGroupComboTakesAllGroupsAndEscapeCancels) {
  Open();
  auto* combo = Child<TXjvCheckTreeViewComboBox>("cmbSubscribeDefaultGroup");
  // The line edit inside the combo is what receives the keys.
  QWidget* edit = combo->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(combo->Text(), "All Groups");
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  // The combo already showed "All Groups", but without OK the record keeps its old group.
  EXPECT_EQ(records.Database.DefaultGroup, "Club");
  EXPECT_EQ(services.commits, 0);
}

}  // namespace
}  // namespace qvt::test
