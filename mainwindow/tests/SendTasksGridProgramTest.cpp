#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "foundation/controls/DataGrid.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatus.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/dlgSendTaskProperties.h"
#include "tasks/SendTasksGridModel.h"
#include "tasks/rfmSendTasksGrid.h"
#include "tasks/tests/SendTaskRows.h"

namespace {

// The program as a user starts it, with sending tasks in its database, and
// its task views chosen in the mode tree.
class SendTasksGridProgramTest : public MainWindowTest {
protected:
  void TearDown() override {
    SetSendTasksPanelHook({});
    MainWindowTest::TearDown();
  }
  int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Tfrmmain* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
      if (!window || done) return;
      done = true;
      Work(*window);
      SetUserMessageHook({});
      raise(SIGTERM);
    });
    poll.start(50);
    const int result = RunProgram();
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
  static void ClickMode(Tfrmmain& Window, int Mode) {
    QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), Mode);
    ASSERT_TRUE(node) << Mode;
    Window.ModeTree()->setCurrentItem(node);
    QApplication::processEvents();
    ASSERT_EQ(Window.GetCurrentMode(), Mode);
  }
  static int AddTask(TdmML& DB, const QString& Name, int Status, int MessageType, double NextSend, int Sent) {
    const QString list = DB.DatabaseFolder() + "/" + QString(Name).remove(' ') + ".dat";
    QFile file(list);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    const int task = qvt::test::AppendSendTask(DB, Name, kAdminRoleProfileID, MakeTextXMessage(Name, "Hello", "", false),
                                               list, 400);
    EXPECT_TRUE(LocateSendTask(DB, task));
    EditRecord(*DB.tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(Status);
      t.FieldByName("MessageType")->SetAsInteger(MessageType);
      SetDateTimeField(t, "NextSend", NextSend);
      t.FieldByName("RecipientSent")->SetAsInteger(Sent);
    });
    return task;
  }
  static TrfmSendTasksGrid* Grid(Tfrmmain& Window) { return Window.findChild<TrfmSendTasksGrid*>(); }
  // The Name and Status texts of the grid's rows.
  static QStringList Rows(TrfmSendTasksGrid* Grid) {
    QStringList rows;
    if (!Grid) return rows;
    for (const TSendTasksGridRow& r : Grid->Model()->Rows())
      rows << r.Texts[stcName] + " | " + r.Texts[stcProgress] + " | " + r.Texts[stcNextSend];
    return rows;
  }
  static int StatusOf(TdmML& DB, int Task) {
    return LocateSendTask(DB, Task) ? DB.tblSendTasks->FieldByName("Status")->AsInteger() : -1;
  }
};

