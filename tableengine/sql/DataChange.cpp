// INSERT, UPDATE and DELETE: preparation of the target, its columns and
// values, and execution in the statement's own transaction with commit
// intervals.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/IntegerStep.h"
#include "tableengine/sql/JoinedValueSeek.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/QueryRows.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/sql/UpdateHashLookAhead.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

TDataQuery* InsertSource(const TDataQuery& query) {
  for (const auto& child : query.ChildQueries)
    if (child->Nesting == qnInsertSource) return child.get();
  return nullptr;
}

void TypeColumnToken(TExpToken& token, const TFieldDescriptor& field) {
  token.DataType = field.DataType();
  token.SubType = field.SubType();
  token.Scale = field.DataType() == dtBCD ? field.ValueScale() : field.Scale();
  token.SetDataSize(field.DataType() == dtBlob ? 8 : ExpressionValueSize(field.DataType(), field.SubType(),
                                                                         field.Length()));
}

// Commit interval, the statement's own transaction and progress of one
// data-changing execution.
class TChangeRun {
public:
  TChangeRun(TDataQuery& query, TSourceTable& target)
      : fQuery(query), fTarget(target), fDatabase(*target.Database), fOwn(!fDatabase.InTransaction()) {
    if (query.CommitIntervalGiven && query.CommitInterval > 0) {
      fInterval = query.CommitInterval;
    } else {
      TDataEngine& engine = *fDatabase.Engine();
      const std::int32_t size = std::max<std::int32_t>(1, target.Cursor->GetRecordSize());
      fInterval = std::max<std::int32_t>(
          1, std::min<std::int32_t>(engine.MaxTableDataBufferSize.Get() * 2 / size, engine.MaxTableDataBufferCount.Get()));
    }
    query.RowsAffected = 0;
    if (fOwn) fDatabase.StartTransaction({target.TableName});
  }
  ~TChangeRun() {
    if (fOwn && !fFinished && fDatabase.InTransaction()) {
      try {
        fDatabase.Rollback();
      } catch (...) {
        // The error that ended the statement is the one to report.
      }
    }
  }
  TChangeRun(const TChangeRun&) = delete;
  TChangeRun& operator=(const TChangeRun&) = delete;

  void RowChanged() {
    ++fCount;
    const bool intermediate = (fOwn || fQuery.CommitIntervalGiven) && fCount % fInterval == 0;
    if (intermediate) {
      fDatabase.Commit(fQuery.CommitFlush, false);
      fTarget.Cursor->TakeChangeSnapshot();
      fQuery.RowsAffected = fCount;
    }
    if (!fOwn) fQuery.RowsAffected = fCount;
  }
  // Reports item of total; true when the callback asked to stop.
  bool Progress(std::int64_t item, std::int64_t total) {
    // A division for every row costs more than the rest of its bookkeeping:
    // the percent is worked out only from the first item that reaches the
    // next report's.
    if (total != fDueTotal) {
      fDueTotal = total;
      fDueItem = DueItem(total);
    }
    if (item < fDueItem) return fStopped;
    const auto percent = static_cast<std::uint16_t>(total > 0 ? std::min<std::int64_t>(100, item * 100 / total) : 100);
    if (percent >= fLastReported + fStep) {
      fQuery.DoQueryProgress(percent, fStopped);
      fLastReported = percent;
      fDueItem = DueItem(total);
    }
    return fStopped;
  }
  // Ends the execution: the final commit, or the rollback to the last
  // intermediate commit when stopped. False when stopped.
  bool Finish() {
    fFinished = true;
    if (fStopped) {
      if (fOwn) fDatabase.Rollback();
      return false;
    }
    if (fOwn) {
      fDatabase.Commit(fQuery.CommitFlush, true);
      fQuery.RowsAffected = fCount;
    }
    if (fLastReported != 100) {
      bool ignored = false;
      fQuery.DoQueryProgress(100, ignored);
    }
    return true;
  }
  bool Stopped() const { return fStopped; }

private:
  // The least item whose percent of total reaches the next report's: the
  // item * 100 / total >= due of Progress is item * 100 >= due * total.
  std::int64_t DueItem(std::int64_t total) const {
    const std::int64_t due = std::int64_t(fLastReported) + fStep;
    if (total <= 0) return 0;
    if (due > 100) return std::numeric_limits<std::int64_t>::max();
    return (due * total + 99) / 100;
  }

