#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "outlook/MailClientSending.h"
#include "outlook/MailStoreSubmitter.h"
#include "outlook/tests/MailClientFixture.h"
#include "sending/ListHeaders.h"
#include "sending/SendingProfile.h"
#include "sending/mailsend/MapiControl.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;

namespace {

// Sending into a store in a temporary folder through the program's sending module.
class MailClientSending_ : public TOutlookTest<TDiskMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    TMailSendServices services;
    services.Settings = [this] { return SendSettings; };
    Module = std::make_unique<TdmMailSend>(services);
    SetMailClientSendHook([this](const TMethodSend& Send) { return MailClientMethodSend(*Module, Send); });
    TMailAccount account;
    account.Name = "Work";
    account.SmtpAddress = "work@example.org";
    account.UserName = "Work Account";
    account.SMTP_Server = "127.0.0.1";
    Env.Disk()->AddAccount(account);
    Files = QString::fromStdString(fFiles.file("files"));
    QDir().mkpath(Files);
    WriteFile("report.pdf", "%PDF-1.4 report");
    WriteFile("logo.png", "\x89PNG image");
  }
  void TearDown() override {
    SetMailClientSendHook({});
    Module.reset();
    TOutlookTest::TearDown();
  }
  void WriteFile(const QString& Name, const QByteArray& Data) {
    QFile f(Files + "/" + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
  }
  PMailFolder Folder(int Kind) { return NameSpace()->GetDefaultFolder(Kind); }
  QByteArray OnlyOutboxMessage() {
    const QList<PMailItem> items = Folder(olFolderOutbox)->Items();
    EXPECT_EQ(items.size(), 1);
    return items.isEmpty() ? QByteArray() : items.first()->RawMessage();
  }
  static QJsonObject PartOfType(const QJsonObject& Parsed, const QString& Type) {
    for (const QJsonValue& p : Parsed["parts"].toArray())
      if (p.toObject()["type"].toString() == Type) return p.toObject();
    return {};
  }
  TSendingProfile Profile(int Method, bool OverrideSender = false, const QString& Account = {}) {
    TSendingProfile p;
    p.SendingMethod = Method;
    p.SetOutlookSettings(OverrideSender, Account);
    return p;
  }

  TMailSendSettings SendSettings;
  std::unique_ptr<TdmMailSend> Module;
  TempDir fFiles;
  QString Files;
};

TEST_F(MailClientSending_, OutlookMethodPutsTheFullMessageIntoTheOutbox) {
  TXMessage m = MakeXMessage("Monthly report", "<p>See <img src=\"cid:logo1\"></p>", "See the logo", true, "", true);
  SendSettings.ReadReceipt = true;
  TSendingProfile p = Profile(3, true, "work");
  ASSERT_TRUE(Module->SendSingleMessage({"Tom To <tom@example.net>"}, {"carl@example.net"}, {"Bea <bea@example.net>"},
                                        m, {Files + "/report.pdf", "CID//logo1///" + Files + "/logo.png"}, p,
                                        {"List Owner", "owner@example.org"}, 0, true))
      << Module->LastError().toStdString();
  const QJsonObject parsed = ParseMessageWithPython(OnlyOutboxMessage());
  const QJsonObject h = parsed["headers"].toObject();
  EXPECT_EQ(h["To"].toString(), "Tom To <tom@example.net>");
  EXPECT_EQ(h["Cc"].toString(), "carl@example.net");
  EXPECT_EQ(h["Bcc"].toString(), "Bea <bea@example.net>");
  EXPECT_EQ(h["From"].toString(), "List Owner <owner@example.org>");
  EXPECT_EQ(h["Reply-To"].toString(), "List Owner <owner@example.org>");
  EXPECT_EQ(h["Subject"].toString(), "Monthly report");
  EXPECT_EQ(h["Importance"].toString(), "high");
  EXPECT_EQ(h["Disposition-Notification-To"].toString(), "<owner@example.org>");
  EXPECT_EQ(h["X-QVT-Account"].toString(), "Work");
  EXPECT_TRUE(h["X-QVT-Account-Stamp"].toString().startsWith("00000001|work@example.org|Work"));
  const QJsonObject image = PartOfType(parsed, "image/png");
  EXPECT_EQ(image["cid"].toString(), "<logo1>");
  EXPECT_EQ(PartPayload(image), QByteArray("\x89PNG image"));
  const QJsonObject pdf = PartOfType(parsed, "application/pdf");
  EXPECT_EQ(pdf["disposition"].toString(), "attachment");
  EXPECT_EQ(pdf["filename"].toString(), "report.pdf");
  EXPECT_FALSE(PartOfType(parsed, "text/html").isEmpty());
  EXPECT_FALSE(PartOfType(parsed, "text/plain").isEmpty());
  EXPECT_TRUE(Logged("SEND OK"));
  EXPECT_TRUE(Logged("Adding BCC Recipient: Bea <bea@example.net>"));
}

