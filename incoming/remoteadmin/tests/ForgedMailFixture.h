#pragma once

#include <QRegularExpression>

#include <algorithm>

#include "foundation/DebugLogHook.h"

#include "incoming/classify/ListMailServices.h"
#include "incoming/remoteadmin/tests/RemoteAdminFixture.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"
#include "memberdb/MemberLookups.h"

namespace qvt::test {

// The program's list-mail side over the test's database and settings.
class TFixtureListMailProgram : public TListMailProgram {
public:
  TdmML* Database() override { return dm; }
  TListMailProgramSettings Settings() override { return *settings; }
  TdmML* dm = nullptr;
  const TListMailProgramSettings* settings = nullptr;
};

// Mail from anyone on the internet: written into a mailbox of a Dovecot
// server on loopback, fetched by a retrieval run of a list account and
// carried out on the test's database through the installed list-mail,
// list-reply and remote-administration services. Double opt-in is on for
// subscribes and removals; the clock stands at 16 Dec 2026 10:00.
class ForgedMailTest : public RemoteAdminTest {
protected:
  static void SetUpTestSuite() {
    userCount = 0;
    boxes.Start(kUsers);
    server = boxes.server;
  }
  static void TearDownTestSuite() { boxes.Stop(); }
  void SetUp() override {
    RemoteAdminTest::SetUp();
    ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
    ASSERT_LT(userCount, kUsers);
    user = QStringLiteral("box%1").arg(++userCount);
    services.settings.OptIn.SubscribeDoubleOptIn = true;
    services.settings.OptIn.UnsubscribeDoubleOptIn = true;
    retrieval.dm = dm.get();
    SetRetrievalServices(&retrieval);
    listMail.dm = dm.get();
    listMail.settings = &settings;
    InstallListMailServices(&listMail);
    InstallMemberAddressLookup(*dm);
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { logLines << "[" + Tag + "] " + Text; });
  }
  void TearDown() override {
    UninstallMemberAddressLookup(*dm);
    InstallListMailServices(nullptr);
    SetRetrievalServices(nullptr);
    SetDebugLogListenerForTests({});
    if (HasFailure()) ADD_FAILURE() << logLines.mid(std::max(0, int(logLines.size()) - 150)).join("\n").toStdString();
    RemoteAdminTest::TearDown();
  }

  // A plain message to the list; a Message-ID of its own unless one is given.
  QByteArray Mail(const QString& From, const QString& Subject, const QString& Body = QStringLiteral("Sent by hand"),
                  const QByteArray& MoreHeaders = QByteArray()) {
    QByteArray headers = MoreHeaders;
    if (!headers.contains("Message-ID:")) headers += "Message-ID: <m" + QByteArray::number(++mailCount) + "@outside.example>\r\n";
    if (!headers.contains("Date:")) headers += "Date: Wed, 16 Dec 2026 09:00:00 +0000\r\n";
    return "From: " + From.toUtf8() + "\r\nTo: list@list.example\r\nSubject: " + Subject.toUtf8() + "\r\n" + headers +
           "\r\n" + Body.toUtf8() + "\r\n";
  }
  // Puts the messages into the mailbox and checks it once; false when the check failed.
  bool Deliver(const QList<QByteArray>& Messages) {
    for (const QByteArray& m : Messages) server->AddMessage(user, ++order, m);
    return Check();
  }
  bool Check() {
    TRetrievalRequest request;
    request.Account.Clear();
    request.Account.ID = 7;
    request.Account.AccountType = kPopAccount;
    request.Account.Pop = MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort());
    request.Account.AfterProcessingAction = 1;
    request.Account.UnknownMessageAction = 0;
    request.ProcessListMail = true;
    TPopRunOptions options;
    options.TimeOutMS = 10000;
    TRetrievalRun run(request, retrieval.settings, options);
    run.Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
    const bool ok = run.Run({});
    lastError = run.LastError();
    run.Close();
    return ok;
  }
  // The messages still in the mailbox (not processed).
  int Left() const { return server->MessageCount(user); }
  // The confirmation tag ("number-token") of the latest request queued to Email.
  QString TagSentTo(const QString& Email) {
    const auto tasks = Tasks();
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
      if (it->To.contains(Email, Qt::CaseInsensitive)) {
        const QRegularExpressionMatch m = QRegularExpression(R"(\(QVT-ID:(\d+-[0-9a-f]{32})\))").match(it->Subject);
        if (m.hasMatch()) return m.captured(1);
      }
    return {};
  }
  // The queued messages to Email.
  int QueuedTo(const QString& Email) {
    int n = 0;
    for (const auto& t : Tasks())
      if (t.To.contains(Email, Qt::CaseInsensitive)) ++n;
    return n;
  }

  // The remote-administration replies queued to Email.
  int RepliesTo(const QString& Email) {
    int n = 0;
    for (const auto& t : Tasks())
      if (t.To.contains(Email, Qt::CaseInsensitive) && t.Subject.startsWith("Quorvant Processing")) ++n;
    return n;
  }

  static constexpr int kUsers = 12;
  inline static TSuiteMailboxes boxes;
  inline static DovecotServer* server = nullptr;
  inline static int userCount = 0;
  QString user;
  int order = 0, mailCount = 0;
  QString lastError;
  QStringList logLines;  // the important debug-log entries
  TTestRetrievalServices retrieval;
  TFixtureListMailProgram listMail;
};

}  // namespace qvt::test
