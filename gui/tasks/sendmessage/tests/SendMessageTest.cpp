#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QAbstractItemModel>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "testsupport/DialogTestSupport.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberFilters.h"
#include "messages/EditorSettings.h"
#include "messages/editor/EditorDialogHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/MessageMemberServices.h"
#include "gui/messages/dlgPreview.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "memberdb/GroupRecords.h"
#include "gui/messages/fraAttachment.h"
#include "sending/SendingLimits.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListFills.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/sendmessage/SendMessageHooks.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"
#include "tasks/sendmessage/SendMessageLoad.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "tasks/sendmessage/SendMessageSave.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"
#include "messages/editor/EditorHooks.h"
#include "sending/SendingHooks.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStates.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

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
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(RecipientStatusText(1234, 49, true), "Approx. 1,234 Total Recipients,  49 Recip. per E-mail,  26 E-mails");
  EXPECT_EQ(RecipientStatusText(3, 1, false), "3 Total Recipients,  1 Recip. per E-mail,  3 E-mails");
  EXPECT_EQ(RecipientStatusText(3, 0, false), "3 Total Recipients,  0 Recip. per E-mail,  0 E-mails");
  EXPECT_EQ(MessageHeading("", {}), "Untitled - Message");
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
  for (const QString& bad : {QString("a@example.com\r\nBcc: x@example.com"), QString("a@ex\nample.com"),
                             QString("a@example.com") + QChar(0), QString("not an address")}) {
    error.clear();
    EXPECT_FALSE(CheckHeaderAddress("Cc", bad, a, error)) << bad.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(IsSmtpAddressEmpty(a));
  }
}

TEST(SendMessageRulesTest, CreateFromKeepsTheNegation) {
  EXPECT_EQ(CreateFromGroupFilter("Alpha,Beta"), MakeCreateFromRecipients("Alpha,Beta", false));
  EXPECT_EQ(CreateFromGroupFilter("NOT Alpha"), MakeCreateFromRecipients("Alpha", true));
}

TEST(SendMessageRulesTest, LimitPeriodsStartWhenNothingWasSentInThem) {
  const TSendingLimitState saved = SendingLimits();
  struct Case {
    int method, countSent, amazonSent;
    bool limited, countStarts, amazonStarts;
  } cases[] = {
      {4, 0, 0, true, true, false},    // the SMTP method under a count limit
      {4, 0, 0, false, false, false},  // no limit set
      {4, 5, 0, true, false, false},   // a period already running
      {2, 0, 0, true, false, false},   // SMS is not bound by the limits
      {6, 0, 0, true, true, true},     // the SES query method has its own period too
      {6, 0, 7, false, false, false},
  };
  for (const Case& c : cases) {
    SendingLimits() = TSendingLimitState();
    SendingLimits().Count.CountRestrictionEnabled = c.limited;
    SendingLimits().Count.CountRestrictionMaxRecipients = c.limited ? 100 : 0;
    SendingLimits().Count.CountRestrictionSentCountForPeriod = c.countSent;
    SendingLimits().Amazon.PeriodSentCount = c.amazonSent;
    StartSendingLimitPeriods(c.method, 46000.5);
    EXPECT_EQ(SendingLimits().Count.CountRestrictionPeriodStart == 46000.5, c.countStarts) << c.method << c.limited;
    EXPECT_EQ(SendingLimits().Amazon.PeriodStart == 46000.5, c.amazonStarts) << c.method;
  }
  SendingLimits() = saved;
}

TEST(SendMessageRulesTest, MissingAttachmentsAreAskedFromTheLastAndNoRemovesThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString present = dir.filePath("present.pdf");
  QFile f(present);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write("x"), 1);
  f.close();
  const QString gone1 = dir.filePath("gone1.pdf"), gone2 = dir.filePath("gone2.pdf");
  const QString personal = dir.filePath("%Field:Member_ID%.pdf");
  QStringList asked;
  const QStringList kept =
      CheckMissingAttachments({present, gone1, personal, gone2}, [&](const QString& File) {
        asked << File;
        return File == gone2;
      });
  EXPECT_EQ(asked, QStringList({gone2, gone1}));
  EXPECT_EQ(kept, QStringList({present, personal, gone2}));
  EXPECT_EQ(MissingAttachmentQuestion("a.pdf"),
            "The attached file, a.pdf, cannot be located. Do you still want to attach the file?");
}


// Group names as the program's group cache resolves them.
class TGroupHistoryServices : public TBlockingHistoryServices {
public:
  int GroupID(const QString& Name) const override { return Name == "Alpha" ? alpha : -1; }
  int alpha = -1;
};

