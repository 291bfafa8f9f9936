/*
 * Checks the values the message code collects for the fields of a text from a member database. The
 * fixture fills one member, Ann, and installs the services through which the message code reads
 * the database. Those services answer for the current record, so a test first makes a member
 * current, then collects values and in some cases merges them into the text. Program settings that
 * shape the postal block come through a process-wide hook.
 */
#include <QLocale>

#include "foundation/DateTimeText.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CurrentMemberFieldValue.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/MessageMemberServices.h"
#include "messages/MessageSettings.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RecipientFieldValues.h"
#include "messages/RecipientServices.h"

namespace qvt::test {
namespace {

// A member database with the message code reading its current member.
class MessageMemberValues : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // A fixed default locale keeps texts that depend on it the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    InstallMessageMemberServices(*dm);
    news = AddGroup("News");
    shoe = CreateCustomField(*dm, "Shoe Size", cftNumber, "");
    ann = AddMember("ann@example.com");
    // No member is selected first: AddMember leaves the new one current, and Edit and the calls
    // below it work on that record.
    Edit([&](TLORNEXTable& m) {
      m.FieldByName("FullName")->SetAsString("Ann Lee");
      m.FieldByName("Company")->SetAsString("Acme & <Sons>");
      // The address ends in the line "Paris", the same as City, which the test of the postal block
      // needs for its repeated line.
      m.FieldByName("Address")->SetAsString("1 Main St\r\nParis");
      m.FieldByName("City")->SetAsString("Paris");
      m.FieldByName("ZIP")->SetAsString("75001");
      m.FieldByName("Country")->SetAsString("France");
      m.FieldByName("Sex")->SetAsString("F");
      m.FieldByName("Language")->SetAsString("FR");
      m.FieldByName("GroupMembership")->SetAsInteger(1);
      m.FieldByName("LastGroupJoined")->SetAsInteger(news);
      SetCurrentMemberBirthday(*dm, EncodeDateTime(QDate(1990, 4, 5)));
    });
    SetCustomFieldValue(*dm, shoe, "42", cftNumber, cfmSet, QString(), 0);
    const int note = CreateCustomField(*dm, "Note", cftText, "");
    // The value holds markup and text that looks like a placeholder and a condition. A merge must
    // put it in as plain data and not expand it again.
    SetCustomFieldValue(*dm, note, "a <b> & %FirstName% %CONDITION:X=1%", cftText, cfmSet, QString(), 0);
  }
  // The services refer to dm, so they are removed while the base fixture still keeps it.
  void TearDown() override {
    UninstallMessageMemberServices(*dm);
    SetMessageSettingsHook({});
    MemberListTest::TearDown();
  }
  // Edits the current member.
  void Edit(const std::function<void(TLORNEXTable&)>& Fill) {
    TLORNEXTable& m = *dm->tblMain;
    m.Edit();
    Fill(m);
    m.Post();
  }
  // MemberExists also moves the table to the member it finds, which is what this helper is for. A
  // failed ASSERT leaves only the helper; the test itself goes on.
  void MakeCurrent(int id) { ASSERT_TRUE(MemberExists(id)); }

  int news = 0, shoe = 0, ann = 0;
};

