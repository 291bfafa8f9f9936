#include <functional>

#include "foundation/DateRoutines.h"
#include "memberdb/AdminDeletions.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/ListCommands.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/tests/ListCommandsFixture.h"

namespace qvt::test {
namespace {

class UnsubscribeCommandTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    Prepare(QString());
  }
  // The members and the former member of one case, their addresses after Prefix.
  void Prepare(const QString& Prefix) {
    prefix = Prefix;
    both = Member(prefix + "both@example.com", {sports, art});
    one = Member(prefix + "one@example.com", {sports});
    TRemovedDataTable removed(*dm->tblRemoved);
    ASSERT_TRUE(AddToRemovedList(removed, TSmtpAddress{"", prefix + "gone@example.com"}, QString(), QString(),
                                 rkUnsubscribed, CurrentDateTime() - 3, QString(), sports, QString(), nullptr));
    acks.clear();
    optIns.clear();
    messages.clear();
    bounces.clear();
    settings = TListCommandSettings{};
  }
  // Today's statistics of the group Sports.
  TStatsCounters SportsStatistics() {
    FlushPendingStatistics(*dm);
    return SumStatsOfLastDays(*dm, QString::number(sports), 1);
  }
  // The acknowledgements without the case's prefix.
  QStringList Acks() {
    QStringList list = acks;
    for (QString& a : list) a.remove(prefix);
    return list;
  }
  TUnsubscribeRequest Request(const QString& email, const QString& group) {
    TUnsubscribeRequest r;
    r.Group = group;
    r.Address = TSmtpAddress{"", email};
    r.SendAcknowledgement = true;
    return r;
  }
  bool Unsubscribe(const TUnsubscribeRequest& r) {
    TUnsubscribeCommand command(*dm, settings);
    const bool result = command.ProcessUnsubscribe(r);
    lastOutcome = command.LastOutcome();
    lastFailure = command.LastFailureCode();
    lastResult = command.LastProcessingResult();
    rounds = command.LastRounds();
    return result;
  }
  int both = 0, one = 0, lastOutcome = 0, lastFailure = 0, rounds = 0;
  QString lastResult, prefix;
};

// One request, and everything it leaves behind.
struct UnsubscribeCase {
  const char* name;
  const char* email;
  const char* group;
  std::function<void(TUnsubscribeRequest&, TListCommandSettings&)> adjust;
  bool result;
  int outcome;
  int failure;
  QString lastResult;  // '' when not checked
  QStringList links;  // of the address's member; "gone" when it was deleted
  QStringList history;  // rows carrying the address
  QList<int> errors;
  int removedEntries;
  QStringList acks;
};

