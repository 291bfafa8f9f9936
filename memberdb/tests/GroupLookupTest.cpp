/*
 * Exercises the lookups from group name to ID and back against rows added to the fixture's group
 * table. The tests check both the returned value and where the table cursor stands, since an
 * uncached lookup moves the cursor and a cached one does not. The name caches and the dialog hooks
 * live outside the fixture object, so they are reset before and after each test.
 */
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/tests/HistoryTablesFixture.h"

namespace qvt::test {
namespace {

class GroupLookupTest : public HistoryTablesTest {
protected:
  void SetUp() override {
    HistoryTablesTest::SetUp();
    ClearGroupNameCaches();
    GroupDialogServices() = {};
    // The hook captures this, so TearDown has to drop it before the fixture goes away.
    GroupDialogServices().ShowError = [this](const QString& Msg) { errors << Msg; };
  }
  void TearDown() override {
    GroupDialogServices() = {};
    ClearGroupNameCaches();
    HistoryTablesTest::TearDown();
  }
  // Returns the Index the table gives the row; it is read after Post, while the cursor is still on
  // the new row.
  int AddGroup(const QString& Name, bool Deleted = false) {
    TLORNEXTable& groups = Groups();
    groups.Append();
    groups.FieldByName("Group")->SetAsString(Name);
    groups.FieldByName("GroupDeleted")->SetAsVariant(Deleted);
    groups.Post();
    return groups.FieldByName("Index")->AsInteger();
  }
  TLORNEXTable& Groups() { return ListTable("qvt_grps.dat"); }
  QStringList errors;
};

TEST_F(GroupLookupTest, FindsByNameIgnoringCaseAndRefusesSpecialNames) {
  const int sports = AddGroup("Sports");
  const int chess = AddGroup("Chess");
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("  sports "), false, false, false), sports);
  EXPECT_EQ(Groups().FieldByName("Index")->AsInteger(), sports);
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("CHESS"), false, true, false), chess);
  // The third argument asks for error messages, yet these four are refused silently; the unknown
  // but well-formed Golf below is reported.
  for (const char* name : {"", "All", "all groups", "Sports,Chess"})
    EXPECT_EQ(GetGroupID(Groups(), QString::fromLatin1(name), true, false, false), -1) << name;
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("Golf"), true, false, false), -1);
  EXPECT_EQ(errors, QStringList{"The group \"Golf\" could not be found"});
}

TEST_F(GroupLookupTest, DeletedGroupsOnlyWhenAsked) {
  const int old = AddGroup("Old (Deleted)", true);
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("Old"), false, false, false), -1);
  // The stored name carries the suffix, but a search for old matches it once the last argument
  // admits deleted groups, and the name comes back without the suffix.
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("old"), false, false, true), old);
  EXPECT_EQ(GetGroupName(Groups(), old, false), QStringLiteral("Old"));
  EXPECT_EQ(GetGroupName(Groups(), old + 50, false), QString());
}

TEST_F(GroupLookupTest, CacheAnswersWithoutMovingTheTable) {
  const int sports = AddGroup("Sports");
  const int chess = AddGroup("Chess");
  ASSERT_EQ(GetGroupID(Groups(), QStringLiteral("Sports"), false, true, false), sports);
  // Moves the cursor to Chess, so that a search of the table for Sports would show up as a changed
  // Index.
  ASSERT_TRUE(Groups().Locate("Index", chess, 0));
  EXPECT_EQ(GetGroupID(Groups(), QStringLiteral("Sports"), false, true, false), sports);
  EXPECT_EQ(GetGroupName(Groups(), sports, true), QStringLiteral("Sports"));
  EXPECT_EQ(Groups().FieldByName("Index")->AsInteger(), chess);
  ClearGroupNameCaches();
  EXPECT_EQ(GroupLookupCache().GroupID, -1);
  EXPECT_EQ(GetGroupName(Groups(), sports, true), QStringLiteral("Sports"));
  EXPECT_EQ(Groups().FieldByName("Index")->AsInteger(), sports);
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(GroupLookupTest, IdTextsToNames) {
  const int sports = AddGroup("Sports");
  const int chess = AddGroup("Chess");
  struct Case {
    QString text;
    // allowAll lets a lone -1 read as All Groups, while -1,-1 gives nothing; unknownIfEmpty
    // replaces an empty result. An unknown ID such as 999 is dropped without leaving a gap in the
    // list.
    bool allowAll, unknownIfEmpty;
    QString names;
  } cases[] = {
      {"-1", true, false, "All Groups"},
      {"-1", false, false, ""},
      {"abc", false, true, "Unknown"},
      {QString::number(chess), false, false, "Chess"},
      {QStringLiteral("%1, 999,%2").arg(sports).arg(chess), false, false, "Sports, Chess"},
      {"998,999", false, true, "Unknown"},
      {"-1,-1", true, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GroupIDListToNames(Groups(), c.text, c.allowAll, c.unknownIfEmpty), c.names) << c.text.toStdString();
}

}  // namespace
}  // namespace qvt::test
