/*
 * Checks the task grid inside the running program: which tasks each view lists, what the commands
 * do to the selected ones, and how menus, export, search, layout and live progress behave. A test
 * adds rows straight to the database with AddTask, switches views with ClickMode, runs commands
 * through the main window's action list, and reads the outcome from both the grid's model and the
 * task table. Rows are added before the view is chosen, so that the view loads them. Questions are
 * answered by a message hook and modal dialogs by a timer, since either would otherwise hold up
 * the run. Results go into locals that are compared once the program has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/ProgressServices.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatus.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTasksGridModel.h"
#include "sending/SendingGuards.h"
#include "gui/tasks/dlgSendTaskProperties.h"
#include "gui/tasks/rfmSendTasksGrid.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/FileDialogChoice.h"

namespace {

// The program as a user starts it, with sending tasks in its database, and
// its task views chosen in the mode tree.
class SendTasksGridProgramTest : public MainWindowTest {
protected:
  void TearDown() override {
    SetSendTasksPanelHook({});
    MainWindowTest::TearDown();
  }
  static int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    return qvt::test::RunProgramUntilShown(Work);
  }
  static void ClickMode(Tfrmmain& Window, int Mode) {
    // The modes used here are 8 for the Outbox, 9 for completed, 10 for automated and 11 for
    // archived tasks. Selecting the node switches the view as a click would, and the last check
    // catches a selection that the program did not follow. A failed ASSERT leaves this helper
    // alone; the calling test goes on.
    QTreeWidgetItem* node = FindModeNode(*Window.ModeTree(), Mode);
    ASSERT_TRUE(node) << Mode;
    Window.ModeTree()->setCurrentItem(node);
    QApplication::processEvents();
    ASSERT_EQ(Window.GetCurrentMode(), Mode);
  }
  static int AddTask(TdmML& DB, const QString& Name, int Status, int MessageType, double NextSend, int Sent) {
    const QString list = DB.DatabaseFolder() + "/" + QString(Name).remove(' ') + ".dat";
    QFile file(list);
    // One byte is enough for a list file that exists on disk. The test that counts recipients
    // builds a real list instead.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    // The total is fixed at 400, so Sent sets the percentage in the grid: 100 gives 25% and 400
    // gives 100%.
    const int task = qvt::test::AppendSendTask(DB, Name, kAdminRoleProfileID, MakeTextXMessage(Name, "Hello", "", false),
                                               list, 400);
    EXPECT_TRUE(LocateSendTask(DB, task));
    EditRecord(*DB.tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(Status);
      t.FieldByName("MessageType")->SetAsInteger(MessageType);
      // NextSend is a day count, as in now + 2 for two days ahead. The tests pass 123 for a date
      // long past, which the Outbox shows as "Overdue", and 0 for the completed tasks, whose text
      // is empty.
      SetDateTimeField(t, "NextSend", NextSend);
      t.FieldByName("RecipientSent")->SetAsInteger(Sent);
    });
    return task;
  }
  // Gives null when there is no such grid. Callers ask again after a change of mode instead of
  // keeping the pointer from the earlier view.
  static TrfmSendTasksGrid* Grid(Tfrmmain& Window) { return Window.findChild<TrfmSendTasksGrid*>(); }
  // The Name and Status texts of the grid's rows.
  static QStringList Rows(TrfmSendTasksGrid* Grid) {
    // One string per row, in display order, with the progress text in the middle: "Spring news |
    // 25% (100 of 400) | Overdue". An empty next-send text leaves a trailing " | ", which the
    // expected strings have to include. A null grid gives an empty list, so the test fails on the
    // comparison and not with a crash.
    QStringList rows;
    if (!Grid) return rows;
    for (const TSendTasksGridRow& r : Grid->Model()->Rows())
      rows << r.Texts[stcName] + " | " + r.Texts[stcProgress] + " | " + r.Texts[stcNextSend];
    return rows;
  }
  // Answers each modal dialog that opens with Answer (until it returns false).
  static void OnModal(QTimer& Poll, const std::function<bool(QWidget* Modal)>& Answer) {
    // The timer keeps ticking inside a dialog's own event loop, which is how a blocked command
    // gets its answer. Answer is copied into the slot, but Poll is held by reference, so the timer
    // must outlive the command it serves. Callers put both in one block; leaving it destroys the
    // timer and ends the polling.
    QObject::connect(&Poll, &QTimer::timeout, [&Poll, Answer] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && !Answer(modal)) Poll.stop();
    });
    Poll.start(20);
  }
  static QAction* Action(Tfrmmain& Window, const char* Name) {
    return Window.ActionList().Action(QLatin1String(Name));
  }
  static int StatusOf(TdmML& DB, int Task) {
    // -1 stands for a task that is not in the table. The lookup also moves tblSendTasks to that
    // task, so code that relies on the current record has to locate its own row again afterwards.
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
    // The four rows cover the cases that the views tell apart: an unfinished task, a completed one
    // (status 5), and two member messages (type 2), one due in two days and one due since
    // yesterday.
    AddTask(*db, "Spring news", 0, 0, 123, 100);
    AddTask(*db, "Winter news", 5, 0, 0, 400);
    AddTask(*db, "Member later", 1, 2, now + 2, 0);
    AddTask(*db, "Member due", 1, 2, now - 1, 0);
    Window.resize(1280, 720);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    // Compares pointers: the main window must hand out the very grid that sits in the panel, not a
    // second one.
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
    // The Outbox count is read on the second visit, so it also shows that the panel is rewritten
    // on return and does not keep the automated view's text.
    counts << Window.StatusPanelText(0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(treeGrid, "the panel's grid");
  // The member message due later is left out of the Outbox; the completed task too.
  outbox.sort();
  // Sorted first because the order of rows is not the point here. The 25% comes from 100 sent of
  // 400; the member message has sent none and stays at 0%.
  EXPECT_EQ(outbox, QStringList({"Member due | 0% (0 of 400) | Overdue", "Spring news | 25% (100 of 400) | Overdue"}));
  EXPECT_EQ(completed, QStringList({"Winter news | 100% (400 of 400) | "}));
  // Both member messages are listed, since this view does not depend on whether they are due.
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
    // The hook captures this by reference, so assigning to it later changes the reply to the next
    // question without installing a new hook.
    TMessageAnswer answer = TMessageAnswer::Yes;
    SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
      // Messages of other kinds are acknowledged and left out of the list, so the final comparison
      // counts questions alone.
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
    // Read from the table and not from the grid, so it proves that the command stored the change:
    // 11 after the pause and 1 after the restart below.
    statuses << StatusOf(*db, spring);
    ASSERT_TRUE(grid->SelectTask(spring));
    Window.ActionList().Execute("actSendTaskNow");
    statuses << StatusOf(*db, spring);
    // Completed: one completed task goes without a question.
    ClickMode(Window, 9);
    grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(winter));
    Window.ActionList().Execute("actDeleteTask");
    // Two separate checks: the record is gone from the table, and the model, which gives a
    // negative row for an unknown task, no longer shows it.
    goneAfterDelete = !LocateSendTask(*db, winter) && grid->Model()->RowOfTask(winter) < 0;
    // Two ask; No keeps them, Yes deletes both.
    ASSERT_TRUE(grid->SelectTask(autumn));
    // SelectTask leaves one task selected; Select without Clear adds the second row to it, and
    // Rows extends the selection over its whole width.
    grid->Grid()->selectionModel()->select(grid->Model()->index(grid->Model()->RowOfTask(summer), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->SelectedTaskIndexes().size(), 2);
    answer = TMessageAnswer::No;
    Window.ActionList().Execute("actDeleteTask");
    // Both lookups must succeed, as a command that deleted one task before asking about the other
    // would also be wrong.
    declinedKept = LocateSendTask(*db, autumn) && LocateSendTask(*db, summer);
    answer = TMessageAnswer::Yes;
    // The pair is selected anew, so that the second attempt does not depend on what the declined
    // one left selected.
    ASSERT_TRUE(grid->SelectTask(autumn));
    grid->Grid()->selectionModel()->select(grid->Model()->index(grid->Model()->RowOfTask(summer), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Window.ActionList().Execute("actDeleteTask");
    bothGone = !LocateSendTask(*db, autumn) && !LocateSendTask(*db, summer);
    // Archive a completed task (no question), then bring it back.
    ASSERT_TRUE(grid->SelectTask(done));
    Window.ActionList().Execute("actArchiveTask");
    statuses << StatusOf(*db, done);
    // Done before mode 11 is chosen, because ClickMode needs the archive's node in the tree and
    // asserts that it is there.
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
  // In order: paused, started, archived, and completed again. The last value shows that
  // unarchiving brings back status 5 and not a waiting state.
  EXPECT_EQ(statuses, QList<int>({11, 1, 13, 5}));
  EXPECT_TRUE(goneAfterDelete);
  EXPECT_TRUE(declinedKept);
  EXPECT_TRUE(bothGone);
  // The same text twice: once for the refused deletion and once for the accepted one. The single
  // deletion and the archiving add no entry.
  EXPECT_EQ(questions, QStringList({"Are you sure you want to delete the 2 selected sending tasks?",
                                    "Are you sure you want to delete the 2 selected sending tasks?"}));
  EXPECT_EQ(archivedRows, QStringList({"Done news | 100% (400 of 400) | "}));
  // Of the four completed tasks three were deleted, so the one brought back from the archive is
  // alone in the view.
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
    // The table opened under number 0 takes the three lines as recipients, and the task below is
    // stored with the same total of 3. The recipients page reads this list, so both figures have
    // to match.
    ASSERT_EQ(CreateOrLoadSendMailTable(*db, 0, list, false), list);
    ASSERT_TRUE(AddToSendListFromStrings(*db, 0, {"Ann Lee <ann@example.com>", "bob@example.com", "cy@example.com"},
                                         true, TSendListFillOptions{}));
    const int task = qvt::test::AppendSendTask(*db, "Spring news", kAdminRoleProfileID,
                                               MakeTextXMessage("Spring", "Hello", "", false), list, 3);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->SelectTask(task));
    // Queued before the command, because Execute does not return while the modal window is open.
    // The timer fires in that window's event loop, and reject() at its end releases the command.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TdlgSendTaskProperties*>(QApplication::activeModalWidget());
      if (!window) {
        seen << "no window";
        return;
      }
      seen << window->windowTitle() << window->findChild<QLineEdit*>("edtName")->text();
      pages = window->Pages();
      auto* rows = window->findChild<QTableWidget*>("sgdProperties");
      // Row 6 of the properties table holds the number of recipients, "3" here.
      seen << rows->item(6, 1)->text();
      EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/dlgSendTaskProperties.png"), "PNG"));
      // Switches pages through the window's own action. CurrentPage() is then 2, and the model
      // behind the recipients table has one row for each of the three lines.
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
  // From the grid the window offers five pages.
  EXPECT_EQ(pages, QList<int>({0, 1, 2, 3, 4}));
  EXPECT_EQ(recipientRows, 3);
}

TEST_F(SendTasksGridProgramTest, TheGridsOwnRulesEnableTheCommandsAndItsMenuCarriesThem) {
  QStringList seen, menu;
  bool image = false;
  QString sendToAllVisible;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int waiting = AddTask(*db, "Spring news", 0, 0, 123, 100);
    const int done = AddTask(*db, "Winter news", 5, 0, 0, 400);
    Window.resize(1280, 720);
    ClickMode(Window, 9);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(done));
    // The enabled and visible states are worked out in this call, so it has to follow the
    // selection; without it the states read below could belong to the earlier one.
    Window.ActionListUpdate();
    // Turns an action into text such as "actUnarchiveTask off hidden", so that a failed comparison
    // names the action and shows both states at once.
    const auto state = [&](const char* Name) {
      QAction* a = Action(Window, Name);
      return QString(Name) + (a->isEnabled() ? " on" : " off") + (a->isVisible() ? "" : " hidden");
    };
    seen << state("actSendTaskNow") << state("actDeleteTask") << state("actRestartTask") << state("actUnarchiveTask");
    ClickMode(Window, 8);
    grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(waiting));
    Window.ActionListUpdate();
    seen << state("actSendTaskNow") << state("actPauseTask") << state("actArchiveTask");
    sendToAllVisible = state("actSendTaskToAll");
    // A pixmap under the decoration role means that the status column has an icon to paint. Just
    // the type is checked, not the picture.
    image = grid->Model()->data(grid->Model()->index(0, stcStatusImage), Qt::DecorationRole).typeId() ==
            QMetaType::QPixmap;
    // A right-click on the row opens the task menu with the Part's captions.
    const QRect cell = grid->Grid()->visualRect(grid->Model()->index(grid->Model()->RowOfTask(waiting), stcStatus));
    // The menu comes back while still open, so its actions can be read here and the window goes on
    // working. It takes a position in the grid, hence the centre of the cell's rectangle.
    QMenu* popup = grid->ShowRowMenu(cell.center());
    ASSERT_TRUE(popup);
    QApplication::processEvents();
    // Separators and hidden entries are left out, and a disabled one gets " (off)". The expected
    // list has no such mark, so it also states that the nine visible entries are enabled.
    for (QAction* a : popup->actions())
      if (!a->isSeparator() && a->isVisible()) menu << a->text() + (a->isEnabled() ? "" : " (off)");
    // The window with its menu drawn where it opened.
    QImage shot = Window.grab().toImage();
    {
      // The popup is a window of its own and is missing from the grabbed picture. Its global
      // position is mapped to window coordinates to paint it in place. The block ends the painter
      // before the image is saved.
      QPainter p(&shot);
      p.drawPixmap(Window.mapFromGlobal(popup->pos()), popup->grab());
    }
    EXPECT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-SendTasksGrid-Menu.png"), "PNG"));
    popup->hide();
    // Pause Sending from the menu pauses the task.
    grid->RowMenu()->findChild<QAction*>("pitPauseTask")->trigger();
    seen << QString::number(StatusOf(*db, waiting));
    // The Delete key on the grid runs Delete Task (it asks for a task not completed).
    QStringList asked;
    // Answering No keeps the task; what matters is that the key reached the command and that it
    // asked.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      asked << Text;
      return TMessageAnswer::No;
    });
    grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(waiting));
    QTest::keyClick(grid->Grid(), Qt::Key_Delete);
    seen << asked.join("|");
  });
  EXPECT_EQ(result, 0);
  // The first four states belong to the completed task, which can be restarted or deleted but not
  // sent. The next three belong to the waiting one. They are followed by the status after the
  // pause, 11, and the question asked by the Delete key.
  EXPECT_EQ(seen, QStringList({"actSendTaskNow off", "actDeleteTask on", "actRestartTask on",
                               "actUnarchiveTask off hidden", "actSendTaskNow on", "actPauseTask on",
                               "actArchiveTask on", "11", "Are you sure you want to delete the selected sending task?"}));
  // Hidden actions are disabled too; no batches: Send to All is hidden.
  EXPECT_EQ(sendToAllVisible, "actSendTaskToAll off hidden");
  EXPECT_TRUE(image);
  EXPECT_EQ(menu, QStringList({"Send Now", "Restart Sending", "Pause Sending", "Pause All Until...",
                               "Task Properties...", "Edit Message...", "Reuse Message...", "Archive Task",
                               "Delete Task"}))
      << menu.join(", ").toStdString();
}

TEST_F(SendTasksGridProgramTest, PauseAllUntilAndSendWithoutIspLimits) {
  QStringList prompts, questions;
  QList<int> minutes;
  int startedStatus = -1, declinedStatus = -1;
  bool overrideSet = false;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    // Starts out as paused (11), so that a refused start can be told from an accepted one by the
    // status alone.
    const int task = AddTask(*db, "Spring news", 11, 0, 123, 100);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_TRUE(grid->SelectTask(task));
    // A negative answer asks again; 30 pauses; the prefill is what is left.
    QStringList answers = {"-5", "30"};
    {
      // The timer lives in this block alone, so its slot cannot answer the dialogs of the steps
      // that follow.
      QTimer poll;
      OnModal(poll, [&](QWidget* Modal) {
        auto* ask = qobject_cast<QInputDialog*>(Modal);
        // While answers remain, a modal of another kind is ignored and polling goes on. Once both
        // are used up the slot returns false, which stops the timer and leaves a further dialog
        // unanswered.
        if (!ask || answers.isEmpty()) return !answers.isEmpty();
        // Recorded before the text is replaced, so the brackets hold what the program offered: 60
        // at first, then the rejected -5.
        prompts << ask->windowTitle() + ": " + ask->labelText() + " [" + ask->textValue() + "]";
        ask->setTextValue(answers.takeFirst());
        ask->accept();
        return true;
      });
      Window.ActionList().Execute("actPauseAllTasksUntil");
    }
    minutes << GetSendingPauseMinutes();
    // Cancel changes nothing.
    {
      QTimer poll;
      OnModal(poll, [&](QWidget* Modal) {
        auto* ask = qobject_cast<QInputDialog*>(Modal);
        if (!ask) return true;
        // The offered value should be the time left of the running pause, which is compared with
        // minutes[0] after the run.
        prompts << "[" + ask->textValue() + "]";
        ask->reject();
        return false;
      });
      Window.ActionList().Execute("actPauseAllTasksUntil");
    }
    minutes << GetSendingPauseMinutes();
    // 0 clears the pause.
    answers = {"0"};
    {
      QTimer poll;
      OnModal(poll, [&](QWidget* Modal) {
        auto* ask = qobject_cast<QInputDialog*>(Modal);
        if (!ask || answers.isEmpty()) return !answers.isEmpty();
        ask->setTextValue(answers.takeFirst());
        ask->accept();
        return true;
      });
      Window.ActionList().Execute("actPauseAllTasksUntil");
    }
    // Adds two values, the minutes left and a flag for the paused state, which makes four entries
    // in total.
    minutes << GetSendingPauseMinutes() << (IsSendingPaused() ? 1 : 0);
    // Send without ISP Limits: No leaves the task, Yes starts it.
    TMessageAnswer answer = TMessageAnswer::No;
    // The reply is read when the question comes, so the same hook first declines and then accepts.
    SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
      if (Kind == TMessageKind::Question) questions << Text;
      return Kind == TMessageKind::Question ? answer : TMessageAnswer::OK;
    });
    ASSERT_TRUE(Grid(Window)->SelectTask(task));
    Window.ActionList().Execute("actSendWithoutISPLImits");
    declinedStatus = StatusOf(*db, task);
    answer = TMessageAnswer::Yes;
    ASSERT_TRUE(Grid(Window)->SelectTask(task));
    Window.ActionList().Execute("actSendWithoutISPLImits");
    startedStatus = StatusOf(*db, task);
    // Copied while the program runs, since the flag is put back to false a few lines further on.
    overrideSet = SendingLimits().SendWithoutLimits;
    // Paused again, so no send tick runs it here; the override is the program's.
    ASSERT_TRUE(Grid(Window)->SelectTask(task));
    Window.ActionList().Execute("actPauseTask");
    // Cleared by hand because nothing in this test would otherwise undo it once the command has
    // set it.
    SendingLimits().SendWithoutLimits = false;
  });
  EXPECT_EQ(result, 0);
  const QString prompt = "Pause All Sending: How many minutes do you want to pause your sending?";
  // An ASSERT, since the lines below index into the list and an aborted run would leave it short.
  ASSERT_EQ(minutes.size(), 4);
  EXPECT_EQ(prompts, QStringList({prompt + " [60]", prompt + " [-5]", "[" + QString::number(minutes[0]) + "]"}));
  // A range and not a fixed 30: time has passed between the answer and the reading, so the minutes
  // left may already be 29.
  EXPECT_GE(minutes[0], 29);
  EXPECT_LE(minutes[0], 30);
  EXPECT_EQ(minutes[1], minutes[0]);
  EXPECT_EQ(minutes[2], 0);
  EXPECT_EQ(minutes[3], 0);
  EXPECT_EQ(questions, QStringList(2, "Are you sure you want to override your ISP limits and send this message now?"));
  EXPECT_EQ(declinedStatus, 11);
  EXPECT_EQ(startedStatus, 1);
  EXPECT_TRUE(overrideSet);
}

TEST_F(SendTasksGridProgramTest, ExportCopyFindSortAndTheStoredLayout) {
  QString csvCheck, clipboard, layoutFile;
  QStringList messages, opened, order, sortedOrder, ticks;
  bool nameHiddenAfterReturn = false;
  const QString csv = Path(Settings("Export.csv"));
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::Yes;
    });
    const int first = AddTask(*db, "Spring news", 0, 0, 123, 100);
    // The comma and the quotation marks are there for the export: the name is read back whole only
    // if the field is quoted and its quotes are escaped.
    const int second = AddTask(*db, "Winter, \"cold\" news", 0, 0, 123, 0);
    ASSERT_TRUE(LocateSendTask(*db, first));
    EditRecord(*db->tblSendTasks, [&](TLORNEXTable& t) {
      // Two lines in one field, to see how copying puts them on a single line: "Group A, Group B".
      t.FieldByName("DisplayRecipients")->SetAsString("Group A\r\nGroup B");
      // Two days ago here and one day ago for the second task, so newest first puts Winter before
      // Spring.
      SetDateTimeField(t, "TaskCreateDate", CurrentDateTime() - 2);
    });
    ASSERT_TRUE(LocateSendTask(*db, second));
    EditRecord(*db->tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("DisplayRecipients")->SetAsString("Mailing List");
      SetDateTimeField(t, "TaskCreateDate", CurrentDateTime() - 1);
    });
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_NE(grid, nullptr);
    // Newest first by default.
    for (const TSendTasksGridRow& r : grid->Model()->Rows()) order << r.Texts[stcName];
    // The header menu's "Sort by this field": unsorted descending, then ascending (ticked).
    const QPoint name(grid->Grid()->header()->sectionViewportPosition(stcName) + 5, 5);
    // Three rounds but two clicks: the tick is read before each click, and the third round opens
    // the menu just to see the state left by the second. The menu has to be hidden each time
    // because it is returned while open.
    for (int i = 0; i < 3; ++i) {
      QMenu* header = grid->ShowHeaderMenu(name);
      ASSERT_TRUE(header);
      QAction* sort = header->findChild<QAction*>("pmiSortByField");
      ticks << (sort->isChecked() ? "ticked" : "not ticked");
      if (i < 2) sort->trigger();
      header->hide();
    }
    for (const TSendTasksGridRow& r : grid->Model()->Rows()) sortedOrder << r.Texts[stcName];
    // Both selected: export, read back with Python's csv module.
    grid->Grid()->selectAll();
    {
      QTimer poll;
      // A modal other than a file dialog is left alone and polling goes on. After the path is
      // chosen, false stops the timer, since one dialog is expected.
      OnModal(poll, [&](QWidget* Modal) {
        auto* dialog = qobject_cast<QFileDialog*>(Modal);
        if (!dialog) return true;
        ChooseInFileDialog(*dialog, csv);
        return false;
      });
      Window.ActionList().Execute("actExportSendingTasks");
    }
    // Copy: the main window's copy key on the grid.
    grid->Grid()->setFocus();
    QTest::keyClick(grid->Grid(), Qt::Key_C, Qt::ControlModifier);
    clipboard = QApplication::clipboard()->text();
    // Find through the quick-find box: not found, then found (the task opens).
    auto* find = Window.findChild<QLineEdit*>("edtQuickFind");
    ASSERT_TRUE(find);
    find->setText("nowhere");
    // Emits the signal directly, which starts the search without the box needing the keyboard
    // focus.
    emit find->returnPressed();
    {
      QTimer poll;
      OnModal(poll, [&](QWidget* Modal) {
        // Reads the focused row while the window is open, which ties the opened window to the row
        // that the search found. The upper-case "WINTER" has to match "Winter", so the search
        // ignores case.
        opened << Modal->windowTitle() + ": " + Grid(Window)->Model()->Rows()[Grid(Window)->Grid()->FocusedSourceRow()].Texts[stcName];
        Modal->close();
        return false;
      });
      find->setText("WINTER");
      emit find->returnPressed();
    }
    // The layout: Name hidden, stored under "_Tasks" when the view changes, restored on return.
    grid = Grid(Window);
    grid->Grid()->ColumnByName("colName")->SetVisible(false);
    // Leaving the Outbox is what stores its layout, and coming back loads it. The detour through
    // mode 10 also accounts for the second section, with "_Automated" in its name, expected in the
    // file.
    ClickMode(Window, 10);
    ClickMode(Window, 8);
    nameHiddenAfterReturn = !Grid(Window)->Grid()->ColumnByName("colName")->Visible();
    QFile layouts(GridLayoutsFileName());
    if (layouts.open(QIODevice::ReadOnly)) layoutFile = QString::fromUtf8(layouts.readAll());
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(order, QStringList({"Winter, \"cold\" news", "Spring news"}));
  EXPECT_EQ(sortedOrder, QStringList({"Spring news", "Winter, \"cold\" news"}));
  EXPECT_EQ(ticks, QStringList({"not ticked", "not ticked", "ticked"}));
  QProcess python;
  // The script prints the number of rows, the number of fields in each, the first heading and the
  // names. Opening with newline='' leaves line breaks inside quoted fields to the csv module.
  python.start("python3", {"-c",
                           "import csv,sys\n"
                           "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                           "print(len(rows),[len(r) for r in rows],rows[0][0],'|'.join(r[0] for r in rows[1:]))",
                           csv});
  ASSERT_TRUE(python.waitForFinished(30000));
  csvCheck = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  // Three rows are the heading and two tasks. Thirty fields in each show that the comma in the
  // Winter name did not split its row, which would have given 31.
  EXPECT_TRUE(csvCheck.startsWith("3 [30, 30, 30] ")) << csvCheck.toStdString();
  // Spring comes first because the export follows the ascending sort set through the header menu,
  // not the default order.
  EXPECT_TRUE(csvCheck.endsWith(" Spring news|Winter, \"cold\" news")) << csvCheck.toStdString();
  EXPECT_EQ(clipboard, "Group A, Group B\nMailing List");
  EXPECT_EQ(messages, QStringList({"A message could not be found containing the specified text"}));
  EXPECT_EQ(opened, QStringList({"Task Properties: Winter, \"cold\" news"}));
  EXPECT_TRUE(nameHiddenAfterReturn);
  EXPECT_TRUE(layoutFile.contains("[dxgSendTasks_Tasks_colName]")) << layoutFile.left(300).toStdString();
  EXPECT_TRUE(layoutFile.contains("[dxgSendTasks_Automated_colName]"));
}

TEST_F(SendTasksGridProgramTest, TheTaskBeingSentShowsItsLiveProgress) {
  QStringList row;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int task = AddTask(*db, "Spring news", 1, 0, 123, 100);
    // Both the active task and the progress are set before the view opens, so the row is built
    // with them in place.
    Window.SetActiveSendingTaskID(task);
    Window.Progress().ShowStatusProgress(40, 100, true, true);
    ClickMode(Window, 8);
    TrfmSendTasksGrid* grid = Grid(Window);
    ASSERT_TRUE(grid);
    // For an unknown row value() returns a default-constructed one instead of reading out of
    // range. The returned copy lives as long as the reference bound to it.
    const TSendTasksGridRow& r = grid->Model()->Rows().value(grid->Model()->RowOfTask(task));
    row << r.Texts[stcStatus] << r.Texts[stcProgress] << r.Texts[stcNextSend];
    // Takes back both settings, so the program does not go on to its end with a task marked as
    // being sent.
    Window.Progress().HideStatusProgress();
    Window.SetActiveSendingTaskID(0);
  });
  EXPECT_EQ(result, 0);
  // The live figures win over the stored ones: the table says 100 of 400, which would read 25%,
  // yet the row shows 40 of 100. No next-send text appears while the task is being sent.
  EXPECT_EQ(row, QStringList({"Sending Now", "40% (Sending 40 of 100)", ""}));
}

// The pointer rests where a ribbon button appears: its hint does not hide the
// Outbox count; moving onto a button still shows the button's hint.
TEST_F(SendTasksGridProgramTest, TheOutboxCountShowsRightAfterStart) {
  QStringList panel;
  QString where, hint;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    AddTask(*db, "Spring news", 0, 0, 123, 100);
    ClickMode(Window, 8);
    panel << Window.StatusPanelText(0);
    // Several rounds, because handling one event can post another; a hint caused by the resting
    // pointer would turn up here and replace the count.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    panel << Window.StatusPanelText(0);
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    where = QString("cursor %1,%2 over %3").arg(QCursor::pos().x()).arg(QCursor::pos().y()).arg(
        under ? under->objectName() + "/" + under->metaObject()->className() : QString("nothing"));
    // Moving the mouse onto a button still shows its hint.
    QToolButton* target = nullptr;
    // Looks for a visible button of this window whose action has a status tip. The one already
    // under the pointer is skipped, since moving onto it would not count as entering it. With
    // several matches the last one is used.
    for (QToolButton* b : Window.findChildren<QToolButton*>())
      if (b != under && b->isVisible() && b->defaultAction() && !b->defaultAction()->statusTip().isEmpty() &&
          b->window() == &Window)
        target = b;
    ASSERT_TRUE(target);
    // The panel puts a space before its text, for hints as for counts, so the expected string
    // needs it too.
    hint = " " + target->defaultAction()->statusTip();
    QTest::mouseMove(target, target->rect().center());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    panel << Window.StatusPanelText(0);
    where += " then over " + target->objectName();
  });
  EXPECT_EQ(result, 0);
  // On failure the message tells what lay under the pointer and which button was chosen, as both
  // depend on the screen the test runs on.
  EXPECT_EQ(panel, QStringList({" 1 sending task awaiting delivery", " 1 sending task awaiting delivery", hint}))
      << where.toStdString();
}

}  // namespace
