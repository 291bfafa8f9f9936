/*
 * Drives the program's main window over a database filled by the test and checks what the seven
 * log pages show, how their filters narrow them and how the status bar, commands, popup and
 * layouts follow. A test calls StartLogWindow first and then, where it needs rows, FillLogs,
 * because the rows go into the tables that the window's data module opens. GoToMode(13) to
 * GoToMode(19) then show pages 0 to 6, and the small helpers press the page's own boxes and lists
 * and read the cell texts back. Expected counts rest on the FillLogs rows together with the
 * example member and the history entries that the database and the membership calls add
 * themselves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "foundation/DateRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/SidePanels.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "gui/dialogs/dlgReprocess.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/GroupMembership.h"
#include "testsupport/ModalDialogs.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/ProcessingErrors.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "platform/Clock.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The program's window with the program's own services over a database of
// the test's own whose seven logs hold rows of every kind.
class HistoryGridsTest : public MemberGridTest {
protected:
  // The wizard hook is emptied after the program's services are installed, so that nothing they
  // set there survives. An ASSERT that fails in here ends only this method, not the test that
  // called it.
  void StartLogWindow() {
    window = std::make_unique<Tfrmmain>(nullptr, [](Tfrmmain& w) {
      InstallProgramServices(w);
      MainWindowHooks().SetUpWizard = {};  // the first start's wizard is not these tests' work
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1200, 760);
    window->show();
    ASSERT_TRUE(dm->DatabaseOpen());
    ShowOptionalModeNode(*window->ModeTree(), 14, true);  // double opt-in in use
    // The counter is never reset by the tests; they compare it before and after a step.
    SetControlBeepHook([this] { ++beeps; });
  }
  TrfmHistoryGrids* Frame() { return HistoryGridsFrame(*window); }
  // Null whenever no log view is open, for instance after GoToMode(3), when the frame itself is
  // gone.
  TXDataGrid* LogGrid() { return Frame() ? Frame()->GetCurrentGrid() : nullptr; }
  // Gives -1 when there is no grid or model, so a check for 0 rows cannot pass merely because the
  // page is missing. The model hands out its rows in portions, and rowCount covers only those
  // fetched so far, hence the loop before counting.
  int LogRows() {
    TXDataGrid* grid = LogGrid();
    if (!grid || !grid->model()) return -1;
    while (grid->model()->canFetchMore(QModelIndex())) grid->model()->fetchMore(QModelIndex());
    return grid->model()->rowCount();
  }
  // LogRows runs first and loads every portion, so the list is complete and in the grid's order.
  // Without a grid its -1 ends the loop at once and the list is empty, before Frame() is ever
  // dereferenced.
  QStringList Column(const QString& Name) {
    QStringList texts;
    for (int i = 0, n = LogRows(); i < n; ++i) texts << Frame()->CellText(Frame()->GetActivePage(), i, Name);
    return texts;
  }
  // Finds a control of the frame by its object name; the result is null for an unknown name, and
  // the tests use it without checking.
  template <class T>
  T* Child(const char* Name) { return Frame()->findChild<T*>(QLatin1String(Name)); }
  // Changing the index emits the combo's signal as a user's choice would, and the event round lets
  // posted updates finish before rows are read. An index that is already current emits no change
  // signal.
  void Choose(const char* Combo, int Index) {
    Child<QComboBox>(Combo)->setCurrentIndex(Index);
    QApplication::processEvents();
  }
  // Counts back from the first of the month, so a short month cannot clip the date: on 31 March,
  // MonthsAgo(1) goes 1 March, 1 February, 10 February at noon. Day has to stay at 28 or below to
  // remain in the same month for certain. MonthsAgo(0) can lie in the future early in a month, but
  // still belongs to the current one.
  TDateTime MonthsAgo(int Months, int Day = 10) {
    const QDate today = GetClock().Now().date();
    const QDate first(today.year(), today.month(), 1);
    return QDateTimeToDateTime(QDateTime(first.addMonths(-Months).addDays(Day - 1), QTime(12, 0)));
  }
  // DetailID carries the group's id for codes 9001 and 1011; the 6005 entry passes 0 there and a
  // MessageID instead.
  void History(const QString& Email, int Code, int DetailID, TDateTime Date, int MessageID = 0) {
    AddToMemberHistory(DB(), TSmtpAddress{QString(), Email}, Code, QString(), Date, DetailID, MessageID);
  }
  // Variant 1 is what turns the shown type into its "(Admin)" form: action 1 with 0 reads
  // "Subscribe", with 1 "Subscribe (Admin)".
  void Error(int Action, quint8 Variant, const QString& Email, int Failure) {
    TProcessingErrorsDataTable errors(*DB().tblErrors);
    AddToErrorLog(errors, Action, Variant, TSmtpAddress{QString(), Email}, TQVTAddress{}, QString(), nullptr, "News",
                  CurrentDateTime(), QString(), Failure, QString(), true);
  }
  // Reads the member news, so the groups have to exist before this is called. An Expiry of 0
  // leaves the ExpiryDate field unset instead of storing a date.
  void Pending(int Action, const QString& Email, TDateTime Expiry = 0) {
    TLORNEXTable& p = *DB().tblPending;
    // The double opt-in and vacation pages filter this same table object, so any filter is taken
    // off before a row is added.
    p.SetFiltered(false);
    p.Append();
    p.FieldByName("Date")->SetAsVariant(DateTimeToQDateTime(CurrentDateTime()));
    p.FieldByName("Action")->SetAsInteger(Action);
    p.FieldByName("Email")->SetAsString(Email);
    p.FieldByName("Group")->SetAsInteger(news);
    if (Expiry != 0) p.FieldByName("ExpiryDate")->SetAsVariant(DateTimeToQDateTime(Expiry));
    p.Post();
  }
  // Group is a group's id, or -1 for a removal from everything, which the grid shows as "All
  // Groups".
  void Removed(const QString& Email, int Kind, int Group) {
    TRemovedDataTable removed(*DB().tblRemoved);
    ASSERT_TRUE(AddToRemovedList(removed, TSmtpAddress{QString(), Email}, QString(), QString(), Kind, CurrentDateTime(),
                                 QString(), Group, QString(), nullptr));
  }
  // A negative result of AddToSendLog means the entry was not written. Count is stored as given
  // and is not worked out from Recipients, so "News" can claim 1500 recipients while the group has
  // one member.
  void Sent(bool ByMember, int TaskType, const QString& Subject, const QString& Recipients, int Count) {
    TSendLogMessage message;
    message.Subject = Subject;
    message.PlainTextBody = "Body of " + Subject;
    ASSERT_GE(DB().AddToSendLog(ByMember, TaskType, TSmtpAddress{"Admin", "admin@example.com"}, Recipients, QString(),
                                Count, message, false, QString(), CurrentDateTime(), nullptr, QString()),
              0);
  }
  // Rows of every log.
  void FillLogs() {
    // Groups and members come first because the rows below store their ids. The order of the calls
    // matters too: several tests compare whole columns in the order in which the rows were added.
    news = AddGroup("News");
    sales = AddGroup("Sales");
    ann = AddMember("ann@example.com");
    bob = AddMember("bob@other.org");
    Join(ann, news);
    // Bob's join carries a web form tag, which gives his row on the subscriptions page a detail
    // text to check.
    ASSERT_EQ(AddUserToGroup(DB(), false, bob, sales, CurrentDateTime(), MakeTildeTag(stWebForm, "form"), false, false, false,
                             QString(), true, true),
              0);
    // Two subscribes, one unsubscribe, one update and one action outside those groups, so the
    // entries of the errors filter yield 2, 1, 1 and 1 of 5 rows.
    Error(1, 0, "sub@example.com", 1);
    Error(1, 1, "subadmin@example.com", 3);
    Error(-1, 0, "unsub@example.com", 4);
    Error(5, 1, "update@example.com", 2);
    Error(-111, 0, "unknown@example.com", 13);
    // Actions 1 and -1 belong to the double opt-in page and -3 to the vacation page, giving 2 and
    // 1 rows from one table. The apostrophe in the last address tests the quoting of search texts.
    Pending(1, "confirm@example.com");
    Pending(-1, "leave@example.com");
    Pending(-3, "o'neil@example.com");
    Removed("gone@example.com", rkUnsubscribed, news);
    Removed("bounce@example.com", rkUndeliverable, -1);
    Removed("deleted@example.com", rkDeletedByAdmin, sales);
    // Each of the sending filters 1 to 4 matches exactly one of these five; the text message (type
    // 2) matches none of them.
    Sent(true, 1, "Member post", "News", 12);
    Sent(false, 1, "Newsletter", "News", 1500);
    Sent(false, 2, "Text message", "Sales", 3);
    Sent(false, 3, "Letter", "Sales", 4);
    Sent(false, 4, "Welcome", "ann@example.com", 1);
    // Mixed-case addresses serve the domain search, and the spread over three months serves the
    // month view. Creating the groups and the joins above has already written history entries of
    // its own, dated now.
    History("Zed@Example.COM", 9001, news, MonthsAgo(0));
    History("carl@EXAMPLE.com.au", 9001, sales, MonthsAgo(0, 2));
    History("bob@other.org", 1011, sales, MonthsAgo(1));
    History("bob@other.org", 6005, 0, MonthsAgo(0, 3), 2);  // a per-recipient item
    History("dave@x.org", 9001, news, MonthsAgo(2));
  }

  // Zero until FillLogs stores the ids the database assigned.
  int news = 0, sales = 0, ann = 0, bob = 0;
};

TEST_F(HistoryGridsTest, EachLogViewShowsItsPageWithItsRows) {
  StartLogWindow();
  FillLogs();
  MessageRecorder messages;
  // Rows of -1 means the count is not checked. The three subscriptions are the example member in
  // General, Ann in News and Bob in Sales.
  const struct {
    int Mode;
    const char* Grid;
    int Rows;
  } views[] = {{13, "dxgErrors", 5},  {14, "dxgDoubleOpt", 2}, {15, "dxgVacation", 1}, {16, "dxgRemovals", 3},
               {17, "dxgSubscribes", 3}, {18, "dxgSendLog", 5}, {19, "dxgHistory", -1}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.Grid);
    window->GoToMode(v.Mode);
    QApplication::processEvents();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->GetActivePage(), v.Mode - 13);
    EXPECT_EQ(LogGrid()->objectName(), v.Grid);
    EXPECT_TRUE(LogGrid()->isVisible());
    EXPECT_EQ(window->GetActiveGrid(), LogGrid());
    if (v.Rows >= 0) {
      EXPECT_EQ(LogRows(), v.Rows);
    }
  }
  // The last view: the history of this month without the per-recipient item.
  EXPECT_EQ(Child<QComboBox>("cmbHistory")->currentText(), "History for Month");
  const QStringList items = Column("dxgHistoryHistoryCode");
  EXPECT_TRUE(items.contains("The group, Sales, was created")) << items.join("\n").toStdString();
  EXPECT_TRUE(items.contains("Admin subscribed Bob@other.Org to the group, Sales")) << items.join("\n").toStdString();
  EXPECT_EQ(items.filter("Admin subscribed").size(), 3);         // the example member, Ann and Bob
  EXPECT_EQ(items.filter(" subscribed to the group").size(), 2);  // Zed and Carl
  EXPECT_TRUE(items.filter("Dave", Qt::CaseInsensitive).isEmpty());   // two months ago
  EXPECT_TRUE(items.filter("Message sent").isEmpty());                // the per-recipient item
  for (const QString& item : items) EXPECT_FALSE(item.endsWith(", ")) << item.toStdString();
  QApplication::processEvents();
  // Leaves a picture of the history page in the build directory; a failed write fails the test.
  ASSERT_TRUE(window->grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-mailing-list-history.png"), "PNG"));

  window->GoToMode(13);
  EXPECT_EQ(Column("dxgErrorsErrorType"),
            (QStringList{"Subscribe", "Subscribe (Admin)", "Unsubscribe", "Update (Admin)", "Unknown"}));
  window->GoToMode(16);
  // The middle row was stored with group -1.
  EXPECT_EQ(Column("dxgRemovalsWasInGroups"), (QStringList{"News", "All Groups", "Sales"}));
  window->GoToMode(17);
  EXPECT_EQ(Column("dxgSubscribesEmail"),
            (QStringList{"Alex Example <example.member@example.com>", "ann@example.com", "bob@other.org"}));
  EXPECT_EQ(Column("dxgSubscribesGroup"), (QStringList{"General", "News", "Sales"}));
  EXPECT_EQ(Frame()->CellText(lpSubscribes, 2, "dxgSubscribesDetail").isEmpty(), false);
  window->GoToMode(18);
  // The expected text for 1500 is built with the default locale, because the digit separator
  // differs between systems. The message to a single address shows that address without a count.
  EXPECT_EQ(Column("dxgSendLogRecipientCount"),
            (QStringList{"News (12)", "News (" + QLocale().toString(1500) + ")", "Sales (3)", "Sales (4)",
                         "ann@example.com"}));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(HistoryGridsTest, EachFilterEntryNarrowsTheRows) {
  StartLogWindow();
  FillLogs();
  MessageRecorder messages;
  window->GoToMode(13);
  const std::pair<int, int> errors[] = {{efAll, 5}, {efSubscribe, 2}, {efUnsubscribe, 1}, {efUpdate, 1}, {efUnknown, 1}};
  for (const auto& [entry, rows] : errors) {
    Choose("cmbErrorsFilter", entry);
    EXPECT_EQ(LogRows(), rows) << entry;
  }
  // A search box: a quote finds only what holds it, an empty box nothing.
  Child<QLineEdit>("edtErrors")->setText("sub");
  // Return in the box runs the search and also moves the filter list to its find entry, so the
  // list always tells what is shown.
  QTest::keyClick(Child<QLineEdit>("edtErrors"), Qt::Key_Return);
  EXPECT_EQ(Child<QComboBox>("cmbErrorsFilter")->currentText(), "Find Address");
  EXPECT_EQ(Column("dxgErrorsEmail"), (QStringList{"sub@example.com", "subadmin@example.com"}));
  // Were the quote to end the literal, the rest would be a condition true for all 5 rows; finding
  // 0 shows that the whole text is searched for.
  Child<QLineEdit>("edtErrors")->setText("x' OR 'a'='a");
  QTest::keyClick(Child<QLineEdit>("edtErrors"), Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);
  Child<QLineEdit>("edtErrors")->clear();
  messages.texts.clear();
  QTest::keyClick(Child<QLineEdit>("edtErrors"), Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(messages.texts, QStringList{"You have not specified an email address to search for"});
  messages.texts.clear();

  window->GoToMode(15);
  Child<QLineEdit>("edtVacation")->setText("o'neil");
  QTest::keyClick(Child<QLineEdit>("edtVacation"), Qt::Key_Return);
  EXPECT_EQ(Column("dxgVacationEmail"), QStringList{"o'neil@example.com"});
  window->GoToMode(14);
  EXPECT_EQ(LogRows(), 2);  // the shared table shows this page's rows again
  // The address is in the shared table, but as a vacation row. Finding nothing shows that the
  // search is added to the page's own condition and does not replace it.
  Child<QLineEdit>("edtDoubleOpt")->setText("o'neil");
  QTest::keyClick(Child<QLineEdit>("edtDoubleOpt"), Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);

  window->GoToMode(16);
  const std::pair<int, QStringList> removals[] = {{rfUnsubscribed, {"gone@example.com"}},
                                                  {rfUndeliverable, {"bounce@example.com"}},
                                                  {rfDeleted, {"deleted@example.com"}}};
  for (const auto& [entry, rows] : removals) {
    Choose("cmbRemovals", entry);
    EXPECT_EQ(Column("dxgRemovalsEmail"), rows) << entry;
  }
  Choose("cmbRemovals", rfGroup);
  EXPECT_TRUE(Child<QComboBox>("cmbRemovalsGroup")->isVisible());
  EXPECT_FALSE(Child<QLineEdit>("edtRemovals")->isVisible());
  // The index is looked up by the group's name, so the test does not depend on the order of the
  // list.
  Choose("cmbRemovalsGroup", Child<QComboBox>("cmbRemovalsGroup")->findText("Sales"));
  EXPECT_EQ(Column("dxgRemovalsEmail"), QStringList{"deleted@example.com"});

  window->GoToMode(17);
  Choose("cmbSubscribes", sfGroup);
  Choose("cmbSubscribesGroup", Child<QComboBox>("cmbSubscribesGroup")->findText("News"));
  EXPECT_EQ(Column("dxgSubscribesEmail"), QStringList{"ann@example.com"});
  // Bob is in Sales, not in News, so finding him while News was chosen shows that the search takes
  // the place of the group filter.
  Child<QLineEdit>("edtSubscribes")->setText("bob");
  QTest::keyClick(Child<QLineEdit>("edtSubscribes"), Qt::Key_Return);
  EXPECT_EQ(Column("dxgSubscribesEmail"), QStringList{"bob@other.org"});

  window->GoToMode(18);
  QComboBox* sendLog = Child<QComboBox>("cmbSendLog");
  EXPECT_EQ(sendLog->count(), 6);  // SMS sending is off
  const std::pair<int, QStringList> sent[] = {{1, {"Newsletter"}}, {2, {"Welcome"}}, {3, {"Member post"}}, {4, {"Letter"}}};
  for (const auto& [code, rows] : sent) {
    // The filter code is the item's data and not its position in the list, so it is translated
    // into an index here.
    Choose("cmbSendLog", sendLog->findData(code));
    EXPECT_EQ(Column("dxgSendLogSubject"), rows) << code;
  }
  // The loop ended on code 4, one of the codes that hide the sender column.
  EXPECT_FALSE(LogGrid()->ColumnByName("dxgSendLogSenderEmail")->Visible());
  Child<QLineEdit>("edtSendLog")->setText("lett");
  QTest::keyClick(Child<QLineEdit>("edtSendLog"), Qt::Key_Return);
  EXPECT_EQ(sendLog->currentText(), "Find Message");
  // "Newsletter" contains "lett" too, but only a subject beginning with it matches, and letter
  // case does not count.
  EXPECT_EQ(Column("dxgSendLogSubject"), QStringList{"Letter"});

  window->GoToMode(19);
  // The physical count ignores the filter in force. It is read from the table because the setup
  // writes history entries besides those added through History.
  const int all = DB().tblHistory->GetPhysicalRecordCount();
  Choose("cmbHistory", hvAll);
  EXPECT_EQ(LogRows(), all - 1);  // everything but the per-recipient item
  EXPECT_TRUE(Column("dxgHistoryEmail").contains("dave@x.org"));
  Choose("cmbHistory", hvGroup);
  Choose("cmbHistoryGroup", Child<QComboBox>("cmbHistoryGroup")->findText("Sales"));
  for (const QString& item : Column("dxgHistoryHistoryCode")) EXPECT_TRUE(item.contains("Sales")) << item.toStdString();
  EXPECT_EQ(LogRows(), 4);  // created, bob's two joins, carl's
  Choose("cmbHistory", hvType);
  // A history type is recognised by its item data, which begins with the icon number and "~" and
  // ends with the code. If none fits, type stays -1 and the assertion below stops the test before
  // Choose.
  QComboBox* types = Child<QComboBox>("cmbHistoryType");
  int type = -1;
  for (int i = 0; i < types->count(); ++i)
    if (types->itemData(i).toString().startsWith(QString::number(GetHistoryIcon(9001)) + "~") &&
        types->itemData(i).toString().endsWith("9001"))
      type = i;
  ASSERT_GE(type, 0);
  Choose("cmbHistoryType", type);
  // Zed, Carl and Dave. Dave's entry is two months old, so the type view is not limited to a
  // month.
  EXPECT_EQ(LogRows(), 3);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(HistoryGridsTest, TheDomainSearchMarksOnlyAddressesHoldingTheTextAndACancelledOneShowsNothing) {
  StartLogWindow();
  FillLogs();
  MessageRecorder messages;
  window->GoToMode(19);
  QLineEdit* box = Child<QLineEdit>("edtHistory");
  box->setText("example.COM");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(Child<QComboBox>("cmbHistory")->currentText(), "Find Email or Domain");
  const QStringList found = Column("dxgHistoryEmail");
  EXPECT_TRUE(found.contains("Zed@Example.COM"));
  EXPECT_TRUE(found.contains("carl@EXAMPLE.com.au"));
  for (const QString& email : found) EXPECT_TRUE(email.contains("example.com", Qt::CaseInsensitive)) << email.toStdString();
  EXPECT_EQ(found.size(), 4);  // the example member's and Ann's joins, Zed's and Carl's rows
  // The quote has to pass through the marking statement as ordinary text; no address holds it, so
  // nothing is shown and no message appears.
  box->setText("o'x");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);
  box->setText("bob@other.org");  // a whole address: no marking
  QTest::keyClick(box, Qt::Key_Return);
  // Bob's two joins and his per-recipient item 6005. The month and "all" views leave that item
  // out, while the search for a whole address includes it.
  EXPECT_EQ(Column("dxgHistoryEmail"), QStringList(3, "bob@other.org"));
  box->clear();
  messages.texts.clear();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(messages.texts, QStringList{"You have not specified an e-mail address or domain to search for."});

  // The user cancels while the statement runs.
  messages.texts.clear();
  // The caption call is made while the search is running, which lets the test raise the abort flag
  // in the middle of it as a user would.
  MainWindowServices().SetActiveWindowCaption = [](const QString&) { SetQueryAbort(true); };
  // The return of -1 stands for no mark at all. The same cancel through the search box then has to
  // leave an empty grid and not the rows marked so far.
  EXPECT_EQ(Frame()->SearchLogTableForText("example"), -1);
  box->setText("example");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(LogRows(), 0);
  // Both settings live outside the window; left in place, they could abort the queries of later
  // tests.
  MainWindowServices().SetActiveWindowCaption = nullptr;
  SetQueryAbort(false);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(HistoryGridsTest, TheMonthCommandsTheStatusBarAndThePopupFollowTheView) {
  StartLogWindow();
  FillLogs();
  window->GoToMode(19);
  TActionList& actions = window->ActionList();
  EXPECT_TRUE(Frame()->CurrentMonthShown());
  // The history opens on the current month, which has no later month to offer.
  EXPECT_FALSE(actions.RuleEnabled("actHistoryNextMonth"));
  EXPECT_TRUE(actions.RuleEnabled("actHistoryPreviousMonth"));
  actions.Execute("actHistoryPreviousMonth");
  EXPECT_FALSE(Frame()->CurrentMonthShown());
  EXPECT_TRUE(actions.RuleEnabled("actHistoryNextMonth"));
  // Only the entry with code 1011 was dated one month back.
  EXPECT_EQ(Column("dxgHistoryEmail"), QStringList{"bob@other.org"});
  actions.Execute("actHistoryNextMonth");
  EXPECT_TRUE(Frame()->CurrentMonthShown());
  EXPECT_TRUE(Column("dxgHistoryEmail").contains("Zed@Example.COM"));
  // At the current month the next step only beeps when it is the last of the year list.
  if (GetClock().Now().date().month() == 12) {
    // In December the month index is 11 and the year is the last in the list, so the step fails
    // with a beep and leaves the month alone. The method is called directly because the command is
    // disabled by its rule here.
    const int before = beeps;
    Frame()->HistoryNextMonth();
    EXPECT_EQ(beeps, before + 1);
    EXPECT_TRUE(Frame()->CurrentMonthShown());
  }
  Choose("cmbHistory", hvAll);
  // The month commands are offered in the month view only.
  EXPECT_FALSE(actions.RuleEnabled("actHistoryPreviousMonth"));
  EXPECT_EQ(actions.Action("actPrintHistory")->text(), "Print Mailing List History...");

  window->GoToMode(16);
  EXPECT_EQ(window->StatusPanelText(0).trimmed(), "3 Removed Members");
  EXPECT_EQ(actions.Action("actExportHistory")->text(), "Export Removed Members...");
  EXPECT_TRUE(actions.Action("actRemovedRestore")->isVisible());
  EXPECT_FALSE(actions.Action("actErrorEditAndReprocess")->isVisible());
  // Row 0 is made current before row 1 is added, since setting the current index of a Qt view can
  // replace the selection. The focus stays on row 0, whose address is checked below.
  LogGrid()->selectionModel()->select(LogGrid()->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  LogGrid()->setCurrentIndex(LogGrid()->model()->index(0, 0));
  LogGrid()->selectionModel()->select(LogGrid()->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QApplication::processEvents();
  EXPECT_EQ(window->StatusPanelText(0).trimmed(), "2 Selected Removed Members");
  // Refreshes the command rules explicitly, so that the checks below see the selection just made.
  Frame()->UpdateHistoryActions();
  EXPECT_TRUE(actions.RuleEnabled("actRemovedRestore"));
  EXPECT_TRUE(actions.RuleEnabled("actHistoryEditMember"));
  EXPECT_EQ(Frame()->GetCurrentEntryAddress().Email, "gone@example.com");
  Frame()->btnSelectAllClick();
  EXPECT_EQ(window->StatusPanelText(0).trimmed(), "3 Selected Removed Members");
  QMenu* popup = Frame()->PopupMenu();
  // The signal makes the menu fill itself for the current page without opening it, which would
  // otherwise wait for a user.
  emit popup->aboutToShow();
  QStringList items;
  for (QAction* a : popup->actions())
    if (!a->isSeparator()) items << (a->menu() ? a->menu()->objectName() : a->objectName());
  EXPECT_EQ(items.first(), "pumSelectAll");
  EXPECT_TRUE(items.contains("actRemovedReprocess"));
  EXPECT_FALSE(items.contains("actErrorReprocess"));
  EXPECT_EQ(items.last(), "actHistoryDelete");
  // The keys and a double click reach the commands on log entries: Delete
  // asks about the three rows (No keeps them), Enter shows the focused removal.
  MessageRecorder messages(TMessageAnswer::No);
  QStringList removals;
  SetRemovalRecordWindowHook([&removals](const QString& Title, const QStringList&) { removals << Title; });
  QTest::keyClick(LogGrid(), Qt::Key_Delete);
  QTest::keyClick(LogGrid(), Qt::Key_Return);
  SetRemovalRecordWindowHook({});
  // Three rows give a single question, while Enter opens one window only, for the focused row,
  // even though all are selected.
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], "Are you sure you want to clear the 3 selected records in the current log?");
  ASSERT_EQ(removals.size(), 1);
  EXPECT_TRUE(removals[0].contains("gone@example.com")) << removals[0].toStdString();
  EXPECT_EQ(LogRows(), 3);
  window->GoToMode(13);
  EXPECT_EQ(window->StatusPanelText(0).trimmed(), "5 Processing Errors");
}

TEST_F(HistoryGridsTest, TheLayoutsAreSavedWhenTheFrameGoesAndRestoredAtTheNextLogView) {
  StartLogWindow();
  FillLogs();
  window->GoToMode(19);
  // The column is hidden by default, so finding it visible later can only come from the saved
  // layout. The width of 171 serves the same purpose for the date column.
  TGridColumn* detail = LogGrid()->ColumnByName("dxgHistoryDetail");
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->Visible());
  detail->SetVisible(true);
  LogGrid()->ColumnByName("dxgHistoryDate")->SetWidth(171);
  // Mode 3 is not a log view, so the frame is destroyed, and that is the moment the layouts are
  // written. Reading the file proves they reached the disk.
  window->GoToMode(3);
  EXPECT_EQ(Frame(), nullptr);
  QFile layouts(GridLayoutsFileName());
  ASSERT_TRUE(layouts.open(QIODevice::ReadOnly));
  EXPECT_TRUE(layouts.readAll().contains("Errors_Log"));
  window->GoToMode(19);
  ASSERT_NE(Frame(), nullptr);
  // The columns are looked up again because the earlier pointer belonged to the destroyed frame.
  EXPECT_TRUE(LogGrid()->ColumnByName("dxgHistoryDetail")->Visible());
  EXPECT_EQ(LogGrid()->ColumnByName("dxgHistoryDate")->Width(), 171);
}

// Focuses and selects the grid's row holding Text in the column.
void FocusRow(TrfmHistoryGrids& Frame, TXDataGrid& Grid, const QString& Column, const QString& Text) {
  // All portions are loaded first, otherwise a row further down would be reported as missing.
  QAbstractItemModel* model = Grid.model();
  while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
  for (int row = 0; row < model->rowCount(); ++row)
    if (Frame.CellText(Frame.GetActivePage(), row, Column) == Text) {
      Grid.setCurrentIndex(model->index(row, 0));
      // ClearAndSelect leaves exactly this one row selected, so a command that follows works on a
      // single entry.
      Grid.selectionModel()->select(model->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QApplication::processEvents();
      return;
    }
  // The failure is recorded but does not stop the test, which goes on with whatever row had the
  // focus.
  ADD_FAILURE() << "no row " << Text.toStdString();
}

TEST_F(HistoryGridsTest, EveryCommandOnLogEntriesHasItsWork) {
  StartLogWindow();
  // Checks only that each command has a handler registered; what some of them do is tested further
  // down.
  for (const char* name :
       {"actRemovedReprocess", "actRemovedViewRemoval", "actErrorEditAndReprocess", "actErrorReprocessAll",
        "actErrorAddToUnsub", "actDoubleOptProcess", "actDoubleOptResendConfirmation", "actDoubleOptEdit",
        "actRemovedRestore", "actRemovedRemoveAgain", "actRemovedRemoveFromAll", "actSendLogResendMessage",
        "actSendLogFindRecipients", "actHistoryViewEntry", "actHistoryEditEntry", "actVacationLogMode",
        "actVacationLogTurnOn", "actVacationLogTurnOff", "actVacationLogSetExpiry", "actHistoryCopyRecords",
        "actHistoryDelete", "actErrorReprocess", "actDoubleOptReprocess", "actHistoryCopyAddresses",
        "actSendLogFindResponses", "actHistorySubInfo", "actHistoryEditMember", "actHistoryFilterByEmail",
        "actSubscribesReminder"})
    EXPECT_TRUE(window->ActionList().HasHandler(name)) << name;
  // Before any log view a command does nothing.
  MessageRecorder messages;
  window->ActionList().Execute("actHistoryDelete");
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(HistoryGridsTest, EditAndReprocessOfAFailedSubscribeAddsTheMember) {
  StartLogWindow();
  FillLogs();
  window->GoToMode(13);
  FocusRow(*Frame(), *LogGrid(), "dxgErrorsEmail", "sub@example.com");
  MessageRecorder messages(TMessageAnswer::Yes);
  bool shown = false;
  // The handler is set up before the command runs, because Execute does not return until the modal
  // dialog is closed. The dialog preselects adding because the stored error has action 1.
  qvt::test::OnModal<TdlgReprocess>([&shown](TdlgReprocess& D) {
    shown = true;
    EXPECT_EQ(D.GetSelectedAction(), raAdd);
    QTest::mouseClick(D.findChild<QPushButton*>("btnok"), Qt::LeftButton);
    if (D.isVisible()) D.reject();  // the dialog moves on to the next error
  });
  window->ActionList().Execute("actErrorEditAndReprocess");
  ASSERT_TRUE(shown);
  TdmML& db = DB();
  // A filter left on the member table could hide the new member from Locate.
  db.tblMain->SetFiltered(false);
  ASSERT_TRUE(db.tblMain->Locate("Email", "sub@example.com", {}));
  EXPECT_TRUE(IsMemberInGroups(db, db.tblMain->FieldByName("Index")->AsInteger(), "News"));
  // The error that was worked off leaves the log: 5 rows become 4.
  EXPECT_EQ(LogRows(), 4);
  EXPECT_FALSE(Column("dxgErrorsEmail").contains("sub@example.com"));
}

TEST_F(HistoryGridsTest, CopyRecordsOfTheSendingLogAreDateAndSubject) {
  StartLogWindow();
  FillLogs();
  window->GoToMode(18);
  FocusRow(*Frame(), *LogGrid(), "dxgSendLogSubject", "Newsletter");
  window->ActionList().Execute("actHistoryCopyRecords");
  const QString text = QApplication::clipboard()->text();
  // Only the end is compared, since the text in front of it is the date of sending.
  EXPECT_TRUE(text.endsWith(": Newsletter")) << text.toStdString();
  window->ActionList().Execute("actHistoryCopyAddresses");
  // The address copied from a sent message is the sender's, not its recipient group.
  EXPECT_EQ(QApplication::clipboard()->text(), "admin@example.com");
}

TEST_F(HistoryGridsTest, ViewMessageOpensTheSendingHistoryEntryAndDeleteOfOneRowAsksNothing) {
  StartLogWindow();
  // The viewer's message pane without a browser engine.
  SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
  SetCheckDHTMLAvailableHook([] {});
  FillLogs();
  window->GoToMode(18);
  FocusRow(*Frame(), *LogGrid(), "dxgSendLogSubject", "Newsletter");
  QString shown;
  qvt::test::OnModal<QDialog>([&](QDialog& D) {
    EXPECT_EQ(D.objectName(), "dlgViewLogMessage");
    // Read while the viewer is open: the shared table has to stand on the record being shown.
    // Closing the dialog afterwards lets Execute return.
    shown = DB().tblSendLog->FieldByName("Subject")->AsString();
    D.done(0);
  });
  window->ActionList().Execute("actHistoryViewMessage");
  EXPECT_EQ(shown, "Newsletter");

  window->GoToMode(13);
  FocusRow(*Frame(), *LogGrid(), "dxgErrorsEmail", "unsub@example.com");
  // Any question would be answered with No and the row would stay, so 4 remaining rows confirm
  // that a single row is deleted without asking.
  MessageRecorder messages(TMessageAnswer::No);
  window->ActionList().Execute("actHistoryDelete");
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  EXPECT_EQ(LogRows(), 4);
  EXPECT_FALSE(Column("dxgErrorsEmail").contains("unsub@example.com"));
  SetCheckDHTMLAvailableHook({});
  SetHtmlEditorFactoryHook({});
}

}  // namespace
