/*
 * Parses conditional blocks out of a text and later replaces each with the part its result
 * selects. SetText indexes the markers and has ParseBlock build the blocks; results are then set
 * by condition text, and Resolve puts the chosen parts into the text from the innermost blocks
 * outwards. CopyTexts must be true for a text that is to be resolved, since the replacements come
 * from the copied parts. Resolve discards the blocks, so another round starts with SetText.
 */
#include "messages/ConditionList.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kOpen = QStringLiteral("%CONDITION:");
const QString kElseIf = QStringLiteral("%CONDITION:ELSEIF:");
const QString kElse = QStringLiteral("%CONDITION:ELSE%");
const QString kEnd = QStringLiteral("%CONDITION:END%");
// Must equal the lengths of the markers above. The other three markers all begin with kOpen, so a
// search for kOpen finds them as well.
constexpr qsizetype kOpenLength = 11, kElseIfLength = 18, kElseLength = 16, kEndLength = 15;

std::vector<qsizetype> Occurrences(const QString& Text, const QString& Marker) {
  std::vector<qsizetype> at;
  // Positions come out in ascending order, which the binary search in Find depends on.
  for (qsizetype i = Text.indexOf(Marker); i >= 0; i = Text.indexOf(Marker, i + 1)) at.push_back(i);
  return at;
}

QString OutsideError(qsizetype At, const QString& Marker) {
  return QStringLiteral("pos %1: \"%2\" outside of any condition").arg(At + 1).arg(Marker);
}

QString MissingError(qsizetype At, const QString& Missing) {
  return QStringLiteral("pos %1: no \"%2\" after \"%3\"").arg(At + 1).arg(Missing, kOpen);
}

}  // namespace

// Every marker position of the text, so that each search is a binary search
// instead of a scan to the end of the text.
struct TConditionList::TMarkers {
  explicit TMarkers(const QString& Text)
      : Open(Occurrences(Text, kOpen)), ElseIf(Occurrences(Text, kElseIf)), Else(Occurrences(Text, kElse)),
        End(Occurrences(Text, kEnd)), Percent(Occurrences(Text, QStringLiteral("%"))) {}
  // The first position at or after From; -1 when there is none.
  static qsizetype Find(const std::vector<qsizetype>& At, qsizetype From) {
    const auto it = std::lower_bound(At.begin(), At.end(), From);
    return it == At.end() ? -1 : *it;
  }
  std::vector<qsizetype> Open, ElseIf, Else, End, Percent;
};

TConditionList::TConditionList() = default;
TConditionList::~TConditionList() = default;

// Everything from an earlier text is dropped first, and fText is set before the markers are
// indexed, as all positions refer to it.
void TConditionList::SetText(const QString& Text, bool CopyTexts) {
  fText = Text;
  fCopyTexts = CopyTexts;
  fErrors.clear();
  fBlocks.clear();
  fDropped.clear();
  fParsed = false;
  const TMarkers markers(fText);
  const qsizetype length = fText.size();
  qsizetype p = 0;
  while (p < length) {
    const qsizetype at = TMarkers::Find(markers.Open, p);
    if (at < 0) break;
    if (QStringView(fText).mid(at, kElseLength) == kElse) {
      AddError(OutsideError(at, kElse));
      // Going on one character later steps past this marker, so the scan moves forward.
      p = at + 1;
    } else if (QStringView(fText).mid(at, kEndLength) == kEnd) {
      AddError(OutsideError(at, kEnd));
      p = at + 1;
    } else {
      p = ParseBlock(at, markers);
    }
  }
  fParsed = true;
}