// Three members in "Alpha", none in "Empty"; a test-sender profile; the
// window on the QTextEdit control; a sending module for the runs.
class SendMessageWindowTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    CloseSendListTable(*dm, 1, true);
    services.activeTask = 0;
    answers.emplace();
    SetDatabaseSettings(Folder(), true);
    editorSettings = std::make_unique<TEditorSettingsFile>(Folder() + "/Editor.ini");
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    TfraEditor::IgnoreModifiesMs = 0;
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    AddProfile(8, true);
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    const int alpha = AddGroup("Alpha");
    AddGroup("Empty");
    for (const char* e : {"a1@example.com", "a2@example.com", "a3@example.com"}) Join(AddMemberWith(e), alpha);
    groupHistory.alpha = alpha;
    SetHistoryServices(&groupHistory);
    settings.DontShowToAddressWarning = true;
  }
  void TearDown() override {
    window.reset();
    FreeSendRecipientsDialogs();
    SetSendMessagePostFaultForTests({});
    SetEditorMailSendHook({});
    SetAskEmailAddressHook({});
    SetSendRecipientsHost(nullptr);
    SendingProfiles() = TSendingProfiles();
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    editorSettings.reset();
    answers.reset();
    SetDatabaseSettings(QString(), false);
    BatchTest::TearDown();
  }
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  // The window over the groups, a plain-text message typed in.
  TdlgSendMessage& Open(const QString& groups) {
    host.SetGroupSelection(groups, false);
    CreateSendRecipientsDialogs(nullptr, 1, [] {});
    window = std::make_unique<TdlgSendMessage>(*dm, settings);
    window->show();
    TfraEditor& e = *window->Editor();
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
      if (code == 6000 || code == 6020) codes << code;
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  // Runs Work on the scheduling dialog once it shows.
  void OnScheduleDialog(std::function<void(TdlgSendScheduled&)> Work) {
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
      if (auto* d = qobject_cast<TdlgSendScheduled*>(QApplication::activeModalWidget())) {
        timer->stop();
        timer->deleteLater();
        Work(*d);
      }
    });
    timer->start(20);
  }

  // A window as PromptToSendMessage makes it for a start text.
  TdlgSendMessage& OpenWith(const QString& Groups, const QString& Start, int EditMode) {
    window.reset();
    FreeSendRecipientsDialogs();
    host.SetGroupSelection(Groups, false);
    CreateSendRecipientsDialogs(nullptr, 1, [] {});
    window = std::make_unique<TdlgSendMessage>(*dm, settings);
    window->SetEditMode(EditMode);
    window->SetStartText(Start);
    window->show();
    TfraEditor& e = *window->Editor();
    EXPECT_TRUE(QTest::qWaitFor([&e] { return e.IsEditorReady(); }, 5000));
    QApplication::processEvents();
    return *window;
  }
  // Sends the typed message to Alpha; the task's Index.
  int SendToAlpha() {
    TdlgSendMessage& w = Open("Alpha");
    QTest::mouseClick(w.btnSend, Qt::LeftButton);
    EXPECT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
    return w.SavedTaskIndex();
  }
  QString TaskText(int Index, const char* Field) {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Refresh();
    EXPECT_TRUE(LocateSendTask(*dm, Index));
    return t.FieldByName(Field)->AsString();
  }
  int HistoryCount(int Code) {
    int n = 0;
    TLORNEXTable& t = *dm->tblHistory;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByName("HistoryCode")->AsInteger() == Code;
    return n;
  }
  QList<int> AdminSentCounts() {
    QList<int> counts;
    TLORNEXTable& m = *dm->tblMain;
    m.Refresh();
    for (m.First(); !m.Eof(); m.Next()) counts << m.FieldByName("AdminSentCount")->AsInteger();
    return counts;
  }

  // A stored profile of Method (SMTP to 127.0.0.1:Port), the
  // administrator's when Admin; its ID.
  int AddProfile(int Method, bool Admin, const TSmtpAddress& Sender = {"The Club", "club@example.com"},
                 quint16 Port = 25) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = quint8(Method);
    p.ProfileName = QStringLiteral("Profile %1").arg(Method);
    p.SenderAddress = Sender;
    p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, Port, 30, 1);
    EXPECT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    if (Admin) SendingProfiles().AdminProfileID = p.ID;
    return p.ID;
  }
  void UseSmtpProfile(quint16 Port) { AddProfile(4, true, {"The Club", "club@example.com"}, Port); }

  TGroupViewHost host;
  TGroupHistoryServices groupHistory;
  TSendMessageSettings settings;
  std::unique_ptr<TEditorSettingsFile> editorSettings;
  std::optional<MessageAnswers> answers;
  std::unique_ptr<TdlgSendMessage> window;
};

