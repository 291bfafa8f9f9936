#include <QElapsedTimer>
#include <QTest>

#include "foundation/FileRoutines.h"
#include "sending/SendingHooks.h"
#include "sending/SendingLimits.h"
#include "sending/mailsend/MailSendHooks.h"
#include "sending/mailsend/SendLogFiles.h"
#include "sending/mailsend/tests/MailSendFixture.h"

namespace {

const TXMessage kText = MakeTextXMessage("Subject line", "Body text", "", false);

class MailSendModuleTest : public MailSendFixture {
protected:
  QString Log(const QString& Name = QStringLiteral("SendLogs/Mail_Sent_2026-01-02_03-04.txt")) const {
    return Read(File(Name));
  }
};

}  // namespace

TEST_F(MailSendModuleTest, MethodsNotBuiltYetFailWithTheNotAvailableError) {
  for (int method : {0, 1, 2, 3, 5, 6, 9}) {
    module->SetLastError(QString());
    EXPECT_FALSE(SendBy(method, {"a@example.net"})) << method;
    EXPECT_TRUE(module->LastError().startsWith("Sending method not available")) << method;
    EXPECT_EQ(module->TaskError(), module->LastError());
  }
  // SMTP with several connections goes to the direct-delivery window.
  TSendingProfile p = Profile(4);
  p.SmtpSettings.ThreadCount = 3;
  EXPECT_FALSE(module->SendMail({"a@example.net"}, {}, {}, kText, {}, p, {}, 0, true, false, 1, false, nullptr, 0, -1));
  EXPECT_EQ(module->LastError(), "Sending method not available: SMTP");
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MailSendModuleTest, AnInstalledMethodGetsTheBulkListAndItsEmptiedField) {
  TMethodSend seen;
  SetAmazonApiSendHook([&](const TMethodSend& Send) {
    seen = Send;
    return TMethodResult{true, 3, QString()};
  });
  settings.General.SendField = 0;
  module->SetExtraHeaderLines({"List-Id: <club>"});
  EXPECT_TRUE(SendBy(6, {"t@example.net"}, {}, {"b1@example.net", "b2@example.net"}));
  module->SetExtraHeaderLines({});
  SetAmazonApiSendHook({});
  EXPECT_EQ(seen.ExtraHeaderLines, QStringList{"List-Id: <club>"});
  EXPECT_EQ(seen.BulkList, QStringList({"b1@example.net", "b2@example.net", "t@example.net"}));
  EXPECT_TRUE(seen.To.isEmpty());
  EXPECT_EQ(seen.Bcc.size(), 2);
  EXPECT_EQ(seen.Sender.Email, "list@example.org");
}

TEST_F(MailSendModuleTest, SenderRefusalsWithAndWithoutMessageBoxes) {
  for (int showErrors : {0, 2}) {
    boxes.clear();
    EXPECT_FALSE(SendBy(8, {"a@example.net"}, {}, {}, showErrors, QString()));
    EXPECT_EQ(module->LastError(), "No Sender Address");
    EXPECT_FALSE(SendBy(8, {"a@example.net"}, {}, {}, showErrors, "x@restricted.invalid"));
    EXPECT_EQ(module->LastError(), "Restricted Sender Address");
    EXPECT_FALSE(SendBy(1, {"a@example.net"}, {}, {}, showErrors, "x@restricted.invalid"));
    EXPECT_EQ(module->LastError(), "Restricted Sender Address");
    EXPECT_EQ(boxes.size(), showErrors == 0 ? 0 : 3) << showErrors;
  }
  EXPECT_TRUE(boxes[0].startsWith("You have not specified your sender (reply) address."));
  // The mail-client methods need no sender: they get as far as the method.
  for (int method : {1, 3}) {
    EXPECT_FALSE(SendBy(method, {"a@example.net"}, {}, {}, 0, QString()));
    EXPECT_TRUE(module->LastError().startsWith("Sending method not available")) << method;
  }
}

