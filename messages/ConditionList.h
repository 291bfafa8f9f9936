#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Conditional text: "%CONDITION:" + condition + "%" opens a block,
// "%CONDITION:ELSEIF:" + condition + "%" and "%CONDITION:ELSE%" open its
// alternatives, "%CONDITION:END%" closes it; blocks nest. The markers are
// case-sensitive. Positions are 1-based as in the error texts.

// One parsed block.
struct TCondition {
  QString Condition;  // the header text between the marker and its "%", as written
  QString TrueText;   // up to the block's ELSEIF, ELSE or END
  QString ElseText;   // the else part; '' when there is none
  int Start = 0;      // position of the opening marker in the parsed text
  int Length = 0;     // characters from Start through the end of the END marker
  TCondition* Parent = nullptr;
  bool InTruePart = false;  // stands in the parent's true text (else: its else text)
  int Offset = 0;           // position of the marker in the parent's text; 0 for an else-if
  int Depth = 0;            // 0 for top-level blocks
  quint8 Result = 0;        // 0 unknown, 1 false, 2 true
  bool IsElseIf = false;    // opened by "%CONDITION:ELSEIF:"; replaces its parent's whole else text

  // Where the parts lie in the parsed text, 0-based and half-open.
  qsizetype TrueStart = 0, TrueEnd = 0;
  qsizetype ElseStart = 0, ElseEnd = 0;  // equal when there is no else part
  bool HasElse = false;
  bool ElseIsElseIf = false;  // the else part is an else-if block starting at TrueEnd
};

// The blocks of one text, parsed by SetText and resolved by Resolve. Parsing
// never loops, never recurses with the nesting depth and never reads past
// the text, whatever the markers.
class TConditionList {
public:
  TConditionList();
  ~TConditionList();
  TConditionList(const TConditionList&) = delete;
  TConditionList& operator=(const TConditionList&) = delete;

  // Parses Text into blocks, children before the block that holds them;
  // Errors then lists the syntax errors, one per line. Without CopyTexts the
  // blocks get their positions only (no TrueText and ElseText), which keeps
  // deeply nested texts linear, and Resolve must not be called.
  void SetText(const QString& Text, bool CopyTexts = true);
  // The text being resolved; after Resolve, the result.
  const QString& Text() const { return fText; }
  const QStringList& Errors() const { return fErrors; }
  bool Parsed() const { return fParsed; }
  int Count() const { return int(fBlocks.size()); }
  // REQUIRES: 0 <= Index < Count().
  TCondition& GetCondition(int Index) { return *fBlocks[size_t(Index)]; }
  const TCondition& GetCondition(int Index) const { return *fBlocks[size_t(Index)]; }
  // The Result of the first block whose Condition equals Condition; 0 when none.
  quint8 GetConditionResult(const QString& Condition) const;
  // Sets Result on every block whose Condition equals Condition.
  void SetConditionResult(const QString& Condition, quint8 Result);
  // Marks the true conditions 2, then the false ones 1, then resolves.
  void Evaluate(const QStringList& TrueConditions, const QStringList& FalseConditions, bool RemoveUnknown);
  // Replaces each block by its true text (result 2), its else text (1) or,
  // with RemoveUnknown, nothing (0), deepest blocks first; the blocks are
  // removed from the list.
  void Resolve(bool RemoveUnknown);

private:
  struct TMarkers;
  qsizetype ParseBlock(qsizetype At, const TMarkers& Markers);
  void AddError(const QString& Error) { fErrors << Error; }

  QString fText;
  QStringList fErrors;
  bool fParsed = false;
  bool fCopyTexts = true;
  std::vector<std::unique_ptr<TCondition>> fBlocks;
  std::vector<std::unique_ptr<TCondition>> fDropped;  // blocks without an END, still parents of listed blocks
};