TEST_F(SendMessageWindowTest, SendStoresTheTaskWithItsListLogRowAndHistory) {
  TdlgSendMessage& w = Open("Alpha");
  // The heading follows the subject once typing pauses.
  EXPECT_TRUE(QTest::qWaitFor([&w] { return w.windowTitle() == "Club news - Message"; }, 3000))
      << w.windowTitle().toStdString();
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
  EXPECT_FALSE(IsCreateFromRecipients(listFile));
  EXPECT_EQ(ListRows(), QStringList({"a1@example.com", "a2@example.com", "a3@example.com"}));
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "Club news");
  EXPECT_EQ(HistoryCodes(), QList<int>({6000, 6020}));
}

TEST_F(SendMessageWindowTest, ATypedFieldPreviewsWithTheFirstMembersValueNotAnExample) {
  settings.DontWarnWhenSwitchingToPersonalized = true;
  settings.AutoIndividualizeMaxRecipientCount = 0;  // the three go in one message unless personalized
  TdlgSendMessage& w = Open("Alpha");
  TfraEditor& editor = *w.Editor();
  editor.SetPlainTextBody("Dear %FullName%, about %Email%");
  ASSERT_GT(w.RecipientsPerMessage(), 1);  // typed, not chosen from the menu
  QString shown;
  editor.OnPreviewLoaded = [&shown](TdlgPreview& Dialog) {
    QTimer::singleShot(0, &Dialog, [&shown, d = &Dialog] {
      shown = d->ShownPlainText();
      d->reject();
    });
  };
  editor.findChild<QAction*>("actPreview")->trigger();
  EXPECT_FALSE(shown.contains("EXAMPLE_")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("about a1@example.com") || shown.contains("about a2@example.com") ||
              shown.contains("about a3@example.com"))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains("Dear Member a")) << shown.toStdString();
  EXPECT_EQ(w.RecipientsPerMessage(), 1);
}

TEST_F(SendMessageWindowTest, AnUnknownFieldInThePreviewIsAskedAboutAndAnEmptyOneNamedInTheStatistics) {
  InstallMessageMemberServices(*dm);
  settings.DontWarnWhenSwitchingToPersonalized = true;
  TdlgSendMessage& w = Open("Alpha");
  TfraEditor& editor = *w.Editor();
  editor.SetPlainTextBody("Hi %FirstName%, from %Field:Cty% and %Field:City%");
  QStringList statistics;
  editor.OnPreviewLoaded = [&statistics](TdlgPreview& Dialog) {
    QTimer::singleShot(0, &Dialog, [&statistics, d = &Dialog] {
      // The Statistics grid's rows, read through its model.
      auto* grid = d->findChild<QObject*>("grdStatistics")->findChild<QAbstractItemModel*>();
      for (int i = 0; i < grid->rowCount(); ++i)
        statistics << grid->index(i, 0).data().toString() + "|" + grid->index(i, 1).data().toString();
      d->reject();
    });
  };
  answers->texts.clear();
  answers->answers.push_back(TMessageAnswer::Yes);  // continue with the unknown field
  editor.findChild<QAction*>("actPreview")->trigger();
  EXPECT_TRUE(answers->texts.contains(
      "The field \"Cty\" does not appear to be valid. Are you sure you want to continue?"))
      << answers->texts.join("|").toStdString();
  const QString shown = statistics.join("\n");
  EXPECT_TRUE(shown.contains("Empty Fields (no default):|\n     %Field:City%|")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("%FirstName%")) << shown.toStdString();  // the member has one
  UninstallMessageMemberServices(*dm);
}

