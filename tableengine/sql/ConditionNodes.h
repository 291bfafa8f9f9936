#pragma once

#include <cstdint>

class TExpToken;

// Node tests and edits the planner's walks over condition trees share.

// = <> > < >= <=
bool IsComparisonNode(const TExpToken* token);
bool IsAndOrNode(const TExpToken* token);
bool IsNotNode(const TExpToken* token);
// A function, predicate or string match.
bool IsCallNode(const TExpToken* token);
// Finishes a walk over both sides of an AND or OR node whose sides may have
// been taken out (their references emptied): with both gone the node is
// freed and 1 returned; with one gone the node is replaced by the other side.
int CollapseBinaryNode(TExpToken*& node, int leftGone, int rightGone);
// The highest level among the source tables whose columns the tree refers to.
std::uint16_t HighestLevel(const TExpToken* token);
