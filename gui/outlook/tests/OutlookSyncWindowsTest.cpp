/*
 * Tests the sync wizard and the confirmation window, alone and as parts of a whole sync run, over
 * a member database and a folder store. Modal wizards are driven by a timer armed beforehand,
 * while the confirmation is replaced by a hook that builds the dialog itself and returns whether
 * to go on. Rows sets up contacts whose statuses are known, and TableRows turns the sync table
 * into sorted text, so that a change to a group or a single row can be compared as a whole.
 * Results are read from the store, the log, the ini file and the controls.
 */
#include "outlook/sync/tests/OutlookSyncFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QContextMenuEvent>
#include <QLabel>
#include <QRadioButton>
#include <QMenu>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/outlook/SyncImages.h"
#include "gui/outlook/SyncTableModel.h"
#include "gui/outlook/dlgOutlookSyncConfirmActions.h"
#include "gui/outlook/dlgOutlookSyncWizard.h"
#include "memberdb/GroupInformationCache.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "outlook/sync/SyncConfirmRules.h"
#include "outlook/sync/OutlookSyncRun.h"

namespace {

// The screenshots' folder, made when missing.
QString Screens() {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screens/");
  QDir().mkpath(folder);
  return folder;
}

// The wizard and the confirmation over a member database and a folder store.
class OutlookSyncWindows : public OutlookSync {
protected:
  void SetUp() override {
    // The base comes first because Ini is a path in the folder it provides.
    OutlookSync::SetUp();
    Ini = Folder() + "/Settings.ini";
    InstallOutlookSyncWindowServices();
  }
  void TearDown() override {
    // A hook captures locals of its test by reference, so it must not stay installed after the
    // test ends.
    SetOutlookSyncConfirmDialogHook({});
    OutlookSync::TearDown();
  }
  // The default of 25 unique records is enough to keep the first sync box hidden; a test that
  // wants the box passes 19.
  TSyncWizardContext Context(int Unique = 25) {
    TSyncWizardContext c;
    c.DM = dm.get();
    c.DatabaseFolder = Folder();
    c.IniFileName = Ini;
    c.UniqueRecords = Unique;
    return c;
  }
  // Runs Work on the first modal window of type T once it shows.
  template <class T>
  void WhenShown(const std::function<void(T&)>& Work) {
    // Has to be armed before the window opens, since the modal call does not return until the
    // window closes. Ticks that find no modal window, or one of another type, are passed over.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, Work] {
      auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      // Stopping first keeps Work from being started again when its clicks process events or open
      // another modal window.
      timer->stop();
      timer->deleteLater();
      Work(*dlg);
    });
    timer->start(10);
  }
  // Driver receives the wizard before its modal loop starts. Clicks that need the shown window
  // therefore go through WhenShown, armed from within Driver.
  bool Wizard(const std::function<void(TdlgOutlookSyncWizard&)>& Driver) {
    TOutlookSyncRunContext c{*dm, *Actions, Env, LastSync};
    return RunOutlookSyncWizard(c, Ini, Schedule, nullptr, Driver);
  }
  // With Interactive set, the run asks the confirmation hook, and a false from the hook makes this
  // return false with nothing carried out.
  bool Run(const TOutlookSyncSettings& S, bool Interactive) {
    TOutlookSyncRunContext c{*dm, *Actions, Env, LastSync};
    return PerformOutlookSync(c, S, Interactive, true);
  }
  // Only in the list, only in the store, changed in the store, a blocked contact.
  void Rows() {
    // In the sync table a gets status 1, c and c2 get 2, g gets 4 and e gets 7. Having two
    // contacts only in the store lets a test see that a group's action reaches more than one row.
    SyncMember("a@x.com", kAfter);
    Contact(World.Env.Contacts, "c@z.com", kAfter);
    Contact(World.Env.Contacts, "c2@z.com", kAfter);
    // g is on both sides, and just its contact has the later time, so it counts as changed in the
    // store.
    SyncMember("g@t.com", kBefore);
    Contact(World.Env.Contacts, "g@t.com", kAfter);
    Contact(World.Env.Contacts, "e@v.com", kAfter);
    WriteBlockedFile(TSyncBlockedList::Header() << "e@v.com");
  }
  static TOutlookSyncSettings Synchronize() {
    TOutlookSyncSettings s;
    s.SyncAction = skSynchronize;
    s.FirstSync = false;
    return s;
  }
  template <class W>
  static W* Child(QWidget& Parent, const char* Name) {
    W* w = Parent.findChild<W*>(Name);
    EXPECT_TRUE(w) << Name;
    return w;
  }
  // "email|status|action" of the sync table.
  static QStringList TableRows(TdmOutlookSyncData& D) {
    QStringList r;
    TLORNEXTable& t = D.tblOutlookSync();
    for (t.First(); !t.Eof(); t.Next())
      r << QStringLiteral("%1|%2|%3")
               .arg(t.FieldByName("Email")->AsString().toLower())
               .arg(t.FieldByName("Status")->AsInteger())
               .arg(t.FieldByName("Action")->AsInteger());
    r.sort();
    return r;
  }

  QString Ini;
  // Zero stands for no earlier synchronization, and the wizard shows it as "Never".
  TDateTime LastSync = 0;
  TOutlookSyncSchedule Schedule;
};

