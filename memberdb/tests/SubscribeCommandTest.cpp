/*
 * Sends subscription requests through the subscribe command and compares the return value with
 * what is left behind: members, group links, history rows, processing errors, acknowledgements and
 * questions. A test usually takes a plain request, alters it or the settings, runs it, then reads
 * the database back by address. The outcome, failure code and result text of the latest request
 * are kept in the fixture, so they must be checked before the next one runs. Questions are
 * answered from fixture values that have to be set beforehand. The last test uses its own
 * databases in a folder, to follow the example member across closing and reopening.
 */
#include <QDateTime>

#include <functional>

#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/ExampleMember.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/SubscribeCommand.h"
#include "memberdb/tests/FreshHomeFixture.h"
#include "memberdb/tests/SubscribeFixture.h"

namespace qvt::test {
namespace {

// The starting state the tests count from: an open group, a second one, a locked one, one blocking
// rule per kind of refusal, and two existing members. Changing it shifts expected histories and
// hit counts further down.
class SubscribeCommandTest : public SubscribeTest {
protected:
  void SetUp() override {
    SubscribeTest::SetUp();
    sports = Group("Sports");
    art = Group("Art");
    chess = Group("Chess");
    // The locked-group cases rest on this, so setup stops here if the lock was not newly set.
    ASSERT_EQ(SetGroupLocked(*dm, "Chess", true), gfChanged);
    services.Blocking.BlockedAddresses.Add("spamword");
    services.Blocking.BlockedCountries.Add("Atlantis");
    // With 1 a former unsubscriber is refused with outcome 9012. The test of restored details sets
    // 0 to let such addresses back in.
    services.Blocking.UnsubscriberBlocking = 1;
    services.Blocking.BlockUndeliverables = true;
    services.Blocking.BlockInvalidTlds = true;
    services.Blocking.AcknowledgementsForBlockedAddresses = 2;
    Block("blocked@example.com");
    Block("*@blockeddomain.com");
    // Two removal reasons for two refusals: the first address gives failure 9, the second failure
    // 17. The second one was removed without a group, hence -1.
    Removed("gone@example.com", rkUnsubscribed, sports);
    Removed("bounced@example.com", rkUndeliverable, -1);
    // Both members exist before any request, so "already in the group" and "already a member" can
    // be told apart: one is in Sports, the other only in Art.
    old = Member("old@example.com", sports);
    elsewhere = Member("elsewhere@example.com", art);
    settings.Validation.CheckAddressesValid = true;
  }
  int Member(const QString& email, int group) {
    const int id = AddMember(email);
    EXPECT_EQ(AddUserToGroup(*dm, false, id, group, 0, QString(), false, false, false, QString(), true, true), mrDone);
    return id;
  }
  // A request that succeeds for a new address under the fixture's settings, so a test needs to
  // change just the field it is about. HistoryMode 2 is chosen because refusals then write a
  // history row too.
  TSubscribeRequest Request(const QString& email, const QString& group = "Sports") {
    TSubscribeRequest r;
    r.Group = group;
    r.Address = TSmtpAddress{"Pat Doe", email};
    r.SendAcknowledgement = true;
    r.HistoryMode = 2;
    return r;
  }
  bool Subscribe(const TSubscribeRequest& r) {
    // A new command for each request, so nothing is carried over inside it. Its results are copied
    // to the fixture because the command is gone when this returns.
    TSubscribeCommand command(*dm, settings);
    const bool result = command.ProcessSubscribe(r);
    lastOutcome = command.LastOutcome();
    lastFailure = command.LastFailureCode();
    lastResult = command.LastProcessingResult();
    return result;
  }
  // The names of the groups of the members with the address.
  QStringList GroupsOf(const QString& email) {
    // An address can have several members; their links are then joined into one list in member
    // order. A group missing from services.Groups appears as its number, so a mismatch still shows
    // which group it was.
    QStringList names;
    for (int id : MembersWith(email))
      for (int g : LinksOf(id)) names << services.Groups.value(g, QString::number(g));
    return names;
  }
  // "{S}", "{A}", "{C}" become the group IDs.
  QStringList Ids(QStringList rows) {
    // Changes its own copy, so the expected rows of a case stay as written. With Sports as group
    // 1, "1011/{S}" would become "1011/1".
    for (QString& r : rows)
      r.replace("{S}", QString::number(sports)).replace("{G}", QString::number(general)).replace("{A}", QString::number(art)).replace("{C}", QString::number(chess));
    return rows;
  }

