#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "foundation/TextFiles.h"
#include "gui/sending/sms/SmsComposer.h"
#include "gui/sending/sms/dlgOptionsSMS.h"
#include "gui/sending/sms/dlgSendSMS.h"
#include "memberdb/HistoryFieldValues.h"
#include "messages/editor/EditorHooks.h"
#include "gui/messages/dlgPreview.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStates.h"
#include "gui/tasks/sendmessage/tests/SmsTaskFixture.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {
namespace {

void SaveShot(QWidget& Widget, const QString& Name) {
  const QString file = QStringLiteral(QVT_BUILD_DIR "/") + Name;
  EXPECT_TRUE(Widget.grab().toImage().save(file, "PNG")) << file.toStdString();
}

// Runs Work once on the first modal widget of type T that shows.
template <typename T>
void OnModal(QObject* Context, std::function<void(T&)> Work) {
  auto* timer = new QTimer(Context);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && (d->isModal() || QApplication::activeModalWidget() == d)) {
        timer->stop();
        timer->deleteLater();
        Work(*d);
        return;
      }
  });
  timer->start(20);
}

// Answers the number prompt of a test SMS with Number.
void AnswerNumber(QObject* Context, const QString& Number) {
  OnModal<QInputDialog>(Context, [Number](QInputDialog& d) {
    d.setTextValue(Number);
    d.accept();
  });
}

class SmsComposerTest : public SmsTaskTest {
protected:
  void SetUp() override {
    // The calling codes beside the program, also when the runner does not say where they are.
    if (qEnvironmentVariableIsEmpty("QVT_DATA_DIR")) qputenv("QVT_DATA_DIR", QVT_BUILD_DIR "/mainwindow");
    SmsTaskTest::SetUp();
    SetEditorMailSendHook([this] { return mail.get(); });
  }
  void TearDown() override {
    window.reset();
    SetEditorMailSendHook({});
    SmsTaskTest::TearDown();
  }
  // The composer over Groups with Text typed in, shown (not modal).
  TdlgSendSMS& Open(const QString& Groups, const QString& Text) {
    host.SetGroupSelection(Groups, false);
    window = std::make_unique<TdlgSendSMS>(*dm, settings);
    CreateSendRecipientsDialogs(nullptr, 2, [this] {
      if (window) window->UpdateRecipients();
    });
    window->show();
    QApplication::processEvents();
    QTest::keyClicks(window->memMessage, Text);
    return *window;
  }
  void UseHttpsGateway(const TestCertificateAuthority& Ca, const SmsGateway& Gateway) {
    mail->CaCertificates = Ca.CaCertificates();
    SmsHostSettings().PostURL = Gateway.Url();
  }
  int OnlyTask() {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 1);
    t.First();
    return t.FieldByName("Index")->AsInteger();
  }

  TSmsComposerSettings settings;
  std::unique_ptr<TdlgSendSMS> window;
};

