#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/RibbonAppearance.h"
#include "mainwindow/RibbonTables.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/UIStyles.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/dmML.h"

namespace {

class RibbonTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      asked << text;
      return buttons == TMessageButtons::YesNo ? TMessageAnswer::No : TMessageAnswer::OK;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    MainWindowTest::TearDown();
  }
  void StartShown() {
    ReturningUser();
    Start();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
  }
  QStringList Captions(QMenu* Menu) {
    QStringList captions;
    for (QAction* a : Menu->actions())
      if (!a->isSeparator() && a->isVisible()) captions << a->text();
    return captions;
  }
  // The action runs a counter and its rules enable it.
  int& Counted(const QString& Name) {
    int& count = counts[Name];
    window->ActionList().SetHandler(Name, [&count] { ++count; });
    TActionChanges on;
    on[Name].Enabled = true;
    on[Name].Visible = true;
    window->ActionList().Apply(on);
    return count;
  }
  QStringList asked;
  std::map<QString, int> counts;
};

TEST_F(RibbonTest, TheRibbonFileMenuAndQuickToolbarHoldThePagesAndEntries) {
  StartShown();
  auto* ribbon = window->findChild<QTabWidget*>("tmsToolbar");
  ASSERT_TRUE(ribbon);
  QStringList pages;
  for (int i = 0; i < ribbon->count(); ++i) pages << ribbon->tabText(i);
  EXPECT_EQ(pages, QStringList({"Home", "Sending Task", "History", "Group", "Tools", "View"}));
  for (const TRibbonToolbar& t : RibbonToolbars()) EXPECT_TRUE(window->findChild<QToolBar*>(t.Name)) << t.Name;
  // A button takes the caption the table gives it, the state from its action.
  auto* member = window->findChild<QToolBar*>("tpnMember");
  QStringList texts;
  for (QToolButton* b : member->findChildren<QToolButton*>()) texts << b->text();
  EXPECT_TRUE(texts.contains("Sending"));
  EXPECT_TRUE(texts.contains("Membership"));
  auto* newDB = window->ActionList().Action("actNewDB");
  QMenu* file = window->findChild<QMenu*>("tmsFileMenu");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->actions().contains(newDB));
  EXPECT_TRUE(window->findChild<QMenu*>("mnuRecentMailingLists"));
  auto* fileButton = window->findChild<QToolButton*>("btnFileMenu");
  ASSERT_TRUE(fileButton);
  EXPECT_EQ(fileButton->text(), "File");
  EXPECT_EQ(fileButton->menu(), file);
  // Not-built commands show as the command model shows them.
  QAction* print = window->ActionList().Action("actPrintLetters");
  EXPECT_FALSE(print->isEnabled());
  EXPECT_TRUE(print->toolTip().endsWith("(not available yet)"));
  auto* quick = window->findChild<QToolBar*>("tmsQuickToolBar");
  ASSERT_TRUE(quick);
  for (const TQuickButton& row : QuickButtonRows()) EXPECT_TRUE(quick->findChild<QToolButton*>(row.Button)) << row.Button;
  EXPECT_TRUE(window->Ribbon().QuickButtonVisible(0));
  EXPECT_FALSE(window->Ribbon().QuickButtonVisible(1));

  window->resize(1024, 700);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-ribbon.png"), "PNG"));
  window->Ribbon().FileMenu()->popup(fileButton->mapToGlobal(QPoint(0, fileButton->height())));
  QCoreApplication::processEvents();
  EXPECT_TRUE(file->isVisible());
  EXPECT_TRUE(file->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-file-menu.png"), "PNG"));
  file->close();
}