  TSubscribeSettings settings;
  // The group and member IDs are filled in by SetUp, except general: it stays 0 until the first
  // test looks up the default group, so "{G}" is of use only after that.
  int sports = 0, art = 0, chess = 0, general = 0, old = 0, elsewhere = 0;
  int lastOutcome = 0, lastFailure = 0;
  QString lastResult;
};

// Every outcome of the command, each with the records it leaves.
TEST_F(SubscribeCommandTest, EachRequestLeavesTheRecordsOfItsOutcome) {
  // One request and everything it should leave. Result true does not mean that a member exists: a
  // sent double opt-in returns true with outcome 7000, yet leaves no group, history row or
  // acknowledgement.
  struct Case {
    const char* Name;
    const char* Email;
    // Gets the fixture as well as the request and settings, because the approval answer and the
    // success of the opt-in mail are kept there.
    std::function<void(TSubscribeRequest&, TSubscribeSettings&, SubscribeCommandTest&)> Prepare;
    bool Result;
    // Not necessarily the code in the history row. A member already in the group gives outcome
    // 9007 while the row says 9006.
    int Outcome;
    int Failure;
    QStringList Groups;  // of the address's members afterwards
    // Written as code/group. The group is -1 where none was settled, as in "9009/-1" for an
    // unknown name, while a locked group is known and gives "9010/{C}".
    QStringList History;  // rows of the address written by this request
    QList<int> Errors;  // failure codes of its processing errors
    QStringList Acks;  // key:success
  };
  const auto none = [](TSubscribeRequest&, TSubscribeSettings&, SubscribeCommandTest&) {};
  // Each address is used by one row only. Groups and errors are read back in full, so a second
  // request for the same address would also see the records of the first.
  const Case cases[] = {
      {"added", "new@example.com", none, true, 9013, 0, {"Sports"}, {"1011/{S}"}, {}, {"ADDED_GROUP:1"}},
      {"added to the default group", "nogroup@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.Group.clear(); }, true, 9013, 0,
       {"General"}, {"1011/{G}"}, {}, {"ADDED_GENERAL:1"}},
      {"double opt-in sent", "optin@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.DoubleOptIn = true; }, true, 7000, 0,
       {}, {}, {}, {}},
      {"double opt-in not sent", "optfail@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest& t) {
         r.DoubleOptIn = true;
         // The opt-in mail fails, and the request ends as an error: outcome -112, with failure
         // code 0 in both the result and the error record.
         t.optInSent = false;
       },
       false, -112, 0, {}, {"-112/0"}, {0}, {"UNEXPECTED_ERROR_OCCURED:0"}},
      {"already in the group", "old@example.com", none, false, 9007, 19, {"Sports"}, {"9006/{S}"}, {},
       {"ALREADY_EXISTS_GROUP:0"}},
      {"already a member, one group each", "elsewhere@example.com",
       [](TSubscribeRequest&, TSubscribeSettings& s, SubscribeCommandTest&) {
         // Without support for several groups, membership in Art is enough to refuse Sports. The
         // row then carries -1 instead of the group asked for, and the failure is 23, not 19.
         s.Database.MultipleCategorySupport = false;
       },
       false, 9017, 23, {"Art"}, {"9006/-1"}, {}, {"ALREADY_EXISTS_GENERAL:0"}},
      {"unknown group refused", "nowhere@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) {
         r.Group = "Nowhere";
         // Action 1 refuses the request; without it an unknown group could be replaced or created,
         // as the test of group actions shows.
         r.WrongGroupAction = 1;
       },
       false, 9009, 3, {}, {"9009/-1"}, {3}, {"INVALID_SUBSCRIBE_GROUP:0"}},
      {"no group refused", "nogroup2@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) {
         r.Group.clear();
         r.NoGroupAction = 1;
       },
       false, 9016, 21, {}, {"9016/-1"}, {21}, {"NO_SUBSCRIBE_GROUP:0"}},
      {"locked group", "locked@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.Group = "Chess"; }, false, 9010, 12,
       {}, {"9010/{C}"}, {12}, {"SUBSCRIBE_LOCKED_GROUP:0"}},
      {"locked group allowed", "lockedok@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) {
         r.Group = "Chess";
         // Lifts the lock for this request only: the same group that gave failure 12 one row
         // earlier is now joined.
         r.AllowLockedGroup = true;
       },
       true, 9013, 0, {"Chess"}, {"1011/{C}"}, {}, {"ADDED_GROUP:1"}},
      {"approval refused", "refused@example.com",
       [](TSubscribeRequest&, TSubscribeSettings& s, SubscribeCommandTest& t) {
         s.Database.ConfirmAllSubscribes = true;
         t.answer = TMessageAnswer::No;
       },
       false, 9011, 15, {}, {"9011/{S}"}, {15}, {"SUBSCRIBE_ADMIN_BLOCKED:0"}},
      {"approval given", "approved@example.com",
       [](TSubscribeRequest&, TSubscribeSettings& s, SubscribeCommandTest& t) {
         s.Database.ConfirmAllSubscribes = true;
         t.answer = TMessageAnswer::Yes;
       },
       true, 9013, 0, {"Sports"}, {"1011/{S}"}, {}, {"ADDED_GROUP:1"}},
      {"approval with nobody to ask", "unattended@example.com",
       [](TSubscribeRequest&, TSubscribeSettings& s, SubscribeCommandTest& t) {
         s.Database.ConfirmAllSubscribes = true;
         s.UserCanBeAsked = false;
         // The prepared answer is Yes on purpose. The request still ends like a refusal, with
         // failure 15, which shows that the answer was not used when nobody can be asked.
         t.answer = TMessageAnswer::Yes;
       },
       false, 9011, 15, {}, {"9011/{S}"}, {15}, {"SUBSCRIBE_ADMIN_BLOCKED:0"}},
      {"blocked text", "spamword@example.com", none, false, 9005, 14, {}, {"9005/{S}"}, {14}, {}},
      {"blocked address", "blocked@example.com", none, false, 9004, 7, {}, {"9004/{S}"}, {7},
       {"EMAIL_INVALID_BLOCKED_ADDRESS:0"}},
      {"former unsubscriber", "gone@example.com", none, false, 9012, 9, {}, {"9012/{S}"}, {9},
       {"BLOCKED_DUE_TO_UNSUBSCIBE:0"}},
      {"blocked country", "country@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.Details.Country = "Atlantis"; },
       false, 9002, 11, {}, {"9002/{S}"}, {11}, {"EMAIL_INVALID_BLOCKED_COUNTRY:0"}},
      {"blocked domain", "someone@blockeddomain.com", none, false, 9003, 16, {}, {"9003/{S}"}, {16},
       {"EMAIL_INVALID_BLOCKED_DOMAIN:0"}},
      {"undeliverable", "bounced@example.com", none, false, 9014, 17, {}, {"9014/{S}"}, {17}, {}},
      {"unknown top-level domain", "tld@example.notld", none, false, 9015, 20, {}, {"9015/{S}"}, {20}, {}},
      {"invalid address", "invalid.example.com", none, false, 9008, 6, {}, {"9008/{S}"}, {6}, {}},
      {"checks skipped", "blocked2@blockeddomain.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.SkipChecks = true; }, true, 9013, 0,
       {"Sports"}, {"1011/{S}"}, {}, {"ADDED_GROUP:1"}},
      {"history only for a success", "quiet1@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) {
         r.Group = "Nowhere";
         r.WrongGroupAction = 1;
         // Mode 1 drops the history row of a refusal, but the processing error 3 and the
         // acknowledgement remain.
         r.HistoryMode = 1;
       },
       false, 9009, 3, {}, {}, {3}, {"INVALID_SUBSCRIBE_GROUP:0"}},
      {"no outcome history", "quiet0@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) {
         r.Group = "Chess";
         // Mode 0 also leaves out the refusal's row, and the error 12 is still recorded. The row
         // for a successful subscription does not depend on the mode, as the last case shows.
         r.HistoryMode = 0;
         r.SendAcknowledgement = false;
       },
       false, 9010, 12, {}, {}, {12}, {}},
      {"success under history mode 0", "quiet2@example.com",
       [](TSubscribeRequest& r, TSubscribeSettings&, SubscribeCommandTest&) { r.HistoryMode = 0; }, true, 9013, 0,
       {"Sports"}, {"1011/{S}"}, {}, {"ADDED_GROUP:1"}},
  };
  // Has to come before the loop: Ids needs the number for "{G}", and GroupsOf needs the name to
  // report "General".
  general = GetDefaultGroupID(*dm);
  services.Groups[general] = "General";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cases change the settings in place, so they are put back at the end of the pass. The checks
    // in between are EXPECTs, which let a failing case reach that point.
    const TSubscribeSettings saved = settings;
    TSubscribeRequest r = Request(c.Email);
    acks.clear();
    // Reset here because the failed opt-in case turns it off. The approval answer is not reset, so
    // a case that leads to the question has to set its own.
    optInSent = true;
    // Runs after the defaults are in place, so that what a case sets wins.
    c.Prepare(r, settings, *this);
    const QStringList historyBefore = HistoryOf(c.Email);
    EXPECT_EQ(Subscribe(r), c.Result);
    EXPECT_EQ(lastOutcome, c.Outcome);
    EXPECT_EQ(lastFailure, c.Failure);
    // The text must match the failure code, and this holds for code 0 of the failed opt-in too. A
    // success is not compared.
    if (!c.Result) {
      EXPECT_EQ(lastResult, GetFailureCodeText(c.Failure));
    }
    EXPECT_EQ(GroupsOf(c.Email), c.Groups);
    const QStringList written = HistoryOf(c.Email).mid(historyBefore.size());
    EXPECT_EQ(written, Ids(c.History));
    EXPECT_EQ(ErrorsOf(c.Email), c.Errors);
    QStringList keys;
    // Keeps the first two parts, key and success, and drops whatever follows a second colon.
    for (const QString& a : acks) keys << a.section(':', 0, 1);
    EXPECT_EQ(keys, c.Acks);
    settings = saved;
  }
  // The records of the refusals changed nothing of the members there before.
  EXPECT_EQ(LinksOf(old), QList<int>{sports});
  EXPECT_EQ(LinksOf(elsewhere), QList<int>{art});
  EXPECT_EQ(HitCount("blocked@example.com"), 1);
  // Two addresses of this domain were tried, but the count is 1: the request that skipped the
  // checks did not touch the blocking entry.
  EXPECT_EQ(HitCount("*@blockeddomain.com"), 1);
  // A failed sending is listed as well, so this records attempts, not mails that went out.
  EXPECT_EQ(optIns, QStringList({"Sports:optin@example.com:", "Sports:optfail@example.com:"}));
  EXPECT_TRUE(welcomes.contains("Sports:new@example.com"));
  EXPECT_TRUE(welcomes.contains("General:nogroup@example.com"));
  // The approval question names the person and the group; with nobody to ask it is not shown.
  EXPECT_EQ(messages.filter("is attempting to join the group").size(), 2);
  EXPECT_TRUE(messages.contains("Pat Doe (refused@example.com) is attempting to join the group, Sports.\n\nDo you want "
                                "to allow this?"));
}

