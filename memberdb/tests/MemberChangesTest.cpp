/*
 * Exercises changes to existing members through the modify command, the group functions, address
 * and domain changes, and the recording of receipts and replies. Most tests create members with
 * the fixture's helpers, make one change and then compare the member, its rows in tblLinks, the
 * counters and the history, which reads as "code/number". The group functions act on the current
 * record of tblMain, so Position has to come before them. Two tests close the database and use
 * further processes that hold a record, in order to make a change fail part way.
 */
#include <QRegularExpression>

#include <algorithm>

#include "foundation/DateRoutines.h"
#include "memberdb/GroupCounters.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberAddressChange.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/tests/ListCommandsFixture.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

namespace qvt::test {
namespace {

// Adds access to single fields and the switching between processes to the list command fixture.
// The helpers share dm and move the cursors of its tables, so a test cannot count on a position it
// set before calling one.
class MemberChangesTest : public ListCommandsTest {
protected:
  // Reads whichever record MemberExists has left current. It uses EXPECT because ASSERT cannot be
  // used in a function that returns a value, so the read goes ahead even if the member is absent.
  QString Text(int id, const char* field) {
    EXPECT_TRUE(MemberExists(id));
    return dm->tblMain->FieldByName(field)->AsString();
  }
  // A failed ASSERT leaves only this helper; the test that called it carries on.
  void SetText(int id, const char* field, const QString& value) {
    ASSERT_TRUE(Position(id));
    dm->tblMain->Edit();
    dm->tblMain->FieldByName(field)->SetAsString(value);
    dm->tblMain->Post();
  }
  // Depends on LocateMemberGroupLink to make the membership row current in tblLinks before the
  // field is read.
  QString LinkInfo(int member, int group) {
    EXPECT_TRUE(LocateMemberGroupLink(*dm, member, group));
    return dm->tblLinks->FieldByName("InsertionInfo")->AsString();
  }
  // The database is closed here so that copies of the program, each a
  // process of its own, open it; Reopen opens it here again.
  void CloseForOtherCopies() {
    // The data module goes before the engine it works on. Afterwards dm is null, so helpers that
    // use it must not be called until Reopen.
    dm.reset();
    ShutdownEngine();
  }
  // Takes the module as a parameter so that a child process can open one of its own, apart from
  // the dm of the test.
  void OpenCopy(TdmML& copy) {
    copy.SetDatabaseFolder(Folder());
    copy.OpenAllTables();
  }
  void Reopen() {
    dm = std::make_unique<TdmML>();
    OpenCopy(*dm);
  }
  // Handed to each TMemberAddressChange in these tests. They run with its defaults until the
  // domain test turns UserCanBeAsked off.
  TAddressChangeSettings changeSettings;
};

// ---- The modify command ----

TEST_F(MemberChangesTest, ModifyTakesTheMemberOfWhicheverAddressIsKnown) {
  // The first two flags say which addresses belong to a member before the command runs. The group
  // lists use {S} for Sports and {A} for Art.
  struct Case {
    const char* name;
    bool oldMember, newMember, subscribeIfNotFound;
    bool result;
    int membersOfNew;  // members with the new address afterwards
    int membersOfOld;
    QStringList newGroups;  // of the new address's member
  };
  int n = 0;
  for (const Case& c : {Case{"only the old address", true, false, false, true, 1, 0, {"{S}"}},
                        Case{"only the new address", false, true, false, true, 1, 0, {"{A}"}},
                        Case{"both: merged", true, true, false, true, 1, 0, {"{A}", "{S}"}},
                        Case{"neither", false, false, false, false, 0, 0, {}},
                        Case{"neither, subscribed", false, false, true, true, 1, 0, {"General"}}}) {
    SCOPED_TRACE(c.name);
    // The running number gives each case its own pair, such as old1 and new1, so members left by
    // an earlier case are not found again.
    const QString oldEmail = QStringLiteral("old%1@example.com").arg(++n), newEmail = QStringLiteral("new%1@example.com").arg(n);
    const int oldID = c.oldMember ? Member(oldEmail, {sports}) : -1;
    // The two members start in different groups, so the groups afterwards tell whose memberships
    // survived: a merge has to show both.
    if (c.newMember) Member(newEmail, {art});
    // Entries from the previous case would otherwise break the exact comparison further down.
    taskUpdates.clear();
    TListCommands commands(*dm, settings);
    TModifyRequest r;
    r.UpdateDetails = true;
    r.Address = TSmtpAddress{"", oldEmail};
    r.NewAddress = TSmtpAddress{"Pat New", newEmail};
    r.SubscribeIfNotFound = c.subscribeIfNotFound;
    EXPECT_EQ(commands.ProcessModifyUserEntry(r), c.result);
    EXPECT_EQ(MembersWith(newEmail).size(), c.membersOfNew);
    EXPECT_EQ(MembersWith(oldEmail).size(), c.membersOfOld);
    if (!c.result) {
      EXPECT_EQ(commands.LastProcessingResult(), "Address not found");
    }
    // The remaining checks need the one member with the new address; the case that finds nobody
    // ends here.
    if (c.membersOfNew != 1) continue;
    const int id = MembersWith(newEmail).first();
    QStringList groups;
    // A group other than the two known ones appears by its name, which is how General shows up for
    // the newly subscribed member. Sorting then makes the order of the links irrelevant.
    for (int g : LinksOf(id)) groups << (g == sports ? "{S}" : g == art ? "{A}" : GetGroupName(*dm->tblGroups, g, false));
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, c.newGroups);
    EXPECT_EQ(Text(id, "FullName"), "Pat New");
    if (c.oldMember && !c.newMember) {  // the member itself takes the new address
      EXPECT_EQ(id, oldID);
      EXPECT_EQ(taskUpdates, QStringList{QStringLiteral("%1:%2").arg(oldID).arg(newEmail)});
    }
    // Entry 10006/0 is expected for the three cases in which a member was modified, not for the
    // one that was subscribed.
    if (!c.subscribeIfNotFound) {
      EXPECT_TRUE(History(id).contains("10006/0"));
    }
  }
}

TEST_F(MemberChangesTest, ModifyWritesDetailsWithoutOverwritingWithEmptyValues) {
  const int id = Member("pat@example.com", {sports});
  SetText(id, "FirstName", "Pat");
  SetText(id, "City", "Bonn");
  TListCommands commands(*dm, settings);
  // The request fills in only the city and gives no new address. The empty first name must leave
  // "Pat" alone, and with the address unchanged no sending task is updated.
  TModifyRequest r;
  r.UpdateDetails = true;
  r.Address = TSmtpAddress{"", "pat@example.com"};
  r.Details.City = "Köln";
  EXPECT_TRUE(commands.ProcessModifyUserEntry(r));
  EXPECT_EQ(Text(id, "FirstName"), "Pat");
  EXPECT_EQ(Text(id, "City"), "Köln");
  EXPECT_TRUE(taskUpdates.isEmpty());
}

TEST_F(MemberChangesTest, ModifySetsTheGroupsExactlyWithTheWebFormSourceTag) {
  const int id = Member("pat@example.com", {sports});
  TListCommands commands(*dm, settings);
  TModifyRequest r;
  r.UpdateGroups = true;
  r.Address = TSmtpAddress{"", "pat@example.com"};
  // The space after the comma must not become part of the second name. Sports is not listed and is
  // therefore dropped, which leaves two memberships.
  r.Groups = "Art, Chess";
  EXPECT_TRUE(commands.ProcessModifyUserEntry(r));
  EXPECT_EQ(LinksOf(id), (QList<int>{art, chess}));
  EXPECT_EQ(LinkInfo(id, art), MakeTildeTag(stWebForm, "pat@example.com"));
  EXPECT_EQ(MemberValue(id, "GroupMembership"), 2);
  EXPECT_TRUE(History(id).contains("10007/0"));
  // No groups: the member leaves every group.
  r.Groups = "-";
  // A member without any group is not kept, so this call removes the record as well as the links.
  EXPECT_TRUE(commands.ProcessModifyUserEntry(r));
  EXPECT_FALSE(MemberExists(id));
  EXPECT_EQ(HistoryOf("pat@example.com").filter("11002/-1").size(), 1);
}

// ---- Group changes ----

TEST_F(MemberChangesTest, ChangeCurrentMemberGroupsSetsAddsAndRemovesByName) {
  // The links field holds what a member that starts in Sports and Art should have afterwards, and
  // its length doubles as the expected GroupMembership.
  struct Case {
    const char* name;
    int mode;
    const char* groups;
    int createMode;
    QStringList links;
  };
  int n = 0;
  // The order of the last two cases matters: "Nowhere" is unknown only until the final case
  // creates it. Both expect "new", first for the default group and then for the created one.
  for (const Case& c : {Case{"set", gcSetExactly, "Art,Chess", 0, {"{A}", "{C}"}},
                        Case{"add", gcAdd, "Chess", 0, {"{S}", "{A}", "{C}"}},
                        Case{"remove", gcRemove, "Sports", 0, {"{A}"}},
                        Case{"unknown skipped: the default group", gcAdd, "Nowhere", 0, {"{S}", "{A}", "new"}},
                        Case{"unknown created", gcAdd, "Nowhere", gcCreateMissing, {"{S}", "{A}", "new"}}}) {
    SCOPED_TRACE(c.name);
    // A new member per case makes each one start again from Sports and Art, whatever the case
    // before it changed.
    const int id = Member(QStringLiteral("m%1@example.com").arg(++n), {sports, art});
    ASSERT_TRUE(Position(id));
    EXPECT_TRUE(ChangeCurrentMemberGroups(*dm, c.mode, c.groups, "~100", false, false, c.createMode, true, QString(),
                                          false));
    QStringList links;
    // Anything that is not one of the three known groups becomes "new", so this list cannot tell
    // the default group from a created one.
    for (int g : LinksOf(id)) links << (g == sports ? "{S}" : g == art ? "{A}" : g == chess ? "{C}" : "new");
    std::sort(links.begin(), links.end());
    QStringList expected = c.links;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(links, expected);
    EXPECT_EQ(MemberValue(id, "GroupMembership"), c.links.size());
  }
  // Tells the two apart after all: the name can be found now, so the last case did create the
  // group.
  EXPECT_GT(GetGroupID(*dm->tblGroups, "Nowhere", false, false, false), 0);
}

TEST_F(MemberChangesTest, SeveralAdditionsShareOneSummaryUpdate) {
  const int id = AddMember("pat@example.com");
  ASSERT_TRUE(Position(id));
  // The groups are passed as IDs in text form. Their order counts, because LastGroupJoined ends up
  // as the last one, Chess.
  EXPECT_TRUE(UpdateCurrentMemberGroups(*dm, {QString::number(sports), QString::number(art), QString::number(chess)},
                                        {}, false, false, TGroupChangeOptions{}));
  EXPECT_EQ(MemberValue(id, "GroupMembership"), 3);
  EXPECT_EQ(MemberValue(id, "LastGroupJoined"), chess);
  EXPECT_EQ(History(id).filter("1000/").size() + History(id).filter("1011/").size(), 1);
  // The three additions leave a single entry that carries their number, 3, and not one entry for
  // each group.
  EXPECT_EQ(History(id).filter("1000/"), QStringList{"1000/3"});
}

// Both members start in G9 and G10, join G0 to G7 and are told to leave G8 to G11, so two of the
// removals name groups they are not in. Only the fifth argument differs between the two calls.
TEST_F(MemberChangesTest, TheBulkPathsEndAsThePlainPathAfterTheRecount) {
  QList<int> groups;
  for (int i = 0; i < 12; ++i) groups << Group(QStringLiteral("G%1").arg(i));
  QStringList add, remove;
  for (int i = 0; i < 8; ++i) add << QString::number(groups[i]);
  for (int i = 8; i < 12; ++i) remove << QString::number(groups[i]);
  const int plain = Member("plain@example.com", {groups[9], groups[10]});
  const int bulk = Member("bulk@example.com", {groups[9], groups[10]});
  ASSERT_TRUE(Position(plain));
  EXPECT_TRUE(UpdateCurrentMemberGroups(*dm, add, remove, false, false, TGroupChangeOptions{}));
  ASSERT_TRUE(Position(bulk));
  EXPECT_TRUE(UpdateCurrentMemberGroups(*dm, add, remove, false, true, TGroupChangeOptions{}));
  // The group counters are compared only after this recount, since the bulk call is not expected
  // to have brought them up to date itself.
  for (int g : groups) UpdateGroupCounters(*dm, g, GroupRecountDelta, 0);
  EXPECT_EQ(LinksOf(plain), LinksOf(bulk));
  EXPECT_EQ(MemberValue(plain, "GroupMembership"), 8);
  EXPECT_EQ(MemberValue(bulk, "GroupMembership"), 8);
  // Both members are now in G0 to G7, which gives 2 for each of these groups, and in none of the
  // other four.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(GroupValue(groups[i], "MemberCount"), i < 8 ? 2 : 0) << i;
}

TEST_F(MemberChangesTest, ABulkChangeRemovingEveryGroupDeletesTheMemberAtOnce) {
  QList<int> groups;
  QStringList remove;
  for (int i = 0; i < 11; ++i) {
    groups << Group(QStringLiteral("G%1").arg(i));
    remove << QString::number(groups.last());
  }
  const int id = Member("pat@example.com", groups);
  ASSERT_TRUE(Position(id));
  // No recount follows here, so the deletion has to happen within the call itself. The eleven
  // removals again leave one history entry.
  EXPECT_TRUE(UpdateCurrentMemberGroups(*dm, {}, remove, false, true, TGroupChangeOptions{}));
  EXPECT_FALSE(MemberExists(id));
  EXPECT_EQ(History(id).filter("1001/").size(), 1);
  EXPECT_TRUE(log.filter("Changing of group membership by Administrator").size() > 0);
}

TEST_F(MemberChangesTest, AFailedRemovalRecountsTheMembersSummary) {
  const int id = Member("pat@example.com", {sports, art});
  // Another copy of the program holds the membership row of Art.
  CloseForOtherCopies();
  // The two pipes fix the order: "locked" reports that the holder has the row, and "release" lets
  // it go once the change has been tried.
  TPipe locked, release;
  const pid_t holder = Spawn([&] {
    TdmML copy;
    OpenCopy(copy);
    TLORNEXTable& links = *copy.tblLinks;
    // With the filter off the scan sees all rows. The break leaves the cursor on the wanted row,
    // so reaching the end means it was not found, and the process exits with 1.
    links.SetFiltered(false);
    for (links.First(); !links.Eof(); links.Next())
      if (links.FieldByName("UserID")->AsInteger() == id && links.FieldByName("GroupID")->AsInteger() == art) break;
    if (links.Eof()) return 1;
    // The row stays held from Edit until Cancel, which also makes sure that the holder changes
    // nothing.
    links.Edit();
    locked.Signal();
    release.Wait();
    links.Cancel();
    return 0;
  });
  // The change must not start before the row is held, or the removal could succeed.
  ASSERT_EQ(locked.Wait(), 'x');
  Reopen();
  ASSERT_TRUE(Position(id));
  // Only the removal of Art fails. The addition of Chess stays although the call returns false.
  EXPECT_FALSE(UpdateCurrentMemberGroups(*dm, {QString::number(chess)}, {QString::number(art)}, false, false,
                                         TGroupChangeOptions{}));
  // This has to come before waiting for the holder, which does not end until it is released.
  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);
  EXPECT_EQ(LinksOf(id), (QList<int>{sports, art, chess}));
  // Taking the request at its word would give 2 + 1 - 1 = 2, while the rows in tblLinks say 3. The
  // summary must follow the rows.
  EXPECT_EQ(MemberValue(id, "GroupMembership"), 3);
}

