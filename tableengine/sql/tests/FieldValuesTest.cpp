#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <vector>

#include "tableengine/sql/FieldTypes.h"
#include "tableengine/sql/FieldValues.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

struct TFieldKind {
  TFieldType type;
  int size;
};

// Every field type a value is set on, with a declared size where it has one.
const TFieldKind kKinds[] = {
    {ftString, 8},  {ftString, 1},    {ftFixedChar, 5}, {ftSmallint, 0}, {ftWord, 0},  {ftInteger, 0},
    {ftAutoInc, 0}, {ftLargeint, 0},  {ftBoolean, 0},   {ftFloat, 0},    {ftCurrency, 0}, {ftBCD, 2},
    {ftBCD, 4},     {ftDate, 0},      {ftTime, 0},      {ftDateTime, 0}, {ftBytes, 3}, {ftVarBytes, 4},
};

// The variant path's bytes and answer for the value, the buffer first
// filled with a pattern so that bytes it leaves are seen.
std::pair<bool, TBytes> ByVariant(const TFieldKind& kind, const QVariant& value) {
  TBytes bytes(64, 0);
  const bool ok = VariantToEngineValue(kind.type, kind.size, value, bytes.data());
  return {ok, bytes};
}

}  // namespace

// A whole number stored without a QVariant gives the bytes and answer of
// the QVariant conversion, in range, at the bounds and past them; types that
// take a number only through its text or date form say so.
TEST(FieldValues, WholeNumbersStoreAsTheirVariantDoes) {
  const std::int64_t values[] = {0,      1,      -1,     2,          32767,      32768,      -32768, -32769,
                                 65535,  65536,  123456, 2147483647, -2147483647 - 1, 2147483648LL, -2147483649LL,
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
  for (const TFieldKind& kind : kKinds) {
    const std::uint8_t engineType = EngineTypeOfFieldType(kind.type).Type;
    for (std::int64_t value : values) {
      SCOPED_TRACE(std::to_string(kind.type) + " " + std::to_string(value));
      TBytes direct(64, 0);
      const std::optional<bool> stored = WholeToEngineValue(engineType, kind.size, value, direct.data());
      const bool numeric = kind.type != ftString && kind.type != ftFixedChar && kind.type != ftDate &&
                           kind.type != ftTime && kind.type != ftDateTime && kind.type != ftBytes &&
                           kind.type != ftVarBytes;
      ASSERT_EQ(stored.has_value(), numeric);
      if (!stored) continue;
      const auto [ok, bytes] = ByVariant(kind, QVariant::fromValue<qlonglong>(value));
      EXPECT_EQ(*stored, ok);
      if (ok) {
        EXPECT_EQ(direct, bytes);
      }
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        const auto [intOk, intBytes] = ByVariant(kind, QVariant(static_cast<int>(value)));
        EXPECT_EQ(*stored, intOk);
        if (intOk) {
          EXPECT_EQ(direct, intBytes);
        }
      }
    }
  }
}

// The bytes a text takes in a string field of dataSize bytes: its UTF-8,
// cut at dataSize - 1 bytes never inside a character, zeros after; the
// buffer's bytes past the field as they were.
TBytes ExpectedText(const QString& text, int dataSize) {
  QByteArray utf8 = text.toUtf8();
  qsizetype end = std::min<qsizetype>(utf8.size(), dataSize - 1);
  if (end < utf8.size())
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  TBytes bytes(64, 0xAB);
  std::fill(bytes.begin(), bytes.begin() + dataSize, 0);
  std::copy(utf8.begin(), utf8.begin() + end, bytes.begin());
  return bytes;
}

// Text is stored, with or without a QVariant, as its UTF-8 cut at the
// field's size never inside a character: ASCII and multi-byte text, empty
// and null text; types other than strings take text only as a QVariant.
TEST(FieldValues, TextStoresAsItsVariantDoes) {
  const QString texts[] = {QString(),
                           QStringLiteral(""),
                           QStringLiteral("abc"),
                           QStringLiteral("exactly"),
                           QStringLiteral("exactly8"),
                           QStringLiteral("longer than eight"),
                           QStringLiteral("longer than eight, then ü"),
                           QStringLiteral("trail   "),
                           QStringLiteral("Grüße"),
                           QStringLiteral("aüüüü"),
                           QString::fromUtf8("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"),
                           QString(QChar(0xD800)) + QStringLiteral("x"),
                           QStringLiteral("12")};
  for (const TFieldKind& kind : kKinds) {
    const std::uint8_t engineType = EngineTypeOfFieldType(kind.type).Type;
    const int dataSize = FieldDataSize(kind.type, kind.size);
    for (const QString& text : texts) {
      SCOPED_TRACE(std::to_string(kind.type) + " " + std::to_string(kind.size) + " " + text.toStdString());
      TBytes direct(64, 0xAB);
      const std::optional<bool> stored = TextToEngineValue(engineType, dataSize, text, direct.data());
      const bool string = kind.type == ftString || kind.type == ftFixedChar;
      ASSERT_EQ(stored.has_value(), string);
      if (!stored) continue;
      EXPECT_TRUE(*stored);
      TBytes bytes(64, 0xAB);
      EXPECT_TRUE(VariantToEngineValue(kind.type, kind.size, QVariant(text), bytes.data()));
      EXPECT_EQ(direct, ExpectedText(text, dataSize));
      EXPECT_EQ(bytes, ExpectedText(text, dataSize));
    }
  }
}

// A string field's bytes read back as their UTF-8 text up to the first zero
// byte or the field's end, wherever a character above ASCII stands: in the
// first eight bytes, in a later eight, in the last few, or nowhere.
TEST(FieldValues, TextReadsAsItsUtf8WhereverACharacterAboveAsciiStands) {
  const QString others[] = {QStringLiteral("\u00fc"), QStringLiteral("\u20ac"), QString::fromUtf8("\xf0\x9f\x98\x80"),
                            QStringLiteral("\u00ff")};
  constexpr int kSize = 40;
  const int dataSize = FieldDataSize(ftString, kSize);
  for (int length = 0; length <= 36; ++length)
    for (int at = -1; at < length; ++at)
      for (const QString& other : others) {
        QString text;
        for (int i = 0; i < length; ++i) text += QChar(u'a' + i % 26);
        if (at >= 0) text.insert(at, other);
        SCOPED_TRACE(text.toStdString());
        TBytes bytes(std::size_t(dataSize) + 8, 0);
        const QByteArray utf8 = text.toUtf8();
        ASSERT_LT(utf8.size(), dataSize);
        std::copy(utf8.begin(), utf8.end(), bytes.begin());
        // Bytes after the terminator are not part of the text.
        bytes[std::size_t(utf8.size()) + 1] = 0xC3;
        const QVariant value = EngineValueToVariant(ftString, kSize, bytes.data());
        ASSERT_EQ(value.typeId(), QMetaType::QString);
        EXPECT_EQ(value.toString(), text);
        EXPECT_EQ(DecodeEngineValue(EngineValueDecoder(ftString, kSize), bytes.data()), value);
        if (at < 0) break;
      }
  // A text that fills the field, without a terminator in it.
  TBytes full(std::size_t(dataSize), 'x');
  full[3] = 0xC3;
  full[4] = 0xA9;
  EXPECT_EQ(EngineValueToVariant(ftString, kSize, full.data()).toString(),
            QStringLiteral("xxx\u00e9") + QString(dataSize - 5, QLatin1Char('x')));
}
