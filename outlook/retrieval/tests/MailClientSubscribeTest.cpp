#include <gtest/gtest.h>

#include <QDir>

#include "incoming/RetrievalAccount.h"
#include "incoming/classify/ListMailServices.h"
#include "incoming/classify/tests/ListMailFixture.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "outlook/retrieval/MailClientRetrieval.h"
#include "outlook/tests/MailClientFixture.h"
#include "platform/SpecialFolders.h"

namespace qvt::test {
namespace {

// The program's list-mail side over the test's open database.
class TTestListMailProgram : public TListMailProgram {
public:
  TdmML* Database() override { return dm; }
  TListMailProgramSettings Settings() override { return *settings; }

  TdmML* dm = nullptr;
  const TListMailProgramSettings* settings = nullptr;
};

// A mail delivered into the Inbox of a mail-client store in a temporary
// folder, read by a retrieval run of a mail-client account, classified and
// carried out on a member database in a temporary folder.
class MailClientSubscribe_ : public ListMailTest {
protected:
  void SetUp() override {
    ListMailTest::SetUp();
    store.SetUpWorld();
    const QString temp = IncludeTrailingSlash(Folder()) + "tmp";
    QDir().mkpath(temp);
    SetSpecialFolderOverride(TSpecialFolder::Temp, temp);
    InstallOutlookRetrievalServices();
    listMail.dm = dm.get();
    listMail.settings = &settings;
    InstallListMailServices(&listMail);
  }
  void TearDown() override {
    InstallListMailServices(nullptr);
    SetMailClientRetrievalHook({});
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    store.TearDownWorld();
    ListMailTest::TearDown();
  }

  static QByteArray MailFrom(const QString& Name, const QString& Email, const QString& Subject) {
    return QStringLiteral("From: %1 <%2>\r\n"
                          "To: List <list@list.example>\r\n"
                          "Subject: %3\r\n"
                          "Date: Wed, 16 Dec 2026 09:00:00 +0000\r\n"
                          "Message-ID: <%2.1@example.com>\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "\r\n"
                          "Sent from my phone\r\n")
        .arg(Name, Email, Subject)
        .toUtf8();
  }
  QStringList InboxSubjects() {
    QStringList r;
    for (const PMailItem& i : store.Env.Inbox->Items()) r << i->Property("Subject");
    return r;
  }
  bool Retrieve(int AccountType) {
    TRetrievalRequest request;
    request.Account.Clear();
    request.Account.AccountType = AccountType;
    request.Account.AfterProcessingAction = 1;
    request.Account.UnknownMessageAction = 0;
    request.ProcessListMail = true;
    TRetrievalRun run(request, TRetrievalSettings(), TPopRunOptions());
    const bool ok = run.Run({});
    lastError = run.LastError();
    run.Close();
    return ok;
  }

  TMailClientWorld<TDiskMailEnv> store;
  TTestListMailProgram listMail;
  QString lastError;
};

TEST_F(MailClientSubscribe_, ASubscribeMailInTheInboxBecomesAMemberOfTheGroup) {
  const struct {
    int AccountType;
    const char* Email;
  } cases[] = {{kOutlookAccount, "ann@example.com"}, {kEmailSoftwareAccount, "dan@example.com"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AccountType);
    ASSERT_TRUE(store.Env.AddReceived(store.Env.Inbox, MailFrom("New Member", c.Email, "subscribe Club"), olMail));
    ASSERT_FALSE(InClub(c.Email));
    ASSERT_TRUE(Retrieve(c.AccountType)) << lastError.toStdString();
    EXPECT_TRUE(InClub(c.Email));
    EXPECT_EQ(Members().filter(c.Email).size(), 1);
    // The processed mail is deleted; a mail that is no command stays.
    EXPECT_FALSE(InboxSubjects().contains("subscribe Club"));
    EXPECT_TRUE(InboxSubjects().contains("Hello"));
    // Read again, nothing is left to process twice.
    ASSERT_TRUE(Retrieve(c.AccountType)) << lastError.toStdString();
    EXPECT_EQ(Members().filter(c.Email).size(), 1);
  }
  EXPECT_FALSE(InClub("anna@example.org"));
}

TEST_F(MailClientSubscribe_, AnUnsubscribeMailFromTheFolderRemovesTheMember) {
  store.Env.AddReceived(store.Env.Inbox, MailFrom("Ann", "ann@example.com", "subscribe Club"), olMail);
  ASSERT_TRUE(Retrieve(kOutlookAccount));
  ASSERT_TRUE(InClub("ann@example.com"));
  store.Env.AddReceived(store.Env.Inbox, MailFrom("Ann", "ann@example.com", "unsubscribe Club"), olMail);
  ASSERT_TRUE(Retrieve(kOutlookAccount)) << lastError.toStdString();
  EXPECT_FALSE(InClub("ann@example.com"));
  EXPECT_FALSE(InboxSubjects().contains("unsubscribe Club"));
}

}  // namespace
}  // namespace qvt::test
