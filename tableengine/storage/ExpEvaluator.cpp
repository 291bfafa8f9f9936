/*
 * Evaluates expression trees in place and prepares them for repeated evaluation. Evaluation works
 * bottom-up: operands are evaluated first, and each token keeps its result in its own value, where
 * its parent reads it. Folding builds a separate tree in which operands without columns become
 * constants and text comparisons with trailing wildcards become prefix comparisons, which the
 * evaluator then hands to the string compare. Folding evaluates column-free parts of the source
 * tree on the way, so it changes their values but not their structure.
 */
#include "tableengine/storage/ExpEvaluator.h"

#include <cstring>
#include <vector>

#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/EngineWildcards.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpFunctions.h"
#include "tableengine/storage/ExpOperators.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/ValueConversions.h"

void RaiseMissingEvalHook(TDataEngine* engine, const TExpToken& token, const std::string& service) {
  RaiseExpressionError(engine, LORNEX_SQLEXEC, std::string(), std::string(),
                       "No " + service + " available for " + token.Text, token.Line, token.Column);
}

namespace {

uint16_t Word(const TExpToken& t) { return ReadUInt16LE(t.Value); }
// Booleans are stored as a 16-bit little-endian word; on reading, a nonzero word counts as true.
void SetBoolean(TExpToken& t, bool value) { WriteUInt16LE(t.Value, value ? 1 : 0); }
bool IsTrue(const TExpToken& t) { return Word(t) != 0; }

// The walk below recurses once per level of the tree: what it calls on the
// way, out of line, keeps its frame small, as the depth limit's stack
// promise counts it per level.
[[gnu::noinline]] void EvaluateExtended(TExpToken& t, const TExpEvalContext& c) {
  TExpToken* value = t.GetArgument(0);
  if (!value) return;
  switch (t.Code) {
    case opLike:
    case opNotLike: {
      TExpToken* pattern = t.GetArgument(1);
      if (!pattern) return;
      EvaluateExpToken(*value, c);
      EvaluateExpToken(*pattern, c);
      const TExpToken* escape = t.GetArgument(2);
      // The escape operand is not evaluated here: its first value byte is read as it stands, so it
      // must already hold its value.
      const char escapeChar = escape ? static_cast<char>(escape->Value[0]) : 0;
      // A null value or pattern counts as no match, so LIKE gives false and NOT LIKE gives true
      // for it.
      bool match = !value->IsNull && !pattern->IsNull &&
                   LikeMatch(c.Locale, reinterpret_cast<const char*>(value->Value),
                             reinterpret_cast<const char*>(pattern->Value), escapeChar);
      SetBoolean(t, t.Code == opLike ? match : !match);
      break;
    }
    case opIn:
    case opNotIn: {
      EvaluateExpToken(*value, c);
      // With no members the loop leaves this false, so IN gives false and NOT IN true.
      SetBoolean(t, false);
      // An integer against integer members, the usual list, compares as
      // the equality of two integers does, without the operator's dispatch.
      const bool integer = value->DataType == dtInteger && !value->IsNull;
      for (size_t i = 1; i < t.Arguments.size(); ++i) {
        TExpToken* member = t.Arguments[i];
        if (!member) continue;
        if (member->Kind == tkConstantValue)
          member->ValueAltered = false;  // all that evaluating a constant does
        else
          EvaluateExpToken(*member, c);
        if (integer && member->DataType == dtInteger && !member->IsNull) {
          // Equality of the raw 32 bits is enough, whatever the sign. On a mismatch t still holds
          // false, since a true result would have ended the loop.
          if (ReadUInt32LE(value->Value) != ReadUInt32LE(member->Value)) continue;
          SetBoolean(t, true);
          break;
        }
        EvaluateBinaryOperator(opEqual, *value, *member, c.Locale, t);
        if (IsTrue(t)) break;
      }
      if (t.Code == opNotIn) SetBoolean(t, !IsTrue(t));
      break;
    }
    case opInSelect:
    case opNotInSelect: {
      const TExpToken* subQuery = t.GetArgument(1);
      bool any = false;
      // Without a sub-query the result counts as empty: IN gives false and NOT IN true. The value
      // operand is not evaluated here; the hook receives the whole token.
      if (subQuery && subQuery->Query) {
        if (!c.Hooks || !c.Hooks->RunInSubQuery) RaiseMissingEvalHook(c.Engine, t, "sub-query execution");
        any = c.Hooks->RunInSubQuery(subQuery->Query, t);
      }
      SetBoolean(t, t.Code == opInSelect ? any : !any);
      break;
    }
    case opBetween:
    case opNotBetween: {
      TExpToken* low = t.GetArgument(1);
      TExpToken* high = t.GetArgument(2);
      if (!low || !high) return;
      EvaluateExpToken(*value, c);
      EvaluateExpToken(*low, c);
      EvaluateExpToken(*high, c);
      SetBoolean(t, false);
      EvaluateBinaryOperator(opGreaterOrEqual, *value, *low, c.Locale, t);
      // The upper bound is compared only when the lower one holds. For 5 BETWEEN 1 AND 3 the first
      // comparison is true and the second false, so BETWEEN gives false and NOT BETWEEN true.
      // Clearing t in between keeps the first result from standing in for the second.
      if (IsTrue(t)) {
        SetBoolean(t, false);
        EvaluateBinaryOperator(opLessOrEqual, *value, *high, c.Locale, t);
      }
      if (t.Code == opNotBetween) SetBoolean(t, !IsTrue(t));
      break;
    }
    default: break;
  }
  WriteUInt16LE(t.Value, NormalizeBoolean(Word(t)));
}

[[gnu::noinline]] [[noreturn]] void RaiseIllegalColumn(const TExpToken& t, const TExpEvalContext& c) {
  RaiseExpressionError(c.Engine, LORNEX_SQLPARSE, std::string(), std::string(),
                       "Internal error: Column \"" + t.ColumnName + "\" specified illegally", t.Line, t.Column);
}

}  // namespace

