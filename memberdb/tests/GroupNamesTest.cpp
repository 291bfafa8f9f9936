/*
 * Checks how group names are recognised, validated, cleaned and split. Messages and questions go
 * through hooks that collect the text in shown and reply with answer, so a test can prove that a
 * call stayed silent or play the user's yes or no. The permission for spaces is a setting shared
 * beyond the fixture, so it is turned off before and after each test.
 */
#include <gtest/gtest.h>

#include "memberdb/GroupNames.h"

namespace {

class GroupNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAllowGroupsContainingSpaces(false);
    GroupDialogServices() = {};
    GroupDialogServices().ShowInformation = [this](const QString& Msg) { shown << Msg; };
    GroupDialogServices().ConfirmNotNo = [this](const QString& Msg) {
      shown << Msg;
      return answer;
    };
  }
  void TearDown() override {
    GroupDialogServices() = {};
    SetAllowGroupsContainingSpaces(false);
  }
  QStringList shown;
  bool answer = true;
};

TEST_F(GroupNamesTest, AllGroupsNamesInAnyCase) {
  for (const char* Name : {"All", "all_groups", "All Groups", "ALL GROUPS"})
    EXPECT_TRUE(IsAllGroupsName(QString::fromLatin1(Name), false)) << Name;
  EXPECT_FALSE(IsAllGroupsName(QStringLiteral("Allgroups"), true));
  EXPECT_TRUE(IsAllGroupsName(QString(), true));
  EXPECT_FALSE(IsAllGroupsName(QString(), false));
}

// The second argument of ValidateGroupName is false here, so no dialog may appear: Big Club passes
// when spaces are not asked about and fails when a question would be needed. The leading space of
// " Lead" does not count as one inside the name.
TEST_F(GroupNamesTest, ValidationRules) {
  struct Case {
    const char* name;
    bool askAboutSpaces, forbidComma, valid;
  } cases[] = {
      {"", false, true, true},          {"Sports", false, true, true},   {"a,b", false, false, true},
      {"a,b", false, true, false},      {"a@b", false, false, false},    {"x\"y", false, false, false},
      {"a[b", false, false, false},     {"a\\b", false, false, false},   {"All Groups", false, false, false},
      {"all_groups", false, false, false}, {"Big Club", false, false, true}, {"Big Club", true, false, false},
      {" Lead", true, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValidateGroupName(QString::fromLatin1(c.name), false, c.askAboutSpaces, c.forbidComma), c.valid)
        << c.name;
  EXPECT_TRUE(ValidateGroupName(QString::fromUtf8("Caf\u00e9"), false, true, true));
  EXPECT_FALSE(ValidateGroupName(QStringLiteral("a") + QChar(1), false, false, false));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(GroupNamesTest, InteractiveMessagesAndSpaceConsent) {
  EXPECT_FALSE(ValidateGroupName(QStringLiteral("All"), true, false, true));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], QStringLiteral("You cannot specify \"ALL\" as a group name."));

  // A no leaves the setting off; the later yes both accepts the name and turns the setting on.
  answer = false;
  EXPECT_FALSE(ValidateGroupName(QStringLiteral("Big Club"), true, true, true));
  EXPECT_FALSE(AllowGroupsContainingSpaces());
  answer = true;
  EXPECT_TRUE(ValidateGroupName(QStringLiteral("Big Club"), true, true, true));
  EXPECT_TRUE(AllowGroupsContainingSpaces());
}

TEST_F(GroupNamesTest, CleanGroupNameList) {
  // Empty items go, the inner space becomes an underscore, and ? and : are removed, so Go:lf turns
  // into Golf. With spaces permitted, Big Club stays whole.
  EXPECT_EQ(CleanGroupNameList(QStringLiteral(" ,Big Club,  Chess?, Go:lf ,")), QStringLiteral("Big_Club,Chess,Golf"));
  SetAllowGroupsContainingSpaces(true);
  EXPECT_EQ(CleanGroupNameList(QStringLiteral("Big Club, Chess")), QStringLiteral("Big Club,Chess"));
}

TEST_F(GroupNamesTest, SplitKeepsEmptyItemsJoinSkipsThem) {
  EXPECT_EQ(SplitGroupList(QStringLiteral("a,,b ")), (QStringList{"a", "", "b "}));
  EXPECT_EQ(JoinGroupList({"a", "", "b"}), QStringLiteral("a,b"));
  EXPECT_EQ(JoinGroupList({}), QString());
}

}  // namespace
