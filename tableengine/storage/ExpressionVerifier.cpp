/*
 * Walks a parsed expression tree from the leaves up, gives operators and functions their result
 * type, subtype, size and scale, and raises a positioned error where an operand does not fit.
 * Verify stores the two mode flags and checks the depth; VerifyToken then dispatches on the
 * token's kind, and operands are verified before the node that uses them, because its checks read
 * their types. The walk also changes the tree: text constants beside dates become date values, and
 * bare Boolean or integer conditions become comparisons with TRUE. Column types come from the
 * column callback, so it must be set before Verify when columns need resolving.
 */
#include "tableengine/storage/ExpressionVerifier.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <vector>
#include <optional>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpSqlServices.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

// Types and subtypes are two independent masks, so a set accepts any listed type combined with any
// listed subtype: Set({1, 3}, {0, 22}) holds a Memo and also a plain BLOB. Where that is too wide,
// two separate sets are needed, as with kString and kMemo. Type codes must stay below 32 and
// subtype codes below 64 to fit their masks.
constexpr TExpTypeSet Set(std::initializer_list<int> types, std::initializer_list<int> subTypes) {
  TExpTypeSet set;
  for (int t : types) set.Types |= 1u << t;
  for (int s : subTypes) set.SubTypes |= uint64_t(1) << s;
  return set;
}

// The subtype mask can stay empty here, because Contains returns before reading it once AnySubType
// is set.
TExpTypeSet AnySet(std::initializer_list<int> types) {
  TExpTypeSet set = Set(types, {});
  set.AnySubType = true;
  return set;
}

// The sets of the checks and operator tables.
const TExpTypeSet kString = Set({dtString}, {0, stFixedChar, stGuid});
const TExpTypeSet kMemo = Set({dtBlob}, {stMemo});
const TExpTypeSet kBlob = Set({dtBlob}, {0, stMemo, stGraphic});
// The bare numbers in these sets are type and subtype codes; kTypeNames pairs them with their
// names, for example 5 SmallInt, 6 Integer, 12 Word and 18 LargeInt, or subtype 21 Currency and 29
// AutoInc.
const TExpTypeSet kOrderable =
    Set({1, 2, 5, 6, 7, 8, 10, 11, 12, 18}, {0, stCurrency, stAutoInc, stFixedChar, stGuid});
// Whole numbers count as conditions beside Booleans, but Float (7) and BCD (8) are left out, so IF
// with a Float condition is refused.
const TExpTypeSet kCondition = Set({4, 5, 6, 12, 18}, {0, stAutoInc});
const TExpTypeSet kNumeric = Set({5, 6, 7, 8, 12, 18}, {0, stCurrency, stAutoInc});
const TExpTypeSet kAverageable = Set({2, 5, 6, 7, 8, 10, 11, 12, 18}, {0, stCurrency, stAutoInc});
const TExpTypeSet kInteger = Set({5, 6, 12, 18}, {0, stAutoInc});
const TExpTypeSet kDateTime = Set({2, 10, 11}, {0});
const TExpTypeSet kBoolean = Set({4}, {0});
// Equality takes two things that kOrderLeft does not: Boolean (4) and the Graphic subtype (26).
// They can be compared for equality but not ordered.
const TExpTypeSet kEqualLeft = Set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18},
                                   {0, 21, 22, 26, 29, 31, 50});
const TExpTypeSet kOrderLeft =
    Set({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18}, {0, 21, 22, 29, 31, 50});
const TExpTypeSet kAddLeft = Set({1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 18}, {0, 21, 22, 29, 31, 50});
const TExpTypeSet kSubtractLeft = Set({2, 5, 6, 7, 8, 10, 11, 12, 18}, {0, 21, 29});
const TExpTypeSet kTextRight = Set({1, 3}, {0, 22, 31, 50});
// Refuses any typed operand. TypeListText turns it into just "NULL", so the error reads "Expected
// NULL expression but instead found ...".
const TExpTypeSet kNothing = Set({}, {});
const TExpTypeSet kDateOrTimestamp = Set({2, 11}, {0});
const TExpTypeSet kBooleanRight = Set({4, 5, 6, 12, 18}, {0, 29});
const TExpTypeSet kIntegerRight = Set({4, 5, 6, 7, 8, 12, 18}, {0, 21, 29});
const TExpTypeSet kBytes = Set({9, 15}, {0});
const TExpTypeSet kTime = Set({10}, {0});
const TExpTypeSet kCastTarget = AnySet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18});

bool In(uint8_t value, std::initializer_list<int> values) {
  for (int v : values)
    if (value == v) return true;
  return false;
}

bool IsMemo(const TExpToken& token) { return token.DataType == dtBlob && token.SubType == stMemo; }

bool IsNullConstant(const TExpToken& token) { return token.Kind == tkConstantValue && token.IsNull; }

// The right-operand set of "=" for the left operand's type; none when the
// right operand is not checked.
std::optional<TExpTypeSet> EqualRightSet(const TExpToken& left, const TExpToken& right) {
  const uint8_t t = left.DataType;
  if (t == dtString || IsMemo(left)) return right.DataType == dtString ? kString : kTextRight;
  // A BLOB that is not a memo has no comparable partner, so only an untyped operand gets past this
  // set, and only where the caller allows untyped ones.
  if (t == dtBlob) return kNothing;
  if (In(t, {2, 11})) return kDateOrTimestamp;
  if (t == dtBoolean) return kBooleanRight;
  if (In(t, {5, 6, 12, 18})) return kIntegerRight;
  if (In(t, {7, 8})) return kNumeric;
  if (In(t, {9, 15})) return kBytes;
  if (t == dtTime) return kTime;
  // The types in kEqualLeft are handled above, so a left operand that passed that check arrives
  // here only when it is untyped. There is then nothing to compare the right operand with.
  return std::nullopt;
}

// Bytes of a value of a result type other than a string or bytes (0 for an
// untyped result).
int32_t ResultSize(uint8_t type) { return ExpressionValueSize(type, 0, 0); }

