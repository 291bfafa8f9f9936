/*
 * Checks the byte keys that EncodeKeyValue builds from field values. Each test lays a value out as
 * its field's little-endian or text bytes, encodes it through KeyOf and compares whole keys. Exact
 * bytes are pinned per type first, then the order of numeric keys, then case folding of strings.
 * Vectors of unsigned bytes compare lexicographically, so a less-than between two keys is a plain
 * bytewise comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"

using namespace qvt::test;

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes KeyOf(const TFieldDescriptor& field, const TBytes& value, bool caseInsensitive = false) {
  // The 0xEE fill makes a key byte the encoder leaves unwritten show up as a mismatch, where a
  // zero fill would pass for padding.
  TBytes key(static_cast<std::size_t>(KeyFieldWidth(field)), 0xEE);
  EncodeKeyValue(field, value.data(), caseInsensitive, 0, key.data());
  return key;
}

TBytes Int32Value(std::int32_t v) {
  TBytes b(4);
  WriteUInt32LE(b.data(), static_cast<std::uint32_t>(v));
  return b;
}

TBytes DoubleValue(double v) {
  TBytes b(8);
  WriteDoubleLE(b.data(), v);
  return b;
}

}  // namespace

TEST(IndexKeys, EncodesEveryTypeBigEndianSortable) {
  struct TCase {
    const char* name;
    TFieldDescriptor field;
    TBytes value;
    TBytes key;
  };
  TBytes small(2), word(2), large(8);
  WriteUInt16LE(small.data(), static_cast<std::uint16_t>(-2));
  WriteUInt16LE(word.data(), 0x1234);
  WriteUInt64LE(large.data(), static_cast<std::uint64_t>(-1ll));
  TBytes bcd(34);
  WriteBcd(bcd.data(), CurrencyToBcd(15000, 1));  // 1.5
  TBytes text(5, 0);
  std::memcpy(text.data(), "ab", 2);
  // Signed types have their sign bit flipped so negatives sort first: -1 is FFFFFFFF and becomes
  // 7FFFFFFF, while a word stays as it is. A negative double has all its bits inverted, BFF0...
  // becoming 400F FF..., and -0.0 must share the key of 0.0. The decimal 1.5 is keyed as 15000,
  // hex 3A98, with the sign bit flipped.
  const std::vector<TCase> cases = {
      {"integer -1", MakeField("I", dtInteger), Int32Value(-1), {0x7F, 0xFF, 0xFF, 0xFF}},
      {"integer 0", MakeField("I", dtInteger), Int32Value(0), {0x80, 0x00, 0x00, 0x00}},
      {"integer 1", MakeField("I", dtInteger), Int32Value(1), {0x80, 0x00, 0x00, 0x01}},
      {"date", MakeField("D", dtDate), Int32Value(0x01020304), {0x81, 0x02, 0x03, 0x04}},
      {"smallint -2", MakeField("S", dtSmallInt), small, {0x7F, 0xFE}},
      {"word", MakeField("W", dtWord), word, {0x12, 0x34}},
      {"largeint -1", MakeField("L", dtLargeInt), large, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"float 1.0", MakeField("F", dtFloat), DoubleValue(1.0), {0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"float -1.0", MakeField("F", dtFloat), DoubleValue(-1.0), {0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"float 0.0", MakeField("F", dtFloat), DoubleValue(0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {"float -0.0", MakeField("F", dtFloat), DoubleValue(-0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {"decimal 1.5", MakeField("B", dtBCD), bcd, {0x80, 0, 0, 0, 0, 0, 0x3A, 0x98}},
      {"string", MakeField("T", dtString, 4), text, {'a', 'b', 0, 0, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(KeyOf(c.field, c.value), c.key) << c.name;
}

TEST(IndexKeys, OrderOfEncodedValuesFollowsTheValues) {
  const TFieldDescriptor f = MakeField("F", dtFloat);
  // Ascending, so checking neighbours is enough; the negatives of different magnitude fail if only
  // their sign bit is flipped.
  const std::vector<double> values = {-1e300, -2.5, -1.0, -1e-300, 0.0, 1e-300, 1.0, 2.5, 1e300};
  for (std::size_t i = 1; i < values.size(); ++i)
    EXPECT_LT(KeyOf(f, DoubleValue(values[i - 1])), KeyOf(f, DoubleValue(values[i]))) << values[i];
  const TFieldDescriptor n = MakeField("I", dtInteger);
  EXPECT_LT(KeyOf(n, Int32Value(-2147483647 - 1)), KeyOf(n, Int32Value(-1)));
  EXPECT_LT(KeyOf(n, Int32Value(-1)), KeyOf(n, Int32Value(2147483647)));
}

TEST(IndexKeys, CaseInsensitiveStringsAreUpperCasedAndStopAtTheTerminator) {
  const TFieldDescriptor f = MakeField("T", dtString, 6);
  TBytes value(7, 0);
  // Five bytes are copied to put "zz" behind the terminator; the key must hold zeros there, or
  // equal strings with different leftovers would get different keys.
  std::memcpy(value.data(), "ab\0zz", 5);
  EXPECT_EQ(KeyOf(f, value, true), (TBytes{'A', 'B', 0, 0, 0, 0, 0}));
}
