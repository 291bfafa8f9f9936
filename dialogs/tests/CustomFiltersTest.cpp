#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dialogs/CustomFilters.h"
#include "memberdb/tests/MemberListFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

// Kinds of catalogue rows.
constexpr char H = 'H';  // heading
constexpr char S = 'S';  // separator
constexpr char F = 'F';  // filter

struct TCatalogueRow {
  int Index;
  char Kind;
  const char* Name;
  const char* Inputs;  // N number, U unit, L label, T text, B buttons
  const char* Label;
  const char* SelectedCaption;  // "-" hidden
  const char* AllCaption;
};

const TCatalogueRow kCatalogue[] = {
    {0, H, "Membership", "", "", "", ""},
    {1, F, "Joined in the last seven days", "", "", "", ""},
    {2, F, "Joined in the last:", "NU", "", "", ""},
    {3, F, "Did not join in the last:", "NU", "", "", ""},
    {4, F, "Subscribed to multiple groups:", "NL", "Groups", "", ""},
    {5, S, "", "", "", "", ""},
    {6, H, "Star Status", "", "", "", ""},
    {7, F, "No \"Star\" status", "", "", "", ""},
    {8, F, "Have \"Star\" status", "", "", "", ""},
    {9, F, "Have \"Double Star\" status", "", "", "", ""},
    {10, F, "Have \"Super Star\" status", "", "", "", ""},
    {11, F, "Have \"Grayed\" status", "", "", "", ""},
    {12, S, "", "", "", "", ""},
    {13, H, "Delivery Type", "", "", "", ""},
    {14, F, "Have email address", "", "", "", ""},
    {15, F, "Have email address but no mobile phone number", "", "", "", ""},
    {16, F, "Have mobile phone number", "", "", "", ""},
    {17, F, "Have mobile phone number but no email address", "", "", "", ""},
    {18, F, "Have postal address", "", "", "", ""},
    {19, F, "Have postal address only", "", "", "", ""},
    {20, S, "", "", "", "", ""},
    {21, H, "Sending", "", "", "", ""},
    {22, F, "Have never been emailed", "B", "", "Mark Mailed", "Mark All Mailed"},
    {23, F, "Were emailed the last message", "", "", "", ""},
    {24, F, "Were emailed the last message (excluding undeliverable)", "", "", "", ""},
    {25, F, "Were emailed in the last:", "NU", "", "", ""},
    {26, F, "Not emailed in the last:", "NU", "", "", ""},
    {27, F, "Have been sent multiple messages:", "NL", "Messages", "", ""},
    {28, F, "On vacation (sending is disabled)", "B", "", "Enable Selected", "Enable All"},
    {29, F, "On vacation for more than:", "NUB", "", "Enable Selected", "Enable All"},
    {30, S, "", "", "", "", ""},
    {31, H, "Undeliverable", "", "", "", ""},
    {32, F, "Undeliverable for the last message", "B", "", "Delete Member", "Delete All"},
    {33, F, "Undeliverable for every message", "B", "", "Delete Member", "Delete All"},
    {34, F, "Frequently undeliverable. Number of messages returned:", "NB", "", "Delete Member", "Delete All"},
    {35, F, "Not undeliverable in the last:", "NU", "", "", ""},
    {36, S, "", "", "", "", ""},
    {37, H, "Activity", "", "", "", ""},
    {38, F, "Have been active in the last:", "NU", "", "", ""},
    {39, F, "Not active in the last:", "NU", "", "", ""},
    {40, S, "", "", "", "", ""},
    {41, H, "Member Sending", "", "", "", ""},
    {42, F, "Sending rights enabled", "B", "", "Disallow Sending", "Disallow All"},
    {43, F, "Sending rights disabled", "B", "", "Allow to Send", "Allow All"},
    {44, F, "Have sent multiple messages to the mailing list:", "NL", "Messages", "", ""},
    {45, F, "Have sent messages in the last:", "NU", "", "", ""},
    {46, F, "Have not sent messages in the last:", "NU", "", "", ""},
    {47, S, "", "", "", "", ""},
    {48, H, "Selection", "", "", "", ""},
    {49, F, "Checked", "B", "", "Uncheck Selected", "Uncheck All"},
    {50, F, "Unchecked", "B", "", "Check Selected", "Check All"},
    {51, S, "", "", "", "", ""},
    {52, H, "Reminder Messages", "", "", "", ""},
    {53, F, "Have been sent any reminder", "", "", "", ""},
    {54, F, "Were sent a reminder in the last:", "NU", "", "", ""},
    {55, F, "Were not sent a reminder in the last:", "NU", "", "", ""},
    {56, S, "", "", "", "", ""},
    {57, H, "Birthday", "", "", "", ""},
    {58, F, "Have a birthday this month", "", "", "", ""},
    {59, F, "Have a birthday in the month of:", "N", "", "", ""},
    {60, S, "", "", "", "", ""},
    {61, H, "Message Tracking", "", "", "", ""},
    {62, F, "Responded to the last message", "", "", "", ""},
    {63, F, "Responded to a message in the last:", "NU", "", "", ""},
    {64, F, "Have not responded to a message in the last:", "NU", "", "", ""},
    {65, F, "Have responded to multiple messages:", "NL", "Messages", "", ""},
    {66, F, "Read the last message", "", "", "", ""},
    {67, F, "Read a message in the last:", "NU", "", "", ""},
    {68, F, "Have not read a message in the last:", "NU", "", "", ""},
    {69, F, "Have read multiple messages:", "NL", "Messages", "", ""},
    {70, S, "", "", "", "", ""},
    {71, H, "Address Validation", "", "", "", ""},
    {72, F, "Have been validated", "B", "", "-", "Validate..."},
    {73, F, "Have failed validation", "B", "", "-", "Validate..."},
    {74, S, "", "", "", "", ""},
    {75, H, "Other", "", "", "", ""},
    {76, F, "Have been edited in the last:", "NU", "", "", ""},
    {77, F, "Checked custom fields", "B", "", "Show Counts", "Uncheck All"},
    {78, F, "Members with duplicate email addresses", "B", "", "Refresh", "Copy to Clipboard"},
    {79, F, "Custom Filter:", "T", "", "", ""},
};

