#include "tableengine/sql/ConditionNodes.h"

#include "tableengine/storage/ExpTokenTree.h"

bool IsComparisonNode(const TExpToken* token) {
  return token && token->Kind == tkBinaryOperator && token->Code >= opEqual && token->Code <= opLessOrEqual;
}

bool IsAndOrNode(const TExpToken* token) {
  return token && token->Kind == tkBinaryOperator && (token->Code == opAnd || token->Code == opOr);
}

bool IsNotNode(const TExpToken* token) { return token && token->Kind == tkUnaryOperator && token->Code == opNot; }

bool IsCallNode(const TExpToken* token) {
  return token && (token->Kind == tkFunctionName || token->Kind == tkExtendedOperator ||
                   token->Kind == tkCompareOperator);
}

int CollapseBinaryNode(TExpToken*& node, int leftGone, int rightGone) {
  if (leftGone && rightGone) {
    FreeExpTokenTree(node);
    return 1;
  }
  if (leftGone || rightGone) {
    TExpToken* parent = node->Parent;
    TExpToken* keep = leftGone ? node->Right : node->Left;
    node->Left = node->Right = nullptr;
    FreeExpTokenTree(node);
    node = keep;
    keep->Parent = parent;
  }
  return 0;
}
