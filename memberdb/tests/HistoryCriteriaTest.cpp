#include <gtest/gtest.h>

#include <set>

#include "foundation/Exceptions.h"
#include "memberdb/HistoryActivity.h"
#include "memberdb/HistoryCriteria.h"

namespace {

std::set<int> CodeSet(const QString& Codes) {
  std::set<int> set;
  for (const QString& code : Codes.split(',')) set.insert(code.toInt());
  return set;
}

TEST(HistoryKinds, FamiliesWithHeadersAndCodeItems) {
  QStringList kinds{"left over"};
  FillHistoryKinds(kinds);
  ASSERT_GT(kinds.size(), 14);
  EXPECT_EQ(kinds[0], "-1~Administrator History~(HistoryCode>=1000) and (HistoryCode<=1011)");
  EXPECT_EQ(kinds[1], "95~Admin changed membership~HistoryCode=1000");
  EXPECT_EQ(kinds[13], "227~Opened mailing list~HistoryCode=4003");
  EXPECT_EQ(kinds[14], "");
  EXPECT_EQ(kinds[15], "-1~Subscribe History~(HistoryCode>=9000) and (HistoryCode<=9017)");
  EXPECT_EQ(kinds.last(), "100~Error creating Sending Task~HistoryCode=-100");
  int headers = 0, empties = 0;
  for (const QString& item : kinds) {
    if (item.startsWith("-1~")) ++headers;
    if (item.isEmpty()) ++empties;
    for (const char* unlisted : {"=2004", "=3002", "=9013", "=10004", "=11008"})
      EXPECT_FALSE(item.endsWith(unlisted)) << item.toStdString();
  }
  EXPECT_EQ(headers, 14);
  EXPECT_EQ(empties, 13);
  EXPECT_TRUE(kinds.contains("-1~Serious Error History~(HistoryCode>=-117) and (HistoryCode<=-100)"));
}

TEST(HistoryCriteria, MakeAndParse) {
  EXPECT_EQ(MakeHistoryCriterion(-99), "HIST:-99");
  EXPECT_TRUE(IsHistoryCriterion("HIST:9001"));
  EXPECT_FALSE(IsHistoryCriterion("Email"));
  EXPECT_EQ(ParseHistoryCriterion("HIST:14012"), 14012);
  EXPECT_EQ(ParseHistoryCriterion("HIST:-33"), -33);
  EXPECT_THROW(ParseHistoryCriterion("HIST:90x1"), EError);
  EXPECT_THROW(ParseHistoryCriterion("HIST:"), EError);
  QStringList criteria;
  FillHistoryCriteria(criteria);
  ASSERT_EQ(criteria.size(), 37);
  EXPECT_EQ(criteria.first(), "HIST:-1");
  EXPECT_EQ(criteria.last(), "HIST:14012");
}

TEST(HistoryCriteria, WidenedCodes) {
  EXPECT_EQ(GetHistoryCriterionCodes(9001), "9001,9006,1011");
  EXPECT_EQ(GetHistoryCriterionCodes(-1), "");
  EXPECT_EQ(GetHistoryCriterionCodes(14003), "14003");
  const auto activity = ActivityHistoryCodes();
  EXPECT_EQ(CodeSet(GetHistoryCriterionCodes(-99)), std::set<int>(activity.begin(), activity.end()));
}

TEST(HistoryCriteria, Captions) {
  int icon = 0;
  EXPECT_EQ(GetHistoryCriterionDisplay(-1, icon), "Any History");
  EXPECT_EQ(icon, 104);
  EXPECT_EQ(GetHistoryCriterionDisplay(2000, icon), "Message returned as undeliverable");
  EXPECT_EQ(icon, 92);
  EXPECT_EQ(GetHistoryCriterionDisplay(14006, icon), "Customer Response via Telephone");
  EXPECT_EQ(icon, 7);
}

TEST(HistoryCriteria, GroupFilterAndSubscriptionGroup) {
  EXPECT_EQ(GetGroupHistoryFilter(0), "");
  const QString filter = GetGroupHistoryFilter(12);
  EXPECT_TRUE(filter.startsWith("(\"HistoryCode\" IN (1001,1008,1007,")) << filter.toStdString();
  EXPECT_TRUE(filter.endsWith(",1004,8004)) AND (\"DetailID\" = 12)")) << filter.toStdString();
  EXPECT_EQ(GetSubscriptionGroupID(9001, 5), 5);
  EXPECT_EQ(GetSubscriptionGroupID(1011, 7), 7);
  EXPECT_EQ(GetSubscriptionGroupID(9006, 7), -1);
}

}  // namespace
