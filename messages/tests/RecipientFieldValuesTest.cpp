/*
 * Follows placeholders from the message text to the merged result: which fields and conditions a
 * text uses, which "NAME=value" entries answer them, and how the merge puts those in. The entries
 * come from example values, a member database, a row of a recipients file or a known address, with
 * a test for each source. The fixture keeps folders, database settings and the registered file row
 * to one test, while the message boxes and log lines it collects show whether a problem was
 * reported or passed over quietly.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "foundation/SettingsFolder.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RecipientFieldValues.h"
#include "messages/RecipientServices.h"
#include "messages/tests/FileTestSupport.h"
#include "platform/SpecialFolders.h"

namespace {

// The base set-up runs first because the override below takes a path from it. Tear-down undoes the
// global settings before the base class ends. The row is unregistered there because a test
// registers the address of a local object, which must not be used by a later test.
class RecipientValues : public FileFolderTest {
protected:
  void SetUp() override {
    FileFolderTest::SetUp();
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, Path("local"));
    SetDatabaseSettings(QString(), false);
  }
  void TearDown() override {
    SetRecipientFileRow(nullptr);
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString());
    SetDatabaseSettings(QString(), false);
    FileFolderTest::TearDown();
  }
};

TEST_F(RecipientValues, FieldsUsedAreListedOnceWithTheConditionsInnerFirst) {
  const QString text =
      "Dear %FirstName%, %firstname% and %FIRSTNAME.UPCASE% at %Company%.\r\n"
      "%CONDITION:Country=France%Bonjour %CONDITION:City=Paris%Paris%CONDITION:END%%CONDITION:END%"
      "%CONDITION:Age&gt;=18%adult%CONDITION:ELSE%minor%CONDITION:END%";
  QStringList fields, defaults;
  EXPECT_TRUE(GetPersonalizationFieldsUsedInMessage(fields, text, true, &defaults, false));
  // Plain fields come first, sorted without regard to case, and "%firstname%" is dropped as a
  // repeat of "%FirstName%". The variant with ".UPCASE" counts as a separate field. Conditions
  // follow, and the nested City condition stands before the Country one around it.
  EXPECT_EQ(fields, (QStringList{"%Company%", "%FirstName%", "%FIRSTNAME.UPCASE%", "CONDITION:City=Paris",
                                 "CONDITION:Country=France", "CONDITION:Age&gt;=18"}));
  // There is one default entry for each listed plain field, not for conditions, so FIRSTNAME
  // appears twice: once for the field and once for its upper-case variant.
  EXPECT_EQ(defaults, (QStringList{"COMPANY=", "FIRSTNAME=", "FIRSTNAME="}));
  EXPECT_TRUE(log.contains("GetPersonalizationFieldsUsedInMessage: Fields: " + fields.join(", ")));

  // With the last argument true the conditions and the ".UPCASE" variant are left out of the list.
  EXPECT_TRUE(GetPersonalizationFieldsUsedInMessage(fields, text, true, nullptr, true));
  EXPECT_EQ(fields, (QStringList{"%Company%", "%FirstName%"}));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(RecipientValues, ConditionalTextWithoutEndGivesFalseAndTheErrorsBox) {
  const QString text = "%Email% %CONDITION:Country=France%no end";
  QStringList fields;
  // The third argument decides whether the error is shown in a box; the result is false either
  // way.
  EXPECT_FALSE(GetPersonalizationFieldsUsedInMessage(fields, text, false, nullptr, false));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(GetPersonalizationFieldsUsedInMessage(fields, text, true, nullptr, false));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The following errors exist in your conditional fields specification:\r\n\r\n"));
  // The fields are still collected when the conditions are faulty, so false does not mean an empty
  // list.
  EXPECT_EQ(fields.first(), "%Email%");
}

TEST_F(RecipientValues, ExampleValuesWhenNoMemberIsCurrent) {
  const QStringList fields{"%FirstName%", "%Group%", "%Date%", "%Date+3d%", "%Field:Web_Site%", "%SenderName%",
                           "CONDITION:Country=France", "CONDITION:Country=~"};
  // An entry left from earlier use must vanish: the function replaces the list and does not add to
  // it.
  QStringList values{"OLD=1"};
  EXPECT_TRUE(GetExampleFieldValues(values, fields));
  // The key is the upper-case name without its "Field:" prefix, with "_" turned into a blank. In a
  // condition's key "=" becomes "~", because the first "=" in an entry parts key from value;
  // "Country=~" therefore gives "COUNTRY~~". The date fields and the sender name get no example,
  // and conditions are False.
  EXPECT_EQ(values, (QStringList{"FIRSTNAME=EXAMPLE_FIRSTNAME", "GROUP=EXAMPLE_GROUP", "WEB SITE=EXAMPLE_WEB SITE",
                                 "COUNTRY~FRANCE=False", "COUNTRY~~=False"}));
  EXPECT_TRUE(shown.isEmpty());
}

// A fixed SUCCESS is not asked of the recipients; its own field and every
// condition on it take the fixed value, the other entries stay as they were.
TEST_F(RecipientValues, FixedValuesAreNotAskedAndDecideTheirConditions) {
  const QStringList fixed{"SUCCESS=True"};
  const QStringList fields{"%FirstName%", "%Success%", "CONDITION:SUCCESS=TRUE", "CONDITION:Success<>True",
                           "CONDITION:Country=France"};
  // The SUCCESS field and both conditions on it drop out whatever their case, so nobody is asked
  // for them. Without fixed values the list comes back unchanged.
  EXPECT_EQ(FieldsNotFixed(fields, fixed), (QStringList{"%FirstName%", "CONDITION:Country=France"}));
  EXPECT_EQ(FieldsNotFixed(fields, {}), fields);
  QStringList values{"FIRSTNAME=Ann", "SUCCESS~TRUE=False", "COUNTRY~FRANCE=True"};
  SetFixedFieldValues(values, fields, fixed);
  // The existing False is corrected in place and the missing entries are appended. As SUCCESS is
  // True, the "<>True" condition becomes False.
  EXPECT_EQ(values, (QStringList{"FIRSTNAME=Ann", "SUCCESS~TRUE=True", "COUNTRY~FRANCE=True", "SUCCESS=True",
                                 "SUCCESS<>TRUE=False"}));
  QString merged;
  // The same entries then drive the merge: "SUCCESS~TRUE=True" selects the text before ELSE.
  ReplacePersonalizationFields("%CONDITION:SUCCESS=TRUE%Succeeded%CONDITION:ELSE%Failed%CONDITION:END%", false,
                               TSmtpAddress{}, fields, values, nullptr, TSmtpAddress{}, QString(), QString(), QString(),
                               merged);
  EXPECT_EQ(merged, "Succeeded");
}

TEST_F(RecipientValues, WithoutAMemberDatabaseTheMemberModeStopsSafely) {
  // The rest only makes sense without member services, so the test stops here if some are
  // installed.
  ASSERT_FALSE(RecipientMemberServicesInstalled());
  QStringList values;
  EXPECT_FALSE(GetMemberFieldValues(values, {"%Company%"}, "News", true, true));
  EXPECT_TRUE(values.isEmpty());
  EXPECT_EQ(log.filter("No member database installed").size(), 1);
  // The group needs no member: it is the given name.
  EXPECT_TRUE(GetMemberFieldValues(values, {"%Group%"}, "News", true, true));
  EXPECT_EQ(values, QStringList{"GROUP=News"});
}

// The current row of a recipients file, as the contact import holds it.
class TRow : public TRecipientFileRow {
public:
  QMap<QString, QString> Columns;
  // False means that the column does not exist, which differs from an existing column with an
  // empty value. Column names are compared with their case.
  bool FieldValue(const QString& FieldName, QString& Value) const override {
    if (!Columns.contains(FieldName)) return false;
    Value = Columns.value(FieldName);
    return true;
  }
};

TEST_F(RecipientValues, RecipientsFileRowAnswersAndUnknownColumnsAreAsked) {
  QStringList values;
  // No row is registered yet, so the call fails with one box and one log line.
  EXPECT_FALSE(GetFileRecipientFieldValues(values, {"%Company%"}, true, true));
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(log.filter("No recipients file installed").size(), 1);
  shown.clear();

  TRow row;
  // The line break inside the company name must come back as "|", and the Index column is what
  // answers "%MemberID%".
  row.Columns = {{"Company", "Acme\r\nLtd"}, {"Country", "France"}, {"Index", "3"}};
  SetRecipientFileRow(&row);
  const QStringList fields{"%Company%", "%Group%", "CONDITION:Country=France", "%Field:Shoe%", "%MemberID%"};
  EXPECT_FALSE(GetFileRecipientFieldValues(values, fields, true, true));
  EXPECT_EQ(shown, QStringList{"The field %Field:Shoe% does not appear to be specified in your source file. Are you "
                               "sure you want to continue?"});
  // The question about the unknown column was not answered with Yes, so work stops there. The
  // values found before it remain, and "%MemberID%", which comes after it, is not reached.
  EXPECT_EQ(values, (QStringList{"COMPANY=Acme|Ltd", "COUNTRY~FRANCE=True"}));

  // Now the question is answered with Yes: the unknown column is passed over without an entry and
  // INDEX is added.
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(GetFileRecipientFieldValues(values, fields, true, true));
  EXPECT_EQ(values, (QStringList{"COMPANY=Acme|Ltd", "COUNTRY~FRANCE=True", "INDEX=3"}));
  // Without boxes an unknown column is simply empty.
  EXPECT_TRUE(GetFileRecipientFieldValues(values, fields, false, true));
  EXPECT_EQ(values.size(), 3);
}

TEST_F(RecipientValues, ValuesForAKnownAddress) {
  QStringList values;
  const QStringList fields{"%Company%", "%FirstName%", "%Date%", "%Field:City%", "CONDITION:Country=France"};
  BuildMemberFieldValues(values, "ann@example.com", "Ann Lee", true, &fields);
  EXPECT_EQ(values, (QStringList{"EMAIL=ann@example.com", "FULLNAME=Ann Lee", "FIRSTNAME=Ann", "LASTNAME=Lee",
                                 "COMPANY=COMPANY", "CITY=CITY"}));
  // With the flag false and no name, the address is the only entry, although the same fields are
  // requested.
  BuildMemberFieldValues(values, "bo@example.com", "", false, &fields);
  EXPECT_EQ(values, QStringList{"EMAIL=bo@example.com"});
}

TEST_F(RecipientValues, AutomatedMessageToAnAddressThatIsNoMember) {
  const QString text =
      "%FirstName% %LastName% <%Email%> %Group% %Result% (%ResultInEnglish%) %Field:City% %Company%|"
      "%CONDITION:SUCCESS=TRUE%done%CONDITION:ELSE%failed%CONDITION:END%|%Field:Language%|%Field:Code%";
  TQVTAddress address;
  address.City = "Lyon";
  QString result;
  PersonalizeForAddress(text, TMergeTarget::PlainText, MakeSmtpAddress("jo@example.com", "Jo Smith", false),
                        address, "FR", true, "Joined", "Joined (en)", "all groups", 0, nullptr, {}, QString(),
                        QString(), QString(), true, result);
  // The language code becomes a language name and the group text gets capitals. Company and Code
  // have no value and merge to nothing, leaving the text after the last "|" empty.
  EXPECT_EQ(result, "Jo Smith <jo@example.com> All Groups Joined (Joined (en)) Lyon |done|French|");
  PersonalizeForAddress(text, TMergeTarget::PlainText, MakeSmtpAddress("jo@example.com", "", false), {}, "", false,
                        "", "", "Cats", 0, nullptr, {}, QString(), QString(), QString(), false, result);
  // Without a record and without member fields the record's placeholders are not listed, so they stay.
  EXPECT_EQ(result, "  <jo@example.com> Cats  () %Field:City% %Company%|failed||%Field:Code%");
}

TEST_F(RecipientValues, AnHtmlBodyIsMergedAsHtmlAndValuesStayData) {
  const QString text = "<p>Hello %FirstName%, %Field:Note%</p>";
  // The value contains a placeholder, a complete condition and further "=" signs. The entry must
  // be split at its first "=" only, and the inserted text must not be merged a second time.
  const QStringList extra{"Note=a <b>bold</b> & %Email% %CONDITION:X=1%x%CONDITION:END%\r\nnext"};
  TQVTAddress address;
  address.FirstName = "<Ann>";
  QString result;
  PersonalizeForAddress(text, TMergeTarget::Html, MakeSmtpAddress("ann@example.com", "", false), address, "", true,
                        "", "", "", 0, &extra, {}, QString(), QString(), QString(), false, result);
  EXPECT_EQ(result,
            "<p>Hello &lt;Ann&gt;, a &lt;b&gt;bold&lt;/b&gt; &amp; %Email% %CONDITION:X=1%x%CONDITION:END%<BR>next</p>");
  // The same merge for plain text must leave the markup characters and the line break of the
  // values alone.
  PersonalizeForAddress(text, TMergeTarget::PlainText, MakeSmtpAddress("ann@example.com", "", false), address, "",
                        true, "", "", "", 0, &extra, {}, QString(), QString(), QString(), false, result);
  EXPECT_EQ(result, "<p>Hello <Ann>, a <b>bold</b> & %Email% %CONDITION:X=1%x%CONDITION:END%\r\nnext</p>");
}

TEST(NameFields, PlaceholdersHoldingANameField) {
  // A format suffix, the "Field:" prefix and the letter case do not matter, but the name itself
  // must match: "First_Name" with an underscore is no name field.
  for (const char* p : {"%FullName%", "%firstname.UPCASE%", "%Field:LastName%", "%LASTNAME%"})
    EXPECT_TRUE(IsNameField(p)) << p;
  for (const char* p : {"%Email%", "%Company%", "%Field:Name%", "%First_Name%"}) EXPECT_FALSE(IsNameField(p)) << p;
}

}  // namespace
