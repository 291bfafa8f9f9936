/*
 * Checks how members are selected by group and what works on that selection: check marks, domain
 * lookup and text search. Group membership follows arithmetic rules on the member's number, so
 * Expected computes the right answer without the tables while Shown and Checked read it from them.
 * FilterTblMainByGroups gives the matching members a marker number and filters tblMain on it, and
 * the last selection's marker is cached. Most tests therefore filter first and then compare the
 * table with the rules. The test with two copies closes the data module and the engine before it
 * starts its processes.
 */
#include <QSet>

#include <filesystem>
#include <functional>
#include <map>

#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlText.h"
#include "memberdb/tests/MemberListFixture.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "testsupport/FolderSnapshot.h"

namespace qvt::test {
namespace {

constexpr int kMembers = 300;

// Members 0..299 in overlapping groups: Alpha every third, Beta every fifth,
// Gamma every seventh, the sub-group Alpha_Sub (of Alpha) every eleventh;
// North and South hold odd members of the first and last hundred and no one
// else. Members in none of them are left without a group. Filling takes a
// second under the sanitizers, so the first test of the program fills the
// tables and keeps their closed files; every test opens a copy of them.
class MemberFiltersTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    rules = {{"Alpha", [](int i) { return i % 3 == 0; }},
             {"Beta", [](int i) { return i % 5 == 0; }},
             {"Gamma", [](int i) { return i % 7 == 0; }},
             {"Alpha_Sub", [](int i) { return i % 11 == 0; }},
             {"North", [](int i) { return i < 100 && i % 2 == 1; }},
             {"South", [](int i) { return i >= 200 && i % 2 == 1; }}};
    static FolderSnapshot filled;
    static std::map<QString, int> filledGroups;
    static QList<int> filledIds;
    if (!filled.Saved()) {
      Fill();
      // The tables must be closed before their files are saved or replaced, which is why both
      // branches drop the data module first.
      dm.reset();
      filled.Save(Folder().toStdString());
      // The saved files contain these IDs, so later tests need the same maps and lists to go with
      // their copy.
      filledGroups = groups;
      filledIds = ids;
    } else {
      dm.reset();
      // The base SetUp has already put empty tables here, and they must go before the filled ones
      // are copied in.
      std::filesystem::remove_all(Folder().toStdString());
      filled.CopyTo(Folder().toStdString());
      groups = filledGroups;
      ids = filledIds;
    }
    OpenDataModule();
    // Entries from filling and opening are dropped, so a test that searches the log finds its own.
    log.clear();
  }
  void Fill() {
    // All groups must exist before the parent is set and before the membership rows refer to their
    // IDs.
    for (const auto& [name, rule] : rules) groups[name] = AddGroup(name);
    ASSERT_TRUE(SetGroupParent(*dm, "Alpha_Sub", groups["Alpha"]));
    TLORNEXTable& links = *dm->tblLinks;
    for (int i = 0; i < kMembers; ++i) {
      // Position i in ids belongs to the member for whom the rules are asked with i. Expected
      // depends on this.
      ids << AddMember(QStringLiteral("m%1@example.org").arg(i));
      for (const auto& [name, rule] : rules) {
        if (!rule(i)) continue;
        // A member gets one row for each group whose rule holds: member 0 gets four, for Alpha,
        // Beta, Gamma and Alpha_Sub.
        links.Append();
        links.FieldByName("UserID")->SetAsInteger(ids.last());
        links.FieldByName("GroupID")->SetAsInteger(groups[name]);
        links.Post();
      }
    }
  }

