#pragma once

#include <cstddef>
#include <cstdint>

#include "tableengine/storage/EngineTypes.h"

// Number routines of the engine. Currency values count ten-thousandths.

// x + 1, except that 2147483647 is followed by 1 (RecordID and BLOB stamp).
std::int32_t NextCounterValue(std::int32_t x);
// -x (wrapping for the smallest value).
std::int32_t NegateInteger(std::int32_t x);
// x multiplied count times; 1 for a count of 0 or less.
double PowerOf(int count, double x);
// The integer part, towards zero.
double IntPart(double x);
// x cut or rounded (half away from zero) to the decimals, at most 20.
double TruncateFloat(int decimals, double x);
double RoundFloat(int decimals, double x);
// The same on currency values, with at most 4 decimals.
TEngineCurrency TruncateCurrency(int decimals, TEngineCurrency c);
TEngineCurrency RoundCurrency(int decimals, TEngineCurrency c);
// The currency value without its fraction (towards zero).
TEngineCurrency CurrencyIntPart(TEngineCurrency c);
// c raised to count in currency arithmetic (rounded to four decimals, kept
// within range); 1.0 for a count of 0 or less.
TEngineCurrency CurrencyPowerOf(int count, TEngineCurrency c);
// A number of the old table formats whose last decimal digit gives its number
// of decimals (123452 is 123.45), as currency; 0 when it does not fit.
TEngineCurrency LegacyScaledToCurrency(std::int64_t value);
// XORs each byte with two counters starting at the seeds (the first rising,
// the second falling); applying it twice restores the bytes. Only the low 16
// bits of count are used.
void ScrambleBytes(void* buffer, std::uint32_t count, std::uint8_t firstSeed, std::uint8_t secondSeed);
// Leading bytes that are equal, at most count and at most 254.
std::size_t CommonPrefixLength(const void* a, const void* b, std::size_t count);
// Zero bytes ending at end (the last byte) counted backwards, at most count and 254.
std::size_t TrailingZeroCount(const void* end, std::size_t count);
// count zero bytes.
void ZeroFill(void* buffer, std::size_t count);

// The larger and smaller of two values.
constexpr std::int32_t MaxInteger(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
constexpr std::int32_t MinInteger(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
constexpr std::int64_t MaxInt64(std::int64_t a, std::int64_t b) { return a > b ? a : b; }
constexpr std::int64_t MinInt64(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
constexpr std::uint16_t MaxWord(std::uint16_t a, std::uint16_t b) { return a > b ? a : b; }
constexpr std::uint16_t MinWord(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }
constexpr std::int16_t MaxSmallInt(std::int16_t a, std::int16_t b) { return a > b ? a : b; }
constexpr std::int16_t MinSmallInt(std::int16_t a, std::int16_t b) { return a < b ? a : b; }
constexpr TEngineCurrency MaxCurrency(TEngineCurrency a, TEngineCurrency b) { return a > b ? a : b; }
constexpr TEngineCurrency MinCurrency(TEngineCurrency a, TEngineCurrency b) { return a < b ? a : b; }
constexpr long double MaxFloat(long double a, long double b) { return a > b ? a : b; }
constexpr long double MinFloat(long double a, long double b) { return a < b ? a : b; }
constexpr std::uint8_t MaxByte(std::uint8_t a, std::uint8_t b) { return a > b ? a : b; }
