/*
 * Checks how retrieval accounts are stored, migrated, named and managed as a list. The storage
 * tests write an ini text or save a list, load it into a TRetrievalAccounts and compare fields,
 * and some also read the raw file to see what was really stored. The naming and list tests work in
 * memory. The email software hook is state shared beyond a single test, so the fixture resets it
 * after each one.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "incoming/RetrievalAccounts.h"
#include "sending/SendingHooks.h"
#include "testsupport/TempDir.h"

namespace {

// gtest builds a new fixture for each test, so each gets its own temporary folder and no ini file
// carries over.
class RetrievalAccountsTest : public ::testing::Test {
protected:
  void TearDown() override { SetEmailSoftwareHook({}); }
  QString Path(const char* name) const { return QString::fromStdString(dir.file(name)); }
  QString File() const { return Path("Accounts.ini"); }
  // An unreadable file gives an empty string, so a check that some text is absent means something
  // only after a save or load has succeeded.
  static QString ReadText(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // gtest's fatal asserts need a void function. A failure here leaves just this helper, and the
  // calling test runs on.
  static void WriteText(const QString& file, const QByteArray& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
  }
  // Name is left unset, so the names expected from these accounts are the default ones built from
  // the host.
  static TRetrievalAccount Pop(const QString& host, const QString& password) {
    TRetrievalAccount a;
    a.Clear();
    a.AccountType = kPopAccount;
    a.Pop = MakePopSettings(host, "list", password, 4, 995);
    return a;
  }
  qvt::test::TempDir dir;
};

}  // namespace

TEST_F(RetrievalAccountsTest, FileRoundTripWithEveryFieldAndNoPasswordInTheClear) {
  TRetrievalAccounts accounts;
  TRetrievalAccount pop = Pop("pop.example.org", "pop-s3cret");
  pop.Name = "Lists";
  pop.Enabled = false;
  pop.AfterProcessingAction = 3;
  pop.AfterProcessingForwardEmail = "a@example.org, b@example.org";
  pop.UnknownMessageAction = 3;
  pop.UnknownMessageForwardEmail = "c@example.org";
  accounts.Add(pop);
  TRetrievalAccount outlook;
  outlook.Clear();
  outlook.AccountType = kOutlookAccount;
  // The three folder texts used here cover three notations. "OL:00AB~11~Mailbox//Lists" yields
  // entry ID 00AB, type 11 and the path; "Mailbox\Done" has its backslash turned into "//";
  // "Archive (EID: 99FF)" splits into path Archive and entry ID 99FF.
  outlook.OutlookFolder = StrToOutlookFolder("OL:00AB~11~Mailbox//Lists");
  outlook.AfterProcessingAction = 2;
  outlook.AfterProcessingFolder = StrToOutlookFolder("Mailbox\\Done");
  outlook.UnknownMessageMoveFolder = StrToOutlookFolder("Archive (EID: 99FF)");
  accounts.Add(outlook);
  accounts.PopMaxMessageSize = 100;
  accounts.POPShowConnectionErrors = false;
  accounts.POPDontForwardBounces = true;
  accounts.OutlookShowConnectionErrors = false;
  accounts.PopTimeOut = 12;
  accounts.MemberSendingAccount = Pop("member.example.org", "member-s3cret");
  ASSERT_TRUE(accounts.SaveToFile(File()));

  // The raw text is checked because a round trip alone would also succeed with the passwords
  // stored in the clear.
  const QString text = ReadText(File());
  EXPECT_FALSE(text.contains("pop-s3cret"));
  EXPECT_FALSE(text.contains("member-s3cret"));
  EXPECT_TRUE(text.contains("PopPasswordX="));
  EXPECT_TRUE(text.contains("Note=When manually editing this file, ensure every account has a unique ID"));

  TRetrievalAccounts loaded;
  ASSERT_TRUE(loaded.LoadFromFile(File()));
  ASSERT_EQ(loaded.Count(), 2);
  const TRetrievalAccount a = loaded.GetAccount(0);
  EXPECT_EQ(a.Name, "Lists");
  EXPECT_EQ(a.ID, pop.ID);
  EXPECT_FALSE(a.Enabled);
  EXPECT_EQ(a.GetAccountType(), kPopAccount);
  EXPECT_EQ(a.Pop, pop.Pop);
  EXPECT_EQ(a.AfterProcessingAction, 3);
  EXPECT_EQ(a.AfterProcessingForwardEmail, pop.AfterProcessingForwardEmail);
  EXPECT_EQ(a.UnknownMessageAction, 3);
  EXPECT_EQ(a.UnknownMessageForwardEmail, "c@example.org");
  const TRetrievalAccount b = loaded.GetAccount(1);
  EXPECT_EQ(b.OutlookFolder.EntryID, "00AB");
  EXPECT_EQ(b.OutlookFolder.Path, "Mailbox//Lists");
  EXPECT_EQ(b.OutlookFolder.FolderType, 11);
  EXPECT_EQ(b.AfterProcessingFolder.Path, "Mailbox//Done");
  EXPECT_EQ(b.UnknownMessageMoveFolder.EntryID, "99FF");
  EXPECT_EQ(b.UnknownMessageMoveFolder.Path, "Archive");
  // The default name shows the path separator as one backslash, although the stored path uses
  // "//".
  EXPECT_EQ(b.GetDefaultName(), "Outlook Folder: Mailbox\\Lists");
  EXPECT_EQ(loaded.PopMaxMessageSize, 100);
  EXPECT_FALSE(loaded.POPShowConnectionErrors);
  EXPECT_TRUE(loaded.POPDontForwardBounces);
  EXPECT_FALSE(loaded.OutlookShowConnectionErrors);
  // The timeout is set in seconds and answered in milliseconds: 12 becomes 12000.
  EXPECT_EQ(loaded.GetPopTimeOutMS(), 12000);
  EXPECT_EQ(loaded.MemberSendingAccount.Pop.Password, "member-s3cret");
  EXPECT_EQ(loaded.MemberSendingAccount.ID, accounts.MemberSendingAccount.ID);
}

// An account with the older PopPassword key must load unchanged. The load itself rewrites the
// file, since no save is called before the text is found gone, and the second load proves that the
// rewritten form still yields the same password.
TEST_F(RetrievalAccountsTest, PlainOlderPasswordIsReadAndStoredProtected) {
  WriteText(File(), "[Settings]\nRetrievalAccountCount=1\n[Retrieval_Account_1]\nID=77\nAccountType=2\n"
                    "PopHost=pop.example.org\nPopPassword=plain-old-pw\n");
  TRetrievalAccounts accounts;
  ASSERT_TRUE(accounts.LoadFromFile(File()));
  EXPECT_EQ(accounts.GetAccount(0).Pop.Password, "plain-old-pw");
  EXPECT_FALSE(ReadText(File()).contains("plain-old-pw"));
  TRetrievalAccounts again;
  ASSERT_TRUE(again.LoadFromFile(File()));
  EXPECT_EQ(again.GetAccount(0).Pop.Password, "plain-old-pw");
}

// The count of 1 decides what is read, so section 2 with ID 555 is ignored although it is well
// formed.
TEST_F(RetrievalAccountsTest, ZeroIDsAreDrawnOnUseWithTheSpecialOffsetsAndStaleSectionsIgnored) {
  WriteText(File(), "[Settings]\nRetrievalAccountCount=1\nPopTimeOut=3\n[Retrieval_Account_1]\nID=0\nAccountType=3\n"
                    "[Retrieval_Account_2]\nID=555\nAccountType=2\n");
  TRetrievalAccounts accounts;
  ASSERT_TRUE(accounts.LoadFromFile(File()));
  EXPECT_EQ(accounts.Count(), 1);
  EXPECT_EQ(accounts.IndexOfID(555), -1);
  // The stored timeout of 3 seconds is not used as it stands; the answer is 30 seconds.
  EXPECT_EQ(accounts.GetPopTimeOutMS(), 30000);
  EXPECT_NE(accounts.MemberSendingAccount.ID, 0);
  EXPECT_NE(accounts.AutoRespondersAccount.ID, 0);
  TRetrievalAccount first = accounts.GetAccount(0);
  // Loading keeps a list account's 0; an ID is drawn when GetID is first called. The variable is
  // separate from the list, so SetAccount has to put it back before the save can store the new ID.
  EXPECT_EQ(first.ID, 0);
  const int id = first.GetID();
  EXPECT_GE(id, 10000);
  accounts.SetAccount(0, first);
  ASSERT_TRUE(accounts.SaveToFile(File()));
  EXPECT_EQ(TMemIniFile(File()).ReadString("Retrieval_Account_1", "ID", "").toInt(), id);
  // Saving leaves the stale section in the file, where the count keeps it from being loaded.
  EXPECT_TRUE(TMemIniFile(File()).SectionExists("Retrieval_Account_2"));
}

// Without a stored limit a message above 64 MB stays on the server; a stored
// 0 still means no limit.
TEST_F(RetrievalAccountsTest, MessageSizeLimitHasADefault) {
  constexpr qint64 kDefaultBytes = qint64(64) << 20;
  TRetrievalAccounts fresh;
  // The limit is inclusive: 67108864 bytes still pass, and one byte more is too large.
  EXPECT_FALSE(fresh.IsPopMessageTooLarge(kDefaultBytes));
  EXPECT_TRUE(fresh.IsPopMessageTooLarge(kDefaultBytes + 1));
  // A missing key and a stored 0 must stay distinct: the first gives the default, the second is
  // kept as 0.
  const struct {
    const char* Text;
    int Expected;
  } cases[] = {{"[Settings]\nRetrievalAccountCount=0\n", TRetrievalAccounts::kDefaultPopMaxMessageSize},
               {"[Settings]\nRetrievalAccountCount=0\nPopMaxMessageSize=0\n", 0},
               {"[Settings]\nRetrievalAccountCount=0\nPopMaxMessageSize=10\n", 10}};
  for (const auto& c : cases) {
    WriteText(File(), c.Text);
    TRetrievalAccounts accounts;
    ASSERT_TRUE(accounts.LoadFromFile(File())) << c.Text;
    EXPECT_EQ(accounts.PopMaxMessageSize, c.Expected) << c.Text;
  }
  WriteText(Path("Settings.ini"), "[Settings]\nRetrieveMethod=2\nAfterMessageProcessing=3\n[Servers]\n"
                                  "PopServerHost=pop.example.org\n");
  TRetrievalAccounts legacy;
  ASSERT_TRUE(legacy.LoadFromLegacySettings(Path("Settings.ini")));
  EXPECT_EQ(legacy.PopMaxMessageSize, TRetrievalAccounts::kDefaultPopMaxMessageSize);
}

// A missing count and one that is not a number both make the load fail, unlike a count of 0, which
// loads as an empty list.
TEST_F(RetrievalAccountsTest, NoCountMeansNoAccounts) {
  WriteText(File(), "[Settings]\nSendingProfileCount=2\n");
  TRetrievalAccounts accounts;
  EXPECT_FALSE(accounts.LoadFromFile(File()));
  WriteText(File(), "[Settings]\nRetrievalAccountCount=many\n");
  EXPECT_FALSE(accounts.LoadFromFile(File()));
}

// The hook's answer overrides the stored type in both directions: 3 turns an Outlook account into
// an email software account, and 1 does the reverse. With no hook the stored type stands.
TEST_F(RetrievalAccountsTest, TypesNamesAndSourcesFollowTheEmailSoftware) {
  TRetrievalAccount a;
  a.AccountType = kOutlookAccount;
  a.OutlookFolder.Init("Inbox");
  SetEmailSoftwareHook([] { return 3; });
  EXPECT_EQ(a.GetAccountType(), kEmailSoftwareAccount);
  EXPECT_EQ(a.GetDefaultName(), "Outlook Express Inbox");
  SetEmailSoftwareHook([] { return 1; });
  EXPECT_EQ(a.GetAccountType(), kOutlookAccount);
  EXPECT_EQ(a.GetDefaultName(), "Outlook Inbox");
  a.AccountType = kEmailSoftwareAccount;
  EXPECT_EQ(a.GetAccountType(), kOutlookAccount);
  SetEmailSoftwareHook({});
  EXPECT_EQ(a.GetAccountType(), kEmailSoftwareAccount);
  EXPECT_EQ(a.GetDefaultName(), "Email Software Inbox");

  TRetrievalAccount p = Pop("", "x");
  EXPECT_EQ(p.GetDefaultName(), "Unspecified Pop Account");
  EXPECT_FALSE(p.IsComplete());
  p.Pop.Host = "pop.example.org";
  // Setting the name that is already the default stores an empty one. The name therefore keeps
  // following the host, as the change to pop2 shows; a stored copy would still name the old host.
  p.SetName("Pop Account on pop.example.org");
  EXPECT_TRUE(p.Name.isEmpty());
  p.Pop.Host = "pop2.example.org";
  EXPECT_EQ(p.GetName(), "Pop Account on pop2.example.org");
  EXPECT_TRUE(p.IsComplete());

  TRetrievalAccount q = Pop("pop2.example.org", "x");
  EXPECT_TRUE(TRetrievalAccount::SameSource(p, q));
  // Host and user still match here, so the password alone makes the sources differ.
  q.Pop.Password = "y";
  EXPECT_FALSE(TRetrievalAccount::SameSource(p, q));
}

TEST_F(RetrievalAccountsTest, ListOperations) {
  TRetrievalAccounts accounts;
  EXPECT_EQ(accounts.GetSummaryText(), "None");
  TRetrievalAccount a = Pop("a.example.org", "1");
  TRetrievalAccount b = Pop("b.example.org", "2");
  a.Enabled = false;
  b.Enabled = false;
  accounts.Add(a);
  accounts.Add(b);
  // Disabled accounts do not appear in the summary, so two of them read the same as an empty list.
  EXPECT_EQ(accounts.GetSummaryText(), "None");
  EXPECT_FALSE(accounts.HasEnabledPopAccount());
  accounts.SetEnabled(1, true);
  EXPECT_EQ(accounts.GetSummaryText(), "Pop Account on b.example.org");
  EXPECT_TRUE(accounts.HasEnabledPopAccount());
  accounts.SetEnabled(0, true);
  EXPECT_EQ(accounts.GetSummaryText(), "2 mailing list accounts");
  EXPECT_FALSE(accounts.MoveUp(0));
  EXPECT_FALSE(accounts.MoveDown(1));
  // The move swaps the two entries: b is now at index 0 and a at index 1, which the index-based
  // calls below rely on.
  EXPECT_TRUE(accounts.MoveDown(0));
  EXPECT_EQ(accounts.IndexOfID(a.ID), 1);
  EXPECT_EQ(accounts.IndexOfID(0), -1);

  TRetrievalAccount found;
  // FindByID also reaches the member sending account, which is outside the list; IsListAccountID
  // tells the two kinds apart.
  EXPECT_TRUE(accounts.FindByID(accounts.MemberSendingAccount.ID, found));
  EXPECT_FALSE(accounts.IsListAccountID(accounts.MemberSendingAccount.ID));
  EXPECT_TRUE(accounts.IsListAccountID(a.ID));
  EXPECT_FALSE(accounts.FindByID(987654321, found));
  TRetrievalAccount changed = b;
  changed.Pop.Host = "changed.example.org";
  QString name;
  int type = 0;
  bool enabled = false;
  ASSERT_TRUE(accounts.GetAccountInfo(b.ID, name, type, enabled));
  EXPECT_EQ(name, "Pop Account on b.example.org");
  EXPECT_TRUE(accounts.UpdateByID(b.ID, changed));
  ASSERT_TRUE(accounts.GetAccountInfo(b.ID, name, type, enabled));
  EXPECT_EQ(name, "Pop Account on changed.example.org");
  EXPECT_EQ(type, kPopAccount);
  EXPECT_FALSE(accounts.UpdateByID(987654321, changed));

  TRetrievalAccount duplicate = Pop("a.example.org", "1");
  EXPECT_TRUE(accounts.HasSameSource(duplicate));
  // Index 1 holds a itself. An account already in the list is not reported as its own duplicate,
  // while a new account with the same login is.
  EXPECT_FALSE(accounts.HasSameSource(accounts.GetAccount(1)));

  // With both accounts disabled, the new default must end up at index 0; after Clear the same call
  // has to add an account to the empty list.
  accounts.SetEnabled(0, false);
  accounts.SetEnabled(1, false);
  TRetrievalAccount replacement = Pop("new.example.org", "3");
  accounts.SetDefaultAccount(replacement);
  EXPECT_EQ(accounts.GetAccount(0).Pop.Host, "new.example.org");
  accounts.Clear();
  EXPECT_EQ(accounts.Count(), 0);
  EXPECT_FALSE(accounts.GetMemberSendingEnabled());
  accounts.SetDefaultAccount(replacement);
  EXPECT_EQ(accounts.Count(), 1);
}

TEST_F(RetrievalAccountsTest, MigrationFromOlderSettings) {
  struct Case {
    const char* settings;
    int type;
    int after;
    int unknown;
    bool memberEnabled;
  };
  // RetrieveMethod 2, 0 and 1 become POP, Outlook and email software accounts. The old action
  // numbers are remapped too: 0 and 3 become 1 for POP, and 1 becomes 4 for email software. Member
  // sending is enabled only in the first case, where its host differs from the main one; in the
  // third the folders differ just in letter case and count as the same.
  const Case cases[] = {
      {"[Settings]\nRetrieveMethod=2\nAfterMessageProcessing=0\n[Servers]\nPopServerHost=pop.example.org\n"
       "PopServerPassword=legacy-pop-pw\nPOPBadMessageAction=2\nPOPBadMessageForwardEmail=f@example.org\n"
       "AlternatePopServerHost=other.example.org\nPOPMaxMessageSize=64\n",
       kPopAccount, 1, 3, true},
      {"[Settings]\nRetrieveMethod=2\nAfterMessageProcessing=3\n[Servers]\nPopServerHost=pop.example.org\n"
       "AlternatePopServerHost=pop.example.org\n",
       kPopAccount, 1, 0, false},
      {"[Settings]\nRetrieveMethod=0\nAfterMessageProcessing=2\nMailingListFolder=Mailbox\\Lists\nMoveFolder=Mailbox\\Done\n"
       "[Member_Sending]\nMemberSendingFolder=mailbox\\lists\nDeleteUnforwardable=True\n",
       kOutlookAccount, 2, 0, false},
      {"[Settings]\nRetrieveMethod=1\nAfterMessageProcessing=1\n", kEmailSoftwareAccount, 4, 0, false},
  };
  for (const Case& c : cases) {
    const QString settings = Path("Settings.ini");
    WriteText(settings, c.settings);
    TRetrievalAccounts accounts;
    ASSERT_TRUE(accounts.LoadFromLegacySettings(settings)) << c.settings;
    ASSERT_EQ(accounts.Count(), 1);
    const TRetrievalAccount main = accounts.GetAccount(0);
    // The stored type is compared, not GetAccountType, whose answer depends on the hook.
    EXPECT_EQ(main.AccountType, c.type);
    EXPECT_EQ(main.AfterProcessingAction, c.after) << c.settings;
    EXPECT_EQ(main.UnknownMessageAction, c.unknown);
    EXPECT_EQ(accounts.MemberSendingAccount.Enabled, c.memberEnabled) << c.settings;
    EXPECT_EQ(accounts.AutoRespondersAccount.AccountType, c.type);
    EXPECT_EQ(accounts.GetPopTimeOutMS(), 30000);
  }
  TRetrievalAccounts accounts;
  // The file still holds the last case of the loop. Loading it and then the first case into the
  // same object shows that a second load replaces the earlier account's values.
  ASSERT_TRUE(accounts.LoadFromLegacySettings(Path("Settings.ini")));
  WriteText(Path("Settings.ini"), QByteArray(cases[0].settings));
  ASSERT_TRUE(accounts.LoadFromLegacySettings(Path("Settings.ini")));
  EXPECT_EQ(accounts.GetAccount(0).Pop.Password, "legacy-pop-pw");
  EXPECT_EQ(accounts.GetAccount(0).UnknownMessageForwardEmail, "f@example.org");
  EXPECT_EQ(accounts.PopMaxMessageSize, 64);
  // Migration also removes the clear password from the old settings file it reads.
  EXPECT_FALSE(ReadText(Path("Settings.ini")).contains("legacy-pop-pw"));

  WriteText(Path("Settings.ini"), "[Settings]\nRetrieveMethod=2\n");
  // A POP method with neither a host nor a processing action is not enough to migrate, whereas the
  // last case above loads without any server entry.
  EXPECT_FALSE(accounts.LoadFromLegacySettings(Path("Settings.ini")));
}