TEST_F(SendMessageWindowTest, TheInsertMenuReachesTheEditorsLinkLineAndTableCommands) {
  TdlgSendMessage& w = Open("Alpha");
  TfraEditor& editor = *w.Editor();
  editor.SetHTMLMode(true, false);
  ASSERT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
  QStringList names;
  QWidget* menu = w.findChild<QWidget*>("mnuInsert");
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions()) names << a->objectName();
  EXPECT_EQ(names, QStringList({"actInsertLink", "actLineCustom", "actNewTable", "actTableProperties"}));
  QStringList opened;
  SetInsertLinkDialogHook([&opened](QWidget*, TLinkDialogRequest& Request) {
    opened << "link";
    Request.Href = "http://www.example.com/";
    Request.DisplayText = "Our site";
    return true;
  });
  SetInsertLineDialogHook([&opened](QWidget*, THorizontalLine&) {
    opened << "line";
    return false;
  });
  SetTablePropertiesDialogHook([&opened](QWidget*, IHtmlEditor&, bool NewTable, const TTableDialogServices&) {
    opened << (NewTable ? "new table" : "table");
    return false;
  });
  // The commands work on the body: the caret goes there from the subject.
  editor.FocusEditor();
  editor.UpdateEditorButtons();
  for (QAction* a : menu->actions()) a->trigger();
  SetInsertLinkDialogHook({});
  SetInsertLineDialogHook({});
  SetTablePropertiesDialogHook({});
  EXPECT_EQ(opened, QStringList({"link", "line", "new table"}));  // no table at the caret
  ASSERT_TRUE(QTest::qWaitFor([&editor] { return editor.IsEditorReady(); }, 5000));
  EXPECT_TRUE(editor.HtmlControl()->Source(false).contains("href=\"http://www.example.com/\""));
}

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
  SetSendMessagePostFaultForTests([] { throw EError(QStringLiteral("disk full")); });
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  ASSERT_FALSE(answers->texts.isEmpty());
  EXPECT_EQ(answers->texts.last(), "An error was encountered saving your message task: \r\ndisk full");
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_TRUE(HistoryCodes().isEmpty());
  // The same message goes once the row can be written.
  SetSendMessagePostFaultForTests({});
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 1);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_EQ(ListRows().size(), 3);
}

TEST_F(SendMessageWindowTest, AnAddressWithALineBreakIsRefused) {
  settings.MessageRecipientCount = 49;
  settings.AutoIndividualizeMaxRecipientCount = 0;
  TdlgSendMessage& w = Open("Alpha");
  ASSERT_TRUE(w.cmbTo->isEnabled());
  w.cmbTo->setEditText("list@example.com\nBcc: other@example.com");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  ASSERT_FALSE(answers->texts.isEmpty());
  EXPECT_TRUE(answers->texts.last().startsWith("The To address may not contain line breaks"));
  w.cmbTo->setEditText("List <list@example.com>");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  TLORNEXTable& task = *dm->tblSendTasks;
  ASSERT_EQ(Rows(task), 1);
  task.First();
  EXPECT_EQ(task.FieldByName("SendRecipPerMessage")->AsInteger(), 49);
  EXPECT_TRUE(task.FieldByName("SendCustomToRecip")->AsString().contains("list@example.com"));
}

TEST_F(SendMessageWindowTest, SendLaterWithTheListBuiltWhenSendingStartsStoresTheGroupFilter) {
  TdlgSendMessage& w = Open("Alpha");
  const QString filter = dlgSendRecipients()->GetGroupFilterText();
  ASSERT_TRUE(filter.contains("Alpha")) << filter.toStdString();
  bool buildEnabled = false;
  OnScheduleDialog([&](TdlgSendScheduled& d) {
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

TEST_F(SendMessageWindowTest, CancellingTheScheduleLeavesNothing) {
  TdlgSendMessage& w = Open("Alpha");
  OnScheduleDialog([](TdlgSendScheduled& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); });
  QTest::mouseClick(w.btnSendLater, Qt::LeftButton);
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
}

TEST_F(SendMessageWindowTest, AFailedPostLeavesTheMembersWithoutHistoryOrCounters) {
  TdlgSendMessage& w = Open("Alpha");
  SetSendMessagePostFaultForTests([] { throw EError(QStringLiteral("disk full")); });
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 0);
  EXPECT_EQ(HistoryCount(6005), 0);
  EXPECT_EQ(AdminSentCounts(), QList<int>({0, 0, 0}));
  SetSendMessagePostFaultForTests({});
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1);
  EXPECT_EQ(HistoryCount(6005), 3);
  EXPECT_EQ(AdminSentCounts(), QList<int>({1, 1, 1}));
}