TEST_F(SendTasksGridProgramTest, TheTaskViewsShowTheirTasksInTheGrid) {
  bool installed = false;
  QStringList outbox, completed, automated, headings, counts;
  QString treeGrid;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetSendTasksPanelHook") installed = h.Installed;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const TDateTime now = CurrentDateTime();
    AddTask(*db, "Spring news", 0, 0, 123, 100);
    AddTask(*db, "Winter news", 5, 0, 0, 400);
    AddTask(*db, "Member later", 1, 2, now + 2, 0);
    AddTask(*db, "Member due", 1, 2, now - 1, 0);
    Window.resize(1280, 720);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    treeGrid = Window.GetSendTasksGrid() == grid->Grid() ? "the panel's grid" : "another grid";
    outbox = Rows(grid);
    headings << grid->findChild<QLabel*>("lblTaskHeading")->text();
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-SendTasksGrid-Outbox.png"), "PNG"));
    ClickMode(Window, 9);
    completed = Rows(Grid(Window));
    headings << Grid(Window)->findChild<QLabel*>("lblTaskHeading")->text();
    counts << Window.StatusPanelText(0);
    ClickMode(Window, 10);
    automated = Rows(Grid(Window));
    headings << Grid(Window)->findChild<QLabel*>("lblTaskHeading")->text();
    counts << Window.StatusPanelText(0);
    ClickMode(Window, 8);
    counts << Window.StatusPanelText(0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(treeGrid, "the panel's grid");
  // The member message due later is left out of the Outbox; the completed task too.
  outbox.sort();
  EXPECT_EQ(outbox, QStringList({"Member due | 0% (0 of 400) | Overdue", "Spring news | 25% (100 of 400) | Overdue"}));
  EXPECT_EQ(completed, QStringList({"Winter news | 100% (400 of 400) | "}));
  EXPECT_EQ(automated.size(), 2);
  EXPECT_EQ(headings, QStringList({"Outbox", "Completed Sending Tasks", "Automated Sending Tasks"}));
  EXPECT_EQ(counts, QStringList({" 1 completed sending task", " 2 automated tasks awaiting delivery",
                                 " 2 sending tasks awaiting delivery"}));
}

TEST_F(SendTasksGridProgramTest, TheViewsCommandsStartPauseDeleteArchiveAndUnarchiveTheSelectedTasks) {
  QStringList questions;
  QList<int> statuses;
  QStringList archivedRows, completedRows;
  bool goneAfterDelete = false, bothGone = false, declinedKept = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TMessageAnswer answer = TMessageAnswer::Yes;
    SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
      if (Kind != TMessageKind::Question) return TMessageAnswer::OK;
      questions << Text;
      return answer;
    });
    const int spring = AddTask(*db, "Spring news", 0, 0, 123, 100);
    const int winter = AddTask(*db, "Winter news", 5, 0, 0, 400);
    const int autumn = AddTask(*db, "Autumn news", 5, 0, 0, 400);
    const int summer = AddTask(*db, "Summer news", 5, 0, 0, 400);
    const int done = AddTask(*db, "Done news", 5, 0, 0, 400);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->SelectTask(spring));
    Window.ActionList().Execute("actPauseTask");
    statuses << StatusOf(*db, spring);
    ASSERT_TRUE(grid->SelectTask(spring));
    Window.ActionList().Execute("actSendTaskNow");
    statuses << StatusOf(*db, spring);
    // Completed: one completed task goes without a question.
    ClickMode(Window, 9);
    grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(winter));
    Window.ActionList().Execute("actDeleteTask");
    goneAfterDelete = !LocateSendTask(*db, winter) && grid->Model()->RowOfTask(winter) < 0;
    // Two ask; No keeps them, Yes deletes both.
    ASSERT_TRUE(grid->SelectTask(autumn));
    grid->Grid()->selectionModel()->select(grid->Model()->index(grid->Model()->RowOfTask(summer), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->SelectedTaskIndexes().size(), 2);
    answer = TMessageAnswer::No;
    Window.ActionList().Execute("actDeleteTask");
    declinedKept = LocateSendTask(*db, autumn) && LocateSendTask(*db, summer);
    answer = TMessageAnswer::Yes;
    ASSERT_TRUE(grid->SelectTask(autumn));
    grid->Grid()->selectionModel()->select(grid->Model()->index(grid->Model()->RowOfTask(summer), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Window.ActionList().Execute("actDeleteTask");
    bothGone = !LocateSendTask(*db, autumn) && !LocateSendTask(*db, summer);
    // Archive a completed task (no question), then bring it back.
    ASSERT_TRUE(grid->SelectTask(done));
    Window.ActionList().Execute("actArchiveTask");
    statuses << StatusOf(*db, done);
    Window.SetArchivedTasksFolderVisible(true);
    ClickMode(Window, 11);
    grid = Grid(Window);
    archivedRows = Rows(grid);
    ASSERT_TRUE(grid->SelectTask(done));
    Window.ActionList().Execute("actUnarchiveTask");
    statuses << StatusOf(*db, done);
    ClickMode(Window, 9);
    completedRows = Rows(Grid(Window));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(statuses, QList<int>({11, 1, 13, 5}));
  EXPECT_TRUE(goneAfterDelete);
  EXPECT_TRUE(declinedKept);
  EXPECT_TRUE(bothGone);
  EXPECT_EQ(questions, QStringList({"Are you sure you want to delete the 2 selected sending tasks?",
                                    "Are you sure you want to delete the 2 selected sending tasks?"}));
  EXPECT_EQ(archivedRows, QStringList({"Done news | 100% (400 of 400) | "}));
  EXPECT_EQ(completedRows, QStringList({"Done news | 100% (400 of 400) | "}));
}

TEST_F(SendTasksGridProgramTest, TaskPropertiesFromTheGridShowThePropertiesAndRecipientsPages) {
  QStringList seen, messages;
  QList<int> pages;
  int recipientRows = -1;
  bool activeHook = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetShowActiveTaskRecipientsHook") activeHook = h.Installed;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::OK;
    });
    // No task is being sent: the sending windows' View Recipients says so.
    ShowActiveTaskRecipientsHook(nullptr);
    const QString list = db->DatabaseFolder() + "/spring_list.dat";
    ASSERT_EQ(CreateOrLoadSendMailTable(*db, 0, list, false), list);
    ASSERT_TRUE(AddToSendListFromStrings(*db, 0, {"Ann Lee <ann@example.com>", "bob@example.com", "cy@example.com"},
                                         true, TSendListFillOptions{}));
    const int task = qvt::test::AppendSendTask(*db, "Spring news", kAdminRoleProfileID,
                                               MakeTextXMessage("Spring", "Hello", "", false), list, 3);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->SelectTask(task));
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TdlgSendTaskProperties*>(QApplication::activeModalWidget());
      if (!window) {
        seen << "no window";
        return;
      }
      seen << window->windowTitle() << window->findChild<QLineEdit*>("edtName")->text();
      pages = window->Pages();
      auto* rows = window->findChild<QTableWidget*>("sgdProperties");
      seen << rows->item(6, 1)->text();
      EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties.png"), "PNG"));
      window->findChild<QAction*>("actRecipientsTab")->trigger();
      seen << QString::number(window->CurrentPage());
      recipientRows = window->findChild<QTableView*>("grdRecipients")->model()->rowCount();
      window->reject();
    });
    Window.ActionList().Execute("actTaskProperties");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(activeHook);
  EXPECT_EQ(messages, QStringList({"Recipients cannot be displayed for this task."}));
  EXPECT_EQ(seen, QStringList({"Task Properties", "Spring news", "3", "2"}));
  EXPECT_EQ(pages, QList<int>({0, 1, 2, 3, 4}));
  EXPECT_EQ(recipientRows, 3);
}

}  // namespace