TEST_F(SubscribeCommandTest, BadRequestsWriteOnlyTheirRecords) {
  // Taken after SetUp, so equal counts at the end mean that none of the three bad requests added a
  // member or a link.
  const int members = dm->tblMain->RecordCount(), links = dm->tblLinks->RecordCount();
  TSubscribeRequest empty = Request("");
  EXPECT_FALSE(Subscribe(empty));
  EXPECT_EQ(lastResult, "Not Added: Invalid E-mail Address");
  // The address belongs to a member of Sports. The refusal may add a row and an error for it, but
  // must leave its link alone.
  TSubscribeRequest unknown = Request("old@example.com", "Nowhere");
  unknown.WrongGroupAction = 1;
  EXPECT_FALSE(Subscribe(unknown));
  EXPECT_EQ(lastOutcome, 9009);
  EXPECT_FALSE(Subscribe(Request("blocked@example.com")));
  EXPECT_EQ(dm->tblMain->RecordCount(), members);
  EXPECT_EQ(dm->tblLinks->RecordCount(), links);
  EXPECT_EQ(LinksOf(old), QList<int>{sports});
  // The first row comes from SetUp, the second from the refused group.
  EXPECT_EQ(HistoryOf("old@example.com"), Ids({"1011/{S}", "9009/-1"}));
  EXPECT_EQ(ErrorsOf("old@example.com"), QList<int>{3});
  EXPECT_EQ(ErrorsOf("blocked@example.com"), QList<int>{7});

  // An address of an ignored domain: nothing at all.
  settings.Validation.IgnoreDomains = "*@quiet.org";
  // Counts the whole table, so a row written under some other address would be noticed too.
  const int history = dm->tblHistory->RecordCount();
  EXPECT_FALSE(Subscribe(Request("someone@quiet.org")));
  EXPECT_TRUE(lastResult.isEmpty());
  EXPECT_EQ(dm->tblHistory->RecordCount(), history);
  EXPECT_TRUE(MembersWith("someone@quiet.org").isEmpty());
  EXPECT_TRUE(ErrorsOf("someone@quiet.org").isEmpty());
  TSubscribeRequest skipped = Request("someone@quiet.org");
  // Skipping the checks also skips the ignored domains, so the same address is now added.
  skipped.SkipChecks = true;
  EXPECT_TRUE(Subscribe(skipped));
}