// Kinds that compute a result clear IsNull first, so that a null from the previous record does not
// linger. Constants reach the default case and keep both value and null state. An operator that
// lacks an operand returns with its old value.
void EvaluateExpToken(TExpToken& t, const TExpEvalContext& c) {
  t.ValueAltered = false;
  switch (t.Kind) {
    case tkUnaryOperator:
      t.IsNull = false;
      if (!t.Left) return;
      EvaluateExpToken(*t.Left, c);
      EvaluateUnaryOperator(t.Code, *t.Left, t);
      return;
    case tkBinaryOperator: {
      t.IsNull = false;
      if (!t.Left || !t.Right) return;
      // The masked code only selects the special cases below; the operator itself gets the full
      // code.
      const uint8_t op = t.Code & 0x7F;
      EvaluateExpToken(*t.Left, c);
      if (op == opAnd || op == opOr) {
        const uint16_t left = Word(*t.Left);
        // True when the left side alone decides: AND with a zero word, or OR with a nonzero one.
        // The right side is then not evaluated, so its value may still belong to an earlier
        // record.
        if ((op == opAnd) == (left == 0)) {
          WriteUInt16LE(t.Value, NormalizeBoolean(left));
          return;
        }
      }
      EvaluateExpToken(*t.Right, c);
      if (op == opAdd && IsExpTextType(t.Left->DataType) && IsExpTextType(t.Right->DataType)) {
        // Each text size includes its terminator, and the joined text needs only one: "ab" (3) and
        // "cde" (4) give 6. The size must be set before the operator writes the result.
        t.SetDataSize(t.Left->DataSize + t.Right->DataSize - 1);
        t.Scale = 0;
      }
      EvaluateBinaryOperator(t.Code, *t.Left, *t.Right, c.Locale, t);
      return;
    }
    case tkCompareOperator:
      t.IsNull = false;
      if (!t.Left || !t.Right) return;
      EvaluateExpToken(*t.Left, c);
      EvaluateExpToken(*t.Right, c);
      if (IsExpTextType(t.Left->DataType))
        EvaluateStringCompare(t.Code, *t.Left, *t.Right, t.CaseInsensitive,
                              t.LikePrefixLength & 0xFFFF, c.Locale, t);
      else
        EvaluateBinaryOperator(t.Code, *t.Left, *t.Right, c.Locale, t);
      return;
    case tkExtendedOperator:
      t.IsNull = false;
      EvaluateExtended(t, c);
      return;
    case tkColumnName:
      t.IsNull = false;
      // Tests both the pointer and the callback it points to, so a column in a context without a
      // record source raises an error instead of calling nothing.
      if (!c.FetchColumn || !*c.FetchColumn) RaiseIllegalColumn(t, c);
      (*c.FetchColumn)(c.Owner, c.Record, t);
      return;
    case tkFunctionName:
      t.IsNull = false;
      EvaluateFunctionToken(t, c);
      return;
    default: return;
  }
}