TEST_F(MailSendModuleTest, EachSendCountsItsRecipientsAgainstTheLimit) {
  TSendingLimitState& limits = SendingLimits();
  const TSendingLimitState saved = limits;
  limits.Count.CountRestrictionEnabled = true;
  limits.Count.CountRestrictionMaxRecipients = 100;
  limits.Count.CountRestrictionPerMinutes = 60;
  limits.Count.CountRestrictionPeriodStart = 0;
  limits.Count.CountRestrictionSentCountForPeriod = 0;
  UseLog();
  ASSERT_TRUE(SendBy(8, {"a@example.net"}, {"c1@example.net", "c2@example.net"}, {"b@example.net"}));
  EXPECT_EQ(limits.Count.CountRestrictionSentCountForPeriod, 4);
  ASSERT_TRUE(SendBy(8, {"a@example.net"}));
  EXPECT_EQ(limits.Count.CountRestrictionSentCountForPeriod, 5);
  limits = saved;
}

TEST_F(MailSendModuleTest, RecipientCountLinesOnlyForMoreThanOneToRecipient) {
  UseLog();
  ASSERT_TRUE(SendBy(8, {"a@example.net"}));
  EXPECT_FALSE(Log().contains("To Recipient Count:"));
  ASSERT_TRUE(SendBy(8, {"a@example.net"}, {}, {"b@example.net"}));
  for (const char* line : {"To Recipient Count: 1", "CC Recipient Count: 0", "BCC Recipient Count: 1",
                           "Recipients per Message: 1"})
    EXPECT_TRUE(Log().contains(line)) << line;
}

TEST_F(MailSendModuleTest, TheTestSenderWritesEachMessageAtItsRate) {
  UseLog();
  settings.Delivery.TestMessagesPerSec = 50;  // 20 ms a message, at most 29
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(module->TestSend({"a@example.net", "b@example.net"}, {"c@example.net"}, 0,
                                 {"Owner", "list@example.org"}, {"/tmp/x.pdf"}, kText, {}));
  const qint64 elapsed = timer.elapsed();
  EXPECT_GE(elapsed, 5 * 20);
  EXPECT_LT(elapsed, 5000);
  const QString test = Read(File("SendLogs/TestSend.txt"));
  EXPECT_EQ(test.count("Result: OK"), 5);
  EXPECT_TRUE(test.contains("To: a@example.net, b@example.net\n"));
  EXPECT_TRUE(test.contains("Cc: c@example.net\n"));
  EXPECT_FALSE(test.contains("Bcc:"));
  EXPECT_TRUE(test.contains("From: Owner <list@example.org>\n"));
  EXPECT_TRUE(test.contains("Attach: /tmp/x.pdf\n"));
  EXPECT_TRUE(test.contains("Message: Body text\n"));
  EXPECT_TRUE(test.contains(QString(87, '*')));
  const QStringList times = Log().split('\n').filter("Send Time (MS): ");
  ASSERT_EQ(times.size(), 5);
  for (const QString& t : times) {
    const int ms = t.section(": ", 1).trimmed().toInt();
    EXPECT_GE(ms, 20);
    EXPECT_LT(ms, 30);
  }
  EXPECT_EQ(Log().count("SEND OK"), 5);
  module->ClearTestSendFiles();
  EXPECT_FALSE(QFile::exists(File("SendLogs/TestSend.txt")));
  EXPECT_TRUE(QFile::exists(File("SendLogs/Mail_Sent_2026-01-02_03-04.txt")));
}

TEST_F(MailSendModuleTest, LogLinesAreMaskedAndTheLastLogIsRemembered) {
  UseLog();
  module->AddToSendLog("RECV: PASS topsecret");
  module->AddToSendLog("Remote command PW: topsecret");
  EXPECT_FALSE(Log().contains("topsecret"));
  EXPECT_EQ(module->LastSendLogFile(), File("SendLogs/Mail_Sent_2026-01-02_03-04.txt"));
  // The test file of the settings folder is not remembered.
  module->SetSendLogFile(File("TestSend.txt"));
  module->AddToSendLog("test");
  EXPECT_EQ(module->LastSendLogFile(), File("SendLogs/Mail_Sent_2026-01-02_03-04.txt"));
  // Disabled logs write nothing.
  settings.General.DisableSendingLogs = true;
  UseLog("SendLogs/other.txt");
  EXPECT_FALSE(QFile::exists(File("SendLogs/other.txt")));
}