TEST_F(SubscribeCommandTest, AListOfGroupsRunsOncePerName) {
  // The blank before "Art" is trimmed and the empty names after it are dropped. Treated as a
  // missing group, they would have added the default group to the list.
  EXPECT_TRUE(Subscribe(Request("list@example.com", "Sports, Art,,")));
  EXPECT_EQ(GroupsOf("list@example.com"), QStringList({"Sports", "Art"}));
  // The second name finds the member that the first one created and adds a link to it.
  EXPECT_EQ(MembersWith("list@example.com").size(), 1);

  TSubscribeRequest partly = Request("partly@example.com", "Nowhere,Art");
  partly.WrongGroupAction = 1;
  // One group joined is enough for true, even though the first name was refused and has its own
  // history row.
  EXPECT_TRUE(Subscribe(partly));
  EXPECT_EQ(GroupsOf("partly@example.com"), QStringList{"Art"});
  EXPECT_EQ(HistoryOf("partly@example.com"), Ids({"9009/-1", "1011/{A}"}));

  TSubscribeRequest neither = Request("neither@example.com", "Nowhere, Chess");
  neither.WrongGroupAction = 1;
  EXPECT_FALSE(Subscribe(neither));
  // Both names are tried although the first fails, and the errors follow the order of the list: 3
  // for the unknown group, 12 for the locked one.
  EXPECT_EQ(ErrorsOf("neither@example.com"), QList<int>({3, 12}));

  // With duplicates allowed an import appends a member for the first group
  // only; the later groups join that member.
  settings.Database.AllowDuplicateEmailAddresses = true;
  // The permission is held in two places, the command's settings and the member record services.
  // The services are not part of this fixture's settings, so the flag is turned off again at the
  // end.
  MemberRecordServices().AllowDuplicateEmailAddresses = true;
  TSubscribeRequest import = Request("old@example.com", "Art,Sports");
  import.DirectEntry = true;
  EXPECT_TRUE(Subscribe(import));
  const QList<int> ids = MembersWith("old@example.com");
  ASSERT_EQ(ids.size(), 2);
  // The old member keeps its single link. Its being in Sports already does not stop the import,
  // because the second group goes to the member just appended.
  EXPECT_EQ(LinksOf(ids[0]), QList<int>{sports});
  EXPECT_EQ(LinksOf(ids[1]), QList<int>({art, sports}));
  MemberRecordServices().AllowDuplicateEmailAddresses = false;
}

