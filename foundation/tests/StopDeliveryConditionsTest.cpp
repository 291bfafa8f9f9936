/*
 * Checks how stop conditions turn into text, come back from it and read as a description. The text
 * holds one name=value line per field, and parsing it fills a caller's struct that may already
 * hold older values. Comparing whole structs also catches a field that was left over or lost.
 */
#include <gtest/gtest.h>

#include "foundation/StopDeliveryConditions.h"

TEST(StopDeliveryConditions, TextFormRoundTrip) {
  TStopDeliveryConditions c;
  EXPECT_EQ(StopDeliveryConditionsToText(c), "");
  c.StopDays = 30;
  // One set field is enough to write out all four lines, joined by CRLF with none after the last.
  EXPECT_EQ(StopDeliveryConditionsToText(c), "StopGroup=\r\nStopField=\r\nStopValue=\r\nStopDays=30");
  TStopDeliveryConditions back;
  back.StopGroup = "stale";
  ParseStopDeliveryConditions(StopDeliveryConditionsToText(c), back);
  EXPECT_EQ(back, c);

  c = {"VIP", "Status", "a=b=c", 0};
  // The value is split off at the first equals sign, so those inside it survive.
  ParseStopDeliveryConditions(StopDeliveryConditionsToText(c), back);
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.StopValue, "a=b=c");

  // Only a value without group, field or days is not worth storing.
  c = {"", "", "orphan", 0};
  EXPECT_EQ(StopDeliveryConditionsToText(c), "");
}

TEST(StopDeliveryConditions, ParsingIgnoresUnknownAndOtherCaseLines) {
  TStopDeliveryConditions c;
  ParseStopDeliveryConditions("  stopgroup=x\nStopGroup=A\r\nJunk=1\nStopDays=abc\nStopField=F\nStopGroup=B\n  ", c);
  EXPECT_EQ(c.StopGroup, "B");
  EXPECT_EQ(c.StopField, "F");
  EXPECT_EQ(c.StopDays, 0);
  ParseStopDeliveryConditions("StopDays=12", c);
  // Group B and field F from the previous parse are gone, because parsing starts from the defaults
  // instead of merging.
  EXPECT_EQ(c, (TStopDeliveryConditions{"", "", "", 12}));
  ParseStopDeliveryConditions("", c);
  EXPECT_EQ(c, TStopDeliveryConditions());
}

TEST(StopDeliveryConditions, Description) {
  EXPECT_EQ(DescribeStopDeliveryConditions({}), "Unsubscribes");
  EXPECT_EQ(DescribeStopDeliveryConditions({"Buyers", "Country", "NZ", 14}),
            "Joins group \"Buyers\", Field \"Country\" is \"NZ\", Activity in last 14 days, Unsubscribes");
  EXPECT_EQ(DescribeStopDeliveryConditions({"", "City", "", -3}), "Field \"City\" is \"\", Unsubscribes");
  // The %1 in the name must come out literally and not act as a placeholder.
  EXPECT_EQ(DescribeStopDeliveryConditions({"100%1", "", "", 0}), "Joins group \"100%1\", Unsubscribes");
}
