/*
 * Checks how a recipient selection is counted, described and filtered. Counting picks the list,
 * the plain count or the exact count by source and size, and keeps an exact result in a cache that
 * the caller owns and clears. The text functions all read one TRecipientSelection, which Sel fills
 * with a usable group selection so that each test changes just the fields it is about.
 */
#include <gtest/gtest.h>

#include "tasks/RecipientCount.h"
#include "tasks/RecipientSourceFilter.h"
#include "tasks/RecipientTexts.h"

namespace qvt::test {
namespace {

// Files and custom lists use their own list count. Member sources ask for the exact count up to a
// plain count of 500; at 501 the plain count is returned as an estimate, and so it is when the
// exact count gives -1.
TEST(RecipientCountTest, EachSourceCountsByItsRule) {
  const struct {
    int source, type;
    bool onlyEmail;
    int list, plain, exact;
    int count;
    bool estimated;
  } cases[] = {
      {rsFile, 1, false, 7, 900, 3, 7, false},
      {rsCustomList, 2, false, 2, 900, 3, 2, false},
      {rsAllMembers, 1, true, 0, 9000, 3, 9000, false},  // every member has an address
      {rsAllMembers, 2, true, 0, 500, 42, 42, false},     // the shortcut is for e-mail only
      {rsSelectedGroups, 1, false, 0, 500, 41, 41, false},
      {rsCheckedMembers, 3, false, 0, 501, 40, 501, true},
      {rsAllMembers, 1, false, 0, 12, -1, 12, true},     // the exact count failed
  };
  for (const auto& c : cases) {
    // A fresh cache for each row, since an exact count stored under a source could answer a later
    // row of the same source.
    TRecipientCountCache cache;
    TRecipientCountInputs in;
    in.Source = c.source;
    in.MessageType = c.type;
    in.OnlyInsertEmailEntries = c.onlyEmail;
    in.ListCount = c.list;
    in.PlainCount = c.plain;
    in.ExactCount = [&] { return c.exact; };
    const TRecipientCount r = CalculateRecipientCount(in, cache);
    EXPECT_EQ(r.Count, c.count) << c.source << "/" << c.plain;
    EXPECT_EQ(r.Estimated, c.estimated) << c.source << "/" << c.plain;
  }
}

// The cache is looked at before the size rule, so a stored count goes on answering, as exact,
// after the members have grown past the threshold.
TEST(RecipientCountTest, AnExactCountIsCachedUnderItsSourceUntilCleared) {
  TRecipientCountCache cache;
  EXPECT_EQ(cache.Key(), 1127);
  EXPECT_EQ(cache.Count(), -1);
  int calls = 0;
  TRecipientCountInputs in;
  in.Source = rsSelectedGroups;
  in.MessageType = 2;
  in.PlainCount = 500;
  // Gives 301, then 302, so a second call would show in the result as well as in calls.
  in.ExactCount = [&] { return 300 + ++calls; };
  EXPECT_EQ(CalculateRecipientCount(in, cache).Count, 301);
  EXPECT_EQ(cache.Key(), 1001);
  in.PlainCount = 501;  // grown since: the cached count still answers
  const TRecipientCount again = CalculateRecipientCount(in, cache);
  EXPECT_EQ(again.Count, 301);
  EXPECT_FALSE(again.Estimated);
  EXPECT_EQ(calls, 1);
  in.Source = rsCheckedMembers;  // another source is not cached
  // With 501 members and no cached count for this source, the size rule applies again and the
  // result is an estimate.
  EXPECT_TRUE(CalculateRecipientCount(in, cache).Estimated);
  cache.Clear();
  in.Source = rsSelectedGroups;
  // After Clear the same source that gave 301 gives the plain 501.
  EXPECT_EQ(CalculateRecipientCount(in, cache).Count, 501);
}

TRecipientSelection Sel(int Source) {
  TRecipientSelection s;
  s.Source = Source;
  // The group texts need view mode 4; the tests set 5 to get a view in which no groups count as
  // chosen.
  s.ViewMode = 4;
  s.GridBound = true;
  s.HasRecords = true;
  s.CheckedGroups = "Alpha,Beta";
  s.SelectionCaption = "Groups: Alpha,Beta";
  s.SelectionCaptionLong = "Members of the groups Alpha,Beta";
  return s;
}

TEST(RecipientTextsTest, CaptionsInShortAndLongFormForEachSource) {
  TRecipientSelection one = Sel(rsCustomList);
  // Blank entries are not counted, which leaves a single contact, shown trimmed. From two contacts
  // on, a general text is used, and only the long form gives their number.
  one.CustomList = {"", "  Ann <ann@example.com> ", ""};
  TRecipientSelection two = Sel(rsCustomList);
  two.CustomList = {"a@example.com", "b@example.com", "c@example.com"};
  TRecipientSelection file = Sel(rsFile);
  file.FileName = "/tmp/list.csv";
  TRecipientSelection unbound = Sel(rsSelectedGroups);
  // An unbound grid has no usable selection, so the caption reports no recipients although groups
  // are still filled in.
  unbound.GridBound = false;
  const struct {
    TRecipientSelection s;
    QString shortText, longText;
  } cases[] = {
      {Sel(rsAllMembers), "All Groups", "All Mailing List Members"},
      {file, "File: /tmp/list.csv", "Contacts in File: /tmp/list.csv"},
      {Sel(rsFile), "NO RECIPIENTS SPECIFIED", "NO RECIPIENTS SPECIFIED"},
      {one, "Ann <ann@example.com>", "Ann <ann@example.com>"},
      {two, "Specified Contacts", "3 Specified Contacts"},
      {Sel(rsCustomList), "NO RECIPIENTS SPECIFIED", "NO RECIPIENTS SPECIFIED"},
      {Sel(rsSelectedGroups), "Groups: Alpha,Beta", "Members of the groups Alpha,Beta"},
      {Sel(rsCheckedMembers), "Groups: Alpha,Beta (Checked Members only)",
       "Members of the groups Alpha,Beta (Checked Members only)"},
      {unbound, "NO RECIPIENTS SPECIFIED", "NO RECIPIENTS SPECIFIED"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetRecipientsCaption(c.s, false), c.shortText);
    EXPECT_EQ(GetRecipientsCaption(c.s, true), c.longText);
  }
  TRecipientSelection noLong = Sel(rsSelectedGroups);
  // Without a long caption the long form falls back to the short one instead of returning an empty
  // text.
  noLong.SelectionCaptionLong.clear();
  EXPECT_EQ(GetRecipientsCaption(noLong, true), "Groups: Alpha,Beta");
}

// Hiding the checked groups turns the choice round: the filter text gets "NOT ", and the functions
// that list chosen groups return an empty text.
TEST(RecipientTextsTest, GroupTextsFollowTheGroupViewAndItsShowHideChoice) {
  TRecipientSelection hidden = Sel(rsSelectedGroups);
  hidden.HideCheckedGroups = true;
  TRecipientSelection search = Sel(rsSelectedGroups);
  search.ViewMode = 5;
  EXPECT_EQ(GetGroupFilterText(Sel(rsAllMembers)), "ALL GROUPS");
  EXPECT_EQ(GetGroupFilterText(Sel(rsSelectedGroups)), "Alpha,Beta");
  EXPECT_EQ(GetGroupFilterText(hidden), "NOT Alpha,Beta");
  EXPECT_EQ(GetGroupFilterText(search), "");
  EXPECT_EQ(GetGroupFilterText(Sel(rsCheckedMembers)), "");
  EXPECT_TRUE(IsShowingSelectedGroups(Sel(rsSelectedGroups)));
  EXPECT_FALSE(IsShowingSelectedGroups(hidden));
  EXPECT_EQ(GetSelectedGroups(Sel(rsSelectedGroups)), "Alpha,Beta");
  EXPECT_EQ(GetSelectedGroups(hidden), "");
  EXPECT_EQ(GetGroupsOrAllGroups(Sel(rsAllMembers)), "All Groups");
  // Checked members have no group filter text, yet their groups are still named here.
  EXPECT_EQ(GetGroupsOrAllGroups(Sel(rsCheckedMembers)), "Alpha,Beta");
  EXPECT_EQ(GetGroupsOrAllGroups(hidden), "");
  EXPECT_EQ(GetGroupsOrAllGroups(Sel(rsCustomList)), "");
}

// Message types 2 and 3, a group source without groups, the search view and the days option each
// rule out building later.
TEST(RecipientTextsTest, TheListCanBeBuiltLaterOnlyForWholeGroupsWithoutExclusions) {
  TRecipientSelection sms = Sel(rsAllMembers);
  sms.MessageType = 2;
  TRecipientSelection letters = Sel(rsAllMembers);
  letters.MessageType = 3;
  TRecipientSelection noGroups = Sel(rsSelectedGroups);
  noGroups.CheckedGroups.clear();
  TRecipientSelection search = Sel(rsSelectedGroups);
  search.ViewMode = 5;
  TRecipientSelection excluded = Sel(rsAllMembers);
  excluded.ExclusionList = {"", "one@example.com"};
  TRecipientSelection blankExclusions = Sel(rsAllMembers);
  // Entries that are empty or only spaces exclude nobody, so they do not stand in the way.
  blankExclusions.ExclusionList = {"", "  "};
  TRecipientSelection days = Sel(rsSelectedGroups);
  days.DaysChecked = true;
  const struct {
    TRecipientSelection s;
    bool later;
  } cases[] = {
      {Sel(rsAllMembers), true}, {Sel(rsSelectedGroups), true}, {sms, false},       {letters, false},
      {noGroups, false},        {search, false},              {Sel(rsFile), false}, {Sel(rsCustomList), false},
      {Sel(rsCheckedMembers), false}, {excluded, false},       {blankExclusions, true}, {days, false},
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_EQ(CanBuildRecipientsLater(c.s), c.later) << "case " << i++;
}

// The flag decides whether the filter text counts: "GroupHit = 5" is ignored while inactive. When
// joined, both sides get parentheses, so an OR inside the existing filter cannot take in the check
// condition.
TEST(RecipientSourceFilterTest, TheCheckFieldConditionJoinsAnActiveFilter) {
  EXPECT_EQ(TRecipientSourceFilter::CheckedMembersFilter("", true), "\"Tagged\" = TRUE");
  EXPECT_EQ(TRecipientSourceFilter::CheckedMembersFilter("GroupHit = 5", false), "\"Tagged\" = TRUE");
  EXPECT_EQ(TRecipientSourceFilter::CheckedMembersFilter("GroupHit = 5", true), "(GroupHit = 5) AND (\"Tagged\" = TRUE)");
}

}  // namespace
}  // namespace qvt::test
