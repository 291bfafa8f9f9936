#include "tableengine/storage/ExpTokenTree.h"

void FreeExpTokenTree(TExpToken*& tree) {
  if (!tree) return;
  FreeExpTokenTree(tree->Left);
  FreeExpTokenTree(tree->Right);
  for (TExpToken*& argument : tree->Arguments) FreeExpTokenTree(argument);
  delete tree;
  tree = nullptr;
}

TExpToken* CopyExpTokenTree(const TExpToken* token) {
  if (!token) return nullptr;
  TExpTokenTreePtr copy(new TExpToken);
  copy->Assign(*token);
  copy->Line = token->Line;  // kept so that errors in a copy point into the text
  copy->Column = token->Column;
  copy->Left = nullptr;
  copy->Right = nullptr;
  for (TExpToken*& argument : copy->Arguments) argument = nullptr;
  copy->Left = CopyExpTokenTree(token->Left);
  copy->Right = CopyExpTokenTree(token->Right);
  for (size_t i = 0; i < token->Arguments.size(); ++i)
    copy->Arguments[i] = CopyExpTokenTree(token->Arguments[i]);
  return copy.release();
}

const TExpToken* LastPositionedToken(const TExpToken* token) {
  if (!token) return nullptr;
  switch (token->Kind) {
    case tkUnaryOperator:
      return token->Left ? LastPositionedToken(token->Left) : token;
    case tkBinaryOperator:
    case tkCompareOperator: {
      const TExpToken* left = LastPositionedToken(token->Left);
      const TExpToken* right = LastPositionedToken(token->Right);
      if (!left) return right ? right : token;
      if (!right) return left;
      if (left->Line > right->Line || (left->Line == right->Line && left->Column > right->Column))
        return left;
      return right;
    }
    default:
      return token;
  }
}
