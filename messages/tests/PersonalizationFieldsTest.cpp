/*
 * Checks the helpers behind personalization placeholders: turning field names into placeholders
 * and back, telling computed, stored and date fields apart, reading offsets such as "+7d",
 * formatting dates and drawing random numbers. They are called directly, without merging a
 * message. An offset cut out of a placeholder has the form that the date functions take as an
 * argument. Results depend on process-wide state, namely the default locale, the custom field type
 * hook, the clock and the random base, so each test sets what it needs.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "messages/DateFormatText.h"
#include "messages/MergeServices.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFields.h"
#include "messages/RandomField.h"
#include "testsupport/FixedClock.h"

namespace {

// The locale is fixed because the expected texts contain English day and month names. The type
// hook is cleared after each test, or one test's field types would reach the next.
class PersonalizationFields : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { SetCustomFieldTypeHook({}); }
  const QDateTime kNow{QDate(2026, 12, 15), QTime(9, 5, 7)};
};

TEST_F(PersonalizationFields, PlaceholdersAndNames) {
  const std::pair<const char*, const char*> toPlaceholder[] = {
      {"Email", "%Email%"},         {"firstname", "%FirstName%"},       {"Index", "%MemberID%"},
      {"SENDERNAME", "%SenderName%"}, {"DateCode", "%DateCode%"},         {"SUCCESS", "%SUCCESS%"},
      {"PostalAddress", "%PostalAddress%"}, {"City", "%Field:City%"},   {" Web Site ", "%Field:_Web_Site_%"},
      {"Web Site", "%Field:Web_Site%"},
  };
  // A built-in name gets its usual spelling whatever the case given, and "Index" becomes
  // %MemberID%. Any other name goes behind "Field:" with spaces as underscores and is not trimmed,
  // so " Web Site " keeps an underscore at each end.
  for (const auto& [name, placeholder] : toPlaceholder) EXPECT_EQ(FieldNameToPlaceholder(name), placeholder) << name;

  const std::pair<const char*, const char*> toName[] = {
      {"%Field:Web_Site%", "Web Site"},    {" %FIELD:City.UPCASE% ", "City"}, {"%Column:3%", "3"},
      {"%MemberID%", "Index"},             {"%memberid.ENC%", "Index"},        {"%FirstName.TICASE%", "FirstName"},
      {"%Email_User_Name%", "Email_User_Name"}, {"%Email_Domain_Name%", "Email_Domain_Name"},
      {"%Read_From_File:a_b.txt%", "Read From File:a b.txt"}, {"%Email.ENC.LINK%", "Email"},
  };
  // Prefix, modifiers and outer blanks are dropped, so " %FIELD:City.UPCASE% " gives "City".
  // Underscores become spaces except in the two built-in Email_ names, so a custom name that
  // really has an underscore does not survive the round trip.
  for (const auto& [placeholder, name] : toName) EXPECT_EQ(PlaceholderToFieldName(placeholder), name) << placeholder;
}

TEST_F(PersonalizationFields, Kinds) {
  const std::pair<const char*, int> dates[] = {
      {"%Date%", dpkDate},           {"%date+7d%", dpkDate},          {"%DateCode%", dpkDateCode},
      {"%DATECODE-1w%", dpkDateCode}, {"%CurrentDay%", dpkCurrentDay}, {"%CurrentMonth-1m%", dpkCurrentMonth},
      {"%CurrentYear+1y%", dpkCurrentYear},
  };
  for (const auto& [placeholder, kind] : dates) {
    // Starting again from -1 keeps the kind found for the previous placeholder from passing as
    // this one's.
    int k = -1;
    EXPECT_TRUE(GetDatePlaceholderKind(placeholder, k)) << placeholder;
    EXPECT_EQ(k, kind) << placeholder;
  }
  int k = -1;
  for (const char* other : {"%Dates%", "%Date", "%DateX+1d%", "%Field:Date%", "Date"})
    EXPECT_FALSE(GetDatePlaceholderKind(other, k)) << other;

  for (const char* computed : {"%Date+1d%", "%SenderEmail%", "%signature%", "%Result%", "%ResultInEnglish%",
                               "%Email_Domain_Name%", "%Read_From_File:x.txt%", "%RANDOM:6%", "%Group_Join_Date:G%"})
    EXPECT_TRUE(IsComputedField(computed)) << computed;
  // The prefix outweighs the name: %Column:Date% is stored although %Date+1d% is computed.
  for (const char* stored : {"%FirstName%", "%Field:City%", "%Column:Date%", "%Group%"})
    EXPECT_FALSE(IsComputedField(stored)) << stored;

  // No type hook is set yet, so the field's name alone decides.
  EXPECT_TRUE(IsDateValueField("%Field:Renewal_Date%"));
  EXPECT_TRUE(IsDateValueField("%Field:Start_date+3d%"));
  EXPECT_FALSE(IsDateValueField("%Field:Birthday%"));
  // A custom field of the date type is asked for by its name, whatever the
  // placeholder carries after it.
  SetCustomFieldTypeHook([](const QString& Name) {
    // The hook is given the bare name with spaces, not underscores. An answer of 10 makes the
    // field a date field; 0 and -1 do not.
    return Name.compare("Next Renewal", Qt::CaseInsensitive) == 0 ? 10 : Name == "Club" ? 0 : -1;
  });
  for (const char* date : {"%Field:Next_Renewal%", "%FIELD:next_renewal%", "%Field:Next_Renewal+3d%",
                           "%Field:Next_Renewal-1M%", "%Field:Next_Renewal.UPCASE%", "%Field:Next_Renewal+2w.LOCASE%"})
    EXPECT_TRUE(IsDateValueField(date)) << date;
  for (const char* other : {"%Field:Club%", "%Field:Club+3d%", "%Field:Next%", "%Next_Renewal_Fee%"})
    EXPECT_FALSE(IsDateValueField(other)) << other;
  EXPECT_EQ(DateFieldName("%Field:Next_Renewal+3d.UPCASE%"), "Next Renewal");
  // "-7" has no unit letter, so it is not an offset and stays part of the name.
  EXPECT_EQ(DateFieldName("%Field:Club-7%"), "Club-7");
}

TEST_F(PersonalizationFields, Offsets) {
  const std::pair<const char*, const char*> offsets[] = {
      {"%Date+7d%", "+7d"},  {"%DATE-10W%", "-10w"}, {"%CurrentMonth-1m%", "-1m"}, {"%Date%", ""},
      {"%Date+7%", ""},      {"%Date+7x%", ""},      {"%Date+d%", ""},             {"%FirstName+1d%", ""},
      {"TODAY+2y", "+2y"},   {"today-3h", "-3h"},    {"%Field:Due_Date+30d%", "+30d"},
  };
  // An offset is a sign, digits and a known unit letter, returned in lower case: "-10W" gives
  // "-10w". If a part is missing the result is empty, and so it is for a field that holds no date,
  // such as %FirstName+1d%.
  for (const auto& [placeholder, offset] : offsets) EXPECT_EQ(ExtractDateOffset(placeholder), offset) << placeholder;
  EXPECT_EQ(RemoveDateOffset("%Date+7D%"), "%Date%");
  EXPECT_EQ(RemoveDateOffset("%FirstName%"), "%FirstName%");

  EXPECT_TRUE(IsTodayText("today"));
  EXPECT_TRUE(IsTodayText("TODAY+1d"));
  EXPECT_FALSE(IsTodayText("TODAYS"));
  // The clock stays fixed until this object leaves scope, so TODAY is exactly kNow, time of day
  // included, and the offsets can be compared to the second.
  const qvt::test::ScopedFixedClock clock(kNow);
  EXPECT_EQ(DateTimeToQDateTime(TodayTextToDate("TODAY")), kNow);
  EXPECT_EQ(DateTimeToQDateTime(TodayTextToDate("TODAY+2d")), kNow.addDays(2));
  EXPECT_EQ(DateTimeToQDateTime(TodayTextToDate("Today-1M")), kNow.addMonths(-1));
}

TEST_F(PersonalizationFields, DateFormats) {
  const qvt::test::ScopedFixedClock clock(kNow);
  const TDateTime now = CurrentDateTime();
  const TDateTime lastYear = EncodeDateTime(QDate(2025, 3, 4), QTime(14, 30, 5));
  EXPECT_EQ(FormatDateTimeText("dddd, mmmm d, yyyy", now), "Tuesday, December 15, 2026");
  EXPECT_EQ(FormatDateTimeText("ddd dd/mm/yy hh:nn:ss", lastYear), "Tue 04/03/25 14:30:05");
  // "mm" means minutes after an hour part and the month elsewhere, while "nn" means minutes. The
  // am/pm mark switches to the 12-hour clock, so 14:30 becomes 2:30.
  EXPECT_EQ(FormatDateTimeText("h:mm am/pm", lastYear), "2:30 pm");
  EXPECT_EQ(FormatDateTimeText("hh:mm A/P", now), "09:05 A");
  // Text in either kind of quotes is copied without them, so 'yyyy' stays a word and only the bare
  // yyyy becomes 2026.
  EXPECT_EQ(FormatDateTimeText("mmm \"of\" 'yyyy' yyyy", now), "Dec of yyyy 2026");
  EXPECT_EQ(FormatDateTimeText("ddddd", now), DateToShortText(now));
  EXPECT_EQ(FormatDateTimeText("c", lastYear), DateTimeToText(lastYear));

  // The default form when no format is given: the time only when not midnight.
  EXPECT_EQ(FormatPersonalizationDate("", "", "", 0), DateTimeToText(now));
  EXPECT_EQ(FormatPersonalizationDate("", "", "+1d", EncodeDateTime(QDate(2026, 1, 2))),
            DateTimeToText(EncodeDateTime(QDate(2026, 1, 3))));
  // The arguments are the format, the text for the current year, the offset and the value, where 0
  // stands for now: 15 December plus 7 days is 22 December.
  EXPECT_EQ(FormatPersonalizationDate("mmmm d, yyyy", "", "+7d", 0), "December 22, 2026");
  // "-" drops the year of a date in the current year along with the space before it, but the comma
  // stays. Other text takes the year's place, and a date in another year keeps its year.
  EXPECT_EQ(FormatPersonalizationDate("mmmm d, yyyy", "-", "", 0), "December 15,");
  EXPECT_EQ(FormatPersonalizationDate("dddd, mmmm d, yyyy", "-", "", 0), "Tuesday, December 15,");
  EXPECT_EQ(FormatPersonalizationDate("dddd, mmmm d, yyyy", "-", "", lastYear), "Tuesday, March 4, 2025");
  EXPECT_EQ(FormatPersonalizationDate("mmmm d, yyyy", "this year", "", 0), "December 15, this year");
  EXPECT_EQ(FormatPersonalizationDate("d/m/YY", "now", "", 0), "15/12/now");
  // A new year reached by the offset is not this year.
  EXPECT_EQ(FormatPersonalizationDate("mmmm yyyy", "-", "+1m", 0), "January 2027");
  // A negative value keeps the default form and ignores the offset.
  EXPECT_EQ(FormatPersonalizationDate("yyyy", "", "+1y", -5), DateTimeToText(now));

  const QString code = MakeDateCode("", 0);
  EXPECT_EQ(code.size(), 8);
  EXPECT_EQ(code, code.toUpper());
  EXPECT_EQ(code, MakeDateCode("", now));
  EXPECT_NE(code, MakeDateCode("+1d", 0));
  // The first code comes from 09:05:07 on 16 December and the second from midnight of that day, so
  // they agree only if the time of day plays no part.
  EXPECT_EQ(MakeDateCode("+1d", 0), MakeDateCode("", EncodeDateTime(QDate(2026, 12, 16))));
  // 2 January and 1 February use the same two numbers in swapped places, so a code that mixed up
  // day and month would fail here.
  EXPECT_NE(MakeDateCode("", EncodeDateTime(QDate(2026, 1, 2))), MakeDateCode("", EncodeDateTime(QDate(2026, 2, 1))));
}

TEST_F(PersonalizationFields, RandomNumbers) {
  SeedRandomFields(42);
  ResetRandomFieldValue();
  const QString first = EvaluateRandomField("%Random:6%");
  // One random base is shared until the next reset, so equal limits give equal numbers; letter
  // case and blanks around the limit do not matter.
  EXPECT_EQ(EvaluateRandomField("%RANDOM: 6 %"), first);
  const int n = first.toInt();
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 6);
  // A limit of zero or one that is not a number gives empty text, not an error.
  EXPECT_EQ(EvaluateRandomField("%Random:0%"), "");
  EXPECT_EQ(EvaluateRandomField("%Random:six%"), "");
  EXPECT_EQ(EvaluateRandomField("%Random:1%"), "1");

  // "?" draws apart from the shared base; over many draws it differs.
  QSet<QString> own;
  for (int i = 0; i < 50; ++i) own.insert(EvaluateRandomField("%Random:?1000%"));
  EXPECT_GT(own.size(), 1);
  // The fifty separate draws must leave the shared base alone, so the first number comes back.
  EXPECT_EQ(EvaluateRandomField("%Random:6%"), first);

  // The same seed repeats the same bases.
  SeedRandomFields(7);
  ResetRandomFieldValue();
  const QString a = EvaluateRandomField("%Random:1000000%");
  SeedRandomFields(7);
  // The reset makes the next field draw afresh. A base still held from the first round would make
  // the comparison pass without testing the seed.
  ResetRandomFieldValue();
  EXPECT_EQ(EvaluateRandomField("%Random:1000000%"), a);
}

TEST_F(PersonalizationFields, LineSeparators) {
  EXPECT_EQ(EncodeLineSeparators("1 Main St|Springfield", true), "1 Main St<BR>Springfield");
  EXPECT_EQ(EncodeLineSeparators("1 Main St|Springfield", false), "1 Main St\r\nSpringfield");
  // A line break at the end is kept as a bar at the end.
  EXPECT_EQ(LineBreaksToPipes("a\r\nb\r\n"), "a|b|");
  EXPECT_TRUE(ListHasPersonalizationFields({"Hello", "Dear %FirstName%,"}));
  // A lone percent sign does not make a field.
  EXPECT_FALSE(ListHasPersonalizationFields({"100%", "sure"}));
  EXPECT_FALSE(ListHasPersonalizationFields({}));
}

}  // namespace