TEST_F(MemberChangesTest, AddCurrentMemberToGroupByName) {
  const int id = Member("pat@example.com", {sports});
  ASSERT_TRUE(Position(id));
  EXPECT_TRUE(AddCurrentMemberToGroup(*dm, "Art", false, TGroupChangeOptions{}));
  // Here an unknown name fails and adds no link; the default group does not step in as it does in
  // ChangeCurrentMemberGroups.
  EXPECT_FALSE(AddCurrentMemberToGroup(*dm, "Nowhere", false, TGroupChangeOptions{}));
  EXPECT_EQ(LinksOf(id), (QList<int>{sports, art}));
  EXPECT_EQ(LinkInfo(id, art), MakeTildeTag(stAdminAdjustment));
}

// ---- Address changes ----

TEST_F(MemberChangesTest, AFailedAddressChangeLeavesTheMemberAndReportsThreeWays) {
  // One failure has to show up in three places: the history code, the error record and the
  // acknowledgement. The last part of the acknowledgement is its address, which is the new one
  // only in the case where the old address is unknown.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int history;
    int failure;
    const char* result;
    const char* ack;
  };
  const int id = Member("pat@example.com", {sports});
  for (const Case& c : {Case{"empty", "pat@example.com", "", 10003, 2, "New email address was not specified",
                             "EMAIL_ADDRESS_INVALID:0:pat@example.com"},
                        Case{"invalid", "pat@example.com", "not an address", 10003, 2,
                             "New email address was invalid", "EMAIL_ADDRESS_INVALID:0:pat@example.com"},
                        Case{"not found", "nobody@example.com", "new@example.com", 10000, 1,
                             "Address not found in mailing list", "NO_EXISTS_GENERAL:0:new@example.com"}}) {
    SCOPED_TRACE(c.name);
    acks.clear();
    // The first two cases share address and code 10003, so the second finds an entry already
    // there. Comparing with the earlier count makes each case prove its own entry.
    const int before = HistoryOf(c.from).filter(QStringLiteral("%1/").arg(c.history)).size();
    TMemberAddressChange change(*dm, changeSettings);
    EXPECT_FALSE(change.ChangeEmailAddress(TSmtpAddress{"", c.from}, TSmtpAddress{"", c.to}, false, false, true, 0,
                                           false));
    EXPECT_EQ(change.LastProcessingResult(), c.result);
    EXPECT_EQ(Text(id, "Email"), "pat@example.com");
    EXPECT_EQ(HistoryOf(c.from).filter(QStringLiteral("%1/").arg(c.history)).size(), before + 1);
    EXPECT_TRUE(ErrorsOf(c.from).contains(c.failure));
    EXPECT_EQ(acks, QStringList{c.ack});
  }
  EXPECT_TRUE(taskUpdates.isEmpty());
}