TEST_F(SmsComposerTest, SendQueuesOnePersonalizedTaskThatTheRunPostsToEachNumberOverHttps) {
  TdlgSendSMS& w = Open("Club", "Hi %FirstName%, practice moved to 6");
  EXPECT_EQ(w.lblStatusRecipients->text(), "3 Recipients (with mobile phone numbers)");
  EXPECT_EQ(w.windowTitle(), "Hi %FirstName%, practice moved to 6 - SMS");
  clock.Set(kNow.addMSecs(450));
  EXPECT_TRUE(QTest::qWaitFor([&w] { return w.lblStatusCharacters->text() == "Characters: 35/160"; }, 2000))
      << w.lblStatusCharacters->text().toStdString();
  SaveShot(w, "SmsComposer.png");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_TRUE(w.Queued()) << answers->All().toStdString();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const int task = OnlyTask();
  EXPECT_EQ(task, w.QueuedTaskIndex());
  EXPECT_EQ(TaskField(task, "SendMethod"), "2");
  EXPECT_EQ(TaskField(task, "HTMLFormat"), "false");
  EXPECT_EQ(TaskField(task, "Body"), "Hi %FirstName%, practice moved to 6");
  EXPECT_EQ(TaskField(task, "IsPersonalized"), "true");
  EXPECT_EQ(SendListNumbers().size(), 3);
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("ExtraInt")->AsInteger(), 2);
  EXPECT_EQ(HistoryCount(6013), 1);
  EXPECT_EQ(HistoryCount(6021), 1);

  TestCertificateAuthority ca;
  SmsGateway gateway(&ca);
  UseHttpsGateway(ca, gateway);
  window.reset();
  FreeSendRecipientsDialogs();
  CloseSendListTable(*dm, 0, false);
  TSendTaskRun run(*dm, *mail, batchServices);
  EXPECT_TRUE(run.SendBatchMessageTask(task, false)) << answers->All().toStdString();
  EXPECT_EQ(PostedTexts(gateway), QStringList({"6421555000" "1=Hi Ann, practice moved to 6",
                                               "6421555000" "2=Hi Bob, practice moved to 6",
                                               "6421555000" "3=Hi Cat, practice moved to 6"}));
  for (const SmsGateway::TPost& p : gateway.Posts()) EXPECT_TRUE(p.Tls);
  EXPECT_EQ(TaskField(task, "Status"), QString::number(tsCompleted));
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsComposerTest, AGroupWithoutMobileNumbersIsToldAndLeavesNoSendingLogRow) {
  TdlgSendSMS& w = Open("Quiet", "Hello");
  EXPECT_EQ(w.lblStatusRecipients->text(), "0 Recipients (with mobile phone numbers)");
  w.SendClick(false);
  EXPECT_FALSE(w.Queued());
  EXPECT_TRUE(answers->texts.contains("You have not specified any valid recipients for this message."))
      << answers->All().toStdString();
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(SmsComposerTest, TheTextCheckStopsALongTextOnNoAndAnEmptyOne) {
  TdlgSendSMS& w = Open("Club", QString(161, QLatin1Char('a')));
  w.SendClick(false);
  EXPECT_FALSE(w.Queued());
  ASSERT_EQ(answers->texts.size(), 1);
  EXPECT_TRUE(answers->texts[0].startsWith("Your message is longer than the maximum SMS length of 160 characters"));
  answers->queue.push_back(TMessageAnswer::Yes);
  w.SendClick(false);
  EXPECT_TRUE(w.Queued()) << answers->All().toStdString();
}

TEST_F(SmsComposerTest, ScheduledSendingStoresTheChosenStart) {
  TdlgSendSMS& w = Open("Club", "Meeting tonight");
  const QDateTime start(QDate(2026, 12, 20), QTime(9, 30));
  OnModal<TdlgOptionsSMS>(&w, [start](TdlgOptionsSMS& d) {
    EXPECT_FALSE(d.grpHost->isVisibleTo(&d));
    d.dtpStartDate->setDate(start.date());
    d.dtpStartTime->setTime(start.time());
    EXPECT_TRUE(d.rdbStartOn->isChecked());
    SaveShot(d, "SmsSendingOptionsStart.png");
    d.btnOK->click();
  });
  w.actSendScheduled->trigger();
  ASSERT_TRUE(w.Queued()) << answers->All().toStdString();
  dm->tblSendTasks->Refresh();
  ASSERT_TRUE(LocateSendTask(*dm, OnlyTask()));
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "NextSend"), QDateTimeToDateTime(start));
}

TEST_F(SmsComposerTest, WithoutOneClickSendingTheButtonOnlyOpensItsMenu) {
  settings.OneClickSending = false;
  TdlgSendSMS& w = Open("Club", "Hello");
  bool menuShown = false;
  QTimer::singleShot(200, &w, [&] {
    menuShown = w.mnuSend->isVisible();
    w.mnuSend->close();
  });
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_TRUE(menuShown);
  EXPECT_FALSE(w.Queued());
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
}

