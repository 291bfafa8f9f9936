/*
 * Checks the rules that decide how a message is routed, how it is logged and which SMTP headers it
 * carries, mostly by calling plain functions with fixed input. The expected values pin down the
 * choice of route, the sender check, the merging of recipients, the choice of character set and
 * the masking of secrets in log lines. The CSV test goes further: it writes a temporary file and
 * has a Python process parse it, so that the format is judged by an independent reader. Each test
 * builds its own input and takes nothing from the others.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "sending/AmazonSes.h"
#include "sending/mailsend/SendLogText.h"
#include "sending/mailsend/SendRules.h"
#include "sending/mailsend/SmtpHeaderSet.h"
#include "testsupport/TempDir.h"
#include "testsupport/mail/PythonMail.h"

// Multi changes the route for method 4 but not for 7. Numbers without a route of their own, here 9
// and 255, fall back to MailClient instead of failing.
TEST(SendRules, EveryMethodNumberHasItsRoute) {
  struct {
    int Method;
    bool Multi;
    TSendRoute Route;
  } const cases[] = {
      {0, false, TSendRoute::MailClient},  {1, false, TSendRoute::MailClient},
      {2, false, TSendRoute::Sms},         {3, false, TSendRoute::Outlook},
      {4, false, TSendRoute::Smtp},        {4, true, TSendRoute::MultiConnectionSmtp},
      {5, false, TSendRoute::InternalServer}, {6, false, TSendRoute::AmazonApi},
      {7, false, TSendRoute::Smtp},        {7, true, TSendRoute::Smtp},
      {8, false, TSendRoute::TestSender},  {9, false, TSendRoute::MailClient},
      {255, false, TSendRoute::MailClient},
  };
  for (const auto& c : cases) EXPECT_EQ(SendRouteOf(c.Method, c.Multi), c.Route) << c.Method;
}

TEST(SendRules, SenderChecks) {
  // An address with neither name nor e-mail is refused by methods 4 to 8 and accepted by 0 to 3.
  const TSmtpAddress none, valid{"", "list@example.org"}, restricted{"", "x@restricted.invalid"};
  for (int method : {4, 5, 6, 7, 8}) EXPECT_EQ(CheckSendSender(method, none, false), TSenderCheck::NoSender);
  for (int method : {0, 1, 2, 3}) EXPECT_EQ(CheckSendSender(method, none, false), TSenderCheck::Ok);
  // Methods 1 and 3 accept an empty sender but still refuse a restricted one, so the two refusals
  // cover different sets of methods.
  for (int method : {1, 3, 4, 8}) EXPECT_EQ(CheckSendSender(method, restricted, true), TSenderCheck::Restricted);
  EXPECT_EQ(CheckSendSender(4, valid, false), TSenderCheck::Ok);
  EXPECT_EQ(SenderRefusalError(TSenderCheck::NoSender), "No Sender Address");
  EXPECT_EQ(SenderRefusalError(TSenderCheck::Restricted), "Restricted Sender Address");
}

TEST(SendRules, BulkListOrderAndTheEmptiedField) {
  // Bcc, then To, then Cc; with Bcc recipients SendField 0 empties To, not Bcc.
  TBulkRecipients b = BuildBulkRecipientList({"t1", "t2"}, {"c1"}, {"b1"}, 0);
  // After the merge t1 and t2 are found in List only, while b1 stands in both List and Bcc.
  EXPECT_EQ(b.List, QStringList({"b1", "t1", "t2", "c1"}));
  EXPECT_TRUE(b.To.isEmpty());
  EXPECT_EQ(b.Bcc, QStringList({"b1"}));
  EXPECT_EQ(b.SendField, 0);
  // To recipients and no Bcc: To is emptied whatever SendField says.
  for (int field : {0, 1, 2}) {
    b = BuildBulkRecipientList({"t1", "t2"}, {"c1"}, {}, field);
    EXPECT_TRUE(b.To.isEmpty()) << field;
    // Cc keeps c1 even for field 1: without Bcc recipients the field does not choose which list is
    // emptied.
    EXPECT_EQ(b.Cc, QStringList({"c1"})) << field;
  }
  // With Bcc recipients and field 2 it is Bcc that is emptied, and To keeps t1.
  b = BuildBulkRecipientList({"t1"}, {}, {"b1", "b2"}, 2);
  EXPECT_TRUE(b.Bcc.isEmpty());
  EXPECT_EQ(b.To, QStringList({"t1"}));
  EXPECT_EQ(b.SendField, 2);
  // A list of one goes in To.
  b = BuildBulkRecipientList({}, {}, {"b1"}, 2);
  EXPECT_EQ(b.List, QStringList({"b1"}));
  // Field 2 was asked for and 0 comes back, so a caller has to go on with the returned SendField,
  // not the one it passed.
  EXPECT_EQ(b.SendField, 0);
}

TEST(SendRules, CharSetRule) {
  // "Unicode", in any case, is not used as a charset name: the second argument replaces it, even
  // when that is empty.
  EXPECT_EQ(CheckCharSetValidFor("Unicode", "", false, 1252), "");
  EXPECT_EQ(CheckCharSetValidFor("UNICODE", "koi8-r", false, 1252), "koi8-r");
  // With no charset given, the flag decides whether the code page supplies the name. A code page
  // without a known name, such as 12345, gives an empty result.
  EXPECT_EQ(CheckCharSetValidFor("", "", true, 1252), "Windows-1252");
  EXPECT_EQ(CheckCharSetValidFor("", "", true, 12345), "");
  EXPECT_EQ(CheckCharSetValidFor("", "", false, 1252), "");
  // A real charset name wins over both the second argument and the code page.
  EXPECT_EQ(CheckCharSetValidFor("iso-8859-2", "koi8-r", true, 1252), "iso-8859-2");
  EXPECT_EQ(CodePageCharSet(28599), "iso-8859-9");
  EXPECT_EQ(CodePageCharSet(50222), "iso-2022-jp");
  EXPECT_EQ(CodePageCharSet(65001), "utf-8");
  // The code page depends on the machine running the test, so only the presence of a name is
  // checked.
  EXPECT_FALSE(CodePageCharSet(LocaleAnsiCodePage()).isEmpty());
}

TEST(SendRules, RecipientCountLinesExceptForOneToRecipient) {
  // Exactly one To recipient and nobody else is the single case without count lines; zero
  // recipients still log them.
  EXPECT_FALSE(LogsRecipientCounts(1, 0, 0));
  EXPECT_TRUE(LogsRecipientCounts(2, 0, 0));
  EXPECT_TRUE(LogsRecipientCounts(1, 1, 0));
  EXPECT_TRUE(LogsRecipientCounts(1, 0, 1));
  EXPECT_TRUE(LogsRecipientCounts(0, 0, 0));
}

// Masking runs to the end of the line, so "hunter2 more" becomes "****" as a whole. Lines that
// carry no secret, such as a bare "AUTH LOGIN", must come back unchanged.
TEST(SendLogText, SecretsAreMasked) {
  struct {
    const char* In;
    const char* Out;
  } const cases[] = {
      {"SENT: AUTH PLAIN AHVzZXIAcGFzcw==", "SENT: AUTH PLAIN ****"},
      {"auth login dXNlcg==", "auth LOGIN ****"},
      {"PASS secret", "PASS ****"},
      {"Command from admin PW: hunter2 more", "Command from admin PW: ****"},
      {"password:  hunter2", "password: ****"},
      {"PASSWORD:x", "PASSWORD: ****"},
      {"Adding Recipient: someone@example.org", "Adding Recipient: someone@example.org"},
      {"AUTH LOGIN", "AUTH LOGIN"},
      {"Pw: hunter2", "Pw: ****"},
      {"x PaSs word", "x PaSs word"},  // PASS is masked in capitals only
      {"Dear member, our news.", "Dear member, our news."},
  };
  for (const auto& c : cases) {
    const QString masked = MaskSendLogLine(c.In);
    // Checked for every row, apart from the exact text, so a secret left anywhere in the line
    // fails the test.
    EXPECT_FALSE(masked.contains("hunter2") || masked.contains("secret") || masked.contains("dXNlcg==")) << c.In;
    // For the lower-case command only the masked end is compared, which leaves the case of the
    // command words open.
    if (QString(c.In).startsWith("auth login"))
      EXPECT_TRUE(masked.endsWith("****"));
    else
      EXPECT_EQ(masked, c.Out) << c.In;
  }
}

TEST(SendLogText, CsvLinesAreReadBackByPython) {
  qvt::test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("log.csv"));
  // A fixed time keeps the rows independent of the clock.
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
  QStringList lines{SendLogCsvHeader(),
                    SendLogCsvLine(when, "a@example.org", "Success", ""),
                    SendLogCsvLine(when, "b@example.org", "Failure", "550 no such user,\r\nsecond line"),
                    SendLogCsvLine(when, "c@example.org", "Failure", "said \"no\"")};
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write((lines.join("\r\n") + "\r\n").toUtf8());
  // Closing writes out what QFile still buffers; Python opens the same path next and has to see
  // all rows.
  f.close();
  QProcess python;
  // Opening with newline='' hands the line ends to csv.reader untouched, so a raw line break
  // inside a field would show up in the result.
  python.start(qvt::test::DebianPython(),
               {"-c", "import csv,sys,json\nprint(json.dumps(list(csv.reader(open(sys.argv[1], newline='')))))", path});
  ASSERT_TRUE(python.waitForFinished(20000));
  const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  // Stops here with Python's own error text, since the JSON below would be empty after a failed
  // run.
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
  ASSERT_EQ(rows.size(), 4);
  // Four fields in each row prove that the commas in the error text did not split it into further
  // columns.
  for (const QJsonValue& row : rows) EXPECT_EQ(row.toArray().size(), 4) << out.toStdString();
  // An empty error text is written as "-".
  EXPECT_EQ(rows[1].toArray()[3].toString(), "-");
  // The line break becomes ", " and the comma before it stays, hence the two commas in a row.
  EXPECT_EQ(rows[2].toArray()[3].toString(), "550 no such user,, second line");
  EXPECT_EQ(rows[3].toArray()[3].toString(), "said \"no\"");
  EXPECT_EQ(rows[2].toArray()[1].toString(), "b@example.org");
}

TEST(SendLogText, Companions) {
  // The companions share the log's path without ".txt". The log itself is not in the list, and the
  // order is part of the expectation.
  EXPECT_EQ(SendLogCompanions("/x/Mail_Sent_2026-01-02_03-04.txt"),
            QStringList({"/x/Mail_Sent_2026-01-02_03-04.csv", "/x/Mail_Sent_2026-01-02_03-04_Message.html",
                         "/x/Mail_Sent_2026-01-02_03-04_Message.txt", "/x/Mail_Sent_2026-01-02_03-04.pdf"}));
}

TEST(SmtpHeaderSet, MemberIdHeaderFormRoundTrips) {
  // In the header form "+" stands for "." and "%" for "@", so addresses that contain these
  // characters themselves need another spelling to come back intact. "=2B" checks that text which
  // already looks like an escape is not turned into something else.
  for (const QString& a : {QString("john.doe@example.com"), QString("a+b@example.com"), QString("50%off@example.com"),
                           QString("x=y.z@sub.example.org"), QString("=2B@example.com")}) {
    EXPECT_EQ(MemberIDHeaderAddress(MemberIDHeaderForm(a)), a) << a.toStdString();
  }
  EXPECT_EQ(MemberIDHeaderForm("john.doe@example.com"), "john+doe%example+com");
}

TEST(SmtpHeaderSet, RecipientEntriesAndHeaderLines) {
  // The comma inside the quotes belongs to the name, and the quotes and outer blanks are dropped.
  EXPECT_EQ(SplitRecipientEntry(" \"Doe, John\" <john@example.com> ").Name, "Doe, John");
  EXPECT_EQ(SplitRecipientEntry("john@example.com").Email, "john@example.com");
  EXPECT_TRUE(SplitRecipientEntry("john@example.com").Name.isEmpty());
  // Line breaks are removed from the name, so it cannot begin a header line of its own.
  EXPECT_EQ(SplitRecipientEntry("Evil\r\nBcc: x@y <a@b.c>").Name, "EvilBcc: x@y");
  // The name is quoted again because a bare comma would separate two recipients.
  EXPECT_EQ(RecipientDisplayText({"Doe, John", "john@example.com"}), "\"Doe, John\" <john@example.com>");
  EXPECT_TRUE(IsWellFormedHeaderLine("Feedback-ID: a:b"));
  // A blank in the field name, a line break in the value and an empty field name each make a line
  // unusable.
  EXPECT_FALSE(IsWellFormedHeaderLine("Bad Name: x"));
  EXPECT_FALSE(IsWellFormedHeaderLine("X: a\r\nBcc: b"));
  EXPECT_FALSE(IsWellFormedHeaderLine(": x"));
  EXPECT_TRUE(IsAmazonSmtpHost("email-smtp.eu-west-1.amazonaws.com"));
  EXPECT_FALSE(IsAmazonSmtpHost("smtp.example.org"));
}

TEST(SmtpHeaderSet, TheHeaderSetOfTheSettings) {
  // The same settings object serves all the steps below, so each change also holds for the later
  // ones.
  TSmtpHeaderSettings s;
  s.AddUserIDToHeader = true;
  s.CustomHeaderValue = "c:%MemberID%";
  // Plays the member lookup: one known address has ID 7. Any other gives its address form when a
  // fallback is wanted, otherwise an empty string.
  const auto member = [](const QString& Email, bool Fallback) -> QString {
    if (Email == "m@example.net") return "7";
    return Fallback ? QString(Email).replace('@', '%').replace('.', '+') : QString();
  };
  const TXMessage m = MakeTextXMessage("S", "B", "", false);
  TSmtpHeaderSet h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"m@example.net"}, {}, {}, m, false, 1, member);
  EXPECT_TRUE(h.ExtraLines.contains("X-Mailer-UID: 7"));
  EXPECT_TRUE(h.ExtraLines.contains("Feedback-ID: c:7"));
  // With no undeliverable-messages address set, the sender is also the envelope sender.
  EXPECT_EQ(h.EnvelopeFrom, "me@example.org");
  // Two To recipients: no member-ID header.
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"a@x.org", "b@x.org"}, {}, {}, m, false, 1, member);
  EXPECT_TRUE(h.ExtraLines.filter("X-Mailer-UID").isEmpty());
  // A non-member: the address form, and an empty %MemberID%.
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"n.m@x.org"}, {}, {}, m, false, 1, member);
  EXPECT_TRUE(h.ExtraLines.contains("X-Mailer-UID: n+m%x+org"));
  EXPECT_TRUE(h.ExtraLines.contains("Feedback-ID: c:"));
  // SES headers only on an SES host; "%TASKID%" in any case.
  s.AmazonHeaderConfigurationSet = "%taskid%";
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"a@x.org"}, {}, {}, m, true, 42, member);
  // The placeholder becomes "TASK" and the task number, 42 in this call.
  EXPECT_TRUE(h.ExtraLines.contains("X-SES-CONFIGURATION-SET: TASK42"));
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"a@x.org"}, {}, {}, m, false, 42, member);
  EXPECT_TRUE(h.ExtraLines.filter("X-SES").isEmpty());
  // A custom header name that is not a field name is left out.
  s.CustomHeaderField = "Bad Name";
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"a@x.org"}, {}, {}, m, false, 1, member);
  EXPECT_TRUE(h.ExtraLines.filter("Bad").isEmpty());
  // The undeliverable-messages address is the envelope sender.
  s.UndeliverableMessagesAddress = {"", "bounces@example.org"};
  h = BuildSmtpHeaderSet(s, {"Me", "me@example.org"}, {"a@x.org"}, {"c@x.org"}, {"b@x.org"}, m, false, 1, member);
  EXPECT_EQ(h.EnvelopeFrom, "bounces@example.org");
  EXPECT_EQ(h.ReturnPath, "<bounces@example.org>");
  // The envelope recipients are To, Cc and Bcc in this order; Bcc has to be among them to be
  // delivered at all.
  EXPECT_EQ(h.Rcpt, QStringList({"a@x.org", "c@x.org", "b@x.org"}));
}