TEST_F(SendMessageWindowTest, EditModeSavesTheMessageIntoTheSameTaskRow) {
  const int task = SendToAlpha();
  const QString list = TaskText(task, "SendTableFile");
  ASSERT_TRUE(LocateSendTask(*dm, task));
  TdlgSendMessage& e = OpenWith("Alpha", kStartEditTask, 1);
  EXPECT_TRUE(QTest::qWaitFor([&e] { return e.edtSubject->text() == "Club news"; }, 3000));
  EXPECT_TRUE(e.Editor()->GetPlainTextBody().contains("Hello members"));
  EXPECT_FALSE(e.cmbTo->isEnabled());
  EXPECT_FALSE(e.btnRecipients->isEnabled());
  EXPECT_FALSE(e.btnSendLater->isVisible());
  EXPECT_EQ(e.btnSend->text(), "Save");
  EXPECT_EQ(e.lblStatusRecipients->text(), "3 Total Recipients,  1 Recip. per E-mail,  3 E-mails");
  SaveScreenshot(e, "SendMessageEditTask.png");
  e.edtSubject->setText("Club news, corrected");
  QTest::mouseClick(e.btnSend, Qt::LeftButton);
  ASSERT_EQ(e.SaveResult(), 1) << answers->texts.join("|").toStdString();
  EXPECT_EQ(e.SavedTaskIndex(), task);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
  EXPECT_EQ(TaskText(task, "Subject"), "Club news, corrected");
  EXPECT_EQ(TaskText(task, "RecipientTotal"), "3");
  EXPECT_EQ(TaskText(task, "SendTableFile"), list);
  EXPECT_EQ(Rows(*dm->tblSendLog), 1);
  EXPECT_EQ(HistoryCodes(), QList<int>({6000, 6020}));
}

TEST_F(SendMessageWindowTest, ResendsMakeANewTaskFromTheLogRowOrTheTask) {
  const int first = SendToAlpha();
  int tasks = 1;
  for (const QString& start : {kStartResendLog, kStartResendTask}) {
    if (start == kStartResendLog) dm->tblSendLog->Last();
    else ASSERT_TRUE(LocateSendTask(*dm, first));
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    TdlgSendMessage& w = OpenWith("Alpha", start, 0);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.edtSubject->text() == "Club news"; }, 3000)) << start.toStdString();
    EXPECT_TRUE(w.Editor()->GetPlainTextBody().contains("Hello members"));
    EXPECT_TRUE(w.btnRecipients->isEnabled());
    QTest::mouseClick(w.btnSend, Qt::LeftButton);
    ASSERT_EQ(w.SaveResult(), 1) << start.toStdString() << answers->texts.join("|").toStdString();
    ++tasks;
    EXPECT_NE(w.SavedTaskIndex(), first);
    EXPECT_EQ(Rows(*dm->tblSendTasks), tasks);
    EXPECT_EQ(Rows(*dm->tblSendLog), tasks);
    EXPECT_EQ(TaskText(w.SavedTaskIndex(), "Subject"), "Club news");
    EXPECT_EQ(ListRows().size(), 3);
  }
}

TEST_F(SendMessageWindowTest, ALogRowsMissingAttachmentIsKeptOnlyOnYes) {
  const QString present = Folder() + "/present.txt";
  QFile f(present);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write("here"), 4);
  f.close();
  const QString gone = Folder() + "/gone.txt", lost = Folder() + "/lost.txt";
  TSendLogMessage m;
  m.Subject = "Stored news";
  m.Body = "Stored body";
  const QStringList attachments{present, gone, lost};
  ASSERT_GE(dm->AddToSendLog(false, 0, TSmtpAddress(), "All", "", 3, m, false, "", CurrentDateTime(), &attachments, ""),
            0);
  dm->tblSendLog->Last();
  answers->answers = {TMessageAnswer::Yes, TMessageAnswer::No};
  TdlgSendMessage& w = OpenWith("Alpha", kStartResendLog, 0);
  EXPECT_TRUE(QTest::qWaitFor([&w] { return w.edtSubject->text() == "Stored news"; }, 3000));
  EXPECT_EQ(answers->texts.filter("cannot be located"),
            QStringList({MissingAttachmentQuestion(lost), MissingAttachmentQuestion(gone)}));
  EXPECT_EQ(w.Editor()->AttachmentFrame()->GetAttachmentList(), QStringList({present, lost}));
  // Listed only: the frame asks before it opens what such a message names.
  EXPECT_TRUE(w.Editor()->AttachmentFrame()->FromOutside());
}

TEST_F(SendMessageWindowTest, ARecipientFileOpenedInEditModeIsRefused) {
  const int task = SendToAlpha();
  ASSERT_TRUE(LocateSendTask(*dm, task));
  TdlgSendMessage& e = OpenWith("Alpha", kStartEditTask, 1);
  const int source = dlgSendRecipients()->GetRecipientSource();
  answers->texts.clear();
  e.EditorFileOpened(Folder() + "/members.csv");
  EXPECT_EQ(answers->texts, QStringList({"Recipients of an active message cannot be modified."}));
  EXPECT_EQ(dlgSendRecipients()->GetRecipientSource(), source);
}

