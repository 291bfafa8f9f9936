/*
 * Computes the function nodes of an expression tree for the current record. EvaluateFunctionToken
 * offers a token first to EvaluateNumeric, which claims the mathematical codes, and sends the
 * remaining codes to a helper or a short case of its own. Arguments are evaluated recursively
 * through EvaluateExpToken, and the choice functions evaluate just the branch they take. The
 * result goes into the function token itself, in the byte layout of its DataType, with NULL kept
 * in IsNull. Text results set DataSize first and then write bytes and terminator. Apart from the
 * random generator nothing is remembered between calls.
 */
#include "tableengine/storage/ExpFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineDates.h"
#include "tableengine/storage/EngineText.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpMathError.h"
#include "tableengine/storage/ExpOperators.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

char* TextOf(TExpToken& t) { return reinterpret_cast<char*>(t.Value); }
const char* TextOf(const TExpToken& t) { return reinterpret_cast<const char*>(t.Value); }
// DataSize counts the terminator and may exceed the text, so the length is found by looking for
// the zero byte, at most DataSize bytes far. 'abc' in a token of DataSize 11 gives 3, and a buffer
// without a terminator is not read past its size.
size_t TextLength(const TExpToken& t) {
  return t.DataSize > 0 ? strnlen(TextOf(t), static_cast<size_t>(t.DataSize)) : 0;
}

// The bytes are cleared along with setting the flag because some readers look at the value without
// testing IsNull: IF and CASE read the two bytes of a condition directly, so a zeroed NULL
// condition counts as false.
void SetNull(TExpToken& t) {
  t.IsNull = true;
  if (t.DataSize > 0) std::memset(t.Value, 0, static_cast<size_t>(t.DataSize));
}

// Writes an integer result in the token's own integer or float layout.
void StoreInt(TExpToken& t, int64_t v) {
  switch (t.DataType) {
    case dtSmallInt:
    case dtWord:
    case dtBoolean: WriteUInt16LE(t.Value, static_cast<uint16_t>(v)); break;
    case dtLargeInt: WriteUInt64LE(t.Value, static_cast<uint64_t>(v)); break;
    case dtFloat: WriteDoubleLE(t.Value, static_cast<double>(v)); break;
    // Four-byte integers, dates and times share this branch; a wider value keeps its low 32 bits.
    default: WriteUInt32LE(t.Value, static_cast<uint32_t>(v)); break;
  }
}

void StoreFloat(TExpToken& t, double v) {
  if (t.DataType == dtFloat)
    WriteDoubleLE(t.Value, v);
  else
    StoreInt(t, static_cast<int64_t>(v));
}

// A text result; an empty one is NULL.
void StoreText(TExpToken& t, const char* text, size_t length) {
  // The terminator needs one byte more than the text, hence the test against length + 1. DataSize
  // is not touched here; a caller whose result length varies sets it beforehand.
  if (t.ValueCapacity < length + 1) t.ReserveValueBuffer(static_cast<uint32_t>(length + 1));
  std::memmove(t.Value, text, length);
  t.Value[length] = 0;
  // The flag is only ever set here, never cleared, so a non-empty text does not undo a NULL flag
  // that was already present.
  if (length == 0) t.IsNull = true;
}

// An absent argument reads as 0, which is how ROUND without a number of places comes to round to
// whole units.
int64_t ArgumentInteger(const TExpToken* a) { return a ? ValueAsInteger(a->DataType, a->Value) : 0; }
double ArgumentFloat(const TExpToken& a) { return static_cast<double>(ValueAsFloat(a.DataType, a.Value)); }

// Null means that the function has no argument at this index. Callers use that to recognize
// optional arguments, such as the length of SUBSTRING, and must test the pointer before they read
// the value.
TExpToken* Evaluated(TExpToken& t, size_t index, const TExpEvalContext& c) {
  TExpToken* a = t.GetArgument(index);
  if (a) EvaluateExpToken(*a, c);
  return a;
}

// Evaluates just the one argument asked for and converts its value to the type of the function
// token. CAST is this step alone; IF and IFNULL use it so that the branch not taken is never
// evaluated.
void AssignArgument(TExpToken& t, size_t index, const TExpEvalContext& c) {
  TExpToken* a = Evaluated(t, index, c);
  if (a)
    AssignConvertedValue(t, *a);
  else
    SetNull(t);
}