TEST_F(UnsubscribeCommandTest, EachRequestLeavesTheMembershipHistoryErrorsRemovedListAndAcknowledgement) {
  const auto none = [](TUnsubscribeRequest&, TListCommandSettings&) {};
  const QString removedText =
      "Address not found in mailing list (Removed " + DateTimeToFriendlyText(true, false, CurrentDateTime() - 3) + ")";
  const std::vector<UnsubscribeCase> cases = {
      {"one group", "both@example.com", "Sports", none, true, ucRemovedFromGroup, 0, "", {"{A}"}, {"11008/{S}"}, {},
       1, {"REMOVED_GROUP:1:both@example.com"}},
      {"all groups", "both@example.com", "ALL", none, true, ucRemovedFromAll, 0, "", {"gone"}, {"11002/-1"}, {}, 1,
       {"REMOVED_GENERAL:1:both@example.com"}},
      {"the last group", "one@example.com", "Sports", none, true, ucRemovedFromGroup, 0, "", {"gone"},
       {"11008/{S}"}, {}, 1, {"REMOVED_GROUP:1:one@example.com"}},
      {"not in the group", "one@example.com", "Art", none, false, ucNotInGroup, 10, "Address not found in group",
       {"{S}"}, {"11003/{A}"}, {10}, 0, {"NO_EXISTS_GROUP:0:one@example.com"}},
      {"no member", "nobody@example.com", "Sports", none, false, ucNotMember, 4, "Address not found in mailing list",
       {"gone"}, {"11004/{S}"}, {4}, 0, {"NO_EXISTS_GENERAL:0:nobody@example.com"}},
      {"removed before", "gone@example.com", "Sports", none, false, ucNotMember, 4, removedText, {"gone"},
       {"11004/{S}"}, {}, 1,
       {"NO_EXISTS_GENERAL\r\n\r\nADDRESS_UNSUBSCRIBED_ON_DATE_GENERAL:0:gone@example.com"}},
      {"failed unsubscribe to the removed list", "nobody@example.com", "Sports",
       [](TUnsubscribeRequest&, TListCommandSettings& s) { s.AddFailedUnsubscribesToRemovedList = true; }, false,
       ucNotMember, 4, "", {"gone"}, {"11004/{S}"}, {4}, 1, {"NO_EXISTS_GENERAL:0:nobody@example.com"}},
      {"double opt-out", "both@example.com", "Sports",
       [](TUnsubscribeRequest& r, TListCommandSettings&) { r.DoubleOptIn = true; }, true, ucOptOutSent, 0, "",
       {"{S}", "{A}"}, {}, {}, 0, {}},
      {"a list of groups", "both@example.com", "Sports, Art", none, true, ucRemovedFromGroup, 0, "", {"gone"},
       {"11008/{S}", "11008/{A}"}, {}, 2,
       {"REMOVED_GROUP:1:both@example.com", "REMOVED_GROUP:1:both@example.com"}},
      {"the group Me is no group: all groups", "both@example.com", "me", none, true, ucRemovedFromAll, 0, "",
       {"gone"}, {"11002/-1"}, {}, 1, {"REMOVED_GENERAL:1:both@example.com"}},
      {"an unknown group refused", "both@example.com", "Chess2",
       [](TUnsubscribeRequest&, TListCommandSettings& s) { s.Subscribe.Database.WrongGroupWhenUnsubscribe = 1; },
       false, ucInvalidGroup, 8, "Invalid group specified", {"{S}", "{A}"}, {"11007/-1"}, {8}, 0,
       {"INVALID_UNSUBSCRIBE_GROUP:0:both@example.com"}},
      {"no group refused", "both@example.com", "",
       [](TUnsubscribeRequest&, TListCommandSettings& s) { s.Subscribe.Database.NoGroupWhenUnsubscribe = 1; }, false,
       ucNoGroup, 22, "No group specified", {"{S}", "{A}"}, {"11009/-1"}, {22}, 0,
       {"NO_UNSUBSCRIBE_GROUP:0:both@example.com"}},
      {"by the administrator", "both@example.com", "ALL GROUPS",
       [](TUnsubscribeRequest& r, TListCommandSettings&) { r.ByAdministrator = true; }, true, ucRemovedByAdmin, 0, "",
       {"gone"}, {"1001/-1"}, {}, 1, {"REMOVED_GENERAL:1:both@example.com"}},
  };
  int n = 0;
  for (const UnsubscribeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(QStringLiteral("c%1-").arg(++n));
    const QString email = prefix + c.email;
    TUnsubscribeRequest r = Request(email, c.group);
    c.adjust(r, settings);
    const int sportsMembers = GroupValue(sports, "MemberCount");
    const int unsubscribed = GroupValue(sports, "UnsubscribeCount"), deleted = GroupValue(sports, "DeleteCount");
    const TStatsCounters statsBefore = SportsStatistics();
    EXPECT_EQ(Unsubscribe(r), c.result);
    EXPECT_EQ(lastOutcome, c.outcome);
    EXPECT_EQ(lastFailure, c.failure);
    if (!c.lastResult.isEmpty()) {
      EXPECT_EQ(lastResult, c.lastResult);
    }
    const QList<int> ids = MembersWith(email);
    QStringList links;
    if (ids.isEmpty()) links << "gone";
    for (int id : ids)
      for (int g : LinksOf(id)) links << QString::number(g);
    EXPECT_EQ(links, Ids(c.links));
    EXPECT_EQ(HistoryWhere([&](TLORNEXTable& h) {
                return h.FieldByName("Email")->AsString() == email && h.FieldByName("UserID")->AsInteger() == 0;
              }),
              Ids(c.history));
    EXPECT_EQ(ErrorsOf(email), c.errors);
    EXPECT_EQ(RemovedCount(email), c.removedEntries);
    EXPECT_EQ(Acks(), c.acks);
    const bool leftSports = c.outcome != ucOptOutSent && c.result;
    EXPECT_EQ(GroupValue(sports, "MemberCount"), sportsMembers - (leftSports ? 1 : 0));
    EXPECT_EQ(GroupValue(sports, "UnsubscribeCount"), unsubscribed + (leftSports && !r.ByAdministrator ? 1 : 0));
    EXPECT_EQ(GroupValue(sports, "DeleteCount"), deleted + (leftSports && r.ByAdministrator ? 1 : 0));
    const TStatsCounters stats = SportsStatistics();
    EXPECT_EQ(stats.Unsubscribes, statsBefore.Unsubscribes + (leftSports && !r.ByAdministrator ? 1 : 0));
    EXPECT_EQ(stats.Deletes, statsBefore.Deletes + (leftSports && r.ByAdministrator ? 1 : 0));
  }
}