TEST_F(MemberChangesTest, AnAddressChangeMovesTheMemberAndItsSendingTasks) {
  const int id = Member("pat@example.com", {sports});
  TMemberAddressChange change(*dm, changeSettings);
  // The full name comes with the new address, and the checks below expect the first name "Pat" to
  // be taken from it.
  EXPECT_TRUE(change.ChangeEmailAddress(TSmtpAddress{"", "pat@example.com"}, TSmtpAddress{"Pat Doe", "pat@new.org"},
                                        false, false, true, 0, true));
  EXPECT_EQ(Text(id, "Email"), "pat@new.org");
  // Compared in lower case because the domain may be stored with different capitals.
  EXPECT_EQ(Text(id, "Domain").toLower(), "new.org");
  EXPECT_EQ(Text(id, "FullName"), "Pat Doe");
  EXPECT_EQ(Text(id, "FirstName"), "Pat");
  EXPECT_EQ(taskUpdates, QStringList{QStringLiteral("%1:pat@new.org").arg(id)});
  EXPECT_TRUE(History(id).contains("1003/0"));
  EXPECT_EQ(acks, QStringList{"EMAIL_ADDRESS_UPDATED:1:pat@new.org"});
}

TEST_F(MemberChangesTest, AChangeOntoAnotherMembersAddressMergesWithoutRemovalRecords) {
  // Chess is common to both members, which is the case where a plain transfer of links would
  // produce a duplicate.
  const int old = Member("old@example.com", {sports, chess});
  const int other = Member("other@example.com", {art, chess});
  const int sportsCount = GroupValue(sports, "MemberCount");
  TMemberAddressChange change(*dm, changeSettings);
  EXPECT_TRUE(change.ChangeEmailAddress(TSmtpAddress{"", "old@example.com"}, TSmtpAddress{"", "other@example.com"},
                                        false, false, false, 0, false));
  EXPECT_FALSE(MemberExists(old));
  // The remaining member keeps its own links first and gains Sports at the end, while Chess still
  // appears once.
  EXPECT_EQ(LinksOf(other), (QList<int>{art, chess, sports}));
  EXPECT_EQ(MemberValue(other, "GroupMembership"), 3);
  // Sports loses one member and gains the other, so its count stays the same. Chess had both
  // members and drops from 2 to 1.
  EXPECT_EQ(GroupValue(sports, "MemberCount"), sportsCount);
  EXPECT_EQ(GroupValue(chess, "MemberCount"), 1);
  EXPECT_EQ(RemovedCount("old@example.com"), 0);
  // The merged member counts as moved, not as having left, so none of the three removal codes may
  // appear. The anchor ties the match to the start of the entry.
  EXPECT_TRUE(History(old).filter(QRegularExpression("^(1001|11002|11001)/")).isEmpty());
}

