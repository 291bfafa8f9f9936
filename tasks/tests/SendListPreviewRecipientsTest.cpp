/*
 * Checks stepping, searching, reading and excluding in the preview of a send list. SetUp fills
 * table 0 from four pasted lines, whose order fixes the positions 0 to 3. The test walks one list
 * object through them, so each step depends on where the one before it stopped.
 */
#include "tasks/SendListFills.h"
#include "tasks/SendListPreviewRecipients.h"
#include "tasks/SendListTable.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

class SendListPreviewRecipientsTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    TSendListFillOptions options;
    options.Personalized = true;
    options.PersonalizationFields = {"FullName"};
    ASSERT_TRUE(AddToSendListFromStrings(*dm, 0,
                                         {"Anna Berg <anna@example.com>", "Bob Stone <bob@example.com>",
                                          "carl@example.org", "Dora <dora@example.com>"},
                                         true, options));
  }
};

TEST_F(SendListPreviewRecipientsTest, StepsFindsReadsValuesAndExcludes) {
  TSendListPreviewRecipients list(*dm, 0, TSendExclusions{}, true);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Position(), 0);
  const QStringList fields{"FullName"};
  TPreviewRecipient r = list.Current(&fields);
  EXPECT_EQ(r.Email, "anna@example.com");
  EXPECT_EQ(r.DisplayText, "Anna Berg <anna@example.com>");
  EXPECT_TRUE(r.Values.contains("FULLNAME=Anna Berg")) << r.Values.join(";").toStdString();
  EXPECT_TRUE(r.ExcludedReason.isEmpty());
  list.Next();
  list.Next();
  EXPECT_EQ(list.Current(nullptr).Email, "carl@example.org");
  list.Prior();
  EXPECT_EQ(list.Current(nullptr).Email, "bob@example.com");
  list.Last();
  EXPECT_TRUE(list.IsLast());
  EXPECT_EQ(list.Current(nullptr).Email, "dora@example.com");
  // Next on the last recipient stays there instead of running past the end.
  list.Next();
  EXPECT_EQ(list.Position(), 3);
  // The search ignores case and looks at names too. It starts at position 3 and finds 1, so it is
  // not limited to the recipients ahead.
  EXPECT_TRUE(list.Find("bob stone"));
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(list.Current(nullptr).Email, "bob@example.com");
  // A search without a hit keeps the position.
  EXPECT_FALSE(list.Find("nobody"));
  EXPECT_EQ(list.Current(nullptr).Email, "bob@example.com");
  // Name and case differ from the list's entry, so the match goes by the bare address.
  list.Exclude("Bob <BOB@example.com>");
  EXPECT_EQ(list.Current(nullptr).ExcludedReason, "bob@example.com is listed in your excluded recipients list");
  list.First();
  EXPECT_TRUE(list.Current(nullptr).ExcludedReason.isEmpty());
  EXPECT_TRUE(list.IsMemberSource());
}

}  // namespace
}  // namespace qvt::test