// Leaving out scale resets it to 0, so a scale the token had before does not survive a call with
// four arguments.
void SetType(TExpToken& token, uint8_t type, uint8_t subType, int32_t size, uint8_t scale = 0) {
  token.DataType = type;
  token.SubType = subType;
  token.SetDataSize(size);
  token.Scale = scale;
}

void CopyType(TExpToken& token, const TExpToken& from) {
  SetType(token, from.DataType, from.SubType, from.DataSize, from.Scale);
}

// SUM, RUNSUM and AVG: small integers widen to Integer, Integer to LargeInt.
void SetWidenedType(TExpToken& token, const TExpToken& argument) {
  // An untyped argument, such as a NULL, is typed as Float. LargeInt falls to the default and
  // keeps its type, as do Float and BCD with their subtype and scale.
  switch (argument.DataType) {
    case dtUnknown: SetType(token, dtFloat, 0, 8); break;
    case dtSmallInt: case dtWord: SetType(token, dtInteger, 0, 4); break;
    case dtInteger: SetType(token, dtLargeInt, 0, 8); break;
    default: CopyType(token, argument);
  }
}

struct TTypeName {
  uint8_t Type;
  int SubType;  // -1: any
  const char* Name;
};

// The order of the rows is the order of the names in error messages. A row with subtype -1 is
// listed when the type bit alone is set; the others need their subtype in the set too.
const TTypeName kTypeNames[] = {
    {1, 31, "FixedChar"}, {1, 50, "GUID"},     {1, 0, "String"},      {9, -1, "Bytes"},
    {15, -1, "VarBytes"}, {4, -1, "Boolean"},  {5, -1, "SmallInt"},   {12, -1, "Word"},
    {6, 29, "AutoInc"},   {6, 0, "Integer"},   {18, -1, "LargeInt"},  {7, 21, "Currency"},
    {7, 0, "Float"},      {8, -1, "BCD"},      {2, -1, "Date"},       {10, -1, "Time"},
    {11, -1, "Timestamp"}, {3, 22, "Memo"},    {3, 26, "Graphic"},    {3, 0, "BLOB"},
};

// Indexed by token kind, so a new kind needs its entry at the matching position. A nullptr entry
// marks a kind that RaiseKindExpected leaves out of its list.
const char* const kKindNames[] = {nullptr,         "unary operator",  "binary operator",
                                  "compare operator", "extended binary operator", "column name",
                                  "constant value", nullptr,          "function name"};

const char* const kLengthError = "Length argument must be greater than 0 and less than or equal to 512";
const char* const kScaleError =
    "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0";

}  // namespace

bool TExpTypeSet::Contains(uint8_t type, uint8_t subType) const {
  // The range tests here and on the subtype below come before the shifts, since shifting by the
  // width of the mask or more is undefined in C++.
  if (type >= 32 || !(Types & (1u << type))) return false;
  if (AnySubType) return true;
  // A WIDECHAR string (a CAST target and a field type) counts as a plain string.
  if (type == dtString && subType == stWideChar) subType = 0;
  return subType < 64 && (SubTypes & (uint64_t(1) << subType));
}

TExpressionVerifier::TExpressionVerifier(TSafeObject* owner, TExpSqlServices* sqlServices)
    : fOwner(owner), fSqlServices(sqlServices) {}

// callbackOwner is not used by the verifier itself; it is handed back as the first argument of
// every callback call.
void TExpressionVerifier::SetColumnCallback(void* callbackOwner, TExpColumnCallback callback) {
  fCallbackOwner = callbackOwner;
  fColumnCallback = std::move(callback);
}

void TExpressionVerifier::Verify(TExpToken* root, bool makeConditions, bool allowUntyped) {
  fMakeConditions = makeConditions;
  fAllowUntyped = allowUntyped;
  // The depth is measured before the walk because VerifyToken calls itself for every level; the
  // limit keeps the recursion, and with it the stack use, bounded. The error is placed at the root
  // token.
  if (ExpTokenTreeDepth(root) > kMaxExpTokenTreeDepth)
    RaiseAt(root->Line, root->Column, "Invalid expression " + root->Text + " found ");
  VerifyToken(root, nullptr);
}

// ---- errors

std::string TExpressionVerifier::TypeListText(const TExpTypeSet& set) {
  // NULL always leads the list. kDateOrTimestamp gives "NULL, Date, or Timestamp", while kTime
  // gives "NULL, Time", as one appended name gets no "or".
  std::string list = "NULL";
  int appended = 0;
  for (const TTypeName& name : kTypeNames) {
    const bool inSet = name.SubType < 0 ? (name.Type < 32 && (set.Types & (1u << name.Type)))
                                        : set.Contains(name.Type, static_cast<uint8_t>(name.SubType));
    if (!inSet) continue;
    list += ", ";
    list += name.Name;
    ++appended;
  }
  if (appended > 1) {
    // The last blank is the one before the final name only because no entry of kTypeNames contains
    // a blank; a name with one would be split here.
    const size_t blank = list.rfind(' ');
    list.replace(blank, 1, " or ");
  }
  return list;
}

void TExpressionVerifier::RaiseAt(int32_t line, int32_t column, const std::string& message) const {
  RaiseExpressionError(Engine, ErrorCode, TableName, DatabaseName, message + " in " + Description, line,
                       column);
}

void TExpressionVerifier::RaiseTokenError(const TExpToken& token, const std::string& message) const {
  // The position comes from the token LastPositionedToken returns, which need not be the token
  // passed in, whereas RaiseExpectedText uses the token's own line and column.
  const TExpToken* at = LastPositionedToken(&token);
  RaiseAt(at->Line, at->Column, message);
}

void TExpressionVerifier::RaiseExpectedText(const TExpToken& token, const std::string& what) const {
  RaiseAt(token.Line, token.Column, "Expected " + what + " but instead found " + token.Text);
}

void TExpressionVerifier::RaiseTypeExpected(const TExpToken& token, const TExpTypeSet& set) const {
  RaiseExpectedText(token, TypeListText(set) + " expression");
}

