/*
 * Checks the member search from both ends: FindMember and FindMemberByText run against four known
 * members, and TMemberFindQuery is inspected for the statement it builds and the step it would try
 * first. A successful search is seen by the record it leaves current in dm->tblMain, a failed one
 * by its return value and the text added to messages. Because the cursor and messages outlive a
 * single search, the tests reset them wherever an earlier search could affect the next result.
 */
#include <gtest/gtest.h>

#include "dialogs/MemberFind.h"
#include "dialogs/MemberFindQuery.h"
#include "dialogs/tests/MemberDialogsFixture.h"

namespace qvt::test {
namespace {

const QString kNotFound = "No record could be found that matched your search query.";

// In the option triples the first value asks for an exact match and the third lets any one row
// suffice. The tests that expect a message about removed members set the second.
class MemberFindTest : public MemberDialogsTest {
protected:
  void SetUp() override {
    MemberDialogsTest::SetUp();
    ann = Member("ann.lee@example.com", "Ann Lee", {"LastName", "Lee", "Company", "Acme", "Comments", "likes O'Brien tea"});
    // Both the address and the name hold a quote, so quoting is tried on the Email field as well
    // as on the name fields.
    bob = Member("a'b@x.org", "Bob O'Brien", {"LastName", "O'Brien"});
    carol = Member("carol@sample.net", "Carol King", {"LastName", "King"});
    zed = Member("zed@other.org");
    CustomValue(carol, "Colour", "Dark Blue");
    Removed("gone@example.com", rkUndeliverable);
    Removed("left@example.com", rkUnsubscribed);
    // Adding the members moved the cursor, so each test starts again at the first record with no
    // messages.
    dm->tblMain->First();
    messages.clear();
  }
  // The member found, -1 when none (the message then in messages).
  int Find(const QList<TMemberFindPair>& Pairs, TMemberFindOptions Options) {
    // Starting from the same record keeps the result independent of where the previous search
    // stopped.
    dm->tblMain->First();
    if (!FindMember(*dm, Pairs, Options)) return -1;
    return CurrentMember();
  }
  int ann = 0, bob = 0, carol = 0, zed = 0;
};

TEST_F(MemberFindTest, EachFieldKindFindsItsMember) {
  const TMemberFindOptions partial{false, false, false}, exact{true, false, false};
  struct TCase {
    const char* Field;
    QString Value;
    TMemberFindOptions Options;
    int* Expected;  // nullptr: nobody
  };
  // The prefix goes before the decimal member ID: an ID of 2 gives "UID2", and "uid2" in the
  // lower-case row below.
  const QString uidBob = QStringLiteral("UID%1").arg(bob);
  // The carol / 10 row cuts off the last digit by integer division: 12 would give 1, and a
  // one-digit ID gives 0. Such a shortened number must find nobody even in a partial search.
  const TCase cases[] = {
      {"Email", "ann.lee", partial, &ann},             // a prefix by key
      {"Email", "lee@exam", partial, &ann},            // a middle part through the statement
      {"Email", "lee@exam", exact, nullptr},           // no middle parts when exact
      {"Email", "ANN.LEE@EXAMPLE.COM", exact, &ann},   // any case
      {"Email", "zed@other.org", exact, &zed},         // a member without a name
      {"Index", uidBob, partial, &bob},                // a "UID" address
      {"Index", uidBob.toLower(), exact, &bob},
      {"Index", QString::number(carol), exact, &carol},  // the bare number
      {"Index", "carol", partial, nullptr},            // anything else is -1
      {"Index", QString::number(carol / 10), partial, nullptr},  // no prefix of a member number
      {"Colour", "blue", partial, &carol},             // a named custom field
      {"Colour", "dark blue", exact, &carol},
      {"Colour", "blue", exact, nullptr},
      {"CustomFields", "ark bl", partial, &carol},     // any custom value
      {"Comments", "o'brien", partial, &ann},          // a memo field through the statement
      {"FullName", "o'brien", partial, &bob},          // quotes in values
      {"Email", "a'b@x.org", exact, &bob},
      {"LastName", "king", exact, &carol},
      {"Company", "ac", partial, &ann},
  };
  for (const TCase& c : cases) {
    // A miss is compared with a list of exactly one message, so a message left by an earlier case
    // would fail it.
    messages.clear();
    const int found = Find({{c.Field, c.Value}}, c.Options);
    EXPECT_EQ(found, c.Expected ? *c.Expected : -1) << c.Field << " " << c.Value.toStdString();
    if (!c.Expected) EXPECT_EQ(messages, QStringList{kNotFound}) << c.Field << " " << c.Value.toStdString();
  }
  // The searches changed no member.
  EXPECT_EQ(MembersWithEmail("a'b@x.org"), QList<int>{bob});
  // Four is the number of members added in SetUp; a record left behind by a search would raise it.
  EXPECT_EQ(dm->tblMain->GetPhysicalRecordCount(), 4);
}

TEST_F(MemberFindTest, RowsJoinWithAndOrWithAnyField) {
  // The first two calls need both rows to match. Carol has both values, but "Lee" is Ann's last
  // name, so the second finds nobody. With any field allowed, the last name alone is enough to
  // find Ann.
  EXPECT_EQ(Find({{"Email", "carol"}, {"LastName", "King"}}, {false, false, false}), carol);
  EXPECT_EQ(Find({{"Email", "carol"}, {"LastName", "Lee"}}, {false, false, false}), -1);
  EXPECT_EQ(Find({{"Email", "nobody"}, {"LastName", "Lee"}}, {false, false, true}), ann);
  // Empty rows are left out.
  EXPECT_EQ(Find({{"Email", ""}, {"", "x"}, {"LastName", "king"}}, {false, false, false}), carol);
  messages.clear();
  // Both rows are empty and drop out, which leaves nothing to search for; that has its own
  // message, distinct from a search without a match.
  EXPECT_EQ(Find({{"Email", ""}, {"FullName", ""}}, {false, true, false}), -1);
  EXPECT_EQ(messages, QStringList{"You have not specified any fields to search."});
}

TEST_F(MemberFindTest, QuickFindByNameOrAddress) {
  dm->tblMain->First();
  // The cursor is not reset between these calls, and each expected member was added before the
  // previous one, so a search must not depend on starting at the current record. "brien" also
  // occurs in Ann's Comments, yet Bob is expected, by his name.
  ASSERT_TRUE(FindMemberByText(*dm, "KING"));
  EXPECT_EQ(CurrentMember(), carol);
  ASSERT_TRUE(FindMemberByText(*dm, "brien"));
  EXPECT_EQ(CurrentMember(), bob);
  ASSERT_TRUE(FindMemberByText(*dm, "ann.lee@"));
  EXPECT_EQ(CurrentMember(), ann);
  EXPECT_FALSE(FindMemberByText(*dm, ""));
}

TEST_F(MemberFindTest, AMissIsExplainedFromTheRemovedMembers) {
  EXPECT_EQ(Find({{"Email", "gone@example.com"}}, {true, true, false}), -1);
  ASSERT_EQ(messages.size(), 1);
  // Only the beginning is compared here; the details of the removed entry follow the line break,
  // and the kind is checked separately below.
  EXPECT_TRUE(messages[0].startsWith("No record could be found that matched your search query in the mailing list.  "
                                     "However the email, gone@example.com, was found in the removed members database:\r\n"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("undeliverable")) << messages[0].toStdString();
  // An unsubscriber is no undeliverable entry: an exact search says nothing of it ...
  messages.clear();
  EXPECT_EQ(Find({{"Email", "left@example.com"}}, {true, true, false}), -1);
  EXPECT_EQ(messages, QStringList{kNotFound});
  // ... a partial one finds its history by a part of the address.
  messages.clear();
  EXPECT_EQ(Find({{"Email", "eft@example.com"}}, {false, true, false}), -1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("the email, eft@example.com, was found")) << messages[0].toStdString();
}

TEST_F(MemberFindTest, ValuesEnterTheStatementAsLiterals) {
  // Constructing the query runs no search, so the statement can be examined as text.
  const TMemberFindQuery query(*dm, {{"FullName", "x') OR (1=1"}, {"Colour", "it's"}}, false, false);
  EXPECT_TRUE(query.RequiresSql());
  const QString sql = query.SelectSql(false);
  // The value is put in upper case and its quote doubled: x') becomes X'') and the rest stays
  // inside the literal.
  EXPECT_TRUE(sql.contains("OCCURS('X'') OR (1=1' IN UPPER(\"FullName\"))")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("'IT''S'")) << sql.toStdString();
  // If the quote ended the literal, 1=1 would hold for every record and the search would find
  // someone.
  EXPECT_EQ(Find({{"FullName", "x') OR (1=1"}}, {false, false, false}), -1);
  // A control character is refused, not placed into the statement.
  messages.clear();
  // The refusal reaches the caller like a miss, as -1 with one message, and not as an exception.
  EXPECT_EQ(Find({{"FullName", QString("a\x01b")}}, {false, false, false}), -1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered performing your search: "));
}

TEST_F(MemberFindTest, TheSearchOrder) {
  struct TCase {
    QList<TMemberFindPair> Pairs;
    bool Exact, AnyField;
    TMemberFindStep Step;
  };
  // A lone Email row can use a key, by prefix or exactly. A memo field or a custom field leads
  // straight to the statement, even in an exact search or beside an Email row.
  const TCase cases[] = {
      {{{"Email", "a"}}, false, false, TMemberFindStep::PrefixKey},
      {{{"Email", "a"}}, true, false, TMemberFindStep::ExactKey},
      {{{"Email", "a"}, {"FullName", "a"}}, false, true, TMemberFindStep::EmailPrefix},
      {{{"Email", "a"}}, false, true, TMemberFindStep::PrefixKey},  // AnyField needs two rows
      {{{"Comments", "a"}}, true, false, TMemberFindStep::Sql},
      {{{"Email", "a"}, {"Colour", "a"}}, false, true, TMemberFindStep::Sql},
      {{{"CustomFields", "a"}}, false, false, TMemberFindStep::Sql},
  };
  for (const TCase& c : cases) {
    const TMemberFindQuery query(*dm, c.Pairs, c.Exact, c.AnyField);
    // The key fields are printed on failure to tell which case went wrong.
    EXPECT_EQ(query.FirstStep(), c.Step) << query.KeyFields().toStdString();
  }
}

}  // namespace
}  // namespace qvt::test
