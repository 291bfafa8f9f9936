/*
 * Tests the send-message rules as plain functions, then the whole window over a test database. The
 * fixture sets up global services, a profile, two groups and three members; Open shows the window
 * with a short message, and the tests click its buttons and count the rows in the task, log, list
 * and history tables. Settings must be changed before Open, because the window takes its own copy.
 * The main concern is that a send stores everything that belongs together and a refused, failed or
 * cancelled one leaves nothing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "dialogs/tests/DialogTestSupport.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberFilters.h"
#include "messages/EditorSettings.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/fraEditor.h"
#include "messages/editor/testsupport/EditorSettingsFile.h"
#include "messages/editor/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListTable.h"
#include "tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/dlgSendRecipients.h"
#include "tasks/dlgSendScheduled.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "tasks/sendmessage/SendMessageSave.h"
#include "tasks/sendmessage/dlgSendMessage.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// The rows pin both sides of the limits. A total of 30 with a threshold of 30 gives one recipient
// a message, while 31 keeps 49. A threshold of 0 switches this off, yet a single recipient still
// gives 1.
TEST(SendMessageRulesTest, RecipientsPerMessage) {
  struct Case {
    int value, method, cap, total, autoMax, expected;
  } cases[] = {
      {49, 4, 50, 30, 30, 1},    // auto-individualised up to the threshold
      {49, 4, 50, 31, 30, 49},   // one above keeps the setting
      {49, 4, 50, 1, 0, 1},      // a total of 1
      {49, 6, 20, 100, 0, 20},   // the SES query cap
      {10, 6, 20, 100, 0, 10},   // a cap above the value changes nothing
      {49, 6, 1, 100, 0, 49},    // a cap of 1 is no cap
      {49, 7, 20, 100, 0, 49},   // the cap of the SMTP interface is asked at send time
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetRecipientCountPerMessage(c.value, c.method, c.cap, c.total, c.autoMax), c.expected)
        << c.value << " " << c.method << " " << c.total;
}

// 0, 1 and 2 stand for To, Cc and Bcc. One recipient a message, or method 5, forces To whatever
// the setting says; a setting that is empty, not a number or out of range falls back to Bcc.
TEST(SendMessageRulesTest, SendingField) {
  struct Case {
    int perMessage, method;
    const char* setting;
    int expected;
  } cases[] = {{1, 4, "2", 0}, {49, 5, "2", 0}, {49, 4, "0", 0}, {49, 4, "1", 1},
               {49, 4, "2", 2}, {49, 4, "", 2},  {49, 4, "x", 2}, {49, 4, "7", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(MessageSendingField(c.perMessage, c.method, c.setting), c.expected) << c.perMessage << c.setting;
}

TEST(SendMessageRulesTest, StatusHeadingAndSizeTexts) {
  // The thousands separator in "1,234" depends on the locale, so it is fixed here.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The number of e-mails is rounded up: 1234 / 49 is a little over 25, so 26 are needed. A count
  // of 0 per message must give 0 e-mails, not a division by zero.
  EXPECT_EQ(RecipientStatusText(1234, 49, true), "Approx. 1,234 Total Recipients,  49 Recip. per E-mail,  26 E-mails");
  EXPECT_EQ(RecipientStatusText(3, 1, false), "3 Total Recipients,  1 Recip. per E-mail,  3 E-mails");
  EXPECT_EQ(RecipientStatusText(3, 0, false), "3 Total Recipients,  0 Recip. per E-mail,  0 E-mails");
  EXPECT_EQ(MessageHeading("", {}), "Untitled - Message");
  // A subject of 70 characters is cut to 60, and the empty note is dropped without leaving a stray
  // comma.
  EXPECT_EQ(MessageHeading(QString(70, 'a'), {"utf-8", "", "Loaded HTML"}),
            QString(60, 'a') + " - Message (utf-8, Loaded HTML)");
  EXPECT_EQ(MessageSizeText(500, ""), "1 KB");
  EXPECT_EQ(MessageSizeText(500, "1 file"), "1 KB (1 file)");
  EXPECT_NE(MessageSizeText(5000, ""), "1 KB");
}

TEST(SendMessageRulesTest, HeaderAddressesAreChecked) {
  TSmtpAddress a;
  QString error;
  EXPECT_TRUE(CheckHeaderAddress("To", "", a, error));
  EXPECT_TRUE(IsSmtpAddressEmpty(a));
  EXPECT_TRUE(CheckHeaderAddress("To", "List <list@example.com>", a, error));
  EXPECT_EQ(a.Email, "list@example.com");
  // In the first round the address still holds the good value parsed above, so the check for an
  // empty address shows that a failure clears it. The error is cleared each time so that an old
  // text cannot pass for a new one.
  for (const QString& bad : {QString("a@example.com\r\nBcc: x@example.com"), QString("a@ex\nample.com"),
                             QString("a@example.com") + QChar(0), QString("not an address")}) {
    error.clear();
    EXPECT_FALSE(CheckHeaderAddress("Cc", bad, a, error)) << bad.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(IsSmtpAddressEmpty(a));
  }
}

// The leading NOT must turn into the negation flag and not stay part of the group name.
TEST(SendMessageRulesTest, CreateFromKeepsTheNegation) {
  EXPECT_EQ(CreateFromGroupFilter("Alpha,Beta"), MakeCreateFromRecipients("Alpha,Beta", false));
  EXPECT_EQ(CreateFromGroupFilter("NOT Alpha"), MakeCreateFromRecipients("Alpha", true));
}

// The main window's part over the test's database: a group view.
class THost : public TSendRecipientsHost {
public:
  TdmML* Database() override { return dm; }
  int ViewMode() const override { return 4; }
  bool GridBound() const override { return true; }
  QString CheckedGroups() const override { return groups; }
  // Stores the names and filters the member table in one step, so the caption, the checked groups
  // and the filtered rows agree.
  void SetGroupSelection(const QString& Groups, bool Hide) override {
    groups = Groups;
    FilterTblMainByGroups(*dm, Groups, Hide, false);
  }
  QString SelectionCaption(bool) const override { return DescribeGroupSelection(groups, false); }
  TdmML* dm = nullptr;
  QString groups;
};

// Group names as the program's group cache resolves them.
class TGroupHistoryServices : public TBlockingHistoryServices {
public:
  // Any name but Alpha is unknown and gives -1. SetUp fills in the real index once the group
  // exists.
  int GroupID(const QString& Name) const override { return Name == "Alpha" ? alpha : -1; }
  int alpha = -1;
};

// Three members in "Alpha", none in "Empty"; a test-sender profile; the
// window on the QTextEdit control.
class SendMessageWindowTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    answers.emplace();
    SetDatabaseSettings(Folder(), true);
    editorSettings = std::make_unique<TEditorSettingsFile>(Folder() + "/Editor.ini");
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    // A static value that outlives the window, so TearDown has to set it again.
    TfraEditor::IgnoreModifiesMs = 0;
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = 8;
    p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    // Makes the saved profile the administrator's, which is the one the window selects on its
    // first show.
    SendingProfiles().AdminProfileID = p.ID;
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    // The send list table must exist before a window can build its list or ask for its file name.
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    const int alpha = AddGroup("Alpha");
    AddGroup("Empty");
    for (const char* e : {"a1@example.com", "a2@example.com", "a3@example.com"}) Join(AddMemberWith(e), alpha);
    groupHistory.alpha = alpha;
    SetHistoryServices(&groupHistory);
    // Without this, the warning about a missing To address would appear in tests that are not
    // about it.
    settings.DontShowToAddressWarning = true;
  }
  void TearDown() override {
    // The window goes first: it uses the recipients dialog and refers to the database, both of
    // which are taken down afterwards. The host pointer and the hooks are global and must not
    // outlast this fixture.
    window.reset();
    FreeSendRecipientsDialogs();
    SetSendMessagePostCheckHook({});
    SetSendRecipientsHost(nullptr);
    SendingProfiles() = TSendingProfiles();
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    editorSettings.reset();
    answers.reset();
    SetDatabaseSettings(QString(), false);
    TaskTablesTest::TearDown();
  }
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  // The window over the groups, a plain-text message typed in.
  TdlgSendMessage& Open(const QString& groups) {
    // The groups are chosen before the dialogs and the window exist, because the first show
    // already counts the recipients.
    host.SetGroupSelection(groups, false);
    CreateSendRecipientsDialogs(nullptr, 1, [] {});
    window = std::make_unique<TdlgSendMessage>(*dm, settings);
    window->show();
    TfraEditor& e = *window->Editor();
    // The editor may become ready only after some events have run, so the text is set after a wait
    // of up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&e] { return e.IsEditorReady(); }, 5000));
    e.SetHTMLMode(false, false);
    QTest::keyClicks(window->edtSubject, "Club news");
    e.SetPlainTextBody("Hello members");
    return *window;
  }
  int Rows(TLORNEXTable& t) {
    t.Refresh();
    return t.RecordCount();
  }
  QStringList ListRows() {
    QStringList rows;
    TLORNEXTable& t = GetSendListTable(*dm, 0);
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) rows << t.FieldByName("Email")->AsString();
    // Sorted, so that the expected lists do not depend on the order of the rows in the table.
    rows.sort();
    return rows;
  }
  // The rows of a message sent to groups: the general one and one per group.
  QList<int> HistoryCodes() {
    QList<int> codes;
    TLORNEXTable& t = *dm->tblHistory;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) {
      const int code = t.FieldByName("HistoryCode")->AsInteger();
      // Rows with other codes are skipped, so history written for other actions does not disturb
      // the comparison. A message to one group gives exactly 6000 and 6020.
      if (code == 6000 || code == 6020) codes << code;
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  // Runs Work on the scheduling dialog once it shows.
  void OnScheduleDialog(std::function<void(TdlgSendScheduled&)> Work) {
    // Must be called after Open, which creates the timer's parent, and before the click on Send
    // Later, which does not return until the dialog closes. The timer keeps firing inside the
    // dialog's own event loop.
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
      // Other modal windows, such as a message box, do not match the cast; the timer then tries
      // again 20 ms later.
      if (auto* d = qobject_cast<TdlgSendScheduled*>(QApplication::activeModalWidget())) {
        // Stopped before Work runs, so that a click which processes events cannot start Work a
        // second time.
        timer->stop();
        timer->deleteLater();
        Work(*d);
      }
    });
    timer->start(20);
  }

  THost host;
  TGroupHistoryServices groupHistory;
  TSendMessageSettings settings;
  std::unique_ptr<TEditorSettingsFile> editorSettings;
  std::optional<MessageAnswers> answers;
  std::unique_ptr<TdlgSendMessage> window;
};

// Follows an immediate send through all its tables. The default setting is 49 a message, but three
// recipients are under the threshold of 30, so the status line and the stored task both show 1.
TEST_F(SendMessageWindowTest, SendStoresTheTaskWithItsListLogRowAndHistory) {
  TdlgSendMessage& w = Open("Alpha");
  EXPECT_EQ(w.windowTitle(), "Club news - Message");
  SaveScreenshot(w, "SendMessageWindow.png");
  EXPECT_EQ(w.lblStatusRecipients->text(), "3 Total Recipients,  1 Recip. per E-mail,  3 E-mails");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  TLORNEXTable& task = *dm->tblSendTasks;
  ASSERT_EQ(Rows(task), 1);
  task.First();
  EXPECT_EQ(task.FieldByName("Index")->AsInteger(), w.SavedTaskIndex());
  EXPECT_EQ(task.FieldByName("RecipientTotal")->AsInteger(), 3);
  // Three recipients are below the auto-individualise threshold.
  EXPECT_EQ(task.FieldByName("SendRecipPerMessage")->AsInteger(), 1);
  EXPECT_EQ(task.FieldByName("Status")->AsInteger(), 0);
  const QString listFile = QFileInfo(GetSendListTable(*dm, 0).TableName()).fileName();
  EXPECT_EQ(task.FieldByName("SendTableFile")->AsString(), listFile);
  // The task must name a real list file and not the text that has the list built when sending
  // starts.
  EXPECT_FALSE(IsCreateFromRecipients(listFile));
  EXPECT_EQ(ListRows(), QStringList({"a1@example.com", "a2@example.com", "a3@example.com"}));
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "Club news");
  EXPECT_EQ(HistoryCodes(), QList<int>({6000, 6020}));
}

// The list can only be found empty while saving, so this checks that the refusal also leaves no
// log row and that the window stays open for another try.
TEST_F(SendMessageWindowTest, AnEmptyRecipientListLeavesNothing) {
  TdlgSendMessage& w = Open("Empty");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(answers->texts.contains("You have not specified any recipients for this message."))
      << answers->texts.join("|").toStdString();
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_TRUE(HistoryCodes().isEmpty());
}

TEST_F(SendMessageWindowTest, ATaskRowThatCannotBePostedLeavesNoLogRowListOrHistory) {
  TdlgSendMessage& w = Open("Alpha");
  // The hook makes posting the task row fail, at a point where the log row and the list may
  // already have been written; both must be gone afterwards.
  SetSendMessagePostCheckHook([] { throw EError(QStringLiteral("disk full")); });
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  ASSERT_FALSE(answers->texts.isEmpty());
  EXPECT_EQ(answers->texts.last(), "An error was encountered saving your message task: \r\ndisk full");
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_TRUE(HistoryCodes().isEmpty());
  // The same message goes once the row can be written.
  SetSendMessagePostCheckHook({});
  // Clicking again in the same window shows that it was enabled after the failure. Exactly one
  // task, one log row and three list rows prove that nothing of the first attempt was left to be
  // counted twice.
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 1);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_EQ(ListRows().size(), 3);
}

TEST_F(SendMessageWindowTest, AnAddressWithALineBreakIsRefused) {
  settings.MessageRecipientCount = 49;
  // A threshold of 0 keeps 49 a message for only three recipients. With that count the default
  // SendField puts them in Bcc, which leaves the To row open for typing.
  settings.AutoIndividualizeMaxRecipientCount = 0;
  TdlgSendMessage& w = Open("Alpha");
  ASSERT_TRUE(w.cmbTo->isEnabled());
  w.cmbTo->setEditText("list@example.com\nBcc: other@example.com");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  ASSERT_FALSE(answers->texts.isEmpty());
  EXPECT_TRUE(answers->texts.last().startsWith("The To address may not contain line breaks"));
  // A corrected address must go through without reopening the window, and it has to reach the
  // task's own To field.
  w.cmbTo->setEditText("List <list@example.com>");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  TLORNEXTable& task = *dm->tblSendTasks;
  ASSERT_EQ(Rows(task), 1);
  task.First();
  EXPECT_EQ(task.FieldByName("SendRecipPerMessage")->AsInteger(), 49);
  EXPECT_TRUE(task.FieldByName("SendCustomToRecip")->AsString().contains("list@example.com"));
}

// Here the task stores the group filter in place of a list file. The total of 3 is still written,
// from the count made at saving time, while log row, list and history stay empty.
TEST_F(SendMessageWindowTest, SendLaterWithTheListBuiltWhenSendingStartsStoresTheGroupFilter) {
  TdlgSendMessage& w = Open("Alpha");
  const QString filter = dlgSendRecipients()->GetGroupFilterText();
  ASSERT_TRUE(filter.contains("Alpha")) << filter.toStdString();
  bool buildEnabled = false;
  OnScheduleDialog([&](TdlgSendScheduled& d) {
    // Noted inside the dialog and checked after the click, because the dialog no longer exists by
    // then.
    buildEnabled = d.chkBuildRecipListWhenSend->isEnabled();
    d.rdbStartManual->setChecked(true);
    d.chkBuildRecipListWhenSend->setChecked(true);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.btnSendLater, Qt::LeftButton);
  EXPECT_TRUE(buildEnabled);
  ASSERT_EQ(w.SaveResult(), 2) << answers->texts.join("|").toStdString();
  TLORNEXTable& task = *dm->tblSendTasks;
  ASSERT_EQ(Rows(task), 1);
  task.First();
  EXPECT_EQ(task.FieldByName("SendTableFile")->AsString(), CreateFromGroupFilter(filter));
  EXPECT_EQ(task.FieldByName("RecipientTotal")->AsInteger(), 3);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_TRUE(HistoryCodes().isEmpty());
}

// With the option off, a scheduled task must store the same things as an immediate send: a real
// list file, a log row and the history.
TEST_F(SendMessageWindowTest, SendLaterWithTheListBuiltNowStoresTheListAndLogRow) {
  TdlgSendMessage& w = Open("Alpha");
  OnScheduleDialog([](TdlgSendScheduled& d) {
    d.rdbStartManual->setChecked(true);
    d.chkBuildRecipListWhenSend->setChecked(false);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.btnSendLater, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  TLORNEXTable& task = *dm->tblSendTasks;
  ASSERT_EQ(Rows(task), 1);
  task.First();
  EXPECT_FALSE(IsCreateFromRecipients(task.FieldByName("SendTableFile")->AsString()));
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_EQ(ListRows().size(), 3);
  EXPECT_EQ(HistoryCodes(), QList<int>({6000, 6020}));
}

// The dialog is asked before anything is written, so cancelling has no rows to take back and the
// message window stays open with its text.
TEST_F(SendMessageWindowTest, CancellingTheScheduleLeavesNothing) {
  TdlgSendMessage& w = Open("Alpha");
  OnScheduleDialog([](TdlgSendScheduled& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); });
  QTest::mouseClick(w.btnSendLater, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
}

}  // namespace
}  // namespace qvt::test
