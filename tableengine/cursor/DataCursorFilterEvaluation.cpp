// Filter optimisation, second half: evaluating an expression into a record
// bitmap by key-range scans, the full-text index and bitmap logic where the
// estimate found an index, and record by record everywhere else.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/FilterTerms.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/LORNEXEngineError.h"

using namespace filterterms;

namespace {

constexpr int kModeRefine = 10;

bool BooleanResult(const TExpToken& token) {
  std::uint16_t value = 0;
  if (!token.IsNull && token.Value) std::memcpy(&value, token.Value, 2);
  return NormalizeBoolean(value) != 0;
}

// Operators and functions whose answer follows from their operands alone.
bool PureCode(std::uint8_t code) {
  switch (code) {
    case opEqual: case opNotEqual: case opGreater: case opLess: case opGreaterOrEqual: case opLessOrEqual:
    case opNot: case opAnd: case opOr: case opNegate: case opPlus: case opAdd: case opSubtract: case opMultiply:
    case opDivide: case opLike: case opIn: case opBetween: case opNotBetween: case opNotLike: case opNotIn:
    case fnUpper: case fnLower: case fnSubstring: case fnReplace: case fnPosition: case fnOccurs:
    case fnTrimLeading: case fnTrimTrailing: case fnTrimBoth: case fnLength: case fnLeft: case fnRight:
    case fnRepeat: case fnConcat: case fnCast: case fnExtractYear: case fnExtractMonth: case fnExtractWeek:
    case fnExtractDay: case fnExtractDayOfWeek: case fnExtractDayOfYear: case fnExtractHour: case fnExtractMinute:
    case fnExtractSecond: case fnExtractMSecond: case fnIf: case fnCoalesce: case fnIfNull: case fnAbs:
    case fnRound: case fnMod: case fnCeiling: case fnFloor: case fnSign: case fnTruncate: case fnNullIf:
    case fnCase: case fnCaseWhen: case fnCaseThen:
      return true;
    default:
      return false;
  }
}

// Adds to fields the cursor's stored fields that token reads; false when it
// reads anything else (a computed field, a BLOB, another table) or may
// answer differently for the same values (a sub-query, a text search, a
// custom or volatile function, an operator not known to be pure).
bool CollectReadFields(const TDataCursor& cursor, const TExpToken* token, std::vector<std::uint16_t>& fields) {
  if (!token) return true;
  switch (token->Kind) {
    case tkConstantValue:
      return true;
    case tkColumnName: {
      if (token->SourceTable != &cursor || token->FieldNumber < 1 || token->FieldNumber > cursor.GetFieldCount())
        return false;
      const TFieldDescriptor& field = cursor.GetFieldDesc(token->FieldNumber);
      if (field.Calculated() || field.DataType() == dtBlob) return false;
      fields.push_back(token->FieldNumber);
      return true;
    }
    case tkUnaryOperator:
    case tkBinaryOperator:
    case tkCompareOperator:
    case tkExtendedOperator:
    case tkFunctionName:
      break;
    default:
      return false;
  }
  if (!PureCode(token->Code) || !CollectReadFields(cursor, token->Left, fields) ||
      !CollectReadFields(cursor, token->Right, fields))
    return false;
  return std::all_of(token->Arguments.begin(), token->Arguments.end(),
                     [&](const TExpToken* argument) { return CollectReadFields(cursor, argument, fields); });
}

const TExpToken* FindSubQuery(const TExpToken* token) {
  if (!token) return nullptr;
  if (IsPredicate(*token, opInSelect) || IsPredicate(*token, opNotInSelect)) return token;
  for (const TExpToken* side : {token->Left, token->Right})
    if (const TExpToken* found = FindSubQuery(side)) return found;
  for (const TExpToken* argument : token->Arguments)
    if (const TExpToken* found = FindSubQuery(argument)) return found;
  return nullptr;
}

}  // namespace

void TDataCursor::SetInSubQueryHook(std::function<bool(TDataQuery* subQuery, TExpToken& inToken)> hook) {
  fEvalHooks.RunInSubQuery = std::move(hook);
}

