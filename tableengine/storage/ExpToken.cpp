#include "tableengine/storage/ExpToken.h"

#include <cstdlib>
#include <cstring>

#include "tableengine/storage/BufferRoutines.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

constexpr uint32_t kMinValueBuffer = 1024;
constexpr int32_t kMaxStringEvalSize = 512;

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TExpToken::TExpToken() { ReserveValueBuffer(kMinValueBuffer); }

TExpToken::~TExpToken() { ResizeBuffer(0, Value, ValueCapacity, true); }

void TExpToken::ReserveValueBuffer(uint32_t size) {
  if (size == 0)
    ResizeBuffer(0, Value, ValueCapacity, true);
  else if (size <= kMinValueBuffer)
    ResizeBuffer(kMinValueBuffer, Value, ValueCapacity, true);
  else
    ResizeBuffer(size, Value, ValueCapacity, false);
}

void TExpToken::SetDataSize(int32_t size) {
  if (size == DataSize) return;
  ReserveValueBuffer(size > 0 ? static_cast<uint32_t>(size) : 0);
  DataSize = size;
}

TExpToken* TExpToken::GetArgument(size_t index) const {
  return index < Arguments.size() ? Arguments[index] : nullptr;
}

void TExpToken::SetArgument(size_t index, TExpToken* token) {
  if (Arguments.size() < index + 1) Arguments.resize(index + 1, nullptr);
  Arguments[index] = token;
}

void TExpToken::Assign(const TExpToken& source) {
  if (&source == this) return;
  Text = source.Text;
  Kind = source.Kind;
  Code = source.Code;
  OptimizeLevel = source.OptimizeLevel;
  OptimizeCount = source.OptimizeCount;
  OptimizeCost = source.OptimizeCost;
  Depth = source.Depth;
  ColumnName = source.ColumnName;
  FieldNumber = source.FieldNumber;
  Qualifier = source.Qualifier;
  SourceTable = source.SourceTable;
  Query = source.Query;
  ReserveValueBuffer(source.ValueCapacity);
  if (source.ValueCapacity > 0) std::memcpy(Value, source.Value, source.ValueCapacity);
  IsNull = source.IsNull;
  ValueAltered = source.ValueAltered;
  LikePrefixLength = source.LikePrefixLength;
  CaseInsensitive = source.CaseInsensitive;
  DataType = source.DataType;
  SubType = source.SubType;
  DataSize = source.DataSize;
  Scale = source.Scale;
  Parent = source.Parent;
  Left = source.Left;
  Right = source.Right;
  Arguments = source.Arguments;
}

void TExpToken::AssignValue(const TExpToken& source) {
  if (&source == this) return;
  SetDataSize(source.DataSize);
  if (source.DataSize > 0) std::memcpy(Value, source.Value, static_cast<size_t>(source.DataSize));
  IsNull = source.IsNull;
  ValueAltered = source.ValueAltered;
  DataType = source.DataType;
  SubType = source.SubType;
  Scale = source.Scale;
}

uint8_t TExpToken::GetEvalDataType() const {
  if (DataType == dtString && DataSize - 1 > kMaxStringEvalSize) return dtBlob;
  return DataType;
}

uint8_t TExpToken::GetEvalSubType() const {
  if ((DataType == dtString && DataSize - 1 > kMaxStringEvalSize) || DataType == dtBlob) return stMemo;
  return SubType;
}

int32_t TExpToken::GetEvalDataSize() const {
  if ((DataType == dtString && DataSize - 1 > kMaxStringEvalSize) || DataType == dtBlob) return 8;
  return DataSize;
}

TExpEvalValue TExpToken::GetEvalValue() const {
  if ((DataType == dtString && DataSize - 1 > kMaxStringEvalSize) || DataType == dtBlob)
    return {Value, DataSize > 0 ? static_cast<uint32_t>(DataSize - 1) : 0};
  return {Value, DataSize > 0 ? static_cast<uint32_t>(DataSize) : 0};
}

void TExpToken::SetStringValue(const std::string& text) {
  SetDataSize(static_cast<int32_t>(text.size()) + 1);
  std::memcpy(Value, text.data(), text.size());
  Value[text.size()] = 0;
}

void TExpToken::SetBooleanValue(bool value) {
  DataType = dtBoolean;
  SubType = 0;
  SetDataSize(2);
  Value[0] = value ? 1 : 0;
  Value[1] = 0;
}

std::string TExpToken::StringValue() const {
  if (!Value || DataSize <= 0) return std::string();
  const void* end = std::memchr(Value, 0, static_cast<size_t>(DataSize));
  size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - Value)
                      : static_cast<size_t>(DataSize);
  return std::string(reinterpret_cast<const char*>(Value), length);
}

bool SameExpToken(const TExpToken& a, const TExpToken& b) {
  if (a.Kind != b.Kind || a.Code != b.Code || !SameTextIgnoringCase(a.ColumnName, b.ColumnName) ||
      a.Qualifier != b.Qualifier || a.LikePrefixLength != b.LikePrefixLength ||
      a.CaseInsensitive != b.CaseInsensitive || a.DataType != b.DataType ||
      a.SubType != b.SubType || a.DataSize != b.DataSize || a.Scale != b.Scale)
    return false;
  if (a.Kind == tkConstantValue) {
    if (a.IsNull != b.IsNull) return false;
    if (a.DataSize > 0 && std::memcmp(a.Value, b.Value, static_cast<size_t>(a.DataSize)) != 0)
      return false;
  }
  return true;
}