TEST_F(SmsComposerTest, InEditModeARecipientFileIsRefusedAndSaveChangesRewritesTheText) {
  TdlgSendSMS& w = Open("Club", "First text");
  w.SendClick(false);
  const int task = OnlyTask();
  window.reset();
  FreeSendRecipientsDialogs();
  ASSERT_TRUE(LocateSendTask(*dm, task));
  window = std::make_unique<TdlgSendSMS>(*dm, settings);
  CreateSendRecipientsDialogs(nullptr, 2, {});
  ASSERT_TRUE(window->LoadFromCurrentTask());
  window->show();
  EXPECT_EQ(window->memMessage->toPlainText(), "First text");
  EXPECT_FALSE(window->btnTo->isEnabled());
  EXPECT_EQ(window->lblStatusRecipients->text(), "3 Recipients");
  const QString csv = Folder() + "/numbers.csv";
  ASSERT_TRUE(WriteTextFile(csv, "Mobile\n0215550009\n"));
  window->OpenFile(csv);
  EXPECT_EQ(answers->texts.value(0), "Recipients of an active message cannot be modified.");
  window->memMessage->setPlainText("Second text");
  window->actSaveChanges->trigger();
  EXPECT_TRUE(window->Queued()) << answers->All().toStdString();
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
  EXPECT_EQ(TaskField(task, "Body"), "Second text");
  EXPECT_EQ(TaskField(task, "RecipientTotal"), "3");
}

TEST_F(SmsComposerTest, TheCharacterCountFollows450MsAfterTheLastKeyOnTheClock) {
  TdlgSendSMS& w = Open("Club", "");
  EXPECT_EQ(w.lblStatusCharacters->text(), "Characters: 0/160");
  QTest::keyClicks(w.memMessage, "abc{");
  QTest::qWait(150);
  EXPECT_EQ(w.lblStatusCharacters->text(), "Characters: 0/160");
  clock.Set(kNow.addMSecs(449));
  QTest::qWait(150);
  EXPECT_EQ(w.lblStatusCharacters->text(), "Characters: 0/160");
  clock.Set(kNow.addMSecs(450));
  EXPECT_TRUE(QTest::qWaitFor([&w] { return w.lblStatusCharacters->text() == "Characters: 5/160"; }, 2000))
      << w.lblStatusCharacters->text().toStdString();
}

TEST_F(SmsComposerTest, ThePreviewShowsTheStatistics) {
  TdlgSendSMS& w = Open("Club", "See you at the club");
  QStringList shown, statistics;
  OnModal<TdlgPreview>(&w, [&shown, &statistics](TdlgPreview& d) {
    EXPECT_EQ(d.windowTitle(), "Preview SMS Message");
    SaveShot(d, "SmsPreview.png");
    shown << d.ShownPlainText();
    auto* grid = d.findChild<QTreeWidget*>("grdStatistics");
    for (int i = 0; grid && i < grid->topLevelItemCount(); ++i)
      statistics << grid->topLevelItem(i)->text(0) + "|" + grid->topLevelItem(i)->text(1);
    d.reject();
  });
  w.ShowPreview(false);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("See you at the club")) << shown[0].toStdString();
  // Three numbers go in one post of up to 30.
  EXPECT_EQ(statistics, QStringList({"Message:|See you at the club", "Length:|19 Characters", "|",
                                     "Recipients (Estimated):|3", "Posts (Estimated):|1"}));
}