TEST_F(RibbonTest, TheRecentMenusListTheOtherDatabasesAndAnEntryOpensIt) {
  StartShown();
  TdmML* db = dm->MemberDatabase();
  ASSERT_TRUE(db && db->DatabaseOpen);
  const QString other = Path("other/");
  ASSERT_TRUE(db->CreateDatabase(other, "Other List", ""));
  db->AddPathToRecentDatabasesList(other);
  db->AddPathToRecentDatabasesList(DatabaseFolder());
  ASSERT_EQ(db->RecentDatabases.Items().size(), 2);
  // Each entry shows the list's name (a folder whose information names none:
  // its last part), its folder as the hint.
  QMenu* recent = window->Ribbon().Menu("popRecentDatabase");
  emit recent->aboutToShow();
  EXPECT_EQ(Captions(recent), QStringList({"other"}));
  ASSERT_FALSE(recent->actions().isEmpty());
  EXPECT_TRUE(SameFolder(recent->actions()[0]->toolTip(), other)) << recent->actions()[0]->toolTip().toStdString();
  QMenu* file = window->Ribbon().FileMenu();
  emit file->aboutToShow();
  QMenu* sub = window->findChild<QMenu*>("mnuRecentMailingLists");
  ASSERT_EQ(Captions(sub), QStringList({"other"}));
  sub->actions()[0]->trigger();
  EXPECT_TRUE(SameFolder(dm->DatabaseFolder(), other)) << dm->DatabaseFolder().toStdString();
  emit recent->aboutToShow();
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_TRUE(SameFolder(recent->actions()[0]->toolTip(), DatabaseFolder()));
  EXPECT_NE(recent->actions()[0]->text(), DatabaseFolder());
}

