#pragma once

#include <memory>
#include <string>

#include "tableengine/storage/ExpToken.h"

// Frees the tree (left, right, every non-empty argument, then the token) and
// clears the reference.
void FreeExpTokenTree(TExpToken*& tree);

// Trees deeper than this are refused by the parser and the verifier with the
// invalid-expression error: every other walk of a tree recurses once per
// level, so the limit bounds their stack use. Far above any written filter.
constexpr size_t kMaxExpTokenTreeDepth = 1000;

// Levels of the tree (0 for none, 1 for a single token), counted without
// recursion; counting stops past limit, so the answer is at most limit + 1.
size_t ExpTokenTreeDepth(const TExpToken* token, size_t limit = kMaxExpTokenTreeDepth);

// Deep copy of a tree: every token copied with TExpToken::Assign, operands and
// arguments replaced by their copies; nothing is shared with the source.
TExpToken* CopyExpTokenTree(const TExpToken* token);

// The token whose position stands last in the text: through a unary
// operand, the later of a binary token's two sides (the right on a tie).
const TExpToken* LastPositionedToken(const TExpToken* token);

// Owning handle of a tree under construction: frees the whole tree unless
// released.
struct TExpTokenTreeDeleter {
  void operator()(TExpToken* token) const { FreeExpTokenTree(token); }
};
using TExpTokenTreePtr = std::unique_ptr<TExpToken, TExpTokenTreeDeleter>;

// Search walks over Left (unary), Left and Right (binary and comparison)
// and every argument (extended operators and functions).
// The tree holds a column token.
bool ExpTokenRefersToColumn(const TExpToken* token);
// The tree holds a column token outside the arguments of aggregates.
bool ExpTokenRefersToColumnOutsideAggregate(const TExpToken* token);
// The tree holds a constant token.
bool ExpTokenContainsConstant(const TExpToken* token);
// The tree holds a TEXTSEARCH call.
bool ExpTokenContainsTextSearch(const TExpToken* token);
// The tree holds an aggregate; comparison tokens are not entered.
bool ExpTokenContainsAggregate(const TExpToken* token);
// A unary token of the tree is NOT; unary operands are not entered.
bool ExpTokenContainsNot(const TExpToken* token);
// The first column token in the order left, right, arguments; none without one.
TExpToken* FindFirstColumnToken(TExpToken* token);

// An untyped NULL constant becomes an empty NULL text, as concatenation reads
// NULL; any other token stays as it is.
void TypeNullConstantAsText(TExpToken& token);

// > and <, >= and <= exchanged; = and <> stay.
void MirrorComparison(TExpToken& token);
// Exchanges Left and Right.
void SwapOperands(TExpToken& token);
// Both: constant > column becomes column < constant.
void ReverseComparison(TExpToken& token);
// Each parent's child reference to a now holds b and the one to b holds a;
// the Parent references stay as they were.
void ExchangeExpTokens(TExpToken* a, TExpToken* b);
// tree := tree AND condition (tree := condition when it is empty).
void AndExpTokens(TExpToken*& tree, TExpToken* condition);

// Both trees alike token by token (SameExpToken), shape included.
bool SameExpTokenTree(const TExpToken* a, const TExpToken* b);
// The text form of a tree for plans and messages; empty for no token.
std::string ExpTokenToText(const TExpToken* token);
// 21-27 for SUM, RUNSUM, COUNT, MIN, MAX, AVG, STDDEV (any case); else 0.
uint8_t AggregateCode(const std::string& name);
