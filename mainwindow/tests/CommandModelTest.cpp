#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include "foundation/IniFile.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActivityRecord.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "platform/Clock.h"
#include "tableengine/sql/LORNEXGridDataSet.h"

namespace {

// The program's window with its action list, switched through its mode tree.
class CommandModelTest : public MemberGridTest {
protected:
  void TearDown() override {
    SetHistoryGridsPanelHook({});
    MemberGridTest::TearDown();
  }
  TActionList& Actions() { return window->ActionList(); }
  QAction* Act(const char* Name) {
    QAction* a = Actions().Action(Name);
    EXPECT_TRUE(a) << Name;
    return a;
  }
  // Selects the mode's node as a click in the tree does.
  void ClickMode(int Mode) {
    QTreeWidgetItem* node = FindModeNode(*window->ModeTree(), Mode);
    ASSERT_TRUE(node) << Mode;
    window->ModeTree()->setCurrentItem(node);
    ASSERT_EQ(window->GetCurrentMode(), Mode);
  }
  // Every action shows what the rules give for the window's state now.
  void ExpectActionsFollowTheRules(int Mode) {
    TActionChanges expected = ActionListUpdateRules(window->ActionState());
    MergeActionChanges(expected, FileMenuRules(window->ActionState()));
    for (const auto& [name, change] : expected) {
      QAction* a = Actions().Action(name);
      if (!a) continue;  // toolbars of the ribbon
      SCOPED_TRACE(QString("mode %1: %2").arg(Mode).arg(name).toStdString());
      if (change.Visible) { EXPECT_EQ(a->isVisible(), *change.Visible); }
      if (change.Checked) { EXPECT_EQ(a->isChecked(), *change.Checked); }
      if (change.Caption) { EXPECT_EQ(a->text(), *change.Caption); }
      if (change.Enabled) {
        EXPECT_EQ(Actions().RuleEnabled(name), *change.Enabled);
        EXPECT_EQ(a->isEnabled(), *change.Enabled && Actions().HasHandler(name));
      }
    }
  }
  void SelectRows(std::initializer_list<int> Rows) {
    Grid()->clearSelection();
    for (int r : Rows)
      Grid()->selectionModel()->select(Grid()->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(*Rows.begin(), 0), QItemSelectionModel::NoUpdate);
    window->ActionListUpdate();
  }
};

TEST_F(CommandModelTest, EveryCommandIsOneActionOfTheListWithItsName) {
  StartProgramWindow();
  EXPECT_EQ(Actions().Actions().size(), 187);
  QSet<QString> names;
  for (QAction* a : Actions().Actions()) {
    names.insert(a->objectName());
    EXPECT_EQ(window->findChild<QAction*>(a->objectName()), a);
  }
  EXPECT_EQ(names.size(), 187);
  // The state of creation, before the first update.
  QWidget host;
  TActionList fresh(&host);
  EXPECT_FALSE(fresh.Action("actNewSMS")->isVisible());
  EXPECT_FALSE(fresh.Action("actPrintHistory")->isVisible());
  EXPECT_FALSE(fresh.RuleEnabled("actHistoryDelete"));
  EXPECT_TRUE(fresh.Action("actVacationLogTurnOn")->isChecked());
  EXPECT_TRUE(fresh.Action("actEditMember")->isVisible());
}

TEST_F(CommandModelTest, SwitchingViewsThroughTheModeTreeChangesTheActionsAsTheRulesSay) {
  StartProgramWindow();
  for (int mode : {0, 3, 4, 5, 6, 8, 9, 13, 18, 12, 20, 21, 22, 23, 24, 1}) {
    ClickMode(mode);
    ExpectActionsFollowTheRules(mode);
  }
  // A few by name: the alphabet command in All Members and Groups.
  ClickMode(3);
  EXPECT_TRUE(Act("actShowAlphabetToolbar")->isChecked());
  EXPECT_FALSE(Act("actShowAlphabetToolbar")->isEnabled());
  EXPECT_TRUE(Act("actPrintMember")->isVisible());
  EXPECT_FALSE(Act("actGroupPanelPosition")->isVisible());
  ClickMode(4);
  EXPECT_FALSE(Act("actShowAlphabetToolbar")->isChecked());
  EXPECT_TRUE(Act("actShowAlphabetToolbar")->isEnabled());
  EXPECT_TRUE(Act("actGroupPanelPosition")->isVisible());
  Act("actShowAlphabetToolbar")->trigger();
  EXPECT_TRUE(Act("actShowAlphabetToolbar")->isChecked());
  EXPECT_TRUE(window->findChild<QWidget*>("tbrAlphabet2")->isVisible());
  // The File menu in the statistics parent: graph entries shown, disabled.
  ClickMode(20);
  EXPECT_TRUE(Act("actPrintStatisticsGraph")->isVisible());
  EXPECT_FALSE(Actions().RuleEnabled("actPrintStatisticsGraph"));
  EXPECT_FALSE(Actions().RuleEnabled("actPrintHeader"));
  EXPECT_FALSE(Act("actPrintMember")->isVisible());
  EXPECT_FALSE(window->findChild<QWidget*>("tbrAlphabet2")->isVisible());
  ClickMode(18);
  EXPECT_TRUE(Act("actPrintHistory")->isVisible());
  EXPECT_TRUE(Actions().RuleEnabled("actExportHistory"));
  ClickMode(0);
  EXPECT_TRUE(Act("actHomePage")->isVisible());
  EXPECT_TRUE(Act("actHomePage")->isEnabled());
  Act("actHomePage")->trigger();
  EXPECT_EQ(window->GetCurrentMode(), 0);
}

TEST_F(CommandModelTest, SelectingGridRowsCaptionsTheBlockCommandsAndShowsTheBatchCommands) {
  StartProgramWindow();
  DB().tblMain->First();
  AddMember("anna@example.com", [](TLORNEXTable& m) { m.FieldByName("SendRights")->SetAsBoolean(false); });
  AddMember("bob@mail.example.org", [](TLORNEXTable& m) {
    m.FieldByName("SendRights")->SetAsBoolean(true);
    m.FieldByName("Vacation")->SetAsBoolean(true);
  });
  window->Settings().Records().Database.AllowDuplicateEmailAddresses = true;
  ClickMode(3);
  window->UpdateDisplay(true, false);
  ASSERT_EQ(Rows(), 3);
  const QStringList emails = Emails();
  const int bob = int(emails.indexOf("bob@mail.example.org"));
  const int anna = int(emails.indexOf("anna@example.com"));
  ASSERT_GE(bob, 0);
  ASSERT_GE(anna, 0);

  SelectRows({bob});
  EXPECT_EQ(Act("actBlockMember")->text(), "Block address: bob@mail.example.org");
  EXPECT_EQ(Act("actBlockDomain")->text(), "Block domain: Mail.example.org");
  EXPECT_EQ(Act("actEmailToSelection")->text(), "Email Member...");
  EXPECT_TRUE(Act("actMemberCanSend")->isChecked());
  EXPECT_TRUE(Act("actVacationModeOn")->isChecked());
  EXPECT_FALSE(Act("actCapitalizeNames")->isVisible());
  EXPECT_FALSE(Actions().RuleEnabled("actFindDuplicates"));
  ExpectActionsFollowTheRules(3);

  SelectRows({anna});
  EXPECT_EQ(Act("actBlockMember")->text(), "Block address: anna@example.com");
  EXPECT_TRUE(Act("actMemberCannotSend")->isChecked());
  EXPECT_TRUE(Act("actVacationModeOff")->isChecked());

  SelectRows({anna, bob});
  EXPECT_EQ(Act("actBlockMember")->text(), "Block 2 selected addresses");
  EXPECT_EQ(Act("actBlockDomain")->text(), "Block domains of 2 selected members");
  EXPECT_EQ(Act("actEmailToSelection")->text(), "New Email to Selection...");
  EXPECT_TRUE(Act("actCapitalizeNames")->isVisible());
  EXPECT_TRUE(Act("actUpdateField")->isVisible());
  EXPECT_TRUE(Act("actFindDuplicates")->isVisible());
  EXPECT_TRUE(Actions().RuleEnabled("actFindDuplicates"));
  EXPECT_FALSE(Act("actMemberCanSend")->isChecked());
  EXPECT_FALSE(Act("actMemberCannotSend")->isChecked());

  Grid()->clearSelection();
  window->ActionListUpdate();
  EXPECT_EQ(Act("actBlockMember")->text(), "Block address");
  EXPECT_FALSE(Actions().RuleEnabled("actEditMember"));
}

TEST_F(CommandModelTest, TheGroupsViewsTreeDecidesTheGroupCommandsAndTheSendWording) {
  StartProgramWindow();
  const int sports = AddGroup("Sports");
  TXjvTreeNode* node = AddGroupNode("Sports", sports);
  ClickMode(4);
  window->GroupTree()->setCurrentItem(nullptr);
  window->GroupTree()->clearSelection();
  window->UpdateToolbarButtons();
  EXPECT_EQ(Act("actNewEmail")->text(), "New Email to Mailing List...");
  EXPECT_FALSE(Actions().RuleEnabled("actMergeGroups"));
  EXPECT_TRUE(Actions().RuleEnabled("actGroupsSelectAll"));
  window->GroupTree()->SetNodeChecked(node, true, true);
  window->UpdateToolbarButtons();
  EXPECT_EQ(Act("actNewEmail")->text(), "New Email to Selected Groups...");
  // A large tree enables Merge Groups without a second check mark.
  for (int i = 0; i < 30; ++i) AddGroupNode(QString("Group %1").arg(i), 1000 + i);
  window->ActionListUpdate();
  EXPECT_TRUE(Actions().RuleEnabled("actMergeGroups"));
  // The Groups view's tree is no group tree in other views.
  ClickMode(3);
  EXPECT_FALSE(Actions().RuleEnabled("actMergeGroups"));
  EXPECT_FALSE(Actions().RuleEnabled("actGroupsSelectAll"));
  EXPECT_EQ(Act("actNewEmail")->text(), "New Email to Mailing List...");
}

TEST_F(CommandModelTest, IdleUpdatesReadNoTable) {
  StartProgramWindow();
  for (int i = 0; i < 40; ++i) AddMember(QString("member%1@example.com").arg(i));
  window->Settings().Records().Engine.DBUsageProfile = 2;  // rows read a page at a time
  ClickMode(3);
  window->UpdateDisplay(true, false);
  ASSERT_FALSE(Grid()->LoadAllRecords());
  SelectRows({2});
  TLORNEXGridDataSet* data = window->MemberGrid().DataSet();
  ASSERT_TRUE(data);
  TLORNEXTable& members = *DB().tblMain;
  const QVariant record = members.FieldByName("Index")->AsVariant();
  const std::int64_t reads = data->RecordReads();
  for (int i = 0; i < 50; ++i) window->ActionListUpdate();
  EXPECT_EQ(data->RecordReads(), reads);
  // Nor did the table move.
  EXPECT_EQ(members.FieldByName("Index")->AsVariant(), record);
  EXPECT_EQ(Act("actBlockMember")->text(), "Block address: " + Emails().at(2));
}

TEST_F(CommandModelTest, ACommandWithoutItsWorkIsDisabledAndSaysSoWhenRunFromCode) {
  StartProgramWindow();
  ClickMode(3);
  SelectRows({0});
  QAction* edit = Act("actEditMember");
  EXPECT_TRUE(Actions().RuleEnabled("actEditMember"));
  EXPECT_FALSE(Actions().HasHandler("actEditMember"));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(edit->toolTip().endsWith("(not available yet)")) << edit->toolTip().toStdString();
  {
    MessageRecorder boxes;
    log.clear();
    Actions().Execute("actEditMember");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.kinds[0], TMessageKind::Error);
    EXPECT_TRUE(boxes.texts[0].contains("Edit Member...")) << boxes.texts[0].toStdString();
  }
  EXPECT_TRUE(log.contains("ActionList: Not available yet: actEditMember")) << log.join("\n").toStdString();
  // With its work it is enabled and runs.
  int runs = 0;
  Actions().SetHandler("actEditMember", [&] { ++runs; });
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(edit->toolTip().contains("not available"));
  edit->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandModelTest, SidePanelsAreMadeWithTheirModeAndFreedWhenItIsLeft) {
  // Program runs earlier in this process install the panels' contents.
  for (const auto& set : {SetHelpPanelHook, SetSendTasksPanelHook, SetHistoryGridsPanelHook, SetStatisticsPanelHook})
    set({});
  StartProgramWindow();
  TSidePanels& panels = window->SidePanels();
  const struct {
    int Mode;
    std::function<TSidePanel*()> Panel;
    const char* Page;
  } cases[] = {
      {1, [&] { return panels.HelpPanel(); }, "tabModeHelp"},
      {8, [&] { return panels.SendingTasksPanel(); }, "tabModeSendingTasks"},
      {13, [&] { return panels.HistoryLogsPanel(); }, "tabModeHistoryGrids"},
      {23, [&] { return panels.StatisticsPanel(); }, "tabModeStatistics"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    ClickMode(3);
    log.clear();
    ResetMissingServiceReports();
    ClickMode(c.Mode);
    QPointer<TSidePanel> panel = c.Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parentWidget()->objectName(), c.Page);
    auto* label = panel->findChild<QLabel*>("lblNotBuiltYet");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().endsWith("not built yet."));
    EXPECT_EQ(log.filter("PanelHook)").size(), 1) << log.join("\n").toStdString();  // the missing content
    ClickMode(3);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(c.Panel(), nullptr);
  }
  EXPECT_EQ(window->GetSendTasksGrid(), nullptr);
}

