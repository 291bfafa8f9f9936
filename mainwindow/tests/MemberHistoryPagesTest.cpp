/*
 * Drives the history, activity and subscribe report pages of the member frame, along with the
 * actions that save, copy or print what a page shows. Most tests use a frame made by the fixture
 * over the program's database: members and history are written first, then the member is located
 * and shown, and the page is opened last. Dialogs block the code that opens them, so the answer is
 * always set up before the action is triggered. The last test starts the whole program and reaches
 * the same pages through the grid.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "foundation/DateTimeText.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/memberdb/dlgHistoryAdd.h"
#include "importexport/reports/tests/PdfProbe.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/PropertiesPanel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/tests/MemberSaveFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "testsupport/FileDialogChoice.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "memberdb/MemberRecordLines.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "testsupport/PythonCsv.h"
#include "platform/Clock.h"

namespace {

using namespace qvt::test;

constexpr int kPageHistory = 6, kPageCharts = 7, kPageSubscribeReport = 8;

// Runs Work on the next shown top-level window named Name.
void OnNextWindow(const QString& Name, const std::function<void(QWidget*)>& Work) {
  // Polling is needed because a modal dialog runs its own event loop and does not return to the
  // test until it is closed. The work must therefore be registered before the dialog is opened;
  // the timer keeps firing inside the dialog's loop and finds it there.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Name and Work are captured by value, since this function has returned long before the timer
  // fires.
  QObject::connect(timer, &QTimer::timeout, [timer, Name, Work] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == Name) {
        // Stopped before Work runs: Work may process events, and a second tick would find the same
        // window again.
        timer->stop();
        timer->deleteLater();
        Work(w);
        return;
      }
  });
  timer->start();
}

QString Screenshot(const char* Name) {
  const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots/member");
  QDir().mkpath(folder);
  return folder + u'/' + QLatin1String(Name);
}

// The member frame over the program's database, with members whose history
// spans eleven years.
class MemberHistoryPagesTest : public MemberSaveTest {
protected:
  // The window has to be started first, because Records() reads the settings through it.
  void SetUp() override {
    MemberSaveTest::SetUp();
    StartProgramWindow();
    SkipExampleMember();
    Records().Database.HistoryAccess = true;
  }
  void TearDown() override {
    // The frame goes before the base class takes down the window and the database, since its
    // services call back into both.
    frame.reset();
    // The hook outlives a single test and may hold references to a test's local variables, so it
    // is emptied here.
    SetStoredMessageViewerHook({});
    MemberSaveTest::TearDown();
  }
  TSettingsRecords& Records() { return window->Settings().Records(); }
  // Makes the frame on first use and returns the same one afterwards. Panel counts only at that
  // moment, so a test that wants the other layout resets frame first.
  TfraMemberProperties& Frame(bool Panel = false) {
    if (!frame) {
      TSettingsRecords& records = Records();
      // The database is handed over as a function and looked up on each call, while the records
      // are bound once and live as long as the window's settings.
      TMemberFrameServices services{[this] { return &DB(); }, [&records]() -> TSettingsRecords& { return records; }};
      services.ActOnViewerResult = [this](int Result) { results << Result; };
      // Stands in for the print dialog: output goes to a PDF file, and returning true lets the
      // printing go on. The number of copies is read when printing starts, so a test can change it
      // after the frame is made.
      services.SetUpPrinter = [this](QPrinter& Printer, QWidget*) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(scratch.filePath("record.pdf"));
        Printer.setCopyCount(copies);
        return true;
      };
      // The create function returns a plain pointer, and with no parent given the fixture's
      // unique_ptr is the owner.
      frame.reset(TfraMemberProperties::CreateMemberPropertiesFrame(nullptr, Panel, {}, services));
      frame->resize(560, 620);
    }
    return *frame;
  }
  // ShowMember is not told which member to show, so the table must stand on the right record
  // first. A failed assertion here leaves only this helper, not the calling test.
  void Show(int Member) {
    ASSERT_TRUE(LocateMemberID(DB(), Member, true));
    Frame().SetMode(memEdit);
    Frame().ShowMember(-1);
  }
  // Writes one history item with a chosen date. DetailID links it to a group and MessageID to a
  // logged message, and 0 stands for no link.
  void History(int Member, const QString& Email, int Code, TDateTime Date, int DetailID = 0, int MessageID = 0,
               const QString& Detail = "note") {
    THistoryDataTable history(*DB().tblHistory);
    AddToHistoryEx(history, Member, TSmtpAddress{QString(), Email}, Code, Detail, DetailID, MessageID, Date);
  }
  QTreeWidget* List() { return Frame().findChild<QTreeWidget*>("lvwHistory"); }
  // Column 1 holds the text of an item; column 0 holds its date.
  QStringList Texts() {
    QStringList texts;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) texts << List()->topLevelItem(i)->text(1);
    return texts;
  }
  // Makes the first item that contains the text both current and selected, as Qt keeps these two
  // states apart. A missing item is recorded as a failure, but the test goes on.
  void Select(const QString& TextPart) {
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      if (List()->topLevelItem(i)->text(1).contains(TextPart)) {
        List()->setCurrentItem(List()->topLevelItem(i));
        List()->topLevelItem(i)->setSelected(true);
        return;
      }
    ADD_FAILURE() << "no item with " << TextPart.toStdString();
  }
  QAction* Action(const char* Name) { return Frame().findChild<QAction*>(Name); }
  // The activity chart's years; each has its bar.
  QStringList BarYears() {
    auto* view = Frame().findChild<QChartView*>("chtActivity");
    QStringList years;
    const QList<QAbstractSeries*> series = view->chart()->series();
    auto* bars = series.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(series.first());
    // Gives an empty list unless the chart has exactly the one set of bars expected, so a wrong
    // chart shows up as a difference in the years.
    if (!bars || bars->objectName() != "srsActivity" || bars->barSets().size() != 1) return years;
    for (QAbstractAxis* axis : view->chart()->axes(Qt::Horizontal))
      if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) years = categories->categories();
    // Every caller also gets this check that each year on the axis has its bar.
    EXPECT_EQ(bars->barSets().first()->count(), years.size());
    return years;
  }
  // Expected years are counted from the current date, so the tests do not age.
  int Year() { return DateOfDateTime(CurrentDate()).year(); }
  TDateTime InYear(int Year) { return EncodeDateTime(QDate(Year, 3, 10), QTime(10, 0)); }
  // The member for the output tests. Commas, quotes, a line break and markup are there on purpose:
  // they are what a careless CSV or print routine would spoil.
  int AnnWithHistory() {
    const int m = AddMember("ann@example.com", [](TLORNEXTable& t) {
      t.FieldByName("FullName")->SetAsString("Lee, Ann \"Nan\"");
      t.FieldByName("FirstName")->SetAsString("Ann");
      t.FieldByName("Address")->SetAsString("1 High St\nFlat 2, Rear");
      t.FieldByName("City")->SetAsString("Leeds");
      t.FieldByName("Comments")->SetAsString("<b>bold</b>, said \"hi\"");
    });
    // Eleven items, one for each year from now to ten years back.
    for (int back = 0; back <= 10; ++back) History(m, "ann@example.com", 2005, InYear(Year() - back));
    return m;
  }

  std::unique_ptr<TfraMemberProperties> frame;
  QList<int> results;
  int copies = 1;
  QTemporaryDir scratch;
};

// Runs the same checks for the panel and the window layout, each with its own member so that the
// history of the first round does not count in the second.
TEST_F(MemberHistoryPagesTest, TheHistoryAndActivityPagesShowTheMembersHistory) {
  for (bool panel : {true, false}) {
    SCOPED_TRACE(panel ? "panel" : "window");
    // Without the reset, Frame(panel) would return the frame of the previous round in the old
    // layout.
    frame.reset();
    const int m = AddMember(QStringLiteral("m%1@example.com").arg(panel));
    const QString email = QStringLiteral("m%1@example.com").arg(panel);
    History(m, email, 2005, InYear(Year()));
    History(m, email, 55555, InYear(Year()));  // a code without text: not shown
    ASSERT_TRUE(LocateMemberID(DB(), m, true));
    Frame(panel).SetMode(memEdit);
    Frame().ShowMember(-1);
    Frame().show();
    auto* pages = Frame().findChild<QTabWidget*>("pgcMember");
    EXPECT_TRUE(pages->isTabVisible(kPageHistory));
    EXPECT_TRUE(pages->isTabVisible(kPageCharts));
    EXPECT_FALSE(pages->isTabVisible(kPageSubscribeReport));
    EXPECT_TRUE(Frame().findChildren<QLabel*>("lblNotBuiltYet").isEmpty());
    Frame().SetActivePage(kPageHistory);
    EXPECT_TRUE(Frame().HistoryLoaded());
    EXPECT_EQ(List()->topLevelItemCount(), 1);
    EXPECT_EQ(List()->topLevelItem(0)->text(0), "  " + DateToShortText(InYear(Year())));
    // A single item from this year still gives three bars, as the axis goes back at least two
    // years: in 2026 it would read 2024, 2025 and 2026.
    EXPECT_EQ(BarYears(), (QStringList{QString::number(Year() - 2), QString::number(Year() - 1), QString::number(Year())}));
    // An item nine years ago: ten bars from then.
    History(m, email, 2005, InYear(Year() - 9));
    // The item was added behind the back of a frame that has already loaded the history, so it has
    // to be read again. The span from nine years ago to now, both included, makes ten bars.
    Frame().RefreshHistory(true);
    EXPECT_EQ(BarYears().size(), 10);
    EXPECT_EQ(BarYears().value(0), QString::number(Year() - 9));
  }
}

// Follows a sent-message item from the list to the log viewer and on to the owner of the frame,
// which learns how the viewer was closed.
TEST_F(MemberHistoryPagesTest, ASentMessageItemOpensTheViewerAndItsResultGoesToTheOwner) {
  const int m = AddMember("ann@example.com");
  const TSendLogMessage message{"Spring News", "<p>Hello</p>", "Hello", true};
  const int id = DB().AddToSendLog(false, 0, TSmtpAddress{"Owner", "owner@example.org"}, "ann@example.com", QString(),
                                   1, message, false, QString(), CurrentDateTime(), nullptr, QString());
  ASSERT_GT(id, 0);
  // A second, newer log entry, so that the log table does not already stand on the wanted message.
  // The viewer shows the right one only if it is looked up by the item's message ID.
  const TSendLogMessage later{"Summer News", "<p>Bye</p>", "Bye", true};
  ASSERT_GT(DB().AddToSendLog(false, 0, TSmtpAddress{"Owner", "owner@example.org"}, "bob@example.com", QString(), 1,
                              later, false, QString(), CurrentDateTime(), nullptr, QString()),
            id);
  History(m, "ann@example.com", 6005, InYear(Year()), 0, id);
  for (bool panel : {true, false}) {
    SCOPED_TRACE(panel ? "panel" : "window");
    frame.reset();
    results.clear();
    ASSERT_TRUE(LocateMemberID(DB(), m, true));
    Frame(panel).SetMode(memEdit);
    Frame().ShowMember(-1);
    Frame().SetActivePage(kPageHistory);
    List()->setCurrentItem(List()->topLevelItem(0));
    EXPECT_EQ(Frame().GetSelectedHistoryMessageID(), id);
    // The item belongs to a message and not to a group, which is reported as -1.
    EXPECT_EQ(Frame().GetSelectedHistorySubscribeGroupID(), -1);
    EXPECT_TRUE(Action("actHistoryViewMessage")->isVisible());
    EXPECT_FALSE(Action("actHistoryView")->isVisible());
    int shownIndex = 0;
    // The viewer's resend (1000) in either layout; a plain close (0) in the window only ends it.
    OnNextWindow("dlgViewLogMessage", [&](QWidget* w) {
      // Read while the viewer is open, to see which log record it works on.
      shownIndex = DB().tblSendLog->FieldByName("Index")->AsInteger();
      static_cast<QDialog*>(w)->done(1000);
    });
    Action("actHistoryViewMessage")->trigger();
    EXPECT_EQ(shownIndex, id);
    EXPECT_EQ(results, QList<int>{1000});
    // Closing with 0 must not reach the owner, so the list of results keeps its single 1000.
    OnNextWindow("dlgViewLogMessage", [](QWidget* w) { static_cast<QDialog*>(w)->done(0); });
    Frame().actHistoryViewExecute();
    EXPECT_EQ(results, QList<int>{1000});
  }
}

// The stored message can be opened only while the setting that keeps subscribe messages is on;
// switched off, the same item falls back to the plain view action.
TEST_F(MemberHistoryPagesTest, ASubscribeItemOpensTheStoredMessageOfItsGroup) {
  // Set before the member joins, as the join is the moment when the message is stored.
  Records().Database.SaveSubscribeMessages = true;
  const int g = AddGroup("Alpha");
  const int m = AddMember("ann@example.com");
  QFile file(scratch.filePath("subscribe.eml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("From: ann@example.com\r\nSubject: subscribe\r\n\r\nplease\r\n");
  file.close();
  // The subscribe message is passed as a file name, and 0 is the result of a successful join.
  ASSERT_EQ(AddUserToGroup(DB(), true, m, g, CurrentDateTime(), QString(), false, false, false, file.fileName(), true,
                           true),
            0);
  QString opened;
  // Takes the place of an outside viewer and reads the file during the call, so the test can check
  // its content.
  SetStoredMessageViewerHook([&](const QString& Name) {
    QFile f(Name);
    if (f.open(QIODevice::ReadOnly)) opened = QString::fromUtf8(f.readAll());
  });
  Show(m);
  Frame().SetActivePage(kPageHistory);
  const QStringList texts = Texts();
  Select("subscribed");
  EXPECT_EQ(Frame().GetSelectedHistorySubscribeGroupID(), g) << texts.join(" | ").toStdString();
  EXPECT_TRUE(Action("actHistoryViewSubscribe")->isVisible());
  EXPECT_TRUE(Action("actHistoryViewSubscribe")->isEnabled());
  Action("actHistoryViewSubscribe")->trigger();
  EXPECT_TRUE(opened.contains("please"));
  Records().Database.SaveSubscribeMessages = false;
  // Changing the settings record does not notify the frame, so the actions have to be worked out
  // again.
  Frame().UpdateHistoryActions();
  EXPECT_FALSE(Action("actHistoryViewSubscribe")->isVisible());
  EXPECT_TRUE(Action("actHistoryView")->isVisible());
}

// An item with code 14003 can be edited in place, and deleting asks first. The test answers No and
// then Yes to see that only the second removes the record.
TEST_F(MemberHistoryPagesTest, AContactItemIsEditedAndAnItemDeletedAfterTheQuestion) {
  const int m = AddMember("ann@example.com");
  History(m, "ann@example.com", 14003, InYear(Year()), 0, 0, "first call");
  History(m, "ann@example.com", 2005, InYear(Year()));
  Show(m);
  Frame().SetActivePage(kPageHistory);
  Select("first call");
  EXPECT_GT(Frame().GetSelectedEditableHistoryIndex(), 0);
  EXPECT_TRUE(Action("actHistoryEdit")->isVisible());
  // Fills in the comment and presses OK as soon as the edit dialog appears; registered before the
  // action that opens it.
  OnNextWindow("dlgHistoryAdd", [](QWidget* w) {
    w->findChild<QPlainTextEdit*>("memComment")->setPlainText("second call");
    static_cast<TdlgHistoryAdd*>(w)->btnOKClick();
  });
  Action("actHistoryEdit")->trigger();
  EXPECT_TRUE(Texts().join("|").contains("second call")) << Texts().join("|").toStdString();
  // Still one record: editing changes the stored item and does not add another.
  EXPECT_EQ(HistoryCount(m, 14003), 1);

  // The list was filled again after the edit, so the item has to be selected anew by its new text.
  Select("second call");
  {
    // The block ends this recorder before the one that answers Yes takes over.
    MessageRecorder no(TMessageAnswer::No);
    Frame().actRemoveHistoryExecute();
    EXPECT_EQ(no.texts, QStringList{"Are you sure you want to delete the selected history item?"});
  }
  EXPECT_EQ(HistoryCount(m, 14003), 1);
  MessageRecorder yes(TMessageAnswer::Yes);
  Frame().actRemoveHistoryExecute();
  EXPECT_EQ(HistoryCount(m, 14003), 0);
  EXPECT_EQ(List()->topLevelItemCount(), 1);
}

// One record goes to four targets. Text and clipboard include the history, while the CSV file
// holds only pairs of field name and value.
TEST_F(MemberHistoryPagesTest, TheRecordGoesToTextCsvClipboardAndPrinter) {
  const int m = AnnWithHistory();
  Show(m);
  const QString text = scratch.filePath("ann.txt"), csv = scratch.filePath("ann.csv");
  // The format follows from the extension of the file name: the calls for text and CSV differ in
  // nothing else.
  ASSERT_TRUE(Frame().SaveMemberRecordToFile(text, false));
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(t.readAll()).split(u'\n');
  EXPECT_EQ(lines.value(0), "Email: ann@example.com");
  EXPECT_EQ(lines.value(1), "Full Name: Lee, Ann \"Nan\"");
  EXPECT_TRUE(lines.contains("History:"));
  // One line for each of the eleven items AnnWithHistory wrote.
  EXPECT_EQ(lines.filter("Member was successfully validated").size(), 11);

  ASSERT_TRUE(Frame().SaveMemberRecordToFile(csv, false));
  // Read back with Python's CSV reader rather than the program's own code, so a mistake in quoting
  // cannot cancel itself out.
  const QList<QStringList> rows = qvt::test::ReadCsvWithPython(csv);
  ASSERT_FALSE(rows.isEmpty());
  QMap<QString, QString> values;
  for (const QStringList& row : rows) {
    // A comma that was not quoted would split its value and give the row a third cell.
    EXPECT_EQ(row.size(), 2) << row.join("|").toStdString();
    values.insert(row.value(0), row.value(1));
  }
  EXPECT_EQ(values.value("Email"), "ann@example.com");
  EXPECT_EQ(values.value("Full Name"), "Lee, Ann \"Nan\"");
  // The line break comes back inside one value and has not started a new row.
  EXPECT_EQ(values.value("Address"), "1 High St\nFlat 2, Rear");
  EXPECT_EQ(values.value("Notes"), "<b>bold</b>, said \"hi\"");
  EXPECT_FALSE(values.contains("History:"));
  for (const QStringList& row : rows) EXPECT_FALSE(row.join(u' ').contains("successfully validated"));

  Frame().OutputMemberRecord(mrtClipboard, false);
  const QString clip = QApplication::clipboard()->text();
  EXPECT_TRUE(clip.startsWith("Email: ann@example.com\nFull Name: Lee, Ann \"Nan\"")) << clip.toStdString();
  EXPECT_TRUE(clip.contains("History:"));

  copies = 3;
  Frame().OutputMemberRecord(mrtPrinter, false);
  const QString pdf = scratch.filePath("record.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  const int pages = PdfPages(pdf);
  EXPECT_GE(pages, 3);
  // Three copies of the same record: with one page each the file has 3 pages, with two it has 6,
  // and every correct total divides by 3.
  EXPECT_EQ(pages % 3, 0);
  EXPECT_EQ(PdfInfo(pdf).value("Title"), "Member Record for Lee, Ann \"Nan\" <ann@example.com>")
      << PdfInfo(pdf).value("Title").toStdString();
  // The notes print as the text they are, not as markup.
  EXPECT_TRUE(PdfText(pdf).contains("<b>bold</b>"));
}

// The second argument of the save limits the output to custom fields. The rest walks through what
// the report title falls back to when name fields are empty.
TEST_F(MemberHistoryPagesTest, CustomFieldsOnlyAndTheReportTitle) {
  const int m = AnnWithHistory();
  Show(m);
  const QString file = scratch.filePath("custom.txt");
  ASSERT_TRUE(Frame().SaveMemberRecordToFile(file, true));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("Email"));
  EXPECT_EQ(Frame().GetReportTitle(), "Lee, Ann \"Nan\"");
  // The full name is tried first; without it a lone first or last name is used, then the address
  // and at last "Member" with the user ID. Each case empties one more level.
  const struct {
    const char* Full;
    const char* First;
    const char* Last;
    const char* Email;
    QString Expected;
  } cases[] = {
      {"", "Ann", "", "a@example.com", "Ann"},
      {"", "", "Lee", "a@example.com", "Lee"},
      {"", "", "", "a@example.com", "a@example.com"},
      {"", "", "", "", QStringLiteral("Member ") + Frame().GetTextProperty(mpUserID)},
  };
  for (const auto& c : cases) {
    // All four fields are written in every round, so nothing from the case before can supply the
    // title.
    Frame().SetTextProperty(mpFullName, c.Full);
    Frame().SetTextProperty(mpFirstName, c.First);
    Frame().SetTextProperty(mpLastName, c.Last);
    Frame().SetTextProperty(mpEmail, c.Email);
    EXPECT_EQ(Frame().GetReportTitle(), c.Expected);
  }
  // A title that is set wins over every name field. It is shared by all member frames, so it is
  // cleared at the end or it would carry over into other tests.
  TfraMemberProperties::ReportTitle() = "Set Title";
  EXPECT_EQ(Frame().GetReportTitle(), "Set Title");
  TfraMemberProperties::ReportTitle().clear();
}

// The page that is open decides what gets saved: the chart page writes a picture of the chart, the
// photo page its photo, and the map page only a message.
TEST_F(MemberHistoryPagesTest, TheActivityPhotosAndMapPagesOutputThemselvesAndTheReportSettingsHoldTitleAndAuthor) {
  const int m = AnnWithHistory();
  Show(m);
  Frame().show();
  Frame().SetActivePage(kPageCharts);
  const QString chart = scratch.filePath("activity.png");
  // The file dialog blocks inside trigger(), so a timer running in its event loop picks the file.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&chart] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) ChooseInFileDialog(*dialog, chart);
  });
  poll.start(20);
  Action("actSaveToFile")->trigger();
  poll.stop();
  EXPECT_FALSE(QImage(chart).isNull());
  // The Photos page saves the photo it shows.
  Frame().SetActivePage(5);
  // Six by four and not square, so that a copy with its sides swapped or a different size is
  // noticed.
  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(scratch.filePath("red.png"), "PNG"));
  Frame().AddPhoto(scratch.filePath("red.png"));
  ASSERT_FALSE(Frame().ShownPhotoFile().isEmpty());
  const QString photo = scratch.filePath("photo-copy.png");
  // The first handler has to go: both would run on each tick, and the old one would choose the
  // chart's file name again.
  QObject::disconnect(&poll, nullptr, nullptr, nullptr);
  QObject::connect(&poll, &QTimer::timeout, [&photo] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) ChooseInFileDialog(*dialog, photo);
  });
  poll.start(20);
  Action("actSaveToFile")->trigger();
  poll.stop();
  EXPECT_EQ(QImage(photo).size(), QSize(6, 4));
  EXPECT_EQ(QImage(photo).pixelColor(0, 0), QColor(Qt::red));
  // The map is the web browser's: the record is not written in its place.
  Frame().SetActivePage(9);
  ASSERT_EQ(Frame().GetActivePage(), 9);
  {
    MessageRecorder messages;
    Frame().OutputMemberRecord(mrtPrinter, false);
    EXPECT_EQ(messages.texts, QStringList{"The map is shown in your web browser: save or print it from there."});
  }
  // Each test has its own scratch folder, so a record.pdf here could only come from the printing
  // just tried.
  EXPECT_FALSE(QFile::exists(scratch.filePath("record.pdf")));

  QString offeredTitle;
  // Title goes in with the current report title and comes back changed; returning true means the
  // dialog was accepted.
  SetPDFPropertiesHook([&](QString& Author, QString& Title) {
    offeredTitle = Title;
    Author = "Rita Reporter";
    Title = "Ann's Record";
    return true;
  });
  Frame().EditReportSettings();
  // Emptied right after use, because the hook refers to a local variable of this test.
  SetPDFPropertiesHook({});
  EXPECT_EQ(offeredTitle, "Lee, Ann \"Nan\"");
  EXPECT_EQ(Records().Reports.ReportAuthor, "Rita Reporter");
  EXPECT_EQ(Frame().GetReportTitle(), "Ann's Record");
  TfraMemberProperties::ReportTitle().clear();
}

// The list is in order of date, so last year's note is the first item and the validation the
// second; Ctrl+End and Ctrl+Home must reach exactly these.
TEST_F(MemberHistoryPagesTest, TheListsKeysViewSelectAndDelete) {
  const int m = AddMember("ann@example.com");
  // Without an address "Other history" stays 1009, which is not a contact-log entry.
  History(m, QString(), 1009, InYear(Year() - 1), 0, 0, "<b>bold</b> note");
  History(m, "ann@example.com", 2005, InYear(Year()));
  Show(m);
  Frame().SetActivePage(kPageHistory);
  // Sends the key straight to the list, which works without the frame being shown or having the
  // focus.
  const auto press = [this](int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(List(), &event);
  };
  press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(List()->currentItem(), List()->topLevelItem(1));
  press(Qt::Key_Home, Qt::ControlModifier);
  ASSERT_EQ(List()->currentItem(), List()->topLevelItem(0));
  EXPECT_TRUE(Action("actHistoryView")->isVisible());
  {
    // An item without a viewer: its text as it is.
    MessageRecorder messages;
    press(Qt::Key_Return);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().contains("<b>bold</b> note")) << messages.texts.first().toStdString();
  }
  MessageRecorder yes(TMessageAnswer::Yes);
  press(Qt::Key_Delete);
  EXPECT_EQ(yes.texts, QStringList{"Are you sure you want to delete the selected history item?"});
  // The item must be gone from the list and, on the next line, from the database too.
  EXPECT_EQ(List()->topLevelItemCount(), 1);
  EXPECT_EQ(HistoryCount(m, 1009), 0);
}

// The same action opens the subscribe report and closes it again, and closing it leads back to the
// history page. Sending the information needs an address, which is taken from the frame as it
// stands.
TEST_F(MemberHistoryPagesTest, TheSubscribeReportTabAndTheNoAddressMessage) {
  const int g = AddGroup("Alpha");
  const int m = AddMember("ann@example.com");
  Join(m, g);
  Show(m);
  auto* pages = Frame().findChild<QTabWidget*>("pgcMember");
  Action("actShowSubscribeReport")->trigger();
  EXPECT_TRUE(Frame().IsSubscribeReportShown());
  EXPECT_EQ(Frame().GetActivePage(), kPageSubscribeReport);
  EXPECT_TRUE(Frame().findChild<QPlainTextEdit*>("memSubInfo")->toPlainText().contains("Alpha"));
  Action("actShowSubscribeReport")->trigger();
  EXPECT_FALSE(pages->isTabVisible(kPageSubscribeReport));
  EXPECT_EQ(Frame().GetActivePage(), kPageHistory);
  // Empties the address in the frame only; the stored record keeps its own.
  Frame().SetTextProperty(mpEmail, QString());
  MessageRecorder messages;
  Frame().findChild<QPushButton*>("lnkSendSubInfo")->click();
  EXPECT_EQ(messages.texts, QStringList{"This user does not have an e-mail address"});
}

// Writes a picture of each page for looking at. What the test itself checks is only that the
// pictures can be saved.
TEST_F(MemberHistoryPagesTest, ScreenshotsOfTheThreePages) {
  const int g = AddGroup("Alpha");
  const int m = AnnWithHistory();
  Join(m, g);
  History(m, "ann@example.com", 14003, InYear(Year()), 0, 0, "called about the <i>renewal</i>");
  Show(m);
  Frame().show();
  const struct {
    int Page;
    const char* File;
  } shots[] = {{kPageHistory, "QvtDesk-member-history.png"},
               {kPageCharts, "QvtDesk-member-activity.png"},
               {kPageSubscribeReport, "QvtDesk-member-subscribe-report.png"}};
  for (const auto& s : shots) {
    // The report's tab is hidden at first, so the page is opened through the function that shows
    // the tab as well.
    if (s.Page == kPageSubscribeReport) Frame().ShowSubscribeReport(true);
    else Frame().SetActivePage(s.Page);
    QApplication::processEvents();
    EXPECT_TRUE(Frame().grab().toImage().save(Screenshot(s.File), "PNG")) << s.File;
  }
}

// The program as a user starts it on a fresh home.
class MemberHistoryProgramTest : public MainWindowTest {
protected:
  QTemporaryDir folder;
};

// Follows a user's path: pick a member in the grid, look through the pages, send the subscription
// information and save the record. The work runs inside the program and only collects values in
// local variables, which are checked after the program has ended with 0.
TEST_F(MemberHistoryProgramTest, AMemberFromTheGridShowsItsHistoryAndSavesItsRecord) {
  const QString file = folder.filePath("ann.txt");
  int items = 0, bars = 0, queued = 0;
  bool placeholder = false;
  QStringList messages;
  EXPECT_EQ(RunProgramUntilShown([&](Tfrmmain& Window) {
              // Gives null when no database is open, so the next line ends the callback instead of
              // using a missing table.
              TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
              ASSERT_NE(db, nullptr);
              // Records every message and answers Yes, since a real message box would wait for a
              // user.
              SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
                messages << Text;
                return TMessageAnswer::Yes;
              });
              TLORNEXTable& m = *db->tblMain;
              // With a filter left on, the new record could drop out of view as soon as it is
              // posted.
              m.SetFiltered(false);
              m.Append();
              m.FieldByName("Email")->SetAsString("ann@example.com");
              m.FieldByName("FullName")->SetAsString("Ann Lee");
              m.FieldByName("GroupMembership")->SetAsInteger(0);
              m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
              m.Post();
              // One item from this year and one from four years ago: two entries in the list, but
              // five bars, as the years between them count as well.
              for (int back : {0, 4})
                AddToMemberHistory(*db, TSmtpAddress{QString(), "ann@example.com"}, 2005, QString(),
                                   EncodeDateTime(QDate(DateOfDateTime(CurrentDate()).year() - back, 3, 10), QTime(9, 0)),
                                   0, 0);
              Window.GoToMode(3);
              QApplication::processEvents();
              TXDataGrid* grid = Window.MemberGridView();
              QAbstractItemModel* model = grid->model();
              while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
              // The model loads its rows in portions, and all of them are in by now. The search
              // looks through every cell, so it does not depend on which column shows the address.
              for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                  if (model->index(r, c).data().toString() == "ann@example.com") grid->setCurrentIndex(model->index(r, 0));
              // Picking a row reaches the properties panel through later events, so several rounds
              // are run before the frame is asked for.
              for (int i = 0; i < 5; ++i) QApplication::processEvents();
              TfraMemberProperties* frame = Window.PropertiesPanel().MemberFrame();
              ASSERT_NE(frame, nullptr);
              auto* pages = frame->findChild<QTabWidget*>("pgcMember");
              for (int p = 0; p < pages->count(); ++p) {
                if (!pages->isTabVisible(p)) continue;
                frame->SetActivePage(p);
                QApplication::processEvents();
                for (QLabel* label : frame->findChildren<QLabel*>())
                  if (label->isVisible() && label->text().contains("not built yet")) placeholder = true;
              }
              frame->SetActivePage(kPageHistory);
              items = frame->findChild<QTreeWidget*>("lvwHistory")->topLevelItemCount();
              auto* chart = frame->findChild<QChartView*>("chtActivity")->chart();
              // Without a proper series bars stays 0, and the check at the end fails instead of
              // the program crashing here.
              if (auto* series = qobject_cast<QBarSeries*>(chart->series().value(0)); series && !series->barSets().isEmpty())
                bars = series->barSets().first()->count();
              // "E-mail to Member" queues the subscription information.
              frame->ShowSubscribeReport(true);
              frame->findChild<QPushButton*>("lnkSendSubInfo")->click();
              TLORNEXTable& tasks = *db->tblSendTasks;
              // All tasks have to be visible for the count, so the table's filter is switched off.
              tasks.SetFiltered(false);
              for (tasks.First(); !tasks.Eof(); tasks.Next())
                // The task name is cut to its field's size.
                if (tasks.FieldByName("TaskName")->AsString().startsWith("Subscription Information Advisory to ann@"))
                  ++queued;
              // The save action writes what the open page stands for, and from the history page
              // that is the member's record.
              frame->SetActivePage(kPageHistory);
              QTimer poll;
              QObject::connect(&poll, &QTimer::timeout, [&file] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                  ChooseInFileDialog(*dialog, file);
              });
              poll.start(20);
              frame->findChild<QAction*>("actSaveToFile")->trigger();
            }),
            0);
  EXPECT_FALSE(placeholder);
  EXPECT_EQ(items, 2);
  EXPECT_EQ(bars, 5);  // four years ago to now
  // The messages are printed on a failure because they usually say why nothing was queued.
  EXPECT_EQ(queued, 1) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages.filter("has been queued for delivery").size() == 1) << messages.join(" | ").toStdString();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  // The text begins with the address and the full name, in this order, each on its own line.
  EXPECT_TRUE(text.startsWith("Email: ann@example.com\nFull Name: Ann Lee\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("History:"));
}

}  // namespace