  // The member IDs of the members in any of the named groups.
  QList<int> Expected(const QStringList& Names, bool Exclude = false) {
    QList<int> result;
    for (int i = 0; i < kMembers; ++i) {
      bool in = false;
      for (const QString& name : Names) in = in || rules.at(name)(i);
      // With Exclude the comparison turns round and takes the members that no named rule accepts.
      if (in != Exclude) result << ids[i];
    }
    return result;
  }
  // The IDs of tblMain as filtered now.
  QList<int> Shown() { return Shown(*dm); }
  static QList<int> Shown(TdmML& DM) {
    QList<int> result;
    TLORNEXTable& m = *DM.tblMain;
    for (m.First(); !m.Eof(); m.Next()) result << m.FieldByName("Index")->AsInteger();
    // Expected lists the IDs in the order of adding, so the shown ones are sorted to compare equal
    // whatever index the table uses.
    std::sort(result.begin(), result.end());
    return result;
  }
  // The IDs of the checked members, whatever the filter.
  QList<int> Checked() {
    // The filter is lifted so that marks on hidden members are found too, and put back because the
    // tests go on using it.
    const bool filtered = dm->tblMain->Filtered();
    dm->tblMain->SetFiltered(false);
    QList<int> result;
    TLORNEXTable& m = *dm->tblMain;
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Tagged")->AsBoolean()) result << m.FieldByName("Index")->AsInteger();
    dm->tblMain->SetFiltered(filtered);
    return result;
  }
  QString IdsOf(const QStringList& Names) {
    QStringList list;
    // A name that is not in the map would be added with ID 0, so use names from the rules.
    for (const QString& name : Names) list << QString::number(groups[name]);
    return list.join(',');
  }
  // Reads the number after the last = or > of the filter text, so a filter ending in "=1001" gives
  // 1001. Text that is no number gives 0.
  int CurrentMarker() { return dm->tblMain->Filter().section('=', -1).section('>', -1).toInt(); }

  std::map<QString, std::function<bool(int)>> rules;
  std::map<QString, int> groups;
  QList<int> ids;
};