TEST_F(OutlookSyncWindows, ImportAndExportSkipTheRulesPageBothWays) {
  TdlgOutlookSyncWizard w(Context());
  // Forward lists the page after each Next from page 1, Back the page after each Previous from
  // page 4. Import goes 1, 3, 4 and returns 3, 1; page 2 with the rules appears for a
  // synchronization alone. Groups tells whether the group box is offered, which an export doesn't
  // do.
  const struct {
    int Kind;
    QList<int> Forward, Back;
    bool Groups;
  } cases[] = {
      {skImport, {3, 4}, {3, 1}, true},
      {skExport, {3, 4}, {3, 1}, false},
      {skSynchronize, {2, 3, 4}, {3, 2, 1}, true},
  };
  // One wizard serves the three cases, so each must end on page 1, where the next one starts.
  for (const auto& c : cases) {
    w.SetSyncAction(c.Kind);
    w.show();
    QList<int> forward, back;
    for (int i = 0; i < c.Forward.size(); ++i) {
      QTest::mouseClick(Child<QPushButton>(w, "btnNext"), Qt::LeftButton);
      forward << w.Page();
    }
    EXPECT_TRUE(Child<QPushButton>(w, "btnFinish")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(w, "btnNext")->isVisible());
    for (int i = 0; i < c.Back.size(); ++i) {
      QTest::mouseClick(Child<QPushButton>(w, "btnPrevious"), Qt::LeftButton);
      back << w.Page();
    }
    EXPECT_EQ(forward, c.Forward) << c.Kind;
    EXPECT_EQ(back, c.Back) << c.Kind;
    // By now page 1 is showing and the box is on another page, so isVisible would be false in each
    // case. isHidden looks at the box's own flag.
    EXPECT_EQ(!Child<QWidget>(w, "cmbAddToGroup")->isHidden(), c.Groups) << c.Kind;
    EXPECT_FALSE(Child<QPushButton>(w, "btnPrevious")->isEnabled());
  }
  EXPECT_EQ(w.windowTitle(), "Outlook Contacts Synchronization (Step 1 of 4)");
}

