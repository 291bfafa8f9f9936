/*
 * Tests the names by which member fields are offered, recognised and shown: captions and aliases,
 * the lists for the field pickers, value kinds, images and display values. The field table of
 * qvt_main.dat drives several loops, so a field added there is checked without changing the test.
 * The fixture adds two custom fields and one filled member, since values are read from the current
 * member record. Postal and name settings live in shared services, which are reset before and
 * after each test.
 */
#include <QLocale>

#include <map>

#include "foundation/DateTimeText.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Dereferences the result of the lookup directly, so the members table must be in the schema for
// any test here to run.
const TListTableSpec& Members() { return *FindListTable("qvt_main.dat"); }

// Gives the position of a field in the schema, the form in which FillFieldList takes the fields to
// leave out. The name must match exactly; an unknown one gives -1.
int Position(const char* Field) {
  for (std::size_t i = 0; i < Members().Fields.size(); ++i)
    if (QLatin1String(Members().Fields[i].Name) == QLatin1String(Field)) return int(i);
  return -1;
}

// The entries every full list contains whatever option bits are set, in their fixed order. The
// option test compares both the content and the order against it.
const QStringList kAlwaysRows = {"Email Address", "Full Name",   "First Name",         "Last Name", "Title",
                                 "Company",       "Address",     "City",               "State/Province",
                                 "ZIP/Postcode",  "Country",     "Phone",              "Mobile",    "Fax",
                                 "Gender",        "Language",    "Notes",              "Member ID",
                                 "Last Admin Message", "Domain", "Top Level Domain",   "Custom Fields"};

// A database with two custom fields and one member with every kind of value.
class FieldVocabularyTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // The date checks expect month before day, as in "12/25", so the locale is fixed instead of
    // taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MemberRecordServices() = TMemberRecordServices();
    news = AddGroup("News");
    shoe = CreateCustomField(*dm, "Shoe Size", cftNumber, "");
    CreateCustomField(*dm, "Pet_Name", cftText, "");
    ann = AddMember("ann@example.com");
    TLORNEXTable& m = *dm->tblMain;
    m.Edit();
    m.FieldByName("FullName")->SetAsString("Ann Lee");
    m.FieldByName("Company")->SetAsString("Acme");
    m.FieldByName("Address")->SetAsString("1 Main St\r\nParis");
    m.FieldByName("City")->SetAsString("Paris");
    m.FieldByName("Country")->SetAsString("France");
    m.FieldByName("Sex")->SetAsString("F");
    m.FieldByName("Language")->SetAsString("FR");
    m.FieldByName("LastGroupJoined")->SetAsInteger(news);
    // The time 04:05 is stored with the date so that the plain and the full form of the value
    // differ.
    m.FieldByName("RecordDate")->SetAsVariant(DateTimeToQDateTime(EncodeDateTime(QDate(2020, 2, 3), QTime(4, 5))));
    m.Post();
    // Ann is still the current member at this point, so the 42 is hers, as the value test reads it
    // back.
    SetCustomFieldValue(*dm, shoe, "42", cftNumber, cfmSet, QString(), 0);
  }
  void TearDown() override {
    // The services outlast the fixture. Without this reset a recipient mode or name setting
    // changed by one test would carry over to the next.
    MemberRecordServices() = TMemberRecordServices();
    MemberListTest::TearDown();
  }
  QString Value(const QString& Name, bool Plain = false) {
    // Starts with a text no field contains, so a call that reports success without setting the
    // value is told apart from one that gives an empty value.
    QString value = "unset";
    EXPECT_TRUE(GetMemberFieldValue(*dm, Name, Plain, value, false)) << Name.toStdString();
    return value;
  }
  void SetRecipientMode(int Mode, const QString& SkipCountry) {
    // The lambda copies both arguments, because it is called later, when they no longer exist.
    MemberRecordServices().PostalBlockSettings = [=] { return TPostalBlockSettings{quint8(Mode), SkipCountry}; };
  }

  int news = 0, shoe = 0, ann = 0;
};