TEST_F(MemberFiltersTest, TheMembersOfOneGroupOrOfSeveral) {
  // Alpha alone must not bring in its sub-group: member 11 is in Alpha_Sub but not in Alpha.
  const QList<QStringList> cases = {{"Alpha"}, {"Alpha_Sub"}, {"Beta", "Gamma"}, {"North", "Alpha", "South"}};
  for (const QStringList& names : cases) {
    FilterTblMainByGroups(*dm, names.join(','), false, true);
    EXPECT_TRUE(dm->tblMain->Filtered());
    EXPECT_EQ(Shown(), Expected(names)) << names.join(',').toStdString();
    // The same count made independently over the membership rows.
    const int counted = dm->PerformSQLCount(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IN (%4)")
                                                .arg(SqlName("UserID"), dm->SqlTableName(*dm->tblLinks),
                                                     SqlName("GroupID"), IdsOf(names)));
    // Beta and Gamma have 60 and 43 membership rows, but 9 members are in both, so 94 members must
    // show.
    EXPECT_EQ(dm->tblMain->GetVisibleRecordCount(), counted);
    EXPECT_EQ(counted, Expected(names).size());
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_FALSE(log.filter("Testing tblMain Filter: Filter is ").isEmpty()) << log.join("\n").toStdString();
  EXPECT_FALSE(log.filter("FilterTblMainByGroups: RecordCount=").isEmpty());
}

TEST_F(MemberFiltersTest, SuccessiveSelectionsUseDifferentMarkers) {
  FilterTblMainByGroups(*dm, "North", false, true);
  const int first = CurrentMarker();
  FilterTblMainByGroups(*dm, "South", false, true);
  EXPECT_NE(CurrentMarker(), first);
  // If the second selection took the same number again, the members marked for North would still
  // pass the filter.
  EXPECT_GT(CurrentMarker(), first);
  EXPECT_EQ(Shown(), Expected({"South"}));
}

TEST_F(MemberFiltersTest, ExcludeShowsTheMembersOutsideTheGroupsAndThoseWithoutAny) {
  FilterTblMainByGroups(*dm, "Alpha,Beta", true, true);
  const QList<int> shown = Shown();
  // Alpha and Beta hold 100 + 60 - 20 = 140 members, which leaves 160. Membership rows alone could
  // not give this result, as some of these members have none.
  EXPECT_EQ(shown, Expected({"Alpha", "Beta"}, true));
  // Member 1 belongs to North only, member 2 to no group at all.
  EXPECT_TRUE(shown.contains(ids[1]));
  EXPECT_TRUE(shown.contains(ids[2]));
}

TEST_F(MemberFiltersTest, AllGroupsNamesSwitchTheFilterOffAndUnknownNamesChangeNothing) {
  for (const char* all : {"ALL", "all groups", "All_Groups", ""}) {
    // A filter is set anew in each round, so that switching it off can be seen.
    FilterTblMainByGroups(*dm, "Alpha", false, true);
    ASSERT_TRUE(dm->tblMain->Filtered());
    FilterTblMainByGroups(*dm, all, false, true);
    EXPECT_FALSE(dm->tblMain->Filtered()) << all;
    EXPECT_EQ(Shown().size(), kMembers);
  }
  FilterTblMainByGroups(*dm, "Beta", false, true);
  const QString filter = dm->tblMain->Filter();
  FilterTblMainByGroups(*dm, "Nowhere", false, false);
  EXPECT_TRUE(dm->tblMain->Filtered());
  // An unknown group keeps the earlier filter text instead of showing an empty list.
  EXPECT_EQ(dm->tblMain->Filter(), filter);
  EXPECT_EQ(Shown(), Expected({"Beta"}));
}

TEST_F(MemberFiltersTest, TheCacheHoldsWhileTheDatabaseStateIsUnchanged) {
  FilterTblMainByGroups(*dm, "Gamma", false, true);
  const int marker = CurrentMarker();
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Gamma"})), marker);
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Gamma"})), marker);
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Beta"})), -1);  // another selection drops it
  // There is room for one selection, so the lookup for Beta has cost the entry for Gamma.
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Gamma"})), -1);

  // Filtering again fills the cache for the next check.
  FilterTblMainByGroups(*dm, "Gamma", false, true);
  ASSERT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Gamma"})), CurrentMarker());
  // A member joins a group through the statements of another copy: the
  // checksum moves and the cached marker no longer counts.
  EXPECT_EQ(dm->ExecuteSQLQuery(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                                    .arg(dm->SqlTableName(*dm->tblLinks), SqlName("UserID"), SqlName("GroupID"))
                                    .arg(ids[1])
                                    .arg(groups["Gamma"]),
                                nullptr, 0, QString(), QString(), false),
            TSqlResult::Done);
  // Member 1 was not in Gamma before. Using the old marker would leave the new member out of the
  // view.
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Gamma"})), -1);
}

TEST_F(MemberFiltersTest, ACancelledMarkingLeavesTheCacheAndTheFilterAsTheyWere) {
  FilterTblMainByGroups(*dm, "Beta", false, true);
  const QString filter = dm->tblMain->Filter();
  const int marker = CurrentMarker();
  // The user cancels the status-bar progress of the marking.
  MainWindowServices().ShowStatusProgress = [](int, int, bool, bool) { SetQueryAbort(true); };
  // The start value differs from the expected one, so the call itself must report the
  // cancellation.
  TSqlResult outcome = TSqlResult::Done;
  EXPECT_EQ(GetContactsMatchingGroup(*dm, IdsOf({"Alpha"}), &outcome), -1);
  EXPECT_EQ(outcome, TSqlResult::Cancelled);
  FilterTblMainByGroups(*dm, "Alpha", false, true);
  // The hook and the abort flag are both reset before the table is read again, otherwise later
  // queries would be cancelled as well.
  MainWindowServices().ShowStatusProgress = {};
  SetQueryAbort(false);

  // Cancelling is the user's choice and gives no message, just the log entry checked at the end.
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_TRUE(dm->tblMain->Filtered());
  EXPECT_EQ(dm->tblMain->Filter(), filter);
  EXPECT_EQ(CachedGroupSelectionMarker(*dm, IdsOf({"Beta"})), marker);
  // The rows are read afresh, so that marks left behind by the cancelled run would show.
  dm->tblMain->Refresh();
  EXPECT_EQ(Shown(), Expected({"Beta"}));
  EXPECT_FALSE(log.filter("FilterTblMainByGroups: ERROR: iNewFilterVal=-1").isEmpty());
}

TEST_F(MemberFiltersTest, AGroupListThatIsNoListOfNumbersIsRefused) {
  // Put between the brackets of an IN condition, this text would close them and make the condition
  // true for every row. It must be refused with -1 and one message.
  EXPECT_EQ(GetContactsMatchingGroup(*dm, "1) OR (1=1"), -1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered filtering your database by the specified group(s): "));
}

TEST_F(MemberFiltersTest, TwoCopiesMarkingDifferentGroupsAtOnceEachSeeTheirOwn) {
  // North lies below 100 and South from 200 up, so the two share no member and any mixing shows.
  const QList<int> north = Expected({"North"}), south = Expected({"South"});
  // Each process opens an engine and a data module of its own, so this one closes both before the
  // processes start.
  dm.reset();
  ShutdownEngine();
  TPipe ready, go, marked, check;
  NextFilterMarker();  // the copies inherit the state of the marker steps
  const auto copy = [&](const QString& group, const QList<int>& expected) {
    // The result tells what failed: 0 is right, 1 means wrong members, 3 and 4 mean that the go or
    // check signal did not arrive.
    return Spawn([&, group, expected] {
      GetEngine();
      TdmML::SetUpEngine();
      TdmML copy;
      copy.SetDatabaseFolder(Folder());
      copy.OpenAllTables();
      // Both copies started from the same stored counter.
      CurrentSearchFilterValue() = 1000;
      ready.Signal();
      if (go.Wait() != 'x') return 3;
      FilterTblMainByGroups(copy, group, false, false);
      marked.Signal();
      if (check.Wait() != 'x') return 4;
      // Reads the rows again after both copies have marked. With a shared marker number, each copy
      // would now see the other's members too.
      copy.tblMain->Refresh();
      return Shown(copy) == expected ? 0 : 1;
    });
  };
  const pid_t a = copy("North", north), b = copy("South", south);
  // Both copies must have their tables open before either may mark, and both must have marked
  // before either checks. Each wait takes one signal, so everything is waited for and sent twice.
  ASSERT_EQ(ready.Wait(), 'x');
  ASSERT_EQ(ready.Wait(), 'x');
  go.Signal();
  go.Signal();
  ASSERT_EQ(marked.Wait(), 'x');
  ASSERT_EQ(marked.Wait(), 'x');
  check.Signal();
  check.Signal();
  EXPECT_EQ(WaitFor(a), 0);
  EXPECT_EQ(WaitFor(b), 0);
}

TEST_F(MemberFiltersTest, DescribingASelection) {
  const struct {
    const char* groups;
    bool exclude;
    const char* text;
  } cases[] = {
      {"ALL", false, "All Groups"},         {"", true, "All Groups"},
      {"News", false, "News"},              {"News", true, "All Groups Except \"News\""},
      {"News,Sport", false, "Groups: News,Sport"}, {"News,Sport", true, "All Groups Except: News,Sport"},
  };
  // The description is made from the names alone, so groups that are not in the tables will do.
  for (const auto& c : cases) EXPECT_EQ(DescribeGroupSelection(c.groups, c.exclude), c.text) << c.groups;
}

TEST_F(MemberFiltersTest, CheckMarksChangeExactlyTheSelectedMembers) {
  ChecksHoldDuplicateSearch() = true;
  EXPECT_TRUE(UncheckMembers(*dm, true));  // no filter: nothing to do
  // The flag is cleared even by a call that has no marks to change.
  EXPECT_TRUE(ChecksHoldDuplicateSearch() == false);
  EXPECT_TRUE(Checked().isEmpty());

  FilterTblMainByGroups(*dm, "Alpha", false, true);
  ASSERT_TRUE(CheckMembers(*dm, true));
  EXPECT_EQ(Checked(), Expected({"Alpha"}));
  // Toggling ignores the filter: with Alpha shown, its 100 marks go and the 200 members outside
  // get one.
  ASSERT_TRUE(ToggleMemberChecks(*dm));
  EXPECT_EQ(Checked(), Expected({"Alpha"}, true));
  ASSERT_TRUE(ToggleMemberChecks(*dm));
  EXPECT_EQ(Checked(), Expected({"Alpha"}));

  // Checked: Alpha and Beta; then those outside the Beta view lose the mark.
  FilterTblMainByGroups(*dm, "Beta", false, true);
  ASSERT_TRUE(CheckMembers(*dm, true));
  EXPECT_EQ(Checked(), Expected({"Alpha", "Beta"}));
  // With true it is the members outside the filter that lose their mark, so the 140 checked ones
  // come down to the 60 of Beta.
  ASSERT_TRUE(UncheckMembers(*dm, true));
  EXPECT_EQ(Checked(), Expected({"Beta"}));
  EXPECT_TRUE(dm->tblMain->Filtered());

  FilterTblMainByGroups(*dm, "ALL", false, true);
  ASSERT_TRUE(CheckMembers(*dm, true));
  EXPECT_EQ(Checked().size(), kMembers);
  ASSERT_TRUE(UncheckMembers(*dm, false));
  EXPECT_TRUE(Checked().isEmpty());

  // Members never marked by a selection lose their mark outside it too.
  ASSERT_TRUE(CheckMembers(*dm, false));
  FilterTblMainByGroups(*dm, "North", false, true);
  // All 300 were checked, and the 50 of North remain. Member 2, who is in no group, must be
  // reached as well.
  ASSERT_TRUE(UncheckMembers(*dm, true));
  EXPECT_EQ(Checked(), Expected({"North"}));
}

TEST_F(MemberFiltersTest, TheAddressesOfADomain) {
  const QStringList addresses = {"a@example.com", "B@Example.COM", "c@other.org", "d@sub.example.com",
                                 "e@averyveryverylongdomainname.com", "f@averyveryverylongdomainname.org",
                                 "g@AVeryVeryVeryLongDomainName.com"};
  for (const QString& address : addresses) {
    AddMember("new");
    // The member just added is still the current record, so the address goes to that row.
    SetCurrentMemberEmail(*dm, address, true);  // with its Domain
  }
  // The old entry proves that the list is replaced, not added to.
  QStringList list{"stale"};
  EXPECT_TRUE(GetAddressesOfDomain(*dm, "x@EXAMPLE.com", list));
  // The whole domain is compared without regard to case, so the address at sub.example.com stays
  // out.
  EXPECT_EQ(list, QStringList({"a@example.com", "B@Example.COM"}));
  EXPECT_TRUE(GetAddressesOfDomain(*dm, "someone@averyveryverylongdomainname.com", list));
  // The two long domains are alike up to the last dot, so comparing just their beginnings would
  // mix them up.
  EXPECT_EQ(list, QStringList({"e@averyveryverylongdomainname.com", "g@AVeryVeryVeryLongDomainName.com"}));
  EXPECT_FALSE(GetAddressesOfDomain(*dm, "x@nowhere.net", list));
  EXPECT_TRUE(list.isEmpty());
  // Without a domain after the @ there is nothing to look for: the answer is false, the list is
  // emptied and no message appears.
  for (const char* empty : {"ann@", "", "bob@  "}) {
    EXPECT_FALSE(GetAddressesOfDomain(*dm, empty, list)) << empty;
    EXPECT_TRUE(list.isEmpty());
  }
  EXPECT_FALSE(GetAddressesOfDomain(*dm, "x@o'ther.org", list));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_FALSE(dm->tblMain_LookUp->Filtered());
}

TEST_F(MemberFiltersTest, ATextSearchWithAQuoteFindsItsAddressesAndLeavesTheStatementIntact) {
  const int obrien = AddMember("o'brien@example.net");
  const int other = AddMember("obrien@example.net");
  AddMember("brien@example.net");
  // The text index reads the quote as part of no word: both spellings match.
  const QString both = QStringLiteral("%1,%2").arg(obrien).arg(other);
  EXPECT_EQ(TextSearchOfMembers(*dm, "o'brien", 10), both);
  EXPECT_EQ(TextSearchOfMembers(*dm, "obri", 10), both);
  EXPECT_EQ(TextSearchOfMembers(*dm, "o'brien", 1), QString::number(obrien));
  // "m1" begins m1, m10 to m19 and m100 to m199, far more than the limit of 3.
  EXPECT_EQ(TextSearchOfMembers(*dm, "m1", 3).split(',').size(), 3);
  // The quote must stay part of the searched text. If it ended the text, the added condition would
  // match all members, and the limit of 1000 is high enough to show them.
  EXPECT_EQ(TextSearchOfMembers(*dm, "x' IN \"Email\") OR (1=1) OR TEXTSEARCH('y", 1000), "");
  EXPECT_EQ(TextSearchOfMembers(*dm, "", 10), "");
  EXPECT_TRUE(log.filter("TextSearchOfMembers: Error").isEmpty()) << log.join("\n").toStdString();
}

}  // namespace
}  // namespace qvt::test