TEST_F(MessageMemberValues, ValuesOfAMemberWithCustomFieldsAndConditions) {
  // The shoe size condition has its operator in HTML form, "&gt;=", which must work as ">=". The
  // condition on Rome is there to be false.
  const QString text =
      "%FirstName% %LastName% %Field:Shoe_Size% %Group% %MemberID% %Field:Sex% %Field:Language% "
      "%Field:Birthday% %PostalAddress%"
      "%CONDITION:Country=France%FR%CONDITION:END%%CONDITION:Shoe Size&gt;=40%big%CONDITION:END%"
      "%CONDITION:City=Rome%Rome%CONDITION:END%";
  QStringList fields;
  ASSERT_TRUE(GetPersonalizationFieldsUsedInMessage(fields, text, true, nullptr, false));
  MakeCurrent(ann);
  QStringList values;
  ASSERT_TRUE(GetMemberFieldValues(values, fields, kMembersFieldsGroup, true, true));
  const QString birthday = DateTimeToText(EncodeDateTime(QDate(1990, 4, 5)));
  // Names come in upper case without "Field:", and codes are spelled out, so F gives Female. In a
  // condition "=" is written "~", as in "SHOE SIZE>~40=True", so the first "=" of an entry still
  // parts name from value. The order is that of the sorted fields, then the conditions.
  EXPECT_EQ(values, (QStringList{"BIRTHDAY=" + birthday, "LANGUAGE=French", "SEX=Female", "SHOE SIZE=42",
                                 "FIRSTNAME=Ann", "GROUP=News", "LASTNAME=Lee", "INDEX=UID" + QString::number(ann),
                                 "POSTALADDRESS=Ann Lee|Acme & <Sons>|1 Main St|Paris|Paris 75001|France",
                                 "COUNTRY~FRANCE=True", "SHOE SIZE>~40=True", "CITY~ROME=False"}))
      << values.join("\n").toStdString();
  EXPECT_TRUE(messages.isEmpty());

  // A group given by name wins over the member's own groups.
  ASSERT_TRUE(GetMemberFieldValues(values, {"%Group%"}, "Other", true, true));
  EXPECT_EQ(values, QStringList{"GROUP=Other"});

  // The merge of those values, and the country left out of the postal block.
  SetMessageSettingsHook([] {
    TMessageSettings s;
    // The member's country is stored as "France", so the lower case here shows that case is
    // ignored.
    s.Personalization.PersonalizationSkipCountry = "france";
    s.Personalization.PersonalizationPostalAddressRecipient = 0;
    return s;
  });
  // The postal block is put together when the values are collected, so the list from before the
  // change of settings would not do.
  ASSERT_TRUE(GetMemberFieldValues(values, fields, kMembersFieldsGroup, true, true));
  QString merged;
  ReplacePersonalizationFields(text, TMergeTarget::PlainText, GetCurrentMemberAddress(*dm), fields, values, nullptr,
                               {}, QString(), QString(), QString(), merged);
  // The bars of the postal block have become line breaks and the country line is gone. The texts
  // of the two true conditions follow directly, and the one for Rome leaves nothing.
  EXPECT_EQ(merged, "Ann Lee 42 News UID" + QString::number(ann) + " Female French " + birthday +
                        " Ann Lee\r\n1 Main St\r\nParis\r\nParis 75001FRbig");
}

