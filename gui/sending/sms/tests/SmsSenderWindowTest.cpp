#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "sending/SendingProfile.h"
#include "sending/sms/SmsHostSettings.h"
#include "gui/sending/sms/SmsServices.h"
#include "gui/sending/sms/dlgSmsSender.h"
#include "tasks/delivery/tests/SmsFixture.h"
#include "sending/SendingGuards.h"

namespace qvt::test {
namespace {

class SmsSenderWindowTest : public SmsTest {
protected:
  void TearDown() override {
    SetSmsSendHook({});
    SmsHostSettings().Clear();
    SmsTest::TearDown();
  }
  std::unique_ptr<TdlgSmsSender> Window(const SmsGateway& Gateway, int PerPost, int ErrorMode = 0) {
    auto w = std::make_unique<TdlgSmsSender>(*mail, dm.get(), batchServices);
    w->InitializeSettings(Gateway.Url(), Template(), ErrorMode, PerPost, true, "64", "");
    return w;
  }
  static QStringList Lines(TdlgSmsSender& W) {
    QStringList out;
    auto* list = W.findChild<QTreeWidget*>("lvwProcessing");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
    return out;
  }
  // Answers every question Yes and clicks Button once the first post is under way.
  void ClickDuringFirstPost(TdlgSmsSender& W, const char* Button) {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return TMessageAnswer::Yes;
    });
    QTimer::singleShot(600, &W, [&W, Button] { W.findChild<QPushButton*>(Button)->click(); });
  }
};

TEST_F(SmsSenderWindowTest, TheWindowSendsTheTasksListAndShowsEachRecipient) {
  SmsGateway gateway;
  gateway.Answer({}, {{200, "Err: 105, Invalid destination", 0, "215550002"}});
  AddRecipient("021 555 0001", 0, {}, "Ann Smith");
  AddRecipient("021 555 0002");
  AddRecipient("021 555 0003");
  AddRecipient("021 555 0004", 5);
  PrepareSms("Meeting moved to 10:30.\r\nSee you there");
  auto w = Window(gateway, 1);
  w->InitializeRecipients(true, {}, 0, 0);
  w->InitializeMessage("Meeting moved to 10:30.\r\nSee you there", false);
  EXPECT_EQ(w->windowTitle(), "SMS Delivery Progress");
  EXPECT_TRUE(w->findChild<QLabel*>("lnkShowRecipients")->isVisibleTo(w.get()));
  EXPECT_EQ(w->exec(), QDialog::Accepted);
  EXPECT_FALSE(w->Failed());
  EXPECT_EQ(Lines(*w), QStringList({"Ann Smith <021 555 0001> | Sent Successfully",
                                    "021 555 0002 | Error:  105, Invalid destination",
                                    "021 555 0003 | Sent Successfully"}));
  const QMap<QString, int> wanted{{"021 555 0001", 5}, {"021 555 0002", 2}, {"021 555 0003", 5}, {"021 555 0004", 5}};
  EXPECT_EQ(Statuses(), wanted);
  // The list's four rows are the recipient count; the sent one was left alone.
  EXPECT_EQ(w->findChild<QLabel*>("lblSendCount")->text(), "75% (3 of 4)");
  EXPECT_EQ(w->findChild<QLabel*>("lblSuccessRate")->text(), "66% (1 failures)");
  EXPECT_EQ(w->findChild<QProgressBar*>("pbrSendProgress")->value(), 75);
  EXPECT_EQ(gateway.Posts()[0].Field("text"), "Meeting moved to 10:30.\nSee you there");
  EXPECT_EQ(gateway.Posts()[0].Field("to"), "+64215550001");
  EXPECT_FALSE(gateway.Posts()[0].Tls);
  w->resize(560, 420);
  ASSERT_TRUE(w->grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-sms-delivery.png"), "PNG"));
  EXPECT_FALSE(SendLogHasKey());
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsSenderWindowTest, APersonalizedTextGoesToOneNumberAPost) {
  SmsGateway gateway;
  AddRecipient("021 555 0001", 0, "FIRSTNAME=Ann");
  AddRecipient("021 555 0002", 0, "FIRSTNAME=Bob");
  PrepareSms("Hello %FirstName%", {"%FirstName%"});
  auto w = Window(gateway, 30);
  w->InitializeRecipients(true, {}, 0, 0);
  w->InitializeMessage("Hello %FirstName%", true);
  EXPECT_EQ(w->exec(), QDialog::Accepted);
  EXPECT_EQ(PostedNumbers(gateway), QStringList({"+64215550001", "+64215550002"}));
  EXPECT_EQ(gateway.Posts().value(1).Field("text"), "Hello Bob");
  EXPECT_EQ(Lines(*w).size(), 2);
}

TEST_F(SmsSenderWindowTest, PauseStopsAtTheNextPostAndLeavesTheRestPending) {
  SmsGateway gateway;
  gateway.Answer({{200, "ID: 1", 1.5}});
  for (const char* n : {"0215550001", "0215550002", "0215550003"}) AddRecipient(n);
  PrepareSms("Hi");
  auto w = Window(gateway, 1);
  w->InitializeRecipients(true, {}, 0, 0);
  w->InitializeMessage("Hi", false);
  ClickDuringFirstPost(*w, "btnPauseSending");
  EXPECT_EQ(w->exec(), QDialog::Rejected);
  EXPECT_TRUE(w->Failed());
  EXPECT_EQ(SendCancelFlag(), 1);
  EXPECT_EQ(gateway.Posts().size(), 1);
  EXPECT_EQ(Statuses().values(), QList<int>({5, 0, 0}));
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages[0].startsWith("Are you sure you want to pause delivery?"));
  EXPECT_TRUE(LogHas("dlgSmsSend.btnCancelClick: New State=1"));
}