// True when the pattern has at least one unescaped wildcard and all of its unescaped wildcards
// stand in the final run. With "*" as the wildcard, "abc**" passes, while "abc" and "a*b*" do not.
// An escaped wildcard counts as literal: with "\" as the escape, "ab\%" fails but "ab\%%" passes.
bool HasOnlyTrailingWildcards(const std::string& pattern, char wildcard, char escape) {
  if (pattern.empty()) return false;
  if (pattern[0] == wildcard && escape != wildcard &&
      pattern.find_first_not_of(wildcard) == std::string::npos)
    return true;
  size_t runStart = pattern.size();
  while (runStart > 0 && pattern[runStart - 1] == wildcard) --runStart;
  bool free = false;  // an unescaped wildcard in the final run
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != wildcard) continue;
    const bool escaped = escape != 0 && i > 0 && pattern[i - 1] == escape;
    if (escaped) continue;
    if (i < runStart) return false;
    free = true;
  }
  return free;
}

// Needs a source that does not depend on a record, because it is evaluated once, now, and in
// place. The caller owns the returned token; until the release the smart pointer frees it if a
// conversion raises.
TExpToken* MakeConstantToken(const TExpToken& target, TExpToken& source, const TExpEvalContext& context) {
  EvaluateExpToken(source, context);
  TExpTokenTreePtr constant(new TExpToken);
  constant->Kind = tkConstantValue;
  constant->Text = ExpTokenToText(&source);
  constant->Line = source.Line;
  constant->Column = source.Column;
  constant->Query = source.Query;
  constant->AssignValue(source);
  constant->ValueAltered = false;
  // Text stays text even when the target has another type; other constants are converted to the
  // target's type below.
  if (constant->DataType == dtString || constant->DataType == target.DataType) return constant.release();
  bool altered = false;
  if (!constant->IsNull) {
    // The scratch buffer is at least 1024 bytes and grows with the target: a size of 2000 gives
    // 2064. It starts zeroed, so bytes that the conversion does not write are copied as zero.
    std::vector<uint8_t> converted(static_cast<size_t>(std::max(1024, target.DataSize + 64)), 0);
    ConvertConstantValue(constant->DataType, constant->Value, target.DataType, altered,
                         converted.data(), target.Scale);
    constant->SetDataSize(target.DataSize);
    if (target.DataSize > 0) std::memcpy(constant->Value, converted.data(), static_cast<size_t>(target.DataSize));
  } else {
    // A null constant takes the target's type and size as well, with zero bytes as its value.
    constant->SetDataSize(target.DataSize);
    if (target.DataSize > 0) std::memset(constant->Value, 0, static_cast<size_t>(target.DataSize));
  }
  constant->DataType = target.DataType;
  constant->SubType = target.SubType;
  constant->Scale = target.Scale;
  constant->ValueAltered = altered;
  return constant.release();
}

