/*
 * Applies the operators of an expression to operands that are already evaluated and writes the
 * outcome into a result token, in the layout of its DataType. EvaluateBinaryOperator separates
 * comparisons, AND and OR, and arithmetic, after which the pair of operand types decides the
 * method: text, dates and times, integers, floats or currency. BCD values are calculated as counts
 * of ten-thousandths. A pair of types without a rule leaves the result untouched, so a caller that
 * needs a definite answer has to preset it. No state is kept between calls, and numeric overflow
 * of a float or currency result leaves as EExpMathError.
 */
#include "tableengine/storage/ExpOperators.h"

#include <cmath>
#include <cstring>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpMathError.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/OSLocale.h"

namespace {

// A BCD value is calculated as a count of ten-thousandths, so 1.25 is 12500.
constexpr long double kCurrencyScale = 10000.0L;
constexpr double kMSecsPerDayF = 86400000.0;

// dtBoolean is left out, so a boolean takes no part in arithmetic, and its comparison with a
// number has a rule of its own in CompareOperands.
bool IsIntType(uint8_t t) { return t == dtSmallInt || t == dtInteger || t == dtWord; }
bool IsIntOrLarge(uint8_t t) { return IsIntType(t) || t == dtLargeInt; }
bool IsNumeric(uint8_t t) { return IsIntOrLarge(t) || t == dtFloat || t == dtBCD; }

int64_t ReadInt(uint8_t type, const uint8_t* v) {
  switch (type) {
    // The sign matters when widening: the bytes FF FF are -1 as a dtSmallInt but 65535 as a
    // dtWord.
    case dtSmallInt: return static_cast<int16_t>(ReadUInt16LE(v));
    case dtWord:
    case dtBoolean: return ReadUInt16LE(v);
    case dtInteger:
    case dtDate:
    case dtTime: return static_cast<int32_t>(ReadUInt32LE(v));
    case dtLargeInt: return static_cast<int64_t>(ReadUInt64LE(v));
    default: return 0;
  }
}

int64_t ReadCurrency(const uint8_t* v) { return BcdToCurrency(ReadBcd(v)); }

// Any numeric value as a long double; a BCD in currency units when asked.
long double ReadNumber(uint8_t type, const uint8_t* v) {
  if (type == dtFloat || type == dtTimestamp) return ReadDoubleLE(v);
  // The result is in whole units, so a count of 12500 gives 1.25; callers that calculate in
  // currency multiply it by kCurrencyScale again.
  if (type == dtBCD) return static_cast<long double>(ReadCurrency(v)) / kCurrencyScale;
  return static_cast<long double>(ReadInt(type, v));
}

int Sign(long double a, long double b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Kept apart from Sign so that 64-bit integers compare exactly even where long double is no wider
// than double.
int Sign64(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

void StoreInt(TExpToken& r, int64_t value) {
  switch (r.DataType) {
    case dtSmallInt:
    case dtWord:
    case dtBoolean: WriteUInt16LE(r.Value, static_cast<uint16_t>(value)); break;
    case dtInteger:
    case dtDate:
    case dtTime: WriteUInt32LE(r.Value, static_cast<uint32_t>(value)); break;
    case dtLargeInt: WriteUInt64LE(r.Value, static_cast<uint64_t>(value)); break;
    case dtFloat:
    case dtTimestamp: WriteDoubleLE(r.Value, static_cast<double>(value)); break;
    // A whole number becomes a currency count first, 3 as 30000, and is written with at most four
    // decimals.
    case dtBCD: WriteBcd(r.Value, CurrencyToBcd(value * 10000, r.Scale > 4 ? 4 : r.Scale)); break;
    default: break;
  }
}

void StoreFloat(TExpToken& r, long double value) {
  double d = static_cast<double>(value);
  // Tested after the narrowing to double, so that a long double which is finite but too large for
  // a double raises as well.
  if (std::isinf(d)) throw EExpMathError("Floating point overflow");
  if (r.DataType == dtFloat || r.DataType == dtTimestamp)
    WriteDoubleLE(r.Value, d);
  else
    StoreInt(r, static_cast<int64_t>(d));
}

// Writes a currency value, rounded to the nearest unit (ties to even), as BCD.
void StoreCurrency(TExpToken& r, long double currency, uint8_t places) {
  long double rounded = std::nearbyint(currency);
  // Written as a negated range test because every comparison with NaN is false; NaN therefore
  // raises too and does not reach the integer cast.
  if (!(rounded > -9223372036854775807.0L && rounded < 9223372036854775807.0L))
    throw EExpMathError("Floating point overflow");
  if (r.DataType != dtBCD) {
    // For a result that is not BCD the count is turned back into units before it is stored.
    StoreFloat(r, rounded / kCurrencyScale);
    return;
  }
  WriteBcd(r.Value, CurrencyToBcd(static_cast<int64_t>(rounded), places > 4 ? 4 : places));
}

void SetNull(TExpToken& r) {
  r.IsNull = true;
  // The bytes are zeroed too because AND and OR read operands without looking at IsNull and so
  // take such a NULL for false.
  if (r.DataSize > 0) std::memset(r.Value, 0, static_cast<size_t>(r.DataSize));
}

void StoreBoolean(TExpToken& r, bool value) { WriteUInt16LE(r.Value, NormalizeBoolean(value ? 1 : 0)); }

bool IsComparison(uint8_t op) { return op >= opEqual && op <= opLessOrEqual; }

bool FromSign(uint8_t op, int cmp) {
  switch (op) {
    case opEqual: return cmp == 0;
    case opNotEqual: return cmp != 0;
    case opGreater: return cmp > 0;
    case opLess: return cmp < 0;
    case opGreaterOrEqual: return cmp >= 0;
    case opLessOrEqual: return cmp <= 0;
    default: return false;
  }
}

const char* TextOf(const TExpToken& t) { return reinterpret_cast<const char*>(t.Value); }

// Compares two non-NULL operands of a type pair that has an order or an
// equality; false when the pair is not one of them.
bool CompareOperands(uint8_t op, const TExpToken& l, const TExpToken& r, uint32_t locale, int& cmp) {
  const uint8_t lt = l.DataType, rt = r.DataType;
  const bool equality = op == opEqual || op == opNotEqual;
  // An untyped right operand is compared as text for >= and <= only; with the other operators it
  // goes on to the next test.
  if (IsExpTextType(lt) && (IsExpTextType(rt) ||
                            (rt == dtUnknown && (op == opGreaterOrEqual || op == opLessOrEqual)))) {
    cmp = CompareLocaleStrings(locale, TextOf(l), TextOf(r), 0, false);
    return true;
  }
  if (lt == dtUnknown || rt == dtUnknown) {
    if (!equality || lt == dtBoolean || rt == dtBoolean) return false;
    cmp = 1;  // a typed value never equals an untyped one
    return true;
  }
  if (lt == dtDate && rt == dtDate) {
    cmp = Sign64(ReadInt(lt, l.Value), ReadInt(rt, r.Value));
    return true;
  }
  if ((lt == dtDate || lt == dtTimestamp) && (rt == dtDate || rt == dtTimestamp)) {
    // A date becomes the milliseconds of its midnight, day 2 for example 172800000, so that it can
    // be ordered against a timestamp.
    double a = lt == dtDate ? ReadInt(lt, l.Value) * kMSecsPerDayF : ReadDoubleLE(l.Value);
    double b = rt == dtDate ? ReadInt(rt, r.Value) * kMSecsPerDayF : ReadDoubleLE(r.Value);
    cmp = Sign(a, b);
    return true;
  }
  if (lt == dtTime && rt == dtTime) {
    cmp = Sign64(ReadInt(lt, l.Value), ReadInt(rt, r.Value));
    return true;
  }
  if (IsIntOrLarge(lt) && IsIntOrLarge(rt)) {
    cmp = Sign64(ReadInt(lt, l.Value), ReadInt(rt, r.Value));
    return true;
  }
  if (IsNumeric(lt) && IsNumeric(rt)) {
    if (lt == dtBCD || rt == dtBCD) {
      // The side that is not BCD is scaled up, so the currency stays a whole number: BCD 1.25
      // against integer 2 compares 12500 with 20000.
      long double a = lt == dtBCD ? ReadCurrency(l.Value) : ReadNumber(lt, l.Value) * kCurrencyScale;
      long double b = rt == dtBCD ? ReadCurrency(r.Value) : ReadNumber(rt, r.Value) * kCurrencyScale;
      cmp = Sign(a, b);
    } else {
      cmp = Sign(ReadNumber(lt, l.Value), ReadNumber(rt, r.Value));
    }
    return true;
  }
  // The remaining pairs yield just equal or different; the 1 they put into cmp says nothing about
  // order.
  if (!equality) return false;
  if ((lt == dtBoolean && (rt == dtBoolean || IsIntOrLarge(rt))) ||
      (rt == dtBoolean && IsIntOrLarge(lt))) {
    // Compared as truth values, so a boolean that is true equals the integer 5 as well as 1.
    cmp = (ReadInt(lt, l.Value) != 0) == (ReadInt(rt, r.Value) != 0) ? 0 : 1;
    return true;
  }
  if ((lt == dtBytes || lt == dtVarBytes) && (rt == dtBytes || rt == dtVarBytes)) {
    cmp = l.DataSize > 0 ? std::memcmp(l.Value, r.Value, static_cast<size_t>(l.DataSize)) : 0;
    return true;
  }
  return false;
}

void EvaluateComparison(uint8_t op, const TExpToken& l, const TExpToken& r, uint32_t locale,
                        TExpToken& result) {
  const bool texts = IsExpTextType(l.DataType) && IsExpTextType(r.DataType);
  // A comparison with NULL yields true or false, never NULL. Two NULLs are equal and also satisfy
  // >= and <=, while < and > are false. Ordering two texts skips this rule and compares the bytes,
  // where a zero-filled NULL reads as an empty text and sorts by that.
  if ((l.IsNull || r.IsNull) && !(texts && op != opEqual && op != opNotEqual)) {
    const bool both = l.IsNull && r.IsNull;
    bool value;
    switch (op) {
      case opEqual: value = both; break;
      case opNotEqual: value = !both; break;
      case opGreaterOrEqual:
      case opLessOrEqual: value = both; break;
      default: value = false; break;
    }
    StoreBoolean(result, value);
    return;
  }
  int cmp = 0;
  if (CompareOperands(op, l, r, locale, cmp)) StoreBoolean(result, FromSign(op, cmp));
}

// Keeps the low 32 bits and extends their sign, so 2147483648 becomes -2147483648.
int64_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

bool IsZero(uint8_t type, const uint8_t* v) {
  if (type == dtFloat) return ReadDoubleLE(v) == 0.0;
  if (type == dtBCD) return ReadCurrency(v) == 0;
  return ReadInt(type, v) == 0;
}

// Date, time and timestamp arithmetic; false when neither side is one.
bool EvaluateDateArithmetic(uint8_t op, const TExpToken& l, const TExpToken& r, TExpToken& result) {
  const uint8_t lt = l.DataType, rt = r.DataType;
  if (op == opAdd) {
    // The date or time may stand on either side of the plus; the other operand must be an integer,
    // or the function declines.
    const TExpToken* moment = (lt == dtDate || lt == dtTime || lt == dtTimestamp) ? &l : &r;
    const TExpToken* count = moment == &l ? &r : &l;
    if (!IsIntOrLarge(count->DataType)) return false;
    const int64_t n = ReadInt(count->DataType, count->Value);
    switch (moment->DataType) {
      case dtDate:
      case dtTime:
        // Added as unsigned numbers so that an overflow wraps. A date moves by days and a time by
        // milliseconds.
        StoreInt(result, Wrap32(static_cast<uint32_t>(ReadInt(moment->DataType, moment->Value)) +
                                static_cast<uint32_t>(n)));
        return true;
      case dtTimestamp: StoreFloat(result, ReadDoubleLE(moment->Value) + static_cast<double>(n)); return true;
      default: return false;
    }
  }
  if (op != opSubtract) return false;
  if (lt == dtDate || lt == dtTime) {
    // Two values of the same type give their distance, in days or milliseconds; an integer on the
    // right moves the value back.
    if (rt != lt && !IsIntOrLarge(rt)) return false;
    StoreInt(result, Wrap32(static_cast<uint32_t>(ReadInt(lt, l.Value)) -
                            static_cast<uint32_t>(ReadInt(rt, r.Value))));
    return true;
  }
  if (lt != dtTimestamp) return false;
  const double a = ReadDoubleLE(l.Value);
  double b;
  switch (rt) {
    case dtTimestamp: b = ReadDoubleLE(r.Value); break;
    // Each right side is brought to milliseconds: a date by its midnight, a time or an integer as
    // it stands.
    case dtDate: b = ReadInt(rt, r.Value) * kMSecsPerDayF; break;
    case dtTime: b = static_cast<double>(ReadInt(rt, r.Value)); break;
    default:
      if (!IsIntOrLarge(rt)) return false;
      b = static_cast<double>(ReadInt(rt, r.Value));
      break;
  }
  StoreFloat(result, static_cast<long double>(a) - b);
  return true;
}

// The order of the tests counts. Texts are joined before the NULL test because a NULL text is just
// empty there, and a zero divisor is caught before any path divides.
void EvaluateArithmetic(uint8_t op, const TExpToken& l, const TExpToken& r, TExpToken& result) {
  const uint8_t lt = l.DataType, rt = r.DataType;
  if (op == opAdd && IsExpTextType(lt) && IsExpTextType(rt)) {
    // NULL texts are zero-filled, so they read as empty; the sum is never NULL.
    size_t a = l.DataSize > 0 ? strnlen(TextOf(l), static_cast<size_t>(l.DataSize)) : 0;
    size_t b = r.DataSize > 0 ? strnlen(TextOf(r), static_cast<size_t>(r.DataSize)) : 0;
    // Only the buffer grows here; DataSize stays as the caller set it, as CONCAT does before its
    // call.
    if (result.ValueCapacity < a + b + 1) result.ReserveValueBuffer(static_cast<uint32_t>(a + b + 1));
    std::memmove(result.Value, l.Value, a);
    std::memmove(result.Value + a, r.Value, b);
    result.Value[a + b] = 0;
    return;
  }
  if (l.IsNull || r.IsNull) {
    SetNull(result);
    return;
  }
  // Division or remainder by zero gives NULL and raises nothing; only the flag is set and the old
  // bytes remain.
  if ((op == opDivide || op == fnMod) && IsZero(rt, r.Value)) {
    result.IsNull = true;
    return;
  }
  if (EvaluateDateArithmetic(op, l, r, result)) return;

  if (IsIntOrLarge(lt) && IsIntOrLarge(rt)) {
    const int64_t a = ReadInt(lt, l.Value), b = ReadInt(rt, r.Value);
    const bool wide = lt == dtLargeInt || rt == dtLargeInt;
    // Sums, differences and products are formed unsigned because signed overflow is undefined in
    // C++; unsigned numbers wrap.
    const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    int64_t v;
    switch (op) {
      case opAdd: v = static_cast<int64_t>(ua + ub); break;
      case opSubtract: v = static_cast<int64_t>(ua - ub); break;
      case opMultiply: v = static_cast<int64_t>(ua * ub); break;
      // The quotient of two integers keeps its fraction: 7 / 2 is 3.5 in a float result and is cut
      // to 3 in an integer one.
      case opDivide: StoreFloat(result, static_cast<long double>(a) / b); return;
      case fnMod:
        if (wide)
          v = (b == -1) ? 0 : a % b;
        else
          v = (b == -1) ? 0 : static_cast<int32_t>(a) % static_cast<int32_t>(b);
        break;
      default: return;
    }
    // With no 64-bit operand the result wraps to 32 bits, even if the result token could hold
    // more.
    StoreInt(result, wide ? v : Wrap32(v));
    return;
  }
  if (!IsNumeric(lt) || !IsNumeric(rt) || op == fnMod) return;

  const bool lb = lt == dtBCD, rb = rt == dtBCD;
  if (!lb && !rb) {
    const long double a = ReadNumber(lt, l.Value), b = ReadNumber(rt, r.Value);
    switch (op) {
      case opAdd: StoreFloat(result, a + b); break;
      case opSubtract: StoreFloat(result, a - b); break;
      case opMultiply: StoreFloat(result, a * b); break;
      case opDivide: StoreFloat(result, a / b); break;
      default: break;
    }
    return;
  }
  // The decimals come from the left operand if it is BCD, otherwise from the right one; the scale
  // of the result token is not consulted.
  const uint8_t places = lb ? l.Scale : r.Scale;
  const long double ca = lb ? static_cast<long double>(ReadCurrency(l.Value)) : 0;
  const long double cb = rb ? static_cast<long double>(ReadCurrency(r.Value)) : 0;
  if (lb && rb) {
    switch (op) {
      case opAdd: StoreCurrency(result, ca + cb, places); break;
      case opSubtract: StoreCurrency(result, ca - cb, places); break;
      // Each count carries the factor 10000, so the product has it twice and one is divided out:
      // 1.5 * 2 is 15000 * 20000 / 10000 = 30000, or 3.
      case opMultiply: StoreCurrency(result, ca * cb / kCurrencyScale, places); break;
      // In the quotient the factors cancel, so one is put back: 30000 / 15000 * 10000 = 20000, or
      // 2.
      case opDivide: StoreCurrency(result, ca / cb * kCurrencyScale, places); break;
      default: break;
    }
    return;
  }
  const uint8_t other = lb ? rt : lt;
  const long double c = lb ? ca : cb;
  if (other == dtFloat) {
    const long double f = ReadDoubleLE(lb ? r.Value : l.Value);
    switch (op) {
      case opAdd: StoreFloat(result, (c + f * kCurrencyScale) / kCurrencyScale); break;
      case opSubtract:
        // Subtraction and division depend on the order, so lb tells whether the currency stood on
        // the left.
        StoreFloat(result, (lb ? c - f * kCurrencyScale : f * kCurrencyScale - c) / kCurrencyScale);
        break;
      case opMultiply: StoreFloat(result, c * f / kCurrencyScale); break;
      case opDivide:
        // 3.0 as currency divided by 1.5 is 30000 / 1.5 / 10000 = 2; the float 3 divided by
        // currency 1.5 is 3 / 15000 * 10000 = 2.
        StoreFloat(result, lb ? c / f / kCurrencyScale : f / c * kCurrencyScale);
        break;
      default: break;
    }
    return;
  }
  const long double n = static_cast<long double>(ReadInt(other, lb ? r.Value : l.Value));
  switch (op) {
    case opAdd: StoreCurrency(result, c + n * kCurrencyScale, places); break;
    case opSubtract: StoreCurrency(result, lb ? c - n * kCurrencyScale : n * kCurrencyScale - c, places); break;
    // A plain integer has no factor of its own, so the product is already a currency count: 12500
    // * 3 = 37500, or 3.75.
    case opMultiply: StoreCurrency(result, c * n, places); break;
    // An integer over a currency needs the factor twice, once to cancel that of the divisor and
    // once for the result: 3 / 15000 * 100000000 = 20000, or 2.
    case opDivide: StoreCurrency(result, lb ? c / n : n / c * 100000000.0L, places); break;
    default: break;
  }
}

}  // namespace

void EvaluateUnaryOperator(uint8_t op, const TExpToken& operand, TExpToken& result) {
  // The top bit of the code is ignored, so a code with it set acts as the same operator without
  // it.
  op &= 0x7F;
  if (op == opNot) {
    // NOT of a NULL is true, as if the NULL were false.
    StoreBoolean(result, operand.IsNull || ReadUInt16LE(operand.Value) == 0);
    return;
  }
  if (op != opNegate && op != opPlus) return;
  if (operand.IsNull) {
    result.IsNull = true;
    return;
  }
  const uint8_t type = operand.DataType;
  if (type == dtBCD) {
    const int64_t c = ReadCurrency(operand.Value);
    WriteBcd(result.Value, CurrencyToBcd(op == opNegate ? -c : c, operand.Scale > 4 ? 4 : operand.Scale));
  } else if (op == opPlus) {
    // The operand may be the result token itself, in which case the value is already in place.
    if (operand.DataSize > 0 && &operand != &result)
      std::memmove(result.Value, operand.Value, static_cast<size_t>(operand.DataSize));
  } else {
    switch (type) {
      case dtDate:
      case dtTime:
      case dtInteger:
        // Subtracting from an unsigned zero negates without overflow; the smallest integer keeps
        // its value.
        WriteUInt32LE(result.Value, 0u - ReadUInt32LE(operand.Value));
        break;
      case dtSmallInt:
      case dtWord:
        WriteUInt16LE(result.Value, static_cast<uint16_t>(0u - ReadUInt16LE(operand.Value)));
        break;
      case dtFloat:
      case dtTimestamp: WriteDoubleLE(result.Value, -ReadDoubleLE(operand.Value)); break;
      case dtLargeInt: WriteUInt64LE(result.Value, 0u - ReadUInt64LE(operand.Value)); break;
      default: break;
    }
  }
  // The copied or negated bytes need not be the pattern used for true, so a boolean result is
  // normalized at the end.
  if (result.DataType == dtBoolean) WriteUInt16LE(result.Value, NormalizeBoolean(ReadUInt16LE(result.Value)));
}

void EvaluateBinaryOperator(uint8_t op, const TExpToken& left, const TExpToken& right,
                            uint32_t locale, TExpToken& result) {
  op &= 0x7F;
  if (IsComparison(op)) {
    // Two integers, the most frequent comparison of a statement's rows,
    // compare as CompareOperands compares them, without its type dispatch.
    if (left.DataType == dtInteger && right.DataType == dtInteger && !left.IsNull && !right.IsNull) {
      const auto a = static_cast<int32_t>(ReadUInt32LE(left.Value));
      const auto b = static_cast<int32_t>(ReadUInt32LE(right.Value));
      StoreBoolean(result, FromSign(op, Sign64(a, b)));
      return;
    }
    EvaluateComparison(op, left, right, locale, result);
  } else if (op == opAnd || op == opOr) {
    // Both operands are already evaluated, so nothing is skipped here. IsNull is not tested
    // either: a NULL counts as false as long as its bytes are zero.
    const bool a = ReadUInt16LE(left.Value) != 0, b = ReadUInt16LE(right.Value) != 0;
    StoreBoolean(result, op == opAnd ? (a && b) : (a || b));
  } else {
    EvaluateArithmetic(op, left, right, result);
  }
}

// Equality of texts with the two options that the plain comparison lacks, ignoring case and
// comparing a prefix. A prefixLength of 0 is what CompareOperands passes for whole texts.
void EvaluateStringCompare(uint8_t op, const TExpToken& left, const TExpToken& right,
                           bool caseInsensitive, uint32_t prefixLength, uint32_t locale,
                           TExpToken& result) {
  op &= 0x7F;
  if (op != opEqual && op != opNotEqual) return;
  bool equal;
  if (left.IsNull || right.IsNull) {
    // The NULL rule is that of EvaluateComparison: two NULLs are equal, and a NULL differs from
    // any value.
    equal = left.IsNull && right.IsNull;
  } else if (left.DataType == dtUnknown || right.DataType == dtUnknown) {
    equal = false;
  } else if (IsExpTextType(left.DataType) && IsExpTextType(right.DataType)) {
    equal = CompareLocaleStrings(locale, TextOf(left), TextOf(right), prefixLength, caseInsensitive) == 0;
  } else {
    return;
  }
  StoreBoolean(result, op == opEqual ? equal : !equal);
}