// kinds is a mask with bit 1 << kind for each accepted kind. The first loop counts the printable
// names so that the second knows which one is last: column name and constant value together give
// "column name, or constant value".
void TExpressionVerifier::RaiseKindExpected(const TExpToken& token, uint32_t kinds) const {
  std::string list;
  int count = 0;
  for (uint32_t kind = 1; kind <= 8; ++kind)
    if ((kinds & (1u << kind)) && kKindNames[kind]) ++count;
  int written = 0;
  for (uint32_t kind = 1; kind <= 8; ++kind) {
    if (!(kinds & (1u << kind)) || !kKindNames[kind]) continue;
    if (written > 0) list += count > 1 && written == count - 1 ? ", or " : ", ";
    list += kKindNames[kind];
    ++written;
  }
  RaiseExpectedText(token, list);
}

void TExpressionVerifier::RequireColumn(const TExpToken& token) const {
  if (token.Kind != tkColumnName) RaiseKindExpected(token, 1u << tkColumnName);
}

void TExpressionVerifier::RequireConstant(const TExpToken& token) const {
  if (token.Kind != tkConstantValue) RaiseKindExpected(token, 1u << tkConstantValue);
}

void TExpressionVerifier::RequireColumnOrConstant(const TExpToken& token) const {
  if (token.Kind != tkColumnName && token.Kind != tkConstantValue)
    RaiseKindExpected(token, (1u << tkColumnName) | (1u << tkConstantValue));
}

// ---- checks

void TExpressionVerifier::Check(const TExpToken& token, const TExpTypeSet& set,
                                bool allowUntyped) const {
  // An untyped token is accepted before the set is looked at, so the caller's flag alone decides
  // whether an operand without a type may pass.
  if (allowUntyped && token.DataType == dtUnknown) return;
  if (!set.Contains(token.DataType, token.SubType)) RaiseTypeExpected(token, set);
}

void TExpressionVerifier::CheckStringOrMemo(const TExpToken& token) const {
  // The set follows the token's own type, because a single set of both types would also let a
  // plain BLOB through. Anything that is neither string nor memo fails against kMemo.
  Check(token, token.DataType == dtString ? kString : kMemo, fAllowUntyped);
}
void TExpressionVerifier::CheckBlob(const TExpToken& token) const { Check(token, kBlob, fAllowUntyped); }
void TExpressionVerifier::CheckOrderable(const TExpToken& token) const {
  Check(token, kOrderable, fAllowUntyped);
}
void TExpressionVerifier::CheckCondition(const TExpToken& token) const {
  Check(token, kCondition, fAllowUntyped);
}
void TExpressionVerifier::CheckNumeric(const TExpToken& token) const {
  Check(token, kNumeric, fAllowUntyped);
}
void TExpressionVerifier::CheckAverageable(const TExpToken& token) const {
  Check(token, kAverageable, fAllowUntyped);
}
void TExpressionVerifier::CheckInteger(const TExpToken& token) const {
  Check(token, kInteger, fAllowUntyped);
}
void TExpressionVerifier::CheckDateTime(const TExpToken& token) const {
  Check(token, kDateTime, fAllowUntyped);
}

void TExpressionVerifier::CheckUnaryOperand(uint8_t code, const TExpToken& operand) const {
  // NOT demands a Boolean. An integer column below NOT still passes when fMakeConditions is set,
  // since the walk has by then rewritten it to a comparison with TRUE.
  Check(operand, code == opNot ? kBoolean : kNumeric, fAllowUntyped);
}

// Checks the left operand against what the operator accepts, then derives from its type what the
// right one may be. If rightSet stays empty, as with an untyped left operand, the right one is not
// checked. The sets have to agree with LookupResultType: a pair let through here without a rule
// there would leave the operator untyped.
void TExpressionVerifier::CheckBinaryOperands(uint8_t code, const TExpToken& left,
                                              const TExpToken& right) const {
  const uint8_t t = left.DataType;
  std::optional<TExpTypeSet> rightSet;
  switch (code) {
    case opEqual:
    case opNotEqual:
      Check(left, kEqualLeft, fAllowUntyped);
      rightSet = EqualRightSet(left, right);
      break;
    case opLess:
    case opGreater:
    case opLessOrEqual:
    case opGreaterOrEqual:
      Check(left, kOrderLeft, fAllowUntyped);
      if (In(t, {1, 3}))
        rightSet = EqualRightSet(left, right);
      else if (In(t, {2, 11}))
        rightSet = kDateOrTimestamp;
      else if (In(t, {5, 6, 7, 8, 12, 18}))
        rightSet = kNumeric;
      else if (t == dtTime)
        rightSet = kTime;
      break;
    case opAnd:
    case opOr:
      // Integer columns and constants below AND or OR arrive here as Boolean comparisons if
      // fMakeConditions was set; otherwise they are refused.
      Check(left, kBoolean, fAllowUntyped);
      if (t == dtBoolean) rightSet = kBoolean;
      break;
    case opAdd:
      Check(left, kAddLeft, fAllowUntyped);
      // Only whole numbers can be added to a date, time or timestamp. The reverse order, a whole
      // number plus a date, is covered by the integer branch below.
      if (In(t, {2, 10, 11}))
        rightSet = kInteger;
      else if (In(t, {1, 3}))
        rightSet = EqualRightSet(left, right);
      else if (In(t, {5, 6, 12, 18}))
        rightSet = Set({2, 5, 6, 7, 8, 10, 11, 12, 18}, {0, 21, 29});
      else if (In(t, {7, 8}))
        rightSet = kNumeric;
      break;
    case opSubtract:
      Check(left, kSubtractLeft, fAllowUntyped);
      // Date minus date is allowed beside date minus a whole number; LookupResultType types the
      // first as Integer and the second as Date.
      if (t == dtDate)
        rightSet = Set({2, 5, 6, 12, 18}, {0, 29});
      else if (In(t, {5, 6, 7, 8, 12, 18}))
        rightSet = kNumeric;
      else if (t == dtTime)
        rightSet = Set({5, 6, 10, 12, 18}, {0, 29});
      else if (t == dtTimestamp)
        rightSet = Set({2, 5, 6, 10, 11, 12, 18}, {0, 29});
      break;
    case opMultiply:
    case opDivide:
      Check(left, kNumeric, fAllowUntyped);
      if (t != dtUnknown) rightSet = kNumeric;
      break;
    case fnMod:
      Check(left, kInteger, fAllowUntyped);
      if (t != dtUnknown) rightSet = kInteger;
      break;
    default:
      return;
  }
  if (rightSet) Check(right, *rightSet, fAllowUntyped);
}

