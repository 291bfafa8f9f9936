#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tableengine/storage/ExpToken.h"

class TDataEngine;
class TExpSqlServices;
class TSafeObject;

// A set of data types and a set of subtypes that a token must both match.
struct TExpTypeSet {
  uint32_t Types = 0;      // bit n: data type n
  uint64_t SubTypes = 0;   // bit n: subtype n
  bool AnySubType = false;

  bool Contains(uint8_t type, uint8_t subType) const;
};

// Resolves a column token: on success sets FieldNumber, DataType, SubType,
// DataSize and Scale (and may clear Qualifier or set SourceTable) and
// returns true; false for an unknown column.
using TExpColumnCallback = std::function<bool(void* callbackOwner, TExpToken& column)>;

// Walks a parsed tree once, bottom-up: resolves columns through the column
// callback, checks every operand against the types its operator or function
// accepts, fixes each token's type, subtype, size and scale, gives string
// constants compared with dates and times the other side's type and, when
// asked, turns bare boolean or integer conditions into condition = TRUE.
// Errors raise the engine error with ErrorCode at the offending token.
class TExpressionVerifier {
public:
  // sqlServices is given by the SQL layer for its statements; none for a filter.
  explicit TExpressionVerifier(TSafeObject* owner, TExpSqlServices* sqlServices = nullptr);
  TExpressionVerifier(const TExpressionVerifier&) = delete;
  TExpressionVerifier& operator=(const TExpressionVerifier&) = delete;

  TSafeObject* Owner() const { return fOwner; }

  uint16_t ErrorCode = 0;
  std::string TableName;
  std::string DatabaseName;
  std::string Description;  // name of the text, after " in " in every message
  TDataEngine* Engine = nullptr;  // raises the errors, has the custom functions; none: the process's

  void SetColumnCallback(void* callbackOwner, TExpColumnCallback callback);

  // Verifies the tree in place. makeConditions rewrites bare boolean and
  // integer conditions; allowUntyped lets tokens of type 0 pass every check.
  // On an error the tree is left partly verified for the caller to free; a
  // tree deeper than kMaxExpTokenTreeDepth raises the invalid-expression error.
  void Verify(TExpToken* root, bool makeConditions, bool allowUntyped);

  // Type checks (each raises the type error unless the token passes).
  void CheckStringOrMemo(const TExpToken& token) const;
  void CheckBlob(const TExpToken& token) const;
  void CheckOrderable(const TExpToken& token) const;
  void CheckCondition(const TExpToken& token) const;
  void CheckNumeric(const TExpToken& token) const;
  void CheckAverageable(const TExpToken& token) const;
  void CheckInteger(const TExpToken& token) const;
  void CheckDateTime(const TExpToken& token) const;
  // Operands of a unary or binary operator, by its code.
  void CheckUnaryOperand(uint8_t code, const TExpToken& operand) const;
  void CheckBinaryOperands(uint8_t code, const TExpToken& left, const TExpToken& right) const;
  // value may be assigned to a target of target's type.
  void CheckCompatible(const TExpToken& target, const TExpToken& value, bool allowUntyped) const;
  // value may be cast to the cast token's type.
  void CheckCastable(const TExpToken& value, const TExpToken& cast) const;
  // Sets DataSize (and Scale) of a token typed by ParseDataType from its
  // length, precision and scale arguments.
  void SetCastSize(TExpToken& token) const;

  // Error raisers, also used by the SQL layer.
  [[noreturn]] void RaiseTypeExpected(const TExpToken& token, const TExpTypeSet& set) const;
  // kinds: bit n for token kind n.
  [[noreturn]] void RaiseKindExpected(const TExpToken& token, uint32_t kinds) const;
  void RequireColumn(const TExpToken& token) const;
  void RequireConstant(const TExpToken& token) const;
  void RequireColumnOrConstant(const TExpToken& token) const;
  [[noreturn]] void RaiseExpectedText(const TExpToken& token, const std::string& what) const;
  [[noreturn]] void RaiseAt(int32_t line, int32_t column, const std::string& message) const;
  // Positions the error at the token of the subtree that stands last in the text.
  [[noreturn]] void RaiseTokenError(const TExpToken& token, const std::string& message) const;

  // Result types of operators, also used by the SQL layer.
  static uint8_t UnaryResultType(uint8_t code, uint8_t operandType);
  static uint8_t UnarySubType(uint8_t code, uint8_t operandSubType);
  static uint8_t BinaryResultType(uint8_t code, uint8_t leftType, uint8_t rightType);
  static uint8_t BinarySubType(uint8_t code, const TExpToken& left, const TExpToken& right);

  // The text of a type error's list for a set ("NULL, Date, Time, or Timestamp").
  static std::string TypeListText(const TExpTypeSet& set);

private:
  void VerifyToken(TExpToken* token, TExpToken* parent);
  void VerifyUnary(TExpToken& token);
  void VerifyBinary(TExpToken& token);
  void VerifyExtended(TExpToken& token);
  void VerifyFunction(TExpToken& token);
  void MakeCondition(TExpToken& token);
  void CoerceDateConstant(const TExpToken& a, TExpToken& b) const;
  void ResolveCommonType(const char* name, TExpToken& token, size_t first);
  void Check(const TExpToken& token, const TExpTypeSet& set, bool allowUntyped) const;

  TSafeObject* fOwner;
  TExpSqlServices* fSqlServices;
  void* fCallbackOwner = nullptr;
  TExpColumnCallback fColumnCallback;
  bool fMakeConditions = false;
  bool fAllowUntyped = false;
};

// A function token UPPER or LOWER.
bool IsCaseFunction(const TExpToken* token);
// UPPER or LOWER of a single column.
bool IsCaseConvertedColumn(const TExpToken* token);
// A TEXTSEARCH function token.
bool IsTextSearchToken(const TExpToken* token);
