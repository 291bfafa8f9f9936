/*
 * Gives the clause objects their destructors, which free the token trees they own, and the cut
 * that keeps their texts to kMaxQueryText bytes.
 */
#include "tableengine/sql/QueryClauses.h"

#include "tableengine/storage/ExpTokenTree.h"

std::string CutQueryText(std::string text) {
  if (text.size() > kMaxQueryText) text.resize(kMaxQueryText);
  return text;
}

TResultField::~TResultField() {
  FreeExpTokenTree(Expression);
  FreeExpTokenTree(Alias);
}

void TResultField::SetSourceColumn(const std::string& name) {
  if (SourceColumn != name) SourceColumn = CutQueryText(name);
  // The first name other than a star stays the output name, even when a later call changes
  // SourceColumn.
  if (OutputName.empty() && name != "*") OutputName = CutQueryText(name);
}

TUpdateField::~TUpdateField() { FreeExpTokenTree(Column); }

TUpdateValue::~TUpdateValue() { FreeExpTokenTree(Value); }

TCreateField::~TCreateField() {
  FreeExpTokenTree(NameToken);
  FreeExpTokenTree(NewNameToken);
}

TCreateIndexField::~TCreateIndexField() { FreeExpTokenTree(Column); }

TOrderByField::~TOrderByField() { FreeExpTokenTree(Item); }

TGroupByField::~TGroupByField() { FreeExpTokenTree(Item); }

TJoinExpression::~TJoinExpression() {
  // After the hand-over a join owns the tree, and freeing it here would free it twice.
  if (!ConditionHandedOver) FreeExpTokenTree(Condition);
}