// Tests whether value can stand where target's type is expected, by the rules of "=" except that a
// plain BLOB or graphic target accepts other BLOBs. allowUntyped is a parameter because
// ResolveCommonType must let NULL arguments through whatever mode Verify was called with.
void TExpressionVerifier::CheckCompatible(const TExpToken& target, const TExpToken& value,
                                          bool allowUntyped) const {
  Check(target, kEqualLeft, allowUntyped);
  if (target.DataType == dtUnknown) return;
  if (target.DataType == dtBlob && target.SubType != stMemo) {
    Check(value, kBlob, allowUntyped);
  } else if (IsMemo(target)) {
    Check(value, value.DataType == dtString ? kString : kMemo, allowUntyped);
  } else if (std::optional<TExpTypeSet> set = EqualRightSet(target, value)) {
    Check(value, *set, allowUntyped);
  }
}

void TExpressionVerifier::CheckCastable(const TExpToken& value, const TExpToken& cast) const {
  // The target of a cast must have a type, even when fAllowUntyped is set.
  Check(cast, kCastTarget, false);
  TExpTypeSet set;
  switch (cast.DataType) {
    case dtDate: set = Set({1, 2, 9, 11, 15}, {0, 31}); break;
    case dtBoolean: case dtSmallInt: case dtInteger: case dtFloat: case dtBCD: case dtWord:
    case dtLargeInt:
      set = Set({1, 4, 5, 6, 7, 8, 9, 12, 15, 18}, {0, 21, 29, 31});
      break;
    case dtTime: set = Set({1, 9, 10, 11, 15}, {0, 31}); break;
    case dtTimestamp: set = Set({1, 2, 9, 10, 11, 15}, {0, 31}); break;
    // Casts to strings, BLOBs and bytes put no condition on the type of the source.
    default: return;
  }
  Check(value, set, fAllowUntyped);
}

// Reads the cast's arguments by position: 0 is the source, 1 the length or precision, 2 the scale.
// The target type must already be in the token, as it selects the rule, and the source must
// already be verified, as its DataSize is used when no length is given.
void TExpressionVerifier::SetCastSize(TExpToken& token) const {
  const TExpToken* source = token.GetArgument(0);
  const TExpToken* length = token.GetArgument(1);
  const TExpToken* scale = token.GetArgument(2);
  auto lengthValue = [&]() -> int64_t {
    CheckInteger(*length);
    return ValueAsInteger(length->DataType, length->Value);
  };
  auto raiseLength = [&]() {
    // Without a length argument the limit can still be broken by the size taken from the source,
    // so the error then points at the cast itself.
    const TExpToken& at = length ? *length : token;
    RaiseAt(at.Line, at.Column, kLengthError);
  };
  switch (token.DataType) {
    case dtString: {
      if (token.SubType == stGuid) {
        token.SetDataSize(kGuidTextSize);
      } else if (length) {
        const int64_t n = lengthValue();
        // A WIDECHAR length counts double against the limit: 20 is tested as 40. DataSize becomes
        // the length plus one in both cases, here 21.
        const int64_t counted = token.SubType == stWideChar ? 2 * n : n;
        if (counted < 1 || counted > kMaxStringLength) raiseLength();
        token.SetDataSize(static_cast<int32_t>(n + 1));
      } else {
        token.SetDataSize(source ? source->DataSize : 10);
      }
      token.Scale = 0;
      break;
    }
    case dtBlob:
      token.SetDataSize(source ? source->DataSize : 8);
      token.Scale = 0;
      break;
    case dtBCD:
      token.SetDataSize(kBcdSize);
      // Scale is read only when precision and scale are both given; otherwise the token keeps the
      // scale it came with. Precision is tested for presence, its value is not used.
      if (length && scale) {
        CheckInteger(*scale);
        const int32_t places = ValueAsInteger(scale->DataType, scale->Value);
        if (places < 0 || places > 4) RaiseAt(scale->Line, scale->Column, kScaleError);
        token.Scale = static_cast<uint8_t>(places);
      }
      break;
    case dtBytes:
    case dtVarBytes: {
      // Bytes have no end byte, so the size is the length itself: 20 gives 20, where a string gets
      // 21. A size taken over from the source goes through the same range check.
      const int64_t n = length ? lengthValue() : source ? source->DataSize : 10;
      if (n < 1 || n > kMaxBytesLength) raiseLength();
      token.SetDataSize(static_cast<int32_t>(n));
      token.Scale = 0;
      break;
    }
    default:
      token.SetDataSize(ResultSize(token.DataType));
      token.Scale = 0;
  }
}

// ---- result types

uint8_t TExpressionVerifier::UnaryResultType(uint8_t code, uint8_t operandType) {
  return code == opNot ? uint8_t(dtBoolean) : operandType;
}

uint8_t TExpressionVerifier::UnarySubType(uint8_t code, uint8_t operandSubType) {
  return code == opNot ? uint8_t(0) : operandSubType;
}