void CaseMap(uint32_t locale, TExpToken& t, bool upper) {
  char* text = TextOf(t);
  const size_t length = TextLength(t);
  // Without a locale just the 26 ASCII letters change, whose two cases lie 32 apart; bytes above
  // 127 stay as they are.
  if (locale == 0) {
    for (size_t i = 0; i < length; ++i) {
      char& ch = text[i];
      if (upper ? (ch >= 'a' && ch <= 'z') : (ch >= 'A' && ch <= 'Z'))
        ch = static_cast<char>(upper ? ch - 32 : ch + 32);
    }
    return;
  }
  std::string mapped(text, length);
  if (upper)
    LocaleUpperCase(locale, mapped);
  else
    LocaleLowerCase(locale, mapped);
  // No more than the old length is copied back, so a mapping that makes the text longer is cut and
  // cannot run past the token's buffer.
  std::memcpy(text, mapped.data(), std::min(mapped.size(), length));
}

// ---- dates

int32_t DayNumberOf(int year, int month, int day) {
  double value = 0;
  // A date that cannot be encoded gives day number 0 and raises nothing.
  if (!TryEncodeDate(year, month, day, value)) return 0;
  return DateTimeToDayNumber(value);
}

// ---- rounding (decimals of a float capped at 20, of a currency at 4)

double RoundFloat(int decimals, double x) {
  // Halves go away from zero: with 0 decimals the unit is 1, so 2.5 becomes trunc(3.0) = 3 and
  // -2.5 becomes -3. With 1 decimal 12.34 is 123.4 units, plus 0.5 and truncated 123, which gives
  // 12.3.
  if (x == 0) return 0;
  const double unit = std::pow(0.1, std::min(decimals, 20));
  return std::trunc(x / unit + (x > 0 ? 0.5 : -0.5)) * unit;
}

// Cuts toward zero by passing through an integer: 12.39 with 1 decimal is 123.9, then 123, then
// 12.3.
double TruncateFloat(int decimals, double x) {
  if (x == 0) return 0;
  const double scale = std::pow(10.0, std::min(decimals, 20));
  return static_cast<double>(static_cast<int64_t>(x * scale)) / scale;
}

// The currency step of that many decimals; the callers pass 0-255, clamped here all the same.
int64_t CurrencyUnit(int decimals) {
  // A currency is an integer count of ten-thousandths, so the table gives the step that keeps the
  // wanted decimals: for 2 decimals it is 100, which is 0.01.
  static const int64_t units[] = {10000, 1000, 100, 10, 1};
  return units[std::clamp(decimals, 0, 4)];
}

// Adds half a step away from zero, then drops the remainder. With 2 decimals 12350 (1.2350)
// becomes 12400, 12345 becomes 12300 and -12350 becomes -12400. With 4 decimals half of the step 1
// is 0, so the value stays unchanged.
int64_t RoundCurrency(int decimals, int64_t c) {
  const int64_t unit = CurrencyUnit(decimals);
  return (c + (c >= 0 ? unit / 2 : -(unit / 2))) / unit * unit;
}

// Integer division already cuts toward zero, so -12399 with 2 decimals gives -12300.
int64_t TruncateCurrency(int decimals, int64_t c) {
  const int64_t unit = CurrencyUnit(decimals);
  return c / unit * unit;
}

// ---- string functions

void EvaluateSubstring(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* text = Evaluated(t, 0, c);
  TExpToken* start = Evaluated(t, 1, c);
  TExpToken* length = Evaluated(t, 2, c);
  const int64_t textLength = text ? static_cast<int64_t>(TextLength(*text)) : 0;
  // Positions count from 1, and a start below 1 is moved to 1 without shortening the requested
  // length.
  const int64_t first = std::max<int64_t>(1, ArgumentInteger(start));
  // First everything from the start to the end of the text, then limited by the length if there is
  // one. 'abcdef' from 3 for 2 has 6 - 3 + 1 = 4 characters left and takes 2, 'cd'. A start of 5
  // in 'abc' gives -1, which is raised to 0 and ends as NULL.
  int64_t count = textLength - first + 1;
  if (length) count = std::min(count, ArgumentInteger(length));
  if (count < 0) count = 0;
  t.SetDataSize(static_cast<int32_t>(count + 1));
  // A positive count proves that the text argument exists, since a missing one has length 0; this
  // is why the pointer is dereferenced only in that case.
  StoreText(t, count > 0 ? TextOf(*text) + first - 1 : "", static_cast<size_t>(count));
}

// The arguments arrive as searched text, replacement and source, in that order. If one of them is
// absent the token is left as it was.
void EvaluateReplace(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* text = Evaluated(t, 2, c);
  TExpToken* replacement = Evaluated(t, 1, c);
  TExpToken* search = Evaluated(t, 0, c);
  if (!text || !replacement || !search) return;
  const std::string result = ReplaceText(std::string(TextOf(*search), TextLength(*search)),
                                         std::string(TextOf(*replacement), TextLength(*replacement)),
                                         std::string(TextOf(*text), TextLength(*text)));
  // A replacement can make the text longer than the source, so the size comes from the finished
  // result and StoreText enlarges the buffer if needed.
  t.SetDataSize(static_cast<int32_t>(result.size()) + 1);
  StoreText(t, result.data(), result.size());
}