  TDataQuery& fQuery;
  TSourceTable& fTarget;
  TDataDirectory& fDatabase;
  bool fOwn;
  bool fFinished = false;
  bool fStopped = false;
  std::int32_t fInterval = 1;
  std::int32_t fCount = 0;
  std::uint16_t fLastReported = 0;
  std::uint16_t fStep = static_cast<std::uint16_t>(fQuery.GetProgressPercentStep());
  std::int64_t fDueTotal = -1;  // the total fDueItem was worked out for
  std::int64_t fDueItem = 0;
};

}  // namespace

// ---- preparation

TSourceTable* TDataQuery::ChangedTable() const {
  TSourceTable* target = nullptr;
  for (const auto& table : SourceTables)
    if (!target || CompareSourceTableNumbers(table.get(), target) < 0) target = table.get();
  return target;
}

void TDataQuery::PrepareInsert() {
  if (InsertSource(*this)) AddInsertSelectValues();
  CheckInsertColumns();
  VerifyUpdateValues();
  OpenFunctionTables();
}

void TDataQuery::PrepareUpdate() {
  PlanJoins();
  CheckInsertColumns();
  VerifyUpdateValues();
}

void TDataQuery::PrepareDelete() { PlanJoins(); }

void TDataQuery::AddInsertSelectValues() {
  TDataQuery& source = *InsertSource(*this);
  UpdateValues.clear();
  for (const auto& column : source.ResultFields) {
    if (column->HiddenAggregate) continue;
    auto value = std::make_unique<TUpdateValue>(this);
    value->ValueText = column->ExpressionText;
    UpdateValues.push_back(std::move(value));
  }
}