namespace {

// Returns 0 where the table has no rule for this order of operands. Whole numbers of 32 bits or
// less combine to Integer, so SmallInt plus Word is Integer, and LargeInt wins over them. Division
// of whole numbers gives Float. BCD stays BCD with whole numbers but turns to Float beside a
// Float.
uint8_t LookupResultType(uint8_t code, uint8_t l, uint8_t r) {
  switch (code) {
    case opEqual: case opNotEqual: case opLess: case opGreater: case opLessOrEqual:
    case opGreaterOrEqual: case opAnd: case opOr:
      return dtBoolean;
    default:
      break;
  }
  const bool add = code == opAdd, sub = code == opSubtract, mul = code == opMultiply,
             div = code == opDivide, mod = code == fnMod;
  if (add) {
    if (l == dtString) return r == dtString ? dtString : r == dtBlob ? dtBlob : 0;
    if (l == dtBlob) return In(r, {1, 3}) ? dtBlob : 0;
    if (In(l, {2, 10, 11})) return In(r, {5, 6, 12, 18}) ? l : 0;
    if (In(l, {5, 6, 12, 18})) {
      if (r == dtDate) return dtDate;
      if (In(r, {5, 6, 12})) return l == dtLargeInt ? dtLargeInt : dtInteger;
      if (In(r, {7, 8, 10, 11, 18})) return r;
      return 0;
    }
  }
  if ((add || sub || mul) && l == dtFloat) return In(r, {5, 6, 7, 8, 12, 18}) ? dtFloat : 0;
  if ((add || sub || mul || div) && l == dtBCD) {
    if (In(r, {5, 6, 8, 12, 18})) return dtBCD;
    return r == dtFloat ? dtFloat : 0;
  }
  if (sub) {
    if (l == dtDate) return r == dtDate ? dtInteger : In(r, {5, 6, 12, 18}) ? dtDate : 0;
    if (l == dtTime) return In(r, {5, 6, 12, 18}) ? dtTime : r == dtTime ? dtInteger : 0;
    if (l == dtTimestamp) return In(r, {2, 10, 11}) ? dtFloat : In(r, {5, 6, 12, 18}) ? dtTimestamp : 0;
  }
  if (sub || mul) {
    if (In(l, {5, 6, 12})) {
      if (In(r, {5, 6, 12})) return dtInteger;
      if (In(r, {7, 8, 18})) return r;
      return 0;
    }
    if (l == dtLargeInt) {
      if (In(r, {5, 6, 12, 18})) return dtLargeInt;
      if (In(r, {7, 8})) return r;
      return 0;
    }
  }
  if (div) {
    if (In(l, {5, 6, 12, 18})) return In(r, {5, 6, 7, 12, 18}) ? dtFloat : r == dtBCD ? dtBCD : 0;
    if (l == dtFloat) return In(r, {5, 6, 7, 8, 12, 18}) ? dtFloat : 0;
  }
  if (mod) {
    if (In(l, {5, 6, 12})) return In(r, {5, 6, 12}) ? dtInteger : r == dtLargeInt ? dtLargeInt : 0;
    if (l == dtLargeInt) return In(r, {5, 6, 12, 18}) ? dtLargeInt : 0;
  }
  return 0;
}

}  // namespace

// Tries the operands in the given order first, since subtraction and division depend on it, and
// swapped only if that finds nothing. This is a lookup and not a check: Integer minus Timestamp
// would come out as Timestamp through the swap. Callers must check the operands first; 0 from both
// orders leaves the result untyped.
uint8_t TExpressionVerifier::BinaryResultType(uint8_t code, uint8_t leftType, uint8_t rightType) {
  const uint8_t result = LookupResultType(code, leftType, rightType);
  return result != 0 ? result : LookupResultType(code, rightType, leftType);
}

uint8_t TExpressionVerifier::BinarySubType(uint8_t code, const TExpToken& left,
                                           const TExpToken& right) {
  // Text joined with a BLOB is a memo. Two strings fall through to 0, so joining FixedChar or GUID
  // values gives a plain string.
  if (code == opAdd &&
      ((left.DataType == dtString && right.DataType == dtBlob) || left.DataType == dtBlob))
    return stMemo;
  if (In(code, {opAdd, opSubtract, opMultiply, opDivide}) &&
      (left.SubType == stCurrency || right.SubType == stCurrency) &&
      In(right.DataType, {5, 6, 7, 8, 12, 18}))
    return stCurrency;
  return 0;
}

// ---- the walk

void TExpressionVerifier::VerifyToken(TExpToken* token, TExpToken* parent) {
  if (!token) return;
  // Parent is set before the switch because MakeCondition, which runs inside it, reads Parent to
  // decide whether the token stands in a condition.
  token->Parent = parent;
  switch (token->Kind) {
    case tkUnaryOperator: VerifyUnary(*token); break;
    case tkBinaryOperator: VerifyBinary(*token); break;
    case tkExtendedOperator: VerifyExtended(*token); break;
    case tkColumnName:
      // The star column stands for no single column and is not resolved. Without a callback,
      // columns keep the type they came with; a callback returning false raises the column name
      // error. MakeCondition follows because it needs the resolved type.
      if (token->ColumnName != "*" && fColumnCallback &&
          !fColumnCallback(fCallbackOwner, *token))
        RaiseKindExpected(*token, 1u << tkColumnName);
      MakeCondition(*token);
      break;
    case tkConstantValue: MakeCondition(*token); break;
    case tkFunctionName: VerifyFunction(*token); break;
    default: break;
  }
}

void TExpressionVerifier::VerifyUnary(TExpToken& token) {
  VerifyToken(token.Left, &token);
  // A missing operand leaves the token's type as it was.
  if (!token.Left) return;
  const TExpToken& operand = *token.Left;
  CheckUnaryOperand(token.Code, operand);
  token.DataType = UnaryResultType(token.Code, operand.DataType);
  token.SubType = UnarySubType(token.Code, operand.SubType);
  token.SetDataSize(token.Code == opNot ? 2 : operand.DataSize);
  token.Scale = operand.Scale;
}

void TExpressionVerifier::VerifyBinary(TExpToken& token) {
  VerifyToken(token.Left, &token);
  VerifyToken(token.Right, &token);
  if (!token.Left || !token.Right) return;
  // Taking references after the walk is fine even if an operand was rewritten, because
  // MakeCondition changes a token in place and keeps its address.
  TExpToken& left = *token.Left;
  TExpToken& right = *token.Right;
  // Runs both ways and before the check, so that a date column compared with a text constant is
  // checked as date against date, whichever side the constant is on.
  CoerceDateConstant(left, right);
  CoerceDateConstant(right, left);
  if (token.Code == opAdd) {
    if (In(left.DataType, {1, 3})) TypeNullConstantAsText(right);
    if (In(right.DataType, {1, 3})) TypeNullConstantAsText(left);
  }
  CheckBinaryOperands(token.Code, left, right);
  token.DataType = BinaryResultType(token.Code, left.DataType, right.DataType);
  token.SubType = BinarySubType(token.Code, left, right);
  if (token.Code == opAdd && In(left.DataType, {1, 3}) && In(right.DataType, {1, 3})) {
    // Each DataSize includes one end byte and the joined text needs just one: sizes 11 and 6 give
    // 16. This branch comes first because string plus memo has a BLOB result, whose size must also
    // follow the two texts.
    token.SetDataSize(left.DataSize + right.DataSize - 1);
    token.Scale = 0;
  } else if (token.DataType == dtString) {
    token.SetDataSize(std::max(left.DataSize, right.DataSize));
    token.Scale = 0;
  } else {
    token.SetDataSize(ResultSize(token.DataType));
    token.Scale = token.DataType == dtBCD ? std::max(left.Scale, right.Scale) : 0;
  }
}