void EvaluateSearch(TExpToken& t, const TExpEvalContext& c, bool count) {
  TExpToken* search = Evaluated(t, 0, c);
  TExpToken* text = Evaluated(t, 1, c);
  int64_t result = 0;
  // A NULL or absent text gives 0 as the position or the count, not NULL.
  if (search && text && !text->IsNull) {
    const std::string source(TextOf(*text), TextLength(*text));
    const std::string part(TextOf(*search), TextLength(*search));
    result = count ? TextOccurrences(part, source) : TextPosition(part, source);
  }
  StoreInt(t, result);
}

void EvaluateTrim(TExpToken& t, const TExpEvalContext& c) {
  // The trim character is read without evaluating its token, so that token has to hold its value
  // beforehand, as a constant does. Only its first byte counts, and a blank is used when the
  // argument is absent.
  const TExpToken* trim = t.GetArgument(0);
  TExpToken* text = Evaluated(t, 1, c);
  if (!text) return;
  t.AssignValue(*text);
  const char ch = trim ? static_cast<char>(trim->Value[0]) : ' ';
  // The trimming works on a string copy of the value just assigned. The result is never longer
  // than that value, and StoreText ends it with a new terminator, by which TextLength later finds
  // its shorter length.
  std::string trimmed(TextOf(t), TextLength(t));
  if (t.Code == fnTrimLeading)
    TrimLeftChar(trimmed, ch);
  else if (t.Code == fnTrimTrailing)
    TrimRightChar(trimmed, ch);
  else
    TrimCharBoth(trimmed, ch);
  StoreText(t, trimmed.data(), trimmed.size());
}

void EvaluateLeftRight(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* text = Evaluated(t, 0, c);
  // Negative counts become 0 and so end as NULL, while a count beyond the text returns the whole
  // of it.
  const int64_t count = std::max<int64_t>(0, ArgumentInteger(Evaluated(t, 1, c)));
  const size_t length = text ? TextLength(*text) : 0;
  const size_t taken = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(length)));
  t.SetDataSize(static_cast<int32_t>(taken + 1));
  // RIGHT starts as far before the end as it takes characters: of 'abcdef' with 2 it starts at
  // offset 6 - 2 = 4 and returns 'ef'.
  const char* from = text ? TextOf(*text) + (t.Code == fnRight ? length - taken : 0) : "";
  StoreText(t, from, taken);
}

void EvaluateRepeat(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* text = Evaluated(t, 0, c);
  const int64_t count = std::max<int64_t>(0, ArgumentInteger(Evaluated(t, 1, c)));
  const size_t length = text ? TextLength(*text) : 0;
  // Sized by the text itself, not its declared size, so that a large count
  // of a short text does not reserve the declared size that many times.
  const size_t total = length * static_cast<size_t>(count);
  // No ReserveValueBuffer follows, so the copies below depend on this call for their room. 'ab'
  // repeated 3 times needs 6 bytes plus the terminator, with copies at offsets 0, 2 and 4.
  t.SetDataSize(static_cast<int32_t>(total + 1));
  // The test of the length ends the loop at once for an empty text, however large the count is.
  for (int64_t i = 0; i < count && length > 0; ++i)
    std::memmove(t.Value + i * static_cast<int64_t>(length), text->Value, length);
  t.Value[total] = 0;
  if (total == 0) t.IsNull = true;
}

// ---- choice

void EvaluateCase(TExpToken& t, const TExpEvalContext& c) {
  // The token has two list arguments: the conditions, and the results in the same order. One
  // result more than there are conditions is the ELSE value, so 3 conditions with 4 results have
  // an ELSE and with 3 results have none.
  TExpToken* whens = t.GetArgument(0);
  TExpToken* thens = t.GetArgument(1);
  if (!whens || !thens) {
    SetNull(t);
    return;
  }
  for (size_t i = 0; i < whens->Arguments.size(); ++i) {
    TExpToken* when = whens->Arguments[i];
    if (!when) continue;
    EvaluateExpToken(*when, c);
    // The first condition that holds ends the search. Later conditions and the other results are
    // not evaluated, so a fault in them is not raised for this record.
    if (ReadUInt16LE(when->Value) != 0) {
      TExpToken* then = thens->GetArgument(i);
      if (then) {
        EvaluateExpToken(*then, c);
        AssignConvertedValue(t, *then);
      } else {
        SetNull(t);
      }
      return;
    }
  }
  // Reached when no condition held; without an ELSE the result is NULL.
  if (thens->Arguments.size() == whens->Arguments.size() + 1 && thens->Arguments.back()) {
    EvaluateExpToken(*thens->Arguments.back(), c);
    AssignConvertedValue(t, *thens->Arguments.back());
  } else {
    SetNull(t);
  }
}

