/*
 * Follows a double opt-in request from the member database's hook to the reply that confirms it. A
 * request stores a pending row and queues a message whose subject ends in a tag of number and
 * token; a reply with that tag runs the real list command and deletes the row. The tests alter,
 * swap and repeat tags to show what a reply is accepted on. program.carriedOut tells which
 * commands were reached, while the pending rows and the group show the outcome. The clock starts
 * at 16 Dec 2026 10:00 and moves only where a test sets it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "incoming/listreplies/DoubleOptIn.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SubscribeServices.h"
#include "messages/automated/AckTemplateFiles.h"

namespace qvt::test {
namespace {

class DoubleOptInTest : public ListRepliesTest {
protected:
  void SetUp() override {
    ListRepliesTest::SetUp();
    // These switches decide whether a request is made at all; the never-send list and the day
    // limits are in program.optIn instead.
    services.settings.OptIn.SubscribeDoubleOptIn = true;
    services.settings.OptIn.UnsubscribeDoubleOptIn = true;
    WriteMessage(GetDefaultSubDoubleOptMessageFile(), "Please confirm", "Reply to join.", false);
    WriteMessage(GetDefaultUnsubDoubleOptMessageFile(), "Please confirm your removal", "Reply to leave.", false);
    club = Group("Club");
  }
  // A subscribe request through the member database's hook, as the subscribe command makes it.
  bool Request(const QString& email, TDateTime date = 0, const QString& group = "Club") {
    // Subscribe and MemberID keep their defaults, which suits a join; the opt-out test fills its
    // own request because it needs both.
    TDoubleOptRequest r;
    r.Address = TSmtpAddress{"", email};
    r.Date = date;
    r.InsertionInfo = "~101";
    r.Language = "German";
    r.Group = group;
    return RequestDoubleOptConfirmation(r);
  }
  // The tag of the latest queued request: "number-token".
  QString LastTag() {
    const auto tasks = Tasks();
    if (tasks.empty()) return {};
    // The pattern wants two spaces, digits, 32 lower-case hex digits and the bracket at the very
    // end. The start is left open, so a subject with a prefix such as "REMINDER: " matches too. No
    // match gives an empty tag.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(  \(QVT-ID:(\d+-[0-9a-f]{32})\)$)").match(tasks.back().Subject);
    return m.hasMatch() ? m.captured(1) : QString();
  }
  // The tag goes into the subject unchecked, so that a test can pass one without a token or with a
  // number that is none.
  bool Reply(const QString& tag, const QString& from) {
    return ::ProcessConfirmationReponse("Re: Please confirm  (QVT-ID:" + tag + ")", QString(),
                                        TSmtpAddress{"", from});
  }
  int PendingRows() {
    int n = 0;
    TLORNEXTable& p = *dm->tblPending;
    // Rows hidden by a filter have to be counted too. The walk leaves the table at its end with
    // the filter off, so a caller must locate a row again before editing it.
    p.SetFiltered(false);
    for (p.First(); !p.Eof(); p.Next()) ++n;
    return n;
  }
  bool InClub(const QString& email) {
    // Email is read from the current record of tblMain, which relies on MemberExists having moved
    // to that member. The comparison is case-sensitive.
    for (int id : MembersOf(club))
      if (MemberExists(id) && dm->tblMain->FieldByName("Email")->AsString() == email) return true;
    return false;
  }

  int club = 0;
};

TEST_F(DoubleOptInTest, ARequestQueuesItsConfirmationWithNumberAndTokenAndARepeatReusesBoth) {
  ASSERT_TRUE(Request("ann@example.com"));
  const QString tag = LastTag();
  ASSERT_FALSE(tag.isEmpty()) << Tasks().back().Subject.toStdString();
  // A new database numbers its requests from 15001.
  EXPECT_TRUE(tag.startsWith("15001-"));
  EXPECT_EQ(Tasks().back().Subject, "Please confirm  (QVT-ID:" + tag + ")");
  // A repeat within the day keeps the request and sends nothing; a day later it goes again.
  EXPECT_TRUE(Request("ANN@example.com"));
  EXPECT_EQ(Tasks().size(), 1u);
  // 0.001 of a day is about 86 seconds, so the clock stands just past one full day after the first
  // request.
  SetNow(At(2026, 12, 17, 10) + 0.001);
  EXPECT_TRUE(Request("ANN@example.com"));
  EXPECT_EQ(Tasks().size(), 2u);
  EXPECT_EQ(LastTag(), tag);
  // The repeats, one of them in other letter case, went into the existing row instead of adding
  // one.
  EXPECT_EQ(PendingRows(), 1);
  ASSERT_TRUE(Request("bob@example.com"));
  EXPECT_TRUE(LastTag().startsWith("15002-"));
  // Skipping six characters, the five digits and the hyphen, leaves the bare token, which differs
  // from request to request.
  EXPECT_NE(LastTag().mid(6), tag.mid(6));
  EXPECT_FALSE(InClub("ann@example.com"));
  // The pending list's resend: the same number and token.
  EXPECT_TRUE(ResendPendingRequest(15001));
  EXPECT_EQ(LastTag(), tag);
  // The number 15009 was not issued, so there is no row to send again.
  EXPECT_FALSE(ResendPendingRequest(15009));
}

TEST_F(DoubleOptInTest, NoRequestWithoutAFileForAnUnknownGroupOrForANeverSendAddress) {
  EXPECT_FALSE(Request("ann@example.com", 0, "Nowhere"));
  program.optIn.NeverSendDomains_List = "*@blocked.example";
  EXPECT_FALSE(Request("ann@blocked.example"));
  // The last refusal comes from the switch alone; the message file stays in place.
  services.settings.OptIn.SubscribeDoubleOptIn = false;
  EXPECT_FALSE(Request("ann@example.com"));
  EXPECT_TRUE(Tasks().empty());
  EXPECT_EQ(PendingRows(), 0);
}

TEST_F(DoubleOptInTest, AReplyWithTheRightTokenSubscribesAndDeletesTheRequest) {
  ASSERT_TRUE(Request("ann@example.com"));
  const QString tag = LastTag();
  // The token decides, not the sender: a forwarded confirmation is carried out too.
  EXPECT_TRUE(Reply(tag, "ann.other@example.net"));
  EXPECT_EQ(program.carriedOut, QStringList{"subscribe ann@example.com Club"});
  EXPECT_TRUE(InClub("ann@example.com"));
  // With the row gone, the repeated reply has no request left to run. It still returns true,
  // because its number and token are right.
  EXPECT_EQ(PendingRows(), 0);
  // The same reply again: a reprocess, nothing changes.
  EXPECT_TRUE(Reply(tag, "ann@example.com"));
  EXPECT_EQ(program.carriedOut.size(), 1);
}

TEST_F(DoubleOptInTest, RepliesWithAChangedNumberOrTokenOrWithoutTokenFromAnotherAddressAreNotProcessed) {
  ASSERT_TRUE(Request("ann@example.com"));
  const QString ann = LastTag();
  ASSERT_TRUE(Request("bob@example.com"));
  const QString bob = LastTag();
  QString flipped = ann;
  // Changes one hex digit to another, so the tag keeps its form and length and fails on its value
  // alone. A last digit of 0 becomes 1, and any other becomes 0.
  flipped[flipped.size() - 1] = flipped.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  // Both requests are still pending while these are tried, so a refusal cannot come from a missing
  // row for 15001 or 15002. The number 14000 lies below the first one issued, and "abc" is no
  // number.
  const struct {
    QString tag, from;
  } refused[] = {
      {"15002-" + ann.mid(6), "ann@example.com"},  // bob's number with ann's token
      {flipped, "ann@example.com"},
      {"15001", "mallory@example.com"},
      {"15003-" + ann.mid(6), "ann@example.com"},  // beyond the numbers issued
      {"14000", "ann@example.com"},
      {"abc-" + ann.mid(6), "ann@example.com"},
  };
  for (const auto& r : refused) EXPECT_FALSE(Reply(r.tag, r.from)) << r.tag.toStdString();
  EXPECT_TRUE(program.carriedOut.isEmpty());
  EXPECT_EQ(PendingRows(), 2);
  // A tag without token, even from the request's own address: only a request
  // imported from the older format takes one, and only from its address.
  EXPECT_FALSE(Reply("15002", "Bob@Example.com"));
  EXPECT_TRUE(program.carriedOut.isEmpty());
  // EditRecord changes the current record, so the test must stop here if the row is not found. A
  // LegacyIndex other than 0 marks a row of the older format.
  ASSERT_TRUE(dm->tblPending->Locate("Index", 15002, 0));
  EditRecord(*dm->tblPending, [](TLORNEXTable& t) { t.FieldByName("LegacyIndex")->SetAsInteger(7); });
  EXPECT_FALSE(Reply("15002", "mallory@example.com"));
  EXPECT_TRUE(Reply("15002", "Bob@Example.com"));
  EXPECT_EQ(program.carriedOut, QStringList{"subscribe bob@example.com Club"});
  // A confirmed number with a wrong token is no reprocess.
  EXPECT_FALSE(Reply("15002-" + ann.mid(6), "bob@example.com"));
  // The full tag still counts as a reprocess after the bare number confirmed the request. The size
  // of 1 checked at the end shows that no second command ran.
  EXPECT_TRUE(Reply(bob, "bob@example.com"));
  // A new request over a row of the older format goes out with a token and drops the mark.
  ASSERT_TRUE(dm->tblPending->Locate("Index", 15001, 0));
  EditRecord(*dm->tblPending, [](TLORNEXTable& t) { t.FieldByName("LegacyIndex")->SetAsInteger(3); });
  // This is 25 hours after ann's first request, so the repeat is sent again instead of being kept
  // back.
  SetNow(At(2026, 12, 17, 11));
  ASSERT_TRUE(Request("ann@example.com"));
  EXPECT_FALSE(Reply("15001", "ann@example.com"));
  EXPECT_EQ(program.carriedOut.size(), 1);
}

TEST_F(DoubleOptInTest, AnOptOutConfirmationRunsTheUnsubscribeProcessing) {
  const int ann = AddMemberWith("ann@example.com");
  // The member has to be in the club first, or its absence at the end would prove nothing.
  AddUserToGroup(*dm, true, ann, club, 0, QString(), false, false, false, QString(), true, true);
  TDoubleOptRequest r;
  r.Subscribe = false;
  r.Address = TSmtpAddress{"", "ann@example.com"};
  r.Group = "Club";
  r.MemberID = ann;
  ASSERT_TRUE(RequestDoubleOptConfirmation(r));
  EXPECT_TRUE(Tasks().back().Subject.startsWith("Please confirm your removal"));
  EXPECT_TRUE(Reply(LastTag(), "ann@example.com"));
  EXPECT_EQ(program.carriedOut, QStringList{"unsubscribe ann@example.com Club"});
  EXPECT_FALSE(MembersOf(club).contains(ann));
}

TEST_F(DoubleOptInTest, OldRequestsAreDeletedAfterTheirDaysAndRemindedOnce) {
  program.optIn.OptIn.DeleteOldOptIns = 90;
  program.optIn.OptIn.RemindOldOptIns = 10;
  // On 16 Dec these requests are 106, 15 and 6 days old. With limits of 90 and 10 days the first
  // is deleted, the second is reminded and the third is left alone.
  ASSERT_TRUE(Request("old@example.com", At(2026, 9, 1)));
  ASSERT_TRUE(Request("late@example.com", At(2026, 12, 1)));
  ASSERT_TRUE(Request("new@example.com", At(2026, 12, 10)));
  const QString late = Tasks()[1].Subject;
  const size_t queued = Tasks().size();
  EXPECT_TRUE(ProcessOldDoubleOptRequests());  // the member database's hook
  EXPECT_EQ(PendingRows(), 2);
  ASSERT_EQ(Tasks().size(), queued + 1);
  EXPECT_EQ(Tasks().back().Subject, "REMINDER: " + late);
  EXPECT_TRUE(ProcessOldDoubleOptRequests());
  EXPECT_EQ(Tasks().size(), queued + 1);  // one reminder only
  // The reminder's tag confirms the request.
  EXPECT_TRUE(::ProcessConfirmationReponse("Re: " + Tasks().back().Subject, QString(),
                                           TSmtpAddress{"", "late@example.com"}));
  EXPECT_EQ(program.carriedOut, QStringList{"subscribe late@example.com Club"});
}

TEST_F(DoubleOptInTest, ZeroDaysKeepRequestsForEverAndSendNoReminders) {
  // Zero switches each rule off instead of making every request too old: this one is 714 days old
  // and stays without a reminder.
  program.optIn.OptIn.DeleteOldOptIns = 0;
  program.optIn.OptIn.RemindOldOptIns = 0;
  ASSERT_TRUE(Request("old@example.com", At(2025, 1, 1)));
  const size_t queued = Tasks().size();
  EXPECT_TRUE(ProcessOldDoubleOptRequests());
  EXPECT_EQ(PendingRows(), 1);
  EXPECT_EQ(Tasks().size(), queued);
}

TEST_F(DoubleOptInTest, TheSecretIsMadeOnceAndKeptProtectedInTheInformationFile) {
  ASSERT_TRUE(Request("ann@example.com"));
  const QString tag = LastTag();
  // The file is read after a request, when a token has already been made with the secret.
  QFile info(IncludeTrailingSlash(dm->DatabaseFolder()) + "qvt_info.ddt");
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(info.readAll());
  EXPECT_TRUE(text.contains("ConfirmationSecretX=")) << text.toStdString();
  // Neither the group nor other users may read the file that holds the secret.
  EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  info.close();
  ASSERT_TRUE(Request("ann@example.com"));
  EXPECT_EQ(LastTag(), tag);  // the same secret on the second use
}

}  // namespace
}  // namespace qvt::test
