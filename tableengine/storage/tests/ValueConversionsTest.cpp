#include "tableengine/storage/ValueConversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/FormatSettings.h"

namespace {

constexpr double kDay0 = 693594.0 * 86400000.0;  // timestamp of 1899-12-30 00:00

// A typed value as bytes, for the conversion table.
struct TValue {
  uint8_t Type = 0;
  int32_t Size = 0;
  std::vector<uint8_t> Bytes;
};

TValue Text(const std::string& text, int32_t size = 0) {
  TValue v{dtString, size ? size : int32_t(text.size()) + 1, {}};
  v.Bytes.assign(std::max<size_t>(v.Size, 8), 0);
  std::memcpy(v.Bytes.data(), text.data(), std::min<size_t>(text.size(), v.Size - 1));
  return v;
}
TValue Word16(uint8_t type, uint16_t value) {
  TValue v{type, 2, std::vector<uint8_t>(8, 0)};
  WriteUInt16LE(v.Bytes.data(), value);
  return v;
}
TValue Small(int16_t value) { return Word16(dtSmallInt, static_cast<uint16_t>(value)); }
TValue Word(uint16_t value) { return Word16(dtWord, value); }
TValue Bool(uint16_t value) { return Word16(dtBoolean, value); }
TValue Int32(uint8_t type, int32_t value) {
  TValue v{type, 4, std::vector<uint8_t>(8, 0)};
  WriteUInt32LE(v.Bytes.data(), static_cast<uint32_t>(value));
  return v;
}
TValue Int(int32_t value) { return Int32(dtInteger, value); }
TValue Date(int32_t day) { return Int32(dtDate, day); }
TValue Time(int32_t msecs) { return Int32(dtTime, msecs); }
TValue Large(int64_t value) {
  TValue v{dtLargeInt, 8, std::vector<uint8_t>(8, 0)};
  WriteUInt64LE(v.Bytes.data(), static_cast<uint64_t>(value));
  return v;
}
TValue Double(uint8_t type, double value) {
  TValue v{type, 8, std::vector<uint8_t>(8, 0)};
  WriteDoubleLE(v.Bytes.data(), value);
  return v;
}
TValue Float(double value) { return Double(dtFloat, value); }
TValue Stamp(double value) { return Double(dtTimestamp, value); }
TValue Bcd(int64_t currency, int places) {
  TValue v{dtBCD, kBcdSize, std::vector<uint8_t>(kBcdSize, 0)};
  WriteBcd(v.Bytes.data(), CurrencyToBcd(currency, places));
  return v;
}
TValue Bytes(const std::string& bytes, uint8_t type = dtBytes) {
  TValue v{type, int32_t(bytes.size()), std::vector<uint8_t>(std::max<size_t>(bytes.size(), 8), 0)};
  std::memcpy(v.Bytes.data(), bytes.data(), bytes.size());
  return v;
}

// Runs the conversion on a buffer large enough for both sides.
bool Convert(const TValue& source, uint8_t targetType, int32_t targetSize, std::vector<uint8_t>& out,
             uint8_t targetScale = 0) {
  out.assign(std::max<size_t>({source.Bytes.size(), size_t(targetSize), 8}), 0xEE);
  std::memcpy(out.data(), source.Bytes.data(), source.Bytes.size());
  return ConvertFieldValue(source.Type, source.Size, 0, targetType, targetSize, targetScale,
                           out.data());
}

std::string TextOf(const std::vector<uint8_t>& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

TEST(ConvertFieldValue, ToText) {
  struct Case {
    TValue source;
    int32_t size;
    bool ok;
    const char* text;
  };
  ProcessFormatSettings().DecimalSeparator = ',';
  const Case cases[] = {
      {Date(733101), 11, true, "2008-02-29"},
      {Date(0), 11, false, ""},
      {Time(37800000), 20, true, "10:30"},
      {Time(32707000), 20, true, "09:05:07"},
      {Time(37800500), 20, true, "10:30:00.500"},  // milliseconds always kept
      {Time(37801050), 20, true, "10:30:01.050"},
      {Time(-1), 20, false, ""},
      {Stamp(733101.0 * 86400000 + 37800000), 30, true, "2008-02-29 10:30"},
      {Bool(1), 10, true, "True"},
      {Bool(0), 10, true, "False"},
      {Small(-12), 10, true, "-12"},
      {Word(65535), 10, true, "65535"},
      {Large(-9000000000LL), 20, true, "-9000000000"},
      {Float(0.5), 10, true, "0.5"},  // a point whatever the locale says
      {Bcd(5000, 2), 10, true, "0,5"},  // BCD text takes the locale's separator
      {Int(123456), 4, true, "123"},  // cut to the target's size
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Convert(c.source, dtString, c.size, out), c.ok) << c.text;
    EXPECT_EQ(TextOf(out), c.text);
  }
  ProcessFormatSettings().DecimalSeparator = '.';
}

TEST(ConvertFieldValue, FromText) {
  struct Case {
    const char* text;
    TValue expected;
    bool ok;
  };
  const Case cases[] = {
      {"2008-02-29", Date(733101), true},
      {"2007-02-29", Date(693594), false},  // no such day: date-time 0
      {"2008-2-9", Date(733081), true},
      {"12:15 AM", Time(900000), true},
      {"12:15 PM", Time(44100000), true},
      {"10:30:01.050", Time(37801050), true},
      {"25:00", Time(0), false},
      {"10:30", Stamp(kDay0 + 37800000), true},  // a time alone is on 1899-12-30
      {"2008-02-29 10:30", Stamp(733101.0 * 86400000 + 37800000), true},
      {"2008-02-29", Stamp(733101.0 * 86400000), true},
      {"junk", Stamp(kDay0), false},
      {"true", Bool(1), true},
      {"yes", Bool(0), false},
      {"-32768", Small(-32768), true},
      {"70000", Small(0), false},  // would not fit 16 bits
      {"65535", Word(65535), true},
      {"-1", Word(0), false},
      {"2147483647", Int(2147483647), true},
      {"2147483648", Int(0), false},
      {"9000000000", Large(9000000000LL), true},
      {"12x", Int(0), false},
      {"1.25", Float(1.25), true},
      {"abc", Float(0), false},
      {"12.5", Bcd(125000, 2), true},
      {"abc", TValue{dtBCD, kBcdSize, std::vector<uint8_t>(kBcdSize, 0)}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Convert(Text(c.text), c.expected.Type, c.expected.Size, out, 2), c.ok) << c.text;
    EXPECT_EQ(0, std::memcmp(out.data(), c.expected.Bytes.data(), c.expected.Size))
        << c.text << " to type " << int(c.expected.Type);
  }
}

TEST(ConvertFieldValue, BetweenNumbers) {
  struct Case {
    const char* name;
    TValue source;
    TValue expected;
    bool ok;
  };
  const Case cases[] = {
      {"70000 into a SmallInt fails", Int(70000), Small(0), false},
      {"-40000 into a SmallInt fails", Int(-40000), Small(0), false},
      {"-1 into a Word fails", Small(-1), Word(0), false},
      {"Word 40000 into a SmallInt fails", Word(40000), Small(0), false},
      {"LargeInt past 32 bits into an Integer fails", Large(1LL << 32), Int(0), false},
      {"Integer into a SmallInt", Int(-32768), Small(-32768), true},
      {"Word into an Integer", Word(65535), Int(65535), true},
      {"SmallInt into a LargeInt", Small(-5), Large(-5), true},
      {"Integer into a Float", Int(-7), Float(-7.0), true},
      {"Integer into a BCD", Int(12), Bcd(120000, 2), true},
      {"Integer into a Boolean", Int(5), Bool(0xFFFF), true},
      {"Float truncates toward zero", Float(-2.7), Int(-2), true},
      {"Float past 64 bits fails", Float(1e30), Int(0), false},
      {"Float past 32 bits fails", Float(3e9), Int(0), false},
      {"Float into a BCD", Float(1.23456), Bcd(12346, 4), true},
      {"Float zero into a Boolean", Float(0.0), Bool(0), true},
      {"BCD into an Integer", Bcd(-129999, 4), Int(-12), true},
      {"BCD into a Float", Bcd(15000, 4), Float(1.5), true},
      {"Boolean into a Word", Bool(7), Word(1), true},
      {"Boolean into a Float", Bool(1), Float(1.0), true},
      {"Boolean into a BCD", Bool(1), Bcd(10000, 0), true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Convert(c.source, c.expected.Type, c.expected.Size, out, c.expected.Type == dtBCD
                                                                           ? uint8_t(c.expected.Bytes[1] & 0x3F)
                                                                           : uint8_t(0)),
              c.ok)
        << c.name;
    EXPECT_EQ(0, std::memcmp(out.data(), c.expected.Bytes.data(), c.expected.Size)) << c.name;
  }
}

TEST(ConvertFieldValue, DatesTimesAndRawBytes) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(Convert(Date(733101), dtTimestamp, 8, out));
  EXPECT_DOUBLE_EQ(ReadDoubleLE(out.data()), 733101.0 * 86400000);
  EXPECT_TRUE(Convert(Stamp(733101.0 * 86400000 + 37800000.4), dtDate, 4, out));
  EXPECT_EQ(ReadUInt32LE(out.data()), 733101u);
  EXPECT_TRUE(Convert(Stamp(733101.0 * 86400000 + 86399999.6), dtTime, 4, out));
  EXPECT_EQ(ReadUInt32LE(out.data()), 0u);  // rounds up into the next day