TEST_F(FieldVocabularyTest, EveryCaptionAndAliasTurnsBackIntoItsFieldName) {
  for (const TListFieldSpec& field : Members().Fields) {
    // Fields without a caption are not offered to users, so there is no name to turn back.
    if (!*field.Caption) continue;
    EXPECT_EQ(GetMainFieldNameFromDisplayName(field.Caption), field.Name) << field.Caption;
    EXPECT_EQ(GetMemberFieldDisplayName(field.Name), field.Caption);
  }
  // Field names match in any case, so "EMAIL" gives "Email", but captions and aliases must be
  // written exactly: "E-mail Address" is recognised, while "e-mail address" and "join date" come
  // back unchanged. A text that is no known caption, such as the name of a custom field, is also
  // returned as it is.
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"Join Date", "RecordDate"},       {"Record Date", "RecordDate"},     {"email", "Email"},
      {"EMAIL", "Email"},                {"e-mail address", "e-mail address"}, {"E-mail Address", "Email"},
      {"Email Address", "Email"},        {"memberid", "Index"},             {"Member ID", "Index"},
      {"Top Level Domain", "TLD"},       {"Notes", "Comments"},             {"Bounces", "BounceCount"},
      {"Last Bounce Date", "LastBounce"}, {"Checked", "Tagged"},            {"Processing Success", "SUCCESS"},
      {"Sender Email", "SENDEREMAIL"},   {"Sender Full Name", "SENDERNAME"}, {"Full Postal Address", "PostalAddress"},
      {"Birthday (Annual)", "BirthMonthDay"}, {"Reminders Sent", "ReminderSentCount"},
      {"Group Membership Count", "GroupMembership"}, {"On Vacation Since", "VacationSince"},
      {"join date", "join date"},        {"Shoe Size", "Shoe Size"},         {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMainFieldNameFromDisplayName(c.text), c.field) << c.text;
  EXPECT_EQ(GetMemberFieldDisplayName("City"), "City");
  EXPECT_EQ(GetMemberFieldDisplayName("Full Name"), "Full Name");
  EXPECT_EQ(GetMemberFieldDisplayName("Nothing"), "Nothing");

  // Every entry the pickers offer names a field, a pseudo-field or a custom field.
  QStringList all;
  // 255 sets all eight low bits, which gives the longest list. Only the three sent-message entries
  // are allowed to be neither a member field nor a custom field.
  FillFieldList(*dm, all, 255, QString(), {});
  for (const QString& entry : all) {
    const QString field = GetMainFieldNameFromDisplayName(entry);
    EXPECT_TRUE(IsMemberFieldName(field) || CustomFieldExists(*dm, field) ||
                QStringList({"Recipients of Message", "Read Message", "Responded to Message"}).contains(field))
        << entry.toStdString();
  }
}

TEST_F(FieldVocabularyTest, TheOptionBitsGiveTheirEntriesInTheFixedOrder) {
  // The old entry must be gone afterwards: a call without a category clears the list first,
  // whereas a category, tested below, adds to it.
  QStringList list{"old entry"};
  FillFieldList(*dm, list, 0, QString(), {});
  EXPECT_EQ(list, kAlwaysRows);

  const struct {
    unsigned bits;
    QStringList added;
  } cases[] = {
      {floGroups, {"Group", "Group Membership Count"}},
      {floCounters,
       {"Reminders Sent", "Activity Count", "Response Count", "Admin Sent Count", "Member Sent Count",
        "Undeliverable Message Count", "Messages Read Count"}},
      {floDates,
       {"Birthday", "Join Date", "Last Reminder", "Last Activity", "Last Response", "Admin Sent Date",
        "On Vacation Since", "Member Sent Date", "Last Undeliverable Message", "Last Message Read"}},
      {floHistory, {"History"}},
      {floYesNo, {"New Member", "Vacation", "Sending Rights", "Validated", "Checked"}},
      {floCustomFields, {"Pet_Name", "Shoe Size"}},
      {floSentMessages, {"Recipients of Message", "Read Message", "Responded to Message"}},
      {floAnnualBirthday, {"Birthday (Annual)"}},
  };
  // The list is checked from two sides: without the fixed rows exactly the added ones must be
  // left, and without the added ones exactly the fixed rows, both in order. removeOne takes away a
  // single occurrence, so an entry listed twice would remain and fail the comparison.
  for (const auto& c : cases) {
    FillFieldList(*dm, list, c.bits, QString(), {});
    QStringList added = list;
    for (const QString& row : kAlwaysRows) added.removeOne(row);
    EXPECT_EQ(added, c.added) << c.bits;
    QStringList rest = list;
    for (const QString& row : c.added) rest.removeOne(row);
    EXPECT_EQ(rest, kAlwaysRows) << c.bits;
  }

  FillFieldList(*dm, list, 255, QString(), {});
  // With all bits set the optional entries are mixed in between the fixed ones, such as the groups
  // right after the e-mail address, and are not put at the end. The set comparison below shows
  // that no entry appears twice.
  EXPECT_EQ(list.mid(0, 7), QStringList({"Email Address", "Group", "Group Membership Count", "Full Name", "First Name",
                                         "Last Name", "Title"}));
  EXPECT_EQ(list.mid(list.indexOf("Reminders Sent"), 9),
            QStringList({"Reminders Sent", "History", "New Member", "Activity Count", "Last Activity",
                         "Response Count", "Last Response", "Recipients of Message", "Read Message"}));
  EXPECT_EQ(list.mid(list.size() - 3), QStringList({"Custom Fields", "Pet_Name", "Shoe Size"}));
  EXPECT_EQ(list.size(), QSet<QString>(list.begin(), list.end()).size());

  // Excluded positions drop their fields.
  FillFieldList(*dm, list, 0, QString(), {Position("City"), Position("Email")});
  QStringList expected = kAlwaysRows;
  expected.removeOne("City");
  expected.removeOne("Email Address");
  EXPECT_EQ(list, expected);
}