TEST(CustomFilterCatalogueTest, EveryIndexHasItsNameKindInputsLabelAndButtons) {
  ASSERT_EQ(int(std::size(kCatalogue)), kCustomFilterCount);
  QStringList items{"stale"};
  FillCustomFilterItems(items);
  ASSERT_EQ(items.size(), kCustomFilterCount);
  for (const TCatalogueRow& row : kCatalogue) {
    SCOPED_TRACE(row.Index);
    EXPECT_EQ(items[row.Index], QString::number(row.Index));
    EXPECT_EQ(GetCustomFilterName(row.Index), QString::fromUtf8(row.Name));
    EXPECT_EQ(IsCustomFilterHeading(row.Index), row.Kind == H);
    EXPECT_EQ(IsCustomFilterSeparator(row.Index), row.Kind == S);
    const QString inputs = QLatin1String(row.Inputs);
    EXPECT_EQ(CustomFilterHasNumber(row.Index), inputs.contains('N'));
    EXPECT_EQ(CustomFilterHasUnit(row.Index), inputs.contains('U'));
    EXPECT_EQ(CustomFilterHasLabel(row.Index), inputs.contains('L'));
    EXPECT_EQ(CustomFilterHasText(row.Index), inputs.contains('T'));
    EXPECT_EQ(CustomFilterHasButtons(row.Index), inputs.contains('B'));
    EXPECT_EQ(GetCustomFilterNumberLabel(row.Index), QLatin1String(row.Label));
    TOtherFilterButtonTexts texts;
    EXPECT_EQ(GetOtherFilterButtonTexts(row.Index, texts), inputs.contains('B'));
    if (inputs.contains('B')) {
      const bool hidden = QLatin1String(row.SelectedCaption) == QLatin1String("-");
      EXPECT_EQ(texts.SelectedShown, !hidden);
      if (!hidden) {
        EXPECT_EQ(texts.SelectedCaption, QLatin1String(row.SelectedCaption));
      }
      EXPECT_EQ(texts.AllCaption, QLatin1String(row.AllCaption));
      EXPECT_FALSE(texts.AllHint.isEmpty());
      EXPECT_EQ(texts.SelectedHint.isEmpty(), hidden);
    }
  }
  for (int outside : {-1, 80, 1000}) {
    EXPECT_TRUE(GetCustomFilterName(outside).isEmpty());
    EXPECT_FALSE(IsCustomFilterHeading(outside));
    EXPECT_FALSE(CustomFilterHasNumber(outside) || CustomFilterHasButtons(outside) || CustomFilterHasText(outside));
  }
  EXPECT_EQ(CustomFilterUnits(), QStringList({"days", "weeks", "months", "years"}));
}

