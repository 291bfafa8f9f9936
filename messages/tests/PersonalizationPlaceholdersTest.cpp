/*
 * Checks the text rules for placeholders, which are names framed by percent signs. One test covers
 * turning loose text into a well-formed placeholder, the other adding a date offset inside the
 * frame and building placeholders that take an argument.
 */
#include <gtest/gtest.h>

#include "messages/PersonalizationPlaceholders.h"

namespace {

TEST(PersonalizationPlaceholders, NormalizeTurnsBlanksAndInnerPercentsAndKeepsOneFrame) {
  // One outer pair of percent signs is kept or added, and those left inside become "^", so
  // "%%Odd%%" gives "%^Odd^%". Outer blanks are trimmed, inner ones become "_".
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"%Field:Favourite Colour%", "%Field:Favourite_Colour%"},
      {"  %Column:Post code%  ", "%Column:Post_code%"},
      {"FirstName", "%FirstName%"},
      {"%%Odd%%", "%^Odd^%"},
      {"%Read_From_File:/home/a b/c.txt%", "%Read_From_File:/home/a_b/c.txt%"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeFieldPlaceholder(c.In), c.Out) << c.In;
  EXPECT_EQ(MakeFieldPlaceholder("Field:", "Web Site", true), "%Field:Web_Site%");
  EXPECT_EQ(MakeFieldPlaceholder("Field:", "Web Site", false), "Field:Web_Site");
  EXPECT_EQ(MakeFieldPlaceholder("Field:", "", true), "");
}

TEST(PersonalizationPlaceholders, DateAdjustmentsInBothDirectionsAndEveryPeriod) {
  EXPECT_EQ(DateAdjustedPlaceholder("%Date%", false, 3, TDatePeriod::Days), "%Date+3d%");
  EXPECT_EQ(DateAdjustedPlaceholder("%Date%", true, 2, TDatePeriod::Weeks), "%Date-2w%");
  EXPECT_EQ(DateAdjustedPlaceholder("%CurrentMonth%", false, 1, TDatePeriod::Months), "%CurrentMonth+1m%");
  EXPECT_EQ(DateAdjustedPlaceholder("%Field:Renewal_Date%", true, 10, TDatePeriod::Years),
            "%Field:Renewal_Date-10y%");
  // A zero offset leaves the text as it was, whatever the direction and period.
  EXPECT_EQ(DateAdjustedPlaceholder("%Date%", true, 0, TDatePeriod::Years), "%Date%");
  EXPECT_TRUE(TakesDateAdjustment("%DateCode%", false));
  // For a field the flag decides the answer; "%DateCode%" qualifies without it.
  EXPECT_TRUE(TakesDateAdjustment("%Field:Renewal_Date%", true));
  EXPECT_FALSE(TakesDateAdjustment("%Field:Renewal_Date%", false));
  EXPECT_FALSE(TakesDateAdjustment("%FirstName%", false));
  EXPECT_EQ(ReadFromFilePlaceholder(""), "%Read_From_File:???%");
  EXPECT_EQ(ReadFromFilePlaceholder("/m/a.txt"), "%Read_From_File:/m/a.txt%");
  EXPECT_EQ(GroupJoinDatePlaceholder(""), "%Group_Join_Date:???%");
  EXPECT_EQ(GroupJoinDatePlaceholder("News"), "%Group_Join_Date:News%");
}

}  // namespace