TEST_F(UnsubscribeCommandTest, DuplicatesAreRemovedOverRoundsAndTheLastRoundEndsQuietly) {
  settings.Subscribe.Database.AllowDuplicateEmailAddresses = true;
  const int first = Member("dup@example.com", {sports});
  const int second = Member("dup@example.com", {sports, art});
  EXPECT_TRUE(Unsubscribe(Request("dup@example.com", "Sports")));
  EXPECT_EQ(rounds, 3);
  EXPECT_FALSE(MemberExists(first));
  EXPECT_EQ(LinksOf(second), QList<int>{art});
  EXPECT_EQ(HistoryWhere([](TLORNEXTable& h) {
              return h.FieldByName("Email")->AsString() == "dup@example.com" &&
                     h.FieldByName("UserID")->AsInteger() == 0;
            }),
            Ids(QStringList{"11008/{S}", "11008/{S}"}));
  EXPECT_EQ(acks.size(), 2);
}

TEST_F(UnsubscribeCommandTest, AnOptOutRequestEndsTheRoundsEvenWithDuplicates) {
  settings.Subscribe.Database.AllowDuplicateEmailAddresses = true;
  Member("dup@example.com", {sports});
  Member("dup@example.com", {sports});
  TUnsubscribeRequest r = Request("dup@example.com", "Sports");
  r.DoubleOptIn = true;
  EXPECT_TRUE(Unsubscribe(r));
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(optIns.size(), 1);
  EXPECT_EQ(MembersOf(sports).size(), 4);
}

TEST_F(UnsubscribeCommandTest, ADomainRequestIsConfirmedEveryTimeAndRefusedWithoutAnAnswer) {
  struct Case {
    const char* name;
    TMessageAnswer answer;
    bool canAsk;
    bool result;
    int questions;
    int membersLeft;
    QString lastResult;
  };
  for (const Case& c : {Case{"yes", TMessageAnswer::Yes, true, true, 1, 0, ""},
                        Case{"no", TMessageAnswer::No, true, false, 1, 3, "Admin cancelled processing"},
                        Case{"nobody to ask", TMessageAnswer::Yes, false, false, 0, 3, "Admin cancelled processing"}}) {
    SCOPED_TRACE(c.name);
    const QString domain = QString(c.name).remove(' ') + ".com";
    Prepare(domain + "-");
    for (const char* e : {"a@", "b@", "c@"}) Member(e + domain, {sports});
    settings.Subscribe.UserCanBeAsked = c.canAsk;
    answer = c.answer;
    const int before = MembersOf(sports).size();
    TUnsubscribeRequest r = Request("*@" + domain, "Sports");
    r.SendAcknowledgement = false;
    EXPECT_EQ(Unsubscribe(r), c.result);
    EXPECT_EQ(messages.filter("There are 3 e-mail addresses for the domain, " + domain.left(1).toUpper() +
                              domain.mid(1)).size(),
              c.questions);
    EXPECT_EQ(MembersOf(sports).size(), before - 3 + c.membersLeft);
    if (!c.lastResult.isEmpty()) {
      EXPECT_EQ(lastResult, c.lastResult);
    }
    EXPECT_EQ(HistoryOf("*@" + domain), c.result ? QStringList{"11005/3"} : QStringList{});
    EXPECT_EQ(RemovedCount("*@" + domain), c.result ? 1 : 0);
  }
}

TEST_F(UnsubscribeCommandTest, AMalformedDomainRequestNamesNobody) {
  const int noDomain = Member("nodomain", {sports});
  for (const char* request : {"*@", "*@ ", "*@nodot", "*@bad domain.com"}) {
    SCOPED_TRACE(request);
    acks.clear();
    EXPECT_FALSE(Unsubscribe(Request(request, "Sports")));
    EXPECT_EQ(lastFailure, 4);
    EXPECT_EQ(lastResult, "Address not found in mailing list");
    EXPECT_TRUE(MemberExists(noDomain));
    EXPECT_EQ(acks, QStringList{"NO_EXISTS_DOMAIN:0:" + QString(request).trimmed()});
  }
  EXPECT_TRUE(messages.filter("Processing command").isEmpty());
  EXPECT_EQ(HistoryOf("*@nodot"), QStringList{"11006/" + QString::number(sports)});
}