TEST_F(MailClientSending_, WithoutExtendedMapiNoCustomSenderNoContentIDsNoStamp) {
  Settings.UseExtendedMAPI = false;
  TXMessage m = MakeTextXMessage("Plain", "Body", "", false);
  TSendingProfile p = Profile(3, true, "Work");
  ASSERT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, m, {"CID//logo1///" + Files + "/logo.png"}, p,
                                        {"List Owner", "owner@example.org"}, 0, true));
  // Drafts first, then the Outbox.
  EXPECT_EQ(Folder(olFolderDrafts)->ItemCount(), 0);
  const QJsonObject parsed = ParseMessageWithPython(OnlyOutboxMessage());
  const QJsonObject h = parsed["headers"].toObject();
  EXPECT_EQ(h["From"].toString(), "Work Account <work@example.org>");
  EXPECT_FALSE(h.contains("Reply-To"));
  EXPECT_FALSE(h.contains("X-QVT-Account-Stamp"));
  EXPECT_EQ(PartOfType(parsed, "image/png")["cid"].toString(), "");
}

TEST_F(MailClientSending_, UnknownAccountAsksOnceAndCancelLeavesNoFailureLine) {
  Env.Disk()->SetVersion("16.0.0.1");
  Answer(TMessageAnswer::Cancel);
  TSendingProfile p = Profile(3, false, "Nowhere");
  EXPECT_FALSE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), {}, p,
                                         {}, 0, true));
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].contains("The account, Nowhere, could not be found in Outlook."));
  EXPECT_FALSE(Logged("SEND FAILURE"));
  EXPECT_EQ(Folder(olFolderOutbox)->ItemCount(), 0);
  Answer(TMessageAnswer::OK);
  EXPECT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), {}, p,
                                        {}, 0, true));
  EXPECT_EQ(Folder(olFolderOutbox)->ItemCount(), 1);
}

TEST_F(MailClientSending_, MissingAttachmentFailsUnlessItIsASendingLog) {
  TSendingProfile p = Profile(3);
  EXPECT_FALSE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false),
                                         {Files + "/missing.pdf"}, p, {}, 0, true));
  EXPECT_TRUE(Boxes->texts.value(0).startsWith("Error attaching the file, "));
  EXPECT_TRUE(Module->LastError().contains("missing.pdf"));
  EXPECT_EQ(Folder(olFolderOutbox)->ItemCount(), 0);
  Boxes->texts.clear();
  EXPECT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false),
                                        {Files + "/SendLogs/Mail_Sent_x.txt"}, p, {}, 0, true));
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(MailClientSending_, WithoutAStoreBothMethodsFailWithTheirReason) {
  RegisterMailClientClass(QStringLiteral("Outlook.Application"), {});
  for (int method : {3, 1}) {
    SCOPED_TRACE(method);
    TSendingProfile p = Profile(method);
    EXPECT_FALSE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("S", "B", "", false), {}, p,
                                           {}, 0, true));
    EXPECT_TRUE(Module->LastError().contains("o mail-client store is set up")) << Module->LastError().toStdString();
  }
}

