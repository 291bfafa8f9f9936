#include <gtest/gtest.h>

#include <QDir>

#include "incoming/retrieval/MessagePipeline.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "outlook/retrieval/MailClientRetrieval.h"
#include "outlook/tests/MailClientFixture.h"
#include "platform/SpecialFolders.h"

using namespace qvt::test;

namespace {

// The program's side of a run: the settings and the account list.
class TWalkServices : public TRetrievalServices {
public:
  TRetrievalSettings Settings() override { return settings; }
  bool StoreAccount(const TRetrievalAccount& Account) override {
    stored << Account;
    return true;
  }
  TRetrievalSettings settings;
  QList<TRetrievalAccount> stored;
};

// Walks of a folder of the in-memory client through the retrieval run; the
// list-mail try records what it saw and takes what Take says.
class MailClientRetrieval_ : public TOutlookTest<TMemoryMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    InstallOutlookRetrievalServices();
    Temp = QString::fromStdString(fTemp.file("tmp"));
    QDir().mkpath(Temp);
    SetSpecialFolderOverride(TSpecialFolder::Temp, Temp);
    SetRetrievalServices(&Services);
    request.Account.Clear();
    request.Account.ID = 9;
    request.Account.AccountType = kOutlookAccount;
    request.Account.OutlookFolder.Init("Personal Folders//Lists");
    request.Account.OutlookFolder.EntryID = Env.Lists->EntryID();
    request.Account.AfterProcessingAction = 1;
    request.Account.UnknownMessageAction = 0;
    request.ProcessListMail = true;
    SetListMailProcessorHook([this](TMessageState& S) {
      seen << S.Subject;
      firstRecipients << S.FirstRecipient;
      return Take ? Take(S) : true;
    });
    for (int n = 1; n <= 5; ++n) Add(QStringLiteral("M%1").arg(n));
  }
  void TearDown() override {
    SetListMailProcessorHook({});
    SetRetrievalServices(nullptr);
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    TOutlookTest::TearDown();
  }
  std::shared_ptr<TMemoryMailItem> Add(const QString& Subject, int Class = olMail) {
    auto item = std::static_pointer_cast<TMemoryMailFolder>(Env.Lists)
                    ->AddMessage({{"Subject", Subject}, {"SenderEmailAddress", "s@example.org"}, {"UnRead", "True"},
                                  {"Body", "line 1\nline 2"}},
                                 Class);
    item->RecipientList = {{"List", "list@example.net", 1}};
    return item;
  }
  bool Walk(QString* Error = nullptr) {
    TRetrievalRun run(request, Services.settings, TPopRunOptions());
    progress.clear();
    const bool ok = run.Run([this](int Number, int Count, const QString& Detail) {
      progress << QStringLiteral("%1/%2 %3").arg(Number).arg(Count).arg(Detail);
    });
    if (Error) *Error = run.LastError();
    run.Close();
    return ok;
  }
  QStringList Subjects(const PMailFolder& Folder) const {
    QStringList r;
    for (const PMailItem& i : Folder->Items()) r << i->Property("Subject");
    return r;
  }
  PMailFolder Deleted() { return NameSpace()->GetDefaultFolder(olFolderDeletedItems); }

  TempDir fTemp;
  QString Temp;
  TWalkServices Services;
  TRetrievalRequest request;
  std::function<bool(TMessageState&)> Take;
  QStringList seen, firstRecipients, progress;
};