TEST_F(SendMessageWindowTest, TheCloseQueryKeepsDiscardsOrSaves) {
  TdlgSendMessage& w = Open("Alpha");
  ASSERT_TRUE(w.Editor()->Modified());
  answers->answers = {TMessageAnswer::Cancel};
  w.reject();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(answers->texts.last(), "Do you want to save changes?");
  answers->answers = {TMessageAnswer::No};
  w.reject();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  // Yes on an edited task saves it into its row.
  const int task = SendToAlpha();
  ASSERT_TRUE(LocateSendTask(*dm, task));
  TdlgSendMessage& e = OpenWith("Alpha", kStartEditTask, 1);
  EXPECT_TRUE(QTest::qWaitFor([&e] { return e.edtSubject->text() == "Club news"; }, 3000));
  e.Editor()->SetPlainTextBody("Hello again");
  ASSERT_TRUE(e.Editor()->Modified());
  answers->answers = {TMessageAnswer::Yes};
  e.reject();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.SaveResult(), 1);
  EXPECT_TRUE(TaskText(task, "Body").contains("Hello again"));
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
}

TEST_F(SendMessageWindowTest, PersonalizationFieldsAskForOneRecipientPerMessage) {
  settings.AutoIndividualizeMaxRecipientCount = 0;
  TdlgSendMessage& w = Open("Alpha");
  ASSERT_EQ(w.RecipientsPerMessage(), 49);
  answers->answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(w.EditorAllowUseOfPersonalizationFields());
  EXPECT_TRUE(answers->texts.last().startsWith("Send Personal Messages?"));
  EXPECT_EQ(w.RecipientsPerMessage(), 49);
  EXPECT_TRUE(w.cmbTo->isEnabled());
  answers->answers = {TMessageAnswer::OK};
  EXPECT_TRUE(w.EditorAllowUseOfPersonalizationFields());
  EXPECT_EQ(w.RecipientsPerMessage(), 1);
  EXPECT_FALSE(w.cmbTo->isEnabled());
  EXPECT_EQ(w.cmbTo->currentText(), w.lblRecipients->text());
  // Once one recipient goes per message nothing is asked.
  const qsizetype asked = answers->texts.size();
  EXPECT_TRUE(w.EditorAllowUseOfPersonalizationFields());
  EXPECT_EQ(answers->texts.size(), asked);
}

TEST_F(SendMessageWindowTest, TheInternalServerAsksAtShowAndYesStoresOneRecipient) {
  AddProfile(5, true);
  std::optional<TSendMessageSettings> stored;
  settings.Store = [&stored](const TSendMessageSettings& S) { stored = S; };
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    stored.reset();
    answers->texts.clear();
    answers->answers = {answer};
    TdlgSendMessage& w = OpenWith("Alpha", QString(), 0);
    EXPECT_EQ(answers->texts.filter("requires the server to send out messages individually").size(), 1);
    EXPECT_EQ(w.RecipientsPerMessage(), 1);
    EXPECT_EQ(stored.has_value(), answer == TMessageAnswer::Yes);
    if (stored) {
      EXPECT_EQ(stored->MessageRecipientCount, 1);
    }
  }
}

TEST_F(SendMessageWindowTest, SesProfilesRefuseBlockedAttachments) {
  AddProfile(6, true);
  TdlgSendMessage& w = Open("Alpha");
  TfraAttachment& a = *w.Editor()->AttachmentFrame();
  a.AddFile(Folder() + "/setup.exe", true);
  a.AddFile(Folder() + "/report.pdf", true);
  EXPECT_EQ(a.GetAttachmentList(), QStringList({Folder() + "/report.pdf"}));
  EXPECT_EQ(answers->texts.filter("blocked by Amazon SES").size(), 1);
}