TEST_F(OutlookSyncWindows, LeavingTheFolderPageChecksTheGroups) {
  TSyncWizardContext c = Context();
  QStringList checked;
  // The check may rewrite the group text as well as refuse it. This one records what it was given,
  // adds ",Art" and accepts a text that starts with "Sports".
  c.CheckGroups = [&](QString& Groups) {
    checked << Groups;
    Groups = Groups.trimmed() + ",Art";
    return Groups.startsWith("Sports");
  };
  c.NewGroup = [] { return QString("Sports"); };
  TdlgOutlookSyncWizard w(c);
  w.show();
  // The action was left at its default, which skips the rules page, so one click leads from page 1
  // to page 3.
  Child<QPushButton>(w, "btnNext")->click();
  ASSERT_EQ(w.Page(), 3);
  EXPECT_FALSE(Child<QPushButton>(w, "btnNewGroup")->isEnabled());
  // Until Outlook's categories are ignored, the button for a new group stays disabled.
  Child<QRadioButton>(w, "rdbIgnoreOutlookCategories")->setChecked(true);
  auto* groups = Child<TXjvCheckTreeViewComboBox>(w, "cmbAddToGroup");
  QStringList names;  // the checkable group list holds the database's groups
  for (TXjvTreeNode* node : groups->GetItems()) names << node->Text();
  EXPECT_EQ(names, QStringList({"Art", "Chess", "Sports"}));
  EXPECT_TRUE(groups->Checkboxes());
  groups->DropDown();  // the group under the mouse gives its hint
  TXjvCheckTreeView* tree = groups->Tree();
  const QPoint at = tree->visualItemRect(tree->topLevelItem(0)).center();
  // The tooltip event is sent straight to the viewport, with the centre of the first group as its
  // position, so the test needs no real hovering or delay.
  QHelpEvent tip(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &tip);
  EXPECT_FALSE(QToolTip::text().isEmpty());
  EXPECT_EQ(QToolTip::text(), GetGroupHintText(*dm, GroupInformationCache(), tree->topLevelItem(0)->text(0)));
  groups->CloseUp(false);
  Child<QPushButton>(w, "btnNewGroup")->click();  // the new group goes into the group text
  EXPECT_EQ(groups->Text(), "Sports");
  const struct {
    const char* Text;
    int Page;
  } cases[] = {{"all", 3}, {"Chess", 3}, {"Sports", 4}};
  // "all" is refused without a call to CheckGroups. "Chess" reaches it and is refused, so the page
  // stays 3. "Sports" becomes "Sports,Art", is accepted and leads to page 4.
  for (const auto& k : cases) {
    groups->SetText(k.Text);
    Child<QPushButton>(w, "btnNext")->click();
    EXPECT_EQ(w.Page(), k.Page) << k.Text;
  }
  EXPECT_EQ(checked, QStringList({"Chess", "Sports"}));
  w.btnPreviousClick(false);
  EXPECT_EQ(w.Page(), 3);  // "ALL" refused before the check
  // The text as rewritten by the check is what the settings return, not the text that was typed.
  EXPECT_EQ(w.GetSettings().AddContactsToGroup, "Sports,Art");
}

TEST_F(OutlookSyncWindows, TheFirstSyncBoxShowsForFewMembersAndTheStoredCodesFillTheLists) {
  for (int unique : {25, 19}) {
    TdlgOutlookSyncWizard w(Context(unique));
    TOutlookSyncSettings s = Synchronize();
    s.OutlookOnlyContactAction = saDeleteContact;
    s.QvtOnlyContactAction = saUpdateMember;  // not offered: the list's third entry
    s.AddContactsToGroup = "Sports";
    w.SetSettings(s);
    // The wizard is never shown here, so isVisible would be false for both counts; isVisibleTo
    // tells whether the box would appear along with the wizard. At 25 records it would not, at 19
    // it would.
    EXPECT_EQ(Child<QCheckBox>(w, "chkFirstSync")->isVisibleTo(&w), unique == 19) << unique;
    const TOutlookSyncSettings r = w.GetSettings();
    EXPECT_EQ(r.OutlookOnlyContactAction, saDeleteContact);
    EXPECT_EQ(r.QvtOnlyContactAction, saSkip);
    EXPECT_EQ(r.ContactChangedInBothAction, saUpdateMember);
    EXPECT_EQ(r.AddContactsToGroup, "Sports");
    EXPECT_FALSE(r.FirstSync);
  }
}