std::string TDataCursor::ReadWholeBlob(int field, const std::uint8_t* record, bool tableNumbering) {
  // The handle is opened on a copy: the caller's record keeps its reference.
  std::vector<std::uint8_t> copy(record, record + fRecordSize);
  const std::uint32_t length = OpenBlob(field, copy.data(), true, kBlobRead, tableNumbering);
  std::string contents(length, '\0');
  try {
    contents.resize(ReadBlobData(field, copy.data(), length, reinterpret_cast<std::uint8_t*>(contents.data()), 0,
                                 tableNumbering));
  } catch (...) {
    FreeBlob(field, copy.data(), tableNumbering);
    throw;
  }
  FreeBlob(field, copy.data(), tableNumbering);
  return contents;
}

std::uint32_t TDataCursor::ReadLockPeriod(std::uint32_t records) const {
  const TDataEngine* engine = fDatabase->Engine();
  const std::uint32_t most = engine && engine->TableMaxReadLockCount > 0 ? engine->TableMaxReadLockCount : 1;
  return std::max<std::uint32_t>(1, records / most);
}

void TDataCursor::RemoveDeletedRecords(TRecordsBitmap& bitmap) {
  const std::uint32_t period = ReadLockPeriod(bitmap.CountSet());
  std::uint32_t n = 0;
  for (std::uint32_t visited = 1; bitmap.FindNext(n, 1); ++visited) {
    if (!ReadRecordImage(n, fScratch.data(), 1)) throw TCursorRestart();
    if (fScratch[0] != 0) bitmap.ClearBit(n);
    // Writers of other processes get in between; the next read locks again.
    if (visited % period == 0) EndReadOfPart();
  }
}

bool TDataCursor::RecordPasses(TFilter* callbackFilter, TExpToken* expression, std::uint32_t n,
                               std::uint8_t* record, const TExpEvalContext& context) {
  EvaluateComputedFields(record);
  try {
    if (callbackFilter) return callbackFilter->Callback(callbackFilter->CallbackOwner, fRecordSize, record, n);
    EvaluateExpToken(*expression, context);
    return BooleanResult(*expression);
  } catch (const ELORNEXEngineError& error) {
    // A record another user changed under the scan counts as not matching.
    if (error.ErrorCode() != 8708) throw;
  }
  return false;
}

void TDataCursor::EvaluateRecords(TRecordsBitmap& bitmap, TExpToken* expression, TFilter* callbackFilter, int mode) {
  if (mode != kModeRefine) bitmap.SetAll();
  std::vector<std::uint8_t> record(fRecordSize, 0);
  TExpEvalContext context;
  PrepareEvalContext(context, record.data());
  const std::uint32_t period = ReadLockPeriod(mode == kModeRefine ? bitmap.CountSet() : bitmap.Count());
  const std::size_t length = std::min<std::size_t>(record.size(), DataFile().GetRecordLength());
  std::uint32_t n = 0;
  for (std::uint32_t visited = 1; bitmap.FindNext(n, 1); ++visited) {
    // Copied out in ascending order: candidates an index chose lie apart,
    // and a read of the units between them that few use would cost more
    // than the read of a window that many do (TBufferedFile::CopyUnit).
    if (!fTable->CopyDataUnit(this, static_cast<std::int32_t>(n), record.data(), length)) throw TCursorRestart();
    if (record[0] != 0 || !RecordPasses(callbackFilter, expression, n, record.data(), context)) bitmap.ClearBit(n);
    // Writers of other processes get in between; the next read locks again.
    if (visited % period == 0) EndReadOfPart();
  }
}