TEST_F(CommandModelTest, AnInstalledPanelHookReplacesThePlaceholderAndGivesTheGridOfItsTable) {
  QList<int> pages;
  QPointer<QTableView> grid;
  SetHistoryGridsPanelHook([&](QWidget* parent) {
    TSidePanelContent content;
    grid = new QTableView(parent);
    grid->setObjectName("tstHistoryGrid");
    content.Widget = grid;
    content.SetPage = [&](int page) { pages.append(page); };
    content.CurrentGrid = [&]() -> QAbstractItemView* { return grid; };
    content.GridForTable = [&](const QString& table) -> QAbstractItemView* {
      return table == "tblErrors" ? grid.data() : nullptr;
    };
    return content;
  });
  StartProgramWindow();
  ClickMode(13);
  ASSERT_TRUE(grid);
  EXPECT_EQ(window->SidePanels().HistoryLogsPanel()->findChild<QLabel*>("lblNotBuiltYet"), nullptr);
  ClickMode(18);  // one panel, its page switched
  EXPECT_EQ(pages, (QList<int>{0, 5}));
  EXPECT_EQ(window->GetActiveGrid(), grid.data());
  EXPECT_EQ(window->GetHistoryGridForTable(DB().tblErrors.get()), grid.data());
  EXPECT_EQ(window->GetHistoryGridForTable(DB().tblMain.get()), nullptr);
  window->ActionListUpdate();
  EXPECT_TRUE(Actions().RuleEnabled("actGridSorting"));
  ClickMode(3);
  EXPECT_TRUE(grid.isNull());
  EXPECT_EQ(window->GetHistoryGridForTable(DB().tblErrors.get()), nullptr);
}