TEST_F(MemberChangesTest, AMergeThatFailsPartWayChangesNothing) {
  const int old = Member("old@example.com", {sports});
  const int other = Member("other@example.com", {art});
  // Two copies of the program, each a process with its own data module: one
  // holds the remaining member's record, so the merge in the other cannot
  // write its summary once the groups were added.
  CloseForOtherCopies();
  TPipe locked, release;
  const pid_t holder = Spawn([&] {
    TdmML copy;
    OpenCopy(copy);
    // An exit code of 1 means that the remaining member was not found and nothing was held.
    if (!copy.tblMain->Locate("Index", other, 0)) return 1;
    copy.tblMain->Edit();
    locked.Signal();
    release.Wait();
    copy.tblMain->Cancel();
    return 0;
  });
  ASSERT_EQ(locked.Wait(), 'x');
  const pid_t merger = Spawn([&] {
    TdmML copy;
    OpenCopy(copy);
    // Answers No to any message that asks something, so this process does not wait for a person.
    // The hook is set inside the process and does not reach the test itself.
    SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::No; });
    TMemberAddressChange change(copy, changeSettings);
    const bool result = change.ChangeEmailAddress(TSmtpAddress{"", "old@example.com"},
                                                  TSmtpAddress{"", "other@example.com"}, false, false, false, 0, false);
    if (result) return 1;
    // The exit code carries the outcome back: 0 for the expected message, 1 if the change
    // succeeded, and 2 for a failure with another message.
    return change.LastProcessingResult() == "Unexpected error encountered" ? 0 : 2;
  });
  // The merger has to finish before the holder is released, so that the record stays held for the
  // whole attempt.
  EXPECT_EQ(WaitFor(merger), 0);
  release.Signal();
  EXPECT_EQ(WaitFor(holder), 0);

  Reopen();
  EXPECT_TRUE(MemberExists(old));
  EXPECT_EQ(LinksOf(old), QList<int>{sports});
  EXPECT_EQ(LinksOf(other), QList<int>{art});
  EXPECT_EQ(GroupValue(sports, "MemberCount"), 1);
  EXPECT_EQ(MemberValue(other, "GroupMembership"), 1);
  // The history entry and the error record exist even though the merge was undone, so they must
  // not share its fate when it is rolled back.
  EXPECT_EQ(HistoryOf("old@example.com").filter("-106/").size(), 1);
  EXPECT_TRUE(ErrorsOf("old@example.com").contains(0));
}

