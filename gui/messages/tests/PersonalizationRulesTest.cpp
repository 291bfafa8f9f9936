/*
 * Checks the rules behind the personalization menu and dialogs by calling them directly, without
 * opening a window. Small helpers turn the structured results into lists of strings, so that one
 * comparison covers contents and order. The groups are bits that are combined to describe which
 * fields a message may use, and most expectations follow from which bits are set and which name
 * lists are filled. The cases that read or write files work in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "foundation/tests/TempFolderTest.h"
#include "gui/messages/personalization/ConditionalTextBlock.h"
#include "messages/editor/personalization/PersonalizationCandidates.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "messages/editor/personalization/PersonalizationOptionsRules.h"

namespace {

// The menu as lines: "-" separators, "caption|hint" fields, "caption#tag"
// commands, "[caption" ... "]" submenus ("[caption (off)" when disabled).
QStringList MenuLines(const std::vector<TPersonalizationMenuEntry>& Entries) {
  QStringList lines;
  for (const TPersonalizationMenuEntry& e : Entries) {
    switch (e.Kind) {
      case TPersonalizationMenuEntry::Separator: lines << "-"; break;
      case TPersonalizationMenuEntry::Field: lines << e.Caption + "|" + e.Placeholder; break;
      case TPersonalizationMenuEntry::Command: lines << e.Caption + "#" + QString::number(e.Tag); break;
      case TPersonalizationMenuEntry::Submenu:
        // A disabled submenu is marked but its entries are still listed, so a test can check both.
        lines << "[" + e.Caption + (e.Enabled ? "" : " (off)");
        // The call to itself flattens a nested menu into the same list; only the brackets show
        // where it starts and ends.
        lines << MenuLines(e.Items);
        lines << "]";
        break;
    }
  }
  return lines;
}

// The defaults describe an English message that may have attachments and offers no conditional
// text, so a test names just what differs.
QStringList Menu(quint8 Groups, const QStringList& List = {}, const QStringList& Custom = {}, bool NonEnglish = false,
                 bool Attach = true, bool Conditional = false) {
  return MenuLines(PersonalizationMenuEntries({Groups, List, Custom, NonEnglish, Attach, Conditional}));
}

// The separator counts as an entry, which makes five. Tests use this size to find what follows.
const QStringList kCommon = {"-",
                             "Email (%Email%)|%Email%",
                             "First Name (%FirstName%)|%FirstName%",
                             "Last Name (%LastName%)|%LastName%",
                             "Full Name (%FullName%)|%FullName%"};

TEST(PersonalizationMenu, CommonFieldsAloneGiveTheNamesTheDateAndTheCommands) {
  EXPECT_EQ(Menu(pfgCommon, {}, {}, false, false, true),
            kCommon + QStringList({"Date (%Date%)|%Date%", "Other Fields...#10", "-", "Insert Conditional Text...#11"}));
  // Starting at index 6 skips the five common entries and the date, leaving the commands.
  EXPECT_EQ(Menu(pfgCommon).mid(kCommon.size() + 1),
            (QStringList{"Other Fields...#10", "-", "Attach Personalized File...#14"}));
}

TEST(PersonalizationMenu, EachGroupBitAddsItsEntries) {
  // The last argument marks a message that is not in English; that is what adds the English
  // summary, as the check without it shows.
  const QStringList ack = Menu(pfgAcknowledgement | pfgGroup, {}, {}, true);
  EXPECT_EQ(ack.mid(0, 3), (QStringList{"Processing Summary (%Result%)|%Result%",
                                        "English Processing Summary (%ResultInEnglish%)|%ResultInEnglish%",
                                        "Group (%Group%)|%Group%"}));
  EXPECT_FALSE(Menu(pfgAcknowledgement).join("\n").contains("English"));

  const QStringList member = Menu(pfgCommon | pfgMember, {}, {"Favourite Colour", "Renewal Date"});
  // The block is located by its first entry, so the check does not depend on how many entries come
  // before it.
  const int title = member.indexOf("Title (%Field:Title%)|%Field:Title%");
  ASSERT_GE(title, 0) << member.join("\n").toStdString();
  // Fourteen entries reach as far as Mobile, inside the address submenu, so its end is not checked
  // here.
  EXPECT_EQ(member.mid(title, 14),
            (QStringList{"Title (%Field:Title%)|%Field:Title%", "Company (%Company%)|%Company%", "Date (%Date%)|%Date%",
                         "[Address Fields", "Full Postal Address (%PostalAddress%)|%PostalAddress%", "-",
                         "Address (%Field:Address%)|%Field:Address%", "City (%Field:City%)|%Field:City%",
                         "State/Province (%Field:State%)|%Field:State%", "ZIP/Postcode (%Field:ZIP%)|%Field:ZIP%",
                         "Country (%Field:Country%)|%Field:Country%", "-", "Phone (%Field:Phone%)|%Field:Phone%",
                         "Mobile (%Field:Mobile%)|%Field:Mobile%"}));
  EXPECT_TRUE(member.contains("[Custom Fields"));
  EXPECT_TRUE(member.contains("Favourite Colour (%Field:Favourite_Colour%)|%Field:Favourite_Colour%"));
  // A member message without custom fields keeps the submenu but disables it; without the member
  // bit it is absent altogether.
  EXPECT_TRUE(Menu(pfgMember).contains("[Custom Fields (off)"));
  EXPECT_FALSE(Menu(pfgCommon).join("\n").contains("Custom Fields"));
}

TEST(PersonalizationMenu, FileColumnsAndAvailableFieldsMakeTheirSubmenus) {
  const QStringList columns = Menu(pfgFileColumns, {"Post code", "Name"});
  EXPECT_TRUE(columns.contains("[File Fields"));
  // Only the placeholder gets the underscore; the caption keeps the column name as it is in the
  // file.
  EXPECT_TRUE(columns.contains("Post code (%Column:Post_code%)|%Column:Post_code%"));
  // The bit alone is not enough: without column names there is no submenu.
  EXPECT_FALSE(Menu(pfgFileColumns).join("\n").contains("File Fields"));

  // The list mixes a field with a condition, and only the field may become an entry.
  const QStringList available = Menu(pfgAvailable, {"%Field:Shoe_Size%", "CONDITION:Country=France"});
  const int at = available.indexOf("[Other Available Fields");
  ASSERT_GE(at, 0);
  // The caption is derived from the placeholder: "%Field:Shoe_Size%" loses its prefix and its
  // underscore. The closing bracket right after it proves that the condition was dropped.
  EXPECT_EQ(available.mid(at + 1, 2), (QStringList{"Shoe Size (%Field:Shoe_Size%)|%Field:Shoe_Size%", "]"}));
  // Only conditions: no submenu.
  EXPECT_FALSE(Menu(pfgAvailable, {"CONDITION:Country=France"}).join("\n").contains("Other Available"));
}

QStringList Categories(quint8 Groups, const QStringList& List = {}, const QStringList& Custom = {}) {
  return PersonalizationFieldCategories({Groups, List, Custom, false});
}

QStringList Captions(quint8 Groups, const QString& Category, const QStringList& List = {},
                     const QStringList& Custom = {}) {
  QStringList captions;
  for (const auto& c : PersonalizationFieldCandidates({Groups, List, Custom, false}, Category))
    captions << c.Caption;
  return captions;
}

TEST(PersonalizationFieldDialogRules, CategoriesFollowTheGroups) {
  EXPECT_EQ(Categories(pfgCommon),
            (QStringList{"Common Fields", "Advanced Fields", "All Personalization Fields"}));
  // The groups do not simply append their categories: Custom Fields stands between Address Fields
  // and Sending Fields, and the last two categories stay at the end.
  EXPECT_EQ(Categories(pfgCommon | pfgMember | pfgAcknowledgement, {}, {"Shoe Size"}),
            (QStringList{"Common Fields", "Acknowledgement Fields", "Address Fields", "Custom Fields",
                         "Sending Fields", "Other Fields", "Advanced Fields", "All Personalization Fields"}));
  // Unlike the menu, which shows a disabled submenu, the dialog leaves out the category when there
  // are no custom fields.
  EXPECT_FALSE(Categories(pfgMember).contains("Custom Fields"));
  EXPECT_EQ(Categories(pfgAvailable | pfgFileColumns, {"A"}),
            (QStringList{"Available Fields", "Columns in Import File", "Advanced Fields",
                         "All Personalization Fields"}));
  // Both groups draw on the same list, so an empty one removes both categories although their bits
  // are set.
  EXPECT_EQ(Categories(pfgAvailable | pfgFileColumns), (QStringList{"Advanced Fields", "All Personalization Fields"}));
}

TEST(PersonalizationFieldDialogRules, CandidatesComeInTheirOrder) {
  EXPECT_EQ(Captions(pfgCommon, "Common Fields"),
            (QStringList{"Email Address", "First Name", "Last Name", "Full Name", "Current Date"}));
  // The member fields go in before Current Date, which stays last.
  EXPECT_EQ(Captions(pfgCommon | pfgMember, "Common Fields"),
            (QStringList{"Email Address", "First Name", "Last Name", "Full Name", "Company", "Full Postal Address",
                         "Current Date"}));
  EXPECT_EQ(Captions(pfgCommon, "Advanced Fields"),
            (QStringList{"Current Day of Month", "Current Month", "Current Year", "Sender Email", "Sender Full Name",
                         "Signature", "Group Join Date", "Read From File", "Random Number", "Coded Date"}));
  EXPECT_EQ(Captions(pfgMember, "Custom Fields", {}, {"Shoe Size"}), QStringList{"Shoe Size"});
  EXPECT_EQ(Captions(pfgFileColumns, "Columns in Import File", {"Post code"}), QStringList{"Post code"});
  // This category is sorted by caption without regard to case, while the others above keep a fixed
  // order. Comparing with a sorted copy avoids listing every field.
  const QStringList all = Captions(pfgCommon, "All Personalization Fields");
  QStringList sorted = all;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(all, sorted);
  EXPECT_TRUE(all.contains("Read From File"));
  EXPECT_EQ(PersonalizationFieldCandidates({pfgCommon, {}, {}, false}, "Common Fields").front().EntryText(),
            "Email Address~%Email%~9999");
}

TEST(PersonalizationFieldDialogRules, PanelsAndOkMessages) {
  // The category with all fields is used so that one list holds a candidate for each kind of
  // panel.
  const auto candidates = PersonalizationFieldCandidates({pfgCommon | pfgMember, {}, {"Renewal Date"}, false},
                                                         "All Personalization Fields");
  const auto panelOf = [&](const QString& caption) {
    for (const auto& c : candidates)
      if (c.Caption == caption) return ExtraPanelOf(c);
    // A caption that is not found is reported as a failure; otherwise the None returned below
    // could pass for a real answer.
    ADD_FAILURE() << caption.toStdString();
    return TFieldExtraPanel::None;
  };
  EXPECT_EQ(panelOf("Current Date"), TFieldExtraPanel::DateAdjustment);
  EXPECT_EQ(panelOf("Coded Date"), TFieldExtraPanel::DateAdjustment);
  // The rule is given just the name of this custom field, not its type, and still offers the date
  // panel. Join Date shows that a date in the caption does not always lead to it.
  EXPECT_EQ(panelOf("Renewal Date"), TFieldExtraPanel::DateAdjustment);
  EXPECT_EQ(panelOf("Join Date"), TFieldExtraPanel::None);
  EXPECT_EQ(panelOf("Read From File"), TFieldExtraPanel::File);
  EXPECT_EQ(panelOf("Group Join Date"), TFieldExtraPanel::Group);

  // The values are: field selected, its extra panel, filename, group. Nothing is selected by
  // default.
  EXPECT_EQ(FieldDialogOkError({}), "You have not selected a field!");
  EXPECT_EQ(FieldDialogOkError({true, TFieldExtraPanel::File, "", ""}), "You have not specified a filename!");
  // A group name of blanks counts as missing.
  EXPECT_EQ(FieldDialogOkError({true, TFieldExtraPanel::Group, "", " "}), "You have not specified a group!");
  EXPECT_EQ(FieldDialogOkError({true, TFieldExtraPanel::None, "", ""}), "");
}

class PersonalizationFileRules : public TempFolderTest {};

TEST_F(PersonalizationFileRules, OnlyFilesOfTheMessageFoldersMayBeRead) {
  // The subfolder has to exist so that the path with ".." further down leads to a real file.
  MakeDir("Messages/sub");
  const QString inside = Write("Messages/a.txt", "x");
  const QString outside = Write("b.txt", "x");
  const QStringList folders = {Path("Messages")};
  EXPECT_EQ(FieldDialogOkError({true, TFieldExtraPanel::File, inside, ""}, folders), "");
  EXPECT_EQ(FieldDialogOkError({true, TFieldExtraPanel::File, outside, ""}, folders),
            "Only a file in a message folder or in the settings folder can be read into a message.");
  // The path leads to the same a.txt that was accepted above, but it is refused because of the way
  // it is written.
  EXPECT_NE(FieldDialogOkError({true, TFieldExtraPanel::File, Path("Messages/sub/../a.txt"), ""}, folders), "");
  EXPECT_NE(FieldDialogOkError({true, TFieldExtraPanel::File, "a.txt", ""}, folders), "");
  // The link lies in the message folder while its target does not, so looking at the link's own
  // path would not be enough.
  ASSERT_TRUE(QFile::link(outside, Path("Messages/link.txt")));
  EXPECT_NE(FieldDialogOkError({true, TFieldExtraPanel::File, Path("Messages/link.txt"), ""}, folders), "");
}

TEST(ConditionalTextRules, TheBlockIsBuiltFromFieldOperatorAndValue) {
  EXPECT_EQ(BuildConditionalTextBlock("Country", "=", "France", "Bonjour", ""),
            "%CONDITION:Country=France%Bonjour%CONDITION:END%");
  // With "=~" the given value is dropped and NOTHING takes its place; the else text adds the ELSE
  // part.
  EXPECT_EQ(BuildConditionalTextBlock("Shoe Size", "=~", "ignored", "No size", "Your size"),
            "%CONDITION:Shoe_Size=NOTHING%No size%CONDITION:ELSE%Your size%CONDITION:END%");
  // The negated operator follows the same rule and writes "<>NOTHING". The two percent signs in a
  // row close the field and open the end tag.
  EXPECT_EQ(BuildConditionalTextBlock("Company", "<>~", "", "Hi %Company%", ""),
            "%CONDITION:Company<>NOTHING%Hi %Company%%CONDITION:END%");

  // The arguments are operator, value, text and else text.
  EXPECT_EQ(ConditionalTextOkError("=", "", "t", ""), "You have not specified the value to compare.");
  EXPECT_EQ(ConditionalTextOkError("=~", "", "t", ""), "");
  EXPECT_EQ(ConditionalTextOkError("=", "x", "", ""),
            "You have not specified any text to output when your condition is met.");
  // One of the two texts is enough, so an else text alone is accepted.
  EXPECT_EQ(ConditionalTextOkError("=", "x", "", "else"), "");
  // The percent sign ends the CONDITION tag, so one inside the value would cut the tag short and
  // turn the rest into message text.
  EXPECT_EQ(ConditionalTextOkError("*=", "50%", "t", ""), "The value to compare cannot contain the character \"%\".");
  EXPECT_NE(ConditionalTextOkError("=", "a%CONDITION:END%", "t", ""), "");
}

TEST(ConditionalTextRules, GivenNamesGetTheNameFieldsFirstAndTheExtras) {
  // FirstName is already given, so only the other three name fields are put in front and it keeps
  // its own place. The condition is no field and is dropped.
  EXPECT_EQ(ConditionalTextGivenFields({"%Column:Town%", "%FirstName%", "CONDITION:x=1"}),
            (QStringList{"%Email%", "%LastName%", "%FullName%", "%Column:Town%", "%FirstName%"}));
  // The entries that depend on the groups come before the given field, and the general ones after
  // it.
  EXPECT_EQ(ConditionalTextExtraFields({"A"}, pfgAcknowledgement | pfgGroup),
            (QStringList{"%Group%", "Processing Success", "A", "%Date%", "%SenderEmail%", "%SenderName%",
                         "%Signature%", "%Random:10%"}));
}

class PersonalizationSettingsRules : public TempFolderTest {};

TEST_F(PersonalizationSettingsRules, RowsComeFromTheMessageOrFromTheProgramsList) {
  const TPersonalizationDefaultsFiles files{Path("qvt_pers.ddt"), Path("Defaults.ddt")};
  // Name_Fields and All_Fields supply the rows to offer, while Defaults supplies the values. The
  // user file adds a value just for LastName, so the results show which file each value came from.
  Write("Defaults.ddt", "[Defaults]\nFirstName=Friend\n[Name_Fields]\nFirstName=\nLastName=\n"
                        "[All_Fields]\nFirstName=\nCompany=\n");
  Write("qvt_pers.ddt", "[Defaults]\nLastName=Member\n");
  using Rows = std::vector<TPersonalizationDefaultRow>;
  // Date and Signature get no row because they take no default value.
  EXPECT_EQ(PersonalizationSettingsRows("Hi %FirstName% %Date% %Signature%", false, {}, files),
            (Rows{{"FirstName", "Friend"}}));
  // None of these fields takes a default, so the rows fall back to Name_Fields. FirstName gets its
  // value from Defaults.ddt and LastName from the user file.
  EXPECT_EQ(PersonalizationSettingsRows("%Date% %Signature% %Random:5% %Read_From_File:x%", false, {}, files),
            (Rows{{"FirstName", "Friend"}, {"LastName", "Member"}}));
  // With the flag set the rows come from All_Fields, followed by the custom fields, whatever the
  // message contains. A field without a stored default has an empty value.
  EXPECT_EQ(PersonalizationSettingsRows("%Date%", true, {"Shoe Size"}, files),
            (Rows{{"FirstName", "Friend"}, {"Company", ""}, {"Shoe Size", ""}}));
  // Letter case and the "+3d" adjustment do not make a different field, so both spellings give one
  // entry. The field named in a condition is not counted.
  EXPECT_EQ(PersonalizationSettingsFields("%field:renewal+3d% %Field:Renewal% %CONDITION:Country=F%x%CONDITION:END%"),
            QStringList{"%Field:Renewal%"});

  ASSERT_TRUE(SavePersonalizationDefaults({{"FirstName", "Pal"}, {"Company", ""}}, files.UserFile));
  // Saving merges into the file: LastName, which was not passed in, stays, and the new keys follow
  // it. An empty value is written too, not left out.
  EXPECT_EQ(Read(files.UserFile), "[Defaults]\nLastName=Member\nFirstName=Pal\nCompany=\n");
  // Saving does not create missing folders; it reports the failure by returning false.
  EXPECT_FALSE(SavePersonalizationDefaults({{"A", "b"}}, Path("missing/folder/qvt_pers.ddt")));
  EXPECT_EQ(PersonalizationDefaultValueError("one|two"), "");
  // The file holds one value on each line, so a value with a line break could not be read back
  // whole.
  EXPECT_NE(PersonalizationDefaultValueError("one\ntwo"), "");
}

TEST(PersonalizationSettingsDates, FormatsAndStoredValues) {
  const QStringList formats = PersonalizationDateFormats();
  EXPECT_EQ(formats.first(), "Default");
  EXPECT_EQ(formats.last(), "Custom:");
  EXPECT_EQ(formats.size(), 13);
  // The pair is the list item to select and the text for the custom format. An empty stored format
  // selects Default.
  EXPECT_EQ(DateFormatItemFor(""), (std::pair<QString, QString>{"Default", "dddd, mmmm d, yyyy "}));
  EXPECT_EQ(DateFormatItemFor("mmm yy").first, "mmm yy");
  // A format that is not in the list selects "Custom:" and is kept as typed.
  EXPECT_EQ(DateFormatItemFor("d.m.yyyy"), (std::pair<QString, QString>{"Custom:", "d.m.yyyy"}));
  // The second argument counts only for "Custom:"; for the other items it is ignored.
  EXPECT_EQ(DateFormatToStore("Default", "x"), "");
  EXPECT_EQ(DateFormatToStore("Custom:", "d.m"), "d.m");
  EXPECT_EQ(DateFormatToStore("yyyy", "x"), "yyyy");
  EXPECT_EQ(CurrentYearTextToStore(false, "this year"), "");
  // A ticked box without text needs its own mark, because an empty value already means that the
  // box is off. CurrentYearBoxFor turns both back.
  EXPECT_EQ(CurrentYearTextToStore(true, ""), "-");
  EXPECT_EQ(CurrentYearTextToStore(true, "this year"), "this year");
  EXPECT_EQ(CurrentYearBoxFor("-"), (std::pair<bool, QString>{true, ""}));
  EXPECT_EQ(CurrentYearBoxFor(""), (std::pair<bool, QString>{false, ""}));
  // The date is passed in, so the result and the expected texts use the same day even if midnight
  // falls in between.
  const QDate today = QDate::currentDate();
  // The personalization format writes months as "mm", but in Qt that means minutes, so the
  // expected texts use "MM". With no text for the current year, the first example keeps its year.
  EXPECT_EQ(PersonalizationDateExamples("yyyy-mm-dd", "", today),
            (QStringList{today.toString("yyyy-MM-dd"), today.addDays(-400).toString("yyyy-MM-dd"),
                         today.addDays(-1000).toString("yyyy-MM-dd")}));
}

}  // namespace