namespace {

// Builds the folded tree recursively. Fold copies one token and folds its children; the other
// methods handle the kinds whose operands need conversion or narrowing. The three fields hold for
// the whole tree, whereas the CaseInsensitive of a token belongs to that comparison alone.
struct TFolder {
  const TExpEvalContext& Context;
  bool NoPartialCompare;
  bool CaseInsensitive;

  static TExpToken* NewCopy(const TExpToken& source) {
    TExpToken* copy = new TExpToken;
    copy->Assign(source);
    copy->Line = source.Line;
    copy->Column = source.Column;
    // The copy must not keep links to the source's children, or freeing one tree would release
    // tokens of the other.
    copy->Left = nullptr;
    copy->Right = nullptr;
    copy->Arguments.clear();
    return copy;
  }

  TExpToken* Adopt(TExpToken* parent, TExpToken* child) {
    if (child) child->Parent = parent;
    return child;
  }

  // Folded when it refers to a column, else a constant of target's type.
  TExpToken* FoldOrConstant(const TExpToken& target, TExpToken* side) {
    if (!side) return nullptr;
    if (ExpTokenRefersToColumn(side)) return Fold(side);
    return MakeConstantToken(target, *side, Context);
  }

  static bool SameCaseFunction(const TExpToken* column, const TExpToken* other) {
    return IsCaseConvertedColumn(column) && IsCaseFunction(other) && column->Code == other->Code;
  }

  // Turns a = / <> comparison into one that matches every record (= ) or none (<>).
  static void MakeAlwaysTrue(TExpToken& copy) {
    // Both operands become the constant true, so "=" always holds and "<>" never does. The result
    // no longer depends on the column, so records with a null there are treated like the others.
    // Both operands must exist; the callers check this.
    copy.Kind = tkBinaryOperator;
    copy.LikePrefixLength = 0;
    for (TExpToken* side : {copy.Left, copy.Right}) {
      FreeExpTokenTree(side->Left);
      FreeExpTokenTree(side->Right);
      for (TExpToken*& argument : side->Arguments) FreeExpTokenTree(argument);
      side->Arguments.clear();
      side->Kind = tkConstantValue;
      side->Code = 0;
      side->IsNull = false;
      side->SetBooleanValue(true);
    }
  }

  void FoldComparison(const TExpToken& source, TExpToken& copy) {
    // Taken from the source operands, because folding turns a column-free case function into a
    // plain constant and the function can no longer be recognized.
    copy.CaseInsensitive = SameCaseFunction(source.Left, source.Right);
    // The left side is only folded, while a column-free right side becomes a constant of the left
    // side's type, so the conversion is done once and not for each record.
    copy.Left = Adopt(&copy, Fold(source.Left));
    copy.Right = Adopt(&copy, FoldOrConstant(*source.Left, source.Right));
    NarrowComparison(copy);
  }

  // The text work after the operands are folded stays out of the frames of
  // the recursion, which the depth limit's stack promise counts per level.
  [[gnu::noinline]] void NarrowComparison(TExpToken& copy) const {
    copy.LikePrefixLength = 0;
    const uint8_t op = copy.Code & 0x7F;
    TExpToken* right = copy.Right;
    // Only "=" and "<>" against a constant text can be narrowed; other comparisons keep the kind
    // they had.
    if (!copy.Left || !right || right->Kind != tkConstantValue || right->DataType != dtString ||
        (op != opEqual && op != opNotEqual))
      return;
    std::string text = right->StringValue();
    const bool trailing = HasOnlyTrailingWildcards(text, '*', 0);
    if (!CaseInsensitive && !trailing) return;
    copy.Kind = tkCompareOperator;
    copy.CaseInsensitive = CaseInsensitive;
    // When partial comparison is off, the "*" stays in the constant and is compared as an ordinary
    // character.
    if (!trailing || NoPartialCompare) return;
    // For "ab**" the last other character is at index 1, so the prefix length is 2, the data size
    // 3 and the terminator goes to index 2. A text of only "*" has no such character, gets length
    // 0 and matches everything.
    size_t length = text.find_last_not_of('*');
    length = length == std::string::npos ? 0 : length + 1;
    if (length == 0) {
      MakeAlwaysTrue(copy);
      return;
    }
    copy.LikePrefixLength = static_cast<uint32_t>(length);
    right->SetDataSize(static_cast<int32_t>(length) + 1);
    right->Value[length] = 0;
  }