TEST_F(CommandModelTest, TheOptionalNodesOfTheModeTreeComeAndGo) {
  StartProgramWindow();
  QTreeWidget& tree = *window->ModeTree();
  window->SetArchivedTasksFolderVisible(true);
  window->SetArchivedTasksFolderVisible(true);
  QTreeWidgetItem* center = FindModeNode(tree, 7);
  ASSERT_TRUE(FindModeNode(tree, 11));
  EXPECT_EQ(center->child(center->childCount() - 1), FindModeNode(tree, 11));
  EXPECT_EQ(center->childCount(), 4);
  ClickMode(11);
  EXPECT_NE(window->SidePanels().SendingTasksPanel(), nullptr);
  window->SetArchivedTasksFolderVisible(false);
  EXPECT_EQ(FindModeNode(tree, 11), nullptr);
  EXPECT_EQ(window->GetCurrentMode(), 7);  // the parent's view instead

  window->Settings().Records().OptIn.UnsubscribeDoubleOptIn = true;
  window->UpdatePendingOptInFolder();
  QTreeWidgetItem* history = FindModeNode(tree, 12);
  ASSERT_TRUE(FindModeNode(tree, 14));
  EXPECT_EQ(history->indexOfChild(FindModeNode(tree, 14)) + 1, history->indexOfChild(FindModeNode(tree, 15)));
  EXPECT_EQ(FindModeNode(tree, 14)->text(0), "Pending Opt-In");
  window->Settings().Records().OptIn.UnsubscribeDoubleOptIn = false;
  window->UpdatePendingOptInFolder();
  EXPECT_EQ(FindModeNode(tree, 14), nullptr);
}

