/*
 * Tests the member commands, the member window and the group, vacation and history dialogs against
 * a main window and database built per test. Commands run through the window's action list; one
 * selected member is handled directly, while several go to a batch hook that the tests replace
 * with a recorder. Modal windows are driven by handlers registered beforehand, and message boxes
 * are answered from a queue. The hooks are process-wide, so a test that sets one clears it again
 * or leaves that to TearDown. Separate rule tests cover the pure functions behind the commands
 * without a window.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <deque>

#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/dlgRemovalConfirmation.h"
#include "gui/memberdb/dlgHistoryAdd.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ListReplyProgramServices.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "mainwindow/membereditor/MemberWindowRoutines.h"
#include "mainwindow/membereditor/dlgGroupsOfUser.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "mainwindow/tests/MemberSaveFixture.h"
#include "memberdb/AdminDeletions.h"
#include "outlook/OutlookRoutines.h"

namespace {

// Position of the groups page in the member window; it has to follow any change of the page order.
constexpr int kPageGroups = 3;

// Answers the message boxes from a queue (then No) and keeps their texts.
class AnsweredMessages {
public:
  // Installs a process-wide hook that points at this object. Two of these must not overlap: the
  // later one replaces the hook, and when it goes the earlier one no longer answers anything.
  explicit AnsweredMessages(std::initializer_list<TMessageAnswer> Answers = {}) : fAnswers(Answers) {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      texts << Text;
      // With the queue empty, a box that has just an OK button gets OK and any other gets No, so
      // an unexpected question is declined and still recorded in texts.
      if (fAnswers.empty()) return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
      const TMessageAnswer a = fAnswers.front();
      fAnswers.pop_front();
      return a;
    });
  }
  // Clears the hook because it holds this object's address; it doesn't bring back an earlier hook.
  ~AnsweredMessages() { SetUserMessageHook({}); }
  QStringList texts;

private:
  std::deque<TMessageAnswer> fAnswers;
};

// Runs Work on the shown top-level widget of that name, once.
void OnWindow(const QString& Name, std::function<void(QWidget*)> Work) {
  // Polls every 10 ms, which also works inside the event loop of a modal dialog. The timer has no
  // parent and deletes itself when the window is found; until then it keeps polling.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Captures by value, since OnWindow has returned long before the timer fires.
  QObject::connect(timer, &QTimer::timeout, [timer, Name, Work] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == Name && w->isVisible()) {
        // Stopped before Work runs: Work may click or process events, and a running timer could
        // then enter the same handler again.
        timer->stop();
        // Deleted later and not at once, because this code is running from the timer's own signal.
        timer->deleteLater();
        Work(w);
        // Work may have closed windows, so the copied widget list isn't walked any further.
        return;
      }
  });
  timer->start();
}

// Answers the next "Confirm Removal" with Yes (its default reason) or No.
void AnswerRemoval(bool Yes) {
  qvt::test::WhenShown<TdlgRemovalConfirmation>([Yes](TdlgRemovalConfirmation& d) {
    if (Yes) d.accept();
    else d.reject();
  });
}

class MemberEditorTest : public MemberSaveTest {
protected:
  void SetUp() override {
    MemberSaveTest::SetUp();
    // The services are installed from the callback handed to the constructor, and the data module
    // is created afterwards.
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallMemberGridServices(w);
      InstallListReplyProgramServices(w);
      InstallMemberCommands(w);
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1024, 700);
    window->show();
    // A database that didn't open ends the set-up here, before the lines that write to it.
    ASSERT_TRUE(dm->DatabaseOpen());
    SkipExampleMember();
    group = AddGroup("Alpha");
  }
  // The recording hook holds a pointer to this fixture, so it is removed before the base class
  // takes things down.
  void TearDown() override {
    SetMemberBatchOperationHook({});
    MemberSaveTest::TearDown();
  }
  // Puts the window into mode 3 and reloads the grid. Tests write members straight to the
  // database, so this has to come after adding them and before selecting rows.
  void AllMembers() {
    QTreeWidgetItem* node = FindModeNode(*window->ModeTree(), 3);
    ASSERT_TRUE(node);
    window->ModeTree()->setCurrentItem(node);
    ASSERT_EQ(window->GetCurrentMode(), 3);
    window->MemberGrid().Refresh();
  }
  // The position in the grid's address list serves as the row number; an address that isn't shown
  // gives -1.
  int RowOf(const QString& Email) { return int(Emails().indexOf(Email)); }
  // Selects whole rows, then makes the first one current without touching the selection; the
  // default behaviour would reduce it to that row. The list must not be empty, because its first
  // entry is used. The action states are refreshed last, as they follow the selection.
  void SelectRows(const QList<int>& RowList) {
    Grid()->clearSelection();
    for (int r : RowList)
      Grid()->selectionModel()->select(Grid()->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(RowList.first(), 0),
                                              QItemSelectionModel::NoUpdate);
    window->ActionListUpdate();
  }
  void Select(std::initializer_list<QString> Addresses) {
    QList<int> rows;
    for (const QString& a : Addresses) rows << RowOf(a);
    SelectRows(rows);
  }
  void Run(const char* Action) { window->ActionList().Execute(Action); }
  bool Exists(const QString& Email) { return Members().filter("|" + Email + "|").size() == 1; }
  QString MemberField(const QString& Email, const char* Field) {
    return LocateMemberByEmail(DB(), TSmtpAddress{QString(), Email}, 0, true)
               ? DB().tblMain->FieldByName(Field)->AsString()
               : QString("<none>");
  }
  // The member window over the program's database and grid.
  std::unique_ptr<TdlgMemberEdit> Editor(int Mode) {
    TMemberEditServices s;
    s.Database = [this] { return &DB(); };
    // The explicit reference return matters: without it the lambda would return a copy, and
    // changes made through it would miss the window's own settings.
    s.Settings = [this]() -> TSettingsRecords& { return window->Settings().Records(); };
    s.Grid = &window->MemberGrid();
    auto editor = std::make_unique<TdlgMemberEdit>(window.get(), s);
    editor->SetMode(Mode);
    return editor;
  }
  // Opens the window on the grid row, as a click on it and Edit does.
  std::unique_ptr<TdlgMemberEdit> EditorOnRow(int Row) {
    SelectRows({Row});
    // The database is moved to the same member as the grid row before the window is created in
    // edit mode.
    window->MemberGrid().PositionDBAtNode(Row);
    auto editor = Editor(memEdit);
    editor->show();
    return editor;
  }
  // Replaces the batch engine with a recorder that reports success and changes nothing. Calling it
  // again starts with an empty record. The requests are read from batches, not from the returned
  // list.
  QList<TMemberBatchRequest> InstallBatch() {
    batches.clear();
    SetMemberBatchOperationHook([this](const TMemberBatchRequest& R) {
      batches << R;
      return true;
    });
    return {};
  }
  // Rows have the form address|type; the tests expect type 0 for a single address and 1 for a
  // whole domain.
  QStringList Blocked() { return Rows(*DB().tblBlockedAddresses, {"Email", "Type"}); }
  QStringList Removed() { return Rows(*DB().tblRemoved, {"Email"}); }

  int group = 0;
  QList<TMemberBatchRequest> batches;
};

TEST(MemberCommandRules, SelectionPathsQuestionsAndVacationEndDates) {
  EXPECT_EQ(SelectionPathFor(0), TSelectionPath::None);
  EXPECT_EQ(SelectionPathFor(1), TSelectionPath::Single);
  EXPECT_EQ(SelectionPathFor(2), TSelectionPath::Batch);
  // One member is named by address; several are given as a number in the locale's format, for
  // example 1,200 in English.
  EXPECT_EQ(VacationQuestion(true, 1, "ann@example.com"),
            "Are you sure you want to enable vacation mode for ann@example.com?");
  EXPECT_EQ(VacationQuestion(false, 1200, "x"),
            "Are you sure you want to disable vacation mode for the " + QLocale().toString(1200) +
                " selected members?");
  // The domain appears with a capital first letter in the question, while the blocked entry is the
  // wildcard made from the address.
  EXPECT_EQ(BlockQuestion(true, 1, "Ann", "ann@mail.example.net"),
            "Are you sure you want to block all addresses of the domain \"Mail.example.net\" and delete the selected "
            "contact?");
  EXPECT_EQ(BlockedEntryFor(true, "ann@mail.example.net"), MakeDomainWildcard("ann@mail.example.net"));
  EXPECT_EQ(AddHistoryHeading(1), "Add history to selected member");
  EXPECT_EQ(AddHistoryHeading(3), "Add history to 3 selected members");
  struct Case {
    double End, Now;
    bool Ok;
    int Days;
  };
  // A whole number stands for midnight, so the fractions added below are times of day.
  const double today = 46000;
  // Days are counted by date and not by elapsed time: from 0.9 of today to 0.2 of tomorrow is just
  // 0.3 of a day but counts as 1. An end later on the same day, 0.99 against 0.1, counts as 0 and
  // is refused, as is a past one.
  for (const Case& c : {Case{today + 10, today + 0.75, true, 10}, Case{today + 1.2, today + 0.9, true, 1},
                        Case{today + 0.99, today + 0.1, false, 0}, Case{today - 3, today, false, 0}}) {
    // Starting at -1 shows that a refusal really writes 0 and doesn't just leave the variable
    // alone.
    int days = -1;
    QString error;
    EXPECT_EQ(VacationDaysUntil(c.End, c.Now, days, error), c.Ok) << c.End;
    EXPECT_EQ(days, c.Days) << c.End;
    EXPECT_EQ(error.isEmpty(), c.Ok);
  }
}

TEST_F(MemberEditorTest, NewMemberFromTheRibbonSavesIntoTableGroupGridAndHistory) {
  AllMembers();
  bool checked = false;
  // Registered before the command, since Run returns only after the window has closed.
  OnWindow("dlgMemberEdit", [&](QWidget* w) {
    auto* editor = static_cast<TdlgMemberEdit*>(w);
    EXPECT_EQ(editor->windowTitle(), "Create New Member");
    EXPECT_EQ(editor->GetMode(), memNew);
    for (const char* hidden : {"actNext", "actPrevious", "actDelete"}) EXPECT_FALSE(editor->Action(hidden)->isVisible());
    EXPECT_TRUE(editor->Action("actCancel")->isVisible());
    EXPECT_TRUE(editor->RibbonGroup("Navigate")->isHidden());
    EXPECT_FALSE(editor->Action("actLaunchReport")->isEnabled());
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(editor->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-member-editor.png"), "PNG"));
    // Typed key by key like a user's input; the star in the title then shows that the window
    // noticed a change.
    QTest::keyClicks(editor->findChild<QLineEdit*>("edtEmail"), "new.member@example.com");
    QTest::keyClicks(editor->findChild<QLineEdit*>("edtFullName"), "Nina Newman");
    EXPECT_TRUE(editor->windowTitle().endsWith(" *"));
    editor->Frame().SetActivePage(kPageGroups);
    auto* tree = editor->findChild<TXjvCheckTreeView*>("trvGroups");
    for (TXjvTreeNode* n : tree->AllNodes())
      if (n->Text() == "Alpha") tree->ToggleNode(n);
    // Set just before saving; the ASSERT after the command uses it to prove that the handler ran
    // to this point.
    checked = true;
    editor->Action("actSave")->trigger();
    // If saving was refused the window is still open and would block the test, so it is closed
    // here and the checks below report the failure.
    if (editor->isVisible()) editor->done(QDialog::Rejected);
  });
  Run("actNewMember");
  ASSERT_TRUE(checked);
  ASSERT_TRUE(Exists("new.member@example.com"));
  const int id = MemberField("new.member@example.com", "Index").toInt();
  EXPECT_EQ(MemberField("new.member@example.com", "FullName"), "Nina Newman");
  // Link rows have the form member|group, so this proves that the ticked Alpha was stored for the
  // new member.
  EXPECT_TRUE(Links().contains(QString("%1|%2").arg(id).arg(group)));
  EXPECT_TRUE(Emails().contains("new.member@example.com"));
  // The anchored pattern with the escaped bar matches this ID alone: 5 doesn't match a row that
  // starts with 15.
  EXPECT_FALSE(History().filter(QRegularExpression(QString("^%1\\|").arg(id))).isEmpty());
}

TEST_F(MemberEditorTest, DoubleClickEditsThatRowAndNavigationFollowsTheGrid) {
  for (const char* e : {"a@example.com", "b@example.com", "c@example.com"}) Join(AddMember(e), group);
  AllMembers();
  const QStringList order = Emails();
  // The three members added here plus the one the fresh database already holds.
  ASSERT_EQ(order.size(), 4);
  // The double click opens the window on the clicked row.
  QString caption;
  OnWindow("dlgMemberEdit", [&](QWidget* w) {
    caption = w->windowTitle();
    static_cast<QDialog*>(w)->done(QDialog::Rejected);
  });
  SelectRows({1});
  // Emits the grid's signal directly. Row 1 is both selected and clicked, so the caption has to
  // name the second address.
  Grid()->doubleClicked(Grid()->model()->index(1, 1));
  EXPECT_EQ(caption, "Edit Member Record - " + order.at(1));

  auto editor = EditorOnRow(0);
  EXPECT_EQ(editor->windowTitle(), "Edit Member Record - " + order.at(0));
  EXPECT_FALSE(editor->Action("actPrevious")->isEnabled());
  EXPECT_TRUE(editor->Action("actNext")->isEnabled());
  EXPECT_TRUE(editor->Action("actDelete")->isVisible());
  // Three steps from row 0 reach the last row, 3. The title shows the record loaded and the
  // current index shows that the grid moved along with it.
  for (int i = 1; i < 4; ++i) {
    editor->Action("actNext")->trigger();
    EXPECT_EQ(editor->windowTitle(), "Edit Member Record - " + order.at(i));
    EXPECT_EQ(Grid()->currentIndex().row(), i);
  }
  EXPECT_FALSE(editor->Action("actNext")->isEnabled());
  EXPECT_TRUE(editor->Action("actPrevious")->isEnabled());
  editor->Action("actPrevious")->trigger();
  EXPECT_EQ(editor->windowTitle(), "Edit Member Record - " + order.at(2));

  // Cancel with changes asks; Cancel keeps the window, No closes unsaved.
  QTest::keyClicks(editor->findChild<QLineEdit*>("edtFullName"), "Changed");
  EXPECT_TRUE(editor->windowTitle().endsWith(" *"));
  {
    // One answer per press of Cancel: the first keeps the window open, the second closes it
    // without saving, and both are expected to ask the same question.
    AnsweredMessages answers{TMessageAnswer::Cancel, TMessageAnswer::No};
    editor->Action("actCancel")->trigger();
    EXPECT_TRUE(editor->isVisible());
    editor->Action("actCancel")->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(answers.texts, QStringList(2, "Save changes to this member?"));
  }
  // The typed name must not have reached the table.
  EXPECT_EQ(MemberField(order.at(2), "FullName"), "");
}

TEST_F(MemberEditorTest, TheKeyboardOpensANewMemberAndTheEmailHandOffReachesTheWindowsCommand) {
  Join(AddMember("ann@example.com"), group);
  AllMembers();
  QString caption;
  OnWindow("dlgMemberEdit", [&](QWidget* w) {
    caption = w->windowTitle();
    static_cast<QDialog*>(w)->done(QDialog::Rejected);
  });
  Grid()->setFocus();
  // The shortcut is sent to the grid, so this tests the key binding and not just the command.
  QTest::keyClick(Grid(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(caption, "Create New Member");

  int emails = 0;
  // Replaces the main window's handler with a counter, so the test sees that the member window's
  // own email action is passed on to it.
  window->ActionList().SetHandler("actEmailToSelection", [&] { ++emails; });
  bool enabled = false;
  OnWindow("dlgMemberEdit", [&](QWidget* w) {
    auto* editor = static_cast<TdlgMemberEdit*>(w);
    enabled = editor->Action("actEmail")->isEnabled();
    editor->Action("actEmail")->trigger();
    // Closes the window if the email action left it open, so that Run can return.
    if (editor->isVisible()) editor->done(QDialog::Rejected);
  });
  Select({"ann@example.com"});
  Run("actEditMember");
  EXPECT_TRUE(enabled);
  EXPECT_EQ(emails, 1);
}

TEST_F(MemberEditorTest, DeletingTheMemberClosesWithItsResultAndLeavesARemovalRecord) {
  Join(AddMember("gone@example.com"), group);
  AllMembers();
  auto editor = EditorOnRow(RowOf("gone@example.com"));
  // Leaves an unsaved change on purpose: deleting must not first ask whether to save it.
  QTest::keyClicks(editor->findChild<QLineEdit*>("edtFullName"), "Unsaved");
  AnsweredMessages answers;
  AnswerRemoval(true);
  editor->Action("actDelete")->trigger();
  EXPECT_FALSE(editor->isVisible());
  // The result can still be read after closing, because the test owns the window through a smart
  // pointer.
  EXPECT_EQ(editor->result(), merDeleted);
  EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();  // no save question
  EXPECT_FALSE(Exists("gone@example.com"));
  EXPECT_TRUE(Removed().contains("gone@example.com"));
}

TEST_F(MemberEditorTest, RemoveTakesTheSingleRoutineForOneAndTheBatchForTwo) {
  for (const char* e : {"a@example.com", "b@example.com", "c@example.com"}) Join(AddMember(e), group);
  AllMembers();
  {
    Select({"b@example.com", "c@example.com"});
    AnsweredMessages answers;
    // The confirmation is shown and accepted even though no batch hook is set; the refusal message
    // comes after it.
    AnswerRemoval(true);
    Run("actRemoveMember");
    EXPECT_TRUE(answers.texts.last().contains("not available in this version")) << answers.texts.join("\n").toStdString();
    // Without a hook for several members nothing may be removed.
    EXPECT_TRUE(Exists("b@example.com") && Exists("c@example.com"));
  }
  InstallBatch();
  {
    Select({"b@example.com", "c@example.com"});
    AnsweredMessages answers;
    AnswerRemoval(true);
    Run("actRemoveMember");
    ASSERT_EQ(batches.size(), 1);
    EXPECT_EQ(batches[0].Action, mbaRemove);
    // The reason accepted in the confirmation travels to the batch as its argument.
    EXPECT_EQ(batches[0].Argument, adDeleteByAdmin);
    EXPECT_EQ(batches[0].MemberIDs.size(), 2);
  }
  {
    Select({"a@example.com"});
    AnsweredMessages answers;
    // Declining the confirmation must leave the single member in place.
    AnswerRemoval(false);
    Run("actRemoveMember");
    EXPECT_TRUE(Exists("a@example.com"));
  }
  Select({"a@example.com"});
  AnsweredMessages answers;
  AnswerRemoval(true);
  Run("actRemoveMember");
  EXPECT_FALSE(Exists("a@example.com"));
  EXPECT_TRUE(Removed().contains("a@example.com"));
  // Still the one request from the pair: removing a single member doesn't go through the batch.
  EXPECT_EQ(batches.size(), 1);
}

TEST_F(MemberEditorTest, BlockingMovesTheAddressOrTheDomainToTheBlockedList) {
  for (const char* e : {"ann@example.com", "bob@mail.example.net", "cat@mail.example.net"}) Join(AddMember(e), group);
  AllMembers();
  {
    Select({"ann@example.com"});
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run("actBlockMember");
    EXPECT_EQ(answers.texts.first(),
              "Are you sure you want to move the member, ann@example.com, to your blocked address list?");
  }
  EXPECT_FALSE(Exists("ann@example.com"));
  EXPECT_TRUE(Blocked().contains("ann@example.com|0"));
  {
    Select({"bob@mail.example.net"});
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run("actBlockDomain");
  }
  EXPECT_TRUE(Blocked().contains(MakeDomainWildcard("bob@mail.example.net") + "|1")) << Blocked().join(",").toStdString();
  EXPECT_FALSE(Exists("bob@mail.example.net"));
  // Blocking the domain through Bob removes Bob alone; another member of the same domain stays.
  EXPECT_TRUE(Exists("cat@mail.example.net"));
  InstallBatch();
  for (const char* action : {"actBlockMember", "actBlockDomain"}) {
    Join(AddMember("dan@example.org"), group);
    // The grid is reloaded so that Select can find the row of the member just added.
    window->MemberGrid().Refresh();
    Select({"cat@mail.example.net", "dan@example.org"});
    // One Yes per command, as both blocking commands ask before they act.
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run(action);
  }
  ASSERT_EQ(batches.size(), 2);
  EXPECT_EQ(batches[0].Action, mbaBlockAddress);
  EXPECT_EQ(batches[1].Action, mbaBlockDomain);
}

TEST_F(MemberEditorTest, VacationAndSendingRightsForOneMemberAndForTwo) {
  const int a = AddMember("ann@example.com");
  Join(a, group);
  Join(AddMember("bob@example.com"), group);
  AllMembers();
  Select({"ann@example.com"});
  {
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run("actVacationModeOn");
    EXPECT_EQ(answers.texts.first(), "Are you sure you want to enable vacation mode for ann@example.com?");
  }
  EXPECT_EQ(MemberField("ann@example.com", "Vacation"), "true");
  // Turning vacation on also stores an end date, and turning it off must set that back to 0.
  EXPECT_GT(GetVacationExpiryDate(a), 0);
  Select({"ann@example.com"});
  {
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run("actVacationModeOff");
  }
  EXPECT_EQ(MemberField("ann@example.com", "Vacation"), "false");
  EXPECT_EQ(GetVacationExpiryDate(a), 0);
  // The member is selected again before each command, which also refreshes the action states.
  Select({"ann@example.com"});
  // The sending commands run without a prepared answer, as no question is expected from them.
  Run("actMemberCanSend");
  EXPECT_EQ(MemberField("ann@example.com", "SendRights"), "true");
  Select({"ann@example.com"});
  Run("actMemberCannotSend");
  EXPECT_EQ(MemberField("ann@example.com", "SendRights"), "false");

  InstallBatch();
  Select({"ann@example.com", "bob@example.com"});
  {
    AnsweredMessages answers{TMessageAnswer::Yes};
    Run("actVacationModeOn");
    EXPECT_EQ(answers.texts.first(), "Are you sure you want to enable vacation mode for the 2 selected members?");
  }
  Select({"ann@example.com", "bob@example.com"});
  Run("actMemberCanSend");
  ASSERT_EQ(batches.size(), 2);
  EXPECT_EQ(batches[0].Action, mbaEnableVacation);
  EXPECT_EQ(batches[0].Argument, 0);
  EXPECT_EQ(batches[1].Action, mbaEnableSending);
  // The recorder changes nothing, so Bob's record shows that the command left the work to the
  // batch.
  EXPECT_NE(MemberField("bob@example.com", "Vacation"), "true");
}

TEST_F(MemberEditorTest, SetExpiryDatePutsTheMemberOnVacationUntilTheChosenDay) {
  const int a = AddMember("ann@example.com");
  Join(a, group);
  AllMembers();
  Select({"ann@example.com"});
  const QDate end = QDate::currentDate().addDays(12);
  OnWindow("dlgVacationStatus", [&](QWidget* d) {
    // Switches vacation on first, then picks the end date option and the date that goes with it.
    QTest::mouseClick(d->findChild<QRadioButton*>("rdbVacationOn"), Qt::LeftButton);
    d->findChild<QRadioButton*>("rdbVacationExpiryDate")->setChecked(true);
    d->findChild<QDateEdit*>("dtExpiryDate")->setDate(end);
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  Run("actSetVacationExpiry");
  EXPECT_EQ(MemberField("ann@example.com", "Vacation"), "true");
  // Both values are cut to whole days, so a time of day in the stored end can't cause a
  // difference.
  EXPECT_EQ(int(GetVacationExpiryDate(a)), int(EncodeDateTime(end)));
  // Turned off in the same dialog.
  Select({"ann@example.com"});
  OnWindow("dlgVacationStatus", [&](QWidget* d) {
    QTest::mouseClick(d->findChild<QRadioButton*>("rdbVacationOff"), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  Run("actSetVacationExpiry");
  EXPECT_EQ(MemberField("ann@example.com", "Vacation"), "false");
}

TEST_F(MemberEditorTest, FindDuplicatesHandsTheCollectedAddressesSortedToTheProcessingDialog) {
  for (const char* e : {"a@example.com", "b@example.com"}) Join(AddMember(e), group);
  AllMembers();
  // The hook below holds a reference to this list, so changing it later changes what the next
  // search reports.
  QStringList found;
  SetMemberBatchOperationHook([&](const TMemberBatchRequest& R) {
    EXPECT_EQ(R.Action, mbaCollectDuplicates);
    EXPECT_EQ(R.MemberIDs.size(), 2);
    // The caller passes a pointer for the results, and the hook fills it only if one is given.
    if (R.Collected) *R.Collected = found;
    return true;
  });
  TProcessAddressesRequest shown;
  int dialogs = 0;
  SetProcessAddressesDialogHook([&](const TProcessAddressesRequest& R) {
    shown = R;
    ++dialogs;
    return true;
  });
  Select({"a@example.com", "b@example.com"});
  {
    AnsweredMessages answers;
    Run("actFindDuplicates");
    // An empty result leads to a message and not to an empty dialog.
    EXPECT_EQ(answers.texts, QStringList{"No duplicate addresses were found in the selection."});
    EXPECT_EQ(dialogs, 0);
  }
  // Given in reverse order, so the check on the shown addresses proves the sorting; their letter
  // case has to survive it.
  found = {"b@example.com", "A@example.com"};
  Select({"a@example.com", "b@example.com"});
  Run("actFindDuplicates");
  // Removed before the locals it refers to go out of scope.
  SetProcessAddressesDialogHook({});
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(shown.Caption, "Process Duplicate Addresses");
  EXPECT_EQ(shown.Heading, "Specify how to process the 2 duplicate addresses:");
  EXPECT_EQ(shown.Addresses, (QStringList{"A@example.com", "b@example.com"}));
}

TEST_F(MemberEditorTest, AddHistoryForOneAndSeveralMembersAndTheRememberedCode) {
  const int a = AddMember("ann@example.com");
  Join(a, group);
  Join(AddMember("bob@example.com"), group);
  AllMembers();
  Select({"ann@example.com"});
  QStringList seen;
  OnWindow("dlgHistoryAdd", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgHistoryAdd*>(w);
    seen << w->findChild<QLabel*>("lblHeading")->text();
    EXPECT_EQ(dialog->HistoryType(), kOtherContactLogCode);  // the default
    // Created inside the handler, just for the box that OK brings up: the default type needs a
    // comment, so the dialog stays open.
    AnsweredMessages answers;
    QTest::mouseClick(w->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(answers.texts, QStringList{"You need to specify a comment for this history type."});
    dialog->SetHistoryType(14005);
    // The second OK goes through because this type accepts an empty comment.
    QTest::mouseClick(w->findChild<QPushButton*>("btnOK"), Qt::LeftButton);  // no comment needed
  });
  Run("actAddHistory");
  EXPECT_EQ(seen, QStringList{"Add history to selected member"});
  EXPECT_EQ(HistoryCount(a, 14005), 1);
  // The type used last becomes the default in memory at once; it is in the file after SaveEntries.
  EXPECT_EQ(window->Settings().Records().UserDefaults.DefaultAddHistoryType, 14005);
  window->SaveEntries();
  EXPECT_EQ(IniValue("Defaults", "DefaultAddHistoryType"), "14005");

  InstallBatch();
  Select({"ann@example.com", "bob@example.com"});
  OnWindow("dlgHistoryAdd", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgHistoryAdd*>(w);
    seen << w->findChild<QLabel*>("lblHeading")->text();
    // The dialog now opens with the type remembered from the single member, not with the original
    // default.
    EXPECT_EQ(dialog->HistoryType(), 14005);
    dialog->SetComment("Called both");
    dialog->btnOKClick();
  });
  Run("actAddHistory");
  EXPECT_EQ(seen.last(), "Add history to 2 selected members");
  ASSERT_EQ(batches.size(), 1);
  EXPECT_EQ(batches[0].Action, mbaAddHistory);
  EXPECT_EQ(batches[0].Argument, 14005);
  EXPECT_EQ(batches[0].Text, "Called both");
}

TEST_F(MemberEditorTest, EditingAContactLogRowKeepsItsMemberAddressAndIDs) {
  const int a = AddMember("ann@example.com");
  THistoryDataTable history(*DB().tblHistory);
  AddToHistoryEx(history, a, TSmtpAddress{QString(), "ann@example.com"}, 14005, "Letter", 77, 88, 0);
  // Adding leaves the history table on the new row, so its index has to be read before the next
  // entry is added.
  const int contactRow = DB().tblHistory->FieldByName("Index")->AsInteger();
  AddToHistoryEx(history, a, TSmtpAddress{QString(), "ann@example.com"}, 9001, "Sent", 5, 6, 0);
  const int otherRow = DB().tblHistory->FieldByName("Index")->AsInteger();
  TSettingsRecords& r = window->Settings().Records();
  // Three ways to refuse are tried first: without access to the history it returns false, for a
  // row that is no contact entry it also returns false, and for an index that doesn't exist it
  // throws.
  r.Database.HistoryAccess = false;
  EXPECT_FALSE(EditContactHistoryRow(*window, contactRow));
  r.Database.HistoryAccess = true;
  EXPECT_FALSE(EditContactHistoryRow(*window, otherRow));
  EXPECT_THROW(EditContactHistoryRow(*window, 999999), EError);
  OnWindow("dlgHistoryAdd", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgHistoryAdd*>(w);
    EXPECT_EQ(w->findChild<QLabel*>("lblHeading")->text(), "Edit history of selected member");
    EXPECT_EQ(dialog->HistoryType(), 14005);
    EXPECT_EQ(dialog->Comment(), "Letter");
    // Changes type and comment only; the IDs 77 and 88, the member and the address must come
    // through unchanged.
    dialog->SetHistoryType(14009);
    dialog->SetComment("Letter answered");
    dialog->btnOKClick();
  });
  EXPECT_TRUE(EditContactHistoryRow(*window, contactRow));
  // Finds the row again by index, because the edit may have left the table elsewhere.
  ASSERT_TRUE(DB().tblHistory->Locate("Index", contactRow, 0));
  TLORNEXTable& h = *DB().tblHistory;
  EXPECT_EQ(h.FieldByName("HistoryCode")->AsInteger(), 14009);
  EXPECT_EQ(h.FieldByName("Detail")->AsString(), "Letter answered");
  EXPECT_EQ(h.FieldByName("UserID")->AsInteger(), a);
  EXPECT_EQ(h.FieldByName("Email")->AsString(), "ann@example.com");
  EXPECT_EQ(h.FieldByName("DetailID")->AsInteger(), 77);
  EXPECT_EQ(h.FieldByName("MessageID")->AsInteger(), 88);
}

TEST_F(MemberEditorTest, EditByAddressAndTheClipboardCommands) {
  Join(AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann Example"); }),
       group);
  AllMembers();
  {
    AnsweredMessages answers;
    // An unknown but well-formed address and a malformed one have different messages, and neither
    // opens a window.
    EditMemberByAddress(*window, "nobody@example.com", memEdit, true);
    EditMemberByAddress(*window, "not an address", memEdit, true);
    EXPECT_EQ(answers.texts, (QStringList{"User could not be found in your mailing list: nobody@example.com",
                                          "You have not selected a valid email address"}));
  }
  Select({"ann@example.com"});
  QApplication::clipboard()->setText("before");
  // The key goes to the grid, where Ctrl+C copies the same text as the member's hint.
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  const QString hint = window->MemberGrid().GetMemberHint(RowOf("ann@example.com"), false);
  EXPECT_TRUE(hint.startsWith("Ann Example")) << hint.toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), hint);
  QApplication::clipboard()->setText("before");
  // With the focus in the filter box the command must not overwrite the clipboard, so the marker
  // text stays.
  window->AllMembersFilterBox()->setFocus();
  ASSERT_TRUE(window->AllMembersFilterBox()->isVisible());
  // Asks the window for its own focus child, which is remembered even while the window isn't the
  // active one.
  ASSERT_EQ(window->focusWidget(), window->AllMembersFilterBox())
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  Run("actCopyAddresses");
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

}  // namespace

TEST(MemberCommandRules, GroupDialogOutcomesHeadingsAndLargeSelections) {
  // No groups or all grayed means there is nothing to do, and all clear leads to the question
  // about removing the members. A mixture is accepted, so one grayed group among clear ones is
  // enough to avoid the question.
  EXPECT_EQ(GroupDialogOutcome({}), TGroupDialogOutcome::Cancel);
  EXPECT_EQ(GroupDialogOutcome({gcsGrayed, gcsGrayed}), TGroupDialogOutcome::Cancel);
  EXPECT_EQ(GroupDialogOutcome({gcsClear, gcsClear}), TGroupDialogOutcome::AskRemoveMembers);
  EXPECT_EQ(GroupDialogOutcome({gcsClear, gcsGrayed}), TGroupDialogOutcome::Accept);
  EXPECT_EQ(GroupDialogOutcome({gcsTicked, gcsClear, gcsGrayed}), TGroupDialogOutcome::Accept);
  // 4000 is the last size for which the IDs are collected when the second argument is true; with
  // false, 4001 passes as well.
  EXPECT_TRUE(CollectIDsForGroupDialog(4000, true));
  EXPECT_FALSE(CollectIDsForGroupDialog(4001, true));
  EXPECT_TRUE(CollectIDsForGroupDialog(4001, false));
  EXPECT_EQ(GroupMembershipHeading(1, "ann@example.com"), "Specify the group membership for ann@example.com:");
  EXPECT_EQ(GroupMembershipHeading(4001, ""),
            "Specify the group membership for " + QLocale().toString(4001) + " selected members:");
  EXPECT_EQ(InvalidAddressQuestion("ann@", "Missing domain"),
            "The specified e-mail address, ann@, does not appear to be valid:\n\nMissing domain\n\nAre you sure you "
            "want to use it?");
}

// The group dialog's node of that group.
TXjvTreeNode* GroupNode(TdlgGroupsOfUser* Dialog, const QString& Name) {
  // Returns null when no node has this text; the callers ask for groups they have added
  // themselves.
  for (TXjvTreeNode* n : Dialog->trvGroupMembership->AllNodes())
    if (n->Text() == Name) return n;
  return nullptr;
}

TEST_F(MemberEditorTest, GroupMembershipOfOneMemberIsChangedAndOfSeveralGoesToTheBatch) {
  const int beta = AddGroup("Beta"), gamma = AddGroup("Gamma");
  const int ann = AddMember("ann@example.com");
  Join(ann, group);
  Join(ann, beta);
  const int bob = AddMember("bob@example.com");
  Join(bob, group);
  AllMembers();

  // One member in Alpha and Beta: Alpha ticked, Beta grayed, Gamma clear.
  Select({"ann@example.com"});
  QString heading;
  OnWindow("dlgGroupsOfUser", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgGroupsOfUser*>(w);
    heading = dialog->lblHeading->text();
    EXPECT_TRUE(w->grab().save(QStringLiteral(QVT_BUILD_DIR "/GroupMembership.png")));
    TXjvCheckTreeView& tree = *dialog->trvGroupMembership;
    EXPECT_EQ(tree.GetNodeCheckState(GroupNode(dialog, "Alpha")), gcsTicked);
    EXPECT_EQ(tree.GetNodeCheckState(GroupNode(dialog, "Gamma")), gcsClear);
    // Grayed means leave as it is. Together with Gamma ticked and Alpha cleared, Ann's links go
    // from Alpha and Beta to Beta and Gamma.
    tree.SetCheckState(GroupNode(dialog, "Beta"), gcsGrayed);
    tree.SetCheckState(GroupNode(dialog, "Gamma"), gcsTicked);
    tree.SetCheckState(GroupNode(dialog, "Alpha"), gcsClear);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  Run("actGroupMembership");
  EXPECT_EQ(heading, "Specify the group membership for ann@example.com:");
  EXPECT_EQ(Links().filter(QRegularExpression(QString("^%1\\|").arg(ann))),
            QStringList({QString("%1|%2").arg(ann).arg(beta), QString("%1|%2").arg(ann).arg(gamma)}));

  // All groups skipped: nothing changes.
  Select({"bob@example.com"});
  const QStringList before = Links();
  OnWindow("dlgGroupsOfUser", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgGroupsOfUser*>(w);
    // Graying all groups and pressing OK counts as a cancel, so the links are compared whole
    // before and after.
    QTest::mouseClick(dialog->lnkGreyAll, Qt::LeftButton);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  Run("actGroupMembership");
  EXPECT_EQ(Links(), before);

  // All groups clear: the question; No keeps the dialog open, Yes removes the member.
  AnsweredMessages answers{TMessageAnswer::No, TMessageAnswer::Yes};
  bool stayedOpen = false;
  OnWindow("dlgGroupsOfUser", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgGroupsOfUser*>(w);
    // Deselecting once is enough for both presses of OK: the first is answered No and leaves the
    // dialog as it is, the second is answered Yes.
    QTest::mouseClick(dialog->lnkDeselectAll, Qt::LeftButton);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    stayedOpen = w->isVisible();
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  Run("actGroupMembership");
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(answers.texts.value(0).startsWith("You have removed the selected members(s) from all groups."));
  EXPECT_FALSE(Exists("bob@example.com"));
  EXPECT_TRUE(Removed().contains("bob@example.com"));

  // Two members: the batch gets the lists of the dialog.
  Join(AddMember("cat@example.com"), gamma);
  // The grid has to show the new member before both can be selected.
  AllMembers();
  InstallBatch();
  Select({"ann@example.com", "cat@example.com"});
  OnWindow("dlgGroupsOfUser", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgGroupsOfUser*>(w);
    heading = dialog->lblHeading->text();
    TXjvCheckTreeView& tree = *dialog->trvGroupMembership;
    // Gamma holds both, Beta one of them.
    EXPECT_EQ(tree.GetNodeCheckState(GroupNode(dialog, "Gamma")), gcsTicked);
    EXPECT_EQ(tree.GetNodeCheckState(GroupNode(dialog, "Beta")), gcsGrayed);
    // Ticking Alpha leaves Gamma ticked and Beta grayed. The request therefore adds Alpha and
    // Gamma, though both members already hold Gamma, and Beta appears in neither list.
    tree.SetCheckState(GroupNode(dialog, "Alpha"), gcsTicked);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  });
  Run("actGroupMembership");
  EXPECT_EQ(heading, "Specify the group membership for 2 selected members:");
  ASSERT_EQ(batches.size(), 1);
  EXPECT_EQ(batches[0].Action, mbaUpdateGroups);
  EXPECT_EQ(batches[0].MemberIDs.size(), 2);
  EXPECT_TRUE(batches[0].AddGroups.contains(QString::number(group)));
  EXPECT_TRUE(batches[0].AddGroups.contains(QString::number(gamma)));
  EXPECT_FALSE(batches[0].AddGroups.contains(QString::number(beta)));
  EXPECT_FALSE(batches[0].RemoveGroups.contains(QString::number(beta)));
}

TEST_F(MemberEditorTest, TheAddressCheckOfAControlAsksAboutAnInvalidAddress) {
  // Tell decides whether the user is asked at all. Without it a bad address is refused silently,
  // even with a Yes waiting; with it a Yes lets a malformed address through, but an empty one
  // stays invalid. A good address is accepted without a question.
  const struct {
    QString Address;
    bool Tell;
    TMessageAnswer Answer;
    bool Valid;
    int Asked;
  } cases[] = {
      {"", true, TMessageAnswer::OK, false, 1},
      {"", false, TMessageAnswer::OK, false, 0},
      {"ann@example.com", true, TMessageAnswer::No, true, 0},
      {"ann@@example", false, TMessageAnswer::Yes, false, 0},
      {"ann@@example", true, TMessageAnswer::No, false, 1},
      {"ann@@example", true, TMessageAnswer::Yes, true, 1},
  };
  for (const auto& c : cases) {
    // A new queue for each case, so no answer or text is carried over.
    AnsweredMessages answers{c.Answer};
    EXPECT_EQ(ControlHasValidEmailAddress(*window, c.Address, false, c.Tell), c.Valid) << c.Address.toStdString();
    EXPECT_EQ(answers.texts.size(), c.Asked) << c.Address.toStdString();
    if (c.Asked && !c.Address.isEmpty()) {
      EXPECT_TRUE(answers.texts[0].startsWith("The specified e-mail address, ann@@example, does not appear"));
    }
    if (c.Asked && c.Address.isEmpty()) {
      EXPECT_EQ(answers.texts[0], "You have not specified an e-mail address.");
    }
  }
}

TEST_F(MemberEditorTest, ResendLastSentMessageWantsASendLogEntry) {
  AnsweredMessages answers;
  // Nothing has been sent in this test, so the command has to stop with a message.
  ResendLastSentMessage(*window);
  EXPECT_EQ(answers.texts, QStringList{"You do not have any messages in your send log."});
}

TEST_F(MemberEditorTest, TempHTMLFilesAreNewPrivateFilesOfTheTemporaryFolder) {
  QStringList files;
  for (int i = 0; i < 5; ++i) files << TempHTMLFile();
  for (const QString& f : files) {
    // The name is ~msg, one to four digits and .htm.
    EXPECT_TRUE(QFileInfo(f).fileName().contains(QRegularExpression("^~msg\\d{1,4}\\.htm$"))) << f.toStdString();
    EXPECT_TRUE(f.startsWith(GetTempFolder()));
    // The file is created empty at once, so a later call can see that the name is taken.
    EXPECT_TRUE(QFileInfo::exists(f));
    EXPECT_EQ(QFileInfo(f).size(), 0);
    // Neither the group nor others may read the file, since it lies in the shared temporary
    // folder.
    EXPECT_EQ(QFileInfo(f).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  }
  // If a name had been given out twice, fewer than 5 would remain.
  files.removeDuplicates();
  EXPECT_EQ(files.size(), 5);
  for (const QString& f : files) QFile::remove(f);
}

TEST_F(MemberEditorTest, TheMemberWindowsHistoryAndCustomFieldGroupsHoldTheirCommands) {
  const int ann = AddMember("ann@example.com");
  Join(ann, group);
  AllMembers();
  auto editor = EditorOnRow(RowOf("ann@example.com"));
  QStringList custom;
  for (QAction* a : editor->RibbonGroup("CustomFields")->actions()) custom << a->objectName();
  // Compared as a list, so the order of the commands in the group is fixed as well.
  EXPECT_EQ(custom, QStringList({"actEditCustomField", "actClearCustomField", "actEditCustomFieldList",
                                 "actImportCustomFields"}));
  ASSERT_EQ(editor->RibbonGroup("History")->actions().size(), 1);
  QAction* add = editor->Action("actAddHistory");
  // Enabled states are brought up to date by this call, so it comes before each check of them.
  editor->MemberActionListUpdate();
  EXPECT_TRUE(add->isEnabled());
  OnWindow("dlgHistoryAdd", [&](QWidget* w) {
    auto* dialog = static_cast<TdlgHistoryAdd*>(w);
    EXPECT_EQ(w->findChild<QLabel*>("lblHeading")->text(), "Add history to selected member");
    dialog->SetHistoryType(14005);
    dialog->btnOKClick();
  });
  add->trigger();
  EXPECT_EQ(HistoryCount(ann, 14005), 1);
  editor->reject();

  auto fresh = Editor(memNew);
  fresh->show();
  fresh->MemberActionListUpdate();
  // A member that hasn't been saved yet can't be given history.
  EXPECT_FALSE(fresh->Action("actAddHistory")->isEnabled());
  fresh->reject();
}

// The rule tested is (AckManual and Ack) or (OptInManual and OptIn). The last case sets one switch
// from each pair and still needs nothing, so the pairs don't mix.
TEST(MemberCommandRules, ManualEntriesNeedTheSendingModuleOnlyWhenAcknowledgedOrConfirmed) {
  const struct {
    bool AckManual, Ack, OptInManual, OptIn, Needed;
  } cases[] = {
      {false, false, false, false, false}, {true, false, false, false, false}, {false, true, false, false, false},
      {true, true, false, false, true},    {false, false, true, false, false}, {false, false, false, true, false},
      {false, false, true, true, true},    {true, false, false, true, false},
  };
  for (const auto& c : cases) {
    TSettingsRecords r;
    r.Automated = TAutomatedMessages{};
    r.OptIn = TDoubleOptInSettings{};
    r.Automated.AckManualEntries = c.AckManual;
    r.Automated.SubAcknowledgement = c.Ack;
    // The other acknowledgements and reminders are turned off, so that the four switches of the
    // case alone decide the outcome.
    r.Automated.UnsubAcknowledgement = false;
    r.Automated.ModifyAcknowledgement = false;
    r.Automated.VacationAcknowledgement = false;
    r.Automated.SendWelcomeMessageForUnassignedGroups = false;
    r.Automated.SendReminderForUnassignedGroups = false;
    r.OptIn.DoubleOptInManualEntries = c.OptInManual;
    r.OptIn.SubscribeDoubleOptIn = c.OptIn;
    r.OptIn.UnsubscribeDoubleOptIn = false;
    EXPECT_EQ(ManualEntriesNeedMailSend(r), c.Needed) << c.AckManual << c.Ack << c.OptInManual << c.OptIn;
  }
}

TEST_F(MemberEditorTest, PrintMemberPrintsTheRecordIntoAPdfAndClosesTheWindow) {
  Join(AddMember("ann@example.com"), group);
  AllMembers();
  Select({"ann@example.com"});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("member.pdf");
  int setups = 0;
  bool shownForPrint = false;
  // Stands in for the printer dialog: it sends the output to a PDF file and, by returning false,
  // cancels the printing.
  MemberPrinterSetUp() = [&](QPrinter& Printer, QWidget* Parent) {
    ++setups;
    auto* editor = qobject_cast<TdlgMemberEdit*>(Parent);
    // The parent has to be a visible member window opened for printing, already loaded with the
    // selected member.
    shownForPrint = editor && editor->PrintOnly() && editor->isVisible() &&
                    editor->Frame().findChild<QLineEdit*>("edtEmail")->text() == "ann@example.com";
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(pdf);
    return setups == 1;  // the second run is cancelled in the set-up
  };
  Run("actPrintMember");
  EXPECT_EQ(setups, 1);
  EXPECT_TRUE(shownForPrint);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(16).toStdString();
  // A lower bound that an almost empty document would not reach.
  EXPECT_GT(bytes.size(), 2000);
  f.close();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "dlgMemberEdit" && w->isVisible());

  // The first file is deleted so that its absence after the second run proves that cancelling
  // prints nothing.
  ASSERT_TRUE(QFile::remove(pdf));
  Select({"ann@example.com"});
  Run("actPrintMember");
  // Cleared before the locals it refers to go out of scope.
  MemberPrinterSetUp() = {};
  EXPECT_EQ(setups, 2);
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(MemberEditorTest, SyncWithOutlookRunsTheSynchronisationWizardThroughItsService) {
  SetOutlookSyncHook({});  // the program's own, which an earlier program run of this process installed
  {
    AnsweredMessages answers;
    // With no hook set, the command has to report that it isn't available.
    Run("actSyncWithOutlook");
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("not available in this version")) << answers.texts[0].toStdString();
  }
  QList<int> kinds;
  SetOutlookSyncHook([&](int Kind) {
    kinds << Kind;
    return true;
  });
  AnsweredMessages answers;
  Run("actSyncWithOutlook");
  EXPECT_TRUE(RunOutlookSync(*window, 1));
  SetOutlookSyncHook({});
  // The command passes kind 0 and the direct call passes 1.
  EXPECT_EQ(kinds, QList<int>({0, 1}));
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST_F(MemberEditorTest, TheMailClientCommandsReachTheirServicesWithTheCurrentMember) {
  Join(AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann Lee"); }), group);
  AllMembers();
  Select({"ann@example.com"});
  // The program's own, which an earlier program run of this process installed.
  SetAddMemberToContactsHook({});
  SetMailClientAddressesHook({});
  {
    AnsweredMessages answers;
    // Each of the three commands must report on its own that its service isn't there, hence three
    // texts.
    for (const char* a : {"actAddFromOutlook", "actAddFromAddressBook", "actAddMemberToContacts"}) Run(a);
    ASSERT_EQ(answers.texts.size(), 3);
    for (const QString& t : answers.texts) EXPECT_TRUE(t.contains("not available in this version")) << t.toStdString();
  }
  QStringList calls;
  // One hook serves both import commands, and the flag tells the address book from the mail
  // folders.
  SetMailClientAddressesHook([&](bool AddressBook) {
    calls << (AddressBook ? "book" : "folders");
    return true;
  });
  SetAddMemberToContactsHook([&](bool CurrentMemberOnly) {
    calls << QString("contact:") + (CurrentMemberOnly ? "current" : "selected");
    return true;
  });
  SetSearchMailClientForMemberHook([&](const TSmtpAddress& M) {
    calls << "search:" + M.Email;
    return true;
  });
  AnsweredMessages answers;
  Run("actAddFromOutlook");
  Run("actAddFromAddressBook");
  // Selected again before each command that works on the current member.
  Select({"ann@example.com"});
  Run("actAddMemberToContacts");
  Select({"ann@example.com"});
  Run("actFindMemberInOutlook");
  SetMailClientAddressesHook({});
  SetAddMemberToContactsHook({});
  SetSearchMailClientForMemberHook({});
  // Just the first three calls are compared here, because the fourth depends on the mail client
  // installed on the machine.
  EXPECT_EQ(calls.mid(0, 3), QStringList({"folders", "book", "contact:selected"}));
  // The search needs a client of version 2007 or newer.
  if (IsOutlook2007OrLater()) {
    EXPECT_EQ(calls.value(3), "search:ann@example.com");
    EXPECT_TRUE(answers.texts.isEmpty());
  } else {
    // Without a suitable client the search hook isn't called, and the user gets a message instead.
    EXPECT_EQ(calls.size(), 3);
    EXPECT_EQ(answers.texts, QStringList{"Searching is only available in Outlook 2007 or newer."});
  }
}
