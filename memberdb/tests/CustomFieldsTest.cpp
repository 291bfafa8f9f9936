/*
 * Checks custom member fields, whose definitions are in tblCustomFieldList and whose values per
 * member are in tblAssignedCustomFields. SetUp adds one member; Set writes a value for it and Row
 * reads back the three stored forms of that value. Writers such as SetCurrentMemberCustomField act
 * on the current member, so tests call MemberExists(member) beforehand, which moves the cursor to
 * that member as well as checking for it.
 */
#include "foundation/Exceptions.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class CustomFieldsTest : public MemberListTest {
protected:
  // The base class has to open the database first, because AddMember writes to it.
  void SetUp() override {
    MemberListTest::SetUp();
    member = AddMember("c@example.com");
  }
  // The stored Value, ValueStr and ValueFlo of the member's row, "none" without one.
  QString Row(int field) {
    TLORNEXTable& v = *dm->tblAssignedCustomFields;
    // A leftover filter could hide the row and make an existing value look like "none".
    v.SetFiltered(false);
    if (!v.Locate("UserID;FieldID", QVariantList{member, field}, 0)) return "none";
    return v.FieldByName("Value")->AsString() + "|" + v.FieldByName("ValueStr")->AsString() + "|" +
           QString::number(v.FieldByName("ValueFlo")->AsFloat(), 'g', 10);
  }
  void Set(int field, const QString& value, int type, int mode = cfmSet, const QString& old = QString(),
           unsigned flags = 0) {
    // MemberExists makes the member current for the write. A failed assertion leaves only this
    // helper, not the calling test.
    ASSERT_TRUE(MemberExists(member));
    SetCustomFieldValue(*dm, field, value, type, mode, old, flags);
  }
  int member = 0;
};

// The cases run in order against the same rows. A signed number adds to the stored one: 10, then
// +5 gives 15, then -3 gives 12. In a text field "+5" is plain text. A ValueFlo of -12345 marks a
// value that is no number or date, and an empty value removes the row, also when there is none.
TEST_F(CustomFieldsTest, ValueRulesByType) {
  const int number = CreateCustomField(*dm, "Points", cftNumber, "");
  const int text = CreateCustomField(*dm, "Note", cftText, "");
  const int date = CreateCustomField(*dm, "Renewal", cftDate, "");
  struct Case {
    int Field;
    const char* Value;
    QString Expected;
  } cases[] = {
      {number, "10", "10|10|10"},
      {number, "+5", "15|15|15"},
      {number, "-3", "12|12|12"},
      {number, "ten", "ten|ten|-12345"},
      {text, "+5", "+5|+5|-12345"},
      {date, "not a date", "not a date|not a date|-12345"},
      {date, "TODAY", DateToShortText(CurrentDate()) + "|" + DateToShortText(CurrentDate()) + "|" +
                          QString::number(CurrentDate(), 'g', 10)},
      {text, "", "none"},
      {text, "", "none"},
  };
  for (const Case& c : cases) {
    // Type -1 makes the call use the type from the field's definition.
    Set(c.Field, c.Value, -1);
    EXPECT_EQ(Row(c.Field), c.Expected) << c.Value;
  }
  // A sign followed by no number is an error, whereas the unsigned "ten" was stored as it is.
  EXPECT_THROW(Set(number, "+x", -1), EError);
}

// ValueStr holds at most 80 bytes, not 80 characters: 50 letters of two bytes each are cut to 40.
// Value keeps the whole text. Field names are cut to 120 characters.
TEST_F(CustomFieldsTest, SizeLimitsKeepTheWholeValue) {
  const int text = CreateCustomField(*dm, "Long", cftText, "");
  const QString value = QString(100, u'x');
  Set(text, value, cftText);
  EXPECT_EQ(Row(text), value + "|" + QString(80, u'x') + "|-12345");
  const QString wide = QString(50, QChar(0x00e9));  // two UTF-8 bytes each
  Set(text, wide, cftText);
  EXPECT_EQ(Row(text), wide + "|" + QString(40, QChar(0x00e9)) + "|-12345");
  const int longName = CreateCustomField(*dm, QString(130, u'n'), cftText, "");
  EXPECT_EQ(GetCustomFieldName(*dm, longName, false), QString(120, u'n'));
}

TEST_F(CustomFieldsTest, UnknownNamesBecomeTextFields) {
  ASSERT_TRUE(MemberExists(member));
  // Writing to a name that has no definition creates a text field for it; later lookups ignore
  // case.
  SetCurrentMemberCustomField(*dm, "Favourite Colour", "blue");
  const int id = GetCustomFieldID(*dm, "favourite colour", false, false, false);
  ASSERT_GT(id, 10);
  EXPECT_EQ(GetCustomFieldType(*dm, "Favourite Colour"), cftText);
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Favourite Colour"), "blue");
  SetCurrentMemberCustomField(*dm, "Shoe_Size", "42");
  // An underscore and a space count as the same in a name, though the list below keeps the
  // spelling first used.
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Shoe Size"), "42");
  EXPECT_EQ(GetCustomFieldID(*dm, "", false, false, false), -1);
  EXPECT_EQ(GetCustomFieldID(*dm, "Missing", false, false, false), -1);
  EXPECT_EQ(LoadCustomFieldNames(*dm), (QStringList{"Favourite Colour", "Shoe_Size"}));

  QStringList lines;
  ASSERT_TRUE(MemberExists(member));
  ASSERT_TRUE(GetCurrentMemberCustomFields(*dm, lines));
  EXPECT_EQ(lines, (QStringList{"Favourite Colour=blue", "Shoe_Size=42"}));
  // For a repeated name the first line wins, so City is Oslo. A "|" in a value becomes a line
  // break, and a line with an empty value doesn't create its field.
  ASSERT_TRUE(SetCustomFieldsOfCurrentUser(*dm, {"City=Oslo", "Notes=a|b", "City=Bergen", "Empty="}, nullptr, false))
      << log.filter("SetCustomFields").join(";").toStdString();
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "City"), "Oslo");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Notes"), "a\r\nb");
  EXPECT_FALSE(CustomFieldExists(*dm, "Empty"));
  ASSERT_TRUE(MemberExists(member));
  // With true as the last argument, values that are not in the list are removed, so an empty list
  // clears the member.
  ASSERT_TRUE(SetCustomFieldsOfCurrentUser(*dm, {}, nullptr, true));
  EXPECT_EQ(dm->tblAssignedCustomFields->RecordCount(), 0);
}