void TDataQuery::CheckInsertColumns() {
  TExpressionVerifier& verifier = Statement->Verifier();
  TSourceTable* target = ChangedTable();
  TDataCursor& cursor = *target->Cursor;
  const std::string message = "Only columns from the table being updated can be assigned a value";
  for (std::size_t i = 0; i < UpdateFields.size();) {
    TUpdateField& field = *UpdateFields[i];
    if (field.ColumnName == "*") {
      if (Kind == skUpdate) verifier.RaiseExpectedText(*field.Column, "column name");
      if (!field.Qualifier.empty() && !SameTextAscii(field.Qualifier, target->CorrelationName))
        verifier.RaiseTokenError(*field.Column, message);
      const std::int32_t line = field.Column ? field.Column->Line : static_cast<std::int32_t>(target->Line);
      const std::int32_t column = field.Column ? field.Column->Column : static_cast<std::int32_t>(target->Column);
      UpdateFields.erase(UpdateFields.begin() + static_cast<std::ptrdiff_t>(i));
      for (int number = 1; number <= cursor.GetFieldCount(); ++number) {
        const TFieldDescriptor& descriptor = cursor.GetFieldDesc(number);
        auto added = std::make_unique<TUpdateField>(this);
        added->ColumnName = descriptor.Name();
        added->ColumnText = descriptor.Name();
        added->Qualifier = target->CorrelationName;
        added->Column = new TExpToken();
        added->Column->Kind = tkColumnName;
        added->Column->ColumnName = descriptor.Name();
        added->Column->Qualifier = target->CorrelationName;
        added->Column->Text = descriptor.Name();
        added->Column->Query = this;
        added->Column->Line = line;
        added->Column->Column = column;
        UpdateFields.push_back(std::move(added));
      }
      continue;
    }
    if (!field.Qualifier.empty() &&
        std::none_of(SourceTables.begin(), SourceTables.end(),
                     [&](const auto& t) { return SameTextAscii(t->CorrelationName, field.Qualifier); }))
      verifier.RaiseTokenError(*field.Column, message);
    TSourceTable* table = ResolveColumn(*field.Column);
    if (!table || table->FindField(field.Column->ColumnName) == 0) verifier.RaiseExpectedText(*field.Column, "column name");
    if (table != target) verifier.RaiseTokenError(*field.Column, message);
    ++i;
  }
  for (auto& field : UpdateFields) {
    TSourceTable* table = ResolveColumn(*field->Column);
    if (table != target) verifier.RaiseTokenError(*field->Column, message);
    const int number = target->FindField(field->Column->ColumnName);
    if (number <= 0) verifier.RaiseExpectedText(*field->Column, "column name");
    const TFieldDescriptor& descriptor = cursor.GetFieldDesc(number);
    field->TargetTable = target;
    field->Qualifier = target->CorrelationName;
    field->ColumnName = descriptor.Name();
    field->ColumnText = descriptor.Name();
    field->FieldNumber = static_cast<std::uint16_t>(number);
    field->DataType = descriptor.DataType();
    field->SubType = descriptor.SubType();
    field->Scale = descriptor.DataType() == dtBCD ? descriptor.ValueScale() : descriptor.Scale();
    TypeColumnToken(*field->Column, descriptor);
    field->Size = field->Column->DataSize;
    if (descriptor.DataType() == dtBlob) HasBlobColumns = true;
  }
  const std::string mismatch = "The number of columns must match match the number of values";
  if (UpdateValues.size() > UpdateFields.size()) {
    if (UpdateFields.empty()) verifier.RaiseAt(static_cast<std::int32_t>(target->Line),
                                               static_cast<std::int32_t>(target->Column), mismatch);
    verifier.RaiseTokenError(*UpdateFields.back()->Column, mismatch);
  }
  if (UpdateFields.size() > UpdateValues.size())
    verifier.RaiseTokenError(*UpdateFields[UpdateValues.size()]->Column, mismatch);
}

void TDataQuery::VerifyUpdateValues() {
  TExpressionVerifier& verifier = Statement->Verifier();
  TDataQuery* source = InsertSource(*this);
  std::size_t sourceColumn = 0;
  for (std::size_t i = 0; i < UpdateFields.size(); ++i) {
    TUpdateField& field = *UpdateFields[i];
    TUpdateValue& value = *UpdateValues[i];
    if (!value.Value) {
      // A column of the INSERT source query.
      while (source && source->ResultFields[sourceColumn]->HiddenAggregate) ++sourceColumn;
      if (source) verifier.CheckCompatible(*field.Column, *source->ResultFields[sourceColumn++]->Expression, true);
      continue;
    }
    Statement->VerifyCondition(this, value.Value, false);
    TExpToken& token = *value.Value;
    const bool dateLike = field.DataType == dtDate || field.DataType == dtTime || field.DataType == dtTimestamp;
    if (dateLike && token.Kind == tkConstantValue && token.DataType == dtString && !token.IsNull) {
      std::vector<std::uint8_t> buffer(std::max<std::size_t>(token.StringValue().size() + 1, 16), 0);
      const std::string text = token.StringValue().substr(0, 255);
      std::memcpy(buffer.data(), text.data(), text.size());
      if (!TextToDateTimeInPlace(buffer.data(), field.DataType)) verifier.CheckCompatible(*field.Column, token, false);
      token.DataType = field.DataType;
      token.SubType = 0;
      token.SetDataSize(field.DataType == dtTimestamp ? 8 : 4);
      std::memcpy(token.Value, buffer.data(), static_cast<std::size_t>(token.DataSize));
    }
    verifier.CheckCompatible(*field.Column, token, true);
  }
}