// ---- numbers

// The result of a function that raises on a domain or range error.
double Checked(double value) {
  // NaN marks an argument outside the function's domain, such as SQRT of -1, and infinity a result
  // too large for a double, such as 10 to the power of 400. Both raise here, whereas the functions
  // that go through nullOnError in EvaluateNumeric give NULL.
  if (std::isnan(value)) throw EExpMathError("Invalid floating point operation");
  if (std::isinf(value)) throw EExpMathError("Floating point overflow");
  return value;
}

// Writes in the layout of the argument's type, not the one named by the result token, so the two
// must have the same type.
void EvaluateAbs(TExpToken& t, const TExpToken& a) {
  switch (a.DataType) {
    case dtSmallInt: {
      const int16_t v = static_cast<int16_t>(ReadUInt16LE(a.Value));
      // The negation is done on unsigned numbers because negating the smallest signed value would
      // overflow. -32768 keeps its bit pattern and stays -32768.
      WriteUInt16LE(t.Value, static_cast<uint16_t>(v < 0 ? 0u - static_cast<uint16_t>(v) : static_cast<uint16_t>(v)));
      break;
    }
    case dtWord: WriteUInt16LE(t.Value, ReadUInt16LE(a.Value)); break;
    case dtInteger: {
      const uint32_t v = ReadUInt32LE(a.Value);
      WriteUInt32LE(t.Value, static_cast<int32_t>(v) < 0 ? 0u - v : v);
      break;
    }
    case dtLargeInt: {
      const uint64_t v = ReadUInt64LE(a.Value);
      WriteUInt64LE(t.Value, static_cast<int64_t>(v) < 0 ? 0u - v : v);
      break;
    }
    case dtFloat: WriteDoubleLE(t.Value, std::fabs(ReadDoubleLE(a.Value))); break;
    case dtBCD: {
      const int64_t v = BcdToCurrency(ReadBcd(a.Value));
      // Currency carries four decimals, so a larger scale is limited to 4.
      WriteBcd(t.Value, CurrencyToBcd(v < 0 ? -v : v, std::min<int>(a.Scale, 4)));
      break;
    }
    default: break;
  }
}

void EvaluateRounding(TExpToken& t, const TExpToken& a, const TExpToken* placesToken, bool round) {
  // Only the low byte of the number of places is kept, which gives 0 to 255. RoundFloat and
  // TruncateFloat cap it at 20 and CurrencyUnit at 4.
  const int places = static_cast<uint8_t>(ArgumentInteger(placesToken));
  switch (a.DataType) {
    case dtSmallInt:
    case dtInteger:
    case dtWord:
    // Whole numbers have nothing to round, so the places are ignored and the value is just
    // converted to the result's type. A word is read without a sign, the other types with one.
    case dtLargeInt: StoreInt(t, a.DataType == dtWord ? ReadUInt16LE(a.Value)
                                 : a.DataType == dtSmallInt ? static_cast<int16_t>(ReadUInt16LE(a.Value))
                                 : a.DataType == dtInteger ? static_cast<int32_t>(ReadUInt32LE(a.Value))
                                                           : static_cast<int64_t>(ReadUInt64LE(a.Value)));
      break;
    case dtFloat: {
      const double x = ReadDoubleLE(a.Value);
      StoreFloat(t, round ? RoundFloat(places, x) : TruncateFloat(places, x));
      break;
    }
    case dtBCD: {
      const int64_t v = BcdToCurrency(ReadBcd(a.Value));
      const int64_t r = round ? RoundCurrency(places, v) : TruncateCurrency(places, v);
      // Rounding writes with the scale of the result token, truncation with that of the argument.
      WriteBcd(t.Value, CurrencyToBcd(r, std::min<int>(round ? t.Scale : a.Scale, 4)));
      break;
    }
    default: break;
  }
}

std::mt19937_64& RandomGenerator() {
  // Seeded once, at the first use, and shared by all later calls, so the sequence continues from
  // record to record.
  static std::mt19937_64 generator(std::random_device{}());
  return generator;
}