TEST_F(SendMessageWindowTest, TheScheduleDialogsSendOrderIsStoredBack) {
  std::optional<TSendMessageSettings> stored;
  settings.Store = [&stored](const TSendMessageSettings& S) { stored = S; };
  settings.SendEmailsOrder = 1;
  TdlgSendMessage& w = Open("Alpha");
  int shownOrder = -1;
  bool enabled = false;
  OnScheduleDialog([&](TdlgSendScheduled& d) {
    shownOrder = d.cmbSendOrder->currentIndex();
    enabled = d.cmbSendOrder->isEnabled();
    d.cmbSendOrder->setCurrentIndex(2);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  QTest::mouseClick(w.btnSendLater, Qt::LeftButton);
  EXPECT_EQ(shownOrder, 1);
  EXPECT_TRUE(enabled);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->SendEmailsOrder, 2);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
}

TEST_F(SendMessageWindowTest, ASingleGroupsReplyAddressAndProfileSend) {
  const int other = AddProfile(8, false, {"Other", "other@example.com"});
  TGroupProperties props;
  props.ReplyAddress = TSmtpAddress{"Beta Desk", "beta@example.com"};
  props.SendingProfileID = other;
  const int beta = CreateGroup(*dm, false, "Beta", props);
  ASSERT_GE(beta, 0);
  Join(AddMemberWith("b1@example.com"), beta);
  TdlgSendMessage& w = Open("Beta");
  EXPECT_TRUE(w.lblSender->text().contains("beta@example.com")) << w.lblSender->text().toStdString();
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  EXPECT_TRUE(TaskText(w.SavedTaskIndex(), "MessageSender").contains("beta@example.com"));
  EXPECT_EQ(TaskText(w.SavedTaskIndex(), "SendMethod"), QString::number(other));
}

TEST_F(SendMessageWindowTest, SendTestMailsOneCopyThroughTheSendingModule) {
  SmtpSink sink;
  UseSmtpProfile(sink.Port());
  SetEditorMailSendHook([this] { return mail.get(); });
  QString prompt;
  SetAskEmailAddressHook([&prompt](const QString& Prompt, QString& Address) {
    prompt = Prompt;
    Address = "Tess Tester <tess@example.net>";
    return true;
  });
  TdlgSendMessage& w = Open("Alpha");
  QTest::mouseClick(w.btnSendTest, Qt::LeftButton);
  ASSERT_TRUE(sink.WaitForMessages(1)) << answers->texts.join("|").toStdString();
  QTest::qWait(200);
  const QList<QByteArray> received = sink.Messages();
  ASSERT_EQ(received.size(), 1);
  EXPECT_TRUE(received[0].contains("Subject: Club news")) << received[0].toStdString();
  EXPECT_TRUE(received[0].contains("tess@example.net"));
  EXPECT_FALSE(received[0].contains("a1@example.com"));
  EXPECT_FALSE(prompt.isEmpty());
  // A test copy stores nothing and leaves the window open.
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.SaveResult(), 0);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
}

TEST_F(SendMessageWindowTest, AComposedMessageIsDeliveredToEachMemberByTheTaskRun) {
  SmtpSink sink;
  UseSmtpProfile(sink.Port());
  TdlgSendMessage& w = Open("Alpha");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.SaveResult(), 1) << answers->texts.join("|").toStdString();
  const int task = w.SavedTaskIndex();
  window.reset();
  FreeSendRecipientsDialogs();
  // As the program leaves it: the task owns the list, closed for its run.
  CloseSendListTable(*dm, 0, false);
  TSendTaskRun run(*dm, *mail, batchServices);
  EXPECT_TRUE(run.SendBatchMessageTask(task, false));
  ASSERT_TRUE(sink.WaitForMessages(3));
  QTest::qWait(200);
  QStringList recipients;
  for (const QByteArray& m : sink.Messages()) {
    EXPECT_TRUE(m.contains("Subject: Club news")) << m.toStdString();
    EXPECT_TRUE(m.contains("Hello members"));
    for (const char* e : {"a1@example.com", "a2@example.com", "a3@example.com"})
      if (m.contains(QByteArray("To: ") + e) || m.contains(QByteArray("<") + e + ">")) recipients << e;
  }
  recipients.removeDuplicates();
  recipients.sort();
  EXPECT_EQ(recipients, QStringList({"a1@example.com", "a2@example.com", "a3@example.com"}));
  EXPECT_EQ(sink.Messages().size(), 3);
  EXPECT_EQ(TaskText(task, "Status"), QString::number(tsCompleted));
  EXPECT_EQ(TaskText(task, "RecipientSentSuccess"), "3");
  const QString logFile = TaskText(task, "SendLogFile");
  EXPECT_TRUE(QFileInfo(logFile).isFile()) << logFile.toStdString();
  ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 1, QDir(dm->DatabaseFolder()).filePath(TaskText(task, "SendTableFile")),
                                         true)
                   .isEmpty());
  const QMap<QString, int> statuses = Statuses();
  CloseSendListTable(*dm, 1, false);
  EXPECT_EQ(statuses.keys(), QStringList({"a1@example.com", "a2@example.com", "a3@example.com"}));
  for (int status : statuses) EXPECT_EQ(status, ssDelivered);
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "Club news");
  EXPECT_EQ(log.FieldByName("RecipientCount")->AsInteger(), 3);
  EXPECT_EQ(HistoryCodes(), QList<int>({6000, 6020}));
  EXPECT_EQ(HistoryCount(6005), 3);
  TLORNEXTable& groups = *dm->tblGroups;
  groups.Refresh();
  ASSERT_TRUE(groups.Locate("Group", "Alpha", 0));
  EXPECT_EQ(groups.FieldByName("AdminSentCount")->AsInteger(), 1);
}