void TDataQuery::MarkUpdateTarget(bool on) {
  TSourceTable* target = ChangedTable();
  for (auto& table : SourceTables)
    if (table->Database == target->Database && SameTextAscii(table->TableName, target->TableName) && table->Cursor)
      table->Cursor->UpdateTarget = on;
}

// ---- execution

namespace {

// Converts a value to the field's type and stores it; the message names the
// statement kind when the value does not convert.
void AssignFieldValue(TDataQuery& query, TDataCursor& cursor, const TUpdateField& field, TQueryValue value,
                      std::uint8_t type, std::int32_t size, std::uint8_t scale, std::uint8_t* record, bool update) {
  if (!value.Null && type != field.DataType && field.DataType != dtBlob) {
    const std::string text = type == dtString ? value.Bytes : std::string();
    TQueryValue original = value;
    if (!ConvertQueryValue(value, type, size, scale, field.DataType, field.Size, field.Scale)) {
      std::string shown = text;
      if (shown.empty()) {
        TQueryValue asText = original;
        if (ConvertQueryValue(asText, type, size, scale, dtString, 256, 0)) shown = asText.Bytes;
      }
      query.RaiseExecutionError("Internal error: type mismatch between column " + field.ColumnName +
                                " and constant value " + shown + (update ? " in UPDATE statement" : " in INSERT statement"));
    }
  }
  StoreQueryValue(cursor, field.FieldNumber, record, value, update);
}

// Stores a value of the field's own type and scale straight from the token,
// as AssignFieldValue stores it: a number, date or boolean of at least the
// field's size, which it takes without a conversion; false for any other.
bool StoreTokenValue(TDataCursor& cursor, const TUpdateField& field, const TExpToken& value, std::uint8_t* record) {
  if (value.IsNull || !value.Value || value.DataType != field.DataType || value.Scale != field.Scale ||
      field.DataType == dtString || field.DataType == dtBlob || field.DataType == dtBytes ||
      field.DataType == dtVarBytes || value.GetEvalDataType() != value.DataType ||
      value.DataSize < static_cast<std::int32_t>(cursor.GetFieldDesc(field.FieldNumber).StoredSize()))
    return false;
  cursor.SetFieldValue(field.FieldNumber, record, value.Value);
  return true;
}

void RememberIdentity(TDataQuery& query, TDataCursor& cursor) {
  for (int number = 1; number <= cursor.GetFieldCount(); ++number)
    if (cursor.GetFieldDesc(number).SubType() == stAutoInc) {
      SetSessionLastIdentity(query.GetSession(), cursor.GetLastAutoIncValue());
      return;
    }
}

}  // namespace

bool TDataQuery::ExecuteInsertValues() {
  TSourceTable& target = *ChangedTable();
  TDataCursor& cursor = *target.Cursor;
  target.Cursor->Refresh();
  for (auto& table : FunctionTables) table->Cursor->Refresh();
  VerifyWithParameterTypes();
  const TExpEvalContext context = QueryEvalContext(*this);
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.InitRecord(record.data());
  try {
    for (std::size_t i = 0; i < UpdateFields.size(); ++i) {
      TExpToken& value = *UpdateValues[i]->Value;
      EvaluateExpToken(value, context);
      AssignFieldValue(*this, cursor, *UpdateFields[i], QueryValueOfToken(value), value.DataType, value.DataSize,
                       value.Scale, record.data(), false);
    }
    cursor.AppendRecord(record.data());
  } catch (...) {
    cursor.FreeAllBlobs(true);
    throw;
  }
  RememberIdentity(*this, cursor);
  RowsAffected = 1;
  return true;
}