TEST_F(OutlookSyncWindows, AdviceSelectsItsCodesOnYesOnly) {
  TdlgOutlookSyncWizard w(Context());
  w.SetSettings(Synchronize());
  World.Answer(TMessageAnswer::No);
  w.ApplyAdvice(0);
  // After No, the action from before the advice is still selected.
  EXPECT_EQ(w.GetSettings().QvtOnlyContactAction, saAddContact);
  ASSERT_EQ(World.Boxes->texts.size(), 1);
  EXPECT_TRUE(World.Boxes->texts[0].startsWith("The following settings are recommended: "));
  World.Answer(TMessageAnswer::Yes);
  // Each triple holds the codes for contacts changed in both, only in the list and only in the
  // store, in that order. The last one, {0, 2, 1}, skips pairs changed on both sides and adds what
  // either side lacks. The single Yes set above answers all three questions.
  const QList<QList<int>> expected = {{5, 9, 1}, {6, 2, 10}, {0, 2, 1}};
  for (int i = 0; i < 3; ++i) {
    w.ApplyAdvice(i);
    const TOutlookSyncSettings r = w.GetSettings();
    EXPECT_EQ(QList<int>({r.ContactChangedInBothAction, r.QvtOnlyContactAction, r.OutlookOnlyContactAction}),
              expected[i]);
  }
}

TEST_F(OutlookSyncWindows, FinishWithBothBoxesClearSavesAndRunsNothing) {
  Rows();
  // Switched on beforehand so that the check below can see Finish switch it off.
  Schedule.AutomatedOutlookSyncEnabled = true;
  const bool result = Wizard([&](TdlgOutlookSyncWizard& w) {
    EXPECT_EQ(Child<QLabel>(w, "lblLastSync")->text(), "Last Synchronization: Never");
    WhenShown<TdlgOutlookSyncWizard>([&](TdlgOutlookSyncWizard& d) {
      EXPECT_EQ(Child<QLabel>(d, "lblLastSync")->text(), "Last Synchronization: Never");
      Child<QCheckBox>(d, "chkSyncNow")->setChecked(false);
      Child<QCheckBox>(d, "chkSyncAuto")->setChecked(false);
      Child<QPushButton>(d, "btnFinish")->click();
    });
  });
  // No run took place, so the result is false and there is no log, yet the choices were written to
  // the ini file.
  EXPECT_FALSE(result);
  EXPECT_FALSE(Schedule.AutomatedOutlookSyncEnabled);
  EXPECT_FALSE(QFile::exists(LogName()));
  TMemIniFile ini(Ini);
  EXPECT_EQ(ini.ReadString("Outlook_Synchronization", "SyncNow", ""), "False");
  EXPECT_EQ(ini.ReadString("Outlook_Synchronization", "SyncAction", ""), "0");
  EXPECT_EQ(ini.ReadString("Outlook_Synchronization", "QVTSyncDatabase", ""), dm->DatabaseFolder());
}