TEST_F(SendMessageWindowTest, DroppedImagesAreAskedAboutAndOtherFilesAttached) {
  TdlgSendMessage& w = Open("Alpha");
  const QString doc = Folder() + "/notes.txt";
  QFile f(doc);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write("notes"), 5);
  f.close();
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString photo = Folder() + "/photo.jpg", logo = Folder() + "/logo.jpg";
  ASSERT_TRUE(image.save(photo, "JPG"));
  ASSERT_TRUE(image.save(logo, "JPG"));
  answers->answers = {TMessageAnswer::No};
  w.FilesDropped({doc, photo});
  EXPECT_EQ(w.Editor()->AttachmentFrame()->GetAttachmentList(), QStringList({doc, photo}));
  ASSERT_EQ(answers->texts.filter("You have dropped an image").size(), 1);
  EXPECT_TRUE(answers->texts.filter("You have dropped an image").first().startsWith(
      "You have dropped an image (photo.jpg) onto the window."));
  EXPECT_TRUE(w.acceptDrops());
  // Yes puts the picture into the message instead.
  w.Editor()->SetHTMLMode(true, false);
  answers->answers = {TMessageAnswer::Yes};
  w.FilesDropped({logo});
  EXPECT_EQ(w.Editor()->AttachmentFrame()->GetAttachmentList(), QStringList({doc, photo}));
  EXPECT_FALSE(w.Editor()->EmbeddedImages().isEmpty());
}

TEST_F(SendMessageWindowTest, TheFileMenusOptionsResetTheWindowOrSayTheyAreNotAvailable) {
  settings.AutoIndividualizeMaxRecipientCount = 0;
  TdlgSendMessage& w = Open("Alpha");
  w.actOtherSendingOptions->trigger();
  w.actProgramOptions->trigger();
  EXPECT_EQ(answers->texts.mid(answers->texts.size() - 2),
            QStringList({"The \"Other Sending Options\" dialog is not available.",
                         "The program options dialog is not available."}));
  EXPECT_EQ(w.RecipientsPerMessage(), 49);
  EXPECT_EQ(w.edtSubject->text(), "Club news");
  // A dialog that changed the options: the window takes them again.
  TSendMessageSettings changed = settings;
  changed.MessageRecipientCount = 20;
  int mode = -1;
  SetOtherSendingOptionsHook([&mode](QWidget*, int Mode) {
    mode = Mode;
    return true;
  });
  // The window holds its own copy; Reload is what the program gives it.
  window.reset();
  settings.Reload = [changed] { return changed; };
  TdlgSendMessage& again = Open("Alpha");
  ASSERT_EQ(again.RecipientsPerMessage(), 49);
  again.actOtherSendingOptions->trigger();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(again.RecipientsPerMessage(), 20);
  EXPECT_TRUE(again.isVisible());
  SetOtherSendingOptionsHook({});
  answers->answers = {TMessageAnswer::No};
  again.actCloseWindow->trigger();
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(answers->texts.last(), "Do you want to save changes?");
}

TEST_F(SendMessageWindowTest, ALargeListStoredNowBeepsAndOneBuiltLaterDoesNot) {
  struct Case {
    int total;
    bool later;
    int beeps;
  } cases[] = {{101, false, 1}, {100, false, 0}, {101, true, 0}};
  for (const Case& c : cases) {
    TSendMessageContent content;
    content.Message = MakeTextXMessage("Big news", "Hello", "", false);
    content.ProfileID = SendingProfiles().AdminProfileID;
    content.Method = 8;
    TSendMessageRecipients r;
    r.Caption = "Alpha";
    r.GroupFilter = c.later ? "Alpha" : "";
    r.RecipientsPerMessage = 49;
    r.AutoIndividualizeMax = 0;
    r.Total = [&c] { return c.total; };
    r.BuildList = [&c](int) { return c.total; };
    r.SendListFile = "list.dat";
    int beeps = 0;
    r.Beep = [&beeps] { ++beeps; };
    const TSendMessageSaved saved = SaveMessageToSendTasks(*dm, kSaveSendNow, c.later, content, r);
    ASSERT_TRUE(saved.Saved) << c.total;
    EXPECT_EQ(saved.SaveResult, c.later ? 2 : 1);
    EXPECT_EQ(beeps, c.beeps) << c.total << c.later;
  }
}

}  // namespace
}  // namespace qvt::test