bool TDataQuery::ExecuteInsertSelect() {
  TDataQuery& source = *InsertSource(*this);
  RowsAffected = 0;
  if (!source.ExecuteSelect(false)) return false;
  TSourceTable& target = *ChangedTable();
  TDataCursor& cursor = *target.Cursor;
  RefreshSourceTables();
  for (auto& table : FunctionTables) table->Cursor->Refresh();
  std::vector<const TResultField*> columns;
  for (const auto& column : source.ResultFields)
    if (!column->HiddenAggregate) columns.push_back(column.get());
  const std::vector<TQueryRow>& rows = source.Rows->Rows;
  TChangeRun run(*this, target);
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  std::int64_t counted = 0;
  for (const TQueryRow& row : rows) {
    if (run.Progress(++counted, static_cast<std::int64_t>(rows.size()))) break;
    cursor.InitRecord(record.data());
    try {
      for (std::size_t i = 0; i < UpdateFields.size() && i < columns.size(); ++i)
        AssignFieldValue(*this, cursor, *UpdateFields[i], row.Values[i], columns[i]->DataType, columns[i]->Size,
                         columns[i]->Scale, record.data(), false);
      cursor.AppendRecord(record.data());
    } catch (...) {
      cursor.FreeAllBlobs(true);
      throw;
    }
    RememberIdentity(*this, cursor);
    run.RowChanged();
  }
  source.Rows.reset();
  return run.Finish();
}

namespace {

// Marks the source cursors on the target's table for the time of a change.
class TUpdateMarks {
public:
  explicit TUpdateMarks(TDataQuery& query) : fQuery(query) { fQuery.MarkUpdateTarget(true); }
  ~TUpdateMarks() { fQuery.MarkUpdateTarget(false); }
  TUpdateMarks(const TUpdateMarks&) = delete;
  TUpdateMarks& operator=(const TUpdateMarks&) = delete;

private:
  TDataQuery& fQuery;
};

// Visits the qualifying row combinations of the join tree, driven by the
// first table, with progress against the target's records, until none is
// left or the progress callback asks to stop.
template <class TVisit>
void ForEachQualifyingCombination(TDataQuery& query, TChangeRun& run, std::int64_t total, TVisit visit) {
  TSourceTable* driver = query.FirstSourceTable();
  std::int64_t counted = 0;
  std::uint32_t lastDriverRecord = 0xFFFFFFFF;
  for (bool more = driver->First(); more; more = driver->Next()) {
    const std::uint32_t position = driver->Cursor->GetCurrentPhysicalRecord();
    if (position != lastDriverRecord) {
      lastDriverRecord = position;
      if (run.Progress(++counted, total)) return;
    }
    if (query.RowCombinationHolds()) visit();
  }
}

// The target's rows the walk visits: those sought by the joined table's
// values, or all; the progress counts them.
std::int64_t TargetRowsToVisit(TDataQuery& query, TSourceTable& target) {
  if (SeekTargetByJoinedValues(query)) return static_cast<std::int64_t>(target.SeekRecords.size());
  return target.Cursor->GetRecordCount();
}

// The records a change is about to lock, told to its table until it ends.
class TRecordLockExpectation {
public:
  explicit TRecordLockExpectation(TDataCursor& cursor) : fCursor(cursor) {}
  ~TRecordLockExpectation() {
    if (fTold) fCursor.Table()->ExpectRecordLocks(0);
  }
  TRecordLockExpectation(const TRecordLockExpectation&) = delete;
  TRecordLockExpectation& operator=(const TRecordLockExpectation&) = delete;
  void Tell(std::uint32_t count) {
    if (fTold || count == 0 || fCursor.Exclusive || fCursor.ReadOnlyAttribute()) return;
    fCursor.Table()->ExpectRecordLocks(count);
    fTold = true;
  }

private:
  TDataCursor& fCursor;
  bool fTold = false;
};

// The rows a single-table change visits when no condition is left to each
// row: the target's sought records, or else its cursor's visible ones; 0
// when some may not qualify. Asked once its first row is read.
std::uint32_t KnownChangeRows(const TDataQuery& query, const TSourceTable& target) {
  if (query.SourceTables.size() != 1 || query.ScanCondition || query.RowCondition || target.RowCondition) return 0;
  if (target.SeekActive) return static_cast<std::uint32_t>(target.SeekRecords.size());
  return static_cast<std::uint32_t>(std::max(0, target.Cursor->GetRecordCount()));
}

}  // namespace

