/*
 * Drives the group editor on a real member list: creating, renaming, message choices, history,
 * charts and reply addresses, then the list summary in the properties window. The base fixture
 * supplies joins on days counted back from its today, from which the expected figures follow.
 * Program services such as message files, message editors and address lists are reached through
 * hooks, which the fixture or a test replaces and TearDown clears. Questions to the user go
 * through the message hook; its default answer keeps the window open, and tests that need Yes
 * install their own.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "foundation/DateTimeText.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/GroupEditorDrawing.h"
#include "gui/memberdb/GroupEditorServices.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgDBProperties.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/StatisticsDaysFixture.h"

namespace qvt::test {
namespace {

// Showing the window and handling its events first gives the picture its final layout.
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
    // These settings are shared by all the editors, so each test starts from defaults, including
    // the flag that a warning was already shown.
    GroupEditSettings() = {};
    // The file ID comes first in the name and the kind second: kind 6 of group 3 gives
    // "Group_3_6.qvt".
    SetGroupMessageFileHook([](int Kind, int FileID) {
      return GetSettingsFolder() + QStringLiteral("GroupMessages/Group_%1_%2.qvt").arg(FileID).arg(Kind);
    });
  }
  // Clears hooks that only some tests set as well, since several of them refer to local variables
  // or to the fixture. The base fixture is torn down last.
  void TearDown() override {
    SetListSummaryHook({});
    SetNewGroupEditorHook({});
    SetGroupMessageFileHook({});
    SetGroupMessageEditorHook({});
    SetAddressListEditorHook({});
    SetGridLayoutsActive(false);
    SetDatabaseSettings(QString(), false);
    StatisticsDaysTest::TearDown();
  }
  // The editor on the group, as ShowGroupEditDialog makes it.
  std::unique_ptr<TdlgGroupEdit> Editor(const QString& Name, bool SubDoubleOpt = true) {
    // An empty name stands for a new group. Otherwise the group must exist, which points to a
    // wrong name in the test before the editor is blamed.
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
  // Queued before EditGroupInTree, which blocks in the modal editor; the function runs inside the
  // editor's event loop.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<TdlgGroupEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), "Create Group");
    // A group that is not stored yet has no figures, so the statistics and the history page are
    // hidden.
    EXPECT_FALSE(dlg->grpStatistics->isVisible());
    EXPECT_FALSE(dlg->pgcGroup->isTabVisible(dlg->pgcGroup->indexOf(dlg->tabHistory)));
    // The blanks around the name are typed on purpose; the stored name is the trimmed "Chess".
    QTest::keyClicks(dlg->edtGroupName, "  Chess ");
    dlg->memDescription->setPlainText("Kings and queens");
    SaveShot(*dlg, "dlgGroupEdit_New");
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
  });
  QString name;
  EditGroupInTree(*dm, &tree, true, false, -1, false, name);
  EXPECT_EQ(name, "Chess");
  // Comes right before the field checks, which read the current record of tblGroups.
  ASSERT_TRUE(GroupExists(*dm, "Chess", false));
  EXPECT_EQ(dm->tblGroups->FieldByName("Description")->AsString(), "Kings and queens");
  EXPECT_FALSE(dm->tblGroups->FieldByName("Locked")->AsBoolean());
  EXPECT_TRUE(dm->tblGroups->FieldByName("UsersCanSendTo")->AsBoolean());
  const int id = dm->tblGroups->FieldByName("Index")->AsInteger();
  // The node is looked up by the group's index, so the tree must hold the number and not just the
  // text.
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
  // name still holds "Chess" here, so the cancelled call has to empty it.
  EditGroupInTree(*dm, &tree, true, false, -1, false, name);
  EXPECT_EQ(name, "");
  EXPECT_FALSE(GroupExists(*dm, "Never", false));
}

TEST_F(GroupEditorTest, RenamesInLetterCaseOnlyPassAndNamesOfOtherGroupsAreRefused) {
  const int chess = AddGroup("Chess");
  AddGroup("Go");
  auto dlg = Editor("Chess");
  EXPECT_EQ(dlg->windowTitle(), "Edit Group - Chess");
  // Differs from the group "Go" only in letter case and is refused. The message quotes the name as
  // typed.
  dlg->edtGroupName->setText("go");
  dlg->btnOKClick();
  EXPECT_NE(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(messages.value(0), "There is already a group in your mailing list with the name, \"go\".");
  // Apart from letter case this matches only the edited group itself, which is no duplicate.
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
  // Entry 1 is the group's own message and enables the button that edits it. Entry 2, used for the
  // reminder, leaves that button disabled.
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
  // Answers Yes to every question from here on and still collects the texts.
  SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    messages << text;
    return TMessageAnswer::Yes;
  });
  dlg->btnOKClick();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  // Yes sets the welcome choice back to 0, the default. The reminder's 2 needs no file and is
  // stored as chosen.
  EXPECT_EQ(GroupValue(chess, "SendWelcomeMessage"), 0);
  EXPECT_EQ(GroupValue(chess, "SendReminder"), 2);
  // With the group's own file there, the choice stays.
  QDir().mkpath(GetSettingsFolder() + "GroupMessages");
  // The name depends on the group's ID, so a file of another group would not count.
  QFile file(GroupMessageFileName(gmkWelcome, chess));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Welcome!");
  file.close();
  auto again = Editor("Chess");
  again->cmbWelcomeMessage->setCurrentIndex(1);
  // The hook would still answer Yes, which stores 0. The 1 below thus shows that the question was
  // not asked.
  again->btnOKClick();
  EXPECT_EQ(again->result(), QDialog::Accepted);
  EXPECT_EQ(GroupValue(chess, "SendWelcomeMessage"), 1);
}

TEST_F(GroupEditorTest, ASwitchedOffConfirmationShowsDefaultAndIsStoredAsDefault) {
  const int chess = AddGroup("Chess");
  // Moves tblGroups to the group, which the Edit and Post below then change.
  ASSERT_TRUE(LocateGroupByID(*dm, chess, false));
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("SendDoubleOptIn")->SetAsInteger(2);
  dm->tblGroups->Post();
  // The second argument switches the subscribe confirmation off for the whole program.
  auto dlg = Editor("Chess", false);
  EXPECT_EQ(dlg->cmbSubscribeDoubleOpt->currentText(), "Send Default");
  EXPECT_FALSE(dlg->cmbSubscribeDoubleOpt->isEnabled());
  dlg->btnOKClick();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  // OK replaces the stored 2 by the default, although the user could not touch the disabled combo
  // box.
  EXPECT_EQ(GroupValue(chess, "SendDoubleOptIn"), 0);
}

TEST_F(GroupEditorTest, TheHistoryPageShowsTheEditedGroupsFiguresAndIsBuiltOnce) {
  const int chess = AddGroup("Chess"), go = AddGroup("Go");
  // Go gets 4 members and then 2, so its history must read 4 and 6. Chess gets 5, which would show
  // if the figures of both groups were mixed.
  JoinOn(-70, chess, 2);
  JoinOn(-40, chess, 3);
  JoinOn(-35, go, 4);
  JoinOn(-5, go, 2);
  auto dlg = Editor("Go");
  dlg->show();
  // The history is built when its page is first selected, not when the editor is made.
  dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
  ASSERT_TRUE(dlg->HistoryBuilt());
  QStringList months;
  int joins = 0, created = 0;
  // Sorts the rows by their wording: monthly totals, single joins and the creation of the group.
  for (int r = 0; r < dlg->HistoryRows()->rowCount(); ++r) {
    const QString text = dlg->HistoryRows()->index(r, 1).data().toString();
    if (text.startsWith("Membership")) months << text;
    else if (text.contains("subscribed")) ++joins;
    else if (text.contains("was created")) ++created;
  }
  // Go's months, newest first: not Chess's totals.
  EXPECT_EQ(months, (QStringList{"Membership increased to 6", "Membership increased to 4"}));
  // One row for each join of Go, 4 + 2.
  EXPECT_EQ(joins, 6);
  EXPECT_EQ(created, 1);
  SaveShot(*dlg, "dlgGroupEdit_History");
  dlg->pgcGroup->setCurrentWidget(dlg->tabGeneral);
  dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
  // Leaving the page and coming back uses the rows that are already there.
  EXPECT_EQ(dlg->HistoryBuildCount(), 1);
  const int rows = dlg->HistoryRows()->rowCount();
  dlg->AddHistoryItem("Spring meeting");
  // An added item is the case that does rebuild the page, and it adds exactly one row.
  EXPECT_EQ(dlg->HistoryBuildCount(), 2);
  EXPECT_EQ(dlg->HistoryRows()->rowCount(), rows + 1);

  // The statistics summary and the charts of the group.
  EXPECT_GT(dlg->sgdStatistics->rowCount(), 3);
  EXPECT_EQ(dlg->sgdStatistics->item(0, 0)->text(), "Membership");
  // The charts are drawn on selecting their page too. They start at the newest period, so there is
  // nothing newer to go to.
  dlg->pgcGroup->setCurrentWidget(dlg->tabCharts);
  EXPECT_TRUE(dlg->ChartsDrawn());
  EXPECT_FALSE(dlg->btnMembershipNewer->isEnabled());
  SaveShot(*dlg, "dlgGroupEdit_Charts");
  const TDateTime end = dlg->ChartEndDate();
  dlg->btnMembershipOlder->click();
  EXPECT_LT(dlg->ChartEndDate(), end);
}

TEST(GroupEditRules, HistoryImagesAndTheDelayedMessagesWarning) {
  EXPECT_EQ(GroupHistoryImageIndex(123, 5), 123);
  EXPECT_EQ(GroupHistoryImageIndex(123, 0), 123);
  // A negative movement takes the next image: 123 becomes 124, while 0 and above keep 123.
  EXPECT_EQ(GroupHistoryImageIndex(123, -1), 124);
  // For these codes the movement does not matter; the image is the one GetHistoryIcon gives.
  EXPECT_EQ(GroupHistoryImageIndex(9001, -1), GetHistoryIcon(9001));
  EXPECT_EQ(GroupHistoryImageIndex(1004, 0), GetHistoryIcon(1004));
  EXPECT_TRUE(GroupHistoryImage(-1).isNull());
  EXPECT_NE(GroupHistoryImage(123).toImage(), GroupHistoryImage(124).toImage());
  // The same index gives the same picture each time, and neighbouring indexes give different ones.
  EXPECT_EQ(GroupHistoryImage(90).toImage(), GroupHistoryImage(90).toImage());
  EXPECT_NE(GroupHistoryImage(90).toImage(), GroupHistoryImage(91).toImage());
  EXPECT_EQ(DelayedMessagesWarningText(true),
            "ADVANCED OPTION WARNING\r\n\r\nThis is an advanced function that allows you to send additional, delayed "
            "messages after the initial Welcome message.\r\n\r\nDo you want to continue?");
  EXPECT_TRUE(DelayedMessagesWarningText(false).contains("after the initial Reminder message."));
  EXPECT_EQ(AddressListWithFirst({"a@example.com", "B@example.com"}, "b@example.com"),
            (QStringList{"b@example.com", "a@example.com"}));
  EXPECT_EQ(AddressListWithFirst({}, "c@example.com"), QStringList{"c@example.com"});
}

TEST_F(GroupEditorTest, TheHistoryGridShowsImagesShortDatesAndKeepsItsLayout) {
  const int chess = AddGroup("Chess");
  JoinOn(-40, chess, 3);
  JoinOn(-5, chess, 1);
  // Makes the date column leave out the time. Set before the editor is made, as is the switch for
  // the grid layouts.
  GroupEditSettings().IncludeTime = false;
  SetGridLayoutsActive(true);
  auto dlg = Editor("Chess");
  dlg->show();
  dlg->pgcGroup->setCurrentWidget(dlg->tabHistory);
  QStandardItemModel& rows = *dlg->HistoryRows();
  ASSERT_GT(rows.rowCount(), 4);
  TGridColumn* date = dlg->dxgGroupHistory->ColumnByName("Date");
  ASSERT_TRUE(date);
  int membership = 0, joins = 0;
  for (int r = 0; r < rows.rowCount(); ++r) {
    const QString text = rows.index(r, 1).data().toString();
    // Columns 2 and 4 hold the history code and the movement, the two values that decide the image
    // in column 0.
    const int code = rows.index(r, 2).data().toInt(), movement = rows.index(r, 4).data().toInt();
    // QImage also compares the storage format, so both pictures are brought to the same one and
    // only their pixels decide.
    const auto argb = [](const QPixmap& P) { return P.toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(argb(rows.item(r, 0)->icon().pixmap(16, 16)), argb(GroupHistoryImage(GroupHistoryImageIndex(code, movement))))
        << r;
    if (text.startsWith("Membership increased")) {
      ++membership;
      EXPECT_EQ(GroupHistoryImageIndex(code, movement), 123) << r;
    } else if (text.contains("subscribed")) {
      ++joins;
    }
    // Dates always short while the grid option says so.
    const QModelIndex node = dlg->dxgGroupHistory->model()->index(r, 0);
    // A text that is no date gives -1 and fails the check below, instead of passing as an early
    // date.
    const TDateTime value = StrToDateTimeDefault(rows.index(r, 0).data().toString(), -1);
    EXPECT_GT(value, 0) << r;
    EXPECT_EQ(date->DisplayText(node), DateToShortText(value)) << r;
  }
  // Days -40 and -5 are more than a month apart, so there are two months with an increase; the
  // joins are 3 + 1.
  EXPECT_EQ(membership, 2);
  EXPECT_EQ(joins, 4);
  // Newest first: the group's creation today, then the last join on day -5.
  EXPECT_EQ(date->DisplayText(dlg->dxgGroupHistory->model()->index(0, 0)), DateToShortText(Day(0)));
  // Skips the rows above the joins, such as the creation and the monthly total. The first join
  // found is the latest, as the newest rows come first.
  int lastJoin = 0;
  while (lastJoin < rows.rowCount() && !rows.index(lastJoin, 1).data().toString().contains("subscribed")) ++lastJoin;
  EXPECT_EQ(date->DisplayText(dlg->dxgGroupHistory->model()->index(lastJoin, 0)), DateToShortText(Day(-5)));

  // The column layout is saved at closing and read at the next opening.
  date->SetWidth(181);
  // Closing without OK saves the layout too; it belongs to the grid and not to the group.
  dlg->reject();
  EXPECT_TRUE(QFileInfo::exists(GridLayoutsFileName()));
  auto again = Editor("Chess");
  again->show();
  EXPECT_EQ(again->dxgGroupHistory->ColumnByName("Date")->Width(), 181);
}

TEST_F(GroupEditorTest, DelayedMessagesWarnOnceAndReplyAddressesKeepTheirList) {
  const int chess = AddGroup("Chess");
  int recorded = 0;
  QList<std::pair<int, int>> opened;
  // Counts how often the answer is to be remembered. The hook below notes which message would be
  // opened, and for which group.
  GroupEditSettings().RecordDelayedMessagesWarning = [&] { ++recorded; };
  SetGroupMessageEditorHook([&](int Kind, int FileID, QWidget*) { opened << std::make_pair(Kind, FileID); });
  auto dlg = Editor("Chess");
  // No stops at the warning.
  EXPECT_FALSE(dlg->EditDelayedMessages(true));
  EXPECT_TRUE(messages.value(0).contains("after the initial Welcome message."));
  EXPECT_EQ(recorded, 0);
  EXPECT_TRUE(opened.isEmpty());
  SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    messages << text;
    return TMessageAnswer::Yes;
  });
  // False asks for the reminder's messages. Yes goes on to the editor and records the warning as
  // shown.
  EXPECT_TRUE(dlg->EditDelayedMessages(false));
  EXPECT_TRUE(messages.value(1).contains("after the initial Reminder message."));
  EXPECT_EQ(recorded, 1);
  EXPECT_TRUE(GroupEditSettings().ShownDelayedMessagesWarning);
  // Once recorded, no more warnings.
  EXPECT_TRUE(dlg->EditDelayedMessages(true));
  EXPECT_EQ(messages.size(), 2);
  EXPECT_EQ(recorded, 1);
  // The reminder was opened first, with kind 7, then the welcome message with kind 6. The call
  // answered with No left no entry.
  EXPECT_EQ(opened, (QList<std::pair<int, int>>{{7, chess}, {6, chess}}));

  // The reply addresses come from their list file, with "Edit Addresses..." last.
  ASSERT_TRUE(SaveSettingsList({"a@example.com", "b@example.com"}, "AdminAddresses.ddt"));
  auto edit = Editor("Chess");
  QComboBox& combo = *edit->cmbCustomReplyAddress;
  // Two stored addresses and the edit entry.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(2), "Edit Addresses...");
  combo.setCurrentText("b@example.com");
  // Plays the address editor: it is given the addresses without the edit entry, and returning true
  // accepts its new list.
  SetAddressListEditorHook([](QWidget*, QStringList& List) {
    EXPECT_EQ(List, (QStringList{"a@example.com", "b@example.com"}));
    List = {"c@example.com"};
    return true;
  });
  combo.setCurrentIndex(2);
  // setCurrentIndex does not emit activated, which is kept for choices of the user, so the signal
  // is sent by hand.
  emit combo.activated(2);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "c@example.com");
  // The address chosen before stays in the edit, although the new list no longer holds it.
  EXPECT_EQ(combo.currentText(), "b@example.com");
  QStringList stored;
  LoadSettingsList(stored, "AdminAddresses.ddt", QString(), {});
  EXPECT_EQ(stored, QStringList{"c@example.com"});

  // "Specify..." asks again while the address is invalid, then puts it first.
  messages.clear();
  QStringList answers{"not an address", "Dee <d@example.com>"};
  // Repeats because SpecifyReplyAddress opens a second input window after the invalid address.
  // Each tick answers at most one visible window and does nothing once the answers are used up.
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!input || !input->isVisible() || answers.isEmpty()) return;
    input->setTextValue(answers.takeFirst());
    input->accept();
  });
  answerer.start(10);
  edit->SpecifyReplyAddress();
  answerer.stop();
  EXPECT_TRUE(answers.isEmpty());
  EXPECT_EQ(messages.value(0), "\"not an address\" is not a valid e-mail address.");
  LoadSettingsList(stored, "AdminAddresses.ddt", QString(), {});
  ASSERT_EQ(stored.size(), 2);
  EXPECT_TRUE(stored.first().contains("d@example.com"));
  EXPECT_EQ(combo.currentText(), stored.first());
  EXPECT_TRUE(dynamic_cast<TSendingProfileItemDelegate*>(edit->cmbCustomSendingProfile->itemDelegate()));
}

TEST_F(GroupEditorTest, ThePropertiesWindowShowsTheListSummaryForEachPeriod) {
  const int chess = AddGroup("Chess");
  JoinOn(-400, chess, 2);
  JoinOn(-200, chess, 1);
  JoinOn(-10, chess, 1);
  // Must come before the window is made, so that the list summary is there when it fills its
  // table.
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
    // Tells a caption that is not in the table from one whose value is empty.
    return QString("<none>");
  };
  dlg.cmbStatistics->setCurrentIndex(0);  // this year
  EXPECT_TRUE(captions().contains("Min Membership"));
  // All four members have joined by day -10: 2 + 1 + 1. The lowest figure of this year is the same
  // 4, so the earlier joins do not count as points of this period.
  EXPECT_EQ(value("Max Membership"), "4 on " + DateToShortText(Day(-10)));
  EXPECT_EQ(value("Min Membership"), "4 on " + DateToShortText(Day(-10)));
  dlg.cmbStatistics->setCurrentIndex(1);  // twelve months
  // Twelve months take in day -200, when membership stood at 2 + 1 = 3. Day -400 lies outside
  // them.
  EXPECT_EQ(value("Min Membership"), "3 on " + DateToShortText(Day(-200)));
  dlg.cmbStatistics->setCurrentIndex(2);  // all time
  // For all time the row is left out altogether, not shown empty.
  EXPECT_FALSE(captions().contains("Min Membership"));
  EXPECT_EQ(value("Total Subscribes"), "4, last " + DateToShortText(Day(-10)));
  SaveShot(dlg, "dlgDBProperties_Summary");
}

}  // namespace
}  // namespace qvt::test