TEST_F(MailClientRetrieval_, WalksFromTheLastItemDownWithAndWithoutTheCap) {
  request.Account.UnknownMessageAction = 0;
  Take = [](TMessageState&) { return false; };  // nothing taken: all stay
  const struct {
    int Choke;
    QStringList Order;
  } cases[] = {{0, {"M5", "M4", "M3", "M2", "M1"}},
               {1, {"M5", "M4", "M3", "M2", "M1"}},
               {3, {"M3", "M2", "M1"}},
               {9, {"M5", "M4", "M3", "M2", "M1"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Choke);
    seen.clear();
    Services.settings.ChokeDownload = c.Choke;
    ASSERT_TRUE(Walk());
    EXPECT_EQ(seen, c.Order);
    EXPECT_EQ(Env.Lists->ItemCount(), 5);
  }
  EXPECT_EQ(progress.first(), "1/5 Processing Message 1 of 5");
}

TEST_F(MailClientRetrieval_, ProcessedMessagesAreDeletedMovedOrMarkedRead) {
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen.size(), 5);
  EXPECT_EQ(Env.Lists->ItemCount(), 0);
  EXPECT_EQ(Deleted()->ItemCount(), 5);
  EXPECT_EQ(firstRecipients.first(), "list@example.net");

  for (int n = 1; n <= 3; ++n) Add(QStringLiteral("N%1").arg(n));
  request.Account.AfterProcessingAction = 2;
  request.Account.AfterProcessingFolder.EntryID = Env.Year->EntryID();
  seen.clear();
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen, QStringList({"N3", "N2", "N1"}));
  EXPECT_EQ(Env.Lists->ItemCount(), 0);
  EXPECT_EQ(Subjects(Env.Year).filter("N").size(), 3);

  // Mark as read: only unread items walk, and the total is the unread count.
  for (int n = 1; n <= 4; ++n) Add(QStringLiteral("R%1").arg(n));
  Env.Lists->Items()[1]->SetProperty("UnRead", "False");  // R2 read already
  request.Account.AfterProcessingAction = 4;
  seen.clear();
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen, QStringList({"R4", "R3", "R1"}));
  EXPECT_EQ(progress.first(), "1/3 Processing Message 1 of 3");
  for (const PMailItem& i : Env.Lists->Items()) EXPECT_EQ(i->Property("UnRead"), "False");
  seen.clear();
  ASSERT_TRUE(Walk());
  EXPECT_TRUE(seen.isEmpty());  // each message once
}

TEST_F(MailClientRetrieval_, UnknownMessagesByTheUnknownAction) {
  Take = [](TMessageState& S) { return S.Subject != "M2"; };
  request.Account.UnknownMessageAction = 2;
  request.Account.UnknownMessageMoveFolder.EntryID = Env.Old->EntryID();
  ASSERT_TRUE(Walk());
  EXPECT_EQ(Subjects(Env.Old), QStringList({"M2"}));
  // A move folder for unknown messages that is gone: they stay.
  Add("U1");
  request.Account.UnknownMessageMoveFolder.Init("Nowhere//Gone");
  Take = [](TMessageState&) { return false; };
  ASSERT_TRUE(Walk());
  EXPECT_EQ(Subjects(Env.Lists), QStringList({"U1"}));
  EXPECT_TRUE(Logged("Unknown folder: Nowhere\\Gone"));
}

TEST_F(MailClientRetrieval_, AMissingMoveFolderAnsweredYesDeletesForGoodAndNoTouchesNothing) {
  request.Account.AfterProcessingAction = 2;
  request.Account.AfterProcessingFolder.Init("Nowhere//Gone");
  Answer(TMessageAnswer::No);
  QString error;
  EXPECT_FALSE(Walk(&error));
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(Env.Lists->ItemCount(), 5);
  EXPECT_TRUE(Services.stored.isEmpty());
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].startsWith("QVT was unable to locate the folder you specified to move processed "
                                         "messages to, Nowhere\\Gone."));
  Answer(TMessageAnswer::Yes);
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen.size(), 5);
  EXPECT_EQ(Env.Lists->ItemCount(), 0);
  ASSERT_EQ(Services.stored.size(), 1);
  EXPECT_EQ(Services.stored[0].AfterProcessingAction, 1);
  EXPECT_EQ(Services.stored[0].ID, 9);
}

