#include "tableengine/sql/FieldTypes.h"

#include <array>

#include "tableengine/storage/EngineTypes.h"

namespace {

constexpr TEngineTypeMapping MappingOf(TFieldType type) {
  switch (type) {
    case ftString: return {dtString, 0, 20, true};
    case ftSmallint: return {dtSmallInt, 0, 0, false};
    case ftInteger: return {dtInteger, 0, 0, false};
    case ftWord: return {dtWord, 0, 0, false};
    case ftBoolean: return {dtBoolean, 0, 0, false};
    case ftFloat: return {dtFloat, 0, 0, false};
    case ftCurrency: return {dtFloat, stCurrency, 0, false};
    case ftBCD: return {dtBCD, 0, 4, true};
    case ftDate: return {dtDate, 0, 0, false};
    case ftTime: return {dtTime, 0, 0, false};
    case ftDateTime: return {dtTimestamp, 0, 0, false};
    case ftBytes: return {dtBytes, 0, 16, true};
    case ftVarBytes: return {dtVarBytes, 0, 16, true};
    case ftAutoInc: return {dtInteger, stAutoInc, 0, false};
    case ftBlob: return {dtBlob, 0, 0, false};
    case ftMemo: case ftFmtMemo: return {dtBlob, stMemo, 0, false};
    case ftGraphic: return {dtBlob, stGraphic, 0, false};
    case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftOraBlob: case ftOraClob:
      return {dtBlob, 0, 0, false};
    case ftCursor: return {17, 0, 0, false};
    case ftFixedChar: return {dtString, stFixedChar, 20, true};
    case ftWideString: return {dtString, stWideChar, 20, true};
    case ftLargeint: return {dtLargeInt, 0, 0, false};
    case ftADT: return {20, 0, 0, false};
    case ftArray: return {21, 0, 10, false};
    case ftReference: return {22, 0, 0, false};
    case ftDataSet: return {23, 0, 0, false};
    case ftGuid: return {dtString, stGuid, 38, true};
    default: return {0, 0, 0, false};
  }
}

// Read from a table: a mapping built on the stack and handed back in
// registers stalls on every field value a grid or a query converts.
constexpr int kMappedTypes = ftOraInterval + 1;
constexpr std::array<TEngineTypeMapping, kMappedTypes> kMappings = [] {
  std::array<TEngineTypeMapping, kMappedTypes> mappings{};
  for (int type = 0; type < kMappedTypes; ++type) mappings[std::size_t(type)] = MappingOf(TFieldType(type));
  return mappings;
}();

}  // namespace

TEngineTypeMapping EngineTypeOfFieldType(TFieldType type) {
  if (type < 0 || type >= kMappedTypes) return {0, 0, 0, false};
  return kMappings[std::size_t(type)];
}

TFieldType FieldTypeOfEngineType(std::uint8_t type, std::uint8_t subType) {
  switch (type) {
    case dtString:
      if (subType == stFixedChar) return ftFixedChar;
      if (subType == stWideChar) return ftWideString;
      if (subType == stGuid) return ftGuid;
      return ftString;
    case dtDate: return ftDate;
    case dtBlob:
      if (subType == stMemo || subType == 24 || subType == 33) return ftMemo;
      if (subType == stGraphic) return ftGraphic;
      return ftBlob;
    case dtBoolean: return ftBoolean;
    case dtSmallInt: return ftSmallint;
    case dtInteger: return subType == stAutoInc ? ftAutoInc : ftInteger;
    case dtFloat: return subType == stCurrency ? ftCurrency : ftFloat;
    case dtBCD: return ftBCD;
    case dtBytes: return ftBytes;
    case dtTime: return ftTime;
    case dtTimestamp: return ftDateTime;
    case dtWord: return ftWord;
    case 13: return ftInteger;
    case dtVarBytes: return ftVarBytes;
    case dtLargeInt: case 19: return ftLargeint;
    case 20: return ftADT;
    case 21: return ftArray;
    case 22: return ftReference;
    case 23: return ftDataSet;
    default: return ftUnknown;
  }
}

bool IsBlobFieldType(TFieldType type) { return EngineTypeOfFieldType(type).Type == dtBlob; }

int FieldDataSize(TFieldType type, int size) {
  const TEngineTypeMapping m = EngineTypeOfFieldType(type);
  return StoredFieldSize(m.Type, m.SubType, size);
}
