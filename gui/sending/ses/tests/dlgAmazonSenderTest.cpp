#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "sending/mailsend/MailSendHooks.h"
#include "gui/sending/ses/AmazonSesServices.h"
#include "gui/sending/ses/dlgAmazonSender.h"
#include "tasks/delivery/tests/SesSenderFixture.h"

using namespace qvt::test;

namespace {

const TXMessage kText = MakeTextXMessage("Window news", "Hello from the window.", "", false);

QStringList Column(QTreeWidget& List, int Column) {
  QStringList out;
  for (int i = 0; i < List.topLevelItemCount(); ++i) out << List.topLevelItem(i)->text(Column);
  return out;
}

// A picture of the window in the build folder.
void SaveShot(QWidget& Window) {
  const QString file = QCoreApplication::applicationDirPath() + "/dlgAmazonSender.png";
  EXPECT_TRUE(Window.grab().toImage().save(file, "PNG")) << file.toStdString();
}

}  // namespace

TEST_F(SesSenderTest, TheWindowRunsFromItsTimerAndShowsEachMessageAndTheTotals) {
  endpoint->Configure({{"refuse", QJsonArray{"w2@example.net"}}});
  TdlgAmazonSender window(*mail, nullptr, nullptr);
  window.Sender().InitializeSettings(SesTestEndpoint::Keys(), Sender(), 0, TSendingSignature{});
  window.Sender().InitializeRecipients(false, {"w1@example.net", "w2@example.net", "w3@example.net"}, {}, {}, {}, 0,
                                       0, 0, 1);
  window.Sender().InitializeMessage(kText, {}, false);
  for (const char* name : {"lblTask", "lblText", "lblSendCount", "lblTimeTaken", "lblTimeRemaining", "lblSendSpeed",
                           "lblSuccessRate", "lnkShowRecipients", "lnkLog"})
    EXPECT_NE(window.findChild<QLabel*>(name), nullptr) << name;
  auto* list = window.findChild<QTreeWidget*>("lvwProcessing");
  auto* bar = window.findChild<QProgressBar*>("pbrSendProgress");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(window.findChild<QPushButton*>("btnPauseSending"), nullptr);
  ASSERT_NE(window.findChild<QPushButton*>("btnAbort"), nullptr);
  EXPECT_EQ(window.tmrStart().interval(), 250);
  EXPECT_EQ(window.windowTitle(), "Email Delivery Progress");

  bool shot = false;
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &window, [&] {
    if (shot || list->topLevelItemCount() < 2) return;
    shot = true;
    window.resize(560, 420);
    SaveShot(window);
  });
  const int result = window.exec();
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(window.Failed());
  EXPECT_EQ(Column(*list, 0), QStringList({"w1@example.net", "w2@example.net", "w3@example.net"}));
  const QStringList status = Column(*list, 1);
  ASSERT_EQ(status.size(), 3);
  EXPECT_EQ(status[0], "Sent Successfully");
  EXPECT_TRUE(status[1].startsWith("Error: Address blacklisted: w2@example.net")) << status[1].toStdString();
  EXPECT_EQ(status[2], "Sent Successfully");
  EXPECT_EQ(window.findChild<QLabel*>("lblSuccessRate")->text(), "66% (1 failures)");
  EXPECT_EQ(window.findChild<QLabel*>("lblSendCount")->text(), "100% (3 of 3)");
  EXPECT_EQ(bar->value(), 100);
  EXPECT_TRUE(shot);
}

TEST_F(SesSenderTest, TheAbortButtonAsksAndEndsTheRunAfterTheMessageBeingSent) {
  TdlgAmazonSender window(*mail, nullptr, nullptr);
  window.Sender().InitializeSettings(SesTestEndpoint::Keys(), Sender(), 0, TSendingSignature{});
  window.Sender().InitializeRecipients(false, {"a1@example.net", "a2@example.net", "a3@example.net"}, {}, {}, {}, 0,
                                       0, 0, 1);
  window.Sender().InitializeMessage(kText, {}, false);
  auto* list = window.findChild<QTreeWidget*>("lvwProcessing");
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &window, [&] {
    if (list->topLevelItemCount() == 1)
      QTimer::singleShot(0, &window, [&] { QTest::mouseClick(window.findChild<QPushButton*>("btnAbort"), Qt::LeftButton); });
  });
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_TRUE(window.Failed());
  EXPECT_EQ(questions, QStringList({"Are you sure you want to cancel delivery?"}));
  EXPECT_EQ(SendCancelFlag(), 2);
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(window.findChild<QLabel*>("lblTask")->text(), "Terminating delivery...");
}

TEST_F(SesSenderTest, ABatchOfMethodSixGoesThroughTheInstalledWindowAndMarksTheSendList) {
  for (int i = 1; i <= 7; ++i) AddRecipient(QString("b%1@example.net").arg(i));
  AddRecipient("old@example.net", 5);
  endpoint->Configure({{"refuse", QJsonArray{"b4@example.net"}}});
  Prepare(kText);
  InstallAmazonSesServices([this] { return mail.get(); }, [] { return QString(); });
  TSendingProfile profile = Profile(6);
  profile.SetAmazonApiSettings(SesTestEndpoint::Keys());
  const bool sent = batch->Batch_SendMessages(0, profile, 0, 3);
  SetAmazonApiSendHook({});
  EXPECT_TRUE(sent) << mail->LastError().toStdString();
  const QMap<QString, int> statuses = Statuses();
  for (int i = 1; i <= 7; ++i) {
    const QString a = QString("b%1@example.net").arg(i);
    EXPECT_EQ(statuses.value(a), i >= 4 && i <= 6 ? 2 : 5) << a.toStdString();
  }
  EXPECT_EQ(statuses.value("old@example.net"), 5);
  const QList<QJsonObject> messages = Sent();
  ASSERT_EQ(messages.size(), 2);  // b1 to b3, and b7
  EXPECT_TRUE(LogText().contains("Commencing SES Delivery via: " + endpoint->Url()));
}

TEST_F(SesSenderTest, AnAttachmentTheServiceRefusesFailsTheSendWithoutAWindow) {
  TMethodSend send;
  send.Method = 6;
  send.Sender = Sender();
  send.BulkList = {"x@example.net"};
  send.Message = kText;
  send.Attachments = {"/tmp/run.bat"};
  const TMethodResult r = SendThroughAmazonSesWindow(*mail, send, nullptr);
  EXPECT_FALSE(r.Sent);
  EXPECT_EQ(r.Error, "Cannot attach file, /tmp/run.bat: This file type is not supported by Amazon SES.");
  EXPECT_TRUE(Requests().isEmpty());
}
