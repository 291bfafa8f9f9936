#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TExpToken;
class TSourceTable;

// One link of a statement's join tree: from a joining table to a joined
// table, with the condition the joined rows must meet for the current rows
// of the tables above.
class TJoin {
public:
  TJoin(TSourceTable* from, TSourceTable* to, TExpToken* condition, std::uint8_t kind);
  ~TJoin();
  TJoin(const TJoin&) = delete;
  TJoin& operator=(const TJoin&) = delete;

  TSourceTable* FromTable;
  std::uint8_t JoinKind;
  TSourceTable* ToTable;
  TExpToken* Condition;  // owned
  bool FilterApplied = false;
  bool ConditionPlanWritten = false;
  std::uint8_t OptimizeLevel = 0;

  TExpToken* GetCondition() const { return Condition; }
  // With a condition: takes the kind and ANDs the condition in.
  void AddCondition(std::uint8_t kind, TExpToken* condition);
  void MirrorComparisons();
  bool RefersToTable(const TSourceTable* table) const;
  void SplitCondition();
  // Readies the joined table for the current outer rows: the first time the
  // plan lines are written, and the inner rows are reached by an index seek
  // when the condition is one equality on an indexed column of the joined
  // table, else by reading the joined table with the condition checked on
  // every record.
  void ApplyFilter();
  void WriteConditionPlan();
  // Enters the joined table at its first matching row (its last with
  // fromEnd); a left outer join succeeds without one.
  bool Evaluate(bool fromEnd = false);
  void DropFilter();
  // The index seek applies: the joined table's column and the outer operand
  // of the condition's equality (the condition itself, or a term of its
  // top-level AND), and the index slot whose first key field the column is.
  bool FindSeekIndex(TExpToken*& innerColumn, TExpToken*& outerSide, std::uint8_t& slot) const;
  // 2 when the condition is one seekable equality, 1 when a term of its AND
  // is, else 0.
  std::uint8_t SeekOptimizeLevel() const;
  // The rows the last index seek found meet the condition by their keys:
  // the condition is the equality alone, of a type whose keys are equal exactly when the values
  // are. In a change statement also the joined rows must come from the keys
  // and the outer value must still be the one sought: a change of the outer
  // row, by the statement or a trigger, leaves the condition to decide.
  bool SeekDecides() const;

private:
  int SplitNode(TExpToken*& node, bool belowOr);
  void MoveToJoined(TExpToken* node);
  void MoveToWhere(TExpToken* node);
  void SeekInnerRecords();
  const TExpToken* FindSeekEquality(TExpToken* node, TExpToken*& innerColumn, TExpToken*& outerSide,
                                    std::uint8_t& slot) const;

  bool fSeekChecked = false;  // FindSeekIndex was asked once for this condition
  TExpToken* fSeekInner = nullptr;
  TExpToken* fSeekOuter = nullptr;
  std::uint8_t fSeekSlot = 0;
  // The outer column's field still holds the bytes it held at the last seek.
  bool OuterValueAsSought() const;

  bool fSeekWhole = false;  // the seek's equality is the whole condition
  bool fSeekExact = false;  // the seek's type has keys equal exactly when the values are
  bool fSeekFound = false;  // the last seek read the index
  // A change statement's exact seek by an outer column: the field's bytes
  // (has-value byte and value) in its table's record at the last seek.
  bool fSeekOuterKept = false;
  std::size_t fSeekOuterOffset = 0;
  std::vector<std::uint8_t> fSeekOuterBytes;
};