TEST_F(CommandModelTest, FirstAndLastRecordInRangeModeMoveTheTableAndFocusTheRow) {
  StartProgramWindow();
  for (int i = 0; i < 20; ++i) AddMember(QString("m%1@example.com").arg(i, 2, 10, QChar('0')));
  window->Settings().Records().Engine.DBUsageProfile = 2;
  ClickMode(3);
  window->UpdateDisplay(true, false);
  ASSERT_FALSE(Grid()->LoadAllRecords());
  const QStringList emails = Emails();
  window->pukLastClick();
  EXPECT_EQ(DB().tblMain->FieldByName("Email")->AsString(), emails.last());
  EXPECT_EQ(Grid()->currentIndex().row(), emails.size() - 1);
  window->pukFirstClick();
  EXPECT_EQ(DB().tblMain->FieldByName("Email")->AsString(), emails.first());
  EXPECT_EQ(Grid()->currentIndex().row(), 0);
  EXPECT_EQ(window->ActivityRecord().LastCode(), "GS");
}

TEST_F(CommandModelTest, TheUserRecordReportsAMemberFoundOrNone) {
  StartProgramWindow();
  TSmtpAddress example;
  example.Email = kExample;
  QString text;
  // Hidden by the filter: the search is made without it, and it comes back.
  DB().tblMain->SetFilter("Email = 'nobody'");
  DB().tblMain->SetFiltered(true);
  window->GenerateUserRecord(example, QString(), text);
  EXPECT_TRUE(DB().tblMain->Filtered());
  EXPECT_FALSE(text.isEmpty());
  EXPECT_FALSE(text.startsWith("No records")) << text.toStdString();
  TSmtpAddress stranger;
  stranger.Email = "stranger@example.net";
  window->GenerateUserRecord(stranger, QString(), text);
  EXPECT_EQ(text, "No records were found for the address, stranger@example.net, in the mailing list.");
  window->GenerateUserRecord(TSmtpAddress{}, QString(), text);
  EXPECT_EQ(text, "");
}

