#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/MailRoutines.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookMessageFiles.h"
#include "outlook/tests/MailClientFixture.h"
#include "platform/SpecialFolders.h"

using namespace qvt::test;

namespace {

// The routines on the in-memory client, with the temporary folder in a
// folder of the test's own.
class ItemRoutines_ : public TOutlookTest<TMemoryMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    Temp = QString::fromStdString(fTemp.file("tmp"));
    QDir().mkpath(Temp);
    SetSpecialFolderOverride(TSpecialFolder::Temp, Temp);
  }
  void TearDown() override {
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    TOutlookTest::TearDown();
  }
  void SetSwitch(bool On) {
    Settings = TOutlookSettings();
    Settings.UseExtendedMAPI = On;
    ResetOutlookModule();
  }
  std::shared_ptr<TMemoryMailItem> Received(const QMap<QString, QString>& Properties, int Class = olMail) {
    return std::static_pointer_cast<TMemoryMailFolder>(Env.Inbox)->AddMessage(Properties, Class);
  }
  QStringList TempFiles() const { return QDir(Temp).entryList(QDir::Files); }

  TempDir fTemp;
  QString Temp;
};

struct TSenderCase {
  const char* Name;
  bool Switch;
  int Method;
  int Exchange;       // RetrieveExchangeAddresses
  const char* Email;  // SenderEmailAddress
  const char* SenderName;
  const char* ReplyName;     // a reply recipient when not null
  const char* ReplyAddress;
  const char* Smtp;          // the sender's SMTP address at the low level
  const char* WantEmail;
  const char* WantName;
};

const TSenderCase kSenderCases[] = {
    {"plain sender", false, 1, -1, "a@x.org", "Ann", nullptr, nullptr, "", "a@x.org", "Ann"},
    {"reply recipient, switch off, method 1", false, 1, -1, "", "Ann", "Rep", "rep@x.org", "", "rep@x.org", "Rep"},
    {"reply address empty, name holds @", false, 3, -1, "", "", "rep@x.org", "", "", "rep@x.org", "rep@x.org"},
    {"reply recipients unused by method 2", false, 2, -1, "", "Ann", "Rep", "rep@x.org", "", "rep@x.org", "Rep"},
    {"method 5 takes a name with @", false, 5, -1, "", "ann@x.org", nullptr, nullptr, "", "ann@x.org", "ann@x.org"},
    {"method 5 name without @", false, 5, -1, "", "Ann Admin", nullptr, nullptr, "", "", "Ann Admin"},
    {"X.500 with look-up, switch on", true, 1, 1, "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "Ann", nullptr, nullptr,
     "ann@x.org", "ann@x.org", "Ann"},
    {"X.500 without look-up, switch on", true, 1, 0, "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "Ann", nullptr,
     nullptr, "ann@x.org", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "Ann"},
    {"X.500 with look-up, switch off", false, 1, 1, "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "Ann", nullptr, nullptr,
     "ann@x.org", "ann@x.org", "Ann"},
    {"X.500 without look-up, switch off", false, 3, 0, "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN", "Ann", nullptr,
     nullptr, "ann@x.org", "", "Ann"},
    {"switch on, reply recipient first", true, 4, -1, "", "Ann", "Rep", "rep@x.org", "", "rep@x.org", "Rep"},
};

TEST_F(ItemRoutines_, SenderChainByCase) {
  for (const TSenderCase& c : kSenderCases) {
    SCOPED_TRACE(c.Name);
    SetSwitch(c.Switch);
    Settings.RetrieveExchangeAddresses = c.Exchange;
    Debug.SenderEmailRetrievalMethod = quint16(c.Method);
    auto item = Received({{"SenderEmailAddress", c.Email}, {"SenderName", c.SenderName}});
    if (c.ReplyName) item->ReplyTo.append({c.ReplyName, c.ReplyAddress, 1});
    item->SenderSmtp = c.Smtp;
    QString email, name;
    GetOutlookMessageSender(item, email, name);
    EXPECT_EQ(email, c.WantEmail);
    EXPECT_EQ(name, c.WantName);
  }
}