void TExpressionVerifier::VerifyExtended(TExpToken& token) {
  switch (token.Code) {
    case opLike:
    case opNotLike:
      for (size_t i = 0; i < 3 && i < token.Arguments.size(); ++i) {
        VerifyToken(token.Arguments[i], &token);
        if (token.Arguments[i]) CheckStringOrMemo(*token.Arguments[i]);
      }
      break;
    // The value in argument 0 is checked against every other argument by the rules of "=". With no
    // further arguments only the value is verified.
    default: {
      TExpToken* value = token.GetArgument(0);
      VerifyToken(value, &token);
      for (size_t i = 1; i < token.Arguments.size(); ++i) {
        TExpToken* member = token.Arguments[i];
        VerifyToken(member, &token);
        if (!value || !member) continue;
        // Coercion runs inside the loop, so members affect later ones: if the value is a text
        // constant and the first member a date column, the value becomes a date, and text
        // constants after it are then read as dates too.
        CoerceDateConstant(*value, *member);
        CoerceDateConstant(*member, *value);
        CheckBinaryOperands(opEqual, *value, *member);
      }
    }
  }
  SetType(token, dtBoolean, 0, 2);
}

// Gives the string constant b the date, time or timestamp type of a, converting its value in
// place; any other pair is left alone. Text that cannot be read as that type raises an error at b.
// A second call with the operands exchanged changes nothing, as neither is a string any more.
void TExpressionVerifier::CoerceDateConstant(const TExpToken& a, TExpToken& b) const {
  if (!In(a.DataType, {2, 10, 11}) || b.Kind != tkConstantValue || b.DataType != dtString) return;
  // An empty string constant is NULL: it takes the type without a text to read.
  if (!b.IsNull && !TextToDateTimeInPlace(b.Value, a.DataType)) RaiseTypeExpected(b, kDateTime);
  // The value is cleared before SetDataSize, while DataSize still describes the old text.
  if (b.IsNull && b.DataSize > 0) std::memset(b.Value, 0, static_cast<size_t>(b.DataSize));
  b.DataType = a.DataType;
  b.SetDataSize(a.DataSize);
  b.Scale = a.Scale;
}

// Rewrites a bare Boolean or whole-number token standing as a condition into "token = TRUE":
// Active AND Qty > 3 becomes (Active = TRUE) AND Qty > 3. It applies at the root and directly
// below NOT, AND and OR. The token itself becomes the "=" and a copy becomes its left operand, so
// pointers held by the parent stay valid.
void TExpressionVerifier::MakeCondition(TExpToken& token) {
  if (!fMakeConditions || !In(token.DataType, {4, 5, 6, 12, 18})) return;
  // The parent is matched by Code alone, without its Kind, so operator and function codes have to
  // stay distinct.
  if (token.Parent && !In(token.Parent->Code, {opNot, opAnd, opOr})) return;
  TExpTokenTreePtr right(new TExpToken);
  TExpToken* copy = new TExpToken;
  copy->Assign(token);
  copy->Line = token.Line;
  copy->Column = token.Column;
  copy->Parent = &token;
  // The copy is now the node above these children, so their Parent must name it and not the token
  // that became the comparison.
  if (copy->Left) copy->Left->Parent = copy;
  if (copy->Right) copy->Right->Parent = copy;
  for (TExpToken* argument : copy->Arguments)
    if (argument) argument->Parent = copy;

  right->Kind = tkConstantValue;
  right->Text = "TRUE";
  right->SetBooleanValue(true);
  right->Line = token.Line;
  right->Column = token.Column;
  right->Query = token.Query;
  right->Parent = &token;

  // From here the token is an operator. Everything tying it to a column or function is cleared, or
  // later readers would still find a field number or source table on the "=".
  token.Arguments.clear();
  token.Kind = tkBinaryOperator;
  token.Code = opEqual;
  token.Text = "=";
  token.ColumnName.clear();
  token.Qualifier.clear();
  token.FieldNumber = 0;
  token.SourceTable = nullptr;
  token.IsNull = false;
  token.Scale = 0;
  token.SetBooleanValue(false);
  token.Left = copy;
  token.Right = right.release();
}

// Gives token a type that fits its arguments from index first on; IF and IFNULL pass 1 to leave
// out their leading argument. Missing arguments are skipped, and if all that remain are NULL an
// error is raised at the first of them.
void TExpressionVerifier::ResolveCommonType(const char* name, TExpToken& token, size_t first) {
  std::vector<TExpToken*> arguments;
  for (size_t i = first; i < token.Arguments.size(); ++i)
    if (token.Arguments[i]) arguments.push_back(token.Arguments[i]);
  if (arguments.empty()) return;
  bool allNull = true;
  for (const TExpToken* argument : arguments) allNull = allNull && argument->IsNull;
  if (allNull)
    RaiseAt(arguments[0]->Line, arguments[0]->Column,
            std::string("At least one of the ") + name + " expression " +
                "arguments must be a non-NULL value");
  // Arguments are compared with their neighbour, not with all the others, and untyped ones are
  // accepted so that a NULL may stand between typed values.
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    CoerceDateConstant(*arguments[i], *arguments[i + 1]);
    CoerceDateConstant(*arguments[i + 1], *arguments[i]);
    CheckCompatible(*arguments[i], *arguments[i + 1], true);
  }
  const TExpToken* chosen = arguments[0];
  // The comparisons are strict, so on equal size and scale the earlier argument decides: string
  // sizes 11, 21 and 21 give the type of the second.
  for (const TExpToken* argument : arguments)
    if (argument->DataSize > chosen->DataSize || argument->Scale > chosen->Scale) chosen = argument;
  CopyType(token, *chosen);
}

