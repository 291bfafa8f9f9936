#pragma once

#include <cstdint>
#include <vector>

class TExpToken;
class TSourceTable;

// A condition made only of "column = constant" on stored integer fields of
// source tables, joined by AND, answered from the current records' values
// without the expression evaluator. A column without a row, or NULL, makes
// its term false, as the evaluated condition is then not true.
class TColumnEqualities {
public:
  // Takes the condition apart into its terms, the constants' values as they
  // are now; false, with no terms, when any part is of another form.
  bool Compile(TExpToken* condition);
  void Clear() { fTerms.clear(); }
  bool Empty() const { return fTerms.empty(); }
  // Every term holds for its table's current row. REQUIRES: !Empty().
  bool Hold() const;

private:
  bool AddTerms(const TExpToken* node);

  struct TTerm {
    TSourceTable* Table;
    int Field;           // table numbering
    std::uint8_t Type;   // the field's
    std::int64_t Value;  // the constant's
  };
  std::vector<TTerm> fTerms;
};