TEST_F(ItemRoutines_, ReportSenderComesFromThePropertyWithoutName) {
  auto report = Received({{"SenderEmailAddress", "MAILER-DAEMON@x.org"}, {"SenderName", "Daemon"}}, olReport);
  QString email, name;
  GetOutlookMessageSender(report, email, name);
  EXPECT_EQ(email, "MAILER-DAEMON@x.org");
  EXPECT_EQ(name, "");
  EXPECT_TRUE(Logged("END, Retrieved Address: MAILER-DAEMON@x.org"));
  EXPECT_EQ(GetOutlookMessageSenderAddress(Received({{"SenderEmailAddress", "b@x.org"}, {"SenderName", "bob"}})).Name,
            "Bob");
}

TEST_F(ItemRoutines_, ElevenFailedReadsShowTheProblemOnceAndASuccessStartsAgain) {
  SetSwitch(false);
  Debug.SenderEmailRetrievalMethod = 2;
  auto nobody = Received({});
  auto somebody = Received({{"SenderEmailAddress", "a@x.org"}});
  QString email, name;
  for (int i = 0; i < 10; ++i) GetOutlookMessageSender(nobody, email, name);
  GetOutlookMessageSender(somebody, email, name);  // a success in between
  EXPECT_EQ(SenderRetrievalFailures(), 0);
  for (int i = 0; i < 10; ++i) GetOutlookMessageSender(nobody, email, name);
  EXPECT_TRUE(Boxes->texts.isEmpty());
  GetOutlookMessageSender(nobody, email, name);
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].contains("the Reply Method method is not supported"));
  for (int i = 0; i < 5; ++i) GetOutlookMessageSender(nobody, email, name);
  EXPECT_EQ(Boxes->texts.size(), 1);
  // The separate messaging session of method 4 always counts as a failure.
  Debug.SenderEmailRetrievalMethod = 4;
  const int before = SenderRetrievalFailures();
  GetOutlookMessageSender(somebody, email, name);
  EXPECT_EQ(email, "a@x.org");
  EXPECT_EQ(SenderRetrievalFailures(), before + 1);
}

TEST_F(ItemRoutines_, ChooseSenderAddress) {
  EXPECT_EQ(ChooseSenderAddress("a@x", "n@y"), "a@x");
  EXPECT_EQ(ChooseSenderAddress("", "n@y"), "n@y");
  EXPECT_EQ(ChooseSenderAddress("", "Name"), "");
}

TEST_F(ItemRoutines_, RecipientsByTypeWithFirstToAndExchangeAddresses) {
  auto item = Received({});
  item->RecipientList = {{"'Carl Copy'", "carl@x.org", 2},
                         {"\"Tom To\"", "tom@x.org", 1},
                         {"Bea", "bea@x.org", 3},
                         {"Xavier", "/O=ORG/CN=XAVIER", 1, "xavier@x.org"},
                         {"Tina", "tina@x.org", 1}};
  QStringList to, cc, bcc;
  TSmtpAddress first;
  Settings.RetrieveExchangeAddresses = 0;
  GetOutlookMessageRecipients(item, &to, &cc, first, &bcc);
  EXPECT_EQ(to, QStringList({"Tom To <tom@x.org>", "Xavier </O=ORG/CN=XAVIER>", "Tina <tina@x.org>"}));
  EXPECT_EQ(cc, QStringList({"Carl Copy <carl@x.org>"}));
  EXPECT_EQ(bcc, QStringList({"Bea <bea@x.org>"}));
  EXPECT_EQ(first.Email, "tom@x.org");
  EXPECT_EQ(first.Name, "Tom To");

  Settings.RetrieveExchangeAddresses = 1;
  GetOutlookMessageRecipients(item, &to, nullptr, first, nullptr);
  EXPECT_EQ(to[1], "Xavier <xavier@x.org>");
  // Without the low-level objects an entry the directory does not know fails and is logged.
  SetSwitch(false);
  Settings.RetrieveExchangeAddresses = 1;
  item->RecipientList = {{"Yvonne", "/O=ORG/CN=YVONNE", 1}};
  GetOutlookMessageRecipients(item, &to, nullptr, first, nullptr);
  EXPECT_EQ(to, QStringList({"Yvonne </O=ORG/CN=YVONNE>"}));
  EXPECT_TRUE(Logged("ERROR getting Exchange address: "));
  // Reports have no recipients to read.
  auto report = Received({}, olReport);
  report->RecipientList = {{"A", "a@x.org", 1}};
  GetOutlookMessageRecipients(report, &to, nullptr, first, nullptr);
  EXPECT_TRUE(to.isEmpty());
  EXPECT_TRUE(first.Email.isEmpty());
}