// 31 March 2026, 14:30: months back land on shorter months.
TDateTime FixedNow() { return EncodeDateTime(QDate(2026, 3, 31), QTime(14, 30)); }

TCustomFilterContext Context(int Criteria = 0) {
  TCustomFilterContext c;
  c.Now = FixedNow();
  c.StarStatusCriteria = Criteria;
  if (Criteria == 2) {
    c.StarStatus1Star = 1;
    c.StarStatus2Star = 3;
    c.StarStatus3Star = 5;
  }
  c.GrayStatus = 5;
  c.LastMessageSentDate = EncodeDateTime(QDate(2026, 3, 15), QTime(9, 0));
  return c;
}

TEST(CustomFilterConditionTest, SpanDatesCountByTheCalendar) {
  struct Case {
    QDate Now;
    int Number, Unit;
    QDate Expected;
  } cases[] = {
      {{2026, 3, 31}, 10, 0, {2026, 3, 21}}, {{2026, 3, 31}, 3, 1, {2026, 3, 10}},
      {{2026, 3, 31}, 1, 2, {2026, 2, 28}},  {{2024, 3, 31}, 1, 2, {2024, 2, 29}},
      {{2026, 3, 31}, 13, -1, {2025, 2, 28}}, {{2024, 2, 29}, 1, 3, {2023, 2, 28}},
      {{2026, 1, 15}, 1, 7, {2025, 12, 15}}, {{2026, 3, 31}, 0, 0, {2026, 3, 31}},
  };
  for (const Case& c : cases) {
    const TDateTime span = CustomFilterSpanDate(EncodeDateTime(c.Now, QTime(14, 30)), c.Number, c.Unit);
    EXPECT_EQ(DateOfDateTime(span), c.Expected) << c.Now.toString().toStdString() << " " << c.Number << "/" << c.Unit;
    EXPECT_EQ(TimeOfDateTime(span), QTime(14, 30));
  }
}