TEST_F(MailClientRetrieval_, IncorrectFunctionWhenMarkingReadTurnsTheAccountToDeletion) {
  request.Account.AfterProcessingAction = 4;
  for (const PMailItem& i : Env.Lists->Items())
    std::static_pointer_cast<TMemoryMailItem>(i)->UnReadFailure = "Incorrect function.";
  Answer(TMessageAnswer::Yes);
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen.size(), 5);
  EXPECT_EQ(Boxes->texts.size(), 1);  // asked once, then the account deletes
  EXPECT_EQ(Env.Lists->ItemCount(), 0);
  ASSERT_FALSE(Services.stored.isEmpty());
  EXPECT_EQ(Services.stored.last().AfterProcessingAction, 1);
}

TEST_F(MailClientRetrieval_, AFailedMarkEndsTheRunSoNoItemIsProcessedTwice) {
  request.Account.AfterProcessingAction = 4;
  std::static_pointer_cast<TMemoryMailItem>(Env.Lists->Items()[4])->UnReadFailure = "Access denied";
  QString error;
  EXPECT_FALSE(Walk(&error));
  EXPECT_EQ(seen, QStringList({"M5"}));
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].startsWith("An error was encountered marking your message as processed:"));
}

TEST_F(MailClientRetrieval_, AReportIsProcessedWithoutAFirstRecipient) {
  for (const PMailItem& i : Env.Lists->Items()) i->Delete();
  auto report = Add("Undelivered", olReport);
  report->Report = "Final-Recipient: rfc822; gone@example.com";
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen, QStringList({"Undelivered"}));
  EXPECT_EQ(firstRecipients, QStringList({""}));
}

TEST_F(MailClientRetrieval_, WithoutAnySwitchTheRunFails) {
  request.ProcessListMail = false;
  QString error;
  EXPECT_FALSE(Walk(&error));
  EXPECT_EQ(error, "No Action specified!");
}

// The default mail client's Inbox through Simple MAPI.
TEST_F(MailClientRetrieval_, SimpleMapiWalksTheInboxOnceWithThePendingDeletion) {
  request.Account.AccountType = kEmailSoftwareAccount;
  const PMailFolder inbox = NameSpace()->GetDefaultFolder(olFolderInbox);
  for (const PMailItem& i : inbox->Items()) i->Delete();
  for (int n = 1; n <= 3; ++n) {
    auto item = std::static_pointer_cast<TMemoryMailFolder>(inbox)->AddMessage(
        {{"Subject", QStringLiteral("S%1").arg(n)}, {"SenderEmailAddress", "SMTP:s@example.org"},
         {"SentOn", "Sun, 09 Mar 2014 17:05:00 +0000"}, {"UnRead", "True"}});
    item->RecipientList = {{"List", "list@example.net", 1}, {"", "copy@example.net", 2}, {"x", "no-at", 1}};
  }
  QStringList senders, cc;
  Take = [&](TMessageState& S) {
    senders << S.Sender.Email;
    cc << S.CcList.join(",");
    return S.Subject != "S2";
  };
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen, QStringList({"S1", "S2", "S3"}));
  EXPECT_EQ(senders.first(), "s@example.org");
  EXPECT_EQ(cc.first(), "copy@example.net");
  EXPECT_EQ(Subjects(inbox), QStringList({"S2"}));  // S3 deleted when no more were found
  // Mark-as-read accounts walk unread messages only and mark the processed ones.
  request.Account.AfterProcessingAction = 4;
  Take = [](TMessageState&) { return true; };
  seen.clear();
  ASSERT_TRUE(Walk());
  EXPECT_EQ(seen, QStringList({"S2"}));
  seen.clear();
  ASSERT_TRUE(Walk());
  EXPECT_TRUE(seen.isEmpty());
}

TEST(SimpleMapiDate_, FixedPlacesOrNow) {
  EXPECT_EQ(DateTimeToQDateTime(SMAPIDateOf("2014/03/09 17:05")), QDateTime(QDate(2014, 3, 9), QTime(17, 5)));
  const TDateTime before = CurrentDateTime();
  EXPECT_GE(SMAPIDateOf("09.03.2014"), before);
}

}  // namespace