TEST_F(ItemRoutines_, AttachmentsAreSavedConfinedWithContentIDs) {
  const QString folder = QString::fromStdString(fTemp.file("saved"));
  QDir().mkpath(folder);
  auto item = Received({});
  item->AttachmentList = {{"report.pdf", "", "application/pdf", 1, "PDF"},
                          {"logo.png", "img1@x.org", "image/png", 1, "PNG"},
                          {"../../escape.txt", "", "text/plain", 1, "ESC"},
                          {"report.pdf", "", "application/pdf", 1, "PDF2"},
                          {"", "", "", 1, "nameless"}};
  QStringList list;
  GetAttachmentsOfMessage(item, list, folder, true);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0], folder + "/report.pdf");
  EXPECT_EQ(list[1], "CID//img1@x.org///" + folder + "/logo.png");
  EXPECT_EQ(list[2], folder + "/escape.txt");
  EXPECT_EQ(list[3], folder + "/report [2].pdf");
  QFile f(folder + "/report [2].pdf");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "PDF2");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fTemp.file("escape.txt"))));
  // Without the switch no content IDs; without saving the bare names.
  SetSwitch(false);
  GetAttachmentsOfMessage(item, list, folder, false);
  EXPECT_EQ(list, QStringList({"report.pdf", "logo.png", "../../escape.txt", "report.pdf"}));
}

TEST_F(ItemRoutines_, AttachmentTextOnlyForTextKindsAndNoWorkingFileLeft) {
  EXPECT_EQ(GetOutlookAttachmentAsText({"notes.TXT", "", "", 1, "some text"}), "some text");
  EXPECT_EQ(GetOutlookAttachmentAsText({"fwd.eml", "", "", 5, "Subject: x"}), "Subject: x");
  EXPECT_EQ(GetOutlookAttachmentAsText({"pic.png", "", "", 1, "PNG"}), "");
  EXPECT_EQ(GetOutlookAttachmentAsText({"link.txt", "", "", 6, "by reference"}), "");
  EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ItemRoutines_, ReportBodyOfQuestionMarksComesFromTheReportText) {
  auto report = Received({{"Body", "??????"}, {"To", "gone@x.org"}}, olReport);
  report->Report = "Final-Recipient: rfc822; gone@x.org";
  QString subject, body, html;
  bool isHtml = true;
  GetMessageContentFields(report, subject, body, isHtml, html, false);
  EXPECT_EQ(body, "Final-Recipient: rfc822; gone@x.org\r\ngone@x.org");
  EXPECT_FALSE(isHtml);
  SetSwitch(false);
  GetMessageContentFields(report, subject, body, isHtml, html, false);
  EXPECT_EQ(body, "Final-Recipient: rfc822; gone@x.org");  // the report saved as text
  EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ItemRoutines_, HtmlBodyByBodyFormatAndTheMessageRecord) {
  auto item = Received({{"Subject", "S"}, {"Body", "plain"}, {"HTMLBody", "<p>html</p>"}, {"BodyFormat", "2"},
                        {"Importance", "2"}});
  TXMessage m;
  GetOutlookMessageAsXMessage(item, true, m);
  EXPECT_TRUE(m.IsHTML);
  EXPECT_EQ(m.Body, "<p>html</p>");
  EXPECT_EQ(m.PlainTextBody, "plain");
  EXPECT_TRUE(m.Urgent);
  GetOutlookMessageAsXMessage(item, false, m);
  EXPECT_FALSE(m.IsHTML);
  EXPECT_EQ(m.Body, "plain");
}