TEST(CustomFilterConditionTest, EachFilterGivesItsConditionText) {
  const QString gray = "(\"LastActivity\" >= '2025-10-31 02:30:00 pm')";
  struct Case {
    int Index, Number, Unit, Criteria;
    QString Text, Expected;
  } cases[] = {
      {0, 0, 0, 0, "", ""},
      {5, 0, 0, 0, "", ""},
      {80, 0, 0, 0, "", ""},
      {-1, 0, 0, 0, "", ""},
      {1, 0, 0, 0, "", "\"RecordDate\" > '2026-03-24 02:30:00 pm'"},
      {2, 3, 1, 0, "", "\"RecordDate\" >= '2026-03-10 02:30:00 pm'"},
      {3, 1, 2, 0, "", "\"RecordDate\" < '2026-02-28 02:30:00 pm'"},
      {4, 2, 0, 0, "", "\"GroupMembership\" >= 2"},
      {7, 0, 0, 0, "", "(\"AdminSentCount\" < 10) and " + gray},
      {8, 0, 0, 0, "", "(\"AdminSentCount\" >= 10) and (\"AdminSentCount\" < 25) and " + gray},
      {9, 0, 0, 1, "", "(\"UserSentCount\" >= 25) and (\"UserSentCount\" < 50) and " + gray},
      {10, 0, 0, 3, "", "(\"ActivityCount\" >= 50) and " + gray},
      {8, 0, 0, 4, "", "(\"ClickCount\" >= 10) and (\"ClickCount\" < 25) and " + gray},
      {8, 0, 0, 9, "", "(\"AdminSentCount\" >= 10) and (\"AdminSentCount\" < 25) and " + gray},
      {7, 0, 0, 2, "", "('2025-03-31 02:30:00 pm' < \"RecordDate\") and " + gray},
      {9, 0, 0, 2, "",
       "('2023-03-31 02:30:00 pm' >= \"RecordDate\") and ('2021-03-31 02:30:00 pm' < \"RecordDate\") and " + gray},
      {10, 0, 0, 2, "", "('2021-03-31 02:30:00 pm' >= \"RecordDate\") and " + gray},
      {11, 0, 0, 0, "", "\"LastActivity\" < '2025-10-31 02:30:00 pm'"},
      {14, 0, 0, 0, "", "\"Email\" IS NOT NULL"},
      {15, 0, 0, 0, "", "(\"Email\" IS NOT NULL) and (\"MobileRaw\" IS NULL)"},
      {16, 0, 0, 0, "", "\"MobileRaw\" IS NOT NULL"},
      {17, 0, 0, 0, "", "(\"MobileRaw\" IS NOT NULL) and (\"Email\" IS NULL)"},
      {18, 0, 0, 0, "", "(\"Address\" IS NOT NULL) and (\"City\" IS NOT NULL)"},
      {19, 0, 0, 0, "",
       "(\"Address\" IS NOT NULL) and (\"City\" IS NOT NULL) and (\"Email\" IS NULL) and (\"MobileRaw\" IS NULL)"},
      {22, 0, 0, 0, "", "\"NewUser\" = TRUE"},
      {23, 0, 0, 0, "", "\"AdminSentDate\" >= '2026-03-15 09:00:00 am'"},
      {24, 0, 0, 0, "",
       "(\"AdminSentDate\" >= '2026-03-15 09:00:00 am') AND "
       "((\"LastBounce\" IS NULL) or (\"LastBounce\" < '2026-03-15'))"},
      {25, 2, 0, 0, "", "\"AdminSentDate\" >= '2026-03-29 02:30:00 pm'"},
      {26, 2, 3, 0, "", "(\"AdminSentDate\" IS NULL) or (\"AdminSentDate\" < '2024-03-31 02:30:00 pm')"},
      {27, 5, 0, 0, "", "\"AdminSentCount\" >= 5"},
      {28, 0, 0, 0, "", "\"Vacation\" = TRUE"},
      {29, 1, 1, 0, "", "\"VacationSince\" < '2026-03-24'"},
      {32, 0, 0, 0, "", "\"LastBounce\" >= '2026-03-15'"},
      {33, 0, 0, 0, "", "(\"BounceCount\" > 2) AND (\"BounceCount\" >= \"AdminSentCount\"+\"UserSentCount\")"},
      {34, 4, 0, 0, "", "\"BounceCount\" >= 4"},
      {35, 2, 1, 0, "", "(\"LastBounce\" IS NULL) or (\"LastBounce\" < '2026-03-17')"},
      {38, 1, 3, 0, "", "\"LastActivity\" >= '2025-03-31 02:30:00 pm'"},
      {39, 6, 2, 0, "", "(\"LastActivity\" IS NULL) or (\"LastActivity\" < '2025-09-30 02:30:00 pm')"},
      {42, 0, 0, 0, "", "\"SendRights\" = TRUE"},
      {43, 0, 0, 0, "", "\"SendRights\" = FALSE"},
      {44, 3, 0, 0, "", "\"UserSentCount\" >= 3"},
      {45, 1, 2, 0, "", "\"UserSentDate\" >= '2026-02-28 02:30:00 pm'"},
      {46, 1, 2, 0, "", "(\"UserSentDate\" IS NULL) or (\"UserSentDate\" < '2026-02-28 02:30:00 pm')"},
      {49, 0, 0, 0, "", "\"Tagged\" = TRUE"},
      {50, 0, 0, 0, "", "\"Tagged\" = FALSE"},
      {53, 0, 0, 0, "", "\"LastReminder\" > \"RecordDate\""},
      {54, 7, 0, 0, "", "\"LastReminder\" >= '2026-03-24 02:30:00 pm'"},
      {55, 1, 2, 0, "", "(\"LastReminder\" IS NULL) or (\"LastReminder\" < '2026-02-28 02:30:00 pm')"},
      {58, 0, 0, 0, "", "(\"BirthMonthDay\" >= 300) and (\"BirthMonthDay\" < 400)"},
      {59, 12, 0, 0, "", "(\"BirthMonthDay\" >= 1200) and (\"BirthMonthDay\" < 1300)"},
      {62, 0, 0, 0, "", "\"LastClick\" > '2026-03-15 09:00:00 am'"},
      {63, 1, 0, 0, "", "\"LastClick\" >= '2026-03-30 02:30:00 pm'"},
      {64, 1, 0, 0, "", "(\"LastClick\" IS NULL) or (\"LastClick\" < '2026-03-30 02:30:00 pm')"},
      {65, 2, 0, 0, "", "\"ClickCount\" >= 2"},
      {66, 0, 0, 0, "", "\"LastReadReceipt\" > '2026-03-15'"},
      {67, 2, 1, 0, "", "\"LastReadReceipt\" >= '2026-03-17'"},
      {68, 2, 1, 0, "", "(\"LastReadReceipt\" IS NULL) or (\"LastReadReceipt\" < '2026-03-17')"},
      {69, 9, 0, 0, "", "\"ReadReceiptCount\" >= 9"},
      {72, 0, 0, 0, "", "\"Validated\" = TRUE"},
      {73, 0, 0, 0, "", "\"Validated\" = FALSE"},
      {76, 3, 0, 0, "", "\"ModifyDate\" >= '2026-03-28 02:30:00 pm'"},
      {77, 0, 0, 0, "", "\"Tagged\" = TRUE"},
      {78, 0, 0, 0, "", "\"Tagged\" = TRUE"},
      {79, 0, 0, 0, "(\"Country\"='USA') and (\"State\"='CA')", "(\"Country\"='USA') and (\"State\"='CA')"},
      {79, 0, 0, 0, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildCustomFilterCondition(c.Index, c.Number, c.Text, c.Unit, Context(c.Criteria)), c.Expected)
        << c.Index << " N " << c.Number << " unit " << c.Unit << " measure " << c.Criteria;
}

// Each condition as the filter of a real member table whose members sit on
// both sides of its bounds.
class CustomFilterTableTest : public MemberListTest {
protected:
  struct TValue {
    const char* Field;
    QVariant Value;
  };
  struct TMember {
    bool Kept;
    std::vector<TValue> Values;
  };
  struct Case {
    int Index, Number, Unit, Criteria;
    QString Text;
    std::vector<TMember> Members;
  };

  static QVariant DaysAgo(double Days) { return DateTimeToQDateTime(FixedNow() - Days); }

  // The addresses the filter keeps, and those it should keep.
  void Run(const Case& c, QStringList& Kept, QStringList& Expected) {
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof();) m.Delete();
    for (size_t i = 0; i < c.Members.size(); ++i) {
      const QString email = QStringLiteral("m%1@example.com").arg(i);
      m.Append();
      m.FieldByName("Email")->SetAsString(email);
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      for (const TValue& v : c.Members[i].Values) m.FieldByName(v.Field)->SetAsVariant(v.Value);
      m.Post();
      if (c.Members[i].Kept) Expected << email;
    }
    m.SetFilter(BuildCustomFilterCondition(c.Index, c.Number, c.Text, c.Unit, Context(c.Criteria)));
    m.SetFiltered(true);
    for (m.First(); !m.Eof(); m.Next()) Kept << m.FieldByName("Email")->AsString();
    m.SetFiltered(false);
    std::sort(Kept.begin(), Kept.end());
  }
};