TEST_F(MessageMemberValues, NamesAreCompletedAndUnknownFieldsAreAsked) {
  const int bo = AddMember("bo@example.com");
  // Only the full name is set; the first and last names have to be derived from it.
  Edit([](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Bo Kim"); });
  MakeCurrent(bo);
  QStringList values;
  ASSERT_TRUE(GetMemberFieldValues(values, {"%FirstName%", "%LastName%", "%Company%", "%Field:Shoe_Size%"},
                                   kMembersFieldsGroup, true, true));
  // Company and shoe size are known fields without a value for this member. They give no entry,
  // and the call still succeeds.
  EXPECT_EQ(values, (QStringList{"FIRSTNAME=Bo", "LASTNAME=Kim"}));

  EXPECT_FALSE(GetMemberFieldValues(values, {"%Field:Hat%", "%FirstName%"}, kMembersFieldsGroup, true, true));
  EXPECT_EQ(messages, QStringList{"The field \"Hat\" does not appear to be valid. Are you sure you want to continue?"});
  // One unknown field empties the whole result, FirstName included, so a caller never gets half a
  // list.
  EXPECT_TRUE(values.isEmpty());
  // Without boxes an unknown field stops the collection all the same.
  EXPECT_FALSE(GetMemberFieldValues(values, {"%Field:Hat%"}, kMembersFieldsGroup, false, true));
  // The count is still 1 from the call before, so this call asked nothing.
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(MessageMemberValues, AutomatedMessageTakesTheMembersFieldsAndEscapesThemInHtml) {
  const QString text = "<p>%FirstName%: %Field:Note% %Field:Shoe_Size% %Company%</p>";
  const int bo = AddMember("bo@example.com");
  // Bo is made current on purpose: the values must come from the member with the given address and
  // not from the record that happens to be selected.
  MakeCurrent(bo);
  QString result;
  // The recipient's display name comes first; the member fills what the call
  // did not list (the record's fields, here empty, are listed).
  PersonalizeForAddress(text, TMergeTarget::Html, MakeSmtpAddress("ANN@example.com", "Annie Lee", false), {}, "",
                        true, "", "", "", 0, nullptr, {}, QString(), QString(), QString(), true, result);
  // The note is escaped once, and its %FirstName% and condition stay as text, since inserted
  // values are not searched for fields again.
  EXPECT_EQ(result, "<p>Annie: a &lt;b&gt; &amp; %FirstName% %CONDITION:X=1% 42 </p>");
  // Looking up the address, in spite of its different case, has moved the current record from Bo
  // to Ann.
  EXPECT_EQ(dm->tblMain->FieldByName("Index")->AsInteger(), ann);

  // An address that is not a member's keeps only what the call gave.
  PersonalizeForAddress(text, TMergeTarget::Html, MakeSmtpAddress("zed@example.com", "Zed Z", false), {}, "", true,
                        "", "", "", 0, nullptr, {}, QString(), QString(), QString(), true, result);
  // Ann is still current here, yet nothing of hers appears. The three blanks are those between the
  // empty fields.
  EXPECT_EQ(result, "<p>Zed:   </p>");
}

TEST_F(MessageMemberValues, PostalBlockRecipientModesAndRepeatedLines) {
  MakeCurrent(ann);
  Edit([](TLORNEXTable& m) { m.FieldByName("Company")->SetAsString("Acme"); });
  // The mode chooses the top lines: 0 gives the name, 1 the company and 2 both. "Paris" and "Paris
  // 75001" both appear because the two lines differ.
  struct Case {
    int Mode;
    const char* Block;
  } cases[] = {{0, "Ann Lee|1 Main St|Paris|Paris 75001|France"},
               {1, "Acme|1 Main St|Paris|Paris 75001|France"},
               {2, "Ann Lee|Acme|1 Main St|Paris|Paris 75001|France"}};
  for (const Case& c : cases) {
    SetMessageSettingsHook([&c] {
      TMessageSettings s;
      s.Personalization.PersonalizationPostalAddressRecipient = quint8(c.Mode);
      return s;
    });
    QString value;
    ASSERT_TRUE(RecipientMemberServices().CurrentMemberFieldValue("PostalAddress", false, value, false));
    EXPECT_EQ(value, c.Block) << c.Mode;
  }
  // The City line repeats the last address line only when ZIP is empty.
  Edit([](TLORNEXTable& m) { m.FieldByName("ZIP")->SetAsString(""); });
  // The hook of the last round, mode 2, still holds, hence both name and company. Without a ZIP
  // the city line would be just "Paris", the same as the last address line, so it is left out.
  EXPECT_EQ(LineBreaksToBars(GetCurrentMemberPostalAddress(*dm)), "Ann Lee|Acme|1 Main St|Paris|France");
}

TEST_F(MessageMemberValues, UninstallRestoresTheDefaults) {
  EXPECT_TRUE(RecipientMemberServicesInstalled());
  // TearDown uninstalls once more after this, so uninstalling twice has to be harmless.
  UninstallMessageMemberServices(*dm);
  EXPECT_FALSE(RecipientMemberServicesInstalled());
}

}  // namespace
}  // namespace qvt::test
