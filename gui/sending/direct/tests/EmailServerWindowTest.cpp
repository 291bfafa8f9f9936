#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "foundation/UserMessages.h"
#include "gui/sending/direct/DirectDeliveryServices.h"
#include "gui/sending/direct/dlgEmailServer.h"
#include "tasks/delivery/tests/DirectFixture.h"

namespace qvt::test {
namespace {

class EmailServerWindowTest : public DirectTest {
protected:
  void SetUp() override {
    DirectTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    DirectTest::TearDown();
  }
  std::unique_ptr<TdlgEmailServer> Make(int Connections) {
    auto w = std::make_unique<TdlgEmailServer>(*mail, dm.get(), batchServices);
    TDirectDelivery& d = w->Delivery();
    d.SetOptions(options);
    d.InitializeSettings(true, dns.Address(), QString(), "client.test", Sender(), {}, Connections, 30, 60, false,
                         false, 0);
    d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 2, 1);
    d.SetMessage(mail->Message, {}, false);
    w->SetVisibleRows(5);
    return w;
  }
  QString Text(QWidget& W, const char* Name) { return W.findChild<QLabel*>(Name)->text(); }

  QStringList messages;
  TMessageAnswer answer = TMessageAnswer::Yes;
};

TEST_F(EmailServerWindowTest, TheWindowShowsEachSlotsRowAndClosesWhenTheRunEnds) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  for (const char* a : {"one@a.test", "two@a.test", "reject-x@b.test", "stall-y@b.test"}) AddRecipient(a);
  PrepareText("Window subject", "Body");
  auto w = Make(4);
  TdlgEmailServer& window = *w;
  EXPECT_EQ(window.windowTitle(), "Message Sending Progress");
  window.show();
  QTreeWidget* list = window.findChild<QTreeWidget*>("lvwProcessing");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(window.findChild<QPushButton*>("btnPauseSending"), nullptr);
  EXPECT_TRUE(window.findChild<QPushButton*>("btnPauseSending")->isEnabled());  // a task is sent
  EXPECT_FALSE(window.findChild<QLabel*>("lnkShowRecipients")->isEnabled());    // no task view yet
  // The stalled row stays while the others have their results.
  const auto statusOf = [&](const QString& Caption) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == Caption) return list->topLevelItem(i)->text(1);
    return QString("(none)");
  };
  ASSERT_TRUE(WaitFor([&] {
    int empty = 0;
    for (const TDirectDeliveryRow& r : window.Delivery().Rows()) empty += r.Caption.isEmpty();
    return empty == 3;
  }));
  EXPECT_EQ(window.Delivery().SuccessCount(), 2);
  EXPECT_EQ(window.Delivery().FailureCount(), 1);
  EXPECT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(statusOf("stall-y@b.test"), "Sending Message");
  int emptied = 0;
  for (int i = 0; i < list->topLevelItemCount(); ++i) emptied += list->topLevelItem(i)->text(0).isEmpty();
  EXPECT_EQ(emptied, 3);  // finished slots are not refilled
  EXPECT_EQ(list->topLevelItem(3)->data(0, Qt::UserRole).toInt(), DirectRowImage::Sending);
  EXPECT_EQ(Text(window, "lblTask"), "Sending messages to 4 recipients via the Internal SMTP Server");
  EXPECT_EQ(Text(window, "lblSubjectdesc"), "Subject:");
  EXPECT_EQ(Text(window, "lblSubject"), "Window subject");
  EXPECT_EQ(Text(window, "lblSendCount"), "75% (3 of 4)");
  EXPECT_EQ(Text(window, "lblSuccessRate"), "66% (1 failures)");
  ASSERT_TRUE(window.grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-direct-delivery.png"), "PNG"));

  // Set time-out refuses a non-number and takes a number.
  window.AskTimeOut = [](QString& Value) {
    Value = "soon";
    return true;
  };
  window.tbiSetTimeOutClick();
  EXPECT_EQ(messages.last(), "You did not specify a valid number.");
  EXPECT_EQ(window.Delivery().ConnectTimeOut(), 30);
  window.AskTimeOut = [](QString& Value) {
    Value = "45";
    return true;
  };
  window.tbiSetTimeOutClick();
  EXPECT_EQ(window.Delivery().ConnectTimeOut(), 45);

  // Abort answered No leaves the run going; Yes ends it at once, failed for the stalled row.
  answer = TMessageAnswer::No;
  window.btnAbortClick(false);
  EXPECT_EQ(messages.last(), "Are you sure you want to cancel delivery of your messages?");
  EXPECT_TRUE(window.Delivery().Running());
  answer = TMessageAnswer::Yes;
  window.btnAbortClick(false);
  EXPECT_EQ(Text(window, "lblTask"), "Terminating sending threads...");
  EXPECT_TRUE(window.Closed());
  EXPECT_TRUE(window.Failed());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(Statuses().value("one@a.test"), 5);
  EXPECT_EQ(Statuses().value("reject-x@b.test"), 2);
}