TEST_F(OutlookSyncWindows, WithoutTheConfirmationTheWizardRunsAutomatedAndScreenshotsItsPages) {
  Rows();
  int shots = 0;
  // Drops earlier reports, since the check of the stages below looks at each entry in the list.
  progress.clear();
  const bool result = Wizard([&](TdlgOutlookSyncWizard&) {
    WhenShown<TdlgOutlookSyncWizard>([&](TdlgOutlookSyncWizard& d) {
      d.SetSyncAction(skSynchronize);
      // A synchronization has all four pages, so three clicks on Next end on page 4, where the
      // boxes below and Finish are.
      for (int page = 1; page <= 4; ++page) {
        EXPECT_TRUE(d.grab().save(Screens() + QStringLiteral("TdlgOutlookSyncWizard-%1.png").arg(page), "PNG"));
        ++shots;
        if (page < 4) Child<QPushButton>(d, "btnNext")->click();
      }
      Child<QCheckBox>(d, "chkFirstSync")->setChecked(false);
      // Clearing this box makes the run an automated one: no hook is installed here, and the log
      // says "Automated: True".
      Child<QCheckBox>(d, "chkSyncNowConfirm")->setChecked(false);
      Child<QPushButton>(d, "btnFinish")->click();
    });
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(shots, 4);
  EXPECT_TRUE(LogLines().contains("Automated: True"));
  EXPECT_TRUE(LogLines().contains("Allow Deletion: True"));
  EXPECT_TRUE(StoreContact("a@x.com"));  // added to the store without a confirmation
  ASSERT_FALSE(progress.isEmpty());
  // The part before the first '|' has to end in " of 15)" and the whole report in "/1500".
  for (const QString& p : progress)  // the fifteen stages of a run without the confirmation
    EXPECT_TRUE(p.section('|', 0, 0).endsWith(" of 15)") && p.endsWith("/1500")) << p.toStdString();
}

TEST_F(OutlookSyncWindows, TheConfirmationChangesGroupsAndRowsAndCancelChangesNothing) {
  Rows();
  int windows = 0;
  // Called in place of the real confirmation. The checks run while the sync table is open, and the
  // returned bool decides whether the run goes on.
  SetOutlookSyncConfirmDialogHook([&](TdmOutlookSyncData& D, const TSyncConfirmRequest& R) {
    ++windows;
    TdlgOutlookSyncConfirmActions dlg;
    dlg.SetHeading(R.Kind);
    dlg.SetShowUnchanged(true);
    // Measured with the row for unchanged pairs shown. The request of a two-way run turns that row
    // off, and the panel must shrink by it.
    const int fullHeight = dlg.findChild<QWidget*>("pnlTop")->height();
    dlg.SetShowUnchanged(R.ShowUnchanged);
    EXPECT_FALSE(dlg.findChild<QWidget*>("lblAlreadySynced")->isVisibleTo(&dlg));
    EXPECT_LT(dlg.findChild<QWidget*>("pnlTop")->height(), fullHeight);
    dlg.SetSyncData(D);
    dlg.SetUpdating(true);
    dlg.SetGroupAction(ssQvtOnly, R.QvtOnlyAction);
    dlg.SetGroupAction(ssOutlookOnly, R.OutlookOnlyAction);
    dlg.SetGroupAction(ssChangedInQvt, R.ChangedInQvtAction);
    dlg.SetGroupAction(ssChangedInOutlook, R.ChangedInOutlookAction);
    dlg.SetGroupAction(ssChangedInBoth, R.ChangedInBothAction);
    dlg.SetUpdating(false);
    // c and c2 make up the two; the blocked contact is also only in the store but isn't counted
    // here.
    EXPECT_EQ(dlg.findChild<QLabel*>("lblOnlyInOutlookCount")->text(), "2");
    EXPECT_FALSE(dlg.findChild<QPushButton*>("lnkChangedInBothAction")->isEnabled());
    EXPECT_EQ(dlg.findChild<QPushButton*>("lnkOnlyInOutlookAction")->text(), "Add to Quorvant");
    // A group without rows has the neutral picture, the others their action's.
    const auto picture = [&](const char* Name) { return dlg.findChild<QLabel*>(Name)->pixmap().toImage(); };
    // The pixmaps are compared as images, pixel by pixel, because the label holds its own pixmap
    // and not the icon it came from.
    EXPECT_EQ(picture("imgChangedInBothAction"), SyncNeutralIcon().pixmap(16, 16).toImage());
    EXPECT_EQ(picture("imgOnlyInOutlookAction"), SyncActionIcon(saAddMember).pixmap(16, 16).toImage());
    dlg.show();
    EXPECT_TRUE(dlg.grab().save(Screens() + "TdlgOutlookSyncConfirmActions.png", "PNG"));

    // "Skip Contact" for the group only in the store: not the blocked row.
    dlg.lnkOnlyInQVTActionClick(ssOutlookOnly);
    QMenu* menu = dlg.PopupMenu();
    EXPECT_TRUE(menu);
    // ASSERT macros return no value and so can't be used in a lambda that returns bool; the checks
    // that must stop the hook are followed by a return instead.
    if (!menu) return false;
    // The last entry is the skip action, code 0. c and c2 change to 0, while a keeps 2 and g keeps
    // 5.
    menu->actions().last()->trigger();
    EXPECT_EQ(TableRows(D), QStringList({"a@x.com|1|2", "c2@z.com|2|0", "c@z.com|2|0", "e@v.com|7|0",
                                         "g@t.com|4|5"}));
    EXPECT_EQ(dlg.findChild<QPushButton*>("lnkOnlyInOutlookAction")->text(), "Skip Contact");

    // The grid shows the sync table itself, keyed on its "Index".
    auto* grid = dlg.findChild<TXDataGrid*>("dxgSync");
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(grid->KeyColumn(), TSyncTableModel::colIndex);
    // The row is looked up by address, so the test doesn't depend on the order of the grid.
    int blockedRow = -1;
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, TSyncTableModel::colEmail).data().toString().toLower() == "e@v.com") blockedRow = r;
    EXPECT_GE(blockedRow, 0);
    if (blockedRow < 0) return false;
    EXPECT_EQ(model->index(blockedRow, TSyncTableModel::colStatus).data().toString(), "Blocked Contact");
    EXPECT_EQ(model->index(blockedRow, TSyncTableModel::colGlyph)
                  .data(Qt::DecorationRole)
                  .value<QIcon>()
                  .pixmap(16, 16)
                  .toImage(),
              SyncStatusIcon(ssBlocked).pixmap(16, 16).toImage());

    // A right click on the blocked contact offers its own choices.
    const QPoint at = grid->visualRect(model->index(blockedRow, TSyncTableModel::colEmail)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    EXPECT_EQ(grid->FocusedNode().row(), blockedRow);
    QList<int> offered;
    for (QAction* a : dlg.PopupMenu()->actions()) offered << a->data().toInt();
    EXPECT_EQ(offered, QList<int>({1, 10, 0}));
    dlg.PopupMenu()->actions().first()->trigger();
    EXPECT_TRUE(TableRows(D).contains("e@v.com|7|1"));
    EXPECT_EQ(model->index(blockedRow, TSyncTableModel::colAction).data().toString(), "Add to QVT");

    // The "..." button of another row's action cell opens that row's menu.
    const int other = blockedRow == 0 ? 1 : 0;
    const QRect cell = grid->visualRect(model->index(other, TSyncTableModel::colAction));
    EXPECT_TRUE(cell.isValid());
    // Four pixels in from the right edge of the cell falls on its button.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(grid->FocusedNode().row(), other);
    const int status = model->index(other, TSyncTableModel::colStatus).data(TSyncTableModel::CodeRole).toInt();
    offered.clear();
    for (QAction* a : dlg.PopupMenu()->actions()) offered << a->data().toInt();
    // Which contact this row holds depends on the order, so the expected choices are worked out
    // from the row's status.
    EXPECT_EQ(offered, SyncStatusChoices(status));
    // An open popup would take the key press meant for the grid.
    dlg.PopupMenu()->hide();

    // Typing searches the addresses.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_G);
    EXPECT_EQ(model->index(grid->FocusedNode().row(), TSyncTableModel::colEmail).data().toString().toLower(),
              "g@t.com");
    dlg.reject();
    return false;  // Cancel
  });
  EXPECT_FALSE(Run(Synchronize(), true));
  // The hook ran exactly once; without this check the test could pass with none of its
  // expectations tried.
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(StoreContact("a@x.com"));  // nothing carried out
  EXPECT_FALSE(QFile::exists(LogName()));
}

TEST_F(OutlookSyncWindows, TheAcknowledgementBoxIsSetUpAgainOnTheLastPage) {
  // The test flips On while the wizard is open, to show that the wizard asks for the settings
  // again and doesn't keep its first answer.
  struct TServices : TAutomatedMessageServices {
    bool On = false;
    TAutomatedMessageSettings Settings() override {
      TAutomatedMessageSettings s;
      s.Automated.SubAcknowledgement = On;
      s.Automated.SendWelcomeMessageForUnassignedGroups = false;
      return s;
    }
  } services;
  SetAutomatedMessageServices(&services);
  TdlgOutlookSyncWizard w(Context());
  w.SetSettings(Synchronize());
  w.show();
  // With no acknowledgement switched on there is nothing to send, so the box and its label start
  // disabled.
  EXPECT_FALSE(Child<QCheckBox>(w, "chkSendAcknowledgements")->isEnabled());
  EXPECT_FALSE(Child<QLabel>(w, "lblAckOptions")->isEnabled());
  services.On = true;  // a subscribe acknowledgement applies from now on
  while (w.Page() < 4) Child<QPushButton>(w, "btnNext")->click();
  EXPECT_TRUE(Child<QCheckBox>(w, "chkSendAcknowledgements")->isEnabled());
  EXPECT_TRUE(Child<QLabel>(w, "lblAckOptions")->isEnabled());
  // services is a local of this test, so the pointer to it must be taken back before it goes out
  // of scope.
  SetAutomatedMessageServices(nullptr);
}

TEST_F(OutlookSyncWindows, TheAlreadySynchronizedGroupChangesItsLinkAndItsRows) {
  Rows();
  // d is on both sides with both times before the last synchronization, which makes it an
  // unchanged pair, status 9.
  SyncMember("d@w.com", kBefore);
  Contact(World.Env.Contacts, "d@w.com", kBefore);
  SetOutlookSyncConfirmDialogHook([&](TdmOutlookSyncData& D, const TSyncConfirmRequest& R) {
    EXPECT_TRUE(R.ShowUnchanged);  // an import lists the unchanged pairs
    TdlgOutlookSyncConfirmActions dlg;
    dlg.SetShowUnchanged(R.ShowUnchanged);
    dlg.SetSyncData(D);
    EXPECT_EQ(dlg.findChild<QLabel*>("lblAlreadySyncedCount")->text(), "1");
    dlg.lnkOnlyInQVTActionClick(ssUnchanged);
    QList<int> offered;
    for (QAction* a : dlg.PopupMenu()->actions()) offered << a->data().toInt();
    EXPECT_EQ(offered, QList<int>({6, 5, 0}));
    dlg.PopupMenu()->actions().first()->trigger();
    EXPECT_EQ(dlg.findChild<QPushButton*>("lnkAlreadySyncedAction")->text(), "Update Outlook Contact");
    EXPECT_TRUE(TableRows(D).contains("d@w.com|9|6"));
    // In an import the member found only in the list starts with action 0, as nothing is to be
    // added to the store; changing the unchanged group must leave that alone.
    EXPECT_TRUE(TableRows(D).contains("a@x.com|1|0"));  // other groups keep theirs
    return false;
  });
  TOutlookSyncSettings s = Synchronize();
  s.SyncAction = skImport;
  EXPECT_FALSE(Run(s, true));
}

TEST_F(OutlookSyncWindows, TheConfirmationKeepsItsGridLayoutAndPlacement) {
  Rows();
  ASSERT_TRUE(Classify(TwoWay(false)));
  // Switched on before the first dialog is made and off again at the end, because the setting is
  // global and would carry over to other tests.
  SetGridLayoutsActive(true);
  {
    // The block ends this dialog's life before the files are read, so whatever it saves on closing
    // or in its destructor is on disk by then.
    TdlgOutlookSyncConfirmActions dlg;
    dlg.SetSyncData(*Sync);
    dlg.show();
    dlg.Grid()->ColumnByName("colEmail")->SetWidth(222);
    dlg.move(40, 50);
    dlg.reject();
  }
  // A column's layout has its own section, named after the grid and the column. The window's
  // placement goes to a different file, the settings ini.
  EXPECT_TRUE(TMemIniFile(GridLayoutsFileName()).SectionExists("dxgSync_colEmail"));
  EXPECT_TRUE(TMemIniFile(GetSettingsIniFilename()).SectionExists("dlgOutlookSyncConfirmActions"));
  TdlgOutlookSyncConfirmActions again;
  int asked = 0;
  // Set before show, because the placement is restored then. Returning true lets it be restored,
  // and the counter shows that the question is asked once.
  again.SetPlacementCheck([&] {
    ++asked;
    return true;
  });
  again.SetSyncData(*Sync);
  again.show();
  EXPECT_EQ(asked, 1);  // the owner's check before the placement comes back
  // 222 is the width set in the first dialog, so it can have reached this one only through the
  // saved layout.
  EXPECT_EQ(again.Grid()->ColumnByName("colEmail")->Width(), 222);
  again.reject();
  SetGridLayoutsActive(false);
}

}  // namespace
