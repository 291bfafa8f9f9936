#pragma once

#include <cstdint>

// The dataset framework's field types.
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
  ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
  ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
  ftWideMemo, ftOraTimeStamp, ftOraInterval
};

enum TFieldCharCase : std::uint8_t { fcNoChange, fcLowerCase, fcUpperCase };

// The engine type, subtype and default size of a field type, and whether
// the declared size is kept in the engine's descriptor.
struct TEngineTypeMapping {
  std::uint8_t Type;
  std::uint8_t SubType;
  int DefaultSize;
  bool KeepsSize;
};
TEngineTypeMapping EngineTypeOfFieldType(TFieldType type);
// The field type of an engine type and subtype.
TFieldType FieldTypeOfEngineType(std::uint8_t type, std::uint8_t subType);
// The size a field definition of the type gets when its type is set.
inline int DefaultFieldSize(TFieldType type) { return EngineTypeOfFieldType(type).DefaultSize; }
// True for the BLOB field types (engine type 3).
bool IsBlobFieldType(TFieldType type);
// Bytes of a field's value in the engine's form: strings with their
// terminator, 34 for BCD, the declared size for byte fields; 0 for types
// without a value of their own.
int FieldDataSize(TFieldType type, int size);
