/*
 * Sends bounces through TBounceProcessing on a test database and checks the count, the membership
 * and the history rows they leave. The fixture sets a limit of 5, an ignore period of 7 days and a
 * weight of 3 for hard bounces; tests that need other values set them before they bounce. The
 * clock is fixed, so the ignore period passes only when a test moves the time on. Whole
 * undeliverable reports and the manual hook of the member database are run against the same
 * counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "incoming/listreplies/BounceProcessing.h"
#include "incoming/listreplies/tests/ListRepliesFixture.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/UnsubscribeServices.h"

namespace qvt::test {
namespace {

class BouncePolicyTest : public ListRepliesTest {
protected:
  void SetUp() override {
    // The base comes first: it opens the database in which Group creates the club and installs the
    // services that read program.
    ListRepliesTest::SetUp();
    program.bounce.Options.BounceMax = 5;
    program.bounce.Options.BounceDays = 7;
    program.bounce.Options.HardBounceRatio = 3;
    group = Group("Club");
  }
  // A true result does not mean the bounce was counted, since one held back by the ignore period
  // returns true as well. The processor is built anew for each call from the settings of that
  // moment.
  bool Bounce(quint8 kind, const QString& email, bool manual = false, const QString& details = "details") {
    TBounceProcessing p(*dm, program.bounce);
    return p.ProcessBounce(kind, TSmtpAddress{"", email}, details, manual, 0);
  }
  int Member(const QString& email) {
    const int id = AddMemberWith(email);
    AddUserToGroup(*dm, true, id, group, 0, QString(), false, false, false, QString(), true, true);
    return id;
  }
  int Count(int id) { return MemberValue(id, "BounceCount"); }
  // "code/detailID" of the bounce history rows of the address, by date
  // (rows of one moment by their text).
  QStringList Rows(const QString& email) {
    std::vector<std::pair<double, QString>> rows;
    // Only bounce codes are kept, so history from adding the member or joining the group does not
    // upset the comparison.
    for (const THistory& h : History())
      if (h.Email.compare(email, Qt::CaseInsensitive) == 0 &&
          ((h.Code >= 1999 && h.Code <= 2009) || h.Code == -101 || h.Code == -103))
        rows.emplace_back(h.Date, QStringLiteral("%1/%2").arg(h.Code).arg(h.DetailID));
    // Pairs sort by date and then by text, so within one fixed moment "2000/5" comes before
    // "2003/5" whichever was written first.
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const auto& r : rows) out << r.second;
    return out;
  }
  void LaterDays(int days) { SetNow(Now() + days); }
  TDateTime Now() { return QDateTimeToDateTime(GetClock().Now()); }

  int group = 0;
};

TEST_F(BouncePolicyTest, SoftAndHardFailuresCountByTheRatioAndTheLimitRemovesTheMember) {
  const int ann = Member("ann@example.com");
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com"));
  EXPECT_EQ(Count(ann), 1);
  // Reads the current record of tblMain, so it has to follow the Count call for ann. The stored
  // value is the whole day without its time.
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblMain, "LastBounce"), std::floor(Now()));
  // Eight days lie beyond the 7-day ignore period, so the next bounce counts.
  LaterDays(8);
  EXPECT_TRUE(Bounce(bkHard, "ANN@example.com"));
  // The soft bounce gave 1 and the hard one adds 3, which makes 4. The next soft bounce brings 5,
  // and reaching the limit is enough for removal.
  EXPECT_EQ(Count(ann), 4);
  LaterDays(8);
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com"));
  EXPECT_FALSE(MemberExists(ann));
  EXPECT_TRUE(MembersOf(group).isEmpty());
  EXPECT_EQ(Rows("ann@example.com"), (QStringList{"2000/1", "1999/4", "2000/5", "2003/5"}));
}

TEST_F(BouncePolicyTest, TheIgnorePeriodHoldsBackAutomaticFailuresButNeverManualOnes) {
  const int ann = Member("ann@example.com");
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com"));
  LaterDays(6);
  EXPECT_TRUE(Bounce(bkHard, "ann@example.com"));  // within 7 days of the last counted one
  EXPECT_EQ(Count(ann), 1);
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com", true));
  EXPECT_EQ(Count(ann), 2);
  // The manual record on day 6 restarts the period. Day 12 is therefore only 6 days after it and
  // is held back, although it is 12 days after the first bounce; day 13 counts again.
  LaterDays(6);
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com"));  // the manual record counted as the last one
  EXPECT_EQ(Count(ann), 2);
  LaterDays(1);
  EXPECT_TRUE(Bounce(bkSoft, "ann@example.com"));  // 7 days after it the period is over
  EXPECT_EQ(Count(ann), 3);
  EXPECT_EQ(Rows("ann@example.com"), (QStringList{"2000/1", "2002/0", "2007/2", "2002/0", "2000/3"}));
}

TEST_F(BouncePolicyTest, RemovalByLimitOnlyWithALimitAndAlwaysForTheRemoveKind) {
  // With -1 no count leads to removal: five hard bounces of 3 reach 15, far above the usual limit
  // of 5.
  program.bounce.Options.BounceMax = -1;
  const int ann = Member("ann@example.com");
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Bounce(bkHard, "ann@example.com"));
    LaterDays(8);
  }
  EXPECT_EQ(Count(ann), 15);
  EXPECT_TRUE(Bounce(bkRemove, "ann@example.com", true));
  EXPECT_FALSE(MemberExists(ann));
  // The first five rows belong to the hard bounces and are skipped. The remove kind adds 3 as
  // well, hence 18.
  EXPECT_EQ(Rows("ann@example.com").mid(5), QStringList{"2009/18"});  // no 2003 for the remove kind

  program.bounce.Options.BounceMax = 0;
  const int bob = Member("bob@example.com");
  EXPECT_TRUE(Bounce(bkSoft, "bob@example.com"));
  EXPECT_FALSE(MemberExists(bob));
  // The 2003 row carries the limit, not the count: the count is 1 here and the limit 0.
  EXPECT_EQ(Rows("bob@example.com"), (QStringList{"2000/1", "2003/0"}));
}

TEST_F(BouncePolicyTest, IgnoredDomainsEmptyAddressesAndNonMembersReturnFalseAndChangeNothing) {
  program.bounce.Validation.IgnoreDomains = "*@ignored.example";
  const int ann = Member("ann@ignored.example");
  // Taken after the member was added, so that the history of adding it is not mistaken for a
  // bounce row.
  const size_t before = History().size();
  EXPECT_FALSE(Bounce(bkHard, "ann@ignored.example"));
  EXPECT_FALSE(Bounce(bkHard, ""));
  EXPECT_FALSE(Bounce(bkHard, "nobody@example.com"));
  EXPECT_EQ(Count(ann), 0);
  EXPECT_EQ(History().size(), before);
  // A manual record for a non-member is noted for the address; still False.
  EXPECT_FALSE(Bounce(bkSoft, "nobody@example.com", true));
  EXPECT_EQ(Rows("nobody@example.com"), QStringList{"2001/0"});
}

TEST_F(BouncePolicyTest, FixtureReportsCountAgainstTheMembersTheyName) {
  const int gone = Member("gone@example.com"), nobody = Member("nobody@example.com"),
            full = Member("full@example.com"), busy = Member("busy@example.com"), fine = Member("fine@example.com"),
            slow = Member("slow@example.org"), quota = Member("quota@example.com"), left = Member("left@example.com");
  program.bounce.Options.BounceMax = -1;
  struct Case {
    const char* file;
    std::vector<std::pair<int, int>> counts;  // member, count afterwards
  };
  // No listed member appears in two reports, so each count starts from 0 although the cases share
  // one database. An address named in a report without a failure is listed with 0.
  const Case cases[] = {
      {"postfix-failed.eml", {{gone, 3}}},
      {"postfix-delayed.eml", {{slow, 0}}},
      {"multi-recipient.eml", {{nobody, 3}, {full, 1}, {busy, 1}, {fine, 0}}},
      {"exim-format.eml", {{quota, 1}}},
      {"qmail-format.eml", {{left, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TBounceProcessing p(*dm, program.bounce);
    EXPECT_TRUE(p.ProcessUndeliverableMessage(ReadFixtureMessage(c.file)));
    for (const auto& [member, count] : c.counts) EXPECT_EQ(Count(member), count) << member;
  }
  // A report whose addresses are found nowhere else still goes by its report attachment.
  TUndeliverableMessage attached;
  attached.Subject = "Undeliverable";
  attached.ReportText = "Final-Recipient: rfc822; fine@example.com\nAction: failed\nStatus: 5.1.1\n";
  TBounceProcessing p(*dm, program.bounce);
  EXPECT_TRUE(p.ProcessUndeliverableMessage(attached));
  // The failed status 5.1.1 counts as a hard bounce, and fine was still at 0 after the reports
  // above.
  EXPECT_EQ(Count(fine), 3);
}

TEST_F(BouncePolicyTest, AnUnknownFormatIsHarvestedOnlyWhileItsSettingIsOn) {
  const int carol = Member("carol@example.com");
  TUndeliverableMessage m;
  m.Subject = "Undeliverable: December news";
  m.BodyText = "Your message to carol@example.com was not delivered.";
  m.Recipients = {"list@example.net"};
  // The text follows no known report format, so the address in its body is used only while the
  // setting is on, and then as a soft bounce of 1. The processor is built again after the setting
  // changes.
  program.bounce.Options.ProcessUnknownUndeliverableMessages = false;
  EXPECT_FALSE(TBounceProcessing(*dm, program.bounce).ProcessUndeliverableMessage(m));
  EXPECT_EQ(Count(carol), 0);
  program.bounce.Options.ProcessUnknownUndeliverableMessages = true;
  EXPECT_TRUE(TBounceProcessing(*dm, program.bounce).ProcessUndeliverableMessage(m));
  EXPECT_EQ(Count(carol), 1);
}

TEST_F(BouncePolicyTest, TheAdministratorsUndeliverableDeletionRemovesTheMemberThroughTheHook) {
  const int ann = Member("ann@example.com");
  EXPECT_TRUE(ProcessManualBounce(TSmtpAddress{"", "ann@example.com"}, 0));  // the member database's hook
  EXPECT_FALSE(MemberExists(ann));
  // The member goes at once although its count is 3 and the limit 5: this path does not wait for
  // the limit.
  EXPECT_EQ(Rows("ann@example.com"), QStringList{"2009/3"});
}

}  // namespace
}  // namespace qvt::test
