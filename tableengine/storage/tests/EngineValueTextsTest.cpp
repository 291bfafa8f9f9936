/*
 * Checks which texts are accepted as values of each type, and the names shown for plan steps and
 * SQL types. The plain checks use fixed SQL forms, while the Local variants follow the
 * process-wide format settings. Integer checks are probed right at the limits of their range.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/EngineValueTexts.h"
#include "tableengine/storage/FormatSettings.h"

namespace {

TEST(EngineValueTexts, ChecksOfValueTexts) {
  EXPECT_TRUE(IsWordText("65535"));
  EXPECT_FALSE(IsWordText("65536"));
  EXPECT_FALSE(IsWordText("-1"));
  EXPECT_TRUE(IsSmallIntText("-32768"));
  EXPECT_FALSE(IsSmallIntText("32768"));
  EXPECT_TRUE(IsIntegerText("-2147483648"));
  EXPECT_FALSE(IsIntegerText("2147483648"));
  EXPECT_TRUE(IsLargeIntText("9223372036854775807"));
  EXPECT_FALSE(IsLargeIntText("1.5"));
  EXPECT_TRUE(IsBooleanText("true"));
  EXPECT_FALSE(IsBooleanText("1"));
  EXPECT_TRUE(IsFloatText("1.5E3"));
  // The whole text has to be a number; a trailing letter spoils it.
  EXPECT_FALSE(IsFloatText("1,5x"));
  EXPECT_TRUE(IsCurrencyText("-12.3456"));
  EXPECT_TRUE(IsDateText("2001-02-03"));
  // The form is right, but the day has to exist in its month too.
  EXPECT_FALSE(IsDateText("2001-02-30"));
  EXPECT_TRUE(IsTimeText("12:30 PM"));
  EXPECT_FALSE(IsTimeText("24:00"));
  EXPECT_TRUE(IsTimestampText("2001-02-03 10:00:00.5"));
  EXPECT_FALSE(IsTimestampText("2001-02-03 x"));
}

TEST(EngineValueTexts, LocalTextsFollowTheProcessFormats) {
  // A copy, because formats below refers to the live settings that the whole process shares.
  // Without the restore at the end, later tests would read numbers and dates in this format.
  TEngineFormatSettings saved = ProcessFormatSettings();
  TEngineFormatSettings& formats = ProcessFormatSettings();
  formats.DecimalSeparator = ',';
  formats.DateSeparator = '.';
  formats.ShortDateFormat = "dd.MM.yyyy";
  EXPECT_TRUE(IsLocalFloatText("1,5"));
  EXPECT_FALSE(IsLocalFloatText("1.5"));
  EXPECT_TRUE(IsLocalDateTimeText("31.12.2001"));
  // With the day first, 12.31.2001 would need a 31st month.
  EXPECT_FALSE(IsLocalDateTimeText("12.31.2001"));
  EXPECT_TRUE(IsLocalDateTimeText("31.12.2001 23:59:59"));
  EXPECT_TRUE(IsLocalTimeText("11:15 PM"));
  // With AM or PM the hour has to fit a 12-hour clock.
  EXPECT_FALSE(IsLocalTimeText("13:15 PM"));
  EXPECT_FALSE(IsLocalTimeText("x"));
  ProcessFormatSettings() = saved;
}

TEST(EngineValueTexts, PlanTextsAndSqlTypeNames) {
  EXPECT_EQ(OptimizationLevelText(1), "PARTIALLY-OPTIMIZED");
  // A number without a text gives an empty string.
  EXPECT_EQ(OptimizationLevelText(3), "");
  EXPECT_EQ(JoinTypeText(2), "LEFT OUTER JOIN");
  EXPECT_EQ(SetOperationText(6), "EXCEPT ALL");
  EXPECT_EQ(SetOperationText(0), "");
  // The third argument is the size of the value including its terminator, so 21 gives VARCHAR(20).
  // VARBYTES has no terminator and keeps its 16.
  EXPECT_EQ(SqlTypeName(1, 0, 21, 0), "VARCHAR(20)");
  EXPECT_EQ(SqlTypeName(1, 31, 11, 0), "CHAR(10)");
  EXPECT_EQ(SqlTypeName(1, 32, 11, 0), "WIDECHAR(10)");
  EXPECT_EQ(SqlTypeName(1, 50, 39, 0), "GUID");
  EXPECT_EQ(SqlTypeName(3, 22, 8, 0), "MEMO");
  EXPECT_EQ(SqlTypeName(6, 29, 4, 0), "AUTOINC");
  EXPECT_EQ(SqlTypeName(7, 21, 8, 0), "MONEY");
  // The size of 34 does not appear in the name; the second number is the scale from the last
  // argument.
  EXPECT_EQ(SqlTypeName(8, 0, 34, 2), "DECIMAL(0,2)");
  EXPECT_EQ(SqlTypeName(15, 0, 16, 0), "VARBYTES(16)");
  EXPECT_EQ(SqlTypeName(13, 0, 0, 0), "");
}

}  // namespace
