/*
 * Tests how single command lines are parsed into a type, an address, a parameter and flags, using
 * a small fixed vocabulary instead of real settings. Most cases sit in one table, which a single
 * test runs through with fresh words for each row; the remaining tests cover bounce kinds, remote
 * command numbers, word matching, very long input and password masking. A new parsing rule usually
 * needs only another table row.
 */
#include <gtest/gtest.h>

#include "incoming/UndeliverableDetection.h"
#include "incoming/classify/CommandParser.h"

namespace qvt::test {
namespace {

// The built-in word lists of the settings folder.
TCommandWords DefaultWords() {
  // The lists include misspellings such as "SUSCRIBE", so the parser is tested with words that
  // differ from the canonical command names.
  TCommandWords w;
  w.Commands.SubscribeWords.Assign({"ADD", "JOIN", "SUBSCRIBE", "SUSCRIBE"});
  w.Commands.UnsubscribeWords.Assign({"REMOVE", "UNSCRIBE", "UNSUBSCRIBE", "UNSUSCRIBE"});
  w.Commands.ModifyWords.Assign({"CHANGE", "MODIFY", "UPDATE"});
  w.Commands.IgnoredWords.Assign({"me", "from", "to", "re:", "please"});
  w.Commands.AddAddress = "join@list.example";
  w.Commands.RemoveAddress = "leave@list.example";
  // Club is the one supported group, in any case. Rows can therefore tell a group found in free
  // text, as in "Hello there Club", from ordinary words.
  w.IsSupportedGroup = [](const QString& g) { return g.compare("Club", Qt::CaseInsensitive) == 0; };
  // Only ID 7 has an address; others return an empty string, which is how the rows with UID8 test
  // an unknown member.
  w.MemberEmailOfID = [](int id) { return id == 7 ? QString("seven@example.com") : QString(); };
  return w;
}

// At most one switch is on per row: Plain leaves all three off, and combinations cannot be
// expressed.
enum Variant { Plain, Spaces, RemoteAdmin, GroupInfo };

// Rows are filled by position, so a new member belongs at the end with a default, or the existing
// rows shift. The default recipient is neither AddAddress nor RemoveAddress, which keeps the
// recipient from turning a line into a command unless a row asks for it.
struct Case {
  const char* line;
  Variant variant;
  bool command;
  int type;
  const char* address;
  const char* parameter;
  bool silent = false;
  const char* password = "";
  const char* recipient = "list@list.example";
};

const Case kCases[] = {
    // keywords and synonyms in any case, ignored words
    {"please subscribe me", Plain, true, ctSubscribe, "", ""},
    {"jOiN", Plain, true, ctSubscribe, "", ""},
    {"Subscribe!", Plain, true, ctSubscribe, "", ""},
    {"Subscribe.", Plain, true, ctSubscribe, "", ""},
    {"Re: unsubscribe", Plain, true, ctUnsubscribe, "", ""},
    {"remove Club", Plain, true, ctUnsubscribe, "", "Club"},
    // the first word ends at a comma; a word after one ending in "," joins it
    {"SUBSCRIBE,Club", Plain, true, ctSubscribe, "", "Club"},
    {"subscribe Club, Chess", Plain, true, ctSubscribe, "", "Club,Chess"},
    {"subscribe%20Club", Plain, true, ctSubscribe, "", "Club"},
    // group names with blanks on and off
    {"subscribe Chess Club", Spaces, true, ctSubscribe, "", "Chess Club"},
    {"subscribe Chess Club", Plain, true, ctSubscribe, "", "Chess"},
    // addresses, also split by blanks (only without group names with blanks)
    {"unsubscribe ann @ example.com", Plain, true, ctUnsubscribe, "ann@example.com", ""},
    {"unsubscribe ann@ example.com", Plain, true, ctUnsubscribe, "ann@example.com", ""},
    {"unsubscribe ann @example.com", Plain, true, ctUnsubscribe, "ann@example.com", ""},
    {"subscribe Club ann@example.com", Plain, true, ctSubscribe, "ann@example.com", "Club"},
    {"subscribe \"ann@example.com\"", Plain, true, ctSubscribe, "ann@example.com", ""},
    // SILENT and passwords are taken out anywhere
    {"subscribe SILENT Club", Plain, true, ctSubscribe, "", "Club", true},
    {"silent subscribe", Plain, true, ctSubscribe, "", "", true},
    {"GetQVTStatus PW:secret", RemoteAdmin, true, ctRemoteAdmin, "", "", false, "secret"},
    {"subscribe password:x Club", Plain, true, ctSubscribe, "", "Club", false, "x"},
    // UID words name a member
    {"unsubscribe UID7", Plain, true, ctUnsubscribe, "seven@example.com", ""},
    {"unsubscribe UID8 Club", Plain, true, ctUnsubscribe, "", ""},
    // modify with two and with one address
    {"change old@example.com new@example.com", Plain, true, ctModify, "old@example.com", "new@example.com"},
    {"MODIFY old@example.com", Plain, false, ctNone, "", ""},
    {"MODIFY old@example.com", Plain, true, ctSubscribe, "old@example.com", "", false, "", "join@list.example"},
    // vacation arguments
    {"vacation 14", Plain, true, ctVacation, "", "14"},
    {"HolidayMode off", Plain, true, ctVacation, "", "off"},
    {"vacation soon", Plain, false, ctNone, "", ""},
    {"vacations on", Plain, false, ctNone, "", ""},
    // information requests depend on their switches
    {"subinfo Club", Plain, true, ctSubscriptionInfo, "", "Club"},
    {"groupinfo Club", Plain, false, ctNone, "", ""},
    {"groupinfo Club", GroupInfo, true, ctGroupInfo, "", "Club"},
    // bounces, responses and reads; remote administration takes the words first
    {"BounceHard ann@example.com", Plain, true, ctBounce, "ann@example.com", ""},
    {"ProcessResponse 7 thanks a lot", Plain, true, ctResponse, "seven@example.com", "thanks a lot"},
    {"ProcessRead 7", Plain, true, ctRead, "seven@example.com", ""},
    {"ProcessRead 7", RemoteAdmin, true, ctRemoteAdmin, "seven@example.com", ""},
    // AddAddress and RemoveAddress
    {"", Plain, true, ctSubscribe, "", "", false, "", "join@list.example"},
    {"", Plain, true, ctUnsubscribe, "", "", false, "", "Leave@List.example"},
    {"Hello there Club", Plain, true, ctSubscribe, "", "Club", false, "", "join@list.example"},
    // not commands, and malformed input
    {"", Plain, false, ctNone, "", ""},
    {"Hello, how are you?", Plain, false, ctNone, "", ""},
    {"   \t  ", Plain, false, ctNone, "", ""},
    {"\x01\x02subscribe\x7f", Plain, true, ctSubscribe, "", ""},
    {"\"\"\"", Plain, false, ctNone, "", ""},
    {"subscribe \"Club", Plain, true, ctSubscribe, "", "Club"},
    {"! , . ?", Plain, false, ctNone, "", ""},
    {"UID8 Club", GroupInfo, false, ctNone, "", ""},
};

TEST(CommandParser, ParsesTheTableOfCommandLines) {
  for (const Case& c : kCases) {
    // Built anew for each row so that no switch carries over from the row before.
    TCommandWords w = DefaultWords();
    w.Commands.AllowGroupsContainingSpaces = c.variant == Spaces;
    w.AllowRemoteAdminCommands = c.variant == RemoteAdmin;
    w.Commands.AllowGroupInfo = c.variant == GroupInfo;
    TParsedCommand p;
    const bool command = ParseCommandLine(QString::fromUtf8(c.line), c.recipient, w, p);
    // Adds the command line to failure messages; without it a failure in the loop would not show
    // which row it came from.
    SCOPED_TRACE(c.line);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure.
    EXPECT_EQ(command, c.command);
    // For a refused line only the return value is checked, so the type and text columns of those
    // rows have no effect.
    if (!command) continue;
    EXPECT_EQ(p.Type, c.type);
    EXPECT_EQ(p.Address, c.address);
    EXPECT_EQ(p.Parameter, c.parameter);
    EXPECT_EQ(p.Silent, c.silent);
    EXPECT_EQ(p.Password, c.password);
  }
}

// The same result object is used for every parse, so values left over from an earlier line would
// show up as wrong kinds or numbers.
TEST(CommandParser, BounceWordsGiveTheirKindAndRemoteWordsTheirNumber) {
  TCommandWords w = DefaultWords();
  TParsedCommand p;
  ASSERT_TRUE(ParseCommandLine("bounceremove a@example.com", "", w, p));
  EXPECT_EQ(p.BounceKind, bkRemove);
  ASSERT_TRUE(ParseCommandLine("BOUNCESOFT a@example.com", "", w, p));
  EXPECT_EQ(p.BounceKind, bkSoft);
  // Switched on only after the bounce checks, because remote administration claims words first: in
  // the table "ProcessRead 7" changes from ctRead to ctRemoteAdmin with this switch.
  w.AllowRemoteAdminCommands = true;
  ASSERT_TRUE(ParseCommandLine("createGROUP Chess", "", w, p));
  EXPECT_EQ(p.RemoteAdminNumber, 5);
  EXPECT_EQ(p.Parameter, "Chess");
  EXPECT_EQ(GetRemoteAdminCommandIndex("RemoveFromGroup"), 25);
  // Zero means the word is no remote command, so real numbers start above it.
  EXPECT_EQ(GetRemoteAdminCommandIndex("subscribe"), 0);
  EXPECT_EQ(GetRemoteAdminCommandName(12), "SendToGroup");
  // A number without a command gives an empty name instead of reading outside the list.
  EXPECT_EQ(GetRemoteAdminCommandName(26), "");
}

// Matching is on whole words after punctuation is stripped: "join," is accepted as a synonym,
// while the longer "joined" and the shortened "SUB" are not.
TEST(CommandParser, CheckForCommandStripsPunctuationAndReadsSynonyms) {
  TSortedStringList synonyms;
  synonyms.Assign({"JOIN"});
  EXPECT_TRUE(CheckForCommand("subscribe?", "SUBSCRIBE", nullptr));
  EXPECT_TRUE(CheckForCommand("join,", "SUBSCRIBE", &synonyms));
  EXPECT_FALSE(CheckForCommand("joined", "SUBSCRIBE", &synonyms));
  EXPECT_FALSE(CheckForCommand("SUB", "SUBSCRIBE", nullptr));
  // The command list is separated by semicolons and here has an empty entry, which an empty word
  // must not match.
  EXPECT_FALSE(CheckForCommand("", "A;;B", nullptr));
  // Both "..." and "!!" are nothing but punctuation; two words that strip down to nothing must not
  // count as equal.
  EXPECT_FALSE(CheckForCommand("...", "A;!!;B", nullptr));
}

// One word of 200,000 characters must neither be taken for a command by itself nor be shortened
// when it follows one.
TEST(CommandParser, OverlongLinesAndWordsStayBounded) {
  TCommandWords w = DefaultWords();
  TParsedCommand p;
  const QString longWord(200000, u'x');
  EXPECT_FALSE(ParseCommandLine(longWord, "", w, p));
  ASSERT_TRUE(ParseCommandLine("subscribe " + longWord, "", w, p));
  // Comparing lengths shows that the parameter was kept whole, without printing the huge strings
  // on failure.
  EXPECT_EQ(p.Parameter.size(), longWord.size());
  EXPECT_EQ(p.Address, "");
}

// The mask has five asterisks whatever the password's length, so "secret" and "abc" look alike in
// the log. The prefix keeps its spelling, and the text around the password stays readable.
TEST(CommandParser, PasswordsAreMaskedForTheLog) {
  EXPECT_EQ(MaskCommandPasswords("GetQVTStatus pw:secret now"), "GetQVTStatus pw:***** now");
  EXPECT_EQ(MaskCommandPasswords("x PASSWORD:abc"), "x PASSWORD:*****");
  EXPECT_EQ(MaskCommandPasswords("nothing here"), "nothing here");
}

}  // namespace
}  // namespace qvt::test