void TDataCursor::ScanConditionRanges(const TConditionRanges& ranges, TRecordsBitmap& bitmap) {
  if (ranges.None) {
    bitmap.ClearAll();
    return;
  }
  TRecordsBitmap work;
  if (ranges.Union.size() == 1) {
    // One range is its own union: scanned into the bitmap as it stands.
    ScanKeyRange(ranges.Union[0].Start.data(), ranges.Union[0].End.data(), bitmap);
  } else {
    work.SetCount(bitmap.Count());
    bitmap.ClearAll();
    for (const TKeyRangePair& pair : ranges.Union) {
      ScanKeyRange(pair.Start.data(), pair.End.data(), work);
      bitmap.OrWith(work);
    }
  }
  if (!ranges.Minus.empty()) work.SetCount(bitmap.Count());
  for (const TKeyRangePair& pair : ranges.Minus) {
    ScanKeyRange(pair.Start.data(), pair.End.data(), work);
    work.Invert();
    bitmap.AndWith(work);
  }
  if (ranges.Complement) {
    bitmap.Invert();
    RemoveDeletedRecords(bitmap);
  }
}

void TDataCursor::EvaluateOptimized(TRecordsBitmap& bitmap, TExpToken& node, int mode) {
  if (bitmap.Count() == 0) return;
  if (!ExpTokenRefersToColumn(&node)) {
    TExpEvalContext context;
    PrepareEvalContext(context, nullptr);
    EvaluateExpToken(node, context);
    if (!BooleanResult(node)) {
      bitmap.ClearAll();
    } else if (mode != kModeRefine) {
      bitmap.SetAll();
      RemoveDeletedRecords(bitmap);
    }
    return;
  }
  if (node.OptimizeLevel == 0) {
    EvaluateRecords(bitmap, &node, nullptr, mode);
    return;
  }
  if (IsLogical(node, opAnd)) {
    TRecordsBitmap left;
    left.Assign(bitmap);
    EvaluateOptimized(left, *node.Left, kModeRefine);
    left.AndWith(bitmap);
    TRecordsBitmap right;
    right.Assign(left);
    EvaluateOptimized(right, *node.Right, kModeRefine);
    right.AndWith(left);
    bitmap.Assign(right);
    return;
  }
  if (IsLogical(node, opOr)) {
    if (node.OptimizeLevel != 2) {
      EvaluateRecords(bitmap, &node, nullptr, mode);
      return;
    }
    TRecordsBitmap left;
    left.Assign(bitmap);
    EvaluateOptimized(left, *node.Left, opOr);
    TRecordsBitmap right;
    right.Assign(left);
    right.SetAll();
    EvaluateOptimized(right, *node.Right, opOr);
    right.OrWith(left);
    bitmap.Assign(right);
    return;
  }
  if (IsUnary(node, opNot) && node.Left) {
    TRecordsBitmap operand;
    operand.Assign(bitmap);
    EvaluateOptimized(operand, *node.Left, opNot);
    bitmap.Assign(operand);
    bitmap.Invert();
    RemoveDeletedRecords(bitmap);
    return;
  }
  if ((IsUnary(node, opNegate) || IsUnary(node, opPlus)) && node.Left) {
    EvaluateOptimized(bitmap, *node.Left, node.Code);
    return;
  }
  if (IsTextSearchMatch(node)) {
    const TExpToken* call = node.Left;
    const int field = TableFieldOfColumn(*call->GetArgument(1));
    if (!IsTextIndexField(field)) {
      EvaluateRecords(bitmap, &node, nullptr, mode);
      return;
    }
    TRecordsBitmap found;
    TextSearchRecords(field, call->GetArgument(0)->StringValue(), found);
    found.SetCount(bitmap.Count());
    bitmap.Assign(found);
    return;
  }
  // The index chosen by the estimate is chosen again: indexes may have
  // changed since, and a term no index answers now goes record by record.
  TKeepActiveIndex keep(*this);
  const TExpToken* column = nullptr;
  bool stringMatch = false;
  if (!SelectIndexForTerm(node, column, stringMatch)) {
    EvaluateRecords(bitmap, &node, nullptr, mode);
    return;
  }
  TConditionRanges ranges;
  if (IsComparison(node)) {
    if (IsConstant(node.Right) &&
        ConditionRanges(node.Code, node.Right, nullptr, stringMatch ? node.LikePrefixLength : 0, ranges)) {
      ScanConditionRanges(ranges, bitmap);
      return;
    }
  } else if (IsPredicate(node, opIn) || IsPredicate(node, opNotIn)) {
    const bool in = node.Code == opIn;
    std::vector<TConditionRanges> items(node.Arguments.size() > 1 ? node.Arguments.size() - 1 : 0);
    bool answered = !items.empty();
    for (std::size_t i = 0; i < items.size() && answered; ++i)
      answered = IsConstant(node.Arguments[i + 1]) &&
                 ConditionRanges(in ? opEqual : opNotEqual, node.Arguments[i + 1], nullptr, 0, items[i]);
    if (answered) {
      TRecordsBitmap work;
      for (std::size_t i = 0; i < items.size(); ++i) {
        work.SetCount(bitmap.Count());
        ScanConditionRanges(items[i], work);
        if (i == 0)
          bitmap.Assign(work);
        else if (in)
          bitmap.OrWith(work);
        else
          bitmap.AndWith(work);
      }
      return;
    }
  } else if (IsPredicate(node, opBetween) || IsPredicate(node, opNotBetween)) {
    if (IsConstant(node.GetArgument(1)) && IsConstant(node.GetArgument(2)) &&
        ConditionRanges(node.Code, node.GetArgument(1), node.GetArgument(2), 0, ranges)) {
      ScanConditionRanges(ranges, bitmap);
      return;
    }
  }
  // Whatever the index cannot answer (an IN sub-query among them) is tested
  // on every candidate record, never left out.
  EvaluateRecords(bitmap, &node, nullptr, mode);
}

