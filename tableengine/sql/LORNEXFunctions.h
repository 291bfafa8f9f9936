#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tableengine/sql/FieldTypes.h"

class TLORNEXEngine;
class TLORNEXFunction;
class TLORNEXFunctions;
struct TCustomFunctionEntry;
struct TExpFunctionInfo;

// One parameter type of a custom function declaration.
class TLORNEXFunctionParam {
public:
  explicit TLORNEXFunctionParam(TLORNEXFunction* function = nullptr) : fFunction(function) {}
  TLORNEXFunctionParam(const TLORNEXFunctionParam&) = delete;
  TLORNEXFunctionParam& operator=(const TLORNEXFunctionParam&) = delete;

  TFieldType DataType() const { return fDataType; }
  // REQUIRES: the engine is inactive (or being read from a stored form).
  void SetDataType(TFieldType type);
  void Assign(const TLORNEXFunctionParam& source);
  QString DisplayName() const { return QStringLiteral("FunctionParam"); }

private:
  TLORNEXFunction* fFunction;
  TFieldType fDataType = ftUnknown;
};

// The parameter types of one function, in call order.
class TLORNEXFunctionParams {
public:
  explicit TLORNEXFunctionParams(TLORNEXFunction* function = nullptr) : fFunction(function) {}
  TLORNEXFunctionParams(const TLORNEXFunctionParams&) = delete;
  TLORNEXFunctionParams& operator=(const TLORNEXFunctionParams&) = delete;

  TLORNEXFunction* Owner() const { return fFunction; }
  TLORNEXFunctionParam& Add(TFieldType type = ftUnknown);
  int Count() const { return static_cast<int>(fItems.size()); }
  TLORNEXFunctionParam& operator[](int index) const { return *fItems[static_cast<std::size_t>(index)]; }
  void Clear() { fItems.clear(); }
  // Item by item. REQUIRES: the engine is inactive.
  void Assign(const TLORNEXFunctionParams& source);

private:
  TLORNEXFunction* fFunction;
  std::vector<std::unique_ptr<TLORNEXFunctionParam>> fItems;
};

// The declaration of one custom SQL function: its name, result type and
// parameter types. The engine calls the engine component's OnCustomFunction
// to compute it.
class TLORNEXFunction {
public:
  explicit TLORNEXFunction(TLORNEXFunctions* collection = nullptr);
  TLORNEXFunction(const TLORNEXFunction&) = delete;
  TLORNEXFunction& operator=(const TLORNEXFunction&) = delete;

  TLORNEXFunctions* Collection() const { return fCollection; }
  const QString& Name() const { return fName; }
  // The setters below REQUIRE an inactive engine (or a stored form being read).
  void SetName(const QString& name);
  TFieldType ResultType() const { return fResultType; }
  void SetResultType(TFieldType type);
  TLORNEXFunctionParams& Params() { return fParams; }
  const TLORNEXFunctionParams& Params() const { return fParams; }
  void SetParams(const TLORNEXFunctionParams& params);
  // Result type, name and a copy of the parameters.
  void Assign(const TLORNEXFunction& source);
  // The first function of the collection with this one's name (any case);
  // itself without a collection or a name.
  TLORNEXFunction& FunctionRef();
  void ForgetRef() { fRef = nullptr; }
  QString DisplayName() const { return fName.isEmpty() ? QStringLiteral("Function") : fName; }
  // Raises "Cannot perform this operation when the engine is active".
  void CheckInactive() const;

private:
  TLORNEXFunctions* fCollection;
  TLORNEXFunction* fRef = nullptr;  // cached FunctionRef
  QString fName;
  TFieldType fResultType = ftUnknown;
  TLORNEXFunctionParams fParams;
};

// The engine form of one declaration: the name as a length byte and 128
// bytes, the result's engine type and subtype, the parameter count and a
// type and subtype pair per parameter from offset 132.
using TFunctionDescriptor = std::array<std::uint8_t, 260>;

// The custom functions of the engine component, found by name without
// regard to case.
class TLORNEXFunctions {
public:
  static constexpr int kMaxParams = 64;  // pairs the engine form holds

  explicit TLORNEXFunctions(TLORNEXEngine* engine = nullptr) : fEngine(engine) {}
  TLORNEXFunctions(const TLORNEXFunctions&) = delete;
  TLORNEXFunctions& operator=(const TLORNEXFunctions&) = delete;

  TLORNEXEngine* Engine() const { return fEngine; }
  TLORNEXFunction& Add(const QString& name = {}, TFieldType resultType = ftUnknown);
  int Count() const { return static_cast<int>(fItems.size()); }
  // The reference of the function at the position.
  TLORNEXFunction& operator[](int index) { return fItems[static_cast<std::size_t>(index)]->FunctionRef(); }
  // The function itself, not its reference.
  TLORNEXFunction& Item(int index) const { return *fItems[static_cast<std::size_t>(index)]; }
  // Written directly, without the engine check, as the engine's defaults do.
  void Clear();
  TLORNEXFunction* FindFunction(const QString& name) const;
  // Raises "Function '%s' not found".
  TLORNEXFunction& FunctionByName(const QString& name) const;
  // The change notification: the cached references are looked up again.
  void Update();
  // Item by item. REQUIRES: the engine is inactive.
  void Assign(const TLORNEXFunctions& source);

  // One block per function, in order; the answer is their count. Raises
  // "No function result type for function '%s'", "Function parameter data
  // type missing for function '%s'" for a type without an engine type, and
  // "Too many parameters for function '%s'" beyond 64.
  int ToDescriptors(std::vector<TFunctionDescriptor>& blocks) const;

private:
  TLORNEXEngine* fEngine;
  std::vector<std::unique_ptr<TLORNEXFunction>> fItems;
};

// Reads the result and parameter types out of a loaded function's engine
// form; false for a form too short to hold them.
bool DescribeFunctionEntry(const TCustomFunctionEntry& entry, TExpFunctionInfo& info);
