#include "memberdb/tests/ListCommandsFixture.h"
#include "outlook/tests/MailClientFixture.h"

#include "memberdb/ListCommands.h"
#include "outlook/sync/ContactSyncActions.h"
#include "outlook/sync/tests/SyncLogFile.h"

using namespace qvt::test;

namespace {

// A member database made by the create routine and the folder store of the
// mail client, with the synchronization log in a file.
class ContactSync : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    World.SetUpWorld();
    settings.Subscribe.Validation.IgnoreDomains = "*@ignored.example";
    Commands = std::make_unique<TListCommands>(*dm, settings);
    TContactSyncSettings s;
    s.Validation = settings.Subscribe.Validation;
    Actions = std::make_unique<TContactSyncActions>(*dm, *Commands, s);
    LogName = Path("sync.log");
    LogFile = std::make_unique<TSyncLogFile>(LogName);
    NS = World.NameSpace();
    ann = Member("ann@example.com", {sports});
    ASSERT_TRUE(Position(ann));
    dm->tblMain->Edit();
    dm->tblMain->FieldByName("FullName")->SetAsString("Ann Lee");
    dm->tblMain->Post();
  }
  void TearDown() override {
    LogFile.reset();
    NS.reset();
    Actions.reset();
    Commands.reset();
    World.TearDownWorld();
    ListCommandsTest::TearDown();
  }
  QString Path(const QString& Name) { return Folder() + "/" + Name; }
  QStringList LogLines() {
    QFile f(LogName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.trimmed();
    return lines;
  }
  QString Contact(const QString& Email, const QString& FullName, const QString& Categories = QString()) {
    PMailItem c = World.Env.Contacts->CreateItem(olContactItem);
    c->SetProperty("Email1Address", Email);
    c->SetProperty("FullName", FullName);
    if (!Categories.isEmpty()) c->SetProperty("Categories", Categories);
    c->Save();
    return c->EntryID();
  }
  // The synchronization's history codes of the address, in order.
  QList<int> CodesOf(const QString& Email) {
    QList<int> codes;
    for (const QString& row : HistoryOf(Email)) {
      const int code = row.section('/', 0, 0).toInt();
      if (code >= shMemberAdded && code <= shDeleteContactFailed) codes << code;
    }
    return codes;
  }

  TMailClientWorld<TDiskMailEnv> World;
  std::unique_ptr<TListCommands> Commands;
  std::unique_ptr<TContactSyncActions> Actions;
  std::unique_ptr<TSyncLogFile> LogFile;
  TXLogFile& Log() { return LogFile->Log(); }
  QString LogName;
  PMailSession NS;
  int ann = 0;
  bool ask = true;
  const TSmtpAddress annAddress{"Ann Lee", "ann@example.com"};
};

TEST_F(ContactSync, EachActionOnSuccessLogsAndRecordsItsHistory) {
  // Member to contact, contact updated, contact deleted.
  ASSERT_TRUE(Actions->SyncAddOutlookContact(ann, World.Env.Contacts, Log(), ask, true, annAddress));
  PMailItem written;
  for (const PMailItem& i : World.Env.Contacts->Items())
    if (i->Property("Email1Address") == "ann@example.com") written = i;
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->Property("FullName"), "Ann Lee");
  EXPECT_EQ(written->Property("Categories"), "Sports");
  ASSERT_TRUE(Actions->SyncUpdateOutlookContact(*NS, written->EntryID(), ann, Log(), ask, false, annAddress));
  ASSERT_TRUE(Actions->SyncDeleteOutlookContact(*NS, written->EntryID(), annAddress, Log(), ask));
  PMailItem gone;
  EXPECT_EQ(GetItemFromEntryID(*NS, written->EntryID(), gone, false), -1);
  EXPECT_EQ(CodesOf("ann@example.com"), (QList<int>{shContactAdded, shContactUpdated, shContactDeleted}));

  // Contact to member, member updated from its contact, member deleted.
  const QString bob = Contact("bob@example.com", "Bob Berg", "Art, Chess");
  QStringList reasons, blocked;
  ASSERT_TRUE(Actions->SyncAddMember(*NS, bob, {"Bob Berg", "bob@example.com"}, Log(), reasons, blocked, ask, false,
                                     "Sports", true));
  const QList<int> bobs = MembersWith("bob@example.com");
  ASSERT_EQ(bobs.size(), 1);
  EXPECT_EQ(MembersOf(art), QList<int>{bobs[0]});
  EXPECT_EQ(MembersOf(chess), QList<int>{bobs[0]});
  EXPECT_TRUE(reasons.isEmpty() && blocked.isEmpty());
  PMailItem bobContact = NS->GetItemFromID(bob);
  bobContact->SetProperty("FullName", "Robert Berg");
  bobContact->SetProperty("Categories", "Chess");
  bobContact->Save();
  ASSERT_TRUE(Actions->SyncUpdateMember(bobs[0], *NS, bob, Log(), ask, false, "Sports", true,
                                        {"Bob Berg", "bob@example.com"}));
  EXPECT_EQ(MemberText(bobs[0], "FullName"), "Robert Berg");
  EXPECT_TRUE(MembersOf(art).isEmpty());
  EXPECT_EQ(MembersOf(chess), QList<int>{bobs[0]});
  ASSERT_TRUE(Actions->SyncDeleteMember(bobs[0], {"Robert Berg", "bob@example.com"}, Log(), ask));
  EXPECT_TRUE(MembersWith("bob@example.com").isEmpty());
  const QList<int> bobCodes = CodesOf("bob@example.com");
  for (int code : {shMemberAdded, shMemberUpdated, shMemberDeleted})
    EXPECT_TRUE(bobCodes.contains(code)) << code;

  EXPECT_EQ(LogLines(), (QStringList{"Add to Outlook: ann@example.com", "Update Outlook Contact: ann@example.com",
                                     "Delete Outlook Contact: ann@example.com", "Add to QVT: bob@example.com",
                                     "Update QVT Member: bob@example.com", "Delete QVT Member: bob@example.com"}));
  EXPECT_TRUE(World.Boxes->texts.isEmpty());
}