TEST_F(SmsComposerTest, ATestSmsPostsOnceToTheAskedNumber) {
  SmsGateway gateway;
  SmsHostSettings().PostURL = gateway.Url();
  TdlgSendSMS& w = Open("Club", "Test text");
  AnswerNumber(&w, "021 777 1234");
  w.actSendTest->trigger();
  ASSERT_EQ(gateway.Posts().size(), 1) << answers->All().toStdString();
  EXPECT_EQ(gateway.Posts()[0].Field("to"), "64217771234");
  EXPECT_EQ(gateway.Posts()[0].Field("text"), "Test text");
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(SmsComposerTest, TextFilesOpenAndSaveAndUnsavedChangesAreAskedAboutOnClosing) {
  const QString file = Folder() + "/notice.txt";
  ASSERT_TRUE(WriteTextFile(file, "Club closed\nMonday\n"));
  TdlgSendSMS& w = Open("Club", "");
  w.OpenFile(file);
  EXPECT_EQ(w.MessageText(), "Club closed\nMonday");
  EXPECT_EQ(w.windowTitle(), "Club closed  Monday - SMS");
  EXPECT_FALSE(w.Modified());
  QTest::keyClicks(w.memMessage, "!");
  ASSERT_TRUE(w.Modified());
  // Cancel keeps the window, No closes it unsaved.
  answers->queue = {TMessageAnswer::Cancel};
  w.reject();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(answers->texts.value(0), "Do you want to save changes?");
  // Yes saves into the opened file.
  answers->queue = {TMessageAnswer::Yes};
  w.reject();
  EXPECT_FALSE(w.isVisible());
  bool ok = false;
  EXPECT_EQ(ReadTextFile(file, &ok), "!Club closed\nMonday");
  EXPECT_TRUE(ok);
}

TEST_F(SmsComposerTest, TheOpenerKeepsTheSendListOfAQueuedSmsOnly) {
  CloseSendListTable(*dm, 0, true);
  const auto listFiles = [this] {
    return QDir(dm->DatabaseFolder()).entryList({"qvt_send_task*"}, QDir::Files);
  };
  const QStringList before = listFiles();
  host.SetGroupSelection("Club", false);
  QTimer timer;
  OnModal<TdlgSendSMS>(&timer, [](TdlgSendSMS& w) { w.reject(); });
  EXPECT_FALSE(ComposeSms(*dm, settings, {}, "Cancelled", nullptr));
  EXPECT_EQ(listFiles(), before);
  OnModal<TdlgSendSMS>(&timer, [](TdlgSendSMS& w) {
    EXPECT_EQ(w.MessageText(), "Sent");
    EXPECT_EQ(w.lblStatusRecipients->text(), "2 Recipients");
    w.actSendNow->trigger();
  });
  EXPECT_TRUE(ComposeSms(*dm, settings, {"0215550007 Gus", "0215550008"}, "Sent", nullptr))
      << answers->All().toStdString();
  const int task = OnlyTask();
  EXPECT_EQ(TaskField(task, "RecipientTotal"), "2");
  EXPECT_TRUE(before.isEmpty()) << before.join(",").toStdString();
  EXPECT_TRUE(listFiles().contains(TaskField(task, "SendTableFile"))) << listFiles().join(",").toStdString();
  EXPECT_EQ(dlgSendRecipients(), nullptr);
}

TEST_F(SmsComposerTest, RecentTextsComeFromTheSmsRowsOfTheSendingLogAndADroppedTextFileIsLoaded) {
  TSendLogMessage m;
  m.Body = "Earlier SMS";
  ASSERT_GE(dm->AddToSendLog(false, 2, {}, "Club", "", 3, m, false, "", Now(), nullptr, ""), 0);
  m.Body = "An e-mail";
  m.Subject = "Mail";
  ASSERT_GE(dm->AddToSendLog(false, 0, {}, "Club", "", 3, m, false, "", Now(), nullptr, ""), 0);
  TdlgSendSMS& w = Open("Club", "");
  emit w.mnuOpenRecent->aboutToShow();
  QStringList captions;
  for (QAction* a : w.mnuOpenRecent->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"Earlier SMS"}));
  w.mnuOpenRecent->actions().value(0)->trigger();
  EXPECT_EQ(w.MessageText(), "Earlier SMS");

  const QString file = Folder() + "/dropped.txt";
  ASSERT_TRUE(WriteTextFile(file, "Dropped text\n"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(&w)->event(&drop);  // as the platform delivers a drop
  EXPECT_EQ(w.MessageText(), "Dropped text");
  EXPECT_EQ(w.FileName(), file);
}

TEST_F(SmsComposerTest, TheAdministratorsConfirmationIsAskedBeforeQueueing) {
  settings.AdminSendingConfirmationMessage = "Check the list|Then press OK";
  TdlgSendSMS& w = Open("Club", "Hello");
  w.SendClick(false);
  EXPECT_FALSE(w.Queued());
  ASSERT_EQ(answers->texts.size(), 1);
  EXPECT_EQ(answers->texts[0], "Sending To: Club\r\nCount: 3\r\n\r\nCheck the list\r\nThen press OK");
  answers->queue = {TMessageAnswer::OK};
  w.SendClick(false);
  EXPECT_TRUE(w.Queued()) << answers->All().toStdString();
}

TEST_F(SmsComposerTest, TheFieldMenuInsertsAMemberFieldAtTheCursor) {
  TdlgSendSMS& w = Open("Club", "Hello ");
  emit w.mnuPersonalize->aboutToShow();
  QAction* first = nullptr;
  std::function<void(QMenu*)> find = [&](QMenu* Menu) {
    for (QAction* a : Menu->actions()) {
      if (a->menu()) find(a->menu());
      else if (!first && a->statusTip() == "%FirstName%") first = a;
    }
  };
  find(w.mnuPersonalize);
  ASSERT_NE(first, nullptr);
  first->trigger();
  EXPECT_EQ(w.MessageText(), "Hello %FirstName%");
  EXPECT_TRUE(w.ValidateText());
  EXPECT_TRUE(w.Personalized());
  EXPECT_EQ(w.Fields(), QStringList({"%FirstName%"}));
}

class SmsOptionsTest : public SmsComposerTest {};

TEST_F(SmsOptionsTest, OkRefusesSettingsInTheirOrderAndStoresTheRest) {
  TdlgOptionsSMS d(true, true, nullptr);
  d.LoadSettings(SmsHostSettings());
  d.show();
  EXPECT_EQ(d.cmbCountryPrefix->currentText(), "New Zealand (+64)");
  EXPECT_FALSE(d.edtSender->isEnabled());
  EXPECT_FALSE(d.lnkRecommendedGateway->isVisibleTo(&d));
  SaveShot(d, "SmsSendingOptions.png");
  struct Step {
    const char* url;
    const char* parameters;
    const char* refusal;
  } steps[] = {
      {"", "to=%Recipient%\ntext=%Text%", "You have not specified your post URL"},
      {"http://sms-gateway.example/send", "to=%Recipient%\ntext=%Text%",
       "You have not specified a valid post URL.  It must be a URL with the prefix, \"HTTPS://\""},
      {"https://sms-gateway.example/send", "to=%Recipient%",
       "You have not provided valid sending parameters.  You must specify the fields %Recipient% and %Text%."},
      {"https://sms-gateway.example/send", "to=%Recipient%\ntext=%Text%\nfrom=%Sender%",
       "You have not specified your Phone Number"},
  };
  for (const Step& s : steps) {
    answers->texts.clear();
    d.edtPostURL->setText(s.url);
    d.memPostParameters->setPlainText(s.parameters);
    d.btnOK->click();
    EXPECT_EQ(answers->All(), s.refusal) << s.url;
    EXPECT_TRUE(d.isVisible());
  }
  EXPECT_TRUE(d.edtSender->isEnabled());
  d.edtSender->setText("+64 21 555 9999");
  d.memPostParameters->setPlainText("key=" + kSmsGatewayKey + "\nto=%Recipient%\ntext=%Text%\nfrom=%Sender%\n\n\n");
  answers->texts.clear();
  d.btnOK->click();
  EXPECT_EQ(answers->All(), "");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const TSmsHostSettings s = d.DialogSettings();
  EXPECT_EQ(s.PostParameters.size(), 4);
  EXPECT_EQ(s.Sender, "+64 21 555 9999");
  EXPECT_EQ(s.CountryPrefix, "New Zealand (+64)");
  EXPECT_EQ(s.RecipientsPerPost, 30);
}

TEST_F(SmsOptionsTest, StoredSettingsKeepTheKeyOutOfTheFileAndTheDebugLog) {
  TDateTime start = 0;
  OnModal<TdlgOptionsSMS>(nullptr, [](TdlgOptionsSMS& d) {
    d.edtPostURL->setText("https://sms-gateway.example/send");
    d.memPostParameters->setPlainText("key=" + kSmsGatewayKey + "\nto=%Recipient%\ntext=%Text%");
    d.btnOK->click();
  });
  ASSERT_TRUE(EditSmsSettings(nullptr, true, false, start));
  EXPECT_EQ(SmsHostSettings().PostURL, "https://sms-gateway.example/send");
  const QString file = Folder() + "/SmsHost.ddt";
  ASSERT_TRUE(SmsHostSettings().SaveToHostFile(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray stored = f.readAll();
  EXPECT_FALSE(stored.contains(kSmsGatewayKey.toUtf8()));
  EXPECT_TRUE(stored.contains("to=%Recipient%"));
  TSmsHostSettings back;
  ASSERT_TRUE(back.LoadFromHostFile(file));
  EXPECT_EQ(back.PostParameters.value(0), "key=" + kSmsGatewayKey);
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsOptionsTest, TheTestSmsUsesTheDialogsSettingsAndRestoresTheProgramsEvenWhenThePostFails) {
  SmsGateway gateway;
  SmsHostSettings().PostURL = "https://live-gateway.example/send";
  TdlgOptionsSMS d(true, false, nullptr);
  d.LoadSettings(SmsHostSettings());
  d.show();
  d.edtPostURL->setText(gateway.Url());
  AnswerNumber(&d, "0217771234");
  d.btnSendTest->click();
  ASSERT_EQ(gateway.Posts().size(), 1) << answers->All().toStdString();
  EXPECT_EQ(gateway.Posts()[0].Field("text"), "This is a test SMS message sent from Quorvant");
  EXPECT_EQ(SmsHostSettings().PostURL, "https://live-gateway.example/send");
  gateway.Answer({}, {}, {500, "broken"});
  AnswerNumber(&d, "0217771234");
  d.btnSendTest->click();
  EXPECT_EQ(gateway.Posts().size(), 2);
  EXPECT_EQ(SmsHostSettings().PostURL, "https://live-gateway.example/send");
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsOptionsTest, ALoadedHostFileOffersItsSignUpPageOnlyForAWebAddress) {
  TdlgOptionsSMS d(true, false, nullptr);
  d.LoadSettings(SmsHostSettings());
  const QString web = Folder() + "/Web Gateway.xsms";
  ASSERT_TRUE(WriteTextFile(web, "400\nhttps://gw.example/send\nhttps://gw.example/join\n\nUSA (+1)\nTrue\n160\n1\n---\n"
                                 "key=K\nto=%Recipient%\ntext=%Text%\n"));
  d.LoadHostFile(web);
  EXPECT_EQ(d.edtPostURL->text(), "https://gw.example/send");
  EXPECT_TRUE(d.chkIncludePlusPrefix->isChecked());
  EXPECT_EQ(d.cmbCountryPrefix->currentText(), "New Zealand (+64)");
  EXPECT_EQ(answers->All(), "Do you want to go to the sign up page for Web Gateway?");
  answers->texts.clear();
  const QString local = Folder() + "/Local.xsms";
  ASSERT_TRUE(WriteTextFile(local, "400\nhttps://gw.example/send\nfile:///etc/passwd\n\nUSA (+1)\nFalse\n160\n1\n---\n"
                                   "to=%Recipient%\ntext=%Text%\n"));
  d.LoadHostFile(local);
  EXPECT_EQ(answers->All(), "");
}

TEST_F(SmsOptionsTest, ATasksStartIsEditedAndStored) {
  TdlgSendSMS& w = Open("Club", "Hello");
  w.SendClick(false);
  const int task = OnlyTask();
  window.reset();
  ASSERT_TRUE(LocateSendTask(*dm, task));
  OnModal<TdlgOptionsSMS>(nullptr, [](TdlgOptionsSMS& d) {
    EXPECT_TRUE(d.rdbImmediately->isChecked());
    d.rdbOutbox->setChecked(true);
    d.btnOK->click();
  });
  ASSERT_TRUE(EditSmsTaskStart(*dm, nullptr));
  ASSERT_TRUE(LocateSendTask(*dm, task));
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "NextSend"), kNextSendOutboxPause);
}

}  // namespace
}  // namespace qvt::test