TEST_F(SubscribeCommandTest, GroupActionsForAnUnknownOrMissingGroup) {
  // As the rows show, action 0 takes the default group, 1 refuses, 2 asks and 3 creates the named
  // group. With no name there is nothing to create, so 3 asks instead. "ALL", "All Groups", an
  // address or an invalid name is refused without a question, whatever the chooser would have
  // answered.
  struct Case {
    const char* Group;
    int Action;  // the request's action; -1 the setting's
    int Setting;
    const char* Chosen;  // the chooser's answer; '' cancelled
    bool CanAsk;
    const char* Joined;  // '' refused
    int Questions;
  } cases[] = {
      // A named group that is not there.
      {"Nowhere", 0, 2, "", true, "General", 0},
      {"Nowhere", 1, 2, "Art", true, "", 0},
      {"Nowhere", 2, 2, "Art", true, "Art", 1},
      {"Nowhere", 2, 2, "", true, "", 1},
      {"Nowhere", 2, 2, "Art", false, "", 0},
      {"ALL", 2, 2, "Art", true, "", 0},
      {"x@example.com", 2, 2, "Art", true, "", 0},
      {"Poetry", 3, 2, "", true, "Poetry", 0},
      {"Free?Money", 3, 2, "", true, "", 0},
      {"All Groups", 3, 2, "", true, "", 0},
      {"Nowhere", 4, 2, "Art", true, "Art", 1},
      {"Nowhere", -1, 1, "Art", true, "", 0},
      {"Jazz", -1, 3, "", true, "Jazz", 0},
      {"Nowhere", -1, 2, "Sports", true, "Sports", 1},
      // No group named.
      {"", 0, 0, "Art", true, "General", 0},
      {"", 1, 0, "Art", true, "", 0},
      {"", 2, 0, "Art", true, "Art", 1},
      {"", 3, 0, "Art", true, "Art", 1},
      {"", 3, 0, "", true, "", 1},
      {"", 5, 0, "Art", false, "", 0},
      {"", -1, 1, "Art", true, "", 0},
      {"", -1, 2, "Art", true, "Art", 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new address for each row, so that a member added by one row cannot make the next one
    // "already a member".
    const QString email = QStringLiteral("action%1@example.com").arg(++n);
    SCOPED_TRACE(email.toStdString() + " " + c.Group);
    questions.clear();
    chosenGroup = c.Chosen;
    settings.UserCanBeAsked = c.CanAsk;
    // Both settings get the same value, as do both actions below; which of the two counts depends
    // on whether the row names a group.
    settings.Database.WrongGroupWhenSubscribe = c.Setting;
    settings.Database.NoGroupWhenSubscribe = c.Setting;
    TSubscribeRequest r = Request(email, c.Group);
    r.WrongGroupAction = r.NoGroupAction = c.Action;
    const bool joined = Subscribe(r);
    EXPECT_EQ(joined, QString(c.Joined) != "");
    const QList<int> ids = MembersWith(email);
    // A joined row must leave one member with one link, so a default group added next to the
    // chosen one would fail here. A refused row must leave no member at all.
    if (joined) {
      ASSERT_EQ(ids.size(), 1);
      ASSERT_EQ(LinksOf(ids[0]).size(), 1);
      EXPECT_EQ(GetGroupName(*dm->tblGroups, LinksOf(ids[0])[0], false), c.Joined);
    } else {
      EXPECT_TRUE(ids.isEmpty());
      // The outcome keeps the two refusals apart, also when the question was cancelled: 9016 for
      // no name, 9009 for an unknown one.
      EXPECT_EQ(lastOutcome, QString(c.Group).isEmpty() ? 9016 : 9009);
    }
    // Checked for refusals too: a cancelled chooser counts as one question, a name refused
    // beforehand as none.
    EXPECT_EQ(questions.size(), c.Questions);
  }
  // Only the accepted names became groups.
  EXPECT_GT(GetGroupID(*dm->tblGroups, "Poetry", false, false, false), 0);
  EXPECT_EQ(GetGroupID(*dm->tblGroups, "Free?Money", false, false, true), -1);
  EXPECT_EQ(GetGroupID(*dm->tblGroups, "Nowhere", false, false, true), -1);
  EXPECT_EQ(GetGroupID(*dm->tblGroups, "x@example.com", false, false, true), -1);

  // A blank that the group has as "_".
  Group("Book_Club");
  EXPECT_TRUE(Subscribe(Request("reader@example.com", "Book Club")));
  EXPECT_EQ(GroupsOf("reader@example.com"), QStringList{"Book_Club"});
  // Created from a request, a blank becomes "_".
  TSubscribeRequest create = Request("walker@example.com", "Hill Walking");
  create.WrongGroupAction = 3;
  EXPECT_TRUE(Subscribe(create));
  EXPECT_GT(GetGroupID(*dm->tblGroups, "Hill_Walking", false, false, false), 0);
}

TEST_F(SubscribeCommandTest, AResubscribeCountsUnlessEnteredDirectly) {
  EXPECT_EQ(SubscribeCount(old, sports), 1);
  // False because the member is already in Sports, but the request still raises the link's count
  // from 1 to 2.
  EXPECT_FALSE(Subscribe(Request("old@example.com")));
  EXPECT_EQ(SubscribeCount(old, sports), 2);
  TSubscribeRequest direct = Request("old@example.com");
  direct.DirectEntry = true;
  EXPECT_FALSE(Subscribe(direct));
  EXPECT_EQ(lastFailure, 19);
  // A direct entry is refused with the same failure, yet neither counts nor writes a row: the
  // history below has one 9006 for two requests.
  EXPECT_EQ(SubscribeCount(old, sports), 2);
  EXPECT_EQ(HistoryOf("old@example.com"), Ids({"1011/{S}", "9006/{S}"}));

  // The old entry's fields are completed, never emptied.
  TSubscribeRequest details = Request("old@example.com");
  details.Details.City = "Springfield";
  details.Notes = "";
  // The refusal as "already in the group" does not prevent the update; the city is stored although
  // the result is false.
  EXPECT_FALSE(Subscribe(details));
  EXPECT_EQ(MemberText(old, "City"), "Springfield");
  EXPECT_EQ(MemberText(old, "FullName"), "Pat Doe");
  details.Details.City.clear();
  details.Address.Name.clear();
  EXPECT_FALSE(Subscribe(details));
  EXPECT_EQ(MemberText(old, "City"), "Springfield");
  EXPECT_EQ(MemberText(old, "FullName"), "Pat Doe");

  // A member on vacation comes back from it.
  ASSERT_TRUE(MemberExists(old));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("Vacation")->SetAsBoolean(true);
  dm->tblMain->Post();
  EXPECT_FALSE(Subscribe(Request("old@example.com")));
  EXPECT_EQ(MemberText(old, "Vacation"), "false");
}

TEST_F(SubscribeCommandTest, RemovedListDetailsComeBackUnlessReAddingRemovedEntries) {
  // Under the fixture's value of 1 these addresses would be refused as former unsubscribers before
  // any details could be restored.
  services.Blocking.UnsubscriberBlocking = 0;
  Removed("back@example.com", rkUnsubscribed, sports, "Once a member");
  TSubscribeRequest r = Request("back@example.com", "Art");
  // With a name in the request, the restored one could not be seen; see the last case of this
  // test.
  r.Address.Name.clear();
  EXPECT_TRUE(Subscribe(r));
  const int back = MembersWith("back@example.com").value(0);
  EXPECT_EQ(MemberText(back, "FullName"), "Old Name");
  EXPECT_EQ(MemberText(back, "Comments"), "Once a member");

  Removed("again@example.com", rkUnsubscribed, sports, "Once a member");
  settings.ReAddingRemovedEntries = true;
  TSubscribeRequest readd = Request("again@example.com", "Art");
  readd.Address.Name.clear();
  EXPECT_TRUE(Subscribe(readd));
  const int again = MembersWith("again@example.com").value(0);
  // The entry on the removed list is the same as before, but the name and comments stay empty.
  EXPECT_EQ(MemberText(again, "FullName"), "");
  EXPECT_EQ(MemberText(again, "Comments"), "");

  // Details given with the request win over the restored ones.
  settings.ReAddingRemovedEntries = false;
  Removed("named@example.com", rkUnsubscribed, sports);
  EXPECT_TRUE(Subscribe(Request("named@example.com", "Art")));
  EXPECT_EQ(MemberText(MembersWith("named@example.com").value(0), "FullName"), "Pat Doe");
}

TEST_F(SubscribeCommandTest, AResponseToAnAdministratorMessageIsTrackedWithinItsWindow) {
  // Method 1 records 8005 without a group. Method 2 records 8004 with the group, if that group is
  // in ResponseGroups; "Art, sports" matches Sports despite the blank and the case. Method 0
  // records nothing. The window closes between 27.5 and 29 days after the message.
  struct Case {
    double DaysAgo;
    int Method;
    const char* ResponseGroups;
    const char* Expected;  // the response row, '' none
  } cases[] = {
      {10, 1, "", "8005/0"},        {27.5, 1, "", "8005/0"},       {29, 1, "", ""},
      {10, 2, "Art, sports", "8004/{S}"}, {10, 2, "Art", ""},      {10, 0, "", ""},
  };
  const TDateTime now = CurrentDateTime();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.DaysAgo) + " " + std::to_string(c.Method));
    ASSERT_TRUE(MemberExists(old));
    dm->tblMain->Edit();
    // Dates are counted in days, so 27.5 is 27 days and 12 hours before now.
    dm->tblMain->FieldByName("AdminSentDate")->SetAsVariant(DateTimeToQDateTime(now - c.DaysAgo));
    dm->tblMain->FieldByName("AdminSentMsgID")->SetAsInteger(77);
    // A LastClick later than the message suppresses the response, so it is cleared for each row in
    // case an earlier one set it.
    dm->tblMain->FieldByName("LastClick")->SetAsVariant(DateTimeToQDateTime(0));
    dm->tblMain->Post();
    settings.Tracking.AutoSetResponseMethod = quint8(c.Method);
    settings.Tracking.ResponseGroups = c.ResponseGroups;
    const int before = HistoryOf("old@example.com").size();
    TSubscribeRequest r = Request("old@example.com");
    // Gives the request the same moment the sent date was calculated from, so the age of the
    // message is exactly DaysAgo.
    r.Date = now;
    EXPECT_FALSE(Subscribe(r));
    QStringList rows = HistoryOf("old@example.com").mid(before);
    // The member is already in Sports, so each request also writes its usual 9006 row. It is taken
    // out to leave only the response.
    rows.removeAll(Ids({"9006/{S}"})[0]);
    EXPECT_EQ(rows, QString(c.Expected).isEmpty() ? QStringList() : Ids({c.Expected}));
  }
  // A response after the message was already counted is not counted again.
  ASSERT_TRUE(MemberExists(old));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("AdminSentDate")->SetAsVariant(DateTimeToQDateTime(now - 10));
  // Five days ago lies after the message of ten days ago, so this message counts as answered.
  dm->tblMain->FieldByName("LastClick")->SetAsVariant(DateTimeToQDateTime(now - 5));
  dm->tblMain->Post();
  // The last row of the table left method 0, under which nothing would be recorded anyway.
  settings.Tracking.AutoSetResponseMethod = 1;
  const int before = HistoryOf("old@example.com").size();
  EXPECT_FALSE(Subscribe(Request("old@example.com")));
  EXPECT_EQ(HistoryOf("old@example.com").mid(before), Ids({"9006/{S}"}));
}