// True means that the code belongs here and is finished, even if a missing argument left the token
// as it was; false sends the token on to the switch of EvaluateFunctionToken.
bool EvaluateNumeric(TExpToken& t, const TExpEvalContext& c) {
  const uint8_t code = t.Code;
  if (code == fnPi) {
    StoreFloat(t, 3.141592653589793);
    return true;
  }
  if (code == fnRand) {
    TExpToken* range = Evaluated(t, 0, c);
    // The number is at least 0 and below 1. With a range of 10, 0.73 becomes floor(7.3) = 7, so
    // results run from 0 to 9.
    const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(RandomGenerator());
    if (!range || range->IsNull)
      StoreFloat(t, unit);
    else
      StoreFloat(t, std::floor(unit * static_cast<double>(ArgumentInteger(range))));
    return true;
  }
  // The test relies on the order of the codes: one placed between fnACos and fnTruncate is claimed
  // here and needs a case in the switch below, or its token keeps its old value.
  if (code != fnAbs && code != fnRound && code != fnMod && !(code >= fnACos && code <= fnTruncate))
    return false;
  TExpToken* a = Evaluated(t, 0, c);
  if (!a) return true;
  const bool twoNumbers = code == fnATan2 || code == fnPower || code == fnMod;
  TExpToken* b = (twoNumbers || code == fnRound || code == fnTruncate) ? Evaluated(t, 1, c) : nullptr;
  // The number of places of ROUND and TRUNCATE is left out of this NULL test, because it may be
  // absent and then counts as 0.
  if (a->IsNull || (twoNumbers && (!b || b->IsNull))) {
    SetNull(t);
    return true;
  }
  // A double cannot hold every 64-bit integer or currency exactly, so ABS, ROUND, TRUNCATE and MOD
  // read the argument's own bytes and do not use this value.
  const double x = ArgumentFloat(*a);
  // For functions where a value outside the domain is an ordinary outcome: LOG of 0 gives minus
  // infinity and ASIN of 2 gives NaN, and both become NULL.
  auto nullOnError = [&](double v) {
    if (std::isnan(v) || std::isinf(v))
      SetNull(t);
    else
      StoreFloat(t, v);
  };
  switch (code) {
    case fnAbs: EvaluateAbs(t, *a); break;
    case fnRound: EvaluateRounding(t, *a, b, true); break;
    case fnTruncate: EvaluateRounding(t, *a, b, false); break;
    // Shares the integer remainder of the operators, including their rule that a divisor of 0
    // gives NULL.
    case fnMod: EvaluateBinaryOperator(fnMod, *a, *b, c.Locale, t); break;
    case fnSign: StoreInt(t, x < 0 ? -1 : (x > 0 ? 1 : 0)); break;
    // Goes toward plus infinity, so -2.5 gives -2, where FLOOR gives -3.
    case fnCeiling: StoreInt(t, static_cast<int32_t>(static_cast<int64_t>(std::ceil(x)))); break;
    case fnFloor: StoreInt(t, static_cast<int32_t>(static_cast<int64_t>(std::floor(x)))); break;
    case fnATan2: StoreFloat(t, Checked(std::atan2(x, ArgumentFloat(*b)))); break;
    case fnPower: StoreFloat(t, Checked(std::pow(x, ArgumentFloat(*b)))); break;
    case fnATan: StoreFloat(t, Checked(std::atan(x))); break;
    case fnCos: StoreFloat(t, Checked(std::cos(x))); break;
    case fnSin: StoreFloat(t, Checked(std::sin(x))); break;
    case fnSqrt: StoreFloat(t, Checked(std::sqrt(x))); break;
    case fnTan: StoreFloat(t, Checked(std::tan(x))); break;
    case fnDegrees: StoreFloat(t, Checked(x * 180.0 / 3.141592653589793)); break;
    case fnRadians: StoreFloat(t, Checked(x * 3.141592653589793 / 180.0)); break;
    case fnACos: nullOnError(std::acos(x)); break;
    case fnASin: nullOnError(std::asin(x)); break;
    case fnCot: nullOnError(1.0 / std::tan(x)); break;
    case fnExp: nullOnError(std::exp(x)); break;
    case fnLog: nullOnError(std::log(x)); break;
    case fnLog10: nullOnError(std::log10(x)); break;
    default: break;
  }
  return true;
}

void EvaluateFromMSecs(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* a = Evaluated(t, 0, c);
  if (!a || a->IsNull) {
    SetNull(t);
    return;
  }
  int64_t ms = static_cast<int64_t>(std::trunc(ValueAsFloat(a->DataType, a->Value)));
  // Indexed by the distance of the code from fnYearsFromMSecs, so the entries must stand in the
  // order of the six codes, and those must follow each other without a gap.
  static int64_t (*const parts[])(int64_t) = {YearsFromMSecs,   DaysFromMSecs,    HoursFromMSecs,
                                              MinutesFromMSecs, SecondsFromMSecs, MSecsFromMSecs};
  const int64_t part = parts[t.Code - fnYearsFromMSecs](ms);
  StoreInt(t, static_cast<int32_t>(static_cast<uint32_t>(part)));
}

// The machine's local date (day number) and time of day (milliseconds).
void LocalNowParts(int32_t& dayNumber, int32_t& msecs) {
  const int64_t now = LocalNowMSecs();
  // 25569 stands for the day from which LocalNowMSecs counts. Whole days are added to its day
  // number and the remainder is the time: a count of two days and 1000 ms gives that day plus 2
  // and 1000.
  dayNumber = DateTimeToDayNumber(25569) + static_cast<int32_t>(now / kMSecsPerDay);
  msecs = static_cast<int32_t>(now % kMSecsPerDay);
}