TEST_F(CustomFieldsTest, TheStoredValuesOfTheListCommandsClearEmptyOnesOnlyWhenAsked) {
  ASSERT_TRUE(MemberExists(member));
  SetCurrentMemberCustomField(*dm, "Town", "Bonn");
  SetCurrentMemberCustomField(*dm, "Hobby", "Chess");
  // With false, the empty "Town=" is skipped and Bonn stays.
  StoreCustomFieldsOfCurrentUser(*dm, {"Town=", "Hobby=Go", "Size=38"}, false);
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Town"), "Bonn");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Hobby"), "Go");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Size"), "38");
  ASSERT_TRUE(MemberExists(member));
  // The first line of a name decides, as when writing.
  StoreCustomFieldsOfCurrentUser(*dm, {"Town", "Hobby=Go", "Hobby=", "Size=", "Unknown="}, true);
  // A line without an equals sign counts as an empty value and clears the field like "Size=" does.
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Town"), "");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Hobby"), "Go");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Size"), "");
  // Clearing removes the member's value but keeps the definition, and an empty value for an
  // unknown name defines nothing.
  EXPECT_TRUE(CustomFieldExists(*dm, "Town"));
  EXPECT_FALSE(CustomFieldExists(*dm, "Unknown"));
}

TEST_F(CustomFieldsTest, ReplaceModes) {
  const int text = CreateCustomField(*dm, "Words", cftText, "");
  Set(text, "Cat catalogue", cftText);
  // Flags of 0 replace every occurrence regardless of case, inside words too: "Cat catalogue"
  // becomes "dog dogalogue".
  Set(text, "dog", cftText, cfmReplace, "cat", 0);
  EXPECT_EQ(Row(text).section('|', 0, 0), "dog dogalogue");
  Set(text, "x", cftText, cfmReplace, "Dog", cffMatchCase);
  EXPECT_EQ(Row(text).section('|', 0, 0), "dog dogalogue");
  // With cffWholeValue the old text must equal the entire value, so "dog" alone changes nothing;
  // case is still ignored.
  Set(text, "whole", cftText, cfmReplace, "dog", cffWholeValue);
  EXPECT_EQ(Row(text).section('|', 0, 0), "dog dogalogue");
  Set(text, "whole", cftText, cfmReplace, "DOG DOGALOGUE", cffWholeValue);
  EXPECT_EQ(Row(text).section('|', 0, 0), "whole");
  // In this mode the value names a member field, and that field's content is stored.
  Set(text, "Email", cftText, cfmFromField);
  EXPECT_EQ(Row(text).section('|', 0, 0), "c@example.com");
}

TEST_F(CustomFieldsTest, DeletedDefinitionsAndNames) {
  const int id = CreateCustomField(*dm, "Old", cftText, "");
  Set(id, "kept", cftText);
  dm->tblCustomFieldList->SetFiltered(false);
  ASSERT_TRUE(dm->tblCustomFieldList->Locate("Index", id, 0));
  MarkCustomFieldDeleted(*dm);
  // Marking a second time must not add another "(Deleted)" to the name.
  MarkCustomFieldDeleted(*dm);
  EXPECT_EQ(dm->tblCustomFieldList->FieldByName("Name")->AsString(), "Old (Deleted)");
  EXPECT_EQ(GetCustomFieldID(*dm, "Old", false, false, false), -1);
  // A deleted field is found by its old name only when the last argument asks for deleted ones.
  EXPECT_EQ(GetCustomFieldID(*dm, "Old", false, false, true), id);
  EXPECT_EQ(GetCustomFieldName(*dm, id, false), "Old");
  EXPECT_TRUE(LoadCustomFieldNames(*dm).isEmpty());

  // The definition and the values assigned to it go together, so no value is left pointing at a
  // missing field.
  DeleteCustomField(*dm, id);
  EXPECT_EQ(dm->tblCustomFieldList->RecordCount(), 0);
  EXPECT_EQ(dm->tblAssignedCustomFields->RecordCount(), 0);

  for (const char* bad : {"a=b", "say \"hi\"", "100%", "it's"}) EXPECT_FALSE(ValidateCustomFieldName(bad)) << bad;
  EXPECT_TRUE(ValidateCustomFieldName("Web Site"));
  EXPECT_EQ(GetCustomFieldTypeName(cftCheckbox), "Checkbox");
  EXPECT_EQ(GetCustomFieldTypeImageIndex(7), -1);
  EXPECT_TRUE(IsCustomFieldsFieldName("customfields"));
}

}  // namespace
}  // namespace qvt::test