// One block and everything nested in it, with an explicit stack of frames in
// place of recursion. Returns where the scan goes on: after the END, just
// before the shared END for an else-if block, or where a failed block
// stopped (the end of the text when its header has no closing "%").
qsizetype TConditionList::ParseBlock(qsizetype At, const TMarkers& Markers) {
  // A frame waiting for a nested block resumes in its Wait phase with the
  // place where that block left off.
  enum class TPhase { Header, TrueLoop, WaitTrueChild, AfterTrue, WaitElseIf, ElseLoop, WaitElseChild, Finish };
  // Block is on the heap, so the Parent pointers held by nested blocks stay valid when the stack
  // grows or the block moves to fBlocks.
  struct TFrame {
    qsizetype At;
    bool ElseIf;
    TCondition* Parent;
    bool InTruePart;
    int Offset;
    int Depth;
    std::unique_ptr<TCondition> Block = nullptr;
    TPhase Phase = TPhase::Header;
    qsizetype P = 0, HeaderStart = 0, HeaderEnd = 0, MarkerAt = -1, EndAt = -1;
  };
  const qsizetype length = fText.size();
  const auto find = TMarkers::Find;
  std::vector<TFrame> stack;
  stack.push_back(TFrame{At, false, nullptr, false, 0, 0});
  qsizetype returned = 0;  // where the frame that ended last left off
  // Destroys the top frame, so Block has to be moved out before and the frame left alone
  // afterwards.
  const auto finish = [&stack, &returned](qsizetype P) {
    returned = P;
    stack.pop_back();
  };
  while (!stack.empty()) {
    TFrame& f = stack.back();
    switch (f.Phase) {
      case TPhase::Header: {
        f.HeaderStart = f.At + (f.ElseIf ? kElseIfLength : kOpenLength);
        // The condition ends at the first "%" after the marker. In
        // "%CONDITION:a=1%yes%CONDITION:END%" HeaderStart is 11, HeaderEnd 14 and TrueStart 15.
        f.HeaderEnd = find(Markers.Percent, f.HeaderStart);
        if (f.HeaderEnd < 0) {
          AddError(MissingError(f.At, QStringLiteral("%")));
          finish(length);
          break;
        }
        f.Block = std::make_unique<TCondition>();
        f.Block->Parent = f.Parent;
        f.Block->InTruePart = f.InTruePart;
        f.Block->Offset = f.Offset;
        f.Block->Depth = f.Depth;
        f.Block->IsElseIf = f.ElseIf;
        f.Block->TrueStart = f.HeaderEnd + 1;
        f.P = f.HeaderEnd + 1;
        f.Phase = TPhase::TrueLoop;
        break;
      }
      case TPhase::TrueLoop: {
        f.Phase = TPhase::AfterTrue;
        if (f.P >= length) break;
        const qsizetype g = find(Markers.Open, f.P);
        const qsizetype d = find(Markers.End, f.P);
        const qsizetype e = find(Markers.Else, f.P);
        const qsizetype i = find(Markers.ElseIf, f.P);
        // A nested block starts at g only if g comes before the next END, ELSE and ELSEIF. Those
        // markers are also found as Open, so an equal position means the marker itself; a missing
        // END (d = -1) stops the loop too.
        if (g < 0 || d <= g || (e >= 0 && e <= g) || (i >= 0 && i <= g)) break;
        f.Phase = TPhase::WaitTrueChild;
        stack.push_back(TFrame{g, false, f.Block.get(), true, int(g - f.Block->TrueStart + 1), f.Depth + 1});  // f is not used past this point
        break;
      }
      case TPhase::WaitTrueChild:
        f.P = returned;
        f.Phase = TPhase::TrueLoop;
        break;
      case TPhase::AfterTrue: {
        const qsizetype d = find(Markers.End, f.P);
        const qsizetype e = find(Markers.Else, f.P);
        const qsizetype i = find(Markers.ElseIf, f.P);
        // ELSEIF wins only when it comes before both END and ELSE. It is parsed as a block of its
        // own whose parent is this one.
        if (i >= 0 && d >= 0 && i < d && (e < 0 || i < e)) {
          f.MarkerAt = i;
          f.Phase = TPhase::WaitElseIf;
          stack.push_back(TFrame{i, true, f.Block.get(), false, 0, f.Depth + 1});  // f is not used past this point
        } else if (e >= 0 && d >= 0 && e < d) {
          f.MarkerAt = e;
          f.Block->ElseStart = e + kElseLength;
          f.P = f.Block->ElseStart;
          f.Phase = TPhase::ElseLoop;
        } else {
          // May be -1 when no END is left; Finish then reports it.
          f.Block->TrueEnd = d;
          f.EndAt = d;
          f.Phase = TPhase::Finish;
        }
        break;
      }
      case TPhase::WaitElseIf:
        f.P = returned;
        // The else-if block left off just before the shared END, so this search finds the same END
        // again and a whole chain closes with one marker.
        f.EndAt = find(Markers.End, f.P);
        f.Block->TrueEnd = f.MarkerAt;
        f.Block->ElseStart = f.MarkerAt + kElseIfLength;
        f.Block->ElseEnd = f.EndAt;
        f.Block->HasElse = true;
        f.Block->ElseIsElseIf = true;
        f.Phase = TPhase::Finish;
        break;
      case TPhase::ElseLoop: {
        if (f.P < length) {
          const qsizetype g = find(Markers.Open, f.P);
          // A missing END gives -1 and an END at g gives equality; neither starts a nested block.
          if (g >= 0 && find(Markers.End, f.P) > g) {
            f.Phase = TPhase::WaitElseChild;
            stack.push_back(TFrame{g, false, f.Block.get(), false, int(g - f.Block->ElseStart + 1), f.Depth + 1});  // f is not used past this point
            break;
          }
        }
        f.EndAt = find(Markers.End, f.P);
        f.Block->TrueEnd = f.MarkerAt;
        f.Block->ElseEnd = f.EndAt;
        f.Block->HasElse = true;
        f.Phase = TPhase::Finish;
        break;
      }
      case TPhase::WaitElseChild:
        f.P = returned;
        f.Phase = TPhase::ElseLoop;
        break;
      case TPhase::Finish: {
        TCondition& b = *f.Block;
        if (f.EndAt < 0) {
          AddError(MissingError(f.P, kEnd));
          // Blocks nested in the failed one are already in fBlocks and point to it as Parent, so
          // it is kept alive rather than destroyed.
          fDropped.push_back(std::move(f.Block));
          finish(f.P);
          break;
        }
        if (!b.HasElse) b.ElseStart = b.ElseEnd = b.TrueEnd;
        b.Condition = fText.mid(f.HeaderStart, f.HeaderEnd - f.HeaderStart);
        if (fCopyTexts) {
          b.TrueText = fText.mid(b.TrueStart, b.TrueEnd - b.TrueStart);
          if (b.HasElse) b.ElseText = fText.mid(b.ElseStart, b.ElseEnd - b.ElseStart);
        }
        // Start counts from 1, and Length spans opening marker through END: in the example above
        // END is at 18, so Start = 1 and Length = 18 + 15 - 0 = 33.
        b.Start = int(f.At + 1);
        b.Length = int(f.EndAt + kEndLength - f.At);
        // An else-if block stops one character before END so that its parent can still find it.
        const qsizetype next = f.ElseIf ? f.EndAt - 1 : f.EndAt + kEndLength;
        // A block finishes after the blocks nested in it, so inner blocks precede their parent and
        // blocks side by side stay in text order.
        fBlocks.push_back(std::move(f.Block));
        finish(next);
        break;
      }
    }
  }
  return returned;
}