TEST_F(UnsubscribeCommandTest, TheDispatcherAndTheListMailEntryReachBothCommands) {
  TListCommands commands(*dm, settings);
  TListMailCommand command;
  command.Group = "Sports";
  command.Address = TSmtpAddress{"", "new@example.com"};
  EXPECT_TRUE(commands.ProcessListMailCommand(true, command, false));
  ASSERT_EQ(MembersWith("new@example.com").size(), 1);
  EXPECT_TRUE(acks.isEmpty());
  // One flag asks for both the acknowledgement and the confirmation.
  EXPECT_TRUE(commands.ProcessListMailCommand(false, command, true));
  EXPECT_EQ(optIns.size(), 1);
  EXPECT_EQ(LinksOf(MembersWith("new@example.com").first()), QList<int>{sports});
  EXPECT_TRUE(commands.ProcessListMailCommand(false, command, false));
  EXPECT_TRUE(MembersWith("new@example.com").isEmpty());
  EXPECT_FALSE(commands.ProcessListMailCommand(false, command, false));
  EXPECT_EQ(commands.LastProcessingResult().left(33), "Address not found in mailing list");
}

TEST_F(UnsubscribeCommandTest, RemoveFromAllGroupsIsTheAdministratorsDirectRemoval) {
  TUnsubscribeCommand command(*dm, settings);
  EXPECT_TRUE(command.RemoveFromAllGroups(TSmtpAddress{"", "both@example.com"}, TQVTAddress{}, "~107", false, 2));
  EXPECT_FALSE(MemberExists(both));
  EXPECT_EQ(HistoryOf("both@example.com").filter("1001/").size(), 1);
  EXPECT_TRUE(acks.isEmpty());
  EXPECT_EQ(GroupValue(sports, "DeleteCount"), 1);
}

TEST_F(UnsubscribeCommandTest, AdministratorDeletionsWriteTheRemovalRecordsOfTheirKind) {
  struct Case {
    const char* name;
    int mode;
    bool memberGone;
    QString memberHistory;  // code of the row on the member's ID
    const char* counter;
  };
  for (const Case& c : {Case{"by the administrator", adDeleteByAdmin, true, "1001", "DeleteCount"},
                        Case{"unsubscribed", adUnsubscribe, true, "11002", "UnsubscribeCount"},
                        Case{"undeliverable", adUndeliverable, false, "", nullptr}}) {
    SCOPED_TRACE(c.name);
    Prepare(QString::number(c.mode) + "-");
    const QString email = prefix + "both@example.com";
    const int sportsCount = c.counter ? GroupValue(sports, c.counter) : 0;
    const int artCount = c.counter ? GroupValue(art, c.counter) : 0;
    TUnsubscribeCommand command(*dm, settings);
    ASSERT_TRUE(Position(both));
    EXPECT_TRUE(DeleteCurrentMemberByAdmin(*dm, command, c.mode, false));
    EXPECT_EQ(!MemberExists(both), c.memberGone);
    EXPECT_EQ(bounces, c.memberGone ? QStringList{} : QStringList{email});
    if (!c.memberGone) continue;
    EXPECT_EQ(RemovedCount(email), 1);
    EXPECT_EQ(GroupValue(sports, c.counter), sportsCount + 1);
    EXPECT_EQ(GroupValue(art, c.counter), artCount + 1);
    EXPECT_FALSE(HistoryOf(email).filter(c.memberHistory + "/").isEmpty());
    TRemovedDataTable removed(*dm->tblRemoved);
    ASSERT_TRUE(removed.LocateEmail(email, false));
    EXPECT_EQ(KindOfWasBounce(removed.CurrentRecord().WasBounce), c.mode);
  }
}

TEST_F(UnsubscribeCommandTest, AdministratorDeletionByAddressReportsInvalidAndUnknownAddresses) {
  TUnsubscribeCommand command(*dm, settings);
  messages.clear();
  EXPECT_FALSE(DeleteMemberByAddressAsAdmin(*dm, command, TSmtpAddress{"", "not an address"}, adDeleteByAdmin, false));
  EXPECT_FALSE(DeleteMemberByAddressAsAdmin(*dm, command, TSmtpAddress{"", "x@example.com"}, adDeleteByAdmin, false));
  EXPECT_EQ(messages, (QStringList{"You have not selected a valid email address",
                                   "Address could not be found in your mailing list: x@example.com"}));
  EXPECT_TRUE(DeleteMemberByAddressAsAdmin(*dm, command, TSmtpAddress{"", "one@example.com"}, adDeleteByAdmin, false));
  EXPECT_FALSE(MemberExists(one));
}

TEST_F(UnsubscribeCommandTest, WithoutTheUndeliverableServiceNothingIsRecorded) {
  SetManualBounceHook({});
  TUnsubscribeCommand command(*dm, settings);
  ASSERT_TRUE(Position(both));
  EXPECT_FALSE(DeleteCurrentMemberByAdmin(*dm, command, adUndeliverable, false));
  EXPECT_TRUE(MemberExists(both));
  EXPECT_FALSE(log.filter("the manual undeliverable report").isEmpty());
}

}  // namespace
}  // namespace qvt::test