TEST_F(ItemRoutines_, SentDateWithItsDefaults) {
  auto item = Received({{"SentOn", "Sun, 09 Mar 2014 17:05:00 +0000"}});
  const QDateTime dt = DateTimeToQDateTime(GetOutlookMessageSentDate(item, 5)).toUTC();
  EXPECT_EQ(dt, QDateTime(QDate(2014, 3, 9), QTime(17, 5), Qt::UTC));
  EXPECT_EQ(GetOutlookMessageSentDate(Received({{"SentOn", "garbage"}}), 5), 5);
  EXPECT_EQ(GetOutlookMessageSentDate(Received({{"SentOn", "9999-01-01T00:00:00"}}), 5), 5);
}

TEST_F(ItemRoutines_, MarkingReadFallsBackOnIncorrectFunction) {
  auto item = Received({});
  EXPECT_TRUE(MarkMessage(item, true));
  EXPECT_EQ(item->Property("UnRead"), "False");
  item->UnReadFailure = "Incorrect function.";
  EXPECT_FALSE(MarkMessage(item, false));
  EXPECT_FALSE(Settings.OutlookMarkReadBeforeDelete);  // off for the rest of the run
  // Deleting no longer tries to mark it first.
  PMailClient app = Env.Client();
  DeleteOutlookItem(app, item, false);
  EXPECT_EQ(Env.Inbox->Item(item->EntryID()), nullptr);
}

TEST_F(ItemRoutines_, DeletionGoesThroughDeletedItemsAndPermanentlyOutOfIt) {
  PMailClient app = Env.Client();
  const PMailFolder deleted = NameSpace()->GetDefaultFolder(olFolderDeletedItems);
  auto kept = Received({{"Subject", "kept"}});
  DeleteOutlookItem(app, kept, false);
  EXPECT_EQ(Env.Inbox->Item(kept->EntryID()), nullptr);
  ASSERT_NE(deleted->Item(kept->EntryID()), nullptr);
  EXPECT_EQ(kept->Property("UnRead"), "False");  // marked read before
  auto gone = Received({{"Subject", "gone"}});
  DeleteOutlookItem(app, gone, true);
  EXPECT_EQ(Env.Inbox->Item(gone->EntryID()), nullptr);
  EXPECT_EQ(deleted->ItemCount(), 1);
  // Moving marks read and moves; an error is swallowed.
  auto moved = Received({{"Subject", "moved"}});
  MoveOutlookItem(moved, Env.Year);
  EXPECT_NE(Env.Year->Item(moved->EntryID()), nullptr);
  MoveOutlookItem(moved, nullptr);
}

// The same reads on real messages in a store folder.
class DiskItemRoutines_ : public TOutlookTest<TDiskMailEnv> {};

const QByteArray kMixedMessage =
    "From: \"Anna Admin\" <anna@example.org>\r\n"
    "To: Tom <tom@example.org>, tina@example.org\r\n"
    "Cc: Carl <carl@example.org>\r\n"
    "Reply-To: Replies <replies@example.org>\r\n"
    "Subject: Pictures\r\n"
    "Date: Sun, 09 Mar 2014 17:05:00 +0000\r\n"
    "Importance: high\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: multipart/related; boundary=\"b2\"\r\n"
    "\r\n"
    "--b2\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<p>See <img src=\"cid:logo@example.org\"></p>\r\n"
    "--b2\r\n"
    "Content-Type: image/png\r\n"
    "Content-ID: <logo@example.org>\r\n"
    "Content-Disposition: inline; filename=\"logo.png\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "UE5H\r\n"
    "--b2--\r\n"
    "--b1\r\n"
    "Content-Type: application/pdf; name=\"../minutes.pdf\"\r\n"
    "Content-Disposition: attachment; filename=\"../minutes.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "UERG\r\n"
    "--b1--\r\n";