TEST_F(MailClientSending_, SimpleMapiMethodHandsOnlyThePlainTextToTheClient) {
  SetSimpleMapiSendMailHook(StoreMapiSendMail);
  TXMessage m = MakeXMessage("Via MAPI", "<b>html</b>", "plain text", true, "", false);
  TSendingProfile p = Profile(1);
  ASSERT_TRUE(Module->SendSingleMessage({"Tom <tom@example.net>"}, {"carl@example.net"}, {"bea@example.net"}, m,
                                        {Files + "/report.pdf"}, p, {}, 0, true))
      << Module->LastError().toStdString();
  const QJsonObject parsed = ParseMessageWithPython(OnlyOutboxMessage());
  const QJsonObject h = parsed["headers"].toObject();
  EXPECT_EQ(h["To"].toString(), "Tom <tom@example.net>");
  EXPECT_EQ(h["Bcc"].toString(), "bea@example.net");
  EXPECT_EQ(h["From"].toString(), "Work Account <work@example.org>");
  EXPECT_TRUE(PartOfType(parsed, "text/html").isEmpty());
  EXPECT_EQ(PartPayload(PartOfType(parsed, "text/plain")).trimmed(), "plain text");
  EXPECT_EQ(PartOfType(parsed, "application/pdf")["filename"].toString(), "report.pdf");
  // The client's own send window does not exist here: a failure with its text.
  EXPECT_FALSE(MapiSend(*Module, {"tom@example.net"}, {}, {}, m, {}, true, 0));
  EXPECT_TRUE(Module->LastError().contains("own send window is not available"));
  SetSimpleMapiSendMailHook({});
  // Without the Simple MAPI library the send is not counted as sent.
  EXPECT_FALSE(MapiSend(*Module, {"tom@example.net"}, {}, {}, m, {}, false, 0));
  SetSimpleMapiSendMailHook(StoreMapiSendMail);
}

TEST_F(MailClientSending_, BothMethodsGiveForwardedMailTheListHeadersAndNoOthers) {
  SetSimpleMapiSendMailHook(StoreMapiSendMail);
  Module->SetExtraHeaderLines(ForwardedMessageHeaderLines("Chess Club") +
                              QStringList{"Bcc: hidden@evil.example", "Subject: other", "Content-Type: text/x",
                                          "X-QVT-Account: Other", "Bad Name: x", "X-Note: one\r\nBcc: injected@evil.example"});
  for (int method : {3, 1}) {
    SCOPED_TRACE(method);
    TSendingProfile p = Profile(method);
    ASSERT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("Forwarded", "Body", "", false),
                                          {}, p, {}, 0, true))
        << Module->LastError().toStdString();
    const QByteArray raw = OnlyOutboxMessage();
    const QJsonObject h = ParseMessageWithPython(raw)["headers"].toObject();
    EXPECT_EQ(h["List-Id"].toString(), "<chess-club>");
    EXPECT_EQ(h["X-Loop"].toString(), "<chess-club>");
    EXPECT_EQ(h["Precedence"].toString(), "list");
    EXPECT_EQ(h["Subject"].toString(), "Forwarded");
    EXPECT_FALSE(h.contains("Bcc"));
    EXPECT_FALSE(h.contains("X-QVT-Account"));
    EXPECT_FALSE(h.contains("X-Note"));  // a line break inside drops the line
    EXPECT_FALSE(raw.contains("\nBcc:")) << raw.toStdString();
    EXPECT_FALSE(raw.contains("Bad Name"));
    EXPECT_FALSE(raw.contains("text/x"));
    for (const PMailItem& item : Folder(olFolderOutbox)->Items()) item->Delete();
  }
  Module->SetExtraHeaderLines({});
  SetSimpleMapiSendMailHook({});
}