void TDataCursor::EvaluateFilter(TFilter& filter) {
  filter.ReadFields.clear();
  filter.ReadsOnlyFields = !filter.IsCallback && CollectReadFields(*this, filter.Expression, filter.ReadFields);
  const auto slots = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
  filter.Bitmap.SetCount(slots);
  if (slots == 0) return;
  int mode = 0;
  if (fRangeActive && fActive.Slot != kPhysicalOrder && fActive.Slot != kNoIndexSelected) {
    ScanKeyRange(fRangeStart.data(), fRangeEnd.data(), filter.Bitmap);
    mode = kModeRefine;
  } else {
    filter.Bitmap.SetAll();
  }
  if (filter.IsCallback) {
    EvaluateRecords(filter.Bitmap, nullptr, &filter, mode);
    return;
  }
  // Without the SQL layer's hook a sub-query cannot be answered: refused
  // before any record is read, whatever the other terms select.
  if (const TExpToken* subQuery = FindSubQuery(filter.Expression); subQuery && !fEvalHooks.RunInSubQuery)
    RaiseMissingEvalHook(fDatabase->Engine(), *subQuery, "sub-query execution");
  // Refining, the records of the range are kept aside to be taken out again.
  TRecordsBitmap candidates;
  if (mode == kModeRefine) candidates.Assign(filter.Bitmap);
  EvaluateOptimized(filter.Bitmap, *filter.Expression, mode);
  if (mode == kModeRefine) filter.Bitmap.AndWith(candidates);
}

namespace {

void RefreshConstants(TExpToken* token, const TExpEvalContext& context) {
  if (!token) return;
  if (token->Kind == tkConstantValue && token->Origin) {
    TExpTokenTreePtr fresh(MakeConstantToken(*token, *token->Origin, context));
    token->AssignValue(*fresh);
    return;
  }
  RefreshConstants(token->Left, context);
  RefreshConstants(token->Right, context);
  for (TExpToken* argument : token->Arguments) RefreshConstants(argument, context);
}

}  // namespace

void TDataCursor::RefreshFilterParameters(TFilter* filter, void* owner, const TExpEvalContext& context) {
  (void)owner;
  if (!filter) return;
  const auto found = std::find_if(fFilters.begin(), fFilters.end(), [&](const auto& f) { return f.get() == filter; });
  if (found == fFilters.end()) RaiseError(10050);
  if (filter->Expression) RefreshConstants(filter->Expression, context);
  fFiltersStale = true;
  RepositionAfterFilterChange();
}