void EvaluateTextIndex(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* search = Evaluated(t, 0, c);
  TExpToken* column = Evaluated(t, 1, c);
  const std::string text = search ? std::string(TextOf(*search), TextLength(*search)) : std::string();
  // The search runs on the table behind the column. A column token without one gives false or 0
  // and needs no hook.
  const bool hasSource = column && column->SourceTable;
  if (t.Code == fnTextSearch) {
    // The error has to leave the function here, because the next line calls through c.Hooks
    // without a further test.
    if (hasSource && (!c.Hooks || !c.Hooks->TextSearch)) RaiseMissingEvalHook(c.Engine, t, "text search");
    const bool found = hasSource && c.Hooks->TextSearch(column->SourceTable, *column, text);
    WriteUInt16LE(t.Value, found ? 1 : 0);
  } else {
    if (hasSource && (!c.Hooks || !c.Hooks->TextOccurrences)) RaiseMissingEvalHook(c.Engine, t, "text search");
    StoreInt(t, hasSource ? c.Hooks->TextOccurrences(column->SourceTable, *column, text) : 0);
  }
}

}  // namespace

// Splits the value into a day number and milliseconds of the day, then takes the wanted part from
// one of them. A part that the type does not have, such as the hour of a date, is 0 and not NULL.
void EvaluateExtract(const TExpToken& a, TExpToken& t) {
  if (a.IsNull) {
    SetNull(t);
    return;
  }
  int32_t dayNumber = 0, msecs = 0;
  bool hasDate = false, hasTime = false;
  if (a.DataType == dtDate) {
    dayNumber = static_cast<int32_t>(ReadUInt32LE(a.Value));
    hasDate = true;
  } else if (a.DataType == dtTime) {
    msecs = static_cast<int32_t>(ReadUInt32LE(a.Value));
    hasTime = true;
  } else if (a.DataType == dtTimestamp) {
    // A timestamp is a count of milliseconds in a double, rounded to a whole one before it is
    // split. 176400000 gives day 2 and 3600000 ms, which is one o'clock.
    const int64_t ts = std::llround(ReadDoubleLE(a.Value));
    dayNumber = static_cast<int32_t>(ts / kMSecsPerDay);
    msecs = static_cast<int32_t>(ts % kMSecsPerDay);
    hasDate = hasTime = true;
  }
  int year = 0, month = 0, day = 0;
  if (hasDate) DecodeDate(DayNumberToDateTime(dayNumber), year, month, day);
  int64_t result = 0;
  switch (t.Code) {
    case fnExtractYear: result = hasDate ? year : 0; break;
    case fnExtractMonth: result = hasDate ? month : 0; break;
    case fnExtractDay: result = hasDate ? day : 0; break;
    case fnExtractWeek: result = hasDate ? IsoWeekNumber(DayNumberToDateTime(dayNumber)) : 0; break;
    case fnExtractDayOfWeek: result = hasDate ? IsoDayOfWeek(DayNumberToDateTime(dayNumber)) : 0; break;
    // Counts from 1 January of the same year as day 1, so 1 February is 31 + 1 = 32.
    case fnExtractDayOfYear: result = hasDate ? dayNumber - DayNumberOf(year, 1, 1) + 1 : 0; break;
    case fnExtractHour: result = hasTime ? msecs / 3600000 : 0; break;
    // Each part drops the larger units by the remainder: 5025678 ms is 1 hour, 83 % 60 = 23
    // minutes, 5025 % 60 = 45 seconds and 678 ms.
    case fnExtractMinute: result = hasTime ? msecs / 60000 % 60 : 0; break;
    case fnExtractSecond: result = hasTime ? msecs / 1000 % 60 : 0; break;
    case fnExtractMSecond: result = hasTime ? msecs % 1000 : 0; break;
    default: break;
  }
  StoreInt(t, result);
}