TEST_F(MemberChangesTest, ADomainChangeIsConfirmedAndChangesEveryMemberOfTheDomain) {
  Member("a@dom.com", {sports});
  Member("b@dom.com", {art});
  Member("c@other.com", {art});
  TMemberAddressChange change(*dm, changeSettings);
  // The fixture gives this answer to the confirmation. Declining must leave both members of the
  // domain where they are.
  answer = TMessageAnswer::No;
  EXPECT_FALSE(change.ChangeEmailDomain(TSmtpAddress{"", "*@dom.com"}, TSmtpAddress{"", "*@new.com"}, false, false,
                                        false, 0, true));
  EXPECT_EQ(change.LastProcessingResult(), "Admin cancelled processing");
  EXPECT_EQ(MembersWith("a@dom.com").size(), 1);
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(change.ChangeEmailDomain(TSmtpAddress{"", "*@dom.com"}, TSmtpAddress{"", "*@new.com"}, false, false,
                                       false, 0, true));
  EXPECT_EQ(MembersWith("a@new.com").size(), 1);
  EXPECT_EQ(MembersWith("b@new.com").size(), 1);
  EXPECT_EQ(MembersWith("c@other.com").size(), 1);
  // There is one entry for the whole domain, filed under the wildcard address, with the number of
  // changed members. An exact match also shows that the declined attempt left none.
  EXPECT_EQ(HistoryOf("*@dom.com"), QStringList{"10001/2"});
  // One question for each of the first two attempts, the declined one and the accepted one.
  EXPECT_EQ(messages.filter("There are 2 e-mail addresses for the domain, Dom.com").size(), 2);
  // Nobody left in the domain: nothing changes, and the result stays True.
  EXPECT_TRUE(change.ChangeEmailDomain(TSmtpAddress{"", "*@dom.com"}, TSmtpAddress{"", "*@new.com"}, false, false,
                                       false, 0, true));
  EXPECT_EQ(change.LastProcessingResult(), "No addresses of the domain where found");
  // Without anybody to ask nothing changes.
  changeSettings.UserCanBeAsked = false;
  // At this point new.com has two members, so the refusal comes from the setting and not from an
  // empty domain.
  TMemberAddressChange unattended(*dm, changeSettings);
  EXPECT_FALSE(unattended.ChangeEmailDomain(TSmtpAddress{"", "*@new.com"}, TSmtpAddress{"", "*@x.com"}, false, false,
                                            false, 0, true));
  EXPECT_EQ(MembersWith("a@new.com").size(), 1);
}