struct TDescriptorCase {
  const char* Line;
  unsigned long Class;
  const char* Name;
  const char* Address;
};

TEST(MapiControl_, DescriptorsAndEvents) {
  QList<TMapiMessage> sent;
  QList<unsigned long> flags;
  unsigned long answer = 0;
  SetSimpleMapiSendMailHook([&](const TMapiMessage& M, unsigned long F) {
    sent << M;
    flags << F;
    return answer;
  });
  TMapiControl mapi;
  QStringList events;
  mapi.OnSuccess = [&](TMapiControl&) { events << "success"; };
  mapi.OnUserAbort = [&](TMapiControl&) { events << "abort"; };
  mapi.OnMapiError = [&](TMapiControl&, unsigned long Code) { events << QString("error %1").arg(Code); };
  mapi.Subject = "S";
  mapi.Body = "B";
  mapi.FromName = "Me";
  mapi.FromAdress = "me@example.org";
  mapi.Recipients = {"Tom To <tom@example.net>", "bare@example.net"};
  mapi.CopyTo = {"Carl <carl@example.net>"};
  mapi.BlindCopyTo = {"bea@example.net"};
  const TDescriptorCase cases[] = {{"Tom To <tom@example.net>", 1, "Tom To", "SMTP:tom@example.net"},
                                   {"bare@example.net", 1, "bare@example.net", "SMTP:bare@example.net"},
                                   {"Carl <carl@example.net>", 2, "Carl", "SMTP:carl@example.net"},
                                   {"bea@example.net", 3, "bea@example.net", "SMTP:bea@example.net"}};
  EXPECT_EQ(mapi.Send(), 0u);
  ASSERT_EQ(sent.size(), 1);
  ASSERT_EQ(sent[0].Recips.size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].Line);
    EXPECT_EQ(sent[0].Recips[i].RecipClass, cases[i].Class);
    EXPECT_EQ(sent[0].Recips[i].Name, cases[i].Name);
    EXPECT_EQ(sent[0].Recips[i].Address, cases[i].Address);
  }
  EXPECT_EQ(sent[0].Originator.RecipClass, 0u);
  EXPECT_EQ(sent[0].Originator.Address, "me@example.org");
  EXPECT_TRUE(sent[0].Files.isEmpty());
  EXPECT_EQ(flags[0], MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG);
  mapi.ShowDialog = false;
  mapi.AttachedFiles = {"/tmp/a/report.pdf"};
  answer = 1;
  EXPECT_EQ(mapi.Send(), 1u);
  EXPECT_EQ(flags[1], 0u);
  ASSERT_EQ(sent[1].Files.size(), 1);
  EXPECT_EQ(sent[1].Files[0].PathName, "/tmp/a/report.pdf");
  EXPECT_EQ(sent[1].Files[0].FileName, "report.pdf");
  EXPECT_EQ(sent[1].Files[0].Position, -1);
  mapi.AttachedFiles = {"/tmp/b/minutes.txt"};
  answer = 2;
  EXPECT_EQ(mapi.Send(), 2u);
  // The shown names pile up until Reset; each file is shown under its own name.
  EXPECT_EQ(mapi.DisplayFileName, QStringList({"report.pdf", "minutes.txt"}));
  EXPECT_EQ(sent[2].Files[0].FileName, "minutes.txt");
  EXPECT_EQ(events, QStringList({"success", "abort", "error 2"}));
  mapi.Reset();
  EXPECT_TRUE(mapi.DisplayFileName.isEmpty() && mapi.Recipients.isEmpty() && mapi.Subject.isEmpty());
  SetSimpleMapiSendMailHook({});
  EXPECT_EQ(mapi.Send(), 1u);  // no library: as if cancelled
}

