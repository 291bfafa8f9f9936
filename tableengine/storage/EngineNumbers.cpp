/*
 * Does the engine's arithmetic on integers, floats and currency, plus a few byte-buffer helpers.
 * Currency stays in integer ten-thousandths; RoundCurrency and CurrencyPowerOf compute in 128
 * bits, where a sum or product cannot overflow, and clamp the result back to 64. The functions
 * keep no state, so they can be called in any order.
 */
#include "tableengine/storage/EngineNumbers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr TEngineCurrency kCurrencyOne = 10000;

TEngineCurrency ClampCurrency(__int128 value) {
  if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return TEngineCurrency(value);
}

// Two decimals give a unit of 100 ten-thousandths and four give 1; values outside 0 to 4 are
// treated as the nearer bound.
std::int64_t CurrencyUnit(int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;
  std::int64_t unit = 1;
  for (int i = decimals; i < 4; ++i) unit *= 10;
  return unit;
}

}  // namespace

std::int32_t NextCounterValue(std::int32_t x) { return x == std::numeric_limits<std::int32_t>::max() ? 1 : x + 1; }

std::int32_t NegateInteger(std::int32_t x) { return std::int32_t(0u - std::uint32_t(x)); }

double PowerOf(int count, double x) {
  if (count <= 0) return 1;
  if (count == 1 || x == 0) return x;
  long double result = 1;
  for (int i = 0; i < count; ++i) result *= x;
  return double(result);
}

double IntPart(double x) { return std::trunc(x); }

double TruncateFloat(int decimals, double x) {
  if (x == 0) return 0;
  if (decimals > 20) decimals = 20;
  if (decimals <= 0) return std::trunc(x);
  long double scale = std::pow(10.0L, decimals);
  return double(std::trunc(x * scale) / scale);
}

double RoundFloat(int decimals, double x) {
  if (x == 0) return 0;
  if (decimals > 20) decimals = 20;
  if (decimals < 0) decimals = 0;
  long double step = std::pow(0.1L, decimals);
  // The half takes the sign of x because trunc cuts towards zero: -2.5 at 0 decimals becomes -3.0
  // and rounds to -3.
  long double half = x > 0 ? 0.5L : -0.5L;
  return double(std::trunc(x / step + half) * step);
}

TEngineCurrency TruncateCurrency(int decimals, TEngineCurrency c) {
  std::int64_t unit = CurrencyUnit(decimals);
  return c / unit * unit;
}

TEngineCurrency RoundCurrency(int decimals, TEngineCurrency c) {
  std::int64_t unit = CurrencyUnit(decimals);
  __int128 half = unit / 2;
  // With 2 decimals, 12350 is shifted to 12400 and stays 12400, while 12349 is shifted to 12399
  // and cut to 12300.
  __int128 shifted = c >= 0 ? __int128(c) + half : __int128(c) - half;
  return ClampCurrency(shifted / unit * unit);
}

TEngineCurrency CurrencyIntPart(TEngineCurrency c) { return c / kCurrencyOne * kCurrencyOne; }

TEngineCurrency CurrencyPowerOf(int count, TEngineCurrency c) {
  TEngineCurrency result = kCurrencyOne;
  for (int i = 0; i < count; ++i) {
    // The product carries the scale twice, so one is divided out: 15000 * 15000 = 225000000 gives
    // 22500, or 2.25. Clamping at each step keeps the next product within 128 bits.
    __int128 product = __int128(result) * c;
    __int128 half = product >= 0 ? kCurrencyOne / 2 : -kCurrencyOne / 2;
    result = ClampCurrency((product + half) / kCurrencyOne);
  }
  return result;
}

TEngineCurrency LegacyScaledToCurrency(std::int64_t value) {
  bool negative = value < 0;
  unsigned __int128 magnitude = negative ? (unsigned __int128)(-(__int128)value) : value;
  int decimals = int(magnitude % 10);
  unsigned __int128 digits = magnitude / 10;
  __int128 currency;
  if (decimals <= 4) {
    unsigned __int128 scaled = digits;
    for (int i = decimals; i < 4; ++i) scaled *= 10;
    if (scaled > (unsigned __int128)std::numeric_limits<std::int64_t>::max()) return 0;
    currency = __int128(scaled);
  } else {
    unsigned __int128 divisor = 1;
    for (int i = 4; i < decimals; ++i) divisor *= 10;
    // Decimals beyond the fourth are rounded, half away from zero: 12345676 means 1.234567, so the
    // divisor is 100 and the result 12346.
    currency = __int128((digits + divisor / 2) / divisor);
  }
  return TEngineCurrency(negative ? -currency : currency);
}

void ScrambleBytes(void* buffer, std::uint32_t count, std::uint8_t firstSeed, std::uint8_t secondSeed) {
  auto p = static_cast<std::uint8_t*>(buffer);
  std::uint8_t lo = firstSeed, hi = secondSeed;
  for (std::uint32_t i = 0; i < (count & 0xFFFF); ++i) {
    // Both counters wrap at 8 bits and neither depends on the data, so a second pass with the same
    // seeds meets the same values.
    p[i] = std::uint8_t(p[i] ^ hi ^ lo);
    ++lo;
    --hi;
  }
}

std::size_t CommonPrefixLength(const void* a, const void* b, std::size_t count) {
  auto x = static_cast<const std::uint8_t*>(a);
  auto y = static_cast<const std::uint8_t*>(b);
  std::size_t limit = count < 254 ? count : 254, n = 0;
  while (n < limit && x[n] == y[n]) ++n;
  return n;
}

std::size_t TrailingZeroCount(const void* end, std::size_t count) {
  auto last = static_cast<const std::uint8_t*>(end);
  std::size_t limit = count < 254 ? count : 254, n = 0;
  while (n < limit && *(last - n) == 0) ++n;
  return n;
}

void ZeroFill(void* buffer, std::size_t count) {
  // memset must not get a null pointer even for 0 bytes, so an empty buffer is skipped.
  if (count) std::memset(buffer, 0, count);
}