TEST_F(EmailServerWindowTest, PauseAsksItsOwnQuestionAndTheSlotsDrain) {
  for (int i = 0; i < 6; ++i) AddRecipient(QStringLiteral("q%1@a.test").arg(i));
  PrepareText("S", "Body");
  auto w = Make(2);
  TdlgEmailServer& window = *w;
  window.show();
  ASSERT_TRUE(WaitFor([&] { return window.Delivery().Running(); }));
  window.btnAbortClick(true);
  EXPECT_TRUE(messages.last().startsWith("Are you sure you want to pause delivery of your messages?\n\nNote: You can "
                                         "restart the task later in the Sending Tasks dialog"));
  ASSERT_TRUE(WaitFor([&] { return window.Closed(); }, 20000));
  EXPECT_FALSE(window.Failed());
  EXPECT_LT(window.Delivery().TakenCount(), 6);
  EXPECT_GT(Statuses().values().count(0), 0);
}

TEST_F(EmailServerWindowTest, InValidationTheCaptionsChangeAndTheEndAsksWhetherToViewTheResults) {
  AddMemberWith("v1@ok.test");
  AddRecipient("v1@ok.test");
  AddMemberWith("v2@nx.test");
  AddRecipient("v2@nx.test");
  options.SettingsFolder = Folder();
  auto w = std::make_unique<TdlgEmailServer>(*mail, dm.get(), batchServices);
  TDirectDelivery& d = w->Delivery();
  d.SetOptions(options);
  d.InitializeSettings(true, dns.Address(), QString(), "client.test", Sender(), {}, 1, 30, 0, false, false, 0);
  w->SetValidationMode(true);
  d.SetValidateMethod(1);
  d.SetRecipients(true, {}, QString(), {}, {}, {}, 0, 0, 0, 1);
  EXPECT_EQ(w->windowTitle(), "Address Validation Progress");
  EXPECT_EQ(Text(*w, "lblSendProgress2"), "Validation Progress:");
  EXPECT_EQ(Text(*w, "lblTimePerMessageDesc"), "Check Speed:");
  w->show();
  EXPECT_FALSE(w->findChild<QPushButton*>("btnPauseSending")->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>("lnkShowRecipients")->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("lnkLog")->isVisible());
  ASSERT_TRUE(WaitFor([&] { return w->Closed(); }));
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), "Validation has completed:\n\n1 (50%) addresses were validated\n1 (50%) addresses failed "
                             "validation\n\nDo you want to view the validated addresses?");
  EXPECT_FALSE(w->Failed());  // answered Yes
  EXPECT_EQ(Text(*w, "lblTask"), "Validating 2 e-mail addresses");
}

TEST_F(EmailServerWindowTest, WithoutRecipientsTheStartFailsWithItsMessage) {
  PrepareText("S", "Body");
  auto w = Make(2);
  w->show();
  ASSERT_TRUE(WaitFor([&] { return w->Closed(); }, 5000));
  EXPECT_TRUE(w->Failed());
  EXPECT_EQ(messages, QStringList{"There are no recipients for this message."});
  EXPECT_EQ(mail->LastError(), "There are no recipients for this message.");
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(EmailServerWindowTest, TheSendingModulesMethodFiveRunsTheWindowAndShowsEachFailureOnce) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  TDirectDeliveryServices services;
  services.MailSend = [this] { return mail.get(); };
  services.Options = [this] { return options; };
  InstallDirectDeliveryServices(services);
  TSendingProfile profile = Profile(5);
  TInternalSMTPServerSettings internal;
  internal.DnsServer = dns.Address();
  internal.ConnectionCount = 2;
  profile.SetInternalServerSettings(internal);
  const QStringList bulk{"reject-a@b.test", "reject-b@b.test"};
  const bool sent = mail->SendMail({}, {}, {}, MakeTextXMessage("S", "Body", "", false), {}, profile, Sender(), 2,
                                   false, false, 1, false, &bulk, 2, -1);
  SetDeliveryWindowSendHook({});
  EXPECT_FALSE(sent);
  // One box per recipient from the window, none more from the sending module.
  EXPECT_EQ(messages.filter("Sending of message to ").size(), 2) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages.filter("Sending Error: ").isEmpty()) << messages.join("\n").toStdString();
  EXPECT_EQ(messages.size(), 2);
  EXPECT_TRUE(mail->LastError().contains("(550)")) << mail->LastError().toStdString();
  EXPECT_EQ(exchanger.Journal().size(), 0);  // refused at RCPT: no message
}

}  // namespace
}  // namespace qvt::test