quint8 TConditionList::GetConditionResult(const QString& Condition) const {
  for (const auto& b : fBlocks)
    if (b->Condition == Condition) return b->Result;
  // 0 stands for unknown, both for a condition without a result and for one that is not in the
  // text.
  return 0;
}

void TConditionList::SetConditionResult(const QString& Condition, quint8 Result) {
  for (const auto& b : fBlocks)
    if (b->Condition == Condition) b->Result = Result;
}

void TConditionList::Evaluate(const QStringList& TrueConditions, const QStringList& FalseConditions,
                              bool RemoveUnknown) {
  for (const QString& c : TrueConditions) SetConditionResult(c, 2);
  // Applied second, so a condition in both lists ends up false.
  for (const QString& c : FalseConditions) SetConditionResult(c, 1);
  Resolve(RemoveUnknown);
}

void TConditionList::Resolve(bool RemoveUnknown) {
  int deepest = 0;
  for (const auto& b : fBlocks) deepest = std::max(deepest, b->Depth);
  // Results are read before any block is removed, so that a block shares
  // the result of the first block with its condition.
  QHash<QString, quint8> first;
  for (const auto& b : fBlocks)
    if (!first.contains(b->Condition)) first.insert(b->Condition, b->Result);
  std::vector<quint8> results;
  results.reserve(fBlocks.size());
  for (const auto& b : fBlocks) results.push_back(first.value(b->Condition));
  std::vector<bool> done(fBlocks.size(), false);
  // Deepest first, so a block's own parts are final before they are copied into its parent.
  for (int depth = deepest; depth >= 0; --depth) {
    // From last to first: replacing a later block leaves the positions of earlier ones in the same
    // text valid.
    for (size_t k = fBlocks.size(); k-- > 0;) {
      TCondition& b = *fBlocks[k];
      if (done[k] || b.Depth != depth) continue;
      done[k] = true;
      const quint8 result = results[k];
      // With RemoveUnknown off, an undecided block stays as it is, markers included.
      if (!RemoveUnknown && result == 0) continue;
      // A false condition without an else part gives an empty text, so the block vanishes.
      const QString replacement = result == 2 ? b.TrueText : (result == 1 ? b.ElseText : QString());
      if (!b.Parent) {
        fText.replace(b.Start - 1, b.Length, replacement);
      } else if (b.IsElseIf) {
        // The result becomes the parent's whole else part. For
        // "%CONDITION:a%A%CONDITION:ELSEIF:b%B%CONDITION:END%" with a false and b true, the inner
        // block sets ElseText to "B", which the outer one then inserts.
        b.Parent->ElseText = replacement;
      } else {
        QString& host = b.InTruePart ? b.Parent->TrueText : b.Parent->ElseText;
        host.replace(b.Offset - 1, b.Length, replacement);
      }
    }
  }
  // The stored positions no longer fit the changed text.
  fBlocks.clear();
  fDropped.clear();
}