TEST_F(RibbonTest, QuickButtonsFollowThePopupMenuAndSurviveARestart) {
  StartShown();
  QMenu* menu = window->Ribbon().Menu("popQuickToolbar");
  emit menu->aboutToShow();
  // SMS sending is off: no New SMS item, and its button stays hidden.
  EXPECT_FALSE(Captions(menu).contains("New SMS"));
  EXPECT_TRUE(Captions(menu).contains("New Email"));
  QAction* newEmail = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "New Email") newEmail = a;
  ASSERT_TRUE(newEmail);
  EXPECT_FALSE(newEmail->isChecked());
  newEmail->trigger();
  EXPECT_TRUE(window->Ribbon().QuickButtonVisible(1));
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == "Check Now") a->trigger();
  EXPECT_FALSE(window->Ribbon().QuickButtonVisible(0));
  window->SetQuickButtonFlags(window->GetQuickButtonFlags().replace(2, 1, u'1'));
  EXPECT_FALSE(window->Ribbon().QuickButtonVisible(2));
  window->SaveEntries();
  Stop();
  Start();
  EXPECT_FALSE(window->Ribbon().QuickButtonVisible(0));
  EXPECT_TRUE(window->Ribbon().QuickButtonVisible(1));
  EXPECT_FALSE(window->Ribbon().QuickButtonVisible(2));
  EXPECT_TRUE(window->Ribbon().QuickButtonVisible(7));
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(RibbonTest, EachStyleAppliesAndIsStoredTheCurrentOneChangesNothing) {
  StartShown();
  EXPECT_EQ(window->GetUIStyle(), 0);
  for (int style : {1, 2, 3, 4, 0, 3}) {
    window->SetUIStyle(style);
    EXPECT_EQ(window->GetUIStyle(), style);
    EXPECT_EQ(MainWindowUIStyle(), style);
  }
  QCoreApplication::processEvents();
  PaintCounter counter;
  window->Ribbon().Toolbar()->installEventFilter(&counter);
  window->SetUIStyle(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  window->SetUIStyle(2);
  QCoreApplication::processEvents();
  EXPECT_GT(counter.paints, 0);
  window->Ribbon().Toolbar()->removeEventFilter(&counter);
  // The UI Style menu names them, the current one checked.
  emit window->Ribbon().Menu("popToolbar")->aboutToShow();
  QMenu* styles = window->Ribbon().OwnItems("UI Style").value(0)->menu();
  ASSERT_TRUE(styles);
  QStringList checked;
  for (QAction* a : styles->actions())
    if (a->isChecked()) checked << a->text();
  EXPECT_EQ(Captions(styles), QStringList({"Windows White", "Windows Blue", "Office Blue", "Office Silver", "Office Black"}));
  EXPECT_EQ(checked, QStringList({"Office Blue"}));
  styles->actions()[4]->trigger();
  EXPECT_EQ(window->GetUIStyle(), 4);
  window->SaveEntries();
  EXPECT_EQ(IniValue("Settings", "UIStyle2"), "4");
  Stop();
  Start();
  EXPECT_EQ(window->GetUIStyle(), 4);
}

TEST_F(RibbonTest, TheFileButtonAndTabsAreSizedForTheScreensDpi) {
  StartShown();
  QTabWidget* pager = window->Ribbon().Toolbar();
  QToolButton* button = window->Ribbon().FileButton();
  SetupRibbonAppearance(pager, button, {}, true, 120);
  EXPECT_EQ(button->height(), 30);
  EXPECT_EQ(button->maximumHeight(), 30);
  EXPECT_EQ(pager->tabBar()->maximumHeight(), 32);
  EXPECT_EQ(button->width(), 68 - kRibbonTabSpacing + 1);
}

TEST_F(RibbonTest, KeysOfTheTableReachTheirCommandsUnlessTheFocusedControlOwnsThem) {
  StartShown();
  window->GoToMode(3);
  TXDataGrid* grid = window->MemberGridView();
  grid->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), grid);
  int& removes = Counted("actRemoveMember");
  int& news = Counted("actNewMember");
  QList<int> syncs;  // Ctrl+Alt+O runs the quick synchronization
  SetOutlookSyncHook([&](int Kind) {
    syncs << Kind;
    return true;
  });
  int& pastes = Counted("actPasteAddresses");
  QTest::keyClick(grid, Qt::Key_Delete);
  QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(removes, 2);
  QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(news, 1);
  QGuiApplication::clipboard()->setText("ann@example.com");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pastes, 1);
  QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
  SetOutlookSyncHook({});
  EXPECT_EQ(syncs, QList<int>({1}));
  // The run's dialog state ends with the view shown again; the grid takes the keys.
  window->GoToMode(3);
  grid = window->MemberGridView();
  grid->setFocus();
  const bool confirm = window->Settings().Records().Flags.ConfirmAllAutomatedActions;
  QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(window->Settings().Records().Flags.ConfirmAllAutomatedActions, confirm);
  window->SetDebugLogOn(false);
  QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(window->DebugLogOn());
  asked.clear();
  QTest::keyClick(grid, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(asked, QStringList({"Do you want to enable Direct Debug Logging?",
                                "The command \"Command List Processor\" is not available in this version yet.",
                                "No active sending tasks could be found."}));

  // F5 refreshes the view; the keys whose work is not built say so.
  log.clear();
  QTest::keyClick(grid, Qt::Key_F5);
  EXPECT_TRUE(Logged("UpdateDisplay: Start"));
  // Alt+G runs New Group, whose editor this window does not hold.
  const std::pair<std::pair<int, Qt::KeyboardModifiers>, const char*> unbuilt[] = {
      {{Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier}, "Check a Database..."},
      {{Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier}, "Import Legacy Database..."},
      {{Qt::Key_G, Qt::AltModifier}, "New Group..."},
  };
  // Ctrl+Shift+V reads the clipboard's lines as addresses.
  const QString clipboard = QApplication::clipboard()->text();
  QApplication::clipboard()->setText("no address here\nnor here");
  asked.clear();
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, QStringList({"The clipboard does not contain a selection of addresses"}));
  QApplication::clipboard()->setText(clipboard);
  for (const auto& [key, caption] : unbuilt) {
    asked.clear();
    QTest::keyClick(grid, Qt::Key(key.first), key.second);
    EXPECT_EQ(asked, QStringList({QStringLiteral("The command \"%1\" is not available in this version yet.").arg(caption)}))
        << caption;
  }

  // Ctrl+L with an empty send log says there is nothing to resend; Shift+F3
  // is "Capitalize Names..." (whose handler this window does not hold).
  asked.clear();
  QTest::keyClick(grid, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(asked, QStringList{"You do not have any messages in your send log."});
  asked.clear();
  QTest::keyClick(grid, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(asked, QStringList{"The command \"Capitalize Names\" is not available in this version yet."});

  // The folder sending utility starts with its confirmation (cancelled here).
  asked.clear();
  SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    asked << text;
    return TMessageAnswer::Cancel;
  });
  QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith("FOLDER SENDING UTILITY")) << asked[0].toStdString();
  SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
    asked << text;
    return buttons == TMessageButtons::YesNo ? TMessageAnswer::No : TMessageAnswer::OK;
  });

  // The search view's search box owns its keys.
  window->GoToMode(5);
  auto* pnlSearch = window->findChild<QWidget*>("pnlSearch");
  ASSERT_TRUE(pnlSearch);
  auto* search = new QLineEdit(pnlSearch);
  search->setObjectName("edtSearchString");
  pnlSearch->layout()->addWidget(search);
  search->setText("abc");
  search->show();
  search->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), search);
  QTest::keyClick(search, Qt::Key_Delete);
  QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(removes, 2);
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(search->text(), "abcann@example.com");  // the box pasted, at its cursor

  // Ctrl+Shift+I shows the key folders.
  QString folders;
  QTimer::singleShot(0, [&] {
    if (QWidget* dlg = QApplication::activeModalWidget()) {
      folders = dlg->objectName();
      static_cast<QDialog*>(dlg)->reject();
    }
  });
  QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(folders, "dlgKeyFolders");
}