// The submitter delivers the Outbox to a real SMTP server on loopback.
class Submitter_ : public MailClientSending_ {
protected:
  void AddSubmitAccount(quint16 Port, const QString& Password) {
    TMailAccount a;
    a.Name = "Submit";
    a.SmtpAddress = "submit@example.org";
    a.SMTP_Server = "127.0.0.1";
    a.SMTP_Port = Port;
    a.SMTP_UseSSL = true;
    a.SMTP_UseAuth = true;
    a.SMTP_UserName = "u";
    a.SMTP_Password = Password;
    Env.Disk()->AddAccount(a);
  }
  TestCertificateAuthority Ca;
};

TEST_F(Submitter_, DeliversWithAuthAfterStartTlsAndKeepsRefusedMessages) {
  PythonSmtpServer::TOptions o;
  o.User = "u";
  o.Password = "secret-pw";
  o.Mechanisms = "PLAIN";
  o.Tls = &Ca;
  PythonSmtpServer server(o);
  AddSubmitAccount(server.Port(), "secret-pw");
  TSendingProfile p = Profile(3, false, "Submit");
  ASSERT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {"bea@example.net"},
                                        MakeTextXMessage("Deliver me", "Body", "", false), {}, p, {}, 0, true));
  QStringList log;
  TSubmitOptions options;
  options.CaCertificates = Ca.CaCertificates();
  options.SubmissionPort = server.Port();
  options.Log = [&log](const QString& Line) { log << Line; };
  const TSubmitResult r = DeliverOutbox(options);
  EXPECT_EQ(r.Delivered, 1) << log.join("\n").toStdString();
  EXPECT_TRUE(server.Journal().contains("AUTH PLAIN tls ok")) << server.Journal().join("\n").toStdString();
  ASSERT_EQ(server.Messages().size(), 1);
  EXPECT_FALSE(server.Messages()[0].contains("Bcc:"));
  EXPECT_TRUE(server.Journal().filter("bea@example.net").size() == 1);
  EXPECT_EQ(Folder(olFolderOutbox)->ItemCount(), 0);
  ASSERT_EQ(Folder(olFolderSentMail)->ItemCount(), 1);
  EXPECT_EQ(Folder(olFolderSentMail)->Items()[0]->Property("Subject"), "Deliver me");
  for (const QString& l : log + Log) EXPECT_FALSE(l.contains("secret-pw"));

}

TEST_F(Submitter_, ARefusedMessageStaysInTheOutboxWithItsError) {
  PythonSmtpServer::TOptions o;
  o.User = "u";
  o.Password = "right-pw";
  o.Mechanisms = "PLAIN";
  o.Tls = &Ca;
  PythonSmtpServer server(o);
  AddSubmitAccount(server.Port(), "wrong-pw");
  TSendingProfile p = Profile(3, false, "Submit");
  ASSERT_TRUE(Module->SendSingleMessage({"tom@example.net"}, {}, {}, MakeTextXMessage("Refused", "Body", "", false),
                                        {}, p, {}, 0, true));
  QStringList log;
  TSubmitOptions options;
  options.CaCertificates = Ca.CaCertificates();
  options.SubmissionPort = server.Port();
  options.Log = [&log](const QString& Line) { log << Line; };
  const TSubmitResult r = DeliverOutbox(options);
  EXPECT_EQ(r.Delivered, 0);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_TRUE(server.Messages().isEmpty());
  const QList<PMailItem> kept = Folder(olFolderOutbox)->Items();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_FALSE(kept[0]->Property("X-QVT-Submit-Error").isEmpty());
  EXPECT_EQ(kept[0]->Property("Subject"), "Refused");
  EXPECT_FALSE(log.filter("kept in the Outbox").isEmpty());
  for (const QString& l : log + Log) EXPECT_FALSE(l.contains("wrong-pw"));
  // Without a store nothing is lost either: the run reports why.
  RegisterMailClientClass(QStringLiteral("Outlook.Application"), {});
  ReleaseActiveMailClient(QStringLiteral("Outlook.Application"));
  EXPECT_TRUE(DeliverOutbox(options).Error.contains("No mail-client store is set up"));
}

}  // namespace
