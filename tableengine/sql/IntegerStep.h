#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

class TDataCursor;
class TExpToken;
class TSourceTable;
class TUpdateField;

// An UPDATE's SET value of the form  column + constant,  constant + column,
// column - constant  or  constant - column  over 32-bit integers, the column
// one of the changed table's: computed from the bytes of the row as scanned,
// as the evaluator computes it (wrapping to 32 bits), without a walk of the
// value's tokens.
class TIntegerStep {
public:
  // The step for the value assigned to field, or nothing when the value has
  // another form or the types differ.
  static std::optional<TIntegerStep> Of(const TUpdateField& field, const TExpToken& value, TSourceTable& target);

  // Stores the value for the target's current row into record; false, with
  // nothing stored, when the column or the constant is NULL.
  bool Store(TDataCursor& cursor, TSourceTable& target, std::uint8_t* record) const;
  // The same with the column read from scanned, a whole record's image (it
  // may be record itself).
  bool StoreFrom(TDataCursor& cursor, const std::uint8_t* scanned, std::uint8_t* record) const;

private:
  const TExpToken* fConstant = nullptr;
  std::uint16_t fColumn = 0;  // field read
  std::size_t fOffset = 0;    // of the field read, in the record
  std::size_t fTargetOffset = 0;  // of the field written, in the record
  bool fSubtract = false;
  bool fConstantFirst = false;
};
