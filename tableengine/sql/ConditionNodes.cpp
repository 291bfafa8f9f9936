/*
 * Classifies condition tree nodes, prunes AND and OR nodes after a walk, and finds the highest
 * table level a tree refers to.
 */
#include "tableengine/sql/ConditionNodes.h"

#include <algorithm>

#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/ExpTokenTree.h"

bool IsComparisonNode(const TExpToken* token) {
  // The range test relies on the comparison operators having consecutive codes from opEqual to
  // opLessOrEqual.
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
    // The children are detached first, since freeing the node would otherwise take the kept side
    // with it. Assigning to node, a reference, then relinks the tree above.
    node->Left = node->Right = nullptr;
    FreeExpTokenTree(node);
    node = keep;
    keep->Parent = parent;
  }
  return 0;
}

// Returns 0 for an empty tree or one without table columns; columns of levels 1 and 3 give 3.
std::uint16_t HighestLevel(const TExpToken* token) {
  if (!token) return 0;
  std::uint16_t level = 0;
  if (token->Kind == tkColumnName && token->SourceTable)
    level = static_cast<const TSourceTable*>(token->SourceTable)->Level;
  level = std::max({level, HighestLevel(token->Left), HighestLevel(token->Right)});
  for (const TExpToken* argument : token->Arguments) level = std::max(level, HighestLevel(argument));
  return level;
}