TEST_F(FieldVocabularyTest, ACategoryAppendsOnlyItsFields) {
  // The heading put in beforehand must survive, since a picker can build one list out of several
  // categories by repeated calls.
  QStringList list{"!Sending Fields"};
  FillFieldList(*dm, list, 255, "Sending Fields", {});
  EXPECT_EQ(list, QStringList({"!Sending Fields", "Last Reminder", "Recipients of Message", "Read Message",
                               "Responded to Message", "Admin Sent Count", "Admin Sent Date", "Last Admin Message",
                               "Vacation", "On Vacation Since", "Member Sent Count", "Member Sent Date",
                               "Sending Rights", "Undeliverable Message Count", "Last Undeliverable Message"}));
  list = QStringList{"Email Address"};
  FillFieldList(*dm, list, 255, "Common Fields", {});
  EXPECT_EQ(list, QStringList({"Email Address", "Group", "Full Name", "First Name", "Last Name", "Company"}));
  list.clear();
  FillFieldList(*dm, list, 255, "Custom Fields", {});
  EXPECT_EQ(list, QStringList({"Custom Fields", "Pet_Name", "Shoe Size"}));
  list.clear();
  FillFieldList(*dm, list, 255, "Other Fields", {}, true);
  EXPECT_FALSE(list.contains("Title"));
  EXPECT_TRUE(list.contains("History"));
}

TEST_F(FieldVocabularyTest, EveryFieldHasItsValueKindAndImage) {
  // Exceptions to the kind that follows from the data type. For example, Country would be a plain
  // text, kind 1, but has a kind of its own, 5.
  const std::map<QString, int> kinds = {
      {"Country", 5}, {"TLD", 6}, {"Language", 7}, {"Sex", 8}, {"CustomFields", 10}, {"BirthMonthDay", 14},
      {"AdminSentMsgID", 12}, {"History", 1}};
  const std::map<QString, int> images = {
      {"Email", 73},   {"FullName", 188}, {"Country", 45},  {"Company", 125}, {"Phone", 7},   {"Fax", 8},
      {"Mobile", 9},   {"Comments", 30},  {"Language", 85}, {"Birthday", 37}, {"BirthMonthDay", 37},
      {"Validated", 23}, {"NewUser", 90}, {"Vacation", 143}, {"CustomFields", 196}};
  for (const TListFieldSpec& field : Members().Fields) {
    // Text is the starting point with kind 1; the data type changes it to 2 for numbers, 3 for
    // dates and 4 for yes/no fields, and the exceptions above are applied last. A new coded field
    // therefore needs an entry in the map.
    int kind = 1;
    switch (field.DataType) {
      case ftDate: case ftDateTime: kind = 3; break;
      case ftInteger: case ftWord: case ftAutoInc: kind = 2; break;
      case ftBoolean: kind = 4; break;
      default: break;
    }
    if (kinds.count(field.Name)) kind = kinds.at(field.Name);
    EXPECT_EQ(GetFieldValueKind(*dm, field.Name), kind) << field.Name;
    // Fields not in the map must have -1, meaning no image.
    EXPECT_EQ(GetFieldImageIndex(*dm, field.Name), images.count(field.Name) ? images.at(field.Name) : -1) << field.Name;
  }
  // Names outside the field table. The value kind needs a real field name, so the caption "Email
  // Address" has kind 0, yet it still finds the image of the Email field, 73. A custom field has a
  // kind of its own, while a name found nowhere gives 0 and -1.
  const struct {
    const char* name;
    int kind, image;
  } pseudo[] = {
      {"Recipients of Message", 12, 115}, {"Responded to Message", 12, 241}, {"Read Message", 12, -1},
      {"Group", 9, 95},   {"SUCCESS", 4, 23},     {"Processing Success", 4, 23}, {"HIST:4003", 13, -1},
      {"Shoe Size", 11, 196}, {"Any Custom Field", 0, 196}, {"Nothing", 0, -1}, {"History", 1, -1},
      {"Bounces", 0, -1}, {"Email Address", 0, 73}, {"success", 4, 23},
  };
  for (const auto& p : pseudo) {
    EXPECT_EQ(GetFieldValueKind(*dm, p.name), p.kind) << p.name;
    EXPECT_EQ(GetFieldImageIndex(*dm, p.name), p.image) << p.name;
  }
}