  // A time gets the date of the machine clock.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  double today = 0;
  ASSERT_TRUE(TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, today));
  EXPECT_TRUE(Convert(Time(1000), dtTimestamp, 8, out));
  EXPECT_DOUBLE_EQ(ReadDoubleLE(out.data()), double(DateTimeToDayNumber(today)) * 86400000 + 1000);

  EXPECT_TRUE(Convert(Bytes("0123456789"), dtString, 8, out));
  EXPECT_EQ(TextOf(out), "0123456");
  EXPECT_FALSE(Convert(Bytes("abc"), dtBlob, 8, out));
  EXPECT_EQ(ReadUInt64LE(out.data()), 0u);
  EXPECT_TRUE(Convert(Int(0x01020304), dtBytes, 4, out));
  EXPECT_EQ(out[0], 4);

  // Pairs without a conversion zero the target and fail.
  EXPECT_FALSE(Convert(Date(733101), dtInteger, 4, out));
  EXPECT_EQ(ReadUInt32LE(out.data()), 0u);
  EXPECT_FALSE(Convert(Time(5), dtDate, 4, out));
  // Equal types stay; a shorter string is cut.
  EXPECT_TRUE(Convert(Text("abcdef"), dtString, 4, out));
  EXPECT_EQ(TextOf(out), "abc");
}

