#pragma once

#include <memory>

#include "tableengine/storage/ExpToken.h"

// Frees the tree (left, right, every non-empty argument, then the token) and
// clears the reference.
void FreeExpTokenTree(TExpToken*& tree);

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