TEST_F(FieldVocabularyTest, CodedFieldsShowTheirDisplayValues) {
  // A birthday is stored as month times 100 plus day: 315 is month 3 and day 15, shown as "3/15".
  // "12" would be month 0, so it shows nothing. Unknown codes for gender or language also give an
  // empty text, while an ordinary field shows its value unchanged.
  const struct {
    const char* field;
    const char* value;
    const char* shown;
  } cases[] = {
      {"Sex", "M", "Male"},          {"Sex", "f", "Female"},       {"Sex", "X", ""},
      {"Language", "FR", "French"},  {"Language", "ZZ", ""},       {"BirthMonthDay", "1225", "12/25"},
      {"BirthMonthDay", "315", "3/15"}, {"BirthMonthDay", "0", ""}, {"BirthMonthDay", "12", ""},
      {"City", "Paris", "Paris"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMemberFieldDisplayValue(c.field, c.value), c.shown) << c.field << c.value;
}

TEST_F(FieldVocabularyTest, ValuesByNameOfMemberAndCustomFields) {
  ASSERT_TRUE(MemberExists(ann));
  EXPECT_EQ(Value("Email"), "ann@example.com");
  // The member number carries the prefix UID in its display form and is a bare number in the plain
  // form, which the next line checks.
  EXPECT_EQ(Value("index"), "UID" + QString::number(ann));
  EXPECT_EQ(Value("Index", true), QString::number(ann));
  EXPECT_EQ(Value("Sex"), "Female");
  EXPECT_EQ(Value("Language"), "French");
  EXPECT_EQ(Value("LastGroupJoined"), "News");
  // The line break in the stored address becomes "|", so that the value fits on one line.
  EXPECT_EQ(Value("Address"), "1 Main St|Paris");
  EXPECT_EQ(Value("RecordDate", true), DateToShortText(EncodeDateTime(QDate(2020, 2, 3))));
  EXPECT_EQ(Value("RecordDate"), DateTimeToText(EncodeDateTime(QDate(2020, 2, 3), QTime(4, 5))));
  // A date that was never set gives an empty text and still counts as a success.
  EXPECT_EQ(Value("LastBounce"), "");
  EXPECT_EQ(Value("Shoe Size"), "42");
  // A name whose blanks become "_" in a custom field's name is accepted, without a value.
  EXPECT_EQ(Value("Pet Name"), "");
  QString value;
  // The tolerance works in one direction: blanks in the given name may stand for underscores, but
  // an underscore does not stand for the blank in "Shoe Size".
  EXPECT_FALSE(GetMemberFieldValue(*dm, "Shoe_Size", false, value, false));
}

TEST_F(FieldVocabularyTest, NamesAreGuessedOnlyWhileTheSettingIsOn) {
  ASSERT_TRUE(MemberExists(ann));
  // Only the full name is stored, so both parts are derived from "Ann Lee". With the setting off
  // they are empty, and the full name itself is unaffected.
  EXPECT_EQ(Value("FirstName"), "Ann");
  EXPECT_EQ(Value("LastName"), "Lee");
  MemberRecordServices().GuessFirstLastName = false;
  EXPECT_EQ(Value("FirstName"), "");
  EXPECT_EQ(Value("FullName"), "Ann Lee");
}

TEST_F(FieldVocabularyTest, UnknownNamesAreRefusedOrLeftToTheUser) {
  ASSERT_TRUE(MemberExists(ann));
  QString value;
  // The last argument decides whether the user is asked. Without it an unknown name is refused
  // silently, which the empty message list confirms before the second call.
  EXPECT_FALSE(GetMemberFieldValue(*dm, "Nothing", false, value, false));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(GetMemberFieldValue(*dm, "Nothing", false, value, true));  // the user answers No
  EXPECT_EQ(messages, QStringList({"The field \"Nothing\" does not appear to be valid. Are you sure you want to "
                                   "continue?"}));

  // member means a field or pseudo-field of the members table; known also accepts custom fields,
  // which is why "Shoe Size" differs between the two. A name with a quote in it is refused by
  // both, even when the rest is a valid name.
  const struct {
    const char* name;
    bool member, known;
  } cases[] = {
      {"", false, false},       {"Group", true, true},        {"history", true, true},   {"email", true, true},
      {"GroupHit", true, true}, {"Nothing", false, false},    {"Email\"", false, false}, {"Shoe Size", false, true},
      {"Shoe\" Size", false, false}, {"E-mail", false, false}, {"\"Email\"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMemberFieldName(c.name), c.member) << c.name;
    EXPECT_EQ(IsKnownFieldName(*dm, c.name), c.known) << c.name;
  }
}

TEST_F(FieldVocabularyTest, ThePostalBlockInEachRecipientMode) {
  ASSERT_TRUE(MemberExists(ann));
  // Mode 0 starts the block with the name, 1 with the company and 2 with both. The country is left
  // out when it equals the country to skip, compared without regard to case, so "france" drops the
  // last line and "Spain" does not.
  const struct {
    int mode;
    const char* skip;
    const char* block;
  } cases[] = {
      {0, "", "Ann Lee|1 Main St|Paris|France"},
      {1, "", "Acme|1 Main St|Paris|France"},
      {2, "", "Ann Lee|Acme|1 Main St|Paris|France"},
      {2, "france", "Ann Lee|Acme|1 Main St|Paris"},
      {2, "Spain", "Ann Lee|Acme|1 Main St|Paris|France"},
  };
  for (const auto& c : cases) {
    SetRecipientMode(c.mode, c.skip);
    EXPECT_EQ(Value("PostalAddress"), c.block) << c.mode << c.skip;
  }
  // Without a company mode 1 falls back to the name.
  TLORNEXTable& m = *dm->tblMain;
  m.Edit();
  // The member was located at the start of the test and reading values must not have moved the
  // table, since this edit goes to the current record.
  m.FieldByName("Company")->Clear();
  m.Post();
  SetRecipientMode(1, "");
  EXPECT_EQ(Value("PostalAddress"), "Ann Lee|1 Main St|Paris|France");
}

TEST_F(FieldVocabularyTest, StatisticsPeriodsAndTableNames) {
  // Periods 0 to 4 have their own field; any other number, here 5 and -1, falls back to the week
  // instead of failing.
  const char* periods[] = {"Date", "Week", "Month", "Quarter", "Year", "Week"};
  for (int p = 0; p < 6; ++p) EXPECT_EQ(GetStatsPeriodFieldName(p), periods[p]);
  EXPECT_EQ(GetStatsPeriodFieldName(-1), "Week");
  EXPECT_EQ(GetTableDisplayName("qvt_main.dat"), "Members Table");
  // File names are matched in any case, and an unknown one is returned as given, so there is
  // always something to show.
  EXPECT_EQ(GetTableDisplayName("QVT_CLNK.DAT"), "Custom Fields Table");
  EXPECT_EQ(GetTableDisplayName("qvt_cust.dat"), "Additional Fields Table");
  EXPECT_EQ(GetTableDisplayName("other.dat"), "other.dat");
}

}  // namespace
}  // namespace qvt::test
