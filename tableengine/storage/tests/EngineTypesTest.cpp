/*
 * Fixes the storage rules of the engine's field types: sizes, names, permitted lengths, and the
 * exact numbers and bytes in which dates, times, booleans and decimals are kept. A change that
 * breaks one of these expectations changes how values are laid out, not just how a function
 * behaves. Dates pass through three forms, a fractional day count, a whole day number starting at
 * 1 for 0001-01-01, and a timestamp in milliseconds, and the tests convert between them in both
 * directions.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

// One row of the table below: a type with its declared length, the bytes it takes in a record, the
// bytes it takes as an expression value, and its name.
struct SizeCase {
  std::uint8_t type;
  std::uint8_t subType;
  int length;
  int stored;
  int expression;
  const char* name;
};

// Strings take one byte more than their length. A wide string of 10 takes 2 * 10 + 1 = 21 bytes
// when stored but 11 in an expression. The last row is a number that is no field type, with size 0
// and no name.
const SizeCase kSizes[] = {
    {dtString, stNone, 10, 11, 11, "String"},
    {dtString, stFixedChar, 10, 11, 11, "FixedChar"},
    {dtString, stWideChar, 10, 21, 11, "String"},
    {dtString, stGuid, 38, 39, 39, "GUID"},
    {dtDate, 0, 0, 4, 4, "Date"},
    {dtBlob, stNone, 0, 8, 8, "BLOB"},
    {dtBlob, stMemo, 0, 8, 8, "Memo"},
    {dtBlob, stGraphic, 0, 8, 8, "Graphic"},
    {dtBoolean, 0, 0, 2, 2, "Boolean"},
    {dtSmallInt, 0, 0, 2, 2, "SmallInt"},
    {dtInteger, 0, 0, 4, 4, "Integer"},
    {dtInteger, stAutoInc, 0, 4, 4, "AutoInc"},
    {dtFloat, 0, 0, 8, 8, "Float"},
    {dtFloat, stCurrency, 0, 8, 8, "Currency"},
    {dtBCD, 0, 0, 34, 34, "BCD"},
    {dtBytes, 0, 20, 20, 20, "Bytes"},
    {dtTime, 0, 0, 4, 4, "Time"},
    {dtTimestamp, 0, 0, 8, 8, "Timestamp"},
    {dtWord, 0, 0, 2, 2, "Word"},
    {dtVarBytes, 0, 7, 7, 7, "VarBytes"},
    {dtLargeInt, 0, 0, 8, 8, "LargeInt"},
    {13, 0, 0, 0, 0, ""},
};

TEST(EngineTypes, EveryTypeHasItsSizesAndName) {
  for (const auto& c : kSizes) {
    SCOPED_TRACE(int(c.type));
    EXPECT_EQ(StoredFieldSize(c.type, c.subType, c.length), c.stored);
    EXPECT_EQ(ExpressionValueSize(c.type, c.subType, c.length), c.expression);
    EXPECT_EQ(EngineTypeName(c.type, c.subType), c.name);
    // The stored size doubles as the marker for validity: a type is expected to be valid exactly
    // where that size is not 0.
    EXPECT_EQ(IsValidFieldType(c.type), c.stored != 0);
  }
}

TEST(EngineTypes, DeclaredLengthsHaveTheirLimits) {
  EXPECT_TRUE(IsValidDeclaredLength(dtString, stNone, 512));
  EXPECT_FALSE(IsValidDeclaredLength(dtString, stNone, 513));
  EXPECT_FALSE(IsValidDeclaredLength(dtString, stNone, 0));
  // The limit is 512 bytes, so a wide string may have half as many characters.
  EXPECT_TRUE(IsValidDeclaredLength(dtString, stWideChar, 256));
  EXPECT_FALSE(IsValidDeclaredLength(dtString, stWideChar, 257));
  EXPECT_TRUE(IsValidDeclaredLength(dtVarBytes, 0, 512));
  EXPECT_FALSE(IsValidDeclaredLength(dtBytes, 0, 513));
  // Types of fixed size take no declared length, and even their true size is refused.
  EXPECT_TRUE(IsValidDeclaredLength(dtInteger, 0, 0));
  EXPECT_FALSE(IsValidDeclaredLength(dtInteger, 0, 4));
}

TEST(EngineTypes, DatesAndTimesHaveTheirStoredNumbers) {
  double date;
  // ASSERT stops the test here, because date has no value to go on with if encoding fails.
  ASSERT_TRUE(TryEncodeDate(1, 1, 1, date));
  EXPECT_EQ(DateTimeToDayNumber(date), 1);
  EXPECT_EQ(DateTimeToDayNumber(0.0), 693594);
  EXPECT_EQ(DayNumberToDateTime(693594), 0.0);
  ASSERT_TRUE(TryEncodeDate(2000, 3, 1, date));
  EXPECT_EQ(DateTimeToDayNumber(date), 730180);  // the leap rule of the civil calendar
  ASSERT_TRUE(TryEncodeDate(1899, 12, 29, date));
  EXPECT_EQ(date, -1.0);
  EXPECT_FALSE(TryEncodeDate(2001, 2, 29, date));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, date));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, date));

  double time;
  ASSERT_TRUE(TryEncodeTime(23, 59, 59, 999, time));
  // One less than the 86400000 milliseconds of a day.
  EXPECT_EQ(DateTimeToTimeMSecs(time), 86399999);
  EXPECT_EQ(DateTimeToTimeMSecs(TimeMSecsToDateTime(86399999)), 86399999);

  ASSERT_TRUE(TryEncodeDate(2001, 2, 3, date));
  ASSERT_TRUE(TryEncodeTime(10, 0, 0, 5, time));
  double timestamp = DateTimeToTimestamp(date + time);
  // A timestamp is the day number times the milliseconds of a day, plus the time: 10:00:00.005
  // adds 36000005.
  EXPECT_EQ(timestamp, double(DateTimeToDayNumber(date)) * 86400000.0 + 36000005.0);
  int y, m, d, h, n, s, ms;
  double back = TimestampToDateTime(timestamp);
  DecodeDate(back, y, m, d);
  DecodeTime(back, h, n, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20010203);
  // The parts are packed as hhmmssmmm, so one comparison covers all four: 10:00:00.005 reads
  // 100000005.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 100000005);
}

TEST(EngineTypes, DaysBeforeTheScaleKeepTheTimeAsFraction) {
  // -1.25 is 1899-12-29 at 06:00.
  int y, m, d, h, n, s, ms;
  // The whole part picks the day and the fraction is added as time going forward, even below zero.
  // Rounding down to -2 with 0.75 left would give 18:00 on the 28th instead.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(TimestampToDateTime(DateTimeToTimestamp(-1.25)), -1.25);
}

TEST(EngineTypes, BooleansNormalise) {
  EXPECT_EQ(NormalizeBoolean(0), 0);
  EXPECT_EQ(NormalizeBoolean(1), 1);
  EXPECT_EQ(NormalizeBoolean(7), 1);
  EXPECT_EQ(NormalizeBoolean(0xFFFF), 1);
}

TEST(EngineTypes, LittleEndianValuesRoundTrip) {
  unsigned char buffer[8];
  WriteUInt32LE(buffer, 0x11223344u);
  EXPECT_EQ(buffer[0], 0x44);
  EXPECT_EQ(buffer[3], 0x11);
  EXPECT_EQ(ReadUInt32LE(buffer), 0x11223344u);
  WriteUInt16LE(buffer, 0xA1B2);
  EXPECT_EQ(buffer[0], 0xB2);
  EXPECT_EQ(ReadUInt16LE(buffer), 0xA1B2);
  WriteDoubleLE(buffer, 1.0);  // 0x3FF0000000000000
  EXPECT_EQ(buffer[7], 0x3F);
  EXPECT_EQ(buffer[6], 0xF0);
  EXPECT_EQ(ReadDoubleLE(buffer), 1.0);
  WriteUInt64LE(buffer, 0x0102030405060708ull);
  EXPECT_EQ(buffer[0], 0x08);
  EXPECT_EQ(ReadUInt64LE(buffer), 0x0102030405060708ull);
}

// Builds a decimal from its digits, packed two to a byte with the first in the high half: "123"
// gives 0x12, 0x30 and precision 3. The number of places shares a byte with the sign, which is the
// bit 0x80. Digits are merged with OR, so Fraction has to start out as zeros.
TEngineBcd MakeBcd(const char* digits, int places, bool negative) {
  TEngineBcd bcd;
  int n = int(std::strlen(digits));
  bcd.Precision = std::uint8_t(n);
  bcd.SignSpecialPlaces = std::uint8_t(places | (negative ? 0x80 : 0));
  for (int i = 0; i < n; ++i) {
    int digit = digits[i] - '0';
    bcd.Fraction[i / 2] |= std::uint8_t(i % 2 == 0 ? digit << 4 : digit);
  }
  return bcd;
}

TEST(EngineTypes, BcdReadsAsCurrencyWithItsRounding) {
  struct Case {
    const char* digits;
    int places;
    bool negative;
    TEngineCurrency currency;
  };
  // Currency keeps four places. A remainder of exactly half is cut, and anything above half rounds
  // the magnitude up, so a negative value moves away from zero.
  const Case cases[] = {
      {"123456", 5, false, 12346},   // 1.23456: fifth decimal above 5
      {"123455", 5, false, 12345},   // a bare 5 is cut
      {"1234551", 6, false, 12346},  // 5 followed by a non-zero digit rounds up
      {"123456", 5, true, -12346},
      {"15", 1, false, 15000},       // 1.5
      {"42", 0, false, 420000},
      {"", 0, false, 0},             // precision 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(BcdToCurrency(MakeBcd(c.digits, c.places, c.negative)), c.currency);
  }
}

TEST(EngineTypes, CurrencyWritesAPrecision32BcdRecord) {
  // Places beyond those asked for are cut, not rounded, which is why reading the record back gives
  // -12345600. The sign bit and the two places make 0x82.
  TEngineBcd bcd = CurrencyToBcd(-12345678, 2);  // -1234.5678 with two places: -1234.56
  EXPECT_EQ(bcd.Precision, 32);
  EXPECT_EQ(bcd.SignSpecialPlaces, 0x82);
  // The 32 digits fill the first 16 bytes: ...000123456.
  EXPECT_EQ(bcd.Fraction[12], 0x00);
  EXPECT_EQ(bcd.Fraction[13], 0x12);
  EXPECT_EQ(bcd.Fraction[14], 0x34);
  EXPECT_EQ(bcd.Fraction[15], 0x56);
  EXPECT_EQ(bcd.Fraction[16], 0x00);
  EXPECT_EQ(BcdToCurrency(bcd), -12345600);

  unsigned char stored[34];
  WriteBcd(stored, CurrencyToBcd(15000, 4));
  // The written form puts the precision in byte 0 and the sign with the places in byte 1, so byte
  // n of Fraction lands at stored[n + 2].
  EXPECT_EQ(stored[0], 32);
  EXPECT_EQ(stored[1], 4);
  EXPECT_EQ(stored[15], 0x01);  // 1.5000: digits 1 5 0 0 0 end at the 32nd digit
  EXPECT_EQ(stored[16], 0x50);
  EXPECT_EQ(stored[17], 0x00);
  EXPECT_EQ(BcdToCurrency(ReadBcd(stored)), 15000);
  // The digits are cut to zero, and zero carries no sign bit.
  EXPECT_EQ(CurrencyToBcd(-1, 0).SignSpecialPlaces, 0);  // -0.0001 with no places is 0
}

}  // namespace