TEST_F(MailSendModuleTest, BatchHeaderDetailedThenShortAndTheCompanionFiles) {
  const QString log = File("SendLogs/Mail_Sent_2026-01-02_03-04.txt");
  settings.Delivery.EmailSendingSummaryAttachments = 1;
  ASSERT_TRUE(module->LogSendingParameters(3, {"a@example.net"}, 4, "Profile A", log, {"", "list@example.org"}, "",
                                           "", {}, {}, false, {"https://example.org/file.pdf"}, kText, {}, {}));
  QString text = Read(log);
  for (const char* line : {"Commencing Message Delivery at ", "Quorvant Release: ", "Message Recipient Count: 3",
                           "Sending Profile: Profile A", "Sending Method: SMTP", "Sender: list@example.org",
                           "Mail Sending Parameters:", "Subject: Subject line", "Format: Plain text",
                           "Body: Body text", "Personalized: False", "Attachment Count: 1",
                           "Attachment 0: https://example.org/file.pdf"})
    EXPECT_TRUE(text.contains(line)) << line;
  EXPECT_EQ(module->Attachments, QStringList({"https://example.org/file.pdf"}));
  module->WriteSendLogCsv("a@example.net", "Success", "");
  EXPECT_FALSE(QFile::exists(File("SendLogs/Mail_Sent_2026-01-02_03-04.csv")));
  EXPECT_FALSE(QFile::exists(File("SendLogs/Mail_Sent_2026-01-02_03-04_Message.txt")));

  // A log of 10240 bytes or more gets the short header.
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(10240, 'x') + "\n");
  }
  settings.Delivery.EmailSendingSummaryAttachments = 2;
  ASSERT_TRUE(module->LogSendingParameters(1, {"a@example.net"}, 8, "Profile A", log, {"", "list@example.org"}, "",
                                           "", {}, {}, false, {}, kText, {}, {}));
  text = Read(log);
  EXPECT_EQ(text.count("Mail Sending Parameters:"), 1);
  EXPECT_EQ(text.count("Subject: Subject line"), 2);
  EXPECT_EQ(Read(File("SendLogs/Mail_Sent_2026-01-02_03-04_Message.txt")), "Body text");
  module->WriteSendLogCsv("a@example.net", "Success", "");
  module->WriteSendLogCsv("b@example.net", "Failure", "550 no,\nsuch user");
  EXPECT_EQ(Read(File("SendLogs/Mail_Sent_2026-01-02_03-04.csv")).split('\n', Qt::SkipEmptyParts).size(), 3);

  // A missing attachment: No ends the preparation, Yes leaves it out.
  answer = TMessageAnswer::No;
  EXPECT_FALSE(module->LogSendingParameters(1, {}, 4, "P", log, {}, "", "", {}, {}, false, {File("gone.pdf")}, kText,
                                            {}, {}));
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(module->LogSendingParameters(1, {}, 4, "P", log, {}, "", "", {}, {}, false, {File("gone.pdf")}, kText,
                                           {}, {}));
  EXPECT_TRUE(module->Attachments.isEmpty());
  // Without a valid sender the administrator's is used.
  EXPECT_EQ(module->Sender.Email, "admin@example.org");
}

TEST_F(MailSendModuleTest, LogFilesAreDeletedOnlyInsideTheSendLogFolder) {
  QDir().mkpath(File("SendLogs"));
  QDir().mkpath(File("Elsewhere"));
  for (const QString& name : {QString("SendLogs/a.txt"), QString("SendLogs/a.csv"), QString("SendLogs/a_Message.txt"),
                              QString("SendLogs/a.pdf"), QString("SendLogs/b.txt"), QString("Elsewhere/a.txt")})
    ASSERT_TRUE(SaveStringToFile(File(name), "x"));
  EXPECT_FALSE(DeleteSendLogFiles(File("Elsewhere/a.txt"), File("SendLogs")));
  EXPECT_FALSE(DeleteSendLogFiles(File("SendLogs/../Elsewhere/a.txt"), File("SendLogs")));
  EXPECT_TRUE(QFile::exists(File("Elsewhere/a.txt")));
  EXPECT_TRUE(DeleteSendLogFiles(File("SendLogs/a.txt"), File("SendLogs")));
  for (const char* gone : {"SendLogs/a.txt", "SendLogs/a.csv", "SendLogs/a_Message.txt", "SendLogs/a.pdf"})
    EXPECT_FALSE(QFile::exists(File(gone))) << gone;
  EXPECT_TRUE(QFile::exists(File("SendLogs/b.txt")));
  EXPECT_TRUE(DeleteSendLogFiles(QString(), File("SendLogs")));
}

