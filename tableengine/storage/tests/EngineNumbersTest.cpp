/*
 * Covers the numeric helpers: rounding and truncating of floats and currency, conversion of an
 * older scaled number format, counters, powers, byte scrambling and prefix counts for keys.
 * Currency values are 64-bit integers counting ten-thousandths, so 10000 stands for 1.0 and
 * results can be compared exactly. In the rounding and power functions the number of places or the
 * exponent comes first and the value second.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tableengine/storage/EngineNumbers.h"

namespace {

TEST(EngineNumbers, FloatsRoundHalfAwayFromZero) {
  EXPECT_EQ(RoundFloat(0, 2.5), 3);
  EXPECT_EQ(RoundFloat(0, -2.5), -3);
  EXPECT_EQ(RoundFloat(0, 2.4), 2);
  EXPECT_DOUBLE_EQ(RoundFloat(2, 1.234), 1.23);
  EXPECT_DOUBLE_EQ(RoundFloat(2, -1.235), -1.24);
  EXPECT_EQ(RoundFloat(3, 0), 0);
  EXPECT_DOUBLE_EQ(TruncateFloat(1, -2.57), -2.5);
  EXPECT_DOUBLE_EQ(TruncateFloat(0, -2.57), -2);
  EXPECT_DOUBLE_EQ(TruncateFloat(2, 3.999), 3.99);
  EXPECT_EQ(IntPart(-7.9), -7);
}

TEST(EngineNumbers, CurrencyRoundsInItsOwnArithmetic) {
  // Two places keep multiples of 100: 10050 lies halfway between 10000 and 10100 and goes away
  // from zero.
  EXPECT_EQ(RoundCurrency(2, 10050), 10100);   // 1.005 -> 1.01
  EXPECT_EQ(RoundCurrency(2, -10050), -10100);
  EXPECT_EQ(RoundCurrency(2, 10049), 10000);
  EXPECT_EQ(RoundCurrency(7, 12345), 12345);   // above 4 acts as 4
  EXPECT_EQ(RoundCurrency(0, 25000), 30000);   // 2.5 -> 3
  EXPECT_EQ(RoundCurrency(0, -25000), -30000);
  EXPECT_EQ(TruncateCurrency(1, 25999), 25000);  // 2.5999 -> 2.5
  EXPECT_EQ(TruncateCurrency(0, -25999), -20000);
  // The maximum ends in 5807, so rounding up to whole units would pass the 64-bit limit; the value
  // comes back unchanged.
  EXPECT_EQ(RoundCurrency(0, std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(CurrencyIntPart(-25999), -20000);
  // Any-to-the-power-zero is 1.0, which is 10000 in this scale.
  EXPECT_EQ(CurrencyPowerOf(0, 55555), 10000);
  EXPECT_EQ(CurrencyPowerOf(2, 15000), 22500);  // 1.5^2
  EXPECT_EQ(CurrencyPowerOf(3, -20000), -80000);
  EXPECT_EQ(CurrencyPowerOf(2, 1), 0);          // 0.0001^2 rounds to 0
}

TEST(EngineNumbers, LegacyScaledNumbersBecomeCurrency) {
  // The last decimal digit holds the number of places and the digits before it the value: 123452
  // is 12345 with 2 places, 123.45, stored as 1234500.
  EXPECT_EQ(LegacyScaledToCurrency(123452), 1234500);  // 123.45
  EXPECT_EQ(LegacyScaledToCurrency(-123452), -1234500);
  EXPECT_EQ(LegacyScaledToCurrency(52), 500);           // 0.05
  EXPECT_EQ(LegacyScaledToCurrency(1230), 1230000);     // 123
  EXPECT_EQ(LegacyScaledToCurrency(1234566), 1235);     // 0.123456 rounded to four places
  // The last digit is 0, so the value has no places, and scaling it by 10000 would overflow; the
  // result is 0.
  EXPECT_EQ(LegacyScaledToCurrency(std::numeric_limits<std::int64_t>::max() / 10 * 10), 0);
}

TEST(EngineNumbers, CountersAndPowers) {
  // The counter wraps from the largest 32-bit value to 1, skipping zero and the negatives.
  EXPECT_EQ(NextCounterValue(2147483647), 1);
  EXPECT_EQ(NextCounterValue(1), 2);
  EXPECT_EQ(NegateInteger(5), -5);
  EXPECT_EQ(PowerOf(0, 7.0), 1.0);
  EXPECT_EQ(PowerOf(1, 7.0), 7.0);
  EXPECT_EQ(PowerOf(3, 2.0), 8.0);
  EXPECT_EQ(PowerOf(5, 0.0), 0.0);
  EXPECT_EQ(MaxInteger(3, -4), 3);
  EXPECT_EQ(MinWord(3, 65535), 3);
  EXPECT_EQ(MaxSmallInt(-3, -4), -3);
}

TEST(EngineNumbers, BytesScrambleSymmetrically) {
  unsigned char data[300];
  for (int i = 0; i < 300; ++i) data[i] = static_cast<unsigned char>(i * 7);
  unsigned char copy[300];
  std::memcpy(copy, data, sizeof data);
  ScrambleBytes(data, 300, 0x12, 0xFE);
  // Each byte is XORed with two running keys, the first counting up and the second down: 0x12 and
  // 0xFE, then 0x13 and 0xFD. XOR undoes itself, so a second pass with the same start keys
  // restores the data.
  EXPECT_EQ(data[0], copy[0] ^ 0x12 ^ 0xFE);
  EXPECT_EQ(data[1], copy[1] ^ 0x13 ^ 0xFD);
  EXPECT_NE(std::memcmp(data, copy, sizeof data), 0);
  ScrambleBytes(data, 300, 0x12, 0xFE);
  EXPECT_EQ(std::memcmp(data, copy, sizeof data), 0);
  ScrambleBytes(data, 0x10000, 1, 2);  // low 16 bits 0: unchanged
  EXPECT_EQ(std::memcmp(data, copy, sizeof data), 0);
}

TEST(EngineNumbers, PrefixesAndTrailingZeros) {
  std::string a(300, 'x'), b(300, 'x');
  // The count stops at 254 even when more bytes agree.
  EXPECT_EQ(CommonPrefixLength(a.data(), b.data(), 300), 254u);
  b[10] = 'y';
  EXPECT_EQ(CommonPrefixLength(a.data(), b.data(), 300), 10u);
  EXPECT_EQ(CommonPrefixLength(a.data(), b.data(), 4), 4u);
  unsigned char key[8] = {1, 2, 3, 0, 0, 0, 0, 0};
  // The pointer names the last byte of the key and the count runs backwards from there, at most as
  // far as the given length.
  EXPECT_EQ(TrailingZeroCount(key + 7, 8), 5u);
  EXPECT_EQ(TrailingZeroCount(key + 7, 2), 2u);
  ZeroFill(key, 3);
  EXPECT_EQ(TrailingZeroCount(key + 7, 8), 8u);
}

}  // namespace