// Arguments are verified first, then the case for the function checks them and sets the result
// type. Where MakeCondition is called it has to be the last step, since it turns token into a "="
// operator and a type set afterwards would land on the comparison.
void TExpressionVerifier::VerifyFunction(TExpToken& token) {
  const uint8_t code = token.Code;
  // The third argument of NULLIF is a work constant that the NULLIF case below builds itself, so
  // it is not walked when the tree is verified again.
  const size_t verified = code == fnNullIf ? std::min<size_t>(2, token.Arguments.size())
                                           : token.Arguments.size();
  for (size_t i = 0; i < verified; ++i) VerifyToken(token.Arguments[i], &token);
  TExpToken* a0 = token.GetArgument(0);
  TExpToken* a1 = token.GetArgument(1);
  TExpToken* a2 = token.GetArgument(2);
  // Missing arguments are null and are skipped, so optional ones need no test of their own in the
  // cases.
  auto check = [](TExpToken* argument, auto&& test) {
    if (argument) test(*argument);
  };
  auto stringOrMemo = [&](const TExpToken& t) { CheckStringOrMemo(t); };
  auto numeric = [&](const TExpToken& t) { CheckNumeric(t); };
  auto integer = [&](const TExpToken& t) { CheckInteger(t); };

  switch (code) {
    case fnCount:
      SetType(token, dtInteger, 0, 4);
      break;
    case fnMin:
    case fnMax:
      check(a0, [&](const TExpToken& t) { CheckOrderable(t); });
      if (!a0 || a0->DataType == dtUnknown)
        SetType(token, dtFloat, 0, 8);
      else
        SetType(token, a0->DataType, a0->SubType == stAutoInc ? 0 : a0->SubType, a0->DataSize,
                a0->Scale);
      break;
    case fnAvg:
      check(a0, [&](const TExpToken& t) { CheckAverageable(t); });
      if (a0) SetWidenedType(token, *a0);
      break;
    case fnStdDev:
      check(a0, numeric);
      SetType(token, dtFloat, 0, 8);
      break;
    case fnSum:
    case fnRunSum:
      check(a0, numeric);
      if (a0) SetWidenedType(token, *a0);
      break;
    case fnUpper:
    case fnLower:
    case fnSubstring:
      check(a0, stringOrMemo);
      if (code == fnSubstring) {
        check(a1, integer);
        check(a2, integer);
      }
      if (a0)
        SetType(token, a0->DataType, a0->DataType == dtBlob ? uint8_t(stMemo) : a0->SubType,
                a0->DataSize);
      break;
    case fnReplace:
      check(a0, stringOrMemo);
      check(a1, stringOrMemo);
      check(a2, stringOrMemo);
      // The result takes its type and size from the third argument, not from the first. The TRIM
      // functions likewise use their second argument.
      if (a2) SetType(token, a2->DataType, a2->SubType, a2->DataSize);
      break;
    case fnPosition:
    case fnOccurs:
    case fnLength:
      check(a0, stringOrMemo);
      if (code != fnLength) check(a1, stringOrMemo);
      SetType(token, dtInteger, 0, 4);
      break;
    case fnTrimLeading:
    case fnTrimTrailing:
    case fnTrimBoth:
      check(a0, stringOrMemo);
      check(a1, stringOrMemo);
      if (a1) SetType(token, a1->DataType, a1->SubType, a1->DataSize);
      break;
    case fnLeft:
    case fnRight:
    case fnRepeat:
      check(a0, stringOrMemo);
      check(a1, integer);
      if (a0) {
        SetType(token, a0->DataType, a0->SubType, a0->DataSize);
        if (code == fnRepeat && a1 && a1->Kind == tkConstantValue) {
          // A count below 2 still gives one copy.
          const int64_t count = std::max<int64_t>(1, ValueAsInteger(a1->DataType, a1->Value));
          // One end byte is counted once for all copies: DataSize 4 repeated 3 times gives 3 * 3 +
          // 1 = 10. The 64-bit product is capped to fit DataSize. A count that is not a constant
          // leaves the size of a single copy.
          const int64_t size = int64_t(a0->DataSize - 1) * count + 1;
          token.SetDataSize(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
        }
      }
      break;
    case fnConcat:
      check(a0, stringOrMemo);
      check(a1, stringOrMemo);
      if (a0 && a1)
        SetType(token, BinaryResultType(opAdd, a0->DataType, a1->DataType),
                BinarySubType(opAdd, *a0, *a1), a0->DataSize + a1->DataSize - 1);
      break;
    case fnCast:
      // A NULL constant has no source type to convert, so it skips the check and can be cast to
      // whatever type the token carries.
      if (a0 && !IsNullConstant(*a0)) CheckCastable(*a0, token);
      SetCastSize(token);
      MakeCondition(token);
      break;
    case fnAbs:
    case fnRound:
    case fnTruncate:
      check(a0, numeric);
      if (code != fnAbs) check(a1, integer);
      if (a0) CopyType(token, *a0);
      break;
    case fnMod:
      check(a0, integer);
      check(a1, integer);
      if (a0 && a1) {
        const uint8_t type = BinaryResultType(fnMod, a0->DataType, a1->DataType);
        SetType(token, type, 0, ResultSize(type));
      }
      break;
    case fnATan2:
    case fnPower:
      check(a0, numeric);
      check(a1, numeric);
      SetType(token, dtFloat, 0, 8);
      break;
    case fnCeiling:
    case fnFloor:
      check(a0, numeric);
      SetType(token, dtLargeInt, 0, 8);
      break;
    case fnPi:
      SetType(token, dtFloat, 0, 8);
      break;
    case fnRand:
      check(a0, integer);
      SetType(token, dtFloat, 0, 8);
      break;
    case fnSign:
      check(a0, numeric);
      SetType(token, dtInteger, 0, 4);
      break;
    case fnTextSearch:
    case fnTextOccurs:
      check(a0, stringOrMemo);
      check(a1, stringOrMemo);
      if (a1) RequireColumn(*a1);
      if (code == fnTextSearch) {
        SetType(token, dtBoolean, 0, 2);
        MakeCondition(token);
      } else {
        SetType(token, dtInteger, 0, 4);
      }
      break;
    case fnLastAutoInc:
    case fnIdentCurrent:
      check(a0, stringOrMemo);
      if (a0) {
        // The name is read from the argument's value right here, during verification, so it must
        // be a constant. The source table is added only if the token has none, which keeps a
        // repeated verification from adding it twice.
        RequireConstant(*a0);
        if (!token.SourceTable && fSqlServices)
          token.SourceTable = fSqlServices->AddSourceTable(token.Query, a0->StringValue());
      }
      SetType(token, dtInteger, 0, 4);
      break;
    case fnCustom: {
      TExpFunctionInfo info;
      // A function that is not found leaves the token's type unchanged and raises nothing here.
      if (!FindExpCustomFunction(Engine, token.Text, info)) break;
      for (size_t i = 0; i < info.Arguments.size() && i < token.Arguments.size(); ++i) {
        TExpToken* argument = token.Arguments[i];
        if (!argument) continue;
        // A temporary token carries the declared parameter type so that CheckCompatible can
        // compare it with the argument; it takes the argument's position for errors. Arguments
        // beyond the declared ones are not checked.
        TExpToken work;
        work.DataType = info.Arguments[i].first;
        work.SubType = info.Arguments[i].second;
        work.Line = argument->Line;
        work.Column = argument->Column;
        CheckCompatible(work, *argument, fAllowUntyped);
      }
      token.DataType = info.DataType;
      token.SubType = info.SubType;
      MakeCondition(token);
      break;
    }
    case fnIf:
      check(a0, [&](const TExpToken& t) { CheckCondition(t); });
      ResolveCommonType("IF", token, 1);
      MakeCondition(token);
      break;
    case fnCoalesce:
      ResolveCommonType("COALESCE", token, 0);
      MakeCondition(token);
      break;
    case fnIfNull:
      ResolveCommonType("IFNULL", token, 1);
      MakeCondition(token);
      break;
    case fnNullIf: {
      // Frees the work constant left by an earlier verification. This and the resize must precede
      // ResolveCommonType, and the new constant must follow it, or its Boolean type would take
      // part in the common type. a2 may point to freed memory from here on.
      for (size_t i = 2; i < token.Arguments.size(); ++i) FreeExpTokenTree(token.Arguments[i]);
      token.Arguments.resize(std::min<size_t>(2, token.Arguments.size()));
      ResolveCommonType("NULLIF", token, 0);
      TExpToken* work = new TExpToken;
      work->Kind = tkConstantValue;
      work->SetBooleanValue(false);
      work->Parent = &token;
      token.SetArgument(2, work);
      MakeCondition(token);
      break;
    }
    case fnCase:
      // Argument 1 already has its type, because the walk above verified it before this case runs.
      if (a1) CopyType(token, *a1);
      break;
    case fnCaseWhen:
      for (TExpToken* condition : token.Arguments) check(condition, [&](const TExpToken& t) {
          CheckCondition(t);
        });
      break;
    case fnCaseThen:
      ResolveCommonType("CASE..THEN", token, 0);
      MakeCondition(token);
      break;
    default:
      // The range tests here and below depend on the function codes of a group being consecutive;
      // a code inserted between the two ends is typed by the same rule.
      if (code >= fnExtractYear && code <= fnExtractMSecond) {
        if (a0 && a0->Kind == tkConstantValue && a0->DataType == dtString) {
          // A date, time or timestamp written as text takes the type it reads as.
          const std::string text = a0->StringValue();
          uint8_t buffer[256 + 8] = {};
          bool typed = false;
          for (uint8_t type : {uint8_t(dtDate), uint8_t(dtTime), uint8_t(dtTimestamp)}) {
            // The text is copied again for each type because the conversion works in place and may
            // have changed the buffer. At most 255 bytes are taken, leaving room for the end byte.
            std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), 255));
            buffer[std::min<size_t>(text.size(), 255)] = 0;
            // Date is tried first, then time, then timestamp, and the first type that reads the
            // text wins. A NULL constant stops at the first round and becomes a zeroed Date.
            if (a0->IsNull || TextToDateTimeInPlace(buffer, type)) {
              if (a0->IsNull) std::memset(buffer, 0, sizeof buffer);
              a0->DataType = type;
              a0->SetDataSize(type == dtTimestamp ? 8 : 4);
              std::memcpy(a0->Value, buffer, 8);
              typed = true;
              break;
            }
          }
          if (!typed) RaiseTypeExpected(*a0, kDateTime);
        }
        check(a0, [&](const TExpToken& t) { CheckDateTime(t); });
        SetType(token, dtInteger, 0, 4);
      } else if (code >= fnYearsFromMSecs && code <= fnMSecsFromMSecs) {
        check(a0, numeric);
        SetType(token, dtInteger, 0, 4);
      } else if (code >= fnACos && code <= fnTan) {
        check(a0, numeric);
        SetType(token, dtFloat, 0, 8);
      }
  }
}

bool IsCaseFunction(const TExpToken* token) {
  return token && token->Kind == tkFunctionName && (token->Code == fnUpper || token->Code == fnLower);
}

// The column must be the direct and only argument: UPPER(Name) matches, UPPER(LOWER(Name)) does
// not.
bool IsCaseConvertedColumn(const TExpToken* token) {
  return IsCaseFunction(token) && token->Arguments.size() == 1 && token->Arguments[0] &&
         token->Arguments[0]->Kind == tkColumnName;
}

// A call that MakeCondition has rewritten no longer matches, as the token is then the "=" and the
// function its left operand.
bool IsTextSearchToken(const TExpToken* token) {
  return token && token->Kind == tkFunctionName && token->Code == fnTextSearch;
}