TEST_F(CustomFilterTableTest, EachConditionKeepsTheMembersInsideItsBounds) {
  const double L = 16.2;       // the last message: 15 March, 09:00
  const Case cases[] = {
      {2, 3, 1, 0, "", {{true, {{"RecordDate", DaysAgo(20)}}}, {false, {{"RecordDate", DaysAgo(22)}}}}},
      {3, 1, 2, 0, "", {{true, {{"RecordDate", DaysAgo(40)}}}, {false, {{"RecordDate", DaysAgo(10)}}}}},
      {4, 2, 0, 0, "", {{true, {{"GroupMembership", 2}}}, {true, {{"GroupMembership", 3}}}, {false, {{"GroupMembership", 1}}}}},
      {8, 0, 0, 0, "",
       {{true, {{"AdminSentCount", 10}, {"LastActivity", DaysAgo(30)}}},
        {false, {{"AdminSentCount", 25}, {"LastActivity", DaysAgo(30)}}},
        {false, {{"AdminSentCount", 12}, {"LastActivity", DaysAgo(200)}}},
        {false, {{"AdminSentCount", 9}, {"LastActivity", DaysAgo(1)}}}}},
      {9, 0, 0, 2, "",
       {{true, {{"RecordDate", DaysAgo(4 * 365)}, {"LastActivity", DaysAgo(10)}}},
        {false, {{"RecordDate", DaysAgo(2 * 365)}, {"LastActivity", DaysAgo(10)}}},
        {false, {{"RecordDate", DaysAgo(6 * 365)}, {"LastActivity", DaysAgo(10)}}},
        {false, {{"RecordDate", DaysAgo(4 * 365)}, {"LastActivity", DaysAgo(400)}}}}},
      {11, 0, 0, 0, "", {{true, {{"LastActivity", DaysAgo(200)}}}, {false, {{"LastActivity", DaysAgo(10)}}}}},
      {15, 0, 0, 0, "", {{true, {}}, {false, {{"MobileRaw", QString("15550100")}}}}},
      {22, 0, 0, 0, "", {{true, {{"NewUser", true}}}, {false, {{"NewUser", false}}}}},
      {24, 0, 0, 0, "",
       {{true, {{"AdminSentDate", DaysAgo(L - 0.1)}, {"LastBounce", DaysAgo(30)}}},
        {true, {{"AdminSentDate", DaysAgo(L - 0.1)}}},
        {false, {{"AdminSentDate", DaysAgo(L + 3)}, {"LastBounce", DaysAgo(30)}}},
        {false, {{"AdminSentDate", DaysAgo(L - 0.1)}, {"LastBounce", DaysAgo(2)}}}}},
      {33, 0, 0, 0, "",
       {{true, {{"BounceCount", 3}, {"AdminSentCount", 2}, {"UserSentCount", 1}}},
        {false, {{"BounceCount", 2}, {"AdminSentCount", 0}, {"UserSentCount", 0}}},
        {false, {{"BounceCount", 3}, {"AdminSentCount", 3}, {"UserSentCount", 1}}}}},
      {35, 2, 1, 0, "",
       {{true, {}}, {true, {{"LastBounce", DaysAgo(30)}}}, {false, {{"LastBounce", DaysAgo(3)}}}}},
      {26, 2, 1, 0, "",
       {{true, {}}, {true, {{"AdminSentDate", DaysAgo(30)}}}, {false, {{"AdminSentDate", DaysAgo(3)}}}}},
      {68, 2, 1, 0, "",
       {{true, {}}, {true, {{"LastReadReceipt", DaysAgo(30)}}}, {false, {{"LastReadReceipt", DaysAgo(3)}}}}},
      {53, 0, 0, 0, "",
       {{true, {{"LastReminder", DaysAgo(5)}, {"RecordDate", DaysAgo(50)}}},
        {false, {{"LastReminder", DaysAgo(60)}, {"RecordDate", DaysAgo(50)}}}}},
      {55, 1, 2, 0, "",
       {{true, {}}, {true, {{"LastReminder", DaysAgo(40)}}}, {false, {{"LastReminder", DaysAgo(5)}}}}},
      {58, 0, 0, 0, "", {{true, {{"BirthMonthDay", 315}}}, {false, {{"BirthMonthDay", 415}}}, {false, {{"BirthMonthDay", 228}}}}},
      {59, 12, 0, 0, "",
       {{true, {{"BirthMonthDay", 1200}}}, {true, {{"BirthMonthDay", 1231}}}, {false, {{"BirthMonthDay", 1130}}}}},
      {62, 0, 0, 0, "", {{true, {{"LastClick", DaysAgo(L - 1)}}}, {false, {{"LastClick", DaysAgo(L + 1)}}}}},
      {67, 10, 0, 0, "", {{true, {{"LastReadReceipt", DaysAgo(5)}}}, {false, {{"LastReadReceipt", DaysAgo(15)}}}}},
      {29, 1, 1, 0, "", {{true, {{"VacationSince", DaysAgo(10)}}}, {false, {{"VacationSince", DaysAgo(3)}}}}},
      {45, 1, 3, 0, "", {{true, {{"UserSentDate", DaysAgo(300)}}}, {false, {{"UserSentDate", DaysAgo(400)}}}}},
      {72, 0, 0, 0, "", {{true, {{"Validated", true}}}, {false, {{"Validated", false}}}}},
      {79, 0, 0, 0, "(\"Country\"='USA')", {{true, {{"Country", QString("USA")}}}, {false, {{"Country", QString("Canada")}}}}},
  };
  for (const Case& c : cases) {
    QStringList kept, expected;
    Run(c, kept, expected);
    EXPECT_EQ(kept, expected) << "filter " << c.Index << ": "
                              << BuildCustomFilterCondition(c.Index, c.Number, c.Text, c.Unit, Context(c.Criteria))
                                     .toStdString();
  }
}

}  // namespace
}  // namespace qvt::test