TEST_F(RibbonTest, PopupMenusShowTheirEntriesForTheViewAndTheSelection) {
  StartShown();
  window->GoToMode(3);
  QMenu* right = window->Ribbon().Menu("popRightClick");
  ASSERT_TRUE(right);
  emit right->aboutToShow();
  QStringList captions = Captions(right);
  EXPECT_TRUE(captions.contains("Select All"));
  EXPECT_FALSE(captions.contains("Show Only Checked Members"));
  EXPECT_FALSE(captions.contains("Checkbox"));
  EXPECT_FALSE(captions.contains("Invert the Displayed List"));
  window->Settings().Records().Window.ShowCheckedColumn = true;
  window->Settings().Records().Window.ShowAdvancedMenuItems = true;
  emit right->aboutToShow();
  captions = Captions(right);
  EXPECT_TRUE(captions.contains("Show Only Checked Members"));
  EXPECT_TRUE(captions.contains("Checkbox"));
  EXPECT_TRUE(captions.contains("Invert the Displayed List"));
  // Items bound to actions show their action's caption and state.
  EXPECT_TRUE(right->actions().contains(window->ActionList().Action("actEditMember")));

  QMenu* modes = window->Ribbon().Menu("popDisplayMode");
  window->SetDebugLogOn(true);
  emit modes->aboutToShow();
  QAction* normal = window->Ribbon().OwnItems("Normal").value(0);
  QAction* off = window->Ribbon().OwnItems("Off").value(0);
  ASSERT_TRUE(normal && off);
  EXPECT_TRUE(normal->isChecked());
  EXPECT_FALSE(off->isChecked());
  EXPECT_FALSE(window->Ribbon().OwnItems("Send Now without ISP Limits").value(0)->isVisible());
  // No startable task: the start-task entry hides.
  QAction* start = nullptr;
  for (QAction* a : modes->actions())
    if (a->text() == "Start Sending Task") start = a;
  ASSERT_TRUE(start && start->menu());
  EXPECT_FALSE(start->isVisible());
  EXPECT_TRUE(start->menu()->actions().isEmpty());
  off->trigger();
  EXPECT_FALSE(window->DebugLogOn());

  QMenu* tray = window->Ribbon().Menu("popTray");
  ASSERT_TRUE(tray);
  emit tray->aboutToShow();
  EXPECT_EQ(Captions(tray), QStringList({"Open Quorvant", "New Email...", "Check for New", "Close Quorvant"}))
      << Captions(tray).join("|").toStdString();
}

TEST_F(RibbonTest, StatusTipsAndStatusBarHintsUpdateTheHint) {
  StartShown();
  window->GoToMode(3);
  QStatusTipEvent tip("Create a new mailing list database");
  QApplication::sendEvent(window.get(), &tip);
  EXPECT_EQ(window->StatusPanelText(0), " Create a new mailing list database");
  window->Progress().ShowStatusProgress(40, 100, true, false);
  auto* bar = window->findChild<QStatusBar*>("tmsStatusBar");
  ASSERT_TRUE(bar && bar->isVisible());
  QList<QLabel*> panels;
  for (QLabel* l : bar->findChildren<QLabel*>()) panels << l;
  ASSERT_GE(panels.size(), 2);
  const QPoint inPanel1 = panels[1]->geometry().center();
  QHelpEvent help(QEvent::ToolTip, inPanel1, bar->mapToGlobal(inPanel1));
  QApplication::sendEvent(bar, &help);
  EXPECT_EQ(QToolTip::text(), "Processing: 40%");
  QToolTip::hideText();
}

}  // namespace
