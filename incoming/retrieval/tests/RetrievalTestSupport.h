#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "foundation/ServerSettings.h"
#include "incoming/Pop3Client.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

// A message for the maildir: headers, a blank line and the body, CR LF.
inline QByteArray MailText(const QString& Subject, const QByteArray& Body = "Text of the message.\r\n",
                           const QByteArray& From = "Sender <sender@example.org>",
                           const QByteArray& MoreHeaders = QByteArray()) {
  QByteArray m = "From: " + From + "\r\nTo: list@example.net\r\nSubject: " + Subject.toUtf8() +
                 "\r\nDate: Tue, 15 Dec 2026 09:00:00 +0000\r\nMessage-ID: <" +
                 QByteArray::number(qHash(Subject)) + "@example.org>\r\n" + MoreHeaders;
  return m + "\r\n" + Body;
}

// The program's services for a retrieval run in a test.
class TTestRetrievalServices : public TRetrievalServices {
public:
  TdmML* Database() override { return dm; }
  TRetrievalSettings Settings() override { return settings; }
  TdmML* dm = nullptr;
  TRetrievalSettings settings;
};

// The Dovecot server a test suite shares: Users mailboxes "box1" ... with
// the password "pw-" + the name; each test takes a mailbox of its own.
struct TSuiteMailboxes {
  TestCertificateAuthority* authority = nullptr;
  DovecotServer* server = nullptr;
  void Start(int Users) {
    authority = new TestCertificateAuthority();
    server = new DovecotServer(*authority);
    for (int n = 1; n <= Users; ++n) server->AddUser(QStringLiteral("box%1").arg(n), QStringLiteral("pw-box%1").arg(n));
  }
  void Stop() {
    delete server;
    delete authority;
    server = nullptr;
    authority = nullptr;
  }
};

// A database, the automated senders and a Dovecot server with one fresh
// mailbox per test; the list-mail try is the test's classifier.
class RetrievalTest : public AutomatedMessagesTest {
protected:
  static void SetUpTestSuite() {
    userCount = 0;
    boxes.Start(kUsers);
    authority = boxes.authority;
    server = boxes.server;
  }
  static void TearDownTestSuite() { boxes.Stop(); }
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
    ASSERT_LT(userCount, kUsers);
    user = QStringLiteral("box%1").arg(++userCount);
    retrieval.dm = dm.get();
    SetRetrievalServices(&retrieval);
    request.Account.Clear();
    request.Account.ID = 7;
    request.Account.AccountType = kPopAccount;
    request.Account.Pop = MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort());
    request.Account.AfterProcessingAction = 1;
    request.Account.UnknownMessageAction = 0;
    request.ProcessListMail = true;
    options.TimeOutMS = 10000;
    SetListMailProcessorHook([this](TMessageState& S) {
      seen << S.Subject;
      if (classify) return classify(S);
      return S.Subject.contains(QStringLiteral("process"));
    });
  }
  void TearDown() override {
    SetListMailProcessorHook({});
    SetRetrievalServices(nullptr);
    if (HasFailure()) ADD_FAILURE() << server->LogText().toStdString();
    AutomatedMessagesTest::TearDown();
  }
  void Add(int Order, const QByteArray& Message) { server->AddMessage(user, Order, Message); }
  // Runs the account once; the run is kept for inspection.
  bool RunOnce(const std::function<void(TRetrievalRun&)>& Prepare = {}) {
    run = std::make_unique<TRetrievalRun>(request, retrieval.settings, options);
    run->Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
    if (Prepare) Prepare(*run);
    const bool ok = run->Run({});
    return ok;
  }
  // The rows of the processing-error log: e-mail, action, group and details.
  QStringList ErrorRows() {
    QStringList rows;
    TLORNEXTable& t = *dm->tblErrors;
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
      rows << t.FieldByName("Email")->AsString() + " | " + t.FieldByName("Action")->AsString() + " | " +
                  t.FieldByName("Group")->AsString() + " | " + t.FieldByName("Details")->AsString();
    return rows;
  }

  static constexpr int kUsers = 40;
  inline static TSuiteMailboxes boxes;
  inline static TestCertificateAuthority* authority = nullptr;
  inline static DovecotServer* server = nullptr;
  inline static int userCount = 0;
  QString user;
  TTestRetrievalServices retrieval;
  TRetrievalRequest request;
  TPopRunOptions options;
  std::function<bool(TMessageState&)> classify;
  QStringList seen;  // subjects the classifier was given, in order
  std::unique_ptr<TRetrievalRun> run;
};

}  // namespace qvt::test