// ---- Member events ----

TEST_F(MemberChangesTest, ReadReceiptsCountOncePerPeriodUnlessAMessageWasSentSince) {
  const int id = Member("pat@example.com", {sports});
  const TDateTime today = CurrentDate();
  // Dates count in days. The last message is older than both receipts that follow, so it cannot be
  // what makes the second one count.
  dm->DatabaseProperties.LastMessageSentDate = today - 10;
  EXPECT_TRUE(RecordReadReceipt(*dm, TSmtpAddress{"", "pat@example.com"}, "Hello", today - 2, 7));
  // Two days after the first receipt lies within the period of 7, so this one is noted as 8002
  // instead of 8000 and the counter stays at 1.
  EXPECT_TRUE(RecordReadReceipt(*dm, TSmtpAddress{"", "pat@example.com"}, "Hello again", today, 7));
  EXPECT_EQ(MemberValue(id, "ReadReceiptCount"), 1);
  EXPECT_EQ(History(id).filter(QRegularExpression("^800[02]/")), (QStringList{"8000/0", "8002/0"}));
  // A message sent after the last receipt makes the next one count.
  dm->DatabaseProperties.LastMessageSentDate = today - 1;
  // The message was sent yesterday. The receipt that last counted is from two days ago, while the
  // later one, dated today, did not count, so it must not be the date compared with.
  EXPECT_TRUE(RecordReadReceipt(*dm, TSmtpAddress{"", "pat@example.com"}, "Third", today, 7));
  EXPECT_EQ(MemberValue(id, "ReadReceiptCount"), 2);
  EXPECT_FALSE(RecordReadReceipt(*dm, TSmtpAddress{"", "nobody@example.com"}, "Hi", 0, 7));
  // The receipt is still recorded under the unknown address, with a code of its own, although the
  // call returns false.
  EXPECT_EQ(HistoryOf("nobody@example.com"), QStringList{"8001/0"});
  EXPECT_FALSE(RecordReadReceipt(*dm, TSmtpAddress{}, "Hi", 0, 7));
}

TEST_F(MemberChangesTest, ResponsesAndOutOfOfficeRepliesAreMemberHistory) {
  const int id = Member("pat@example.com", {sports});
  EXPECT_TRUE(RecordMemberResponse(*dm, TSmtpAddress{"", "pat@example.com"}, "Re: News", 0));
  EXPECT_TRUE(RecordOutOfOfficeReply(*dm, TSmtpAddress{"", "pat@example.com"}, 0));
  // The result tells whether the sender is a member, so both calls return false for this address.
  EXPECT_FALSE(RecordMemberResponse(*dm, TSmtpAddress{"", "nobody@example.com"}, "Re: News", 0));
  EXPECT_FALSE(RecordOutOfOfficeReply(*dm, TSmtpAddress{"", "nobody@example.com"}, 0));
  EXPECT_TRUE(History(id).contains("8003/0"));
  EXPECT_TRUE(History(id).contains("12004/0"));
}

}  // namespace
}  // namespace qvt::test