TEST_F(SmsSenderWindowTest, AbortStopsTheRunAsFailed) {
  SmsGateway gateway;
  gateway.Answer({{200, "ID: 1", 1.5}});
  for (const char* n : {"0215550001", "0215550002", "0215550003", "0215550004"}) AddRecipient(n);
  PrepareSms("Hi");
  auto w = Window(gateway, 2);
  w->InitializeRecipients(true, {}, 0, 0);
  w->InitializeMessage("Hi", false);
  ClickDuringFirstPost(*w, "btnAbort");
  EXPECT_EQ(w->exec(), QDialog::Rejected);
  EXPECT_EQ(SendCancelFlag(), 2);
  EXPECT_EQ(PostedNumbers(gateway), QStringList({"+64215550001,+64215550002"}));
  EXPECT_EQ(Statuses().values(), QList<int>({5, 5, 0, 0}));
  EXPECT_EQ(messages.value(0), "Are you sure you want to cancel delivery?");
}

TEST_F(SmsSenderWindowTest, NoRecipientsIsReportedAndFails) {
  SmsGateway gateway;
  PrepareSms("Hi");
  auto w = Window(gateway, 1, 2);
  w->InitializeRecipients(true, {}, 0, 0);
  w->InitializeMessage("Hi", false);
  EXPECT_EQ(w->exec(), QDialog::Rejected);
  EXPECT_EQ(messages, QStringList({"SENDING ERROR: no recipients specified for message"}));
  EXPECT_TRUE(LogText().contains("Commence Sending Error: No message recipients"));
  EXPECT_TRUE(gateway.Posts().isEmpty());
}

TEST_F(SmsSenderWindowTest, ATaskBatchBySmsGoesThroughTheInstalledWindow) {
  SmsGateway gateway;
  SmsHostSettings().PostURL = gateway.Url();
  SmsHostSettings().PostParameters = Template();
  SmsHostSettings().RecipientsPerPost = 30;
  SmsHostSettings().CountryPrefix = "New Zealand (+64)";
  SmsHostSettings().IncludePlusPrefix = true;
  InstallSmsSendServices({[this] { return mail.get(); }, [this] { return dm.get(); },
                          [this] { return batchServices; }, {}, {}});
  for (const char* n : {"0215550001", "0215550002", "0215550003"}) AddRecipient(n);
  PrepareSms("Batch text");
  TSendingProfile sms;
  sms.InitSmsProfile();
  ASSERT_TRUE(batch->Batch_SendMessages(2, sms, 0, 1)) << batch->TaskError().toStdString();
  EXPECT_EQ(PostedNumbers(gateway), QStringList({"+64215550001,+64215550002"}));
  EXPECT_EQ(Statuses().values(), QList<int>({5, 5, 0}));

  // A single SMS to a typed number, outside any task.
  ASSERT_TRUE(mail->SendSingleMessage({"Jo <021 777>"}, {}, {}, MakeTextXMessage("", "Single", "", false), {}, sms,
                                      Sender(), 0, true))
      << mail->LastError().toStdString();
  EXPECT_EQ(gateway.Posts().last().Field("to"), "+6421777");
  EXPECT_EQ(gateway.Posts().last().Field("text"), "Single");
}

}  // namespace
}  // namespace qvt::test
