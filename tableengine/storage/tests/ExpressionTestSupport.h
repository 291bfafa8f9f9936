#pragma once

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace exptest {

// An engine error as the tests see it.
struct TRaisedError {
  bool Raised = false;
  uint16_t Code = 0;
  std::string Message;  // the message text of the error record
  std::string Text;     // the exception's whole text
  int Line = 0;
  int Column = 0;
};

inline TRaisedError CatchError(const std::function<void()>& action) {
  TRaisedError error;
  try {
    action();
  } catch (const ELORNEXEngineError& e) {
    error.Raised = true;
    error.Code = e.ErrorCode();
    error.Message = e.Details().MessageText;
    error.Line = e.Details().LineNumber;
    error.Column = e.Details().ColumnNumber;
    error.Text = e.Message();
  }
  return error;
}

inline std::string IntText(const TExpToken& t) {
  switch (t.DataType) {
    case dtInteger: return std::to_string(static_cast<int32_t>(ReadUInt32LE(t.Value)));
    case dtLargeInt: return std::to_string(static_cast<int64_t>(ReadUInt64LE(t.Value)));
    default: return std::string();
  }
}

// The tree as a compact prefix form: (op left right), f(args), names, literals.
inline std::string Shape(const TExpToken* t) {
  if (!t) return "_";
  switch (t->Kind) {
    case tkUnaryOperator:
      return "(" + std::string(t->Code == opNot ? "NOT" : t->Code == opNegate ? "NEG" : "POS") +
             " " + Shape(t->Left) + ")";
    case tkBinaryOperator:
    case tkCompareOperator: {
      static const std::pair<int, const char*> names[] = {
          {opEqual, "="}, {opNotEqual, "<>"}, {opGreater, ">"}, {opLess, "<"},
          {opGreaterOrEqual, ">="}, {opLessOrEqual, "<="}, {opAnd, "AND"}, {opOr, "OR"},
          {opAdd, "+"}, {opSubtract, "-"}, {opMultiply, "*"}, {opDivide, "/"}, {fnMod, "MOD"}};
      std::string op = "?";
      for (auto& n : names)
        if (n.first == t->Code) op = n.second;
      return "(" + op + " " + Shape(t->Left) + " " + Shape(t->Right) + ")";
    }
    case tkColumnName:
      return t->Qualifier.empty() ? t->ColumnName : t->Qualifier + "." + t->ColumnName;
    case tkConstantValue:
      if (t->IsNull) return "NULL";
      if (t->DataType == dtString) return "'" + t->StringValue() + "'";
      if (t->DataType == dtBoolean) return ReadUInt16LE(t->Value) ? "TRUE" : "FALSE";
      if (t->DataType == dtInteger || t->DataType == dtLargeInt) return IntText(*t);
      return t->Text;
    default: {
      std::string s = (t->Kind == tkExtendedOperator ? "x" : "f") + std::to_string(t->Code) + "(";
      for (size_t i = 0; i < t->Arguments.size(); ++i)
        s += (i ? " " : "") + Shape(t->Arguments[i]);
      return s + ")";
    }
  }
}

// Parses text as a filter would (or with the flags given); the current token
// after the expression is left in *rest when asked.
inline TExpTokenTreePtr Parse(const std::string& text, TParseFlags flags = pfPredicates,
                              TExpressionParser* withParser = nullptr) {
  TExpressionParser local(nullptr);
  TExpressionParser& parser = withParser ? *withParser : local;
  parser.ErrorCode = 10051;
  parser.Description = "filter expression";
  parser.SetText(text);
  parser.NextToken();
  return parser.ParseOr(flags);
}

// A field of a test table as a cursor's column callback knows it.
struct TField {
  uint16_t Number;
  uint8_t Type;
  uint8_t SubType;
  int32_t Size;
  uint8_t Scale;
};
using TFields = std::map<std::string, TField>;

// Gives the column token the number, type, size and scale of its field; false
// for a name not among the fields.
inline bool ResolveField(const TFields& fields, TExpToken& column) {
  auto found = fields.find(column.ColumnName);
  if (found == fields.end()) return false;
  column.FieldNumber = found->second.Number;
  column.DataType = found->second.Type;
  column.SubType = found->second.SubType;
  column.SetDataSize(found->second.Size);
  column.Scale = found->second.Scale;
  return true;
}

// Parses and verifies text as a cursor's filter does, with resolve as the
// column callback.
inline TExpTokenTreePtr ParseVerified(const std::string& text, bool makeConditions, TParseFlags flags,
                                      bool (*resolve)(void*, TExpToken&)) {
  TExpTokenTreePtr tree = Parse(text, flags);
  TExpressionVerifier verifier(nullptr);
  verifier.ErrorCode = 10051;
  verifier.Description = "filter expression";
  verifier.SetColumnCallback(nullptr, resolve);
  TExpToken* root = tree.get();
  verifier.Verify(root, makeConditions, true);
  return tree;
}

}  // namespace exptest

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/ExpEngineLink.h"

namespace exptest {

// Loads the custom function DOUBLEIT (Integer) -> Integer into the engine
// (the process's unless another is given) for the life of the object; its
// definition here is the result type and subtype followed by each argument's.
struct TCustomFunctionScope {
  explicit TCustomFunctionScope(TDataEngine* engine = GetDataEngine()) : fEngine(engine) {
    engine->FunctionLoader = [](std::vector<TCustomFunctionEntry>& entries, std::size_t) {
      entries.push_back({"DoubleIt", {dtInteger, 0, dtInteger, 0}});
    };
    engine->LoadFunctions();
    ExpFunctionDescriber() = [](const TCustomFunctionEntry& entry, TExpFunctionInfo& info) {
      info.DataType = entry.Definition[0];
      info.SubType = entry.Definition[1];
      for (size_t i = 2; i + 1 < entry.Definition.size(); i += 2)
        info.Arguments.push_back({entry.Definition[i], entry.Definition[i + 1]});
      return true;
    };
  }
  ~TCustomFunctionScope() {
    fEngine->FreeFunctions();
    fEngine->FunctionLoader = nullptr;
    ExpFunctionDescriber() = nullptr;
  }
  TCustomFunctionScope(const TCustomFunctionScope&) = delete;
  TCustomFunctionScope& operator=(const TCustomFunctionScope&) = delete;

  TDataEngine* fEngine;
};

}  // namespace exptest