TEST_F(ContactSync, EachFailureIsLoggedRecordedAndAsked) {
  const QString other = Contact("someone.else@example.com", "Someone Else");
  const QString stale = NewMailEntryID();
  QStringList reasons, blocked;
  World.Answer(TMessageAnswer::Yes);
  const struct {
    std::function<bool()> Run;
    int Code;
    const char* Action;
    const char* Error;
  } cases[] = {
      {[&] { return Actions->SyncAddOutlookContact(ann + 100, World.Env.Contacts, Log(), ask, true, annAddress); },
       shAddContactFailed, "adding the Outlook contact", "Could not find member in QVT"},
      {[&] { return Actions->SyncUpdateOutlookContact(*NS, stale, ann, Log(), ask, true, annAddress); },
       shUpdateContactFailed, "updating the Outlook contact", "Could not find contact in Outlook"},
      {[&] { return Actions->SyncDeleteOutlookContact(*NS, stale, annAddress, Log(), ask); }, shDeleteContactFailed,
       "deleting the Outlook contact", "Could not find contact in Outlook"},
      {[&] { return Actions->SyncAddMember(*NS, other, annAddress, Log(), reasons, blocked, ask, false, "", false); },
       shAddMemberFailed, "adding the QVT member", "Could not identify contact in Outlook"},
      {[&] { return Actions->SyncUpdateMember(ann, *NS, other, Log(), ask, false, "", false, annAddress); },
       shUpdateMemberFailed, "updating the QVT member", "Could not identify contact in Outlook"},
      {[&] { return Actions->SyncDeleteMember(ann + 100, annAddress, Log(), ask); }, shDeleteMemberFailed,
       "deleting the QVT member", "Could not find member in QVT"},
  };
  int n = 0;
  for (const auto& c : cases) {
    EXPECT_TRUE(c.Run()) << c.Action;  // answered Yes: go on
    EXPECT_EQ(LogLines().last(), QStringLiteral("ERROR %1, ann@example.com: %2").arg(c.Action, c.Error));
    EXPECT_EQ(HistoryDetail("ann@example.com", c.Code), c.Error) << c.Action;
    ASSERT_EQ(World.Boxes->texts.size(), ++n);
    EXPECT_EQ(World.Boxes->texts.last(), QStringLiteral("An error was encountered %1, ann@example.com: \r\n\r\n%2"
                                                        "\r\n\r\nDo you want to continue synchronizing?")
                                             .arg(c.Action, c.Error));
  }
  EXPECT_TRUE(ask);
  EXPECT_TRUE(MemberExists(ann));
}

TEST_F(ContactSync, YesToAllStopsTheQuestionsAndNoStopsTheRun) {
  const QString stale = NewMailEntryID();
  World.Answer(TMessageAnswer::All);
  EXPECT_TRUE(Actions->SyncDeleteOutlookContact(*NS, stale, annAddress, Log(), ask));
  EXPECT_FALSE(ask);
  EXPECT_TRUE(Actions->SyncDeleteOutlookContact(*NS, stale, annAddress, Log(), ask));
  EXPECT_EQ(World.Boxes->texts.size(), 1);
  EXPECT_EQ(LogLines().filter("ERROR ").size(), 2);

  ask = true;
  World.Answer(TMessageAnswer::No);
  EXPECT_FALSE(Actions->SyncDeleteOutlookContact(*NS, stale, annAddress, Log(), ask));
  EXPECT_EQ(World.Boxes->texts.size(), 1);
  EXPECT_TRUE(ask);
}

TEST_F(ContactSync, RefusedContactsAreListedButIgnoredDomainsOnlyLogged) {
  Block("blocked@example.com");
  const QString ignored = Contact("x@ignored.example", "Ignored Person");
  const QString refused = Contact("blocked@example.com", "Blocked Person");
  QStringList reasons, blocked;
  EXPECT_TRUE(Actions->SyncAddMember(*NS, ignored, {"", "x@ignored.example"}, Log(), reasons, blocked, ask, false,
                                     "Sports", false));
  EXPECT_TRUE(Actions->SyncAddMember(*NS, refused, {"", "blocked@example.com"}, Log(), reasons, blocked, ask, false,
                                     "Sports", false));
  EXPECT_EQ(blocked, (QStringList{"x@ignored.example", "blocked@example.com"}));
  ASSERT_EQ(reasons.size(), 1);
  EXPECT_TRUE(reasons[0].endsWith("|blocked@example.com")) << reasons[0].toStdString();
  const QString reason = reasons[0].section('|', 0, 0);
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_FALSE(CodesOf("x@ignored.example").contains(shContactBlocked));
  EXPECT_EQ(HistoryDetail("blocked@example.com", shContactBlocked), reason);
  const QStringList lines = LogLines();
  EXPECT_TRUE(lines.contains("EMAIL BLOCKED BY RULE, x@ignored.example: Address in Ignore list"));
  EXPECT_TRUE(lines.contains("EMAIL BLOCKED BY RULE, blocked@example.com: " + reason));
  EXPECT_TRUE(MembersWith("x@ignored.example").isEmpty());
  EXPECT_TRUE(MembersWith("blocked@example.com").isEmpty());
  EXPECT_TRUE(World.Boxes->texts.isEmpty());
}

}  // namespace