void EvaluateCustomFunction(TExpToken& t, const TExpEvalContext& c) {
  // The arguments are evaluated before the try block, so their errors reach the caller, while a
  // failure in the call itself ends as NULL.
  for (TExpToken* argument : t.Arguments)
    if (argument) EvaluateExpToken(*argument, c);
  try {
    TDataEngine* engine = &ExpEngine(c.Engine);
    if (!engine->FindFunction(t.Text)) {
      SetNull(t);
      return;
    }
    const size_t count = t.Arguments.size();
    std::vector<uint8_t> descriptors(count * TFieldDescriptor::kSize, 0);
    size_t recordSize = 0;
    // Each argument takes one presence byte followed by its value. A 4-byte integer and an 11-byte
    // string lie at offsets 0 and 5 and fill 5 + 12 = 17 bytes.
    for (const TExpToken* a : t.Arguments) recordSize += static_cast<size_t>(a ? std::max(0, a->GetEvalDataSize()) : 0) + 1;
    std::vector<uint8_t> record(recordSize + 1, 0);
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
      const TExpToken* a = t.Arguments[i];
      // An absent argument leaves its descriptor zeroed and takes no room in the record.
      if (!a) continue;
      const std::string number = std::to_string(i + 1);
      TFieldDescriptor descriptor;
      descriptor.SetFieldNumber(static_cast<uint16_t>(i + 1));
      std::string name = "Param_" + number;
      if (a->Kind == tkColumnName) {
        std::string table = a->Qualifier;
        // The argument number at the end keeps the names distinct when the same column is passed
        // twice.
        name = table + "_" + a->ColumnName + "_" + number;
      }
      descriptor.SetName(name);
      descriptor.SetDataType(a->GetEvalDataType());
      descriptor.SetSubType(a->GetEvalSubType());
      const int32_t size = a->GetEvalDataSize();
      descriptor.SetLength(static_cast<uint16_t>(std::max(0, size)));
      descriptor.SetStoredSize(static_cast<uint16_t>(std::max(0, size)));
      descriptor.SetScale(a->Scale);
      descriptor.SetOffset(static_cast<uint16_t>(offset));
      descriptor.SaveTo(descriptors.data() + i * TFieldDescriptor::kSize);
      bool hasValue = !a->IsNull;
      // A text of varying length that is empty or consists of blanks is announced as NULL;
      // fixed-length text is exempt, since blanks may be its padding.
      if (hasValue && a->DataType == dtString && a->SubType != stFixedChar) {
        size_t length = TextLength(*a);
        while (length > 0 && a->Value[length - 1] == ' ') --length;
        hasValue = length > 0;
      }
      record[offset] = hasValue ? 1 : 0;
      const TExpEvalValue value = a->GetEvalValue();
      if (a->GetEvalDataType() == dtBlob) {
        // A memo is handed over as the address of its zero-ended text.
        WriteUInt64LE(record.data() + offset + 1, reinterpret_cast<uintptr_t>(value.Data));
      } else if (size > 0) {
        // Limited by both the value's length and the declared size, so a value cannot spill into
        // the next argument; bytes not filled stay zero.
        std::memcpy(record.data() + offset + 1, value.Data, std::min<size_t>(value.Length, static_cast<size_t>(size)));
      }
      offset += static_cast<size_t>(std::max(0, size)) + 1;
    }
    std::string upper = t.Text;
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    TCustomFunctionCall call;
    call.Name = upper;
    call.ParamCount = static_cast<int>(count);
    call.ResultType = t.DataType;
    // The call holds bare pointers to the record and the descriptors, so both vectors must live
    // until DoCustomFunction has returned.
    call.RecordBuffer = record.data();
    call.Capacity = 1023;
    call.Descriptors = descriptors.data();
    std::optional<TByteBuffer> result;
    engine->DoCustomFunction(call, result);
    if (!result) {
      SetNull(t);
      return;
    }
    // The bytes are taken over without conversion, so the handler has to deliver them in the
    // layout of ResultType.
    t.SetDataSize(static_cast<int32_t>(result->size()));
    if (!result->empty()) std::memcpy(t.Value, result->data(), result->size());
  } catch (...) {
    SetNull(t);
  }
}