TEST_F(MailSendModuleTest, SendErrorsFollowTheDisplayChoices) {
  module->ShowSendError("first", false);
  EXPECT_EQ(boxes, QStringList({"first"}));
  // As a window without the window installed: the message box.
  module->ShowSendError("second", true);
  EXPECT_EQ(boxes.size(), 2);
  TSendErrorChoice choice = TSendErrorChoice::Abort;
  QStringList shown;
  SetSendErrorWindowHook([&](const QString& Text) {
    shown << Text;
    return choice;
  });
  module->ShowSendError("third", true);
  EXPECT_EQ(sendCancel, 2);
  choice = TSendErrorChoice::DontShowForTask;
  module->ShowSendError("fourth", true);
  module->ShowSendError("fifth", true);
  EXPECT_EQ(shown, QStringList({"third", "fourth"}));
  module->ResetErrorDisplay();
  choice = TSendErrorChoice::NeverShow;
  module->ShowSendError("sixth", true);
  EXPECT_TRUE(neverShowStored);
  module->ShowSendError("seventh", false);
  SetSendErrorWindowHook({});
  EXPECT_EQ(boxes.size(), 2);
  // Switched off in the settings: nothing, also for message-box failures.
  MailSendFixture::TearDown();
  MailSendFixture::SetUp();
  boxes.clear();
  settings.Delivery.NeverShowSendingErrors = true;
  module->ShowSendError("x", false);
  EXPECT_FALSE(SendBy(6, {"a@example.net"}, {}, {}, 2));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MailSendModuleTest, InternetCheckAndFormatAndCharSet) {
  online = false;
  EXPECT_TRUE(module->CheckInternetConnection(1, true));
  EXPECT_TRUE(module->CheckInternetConnection(8, true));
  EXPECT_FALSE(module->CheckInternetConnection(4, false));
  EXPECT_TRUE(boxes.isEmpty());
  answer = TMessageAnswer::Cancel;
  EXPECT_FALSE(module->CheckInternetConnection(2, true));
  answer = TMessageAnswer::OK;
  EXPECT_TRUE(module->CheckInternetConnection(7, true));
  EXPECT_EQ(boxes.size(), 2);
  settings.CheckForInternetConnection = false;
  EXPECT_TRUE(module->CheckInternetConnection(4, false));

  EXPECT_FALSE(module->CheckSendingFormatSupportsHtml(Profile(1)));
  EXPECT_TRUE(module->CheckSendingFormatSupportsHtml(Profile(4)));
  settings.OverrideCharSet = "iso-8859-15";
  EXPECT_EQ(module->CheckCharSetValid("unicode"), "iso-8859-15");
  EXPECT_EQ(module->CheckCharSetValid("koi8-r"), "koi8-r");
}

TEST_F(MailSendModuleTest, TheSummaryWritesHistoryAndQueuesOneReportToBothAddresses) {
  UseLog();
  QList<TSummaryReport> reports;
  SetSummaryReportQueueHook([&](const TSummaryReport& R) {
    reports << R;
    return true;
  });
  QList<TSendingSummaryWindow> windows;
  SetSendingSummaryWindowHook([&](const TSendingSummaryWindow& W) { windows << W; });
  settings.Delivery.EmailSendingSummary = "one@example.org, \"Two, Person\" <two@example.org>";
  module->ShowSendingSummary("Task A", "News", "2026-01-02", "All members", "P", 4, 10, 12, module->SendLogFile(),
                             true, true, 7);
  module->ShowSendingSummary("Task A", "News", "2026-01-02", "All members", "P", 4, 10, 4, module->SendLogFile(),
                             true, true, 7);
  module->ShowSendingSummary("", QString(70, 'S'), "2026-01-02", "All", "P", 8, 10, 0, module->SendLogFile(), false,
                             false, 7);
  SetSummaryReportQueueHook({});
  SetSendingSummaryWindowHook({});
  EXPECT_EQ(history, QStringList({"6008|News|12", "6007|News|4", "6006|" + QString(60, 'S') + "...|10"}));
  ASSERT_EQ(reports.size(), 3);
  EXPECT_EQ(reports[0].Addresses, QStringList({"one@example.org", "\"Two, Person\" <two@example.org>"}));
  EXPECT_EQ(reports[0].Subject, "Quorvant Report: The sending task, \"Task A\", has completed");
  EXPECT_TRUE(reports[0].Body.contains("Success Rate: 100% (10 of 10 recipients)"));
  EXPECT_TRUE(reports[1].Body.contains("It was successfully sent to 40% of recipients (4 of 10)."));
  EXPECT_EQ(reports[2].Subject, "Quorvant Report: Your message encountered an ERROR");
  EXPECT_EQ(reports[0].Attachments, QStringList({module->SendLogFile()}));
  ASSERT_EQ(windows.size(), 3);
  EXPECT_EQ(windows[0].Kind, 0);
  EXPECT_FALSE(windows[0].OfferReattempt);
  EXPECT_EQ(windows[2].Kind, 2);
  EXPECT_TRUE(Log().contains("Send Summary: Message was sent out to 4 recipients out of a total of 10"));
}