TEST_F(CommandModelTest, TheEmailSoftwareChoiceCaptionsItsCommands) {
  StartProgramWindow();
  window->SetEmailSoftware(0);
  EXPECT_FALSE(Act("actAddFromAddressBook")->isVisible());
  EXPECT_FALSE(Act("actAddFromOutlook")->isVisible());
  EXPECT_FALSE(Act("actAddMemberToContacts")->isVisible());
  window->SetEmailSoftware(3);
  EXPECT_TRUE(Act("actAddFromAddressBook")->isVisible());
  EXPECT_EQ(Act("actAddFromAddressBook")->text(), "Add from Windows Address Book...");
  EXPECT_EQ(Act("actAddFromOutlook")->text(), "Add from OE");
  window->SetEmailSoftware(1);
  EXPECT_TRUE(Act("actAddMemberToContacts")->isVisible());
  EXPECT_TRUE(Act("actSyncWithOutlook")->isVisible());
  EXPECT_EQ(window->EmailSoftware(), 1);
}

TEST_F(CommandModelTest, TheQuickButtonFlagsAreStoredAndReadBack) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[Defaults]\nEnabledQuickButtons=101\n");
  Start();
  EXPECT_EQ(window->GetQuickButtonFlags(), "101000000000000000000");
  window->SetQuickButtonFlags("");
  EXPECT_EQ(window->GetQuickButtonFlags(), "101000000000000000000");
  window->SetQuickButtonFlags("0000011");
  window->SaveEntries();
  TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Defaults", "EnabledQuickButtons", ""), "000001100000000000000");
}

TEST_F(CommandModelTest, NoQuickButtonValueStaysEmpty) {
  ReturningUser();
  Start();
  // The rows the quick-access table shows at first.
  EXPECT_EQ(window->GetQuickButtonFlags(), "100000010000100001000");
  window->SaveEntries();
  TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Defaults", "EnabledQuickButtons", "<none>").trimmed(), "");
}