TEST(AssignConvertedValue, ConvertsIntoTheTargetToken) {
  TExpToken source, target;
  source.DataType = dtString;
  source.SetStringValue(std::string(600, 'a') + "b");
  target.DataType = dtString;
  target.SetDataSize(11);
  AssignConvertedValue(target, source);
  EXPECT_EQ(target.StringValue(), std::string(10, 'a'));
  EXPECT_FALSE(target.IsNull);

  // A failed conversion makes the target NULL with zero bytes.
  source.SetStringValue("2007-02-29");
  target.DataType = dtDate;
  target.SetDataSize(4);
  WriteUInt32LE(target.Value, 99);
  AssignConvertedValue(target, source);
  EXPECT_TRUE(target.IsNull);
  EXPECT_EQ(ReadUInt32LE(target.Value), 0u);

  // The integer-width mend reaches tokens as NULL.
  TExpToken wide, narrow;
  wide.DataType = dtInteger;
  wide.SetDataSize(4);
  WriteUInt32LE(wide.Value, 70000);
  narrow.DataType = dtSmallInt;
  narrow.SetDataSize(2);
  AssignConvertedValue(narrow, wide);
  EXPECT_TRUE(narrow.IsNull);

  // Booleans come out normalised.
  TExpToken flag;
  flag.DataType = dtBoolean;
  flag.SetDataSize(2);
  AssignConvertedValue(flag, wide);
  EXPECT_EQ(ReadUInt16LE(flag.Value), 1);

  // A NULL source gives a NULL target; a BLOB target gets size 1.
  TExpToken null, blob;
  null.IsNull = true;
  blob.DataType = dtBlob;
  blob.SetDataSize(8);
  AssignConvertedValue(blob, null);
  EXPECT_TRUE(blob.IsNull);
  EXPECT_EQ(blob.DataSize, 1);

  // BLOB values are copied, not converted.
  TExpToken memo, text;
  memo.DataType = dtBlob;
  memo.SubType = stMemo;
  memo.SetStringValue("long text");
  text.DataType = dtString;
  text.SetDataSize(5);
  AssignConvertedValue(text, memo);
  EXPECT_EQ(text.StringValue(), "long");
}