TEST_F(DiskItemRoutines_, ReadsOfAReceivedMessage) {
  const PMailItem item = Env.AddReceived(Env.Lists, kMixedMessage, olMail);
  ASSERT_NE(item, nullptr);
  QString email, name;
  GetOutlookMessageSender(item, email, name);
  EXPECT_EQ(email, "anna@example.org");
  EXPECT_EQ(name, "Anna Admin");
  QStringList to, cc;
  TSmtpAddress first;
  GetOutlookMessageRecipients(item, &to, &cc, first, nullptr);
  EXPECT_EQ(to, QStringList({"Tom <tom@example.org>", "tina@example.org"}));
  EXPECT_EQ(cc, QStringList({"Carl <carl@example.org>"}));
  EXPECT_EQ(first.Email, "tom@example.org");
  TempDir dir;
  const QString folder = QString::fromStdString(dir.file("att"));
  QDir().mkpath(folder);
  QStringList list;
  GetAttachmentsOfMessage(item, list, folder, true);
  EXPECT_EQ(list, QStringList({"CID//logo@example.org///" + folder + "/logo.png", folder + "/minutes.pdf"}));
  TXMessage m;
  GetOutlookMessageAsXMessage(item, true, m);
  EXPECT_TRUE(m.IsHTML);
  EXPECT_TRUE(m.Urgent);
  EXPECT_EQ(DateTimeToQDateTime(GetOutlookMessageSentDate(item, 0)).toUTC(),
            QDateTime(QDate(2014, 3, 9), QTime(17, 5), Qt::UTC));
  EXPECT_EQ(item->Property("UnRead"), "True");
  EXPECT_TRUE(MarkMessage(item, true));
  PMailClient reopened = Env.Reopen();
  const PMailItem again = reopened->GetNameSpace("MAPI")->GetItemFromID(item->EntryID());
  EXPECT_EQ(again->Property("UnRead"), "False");
  MoveOutlookItem(again, Env.Year);
  EXPECT_EQ(Env.Lists->Item(item->EntryID()), nullptr);
  EXPECT_EQ(Env.Year->Item(item->EntryID())->Property("Subject"), "Pictures");
}

TEST_F(DiskItemRoutines_, MessageFilesAreReadDirectly) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.file("saved.EML"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kMixedMessage);
  f.close();
  EXPECT_TRUE(IsOutlookMessageFileName(file));
  EXPECT_TRUE(IsOutlookMessageFileName("a.msg"));
  EXPECT_FALSE(IsOutlookMessageFileName("a.txt"));
  for (const bool on : {true, false}) {
    Settings = TOutlookSettings();
    Settings.UseExtendedMAPI = on;  // the file is read the same either way
    ResetOutlookModule();
    TSmtpAddress sender;
    QStringList attachments, to, cc, bcc;
    TXMessage m;
    QString headers;
    TDateTime sent = 0;
    ASSERT_TRUE(ReadOutlookMessageFile(file, sender, &attachments, m, headers, sent, &to, &cc, &bcc));
    EXPECT_EQ(sender.Email, "anna@example.org");
    EXPECT_EQ(m.Subject, "Pictures");
    EXPECT_TRUE(m.IsHTML);
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_TRUE(attachments[0].startsWith("CID//logo@example.org///"));
    EXPECT_FALSE(m.Body.contains("cid:logo@example.org"));  // the reference names the saved image
    EXPECT_TRUE(headers.contains("Reply-To: Replies"));
    EXPECT_EQ(to.size(), 2);
    for (const QString& a : attachments) {
      QString path = a;
      bool hasId = false;
      QString cid;
      ParseAddressWithId(a, path, hasId, cid);
      EXPECT_TRUE(QFile::remove(path)) << path.toStdString();
    }
  }
  TXMessage m;
  EXPECT_FALSE(OpenOutlookMessageFile(QString::fromStdString(dir.file("missing.eml")), m, nullptr));
}

}  // namespace