TEST_F(SubscribeCommandTest, TheGroupChecksAskAndCreateOnlyValidNames) {
  EXPECT_TRUE(SupportedGroup(*dm, "sports"));
  EXPECT_FALSE(SupportedGroup(*dm, "Nowhere"));
  EXPECT_FALSE(SupportedGroup(*dm, ""));
  TSmtpAddress a{"Pat", "pat@example.com"};
  QString group = "new group";
  answer = TMessageAnswer::Yes;
  // The name is not known yet; the answer Yes lets the check create the group.
  EXPECT_TRUE(CheckGroup(*dm, group, true, gkOwnEntry, a, false));
  EXPECT_TRUE(SupportedGroup(*dm, "new group"));
  QString bad = "bad/name";
  // The answer is still Yes, so it is the name itself that is refused, and no group is created.
  EXPECT_FALSE(CheckGroup(*dm, bad, true, gkOwnEntry, a, false));
  EXPECT_FALSE(SupportedGroup(*dm, "bad/name"));
  QString unsubscribe = "Gone";
  chosenGroup = "Art";
  // The chosen group is written back into the variable, so the caller goes on with "Art" instead
  // of "Gone".
  EXPECT_TRUE(CheckGroup(*dm, unsubscribe, false, gkUnsubscribe, a, true));
  EXPECT_EQ(unsubscribe, "Art");
  EXPECT_EQ(questions.last(), CheckGroupQuestion("Gone", gkUnsubscribe));
  QString nothing;
  // Clears what the earlier checks showed, so the list holds just the message about the missing
  // group.
  messages.clear();
  EXPECT_FALSE(CheckGroup(*dm, nothing, true, gkOwnEntry, a, false));
  EXPECT_EQ(messages, QStringList{"You have not specified a group."});
  // The group text of a dialog's combo.
  struct Case {
    const char* Text;
    bool AllowAll, AllowSeveral;
    TMessageAnswer Answer;
    bool Result;
    const char* After;
  } cases[] = {
      {"ALL", false, false, TMessageAnswer::Yes, false, "ALL"},
      {"all groups", true, false, TMessageAnswer::No, true, "all groups"},
      {"", true, false, TMessageAnswer::Yes, true, ""},
      {"", true, false, TMessageAnswer::No, false, ""},
      {"", false, false, TMessageAnswer::Yes, false, ""},
      {"sports", false, false, TMessageAnswer::No, true, "sports"},
      {"Sports, Art", false, false, TMessageAnswer::Yes, false, "Sports, Art"},
      {"Sports, Art", false, true, TMessageAnswer::No, true, "Sports,Art"},
      {"Sports, Unknown", false, true, TMessageAnswer::No, false, "Sports, Unknown"},
      {"Sports, Brand New", false, true, TMessageAnswer::Yes, true, "Sports,Brand New"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    QString text = c.Text;
    answer = c.Answer;
    EXPECT_EQ(CheckGroupSupported_GroupsText(*dm, text, c.AllowAll, c.AllowSeveral, true), c.Result);
    EXPECT_EQ(text, c.After);
  }
  // These groups differ only in the answer given: Yes created the first, No left the second out.
  EXPECT_TRUE(SupportedGroup(*dm, "Brand New"));
  EXPECT_FALSE(SupportedGroup(*dm, "Unknown"));
  EXPECT_EQ(CheckGroupQuestion("", gkSubscribe),
            "A member subscribing to your mailing list has not specified a group. Select the group to subscribe them "
            "to:");
}

TEST_F(SubscribeCommandTest, CustomValuesLandInTheMembersCustomFields) {
  MemberRecordServices().SetCustomFieldsOfCurrentUser = &StoreCustomFieldsOfCurrentUser;
  // Removes the function again however the test ends, as a failed ASSERT returns early.
  struct TUninstall {
    ~TUninstall() { MemberRecordServices().SetCustomFieldsOfCurrentUser = {}; }
  } uninstall;
  TSubscribeRequest r = Request("new@example.com");
  r.CustomFields = {"Hobby=Chess", "Shoe Size=38", "Empty="};
  ASSERT_TRUE(Subscribe(r)) << lastResult.toStdString();
  const QList<int> ids = MembersWith("new@example.com");
  ASSERT_EQ(ids.size(), 1);
  EXPECT_EQ(GetMemberCustomFieldText(*dm, ids[0], "Hobby"), "Chess");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, ids[0], "Shoe Size"), "38");
  // A value that is empty does not create its field.
  EXPECT_FALSE(CustomFieldExists(*dm, "Empty"));
  // A member joining a further group: the details of the old entry are
  // updated, an empty value leaves the stored one.
  TSubscribeRequest again = Request("new@example.com", "Art");
  again.CustomFields = {"Hobby=Go", "Shoe Size="};
  ASSERT_TRUE(Subscribe(again)) << lastResult.toStdString();
  // The request for a further group reuses the member, so the changed values must be found under
  // the same ID.
  EXPECT_EQ(MembersWith("new@example.com"), ids);
  EXPECT_EQ(GetMemberCustomFieldText(*dm, ids[0], "Hobby"), "Go");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, ids[0], "Shoe Size"), "38");
}