TEST(ConvertConstantValue, ClampsToTheColumnType) {
  struct Case {
    const char* name;
    TValue source;
    TValue expected;
    bool altered;
  };
  const Case cases[] = {
      {"70000 to SmallInt", Int(70000), Small(32767), true},
      {"-70000 to SmallInt", Large(-70000), Small(-32768), true},
      {"Word 40000 to SmallInt", Word(40000), Small(32767), true},
      {"Float -2.7 to SmallInt", Float(-2.7), Small(-2), false},
      {"BCD 12.5 to SmallInt", Bcd(125000, 2), Small(12), false},
      {"LargeInt to Integer", Large(1LL << 40), Int(2147483647), true},
      {"Float to Integer", Float(-3e9), Int(-2147483647 - 1), true},
      {"SmallInt -1 to Word keeps the bits", Small(-1), Word(65535), false},
      {"Integer -1 to Word", Int(-1), Word(0), true},
      {"Integer 70000 to Word", Int(70000), Word(65535), true},
      {"Word to LargeInt", Word(65535), Large(65535), false},
      {"Boolean to Integer", Bool(1), Int(1), false},
      {"Integer to Boolean", Int(-4), Bool(1), false},
      {"Integer to Float", Int(3), Float(3.0), false},
      {"Float to BCD", Float(2.5), Bcd(25000, 2), false},
      {"Timestamp to Date", Stamp(733101.0 * 86400000 + 5), Date(733101), false},
      {"Date to Timestamp", Date(733101), Stamp(733101.0 * 86400000), false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(kBcdSize, 0);
    bool altered = !c.altered;
    ConvertConstantValue(c.source.Type, c.source.Bytes.data(), c.expected.Type, altered, out.data(),
                         2);
    EXPECT_EQ(altered, c.altered) << c.name;
    EXPECT_EQ(0, std::memcmp(out.data(), c.expected.Bytes.data(), c.expected.Size)) << c.name;
  }
  // Pairs it does not handle leave the value alone.
  std::vector<uint8_t> out(8, 0);
  bool altered = true;
  ConvertConstantValue(dtString, Text("5").Bytes.data(), dtInteger, altered, out.data(), 0);
  EXPECT_FALSE(altered);
  EXPECT_EQ(ReadUInt64LE(out.data()), 0u);
}

TEST(ValueConversions, NumericViewsAndTextInPlace) {
  EXPECT_EQ(ValueAsFloat(dtWord, Word(65535).Bytes.data()), 65535.0L);
  EXPECT_EQ(ValueAsFloat(dtBCD, Bcd(15000, 2).Bytes.data()), 1.5L);
  EXPECT_EQ(ValueAsFloat(dtDate, Date(5).Bytes.data()), 0.0L);
  EXPECT_EQ(ValueAsInteger(dtSmallInt, Small(-3).Bytes.data()), -3);
  EXPECT_EQ(ValueAsInteger(dtLargeInt, Large((7LL << 32) + 9).Bytes.data()), 9);
  EXPECT_EQ(ValueAsInteger(dtFloat, Float(2.0).Bytes.data()), 0);
  EXPECT_EQ(SignOf(-9), -1);
  EXPECT_EQ(SignOf(0), 0);
  EXPECT_EQ(SignOf(4), 1);

  std::vector<uint8_t> buffer = Text("2001-02-03").Bytes;
  EXPECT_TRUE(TextToDateTimeInPlace(buffer.data(), dtDate));
  double date = 0;
  ASSERT_TRUE(TryEncodeDate(2001, 2, 3, date));
  EXPECT_EQ(static_cast<int32_t>(ReadUInt32LE(buffer.data())), DateTimeToDayNumber(date));
  buffer = Text("2001-02-30").Bytes;
  EXPECT_FALSE(TextToDateTimeInPlace(buffer.data(), dtTimestamp));
  EXPECT_DOUBLE_EQ(ReadDoubleLE(buffer.data()), kDay0);
  buffer = Text("abc").Bytes;
  EXPECT_TRUE(TextToDateTimeInPlace(buffer.data(), dtInteger));
  EXPECT_EQ(TextOf(buffer), "abc");
}

}  // namespace
