#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataQuery;  // statement object of the SQL layer

// Kinds of expression tokens; the numbers are fixed.
enum TExpTokenKind : uint8_t {
  tkUnaryOperator = 1,
  tkBinaryOperator = 2,
  tkCompareOperator = 3,
  tkExtendedOperator = 4,
  tkColumnName = 5,
  tkConstantValue = 6,
  tkFunctionName = 8,
};

// Operator and function codes of a token (`Code`); the numbers are fixed.
enum TExpTokenCode : uint8_t {
  opEqual = 3,
  opNotEqual = 4,
  opGreater = 5,
  opLess = 6,
  opGreaterOrEqual = 7,
  opLessOrEqual = 8,
  opNot = 9,
  opAnd = 10,
  opOr = 11,
  opNegate = 15,
  opPlus = 16,
  opAdd = 17,
  opSubtract = 18,
  opMultiply = 19,
  opDivide = 20,
  fnSum = 21,
  fnRunSum = 22,
  fnCount = 23,
  fnMin = 24,
  fnMax = 25,
  fnAvg = 26,
  fnStdDev = 27,
  opLike = 28,
  opIn = 29,
  opInSelect = 30,
  fnUpper = 31,
  fnLower = 32,
  opBetween = 33,
  opNotBetween = 34,
  opNotLike = 35,
  opNotIn = 36,
  opNotInSelect = 37,
  fnSubstring = 38,
  fnReplace = 39,
  fnPosition = 40,
  fnOccurs = 41,
  fnTrimLeading = 42,
  fnTrimTrailing = 43,
  fnTrimBoth = 44,
  fnLength = 45,
  fnLeft = 46,
  fnRight = 47,
  fnRepeat = 48,
  fnConcat = 49,
  fnCast = 50,
  fnExtractYear = 51,
  fnExtractMonth = 52,
  fnExtractWeek = 53,
  fnExtractDay = 54,
  fnExtractDayOfWeek = 55,
  fnExtractDayOfYear = 56,
  fnExtractHour = 57,
  fnExtractMinute = 58,
  fnExtractSecond = 59,
  fnExtractMSecond = 60,
  fnYearsFromMSecs = 61,
  fnDaysFromMSecs = 62,
  fnHoursFromMSecs = 63,
  fnMinsFromMSecs = 64,
  fnSecsFromMSecs = 65,
  fnMSecsFromMSecs = 66,
  fnIf = 67,
  fnCoalesce = 68,
  fnIfNull = 69,
  fnAbs = 70,
  fnRound = 71,
  fnMod = 72,
  fnACos = 73,
  fnASin = 74,
  fnATan = 75,
  fnATan2 = 76,
  fnCeiling = 77,
  fnCos = 78,
  fnCot = 79,
  fnDegrees = 80,
  fnExp = 81,
  fnFloor = 82,
  fnLog = 83,
  fnLog10 = 84,
  fnPi = 85,
  fnPower = 86,
  fnRadians = 87,
  fnRand = 88,
  fnSign = 89,
  fnSin = 90,
  fnSqrt = 91,
  fnTan = 92,
  fnTruncate = 93,
  fnTextSearch = 94,
  fnTextOccurs = 95,
  fnLastAutoInc = 96,
  fnIdentCurrent = 97,
  fnCustom = 98,
  fnCurrentDate = 99,
  fnCurrentTime = 100,
  fnCurrentTimestamp = 101,
  fnCurrentGuid = 102,
  fnNullIf = 105,
  fnCase = 106,
  fnCaseWhen = 107,
  fnCaseThen = 108,
};

// What evaluation sees of a token's value: the value bytes, or for a memo
// (a long string or any BLOB) the text and its length.
struct TExpEvalValue {
  const uint8_t* Data;  // value bytes; the text of a memo
  uint32_t Length;      // DataSize bytes; the text length of a memo
};

// One node of an expression tree. The parser builds trees of these, the
// verifier types them, the evaluator computes them. A token owns its value
// buffer; the operand and argument tokens are freed as a tree by
// FreeExpTokenTree. Parent, Origin, SourceTable and Query are not owned.
class TExpToken {
public:
  TExpToken();
  ~TExpToken();
  TExpToken(const TExpToken&) = delete;
  TExpToken& operator=(const TExpToken&) = delete;

  uint32_t ValueCapacity = 0;  // bytes of the value buffer
  std::string Text;            // source text: literal, operator, function or column name
  uint8_t Kind = 0;            // TExpTokenKind
  uint8_t Code = 0;            // TExpTokenCode; 0 for columns and constants
  uint8_t OptimizeLevel = 0;   // filter optimiser: 0 none, 1 partial, 2 full
  int32_t OptimizeCount = 0;
  int64_t OptimizeCost = 0;
  int32_t Depth = 0;           // depth inside a chain of ANDs
  std::string ColumnName;      // "*" for the star column
  uint16_t FieldNumber = 0;    // 1-based resolved field; 0 unresolved
  std::string Qualifier;       // table or correlation name before the point
  void* SourceTable = nullptr; // source table of the SQL layer or a table cursor
  TDataQuery* Query = nullptr; // statement owning the expression; a sub-query's own
  uint8_t* Value = nullptr;    // value buffer, layout by DataType
  bool IsNull = false;
  bool ValueAltered = false;   // constant conversion clamped the value
  uint32_t LikePrefixLength = 0;
  bool CaseInsensitive = false;
  uint8_t DataType = 0;        // TEngineDataType; 0 untyped
  uint8_t SubType = 0;
  int32_t DataSize = 0;        // bytes of the value; declared length + 1 for strings
  uint8_t Scale = 0;           // decimal places of a BCD value
  int32_t Line = 0;            // 1-based position in the expression text
  int32_t Column = 0;
  TExpToken* Parent = nullptr;
  TExpToken* Left = nullptr;
  TExpToken* Right = nullptr;
  TExpToken* Origin = nullptr;
  std::vector<TExpToken*> Arguments;  // entries may be empty

  // 1-1024 holds the buffer at exactly 1024 bytes; more grows it (never
  // shrinks); 0 frees it. New bytes are zero.
  void ReserveValueBuffer(uint32_t size);
  // Stores size in DataSize, reserving the buffer for it, when it differs.
  void SetDataSize(int32_t size);
  // The argument at index, or none past the end.
  TExpToken* GetArgument(size_t index) const;
  // Stores token at index, growing the list with empty entries as needed.
  void SetArgument(size_t index, TExpToken* token);
  // Shallow copy of everything but Line, Column and Origin; operand and
  // argument tokens are shared, not copied.
  void Assign(const TExpToken& source);
  // Copies the value bytes, IsNull, ValueAltered, type, subtype, size, scale.
  void AssignValue(const TExpToken& source);

  // The evaluation view: a string longer than 512 characters and every BLOB
  // is handed over as a memo (dtBlob, stMemo, size 8, text and length).
  uint8_t GetEvalDataType() const;
  uint8_t GetEvalSubType() const;
  int32_t GetEvalDataSize() const;
  TExpEvalValue GetEvalValue() const;

  // Value helpers for the fixed-size layouts (little-endian).
  void SetStringValue(const std::string& text);  // DataSize := length + 1
  void SetBooleanValue(bool value);               // dtBoolean, size 2
  std::string StringValue() const;                // text up to the first zero byte
};

// True when the two tokens alone are alike (kind, code, names, type, size and,
// for constants, the value); operands and arguments are not compared.
bool SameExpToken(const TExpToken& a, const TExpToken& b);
