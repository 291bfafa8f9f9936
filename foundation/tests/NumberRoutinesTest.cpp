#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/NumberRoutines.h"

namespace {

// Sets the default locale for one test and puts the previous one back.
class LocaleScope {
public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(fPrevious); }

private:
  QLocale fPrevious;
};

}  // namespace

TEST(NumberRoutines, ThousandsSeparatorsAndSign) {
  LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(IntToStrSep(1234567), "1,234,567");
  EXPECT_EQ(IntToStrSep(-1000), "-1,000");
  EXPECT_EQ(IntToStrSigned(0), "+0");
  EXPECT_EQ(IntToStrSigned(1500), "+1,500");
  EXPECT_EQ(IntToStrSigned(-3), "-3");
  LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(IntToStrSep(1234567), "1.234.567");
}

TEST(NumberRoutines, FixedPointTextTrimsOnlyAfterAPoint) {
  {
    LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FloatToStrFixed(2, true, 1.5), "1.5");
    EXPECT_EQ(FloatToStrFixed(2, false, 1.5), "1.50");
    EXPECT_EQ(FloatToStrFixed(2, true, 2.0), "2");
    EXPECT_EQ(FloatToStrFixed(0, true, 100.0), "100");  // no point: zeros stay
    EXPECT_EQ(FloatToStrFixed(1, false, 12345.26), "12345.3");
  }
  LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FloatToStrFixed(2, true, 1.5), "1,50");
}

TEST(NumberRoutines, PercentagesRoundHalvesToEven) {
  EXPECT_EQ(PercentOf(50, 5), 2);   // 2.5
  EXPECT_EQ(PercentOf(70, 5), 4);   // 3.5
  EXPECT_EQ(PercentOf(200, 33), 66);
  EXPECT_EQ(CalcPercent(999, 1000, true), 99);
  EXPECT_EQ(CalcPercent(999, 1000, false), 100);
  EXPECT_EQ(CalcPercent(1, 1000, true), 1);
  EXPECT_EQ(CalcPercent(1, 1000, false), 0);
  EXPECT_EQ(CalcPercent(5, 0, false), 0);
  EXPECT_EQ(CalcPercent(1, 8, false), 12);  // 12.5
  EXPECT_EQ(CalcPercent(3, 8, false), 38);  // 37.5
  EXPECT_EQ(CalcPercent(1000, 1000, true), 100);
}

TEST(NumberRoutines, RoundingAndRanges) {
  EXPECT_EQ(RoundUp(2.0), 2);
  EXPECT_EQ(RoundUp(2.01), 3);
  EXPECT_EQ(RoundUp(-1.5), -1);
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<qint64>::max());
  EXPECT_EQ(EnsureRangeInt(5, 1, 3), 3);
  EXPECT_EQ(EnsureRangeInt(-5, 1, 3), 1);
  EXPECT_EQ(EnsureRangeInt(2, 1, 3), 2);
  EXPECT_EQ(IfThenInt(true, 1, 2), 1);
}

TEST(NumberRoutines, IntegerTextUsesASuccessFlag) {
  for (const char* good : {"0", "-12345", "+7", " 42 ", "2147483647", "-2147483648"})
    EXPECT_TRUE(IsIntegerText(good)) << good;
  for (const char* bad : {"", "abc", "1.5", "2147483648", "12a", "-"})
    EXPECT_FALSE(IsIntegerText(bad)) << bad;
  EXPECT_EQ(StrToIntDefault("-12345", 0), -12345);
  EXPECT_EQ(StrToIntDefault("x", 9), 9);
}

TEST(NumberRoutines, LocaleFloatConversion) {
  LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_DOUBLE_EQ(StrToFloatDefault("1,25", 0), 1.25);
  EXPECT_DOUBLE_EQ(StrToFloatDefault("abc", 7.5), 7.5);
  EXPECT_DOUBLE_EQ(StrToFloatDefault("", 7.5), 7.5);
}
