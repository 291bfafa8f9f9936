#pragma once

#include <cstdint>

class TExpToken;

// The operator rules of expression evaluation. Operands are evaluated tokens;
// the result token has the type, size and scale the verifier gave it and its
// IsNull cleared. Comparisons, AND, OR and NOT never give NULL; arithmetic
// with a NULL operand, and division or MOD by zero, gives NULL. Locale 0
// compares bytewise.

// NOT, unary minus and unary plus.
void EvaluateUnaryOperator(uint8_t op, const TExpToken& operand, TExpToken& result);

// Comparisons, AND, OR, + - * / and MOD (only the low 7 bits of op count).
// Float overflow and a currency result beyond 64 bits raise EExpMathError.
void EvaluateBinaryOperator(uint8_t op, const TExpToken& left, const TExpToken& right,
                            uint32_t locale, TExpToken& result);

// = and <> of a string comparison prepared by constant folding: optionally
// case-insensitive, over the first prefixLength characters (0: whole texts).
void EvaluateStringCompare(uint8_t op, const TExpToken& left, const TExpToken& right,
                           bool caseInsensitive, uint32_t prefixLength, uint32_t locale,
                           TExpToken& result);

// True for the types that compare and concatenate as text (strings, memos).
inline bool IsExpTextType(uint8_t type) { return type == 1 || type == 3; }
