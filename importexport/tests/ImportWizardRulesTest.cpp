/*
 * Checks the rules behind the import wizard with plain values and a few small files, without
 * opening a member database. The tests follow a line of text from the guessed separator and header
 * row, through cutting it into columns, to a destination code for each column. Codes then pass
 * through saved mappings, the duplicate question and moves up and down, where the functions change
 * the caller's list in place. The user's answers are played by a message hook, which is shared by
 * the whole process and so is set and cleared around each test that needs it.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "importexport/FieldMapping.h"
#include "importexport/GuessMappingField.h"
#include "importexport/ImportDestinations.h"
#include "importexport/ImportGuesses.h"
#include "importexport/ImportWizardPages.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

struct FirstLineCase {
  const char* Line;
  const char* Separator;  // the guess with no default; '' when none
  bool Header;
};

TEST(ImportGuessesTest, SeparatorAndHeaderAreGuessedFromTheFirstLine) {
  const FirstLineCase cases[] = {
      {"Email,Name,Group", ",", true},
      {"\"Email\",\"Name\"", ",", true},            // a quoted header piece
      {"Name\tEmail", "Tab", true},                 // the header piece need not be first
      {"name#e-mail", "#", true},
      {"E-mail|Name#Group,Town\tX", "Tab", false},  // tab wins; "MAIL" is not followed by it
      {"E-mail|Name#Group,Town", "|", true},        // then "|", "#" and ","
      {"Name#Group,Town", "#", false},              // no column named ...MAIL
      {"ann@example.com,Ann Smith,Art", ",", false},  // an address is never a header
      {"Email,ann@example.com", ",", false},
      {"Email;Name;Group", "", false},              // ";" is never guessed
      {"ann@example.com", "", false},
      {"Mail Address,Name", ",", false},            // "MAIL" must end the piece
  };
  // The guessed separator feeds the header check, as a wrong separator would cut different pieces
  // and so change the header answer.
  for (const FirstLineCase& c : cases) {
    const QString line = QString::fromUtf8(c.Line);
    const QString guessed = GuessDelimiter(line, QString());
    EXPECT_EQ(guessed, QString::fromUtf8(c.Separator)) << c.Line;
    // With no guess the header check runs with a comma. "Email;Name;Group" is then a single piece
    // ending in "Group", so it is not taken for a header.
    const QChar separator = guessed.isEmpty() ? u',' : SeparatorOfText(guessed);
    EXPECT_EQ(GuessHeaderRow(line, separator), c.Header) << c.Line;
  }
  // The default comes back when none of the known separators occurs in the line. The loop passes
  // an empty default to tell "nothing found" apart from a real guess.
  EXPECT_EQ(GuessDelimiter("just text", ";"), ";") << "the default stays";
}

TEST(ImportGuessesTest, SeparatorTextNamesTheCharacterInUse) {
  // Names of the tab match in any letter case, and the single letter "T" is enough. An empty text
  // stands for "#", not for the comma.
  const QPair<QString, QChar> cases[] = {{"", u'#'}, {"T", u'\t'}, {"tab", u'\t'}, {"TAB", u'\t'},
                                         {";", u';'}, {",", u','}, {"|", u'|'}, {"#", u'#'}};
  for (const auto& c : cases) EXPECT_EQ(SeparatorOfText(c.first), c.second) << c.first.toStdString();
  EXPECT_EQ(CutSeparatorText("Tab"), "T");
  // The shortened text must still read back as the same character, so "Tab" may be cut to "T"
  // without losing its meaning.
  EXPECT_EQ(SeparatorOfText(CutSeparatorText("Tab")), u'\t');
  EXPECT_TRUE(SeparatorExampleText(u';').contains("@"));
  EXPECT_TRUE(SeparatorExampleText(u';').endsWith(";My_Group)"));
}

TEST(ImportGuessesTest, GridPiecesKeepEmptyPiecesSoRowsAreColumns) {
  // Outer spaces go, the empty second piece stays, and the comma inside quotes does not split.
  // Dropping the empty piece would shift "Name, Full" from column 2 to column 1 and pair it with
  // the wrong destination.
  EXPECT_EQ(MappingGridPieces(" Email ,,\"Name, Full\", Group", u','),
            QStringList({"Email", "", "Name, Full", "Group"}));
  EXPECT_EQ(MappingGridPieces("a\tb", u'\t'), QStringList({"a", "b"}));
}

TEST(ImportGuessesTest, SeveralAddressesOnALineAreNoticed) {
  EXPECT_FALSE(HoldsMultipleAddresses("ann@example.com", false));
  EXPECT_TRUE(HoldsMultipleAddresses("ann@example.com bob@example.com", false));
  // With the second argument true, two addresses on a line still pass and three are noticed. With
  // it false, two are already too many.
  EXPECT_FALSE(HoldsMultipleAddresses("ann@example.com,bob@example.com", true));
  EXPECT_TRUE(HoldsMultipleAddresses("a@x.com,b@x.com,c@x.com", true));
  EXPECT_TRUE(MultipleAddressesWarning().startsWith("Your import file appears to contain multiple addresses"));
  EXPECT_TRUE(MultipleAddressesWarning().endsWith("etc."));
}

TEST(GuessMappingFieldTest, TheTableHoldsFortyFiveRecordsInOrder) {
  const auto& t = GuessMappingFields();
  ASSERT_EQ(t.size(), 45);
  EXPECT_STREQ(t.first().Pattern, "E-MAIL");
  // This entry must match the whole header, which is why "names" finds nothing in the next test
  // while "E-Mail Address" is found by its beginning.
  EXPECT_STREQ(t[6].Pattern, "NAME");
  EXPECT_TRUE(t[6].WholeMatch);
  EXPECT_STREQ(t.last().Pattern, "MemberID");
  EXPECT_EQ(t.last().Code, idIgnore);
}

TEST(GuessMappingFieldTest, HeadersAreMatchedWholeOrByPrefixThenByCustomField) {
  // A custom field match gives 1000 plus the field's number, so "Company Name" with number 7
  // becomes 1007. A field numbered 0 is never offered, and "Broken" gives -1.
  const QList<TCustomFieldRef> custom = {{"Shoe Size", 4}, {"Company Name", 7}, {"Broken", 0}};
  const QPair<const char*, int> cases[] = {
      {"E-Mail Address", idEmail}, {"email", idEmail},       {"Name", idFullName},     {"names", -1},
      {"Full Name", idFullName},   {"Title", idTitle},       {"Job Title", -1},        {"Company", idCompany},
      {"Company Name", 1007},      {"Organisation", idCompany}, {"Address 1", idAddress}, {"Address 2", idAddress},
      {"Country", idCountry},      {"County", idState},      {"Province", idState},    {"Postal code", idZIP},
      {"ZIP/Postcode", idZIP},     {"Cell Phone", idMobile}, {"Home Phone", idPhone},  {"Birthday", idBirthday},
      {"Gender", idSex},           {"Language", idLanguage}, {"Insertion Date", idJoinDate},
      {"Insertion", -1},           {"Comments", idNotes},    {"MemberID", idIgnore},   {"MemberIDs", -1},
      {"shoe size", 1004},         {"Broken", -1},           {"Group", idGroup},       {"Category", idGroup},
  };
  // Matching ignores letter case and looks at the start of the header, not its middle: "Title" is
  // found but "Job Title" is not.
  for (const auto& c : cases) EXPECT_EQ(GuessFieldDestination(c.first, custom), c.second) << c.first;
}

TEST(FieldMappingTest, KeysAreMadeIniSafe) {
  // Unsafe characters vanish at the ends and become one underscore each inside. "[x]y[z]" loses
  // its outer brackets and keeps "x_y_z", while a header made of line breaks alone gives an empty
  // key.
  const QPair<const char*, const char*> cases[] = {
      {" /[Name]/ ", "Name"}, {"First/Last", "First_Last"}, {"a\r\nb", "a__b"}, {"[x]y[z]", "x_y_z"},
      {"Zip Code", "Zip Code"}, {"\r\n", ""}};
  for (const auto& c : cases) EXPECT_EQ(MappingFileKey(c.first), QString::fromUtf8(c.second)) << c.first;
}

TEST(FieldMappingTest, SavedDestinationsKeepOtherHeadersAndOverwriteTheirOwn) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.file("Mapping.ddt"));
  {
    TMemIniFile ini(file);
    ini.WriteString("FieldDestinations", "Town", "8");
    ini.WriteString("FieldDestinations", "Name", "5");
    ini.WriteString("SendMapping", "Email_Column", "Mail");
    // The entries have to be on disk before TFieldDestinations works on the same path.
    ini.UpdateFile();
  }
  const TFieldDestinations d(file);
  // Headers and codes pair by position. "Name" replaces its old 5 with 2, while "Town" is not in
  // the list and keeps its 8.
  d.Save({"Name", "First/Last", "Code"}, {2, 4, 100});
  EXPECT_EQ(d.Saved("Name"), 2);
  EXPECT_EQ(d.Saved("Town"), 8);
  // The lookup cleans the header as saving does, so the spaces and the slash lead to the key
  // First_Last.
  EXPECT_EQ(d.Saved(" First/Last "), 4);
  EXPECT_EQ(d.Saved("Nothing"), -1);
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("FieldDestinations", "First_Last", ""), "4");
  EXPECT_EQ(ini.ReadString("SendMapping", "Email_Column", ""), "Mail");
}

TEST(FieldMappingTest, DestinationsComeFromTheSavedMappingThenTheGuess) {
  // 1099 points to custom field 99, which is not in the list below, so "Shoe" ends up ignored.
  // 1004 points to field 4, which is there.
  QHash<QString, int> saved = {{"Name", idLastName}, {"Shoe", 1099}, {"Size", 1004}};
  TDestinationGuess g;
  g.SavedCode = [&saved](const QString& H) { return saved.value(H, -1); };
  g.CustomFields = {{"Size", 4}};
  bool complete = false;
  // A saved code wins, a saved custom field that is gone counts as none,
  // a repeated code is ignored, Address may repeat.
  EXPECT_EQ(AssignDestinations({"Email", "Name", "E-mail", "Address 1", "Address 2", "Size"}, g, complete),
            QList<int>({idEmail, idLastName, idIgnore, idAddress, idAddress, 1004}));
  EXPECT_FALSE(complete) << "the second e-mail column is unmapped";
  EXPECT_EQ(AssignDestinations({"Email", "Name", "Shoe"}, g, complete), QList<int>({idEmail, idLastName, idIgnore}));
  EXPECT_FALSE(complete);
  // Without the saved mapping "Name" falls back to the guess, and idFullName replaces the saved
  // idLastName.
  g.UseSaved = false;
  EXPECT_EQ(AssignDestinations({"Email", "Name", "Group"}, g, complete), QList<int>({idEmail, idFullName, idGroup}));
  EXPECT_TRUE(complete);
  // Without a header row the pieces are data. The first one that looks like an address becomes the
  // e-mail column and the others are ignored, so the mapping is not complete.
  g.HasHeaderRow = false;
  EXPECT_EQ(AssignDestinations({"Ann", "ann@example.com", "bob@example.com"}, g, complete),
            QList<int>({idIgnore, idEmail, idIgnore}));
  EXPECT_FALSE(complete);
}

// Answers the duplicate questions from a list and counts them.
class DuplicateCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook captures this fixture, so TearDown has to remove it before the object goes away.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      questions << Text;
      EXPECT_EQ(Buttons, TMessageButtons::YesNoAll);
      // A question beyond the prepared answers gets No, which ends the check and shows up in the
      // count of questions.
      return answers.isEmpty() ? TMessageAnswer::No : answers.takeFirst();
    });
  }
  void TearDown() override { SetUserMessageHook({}); }
  QList<TMessageAnswer> answers;
  QStringList questions;
};

TEST_F(DuplicateCheckTest, EachAnswerOfTheQuestion) {
  struct Case {
    QList<TMessageAnswer> Answers;
    // The index of the column whose duplicate the user refused to ignore, or -1 when every
    // duplicate was settled.
    int Refused;
    QList<int> Codes;
    int Asked;
  };
  // Columns 6, 7 and 8 repeat earlier ones and raise a question. The repeated address and ignore
  // columns do not. After Yes for 6 and No for 7 the result is 7, and column 8 keeps its code.
  const QList<int> start = {idEmail, idFullName, idAddress, idAddress, idIgnore, idIgnore, idEmail, idFullName, idEmail};
  const Case cases[] = {
      {{TMessageAnswer::Yes, TMessageAnswer::Yes, TMessageAnswer::Yes}, -1,
       {idEmail, idFullName, idAddress, idAddress, idIgnore, idIgnore, idIgnore, idIgnore, idIgnore}, 3},
      {{TMessageAnswer::Yes, TMessageAnswer::No}, 7,
       {idEmail, idFullName, idAddress, idAddress, idIgnore, idIgnore, idIgnore, idFullName, idEmail}, 2},
      {{TMessageAnswer::All}, -1,
       {idEmail, idFullName, idAddress, idAddress, idIgnore, idIgnore, idIgnore, idIgnore, idIgnore}, 1},
  };
  for (const Case& c : cases) {
    answers = c.Answers;
    questions.clear();
    // The function rewrites the list it is given, so each case starts from a fresh copy.
    QList<int> codes = start;
    EXPECT_EQ(ResolveDuplicateDestinations(codes, ImportDestinationName), c.Refused);
    EXPECT_EQ(codes, c.Codes);
    EXPECT_EQ(questions.size(), c.Asked);
  }
  EXPECT_EQ(questions.first(), "You have specified that two import fields should fill the E-mail field.\r\n\r\nDo you "
                               "want Quorvant to ignore the duplicate references?");
}

TEST(FieldMappingTest, MovingSwapsWithTheNeighbourAndStopsAtTheEnds) {
  // The last argument true moves towards index 0. A refused move leaves the list as it was.
  QList<int> codes = {0, 2, 5};
  EXPECT_EQ(MoveDestination(codes, 0, true), TMoveResult::AtEnd);
  EXPECT_EQ(MoveDestination(codes, 2, false), TMoveResult::AtEnd);
  EXPECT_EQ(MoveDestination(codes, -1, false), TMoveResult::NoSelection);
  EXPECT_EQ(codes, QList<int>({0, 2, 5}));
  EXPECT_EQ(MoveDestination(codes, 0, false), TMoveResult::Moved);
  EXPECT_EQ(codes, QList<int>({2, 0, 5}));
  EXPECT_EQ(MoveDestination(codes, 2, true), TMoveResult::Moved);
  EXPECT_EQ(codes, QList<int>({2, 5, 0}));
}

TEST(ImportWizardPagesTest, CaptionsAndButtonsFollowThePagesInUse) {
  struct Case {
    // Without the field page, page 1 is skipped: page 0 leads to page 2, which is then called step
    // 2 of 2.
    bool Multi;
    int Page;
    const char* Caption;
    int Next, Previous;
  };
  const Case cases[] = {
      {true, 0, "Import Contacts (Step 1 of 3)", 1, 0},  {true, 1, "Import Contacts (Step 2 of 3)", 2, 0},
      {true, 2, "Import Contacts (Step 3 of 3)", 2, 1},  {false, 0, "Import Contacts (Step 1 of 2)", 2, 0},
      {false, 2, "Import Contacts (Step 2 of 2)", 2, 0},
  };
  for (const Case& c : cases) {
    // The order here is page first, then the flag, the reverse of the Case fields.
    TImportWizardPages p{c.Page, c.Multi};
    EXPECT_EQ(p.Caption(), c.Caption);
    EXPECT_EQ(p.NextPage(), c.Next);
    EXPECT_EQ(p.PreviousPage(), c.Previous);
    EXPECT_EQ(p.FinishVisible(), c.Page == 2);
    EXPECT_EQ(p.NextVisible(), c.Page != 2);
    EXPECT_EQ(p.PreviousEnabled(), c.Page > 0);
  }
  EXPECT_EQ(TImportWizardPages({1, true}).Heading(), "Specify Destination for Import Fields");
  EXPECT_EQ(TImportWizardPages({0, true}).Heading(), "Import Contacts into your Mailing List");
  EXPECT_EQ(TImportWizardPages({2, false}).Heading(), "Other Import Options");
}

}  // namespace
}  // namespace qvt::test