  void FoldLike(const TExpToken& source, TExpToken& copy) {
    TExpToken* value = source.GetArgument(0);
    TExpToken* pattern = source.GetArgument(1);
    TExpToken* escape = source.GetArgument(2);
    copy.CaseInsensitive = SameCaseFunction(value, pattern);
    TExpToken* a0 = Adopt(&copy, Fold(value));
    copy.SetArgument(0, a0);
    TExpToken* a1 = value ? Adopt(&copy, FoldOrConstant(*value, pattern)) : nullptr;
    copy.SetArgument(1, a1);
    if (escape) copy.SetArgument(2, Adopt(&copy, Fold(escape)));
    // Must come last, since it reads the folded operands and may move them out of the argument
    // list.
    NarrowLike(source.Code, copy, a0, a1);
  }

  // As NarrowComparison, for LIKE with a pattern of a literal prefix.
  [[gnu::noinline]] static void NarrowLike(uint8_t code, TExpToken& copy, TExpToken* a0, TExpToken* a1) {
    // Read before the escape token is freed further down.
    const char escapeChar = copy.GetArgument(2) ? static_cast<char>(copy.GetArgument(2)->Value[0]) : 0;
    if (!a0 || !a1 || a1->Kind != tkConstantValue || a1->DataType != dtString || a1->IsNull) return;
    const std::string text = a1->StringValue();
    // A "_" anywhere, even an escaped one, keeps the token a LIKE.
    if (!HasOnlyTrailingWildcards(text, '%', escapeChar) || text.find('_') != std::string::npos) return;
    // The trailing run of "%" is dropped; escaped ones become literal.
    size_t end = text.size();
    std::string literals;
    // With "\" as the escape, "ab\%%" first loses its free "%", then its "\%" moves to literals,
    // leaving "ab". The resulting prefix is "ab%", with length 3.
    while (end > 0 && text[end - 1] == '%') {
      if (escapeChar != 0 && end >= 2 && text[end - 2] == escapeChar) {
        literals += '%';
        end -= 2;
      } else {
        --end;
      }
    }
    std::string prefix;
    for (size_t i = 0; i < end; ++i) {
      // Drops the escape and keeps the character after it; an escape with nothing after it in this
      // part is kept as a character.
      if (escapeChar != 0 && text[i] == escapeChar && i + 1 < end) ++i;
      prefix += text[i];
    }
    prefix += literals;
    TExpToken* escapeToken = copy.GetArgument(2);
    FreeExpTokenTree(escapeToken);
    // The operands move from the argument list to Left and Right, where a compare operator looks
    // for them. Clearing the list keeps each of them linked from one place only.
    copy.Arguments.clear();
    copy.Kind = tkCompareOperator;
    // LIKE 'ab%' becomes "= 'ab'" with a prefix length of 2, and NOT LIKE becomes the matching
    // "<>". CaseInsensitive stays as FoldLike set it; the folder's own setting plays no part here.
    copy.Code = code == opLike ? opEqual : opNotEqual;
    copy.Left = a0;
    copy.Right = a1;
    if (prefix.empty()) {
      MakeAlwaysTrue(copy);
      return;
    }
    a1->SetStringValue(prefix);
    a1->SetDataSize(static_cast<int32_t>(prefix.size()) + 1);
    copy.LikePrefixLength = static_cast<uint32_t>(prefix.size());
  }