TEST_F(MailSendModuleTest, ATestMessageGoesToTheAskedAddressAndIsLoggedInTheSettingsFolder) {
  QString offered;
  QString given = QStringLiteral("tester@example.net");
  SetAskEmailAddressHook([&](const QString&, QString& Address) {
    offered = Address;
    Address = given;
    return !given.isEmpty();
  });
  TSendingProfile p = Profile(8);
  EXPECT_TRUE(module->SendTestText(nullptr, p, {}, {}, {}, 1, "Test body", "Test subject"));
  EXPECT_EQ(offered, "List Owner <list@example.org>");
  const QString test = Read(File("TestSend.txt"));
  EXPECT_TRUE(test.contains("Cc: tester@example.net\n")) << test.toStdString();
  EXPECT_TRUE(test.contains("Subject: Test subject\n"));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Your test message has been sent successfully "));
  EXPECT_EQ(p.ServerIndex, 1);
  EXPECT_TRUE(module->LastSendLogFile().isEmpty());  // the test file is not remembered
  // The last address is offered again; no address, nothing sent.
  given.clear();
  EXPECT_FALSE(module->SendTestText(nullptr, p, {}, {}, {}, 0, "Body", "Subject"));
  EXPECT_EQ(offered, "tester@example.net");
  EXPECT_EQ(Read(File("TestSend.txt")).count("Result: OK"), 1);
  SetAskEmailAddressHook({});
}

namespace {

// Files e-mailed through the e-mail software go to the given address; with
// the client's send window asked for and no address, the address is asked
// (that window is not available), and none given sends nothing.
TEST_F(MailSendModuleTest, EmailedFilesGoToTheGivenOrTheAskedAddress) {
  QList<QStringList> sentTo;
  SetMailClientSendHook([&](const TMethodSend& Send) {
    sentTo << Send.To;
    return TMethodResult{true, 1, QString()};
  });
  QStringList prompts;
  QString given = QStringLiteral("desk@example.net");
  SetAskEmailAddressHook([&](const QString& Prompt, QString& Address) {
    prompts << Prompt;
    Address = given;
    return !given.isEmpty();
  });
  const QStringList files{File("report.pdf")};
  EXPECT_TRUE(module->EmailFiles(true, "boss@example.net", false, files, QString(), "Report"));
  EXPECT_TRUE(module->EmailFiles(true, QString(), false, files, QString(), "Sending Report: Spring"));
  given.clear();
  EXPECT_FALSE(module->EmailFiles(true, QString(), false, files, QString(), "Sending Report: Spring"));
  // Without the send window asked for, the message goes unaddressed.
  EXPECT_TRUE(module->EmailFiles(false, QString(), false, files, QString(), "Log"));
  SetAskEmailAddressHook({});
  SetMailClientSendHook({});
  EXPECT_EQ(sentTo, (QList<QStringList>{{"boss@example.net"}, {"desk@example.net"}, {}}));
  EXPECT_EQ(prompts, QStringList(2, "Specify the e-mail address to send \"Sending Report: Spring\" to:"));
}

}  // namespace