// The example member of a new database goes at the first real subscription,
// also when the database was closed and opened again in between.
class SubscribeExampleMemberTest : public FreshHomeTest {};

TEST_F(SubscribeExampleMemberTest, TheExampleMemberGoesAtTheFirstRealSubscription) {
  // Declared before the databases, so it is destroyed after them.
  ScopedHistoryServices services;
  const QString folder = Folder("club");
  {
    // The first of three openings: it creates the database with its example member and closes it
    // without any subscription.
    TdmML dm;
    dm.OpenDatabase(folder, true, TdmML::cmCreate, false, QString(), QString());
    ASSERT_TRUE(dm.DatabaseOpen);
    ASSERT_TRUE(dm.DatabaseProperties.ContainsExampleEntry);
    dm.CloseDatabase();
  }
  {
  TdmML dm;
  // Opens the existing database without creating one, so the flag checked next must have been read
  // back from it.
  dm.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
  ASSERT_TRUE(dm.DatabaseOpen);
  ASSERT_TRUE(dm.DatabaseProperties.ContainsExampleEntry);
  // Makes sure the example member is really there; otherwise its absence after the subscription
  // would prove nothing.
  ASSERT_TRUE(LocateMemberByEmail(dm, {QString(), ExampleMemberEmail}, 0, true));
  TSubscribeSettings settings;
  TSubscribeRequest r;
  r.Address = {"First Real", "first@example.com"};
  r.Group.clear();
  EXPECT_TRUE(TSubscribeCommand(dm, settings).ProcessSubscribe(r));
  EXPECT_FALSE(LocateMemberByEmail(dm, {QString(), ExampleMemberEmail}, 0, true));
  EXPECT_FALSE(dm.DatabaseProperties.ContainsExampleEntry);
  // The new member took the example's place. Had the example stayed, the count would be 2.
  EXPECT_EQ(dm.tblMain->RecordCount(), 1);
  dm.CloseDatabase();
  }
  TdmML again;
  // A third opening shows that both the removal and the cleared flag were stored, not just changed
  // in memory.
  again.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
  EXPECT_FALSE(again.DatabaseProperties.ContainsExampleEntry);
  EXPECT_EQ(again.tblMain->RecordCount(), 1);
}

}  // namespace
}  // namespace qvt::test