void EvaluateFunctionToken(TExpToken& t, const TExpEvalContext& c) {
  if (EvaluateNumeric(t, c)) return;
  switch (t.Code) {
    case fnUpper:
    case fnLower: {
      TExpToken* a = Evaluated(t, 0, c);
      if (!a) return;
      t.AssignValue(*a);
      CaseMap(c.Locale, t, t.Code == fnUpper);
      return;
    }
    case fnSubstring: EvaluateSubstring(t, c); return;
    case fnReplace: EvaluateReplace(t, c); return;
    case fnPosition: EvaluateSearch(t, c, false); return;
    case fnOccurs: EvaluateSearch(t, c, true); return;
    case fnTrimLeading:
    case fnTrimTrailing:
    case fnTrimBoth: EvaluateTrim(t, c); return;
    case fnLength: {
      TExpToken* a = Evaluated(t, 0, c);
      StoreInt(t, a && !a->IsNull ? static_cast<int64_t>(TextLength(*a)) : 0);
      return;
    }
    case fnLeft:
    case fnRight: EvaluateLeftRight(t, c); return;
    case fnRepeat: EvaluateRepeat(t, c); return;
    case fnConcat: {
      TExpToken* a = Evaluated(t, 0, c);
      TExpToken* b = Evaluated(t, 1, c);
      if (!a || !b) return;
      // Both sizes include a terminator and the joined text needs one, hence the minus 1: 'ab' and
      // 'cd' with sizes 3 and 3 give 5.
      t.SetDataSize(a->DataSize + b->DataSize - 1);
      t.Scale = 0;
      EvaluateBinaryOperator(opAdd, *a, *b, c.Locale, t);
      return;
    }
    case fnCurrentGuid: {
      const std::string guid = NewGuidText();
      t.SetStringValue(guid);
      return;
    }
    case fnCast: AssignArgument(t, 0, c); return;
    case fnIf: {
      TExpToken* condition = Evaluated(t, 0, c);
      // Argument 1 is the value for a true condition, argument 2 the one for a false or absent
      // condition.
      AssignArgument(t, condition && ReadUInt16LE(condition->Value) != 0 ? 1 : 2, c);
      return;
    }
    case fnIfNull: {
      TExpToken* tested = Evaluated(t, 0, c);
      // Argument 1 replaces a NULL; argument 2 supplies the result when the tested value is not
      // NULL.
      AssignArgument(t, tested && tested->IsNull ? 1 : 2, c);
      return;
    }
    case fnCoalesce:
      for (size_t i = 0; i < t.Arguments.size(); ++i) {
        TExpToken* a = Evaluated(t, i, c);
        if (a && !a->IsNull) {
          AssignConvertedValue(t, *a);
          return;
        }
      }
      SetNull(t);
      return;
    case fnNullIf: {
      TExpToken* a = Evaluated(t, 0, c);
      TExpToken* b = Evaluated(t, 1, c);
      // The third argument is a scratch token that takes the outcome of the comparison and is not
      // evaluated itself.
      TExpToken* work = t.GetArgument(2);
      if (!a || !b || !work) return;
      // EvaluateBinaryOperator leaves its result untouched for types it cannot compare. Clearing
      // the scratch token first makes such a pair count as different and keeps the answer for an
      // earlier record from being reused.
      WriteUInt16LE(work->Value, 0);
      EvaluateBinaryOperator(opEqual, *a, *b, c.Locale, *work);
      if (ReadUInt16LE(work->Value) != 0) {
        SetNull(t);
      } else {
        t.IsNull = false;
        t.AssignValue(*a);
      }
      return;
    }
    case fnCase: EvaluateCase(t, c); return;
    case fnCaseWhen:
    case fnCaseThen:
      // EvaluateCase walks these two lists itself and does not come through here; a list evaluated
      // on its own computes all its entries.
      for (TExpToken* a : t.Arguments)
        if (a) EvaluateExpToken(*a, c);
      return;
    case fnYearsFromMSecs:
    case fnDaysFromMSecs:
    case fnHoursFromMSecs:
    case fnMinsFromMSecs:
    case fnSecsFromMSecs:
    case fnMSecsFromMSecs: EvaluateFromMSecs(t, c); return;
    case fnCurrentDate:
    case fnCurrentTime:
    case fnCurrentTimestamp: {
      // A timestamp combines both parts in one double, the day number times the milliseconds of a
      // day plus the time, which is the form that EvaluateExtract splits again.
      int32_t dayNumber, msecs;
      LocalNowParts(dayNumber, msecs);
      if (t.Code == fnCurrentDate)
        WriteUInt32LE(t.Value, static_cast<uint32_t>(dayNumber));
      else if (t.Code == fnCurrentTime)
        WriteUInt32LE(t.Value, static_cast<uint32_t>(msecs));
      else
        WriteDoubleLE(t.Value, static_cast<double>(dayNumber) * kMSecsPerDay + msecs);
      return;
    }
    case fnTextSearch:
    case fnTextOccurs: EvaluateTextIndex(t, c); return;
    case fnLastAutoInc:
    case fnIdentCurrent: {
      if (t.SourceTable && (!c.Hooks || !c.Hooks->LastAutoIncValue))
        RaiseMissingEvalHook(c.Engine, t, "auto-increment value");
      StoreInt(t, t.SourceTable ? c.Hooks->LastAutoIncValue(t.SourceTable) : 0);
      return;
    }
    case fnCustom: EvaluateCustomFunction(t, c); return;
    default:
      // An aggregate accumulates nothing here; its token just takes over the value of its
      // argument. This test and the one for the EXTRACT codes rely on each group of codes being
      // contiguous.
      if (t.Code >= fnSum && t.Code <= fnStdDev) {
        TExpToken* a = Evaluated(t, 0, c);
        if (a) t.AssignValue(*a);
      } else if (t.Code >= fnExtractYear && t.Code <= fnExtractMSecond) {
        TExpToken* a = Evaluated(t, 0, c);
        if (a) EvaluateExtract(*a, t);
      }
      return;
  }
}