  // Serves the extended operators other than LIKE and IN with a sub-query, so BETWEEN bounds are
  // handled like IN members: each column-free one becomes a constant of the value's type.
  void FoldList(const TExpToken& source, TExpToken& copy) {
    TExpToken* value = source.GetArgument(0);
    bool caseInsensitive = IsCaseConvertedColumn(value) && source.Arguments.size() > 1;
    // One member without the same case function is enough to make the whole list case-sensitive.
    for (size_t i = 1; i < source.Arguments.size() && caseInsensitive; ++i)
      caseInsensitive = IsCaseFunction(source.Arguments[i]) && source.Arguments[i]->Code == value->Code;
    copy.CaseInsensitive = caseInsensitive;
    copy.SetArgument(0, Adopt(&copy, Fold(value)));
    for (size_t i = 1; i < source.Arguments.size(); ++i)
      copy.SetArgument(i, Adopt(&copy, value ? FoldOrConstant(*value, source.Arguments[i]) : nullptr));
  }

  // Returns a new tree owned by the caller, or null for a null token or an unhandled kind. Each
  // copy sits in a smart pointer while its children are folded, so an error raised by an
  // evaluation frees the unfinished part.
  TExpToken* Fold(TExpToken* source) {
    if (!source) return nullptr;
    const uint8_t op = source->Code & 0x7F;
    switch (source->Kind) {
      case tkUnaryOperator: {
        if (!ExpTokenRefersToColumn(source->Left)) return MakeConstantToken(*source, *source, Context);
        TExpTokenTreePtr copy(NewCopy(*source));
        copy->Left = Adopt(copy.get(), Fold(source->Left));
        return copy.release();
      }
      case tkBinaryOperator:
      case tkCompareOperator: {
        TExpTokenTreePtr copy(NewCopy(*source));
        // Relies on the comparison codes lying in one unbroken range from opEqual to
        // opLessOrEqual.
        if (op >= opEqual && op <= opLessOrEqual) {
          FoldComparison(*source, *copy);
        } else {
          // Each operand serves as its own target, so it keeps its type. In (2 + 3) * column the
          // left side becomes the constant 5; a column-free operator at the root keeps its own
          // token and only its operands become constants.
          copy->Left = Adopt(copy.get(), source->Left ? FoldOrConstant(*source->Left, source->Left) : nullptr);
          copy->Right = Adopt(copy.get(), source->Right ? FoldOrConstant(*source->Right, source->Right) : nullptr);
        }
        return copy.release();
      }
      case tkExtendedOperator: {
        TExpTokenTreePtr copy(NewCopy(*source));
        switch (source->Code) {
          case opLike:
          case opNotLike: FoldLike(*source, *copy); break;
          case opInSelect:
          // The operands are folded but not turned into constants, so the token that holds the
          // sub-query keeps its kind.
          case opNotInSelect:
            for (size_t i = 0; i < source->Arguments.size(); ++i)
              copy->SetArgument(i, Adopt(copy.get(), Fold(source->Arguments[i])));
            break;
          default: FoldList(*source, *copy); break;
        }
        return copy.release();
      }
      case tkColumnName:
      case tkConstantValue: return NewCopy(*source);
      case tkFunctionName: {
        TExpTokenTreePtr copy(NewCopy(*source));
        // The CASE lists carry the structure of their CASE: folded member by member.
        const bool structural = source->Code == fnCase || source->Code == fnCaseWhen || source->Code == fnCaseThen;
        // A missing argument stays null at its index, so the positions of the others do not shift.
        for (size_t i = 0; i < source->Arguments.size(); ++i) {
          TExpToken* argument = source->Arguments[i];
          copy->SetArgument(i, Adopt(copy.get(), !argument ? nullptr
                                                 : structural ? Fold(argument)
                                                              : FoldOrConstant(*argument, argument)));
        }
        return copy.release();
      }
      default: return nullptr;
    }
  }
};

}  // namespace

TExpToken* FoldConstantExpressions(TExpToken* token, const TExpEvalContext& context,
                                   bool noPartialCompare, bool caseInsensitive) {
  TFolder folder{context, noPartialCompare, caseInsensitive};
  TExpToken* folded = folder.Fold(token);
  // Only the upward link is set: the parent still points to the old token, and replacing it there
  // is left to the caller, who owns the new tree.
  if (folded && token) folded->Parent = token->Parent;
  return folded;
}