TEST_F(CommandModelTest, TheColumnCommandsShowAndHideColumns) {
  QPointer<QTableView> history;
  QStandardItemModel rows(2, 3);
  SetHistoryGridsPanelHook([&](QWidget* parent) {
    TSidePanelContent content;
    history = new QTableView(parent);
    history->setModel(&rows);
    content.Widget = history;
    content.CurrentGrid = [&]() -> QAbstractItemView* { return history; };
    return content;
  });
  StartProgramWindow();
  ClickMode(3);
  TMemberGrid& grid = window->MemberGrid();
  const bool tagged = grid.IsTaggedColumnShown();
  window->tbiShowCheckedClick();
  EXPECT_EQ(grid.IsTaggedColumnShown(), !tagged);
  window->tbiShowCheckedClick();
  EXPECT_EQ(grid.IsTaggedColumnShown(), tagged);

  TGridColumn* receipts = Grid()->ColumnByName("dxgMainReadReceiptCount");
  int receiptsIndex = -1;
  for (int i = 0; i < Grid()->ColumnCount(); ++i)
    if (Grid()->Column(i) == receipts) receiptsIndex = i;
  ASSERT_GE(receiptsIndex, 0);
  const bool shown = receipts->Visible();
  {
    MessageRecorder boxes;
    window->Settings().Records().Tracking.AutomaticallyProcessReadReceipts = false;
    window->ToggleMemberColumn(receiptsIndex);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("You have not enabled the message tracking options"));
    EXPECT_EQ(receipts->Visible(), !shown);
    window->Settings().Records().Tracking.AutomaticallyProcessReadReceipts = true;
    window->ToggleMemberColumn(receiptsIndex);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(receipts->Visible(), shown);
  }
  const int before = beeps;
  window->ToggleMemberColumn(Grid()->ColumnCount());
  window->ToggleOtherGridColumn(0);  // the member view has no other grid
  EXPECT_EQ(beeps, before + 2);

  window->tbpAutoFitColumnsClick();
  EXPECT_TRUE(grid.AutoFitColumns());
  window->tbpAutoFitColumnsClick();
  EXPECT_FALSE(grid.AutoFitColumns());

  ClickMode(16);
  ASSERT_TRUE(history);
  window->ToggleOtherGridColumn(1);
  EXPECT_TRUE(history->isColumnHidden(1));
  window->ToggleOtherGridColumn(1);
  EXPECT_FALSE(history->isColumnHidden(1));
  window->ToggleOtherGridColumn(3);
  EXPECT_EQ(beeps, before + 3);
}

TEST_F(CommandModelTest, ScreenshotOfTheMemberView) {
  StartProgramWindow();
  AddMember("anna@example.com");
  AddMember("bob@example.org");
  ClickMode(3);
  window->UpdateDisplay(true, false);
  SelectRows({0, 1});
  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-member-view.png"), "PNG"));
  // A panel whose content is not built yet says so.
  ClickMode(23);
  ASSERT_TRUE(window->grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-statistics-panel.png"), "PNG"));
}

// The pause after the user's last action, on a clock the test moves.
TEST(ActivityRecord, ThePauseRunsFromTheLastActionAndCanBeEnded) {
  TFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
  SetClock(&clock);
  int pause = 30;
  QStringList lines;
  SetDebugLogEntryHook([&](const QString& tag, const QString& text, bool) { lines << tag + ": " + text; });
  TActivityRecord record([&] { return pause; });
  EXPECT_FALSE(record.IsWithinActivityPause());
  record.SetLastUsageTime("GS");
  EXPECT_EQ(lines.last(), "SetLastUsageTime: Action: GS");
  EXPECT_FALSE(record.IsWithinActivityPause());  // strictly after the action
  clock.Set(clock.Now().addMSecs(1));
  EXPECT_TRUE(record.IsWithinActivityPause());
  clock.Set(clock.Now().addSecs(29));
  EXPECT_TRUE(record.IsWithinActivityPause());
  clock.Set(clock.Now().addMSecs(999));
  EXPECT_FALSE(record.IsWithinActivityPause());  // the end is outside
  record.SetLastUsageTime("MC");
  clock.Set(clock.Now().addSecs(1));
  pause = 0;
  EXPECT_FALSE(record.IsWithinActivityPause());
  pause = 30;
  EXPECT_TRUE(record.IsWithinActivityPause());
  record.ResetActivityPause();
  EXPECT_FALSE(record.IsWithinActivityPause());
  SetDebugLogEntryHook({});
  SetClock(nullptr);
}

}  // namespace
