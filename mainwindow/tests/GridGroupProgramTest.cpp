/*
 * Drives the grid and group commands in the whole program, started through RunProgramUntilShown,
 * rather than in a window built by a fixture. The callback fills the database, runs the commands
 * and stores what it sees in local variables, which are checked once the program has ended.
 * Windows that a command opens are handled by WhenShown, so the handler is always set up before
 * the command that opens the window. The second test runs the program twice to see that the group
 * panel's place and size are carried over.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "testsupport/DialogTestSupport.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/memberdb/dlgGroupFind.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

namespace qvt::test {
namespace {

// The grid and group commands in the running program over a fresh home.
class GridGroupProgramTest : public MainWindowTest {
protected:
  static TdmML& Database() { return *dmML()->MemberDatabase(); }
  // Adds a member that belongs to no group yet; Join does that separately. The Index is read after
  // Post, when the record has been stored, and is what Join needs to find the member.
  static int AddMember(const QString& Email, const QString& First, const QString& Last) {
    TLORNEXTable& m = *Database().tblMain;
    m.SetFiltered(false);
    m.Append();
    m.FieldByName("Email")->SetAsString(Email);
    m.FieldByName("FirstName")->SetAsString(First);
    m.FieldByName("LastName")->SetAsString(Last);
    m.FieldByName("FullName")->SetAsString(First + " " + Last);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  static void Join(int Member, int Group) {
    EXPECT_EQ(AddUserToGroup(Database(), true, Member, Group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  // The addresses in the grid, sorted, so that the grid's own order does not matter to the checks.
  // The model hands out its rows in portions, and without fetching until none are left a long list
  // would be cut short.
  static QStringList Shown(Tfrmmain& Window) {
    TXDataGrid* grid = Window.MemberGridView();
    QAbstractItemModel* model = grid->model();
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    const int column = grid->ColumnByName("dxgMainEmail")->ModelColumn;
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    out.sort();
    return out;
  }
  // Reads the address from the focused row whichever column has the focus. Without a focused row
  // the result is an empty string.
  static QString Focused(Tfrmmain& Window) {
    TXDataGrid* grid = Window.MemberGridView();
    return grid->currentIndex().siblingAtColumn(grid->ColumnByName("dxgMainEmail")->ModelColumn).data().toString();
  }
  // Goes through the entries in menu order and descends into submenus as it meets them. An entry
  // with a submenu is searched but never returned itself, even if its own caption matches.
  static QAction* Item(QMenu* Menu, const QString& Caption) {
    for (QAction* a : Menu->actions()) {
      if (a->menu()) {
        if (QAction* inner = Item(a->menu(), Caption)) return inner;
      } else if (a->text() == Caption) {
        return a;
      }
    }
    return nullptr;
  }
  // Looks the menu up by name and reports a missing caption as a test failure, but still returns
  // null then.
  static QAction* Item(Tfrmmain& Window, const char* Menu, const QString& Caption) {
    QAction* item = Item(Window.Ribbon().Menu(QLatin1String(Menu)), Caption);
    EXPECT_NE(item, nullptr) << Menu << " " << Caption.toStdString();
    return item;
  }
  // Gives the first node with exactly this text, or null.
  static TXjvTreeNode* Node(Tfrmmain& Window, const QString& Name) {
    for (TXjvTreeNode* n : Window.GroupTree()->AllNodes())
      if (n->Text() == Name) return n;
    return nullptr;
  }
};

TEST_F(GridGroupProgramTest, FindLettersGroupsHistoryAndPaste) {
  QStringList edited, withoutHandler, sendGroupsShown, pasted;
  QString boxAfterFind, letterM, historyView, pdfTitle, foundGroup;
  QStringList optionTabs, unexpected, missTexts;
  QString historyByAddress;
  bool addressInBox = false;
  // The starting values are ones the checks at the end reject, so a callback that stops early
  // cannot pass: an ASSERT inside the lambda only leaves the lambda, not the test.
  int historyMode = -1, greyNodes = -1, nodes = -1;
  bool sendOpened = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageAnswers answers;
    // Tennis stays without members. It is the third node for the Skip All check and must add
    // nobody to the Email Group result.
    const int chess = CreateGroup(Database(), false, "Chess", TGroupProperties{});
    const int golf = CreateGroup(Database(), false, "Golf", TGroupProperties{});
    CreateGroup(Database(), false, "Tennis", TGroupProperties{});
    // Only zed and mia are in groups. Mia is added before max, so the letter menu test can tell
    // address order from the order of entry.
    Join(AddMember("zed@example.com", "Zed", "Adams"), chess);
    Join(AddMember("mia@example.com", "Mia", "Jones"), golf);
    AddMember("kim@example.org", "Kim", "Long");
    AddMember("max@example.net", "Max", "Brown");
    AddMember("ob@example.com", "Pat", "O'Brien");
    Window.GroupPanel().Reload();
    Window.SelectMode(3, QString(), true);

    // Quick find: part of a name, then an address prefix; the box empties.
    auto* box = Window.findChild<QLineEdit*>("edtQuickFind");
    ASSERT_TRUE(box);
    // The three texts must lead to mia by last name, to kim by the start of the address, and to ob
    // by a last name with an apostrophe in it.
    for (const char* text : {"Jones", "kim@", "O'Bri"}) {
      // Set up before the key press, since Return is what opens the editor. The handler notes
      // which member was found and closes the editor again so the loop can go on.
      WhenShown<TdlgMemberEdit>([&](TdlgMemberEdit& editor) {
        edited << editor.findChild<QLineEdit*>("edtEmail")->text();
        editor.reject();
      });
      box->setText(text);
      QTest::keyClick(box, Qt::Key_Return);
      // Appended rather than assigned, so text left in the box after any of the three searches
      // shows up in the final check.
      boxAfterFind += box->text();
    }
    // A quote and a filter word are only text: nothing matches, no window opens.
    {
      // An unexpected modal window would otherwise hold up the run. Every 10 ms the timer closes
      // such a window and notes its class name, and the final check wants that list empty. It
      // lives only in this block, because later steps open windows on purpose.
      QTimer guard;
      QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
          unexpected << modal->metaObject()->className();
          modal->close();
        }
      });
      guard.start(10);
      // Emptied so that missTexts holds just the messages of this search; exactly one is expected,
      // and it must not mention an error.
      answers.texts.clear();
      box->setText("zz' OR 'a'='a");
      QTest::keyClick(box, Qt::Key_Return);
      // Gives the guard timer time for several rounds before the messages are read.
      QTest::qWait(50);
      missTexts = answers.texts;
      box->clear();
    }

    // The letter menu: "M" goes to the first address starting with m.
    Window.SelectMode(3, QString(), true);
    Window.ActionList().Execute("actQuickAlphaSelector");
    QMenu* letters = Window.Ribbon().Menu("popQuickAlpha");
    QApplication::processEvents();
    SaveScreenshot(*letters, "QvtDesk-letter-menu.png");
    letters->close();
    // The entry is triggered directly after the menu has been closed. Both mia and max start with
    // "m"; max is expected because it sorts first.
    Item(Window, "popQuickAlpha", "M")->trigger();
    letterM = Focused(Window);

    // Email Group: two checked groups shown, then the send window (a test
    // sender and the plain editor control).
    TSendingProfile profile;
    profile.Clear();
    profile.SendingMethod = 8;
    profile.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    SendingProfiles().AdminProfileID = profile.ID;
    // Has the send window create a plain text editor control, owned by the parent widget it is
    // given.
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    Window.GoToMode(4);
    // Checks left over in the tree would add further groups to the mailing, so they are cleared
    // before Chess and Golf are checked.
    Window.GroupTree()->UncheckAll();
    Window.GroupTree()->SetCheckState(Node(Window, "Chess"), 1);
    Window.GroupTree()->SetCheckState(Node(Window, "Golf"), 1);
    WhenShown<TdlgSendMessage>([&](TdlgSendMessage& dlg) {
      sendOpened = true;
      // Read while the send window is open, which shows that the grid was already filtered to the
      // two groups by then: mia from Golf and zed from Chess.
      sendGroupsShown = Shown(Window);
      dlg.reject();
    });
    Window.ActionList().Execute("actEmailGroup");

    // Skip All greys every node.
    Window.ActionList().Execute("actGroupsSkipAll");
    nodes = int(Window.GroupTree()->AllNodes().size());
    greyNodes = 0;
    // Each comparison counts as 0 or 1, so the sum is the number of nodes in state 2, and it must
    // equal the number of all nodes.
    for (TXjvTreeNode* n : Window.GroupTree()->AllNodes()) greyNodes += Window.GroupTree()->GetNodeCheckState(n) == 2;

    // View History of the selected group.
    Window.GroupTree()->setCurrentItem(Node(Window, "Golf"));
    Window.ActionList().Execute("actGroupHistory");
    historyMode = Window.GetCurrentMode();
    // If the box is missing, the text stays empty and the check after the run fails, instead of
    // the program crashing here.
    if (auto* view = Window.findChild<QComboBox*>("cmbHistory")) historyView = view->currentText();
    // By address: the view "Find Email or Domain" with the address in its box.
    Window.ShowGroupHistory("mia@example.com", true);
    if (auto* view = Window.findChild<QComboBox*>("cmbHistory")) historyByAddress = view->currentText();
    for (QLineEdit* edit : Window.findChildren<QLineEdit*>())
      if (edit->text() == "mia@example.com") addressInBox = true;

    // Alt+R in a statistics view: the PDF settings.
    Window.GoToMode(21);
    QApplication::processEvents();
    // Find Group over the statistics group grid: a partial name, whatever its case.
    WhenShown<TdlgGroupFind>([](TdlgGroupFind& dlg) {
      dlg.cmbSearchText->setCurrentText("GOL");
      dlg.chkAllowPartialMatches->setChecked(true);
      QTest::mouseClick(dlg.btnFind, Qt::LeftButton);
    });
    Window.ActionList().Execute("actGroupsFindGroup");
    // The current row may have its focus in another column, so the name is taken from column 1 of
    // that row.
    if (QAbstractItemView* grid = Window.GetGroupGrid(false)) foundGroup = grid->currentIndex().siblingAtColumn(1).data().toString();
    // Group Options: the Options window with its Groups page alone.
    WhenShown<TdlgOptions>([&](TdlgOptions& dlg) {
      // The count includes hidden tabs, so each page is asked whether it is visible. Only the
      // Groups page may remain.
      for (int i = 0; i < dlg.PageControl()->count(); ++i)
        if (dlg.PageControl()->isTabVisible(i)) optionTabs << dlg.PageControl()->tabText(i);
      dlg.reject();
    });
    Window.ActionList().Execute("actGroupList");
    WhenShown<QDialog>([&](QDialog& dlg) {
      pdfTitle = dlg.windowTitle();
      dlg.reject();
    });
    // The shortcut is checked as text and the action is triggered directly, so the result does not
    // depend on which widget has the keyboard focus.
    QAction* pdf = Window.findChild<QAction*>("actPDFProperties");
    EXPECT_EQ(pdf->shortcut().toString(), "Alt+R");
    pdf->trigger();

    // Paste Addresses as Selection: exactly the three members.
    QApplication::clipboard()->setText("zed@example.com\r\nKim <kim@example.org>\nmax@example.net\nnot an address");
    Item(Window, "popDisplayMode", "Paste Addresses as Selection")->trigger();
    pasted = Shown(Window);

    for (const char* name : {"actQuickFind", "actFindMember", "actQuickAlphaSelector", "actGroupPanelPosition",
                             "actEmailGroup", "actGroupHistory", "actGroupList", "actGroupsSkipAll",
                             "actGroupsFindGroup", "actPDFProperties"})
      if (!Window.ActionList().HasHandler(name)) withoutHandler << name;
    // A disabled item is not enough to count as missing, since some are disabled because of the
    // focused member. It is listed only if its tooltip also says that it is not available.
    for (const char* caption : {"Checked", "Unchecked", "Toggle checkboxes", "Uncheck all members", "Check all members",
                                "Show Only Checked Members", "Invert the Displayed List"})
      if (!Item(Window, "popRightClick", caption)->isEnabled() && Item(Window, "popRightClick", caption)->toolTip().contains("not available"))
        withoutHandler << caption;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(edited, (QStringList{"mia@example.com", "kim@example.org", "ob@example.com"}));
  EXPECT_EQ(unexpected, QStringList());
  EXPECT_EQ(missTexts.size(), 1) << missTexts.join("\n").toStdString();
  EXPECT_FALSE(missTexts.join("").contains("error", Qt::CaseInsensitive)) << missTexts.join("\n").toStdString();
  EXPECT_EQ(boxAfterFind, "");
  EXPECT_EQ(letterM, "max@example.net");
  EXPECT_TRUE(sendOpened);
  EXPECT_EQ(sendGroupsShown, (QStringList{"mia@example.com", "zed@example.com"}));
  EXPECT_GE(nodes, 3);
  EXPECT_EQ(greyNodes, nodes);
  EXPECT_EQ(historyMode, 19);
  EXPECT_EQ(historyView, "History for Group");
  EXPECT_EQ(historyByAddress, "Find Email or Domain");
  EXPECT_TRUE(addressInBox);
  EXPECT_FALSE(pdfTitle.isEmpty());
  EXPECT_EQ(foundGroup, "Golf");
  EXPECT_EQ(optionTabs, QStringList{"Groups"});
  EXPECT_EQ(pasted, (QStringList{"kim@example.org", "max@example.net", "zed@example.com"}));
  EXPECT_EQ(withoutHandler, QStringList());
}

// Two runs share one home: the first sizes the panel on top and then docks it on the left, the
// second only reads what was restored.
TEST_F(GridGroupProgramTest, TheGroupPanelsPlaceAndSizeSurviveARestart) {
  int firstHeight = -1;
  bool onLeftAfterRestart = false, horizontalAfterRestart = false;
  int savedHeightAfterRestart = -1;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              Window.GoToMode(4);
              Item(Window, "popGroupPanelPosition", "On Top")->trigger();
              auto* split = Window.findChild<QSplitter*>("splGroups");
              split->setSizes({170, split->height() - 170});
              QApplication::processEvents();
              // Measured before the switch to the left, where the height no longer depends on the
              // splitter. It confirms that the splitter really gave the panel 170.
              firstHeight = Window.findChild<QWidget*>("pnlGroups")->height();
              Item(Window, "popGroupPanelPosition", "On Left")->trigger();
            }),
            0);
  // The height must come back as 170 although the program ended with the panel on the left, so it
  // is stored independently of the current docking.
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              onLeftAfterRestart = Window.GroupPanel().IsGroupPanelOnLeft();
              horizontalAfterRestart = Window.findChild<QSplitter*>("splGroups")->orientation() == Qt::Horizontal;
              savedHeightAfterRestart = Window.GroupPanel().SavedHeight();
            }),
            0);
  EXPECT_EQ(firstHeight, 170);
  EXPECT_TRUE(onLeftAfterRestart);
  EXPECT_TRUE(horizontalAfterRestart);
  EXPECT_EQ(savedHeightAfterRestart, 170);
}

}  // namespace
}  // namespace qvt::test