bool TDataQuery::ExecuteUpdate() {
  PrepareExecution(true);
  TSourceTable& target = *ChangedTable();
  TDataCursor& cursor = *target.Cursor;
  TUpdateMarks marks(*this);
  TChangeRun run(*this, target);
  const bool joins = SourceTables.size() > 1;
  const TExpEvalContext context = QueryEvalContext(*this);
  std::uint32_t lastUpdated = 0;
  bool anyUpdated = false;
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  std::vector<std::optional<TIntegerStep>> steps;
  for (std::size_t i = 0; i < UpdateFields.size(); ++i)
    steps.push_back(TIntegerStep::Of(*UpdateFields[i], *UpdateValues[i]->Value, target));
  TUpdateHashLookAhead lookAhead(cursor, steps, !joins && !HasBlobColumns);
  TRecordLockExpectation expectation(cursor);
  ForEachQualifyingCombination(*this, run, TargetRowsToVisit(*this, target), [&] {
    const std::uint32_t physical = cursor.GetCurrentPhysicalRecord();
    // A record the update moved ahead of the scan is not updated twice.
    if (!joins && anyUpdated && physical == lastUpdated) return;
    if (!anyUpdated) expectation.Tell(KnownChangeRows(*this, target));
    try {
      // The record as the scan read it: a change by another user since then
      // is refused. The read for edit compares the scanned prefix's number
      // and hash.
      cursor.GetCurrentRecordForEdit(record.data(), target.RecordBuffer.data());
      for (std::size_t i = 0; i < UpdateFields.size(); ++i) {
        if (steps[i] && steps[i]->Store(cursor, target, record.data())) continue;
        TExpToken& value = *UpdateValues[i]->Value;
        EvaluateExpToken(value, context);
        if (!StoreTokenValue(cursor, *UpdateFields[i], value, record.data()))
          AssignFieldValue(*this, cursor, *UpdateFields[i], QueryValueOfToken(value), value.DataType, value.DataSize,
                           value.Scale, record.data(), true);
      }
      lookAhead.BeforeChange(physical, record.data());
      cursor.ModifyRecord(record.data());
      // Only a join reads the target's row again, for its next combination;
      // a single table's next step reads the row it steps to.
      if (joins && !cursor.TakeModifiedRecord(target.RecordBuffer.data()))
        cursor.GetCurrentRecord(target.RecordBuffer.data(), false);
    } catch (...) {
      cursor.CancelRecord();
      cursor.FreeAllBlobs(true);
      throw;
    }
    lastUpdated = physical;
    anyUpdated = true;
    if (HasBlobColumns) cursor.FreeAllBlobs(false);
    run.RowChanged();
  });
  return run.Finish();
}

bool TDataQuery::ExecuteDelete() {
  PrepareExecution(true);
  TSourceTable& target = *ChangedTable();
  TDataCursor& cursor = *target.Cursor;
  TUpdateMarks marks(*this);
  TChangeRun run(*this, target);
  // The qualifying records are found first: deleting moves the cursor on,
  // which would make the scan skip the successor of every deleted record.
  std::vector<std::uint32_t> doomed;
  std::unordered_set<std::uint32_t> seen;
  ForEachQualifyingCombination(*this, run, TargetRowsToVisit(*this, target), [&] {
    const std::uint32_t physical = cursor.GetCurrentPhysicalRecord();
    if (seen.insert(physical).second) doomed.push_back(physical);
  });
  if (!run.Stopped()) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    for (std::uint32_t physical : doomed) {
      cursor.SetToPhysicalRecord(physical);
      // Read without an edit lock: the delete locks the record itself and
      // gives the lock back, which an edit lock taken here would outlive.
      if (cursor.GetCurrentRecord(record.data(), false) != 0 || record[0] != 0) continue;
      cursor.DeleteRecord(record.data());
      run.RowChanged();
    }
  }
  return run.Finish();
}
