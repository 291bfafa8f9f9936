/*
 * Runs single command lines through TListMailCommands as if a given sender had mailed them, then
 * looks at the database, the queued tasks and the log for the effect. The rule behind most tests
 * is whose address a line touches: a sender's own address is changed at once, while subscribing,
 * unsubscribing or changing another address only queues a request to that address. The base
 * fixture supplies the group "Club", the word lists and the request templates, and double opt-in
 * stays off unless a test turns it on.
 */
#include <gtest/gtest.h>

#include "incoming/classify/tests/ListMailFixture.h"
#include "memberdb/MemberLookups.h"

namespace qvt::test {
namespace {

class ListMailCommandsTest : public ListMailTest {
protected:
  // Builds a new command object for each line over the shared database and settings, so a test can
  // change settings between two calls. The sender becomes ProcessAddress, the address that a line
  // naming none acts for.
  TCommandOutcome Run(const QString& line, const QString& sender, bool admin = false) {
    TListMailCommands commands(*dm, settings);
    TCommandContext c;
    c.ProcessAddress = TSmtpAddress{"", sender};
    c.FromAdministrator = admin;
    c.Date = At(2026, 12, 16);
    c.Recipient = "list@list.example";
    return commands.ProcessCommandLineEx(line, c);
  }
  bool OnVacation(const QString& email) {
    // The lookup moves tblMain to the member's row, and the field is then read from that row. The
    // && keeps the read from using whatever row is current when the address is not found.
    return LocateMemberByEmail(*dm, TSmtpAddress{"", email}, 2, true) &&
           dm->tblMain->FieldByName("Vacation")->AsBoolean();
  }
};

TEST_F(ListMailCommandsTest, ASenderSubscribesAndUnsubscribesItself) {
  EXPECT_TRUE(Run("subscribe Club", "ann@example.com").Processed);
  EXPECT_TRUE(InClub("ann@example.com"));
  // "please" and "me" are in the fixture's ignored words, so the line means the same as
  // "unsubscribe Club".
  EXPECT_TRUE(Run("please unsubscribe me Club", "ann@example.com").Processed);
  EXPECT_FALSE(InClub("ann@example.com"));
  // The address named in the line is the sender's own, in another case.
  EXPECT_TRUE(Run("join Club DAN@example.com", "dan@example.com").Processed);
  EXPECT_TRUE(InClub("dan@example.com"));
}

TEST_F(ListMailCommandsTest, ACommandForAnotherAddressOnlyAsksThatAddressToConfirm) {
  ASSERT_TRUE(Run("subscribe Club", "bob@example.com").Processed);
  ASSERT_TRUE(InClub("bob@example.com"));
  // Counted after bob's own subscription, so that only what the next command queues is measured.
  const size_t before = Tasks().size();
  // Double opt-out is off: the request goes out all the same.
  EXPECT_TRUE(Run("unsubscribe Club bob@example.com", "mallory@example.com").Processed);
  EXPECT_TRUE(InClub("bob@example.com"));
  ASSERT_EQ(Tasks().size(), before + 1);
  EXPECT_EQ(Queued().last(), "bob@example.com: Please confirm your removal");
  EXPECT_TRUE(Run("subscribe Club carol@example.com", "mallory@example.com").Processed);
  EXPECT_FALSE(InClub("carol@example.com"));
  // Until carol confirms there is not even a member row for her, and the one who wrote the line
  // gets none either.
  EXPECT_FALSE(Members().contains("carol@example.com"));
  EXPECT_EQ(Queued().last(), "carol@example.com: Please confirm");
  EXPECT_FALSE(Members().contains("mallory@example.com"));
}

TEST_F(ListMailCommandsTest, AddressChangesActForTheSenderAlone) {
  ASSERT_TRUE(Run("subscribe Club", "old@example.com").Processed);
  ASSERT_TRUE(Run("subscribe Club", "bob@example.com").Processed);
  // Another address: parked until that address confirms.
  EXPECT_TRUE(Run("change bob@example.com bobby@example.com", "mallory@example.com").Processed);
  EXPECT_TRUE(InClub("bob@example.com"));
  EXPECT_FALSE(InClub("bobby@example.com"));
  EXPECT_EQ(Queued().last(), "bob@example.com: Please confirm the change of your address");
  const QString subject = Tasks().back().Subject;
  // Keeps the real subject up to its last dash and puts 32 zeros in place of the token: a subject
  // ending in "(QVT-ID:15001-ab)" would end in "(QVT-ID:15001-" followed by the zeros and ")". The
  // request number stays valid, so a refusal can only come from the token.
  const QString forged = subject.left(subject.lastIndexOf('-') + 1) + QString(32, '0') + ")";
  // Only the token the old address received confirms.
  EXPECT_FALSE(::ProcessConfirmationReponse("Re: " + forged, QString(), TSmtpAddress{"", "mallory@example.com"}));
  EXPECT_TRUE(InClub("bob@example.com"));
  // The refused reply must not use up the request: the genuine subject still carries out the
  // change afterwards.
  EXPECT_TRUE(::ProcessConfirmationReponse("Re: " + subject, QString(), TSmtpAddress{"", "bob@example.com"}));
  EXPECT_TRUE(InClub("bobby@example.com"));
  EXPECT_FALSE(InClub("bob@example.com"));
  // A pattern is refused even though it would also cover the sender's own address.
  EXPECT_FALSE(Run("modify *@example.com x@evil.example", "old@example.com").Processed);
  EXPECT_TRUE(Run("modify old@example.com new@example.com", "old@example.com").Processed);
  EXPECT_TRUE(InClub("new@example.com"));
  EXPECT_FALSE(InClub("old@example.com"));
}

TEST_F(ListMailCommandsTest, BounceResponseAndReadCommandsRunOnlyForTheAdministrator) {
  ASSERT_TRUE(Run("subscribe Club", "bob@example.com").Processed);
  // A snapshot for comparison, since a refused command must not leave a history item either.
  const QStringList history = MemberListTest::History();
  for (const char* line : {"BounceRemove bob@example.com", "BounceHard bob@example.com", "ProcessResponse bob@example.com yes",
                           "ProcessRead bob@example.com"}) {
    const TCommandOutcome o = Run(line, "mallory@example.com");
    EXPECT_TRUE(o.Recognised) << line;
    EXPECT_FALSE(o.Processed) << line;
  }
  EXPECT_EQ(MemberListTest::History(), history);
  EXPECT_TRUE(InClub("bob@example.com"));
  // The sender is empty here, so the administrator flag alone opens the command.
  EXPECT_TRUE(Run("BounceRemove bob@example.com", "", true).Processed);
  EXPECT_FALSE(InClub("bob@example.com"));
}

TEST_F(ListMailCommandsTest, VacationSwitchesTheSendersOwnEntryOnly) {
  ASSERT_TRUE(Run("subscribe Club", "bob@example.com").Processed);
  ASSERT_TRUE(Run("subscribe Club", "ann@example.com").Processed);
  // Unlike subscribe or change, a vacation line naming someone else is not parked for confirmation
  // but simply not processed.
  EXPECT_FALSE(Run("vacation on bob@example.com", "ann@example.com").Processed);
  EXPECT_FALSE(OnVacation("bob@example.com"));
  EXPECT_TRUE(Run("vacation 14", "bob@example.com").Processed);
  EXPECT_TRUE(OnVacation("bob@example.com"));
  EXPECT_TRUE(Run("Vacation off", "bob@example.com").Processed);
  EXPECT_FALSE(OnVacation("bob@example.com"));
}

TEST_F(ListMailCommandsTest, SilentKeepsTheConfirmationTheSettingsAskFor) {
  services.settings.OptIn.SubscribeDoubleOptIn = true;
  EXPECT_TRUE(Run("subscribe SILENT Club", "ann@example.com").Processed);
  EXPECT_FALSE(InClub("ann@example.com"));
  // Compares the whole queue, so the request must go out and nothing else may go with it.
  EXPECT_EQ(Queued(), QStringList{"ann@example.com: Please confirm"});
}

TEST_F(ListMailCommandsTest, EachGroupOfAListTakesItsOwnConfirmationChoice) {
  services.settings.OptIn.SubscribeDoubleOptIn = true;
  const int open = Group("Open", [](TGroupProperties& p) { p.DoubleOptIn = 2; });  // no confirmation here
  // Both orders are run so that the choice of the first group cannot carry over to the second
  // unnoticed.
  for (const char* line : {"subscribe Club,Open", "subscribe Open, Club"}) {
    // Gives each line a sender who is not yet a member: "subscribe Club,Open" contains "Club," and
    // goes to ann, "subscribe Open, Club" does not and goes to bob.
    const QString sender = QString(line).contains("Club,") ? "ann@example.com" : "bob@example.com";
    const QStringList before = Queued();
    EXPECT_TRUE(Run(line, sender).Processed) << line;
    EXPECT_TRUE(InGroup(open, sender)) << line;
    EXPECT_FALSE(InClub(sender)) << line;
    ASSERT_EQ(Queued().size(), before.size() + 1) << line;
    EXPECT_EQ(Queued().last(), sender + ": Please confirm") << line;
  }
}

TEST_F(ListMailCommandsTest, MalformedLinesChangeNothing) {
  ASSERT_TRUE(Run("subscribe Club", "bob@example.com").Processed);
  const QStringList members = Members();
  const QStringList history = MemberListTest::History();
  const size_t tasks = Tasks().size();
  const QString longWord(5000, u'@');
  for (const QString& line : {QString(), QString("\t\r\n"), QString("\"\"unsubscribe"), QString("\x01\x02\x03"),
                              longWord, QString("unsubscribe \"") + longWord, QString("vacation maybe"),
                              QString("subscribe UID99999")}) {
    // With an empty sender there is no address to fall back on when the line itself names none.
    const TCommandOutcome o = Run(line, "");
    EXPECT_FALSE(o.Processed) << line.left(40).toStdString();
  }
  EXPECT_EQ(Members(), members);
  EXPECT_EQ(MemberListTest::History(), history);
  EXPECT_EQ(Tasks().size(), tasks);
}

TEST_F(ListMailCommandsTest, RemoteAdministrationIsRefusedUntilProvided) {
  settings.AllowRemoteAdminCommands = true;
  const TCommandOutcome o = Run("CreateGroup Chess", "admin@example.com");
  EXPECT_TRUE(o.Recognised);
  EXPECT_FALSE(o.Processed);
  EXPECT_TRUE(log.filter("the remote administration is not available").size() == 1) << log.join("\n").toStdString();
  TRemoteAdminRequest seen;
  // The hook writes to the local variable seen by reference, so it has to be removed before the
  // test ends.
  SetRemoteAdminCommandHook([&](const TRemoteAdminRequest& r) {
    seen = r;
    return true;
  });
  // The "pw:" part must be split off: the request carries "Chess" as parameter and "sesame" as
  // password, and the password must not appear in the log.
  EXPECT_TRUE(Run("CreateGroup Chess pw:sesame", "admin@example.com").Processed);
  SetRemoteAdminCommandHook({});
  EXPECT_EQ(seen.Number, 5);
  EXPECT_EQ(seen.Parameter, "Chess");
  EXPECT_EQ(seen.Password, "sesame");
  EXPECT_TRUE(log.filter("sesame").isEmpty());
}

}  // namespace
}  // namespace qvt::test
