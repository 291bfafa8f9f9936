// The cursor-backed dataset's filters, find operations, Locate and Lookup,
// reads ahead of the current record, index switching, key buffers and ranges.
#include <QStringList>
#include <QVarLengthArray>
#include <cstring>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDataSet.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// Calls visit with each name of a ';'-separated list, trimmed, the empty
// ones left out; a single name makes no list.
template <class TVisit>
void VisitFieldNames(const QString& names, TVisit visit) {
  // The list "A; ;B" visits A and B; a blank text visits nothing, so callers must cope with no
  // names at all.
  if (!names.contains(QLatin1Char(';'))) {
    const QString name = names.trimmed();
    if (!name.isEmpty()) visit(name);
    return;
  }
  for (const QString& part : names.split(QLatin1Char(';'))) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) visit(name);
  }
}

// The text as the engine's UTF-8 bytes; an ASCII one (as field names mostly
// are) without the detour through a byte array.
std::string EngineText(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    // The first non-ASCII character abandons the bytes gathered so far and converts the whole text
    // again.
    if (c.unicode() >= 0x80) return text.toStdString();
    bytes.push_back(static_cast<char>(c.unicode()));
  }
  return bytes;
}

QStringList SplitFieldNames(const QString& names) {
  QStringList list;
  VisitFieldNames(names, [&](const QString& name) { list.append(name); });
  return list;
}

}  // namespace

template <class TBody>
auto TLORNEXDataSet::OnBuffer(TDataSetState state, std::uint8_t* buffer, TBody body) -> decltype(body()) {
  // The old buffers and state are captured before anything changes and put back by the destructor,
  // so they return even when body throws. Calls may therefore nest, each one restoring what it
  // found.
  struct TRestore {
    TLORNEXDataSet& DataSet;
    std::uint8_t* FilterBuffer;
    std::uint8_t* CalcBuffer;
    TDataSetState State;
    ~TRestore() {
      DataSet.fFilterBuffer = FilterBuffer;
      DataSet.SetCalcBuffer(CalcBuffer);
      DataSet.SetTempState(State);
    }
  } restore{*this, fFilterBuffer, CalcBuffer(), State()};
  // Calculated-field reads go through the calculation buffer, the other states through the filter
  // buffer; only one of them is replaced here, but both are restored.
  if (state == dsCalcFields)
    SetCalcBuffer(buffer);
  else
    fFilterBuffer = buffer;
  SetTempState(state);
  return body();
}

// ---- reading ahead ----

int TLORNEXDataSet::ReadRecordsAfter(const TBookmark& bookmark, int count,
                                     const std::function<void(const TBookmark&)>& visit) {
  return ReadAhead(&bookmark, count, visit);
}

int TLORNEXDataSet::ReadFirstRecords(int count, const std::function<void(const TBookmark&)>& visit) {
  return ReadAhead(nullptr, count, visit);
}

bool TLORNEXDataSet::StandsOnBookmark(const TBookmark& bookmark) const {
  // Where the seek of the bookmark would find the entry the cursor stands
  // on: nothing changed the table since (a change another session makes is
  // seen at the locked check of strict change detection, which the seek
  // would make), and the cursor stands on that entry.
  const TDataCursor* cursor = Cursor();
  if (cursor->GetSession()->StrictChangeDetection() || cursor->TableChanged()) return false;
  // Without a current record there is no entry to compare with, so the caller has to seek.
  if (cursor->GetCurrentPhysicalRecord() == 0 || cursor->IsBOF() || cursor->IsEOF()) return false;
  std::uint8_t here[TIndexInfo::kMaxKeyLength];
  // The size is tested before GetBookmark writes into the fixed array and before memcmp reads both
  // sides.
  if (bookmark.size() != cursor->GetBookmarkSize() || std::size_t(bookmark.size()) > sizeof(here)) return false;
  cursor->GetBookmark(here);
  return std::memcmp(here, bookmark.constData(), std::size_t(bookmark.size())) == 0;
}

// Three starts are told apart by the argument: a null pointer begins at the first record, an empty
// bookmark after the dataset's current record, and a filled one after the record it marks. The
// result may be smaller than count: asking for 50 with 20 records left gives 20.
int TLORNEXDataSet::ReadAhead(const TBookmark* after, int count, const std::function<void(const TBookmark&)>& visit) {
  CheckActive();
  TDataCursor* cursor = Cursor();
  if (!cursor || State() != dsBrowse) DatabaseErrorAgainst(this, QStringLiteral("Dataset not in browse mode"));
  if (count <= 0 || IsEmpty()) return 0;
  // A bookmark of another length, such as one taken under an index with a different key size,
  // cannot mark a record here. The copy below reads fBookmarkSize bytes and relies on this test.
  if (after && !after->isEmpty() && after->size() != fBookmarkSize) return -1;
  // Only a read after the current record starts from the dataset's record.
  if (after && after->isEmpty()) UpdateCursorPos();
  // From here on the cursor leaves the dataset's record. It is put back by
  // the dataset's next move, not here: reads that follow one another (a
  // grid's screen) go on from where the last one stopped.
  CursorPosChanged();
  if (!after) {
    cursor->SetToBegin();
  } else if (!after->isEmpty() && !StandsOnBookmark(*after)) {
    std::vector<std::uint8_t> key(fBookmarkSize);
    std::memcpy(key.data(), after->constData(), key.size());
    // A failed seek reports the missing record as -1, which keeps it apart from 0, where the
    // record exists but nothing follows it.
    if (!cursor->SetToBookmark(key.data(), false, false)) return -1;
  }
  std::vector<std::uint8_t> buffer(fBufferSize, 0);
  // One bookmark for all rows: a visitor that copies its bytes costs no
  // allocation per row.
  TBookmark bookmark(fBookmarkSize, Qt::Uninitialized);
  int read = 0;
  while (read < count) {
    // As GetRecord reads, without the record number nobody reads from here.
    const std::uint16_t code = cursor->GetNextRecord(buffer.data());
    // Running out of records ends the loop normally; any other nonzero code is raised as an error,
    // and the count read so far is lost with it.
    if (code == LORNEX_EOF) break;
    if (code != 0) cursor->RaiseResultError(code);
    SetRecordInfo(buffer.data(), 0, bfCurrent);
    // Calculated values are filled in before the visit, because the visitor reads fields straight
    // from this buffer.
    GetCalcFields(buffer.data());
    cursor->GetBookmark(buffer.data() + fBookmarkOffset);
    ++read;
    std::memcpy(bookmark.data(), buffer.data() + fBookmarkOffset, static_cast<std::size_t>(fBookmarkSize));
    // The fields show the private buffer only during this call. The dataset's own state and
    // buffers are back before the next record is read, also when visit throws.
    OnBuffer(dsCalcFields, buffer.data(), [&] { visit(bookmark); });
  }
  return read;
}

// ---- filters ----

TFilter* TLORNEXDataSet::CreateExpressionFilter(const QString& text, TFilterOptions options) {
  if (!Cursor()) return nullptr;
  return Cursor()->AddFilter(nullptr, text.toStdString(), nullptr, nullptr, (options & foNoPartialCompare) != 0,
                             (options & foCaseInsensitive) != 0, true, false, true);
}

TFilter* TLORNEXDataSet::CreateCallbackFilter() {
  if (!Cursor()) return nullptr;
  // The filter text stays empty because the decision is made in code; of the callback's arguments
  // only the record image is passed on.
  return Cursor()->AddFilter(
      this, std::string(), nullptr,
      [this](void*, std::uint16_t, const std::uint8_t* record, std::uint32_t) { return FilterRecordCallback(record); },
      false, false, true, true, false);
}

// The slot is one of the two filter members, passed by reference. The old filter is dropped from
// the cursor before the new one takes its place, and a null filter just empties the slot.
void TLORNEXDataSet::ReplaceFilter(TFilter*& slot, TFilter* filter) {
  TDataCursor* cursor = Cursor();
  if (Filtered() || fFindFiltersActive) CursorPosChanged();
  if (slot && cursor) cursor->DropFilter(slot);
  slot = filter;
  // A filter made while neither normal nor find filtering is on stays inactive in its slot.
  if (filter && cursor && (Filtered() || fFindFiltersActive)) cursor->ActivateFilter(filter);
}

void TLORNEXDataSet::ActivateFilters() {
  if (!Cursor()) return;
  // The filter is built anew from the stored text, so text set while filtering was off takes
  // effect here. An empty text leaves the slot null.
  ReplaceFilter(fExpressionFilter, Filter().isEmpty() ? nullptr : CreateExpressionFilter(Filter(), FilterOptions()));
  ReplaceFilter(fCallbackFilter, OnFilterRecord() ? CreateCallbackFilter() : nullptr);
}

void TLORNEXDataSet::DeactivateFilters() {
  TDataCursor* cursor = Cursor();
  if (!cursor) return;
  // The filters are switched off but stay in their slots; the next ActivateFilters drops and
  // replaces them.
  if (fCallbackFilter) cursor->DeactivateFilter(fCallbackFilter);
  if (fExpressionFilter) cursor->DeactivateFilter(fExpressionFilter);
  CursorPosChanged();
}

void TLORNEXDataSet::SetFiltered(bool value) {
  if (!Active()) {
    // Without an open cursor the value is only remembered.
    TLORNEXBaseDataSet::SetFiltered(value);
    return;
  }
  CheckBrowseMode();
  if (value != Filtered()) {
    // The flag must change before ActivateFilters runs, since ReplaceFilter activates a new filter
    // only when it sees Filtered() true.
    TLORNEXBaseDataSet::SetFiltered(value);
    if (value)
      ActivateFilters();
    else
      DeactivateFilters();
  }
  // The dataset goes to the first record even when the value was the same as before.
  First();
}

void TLORNEXDataSet::SetFilterData(const QString& text, TFilterOptions options) {
  // Only an open dataset that is filtering touches the cursor; otherwise the text and options are
  // stored for a later ActivateFilters.
  const bool live = Active() && Filtered();
  if (live) {
    CheckBrowseMode();
    // This compares with the old settings and so has to come before they are overwritten. The new
    // filter is created before ReplaceFilter drops the old one: if creating it throws, the old
    // filter and the old settings both remain.
    if (text != Filter() || options != FilterOptions())
      ReplaceFilter(fExpressionFilter, text.isEmpty() ? nullptr : CreateExpressionFilter(text, options));
  }
  TLORNEXBaseDataSet::SetFilter(text);
  TLORNEXBaseDataSet::SetFilterOptions(options);
  if (live) First();
}

void TLORNEXDataSet::SetFilter(const QString& text) { SetFilterData(text, FilterOptions()); }

void TLORNEXDataSet::SetFilterOptions(TFilterOptions options) { SetFilterData(Filter(), options); }

void TLORNEXDataSet::SetOnFilterRecord(const TFilterRecordEvent& handler) {
  if (!Active() || !Filtered()) {
    TLORNEXBaseDataSet::SetOnFilterRecord(handler);
    return;
  }
  CheckBrowseMode();
  TLORNEXBaseDataSet::SetOnFilterRecord(handler);
  // A null handler removes the callback filter; an expression filter stays in force beside it.
  ReplaceFilter(fCallbackFilter, handler ? CreateCallbackFilter() : nullptr);
  First();
}

// Runs the filter event for one record image. The record counts as accepted unless the handler
// clears accept, so it also passes when there is no handler.
bool TLORNEXDataSet::FilterRecordCallback(const std::uint8_t* record) {
  bool accept = true;
  OnBuffer(dsFilter, const_cast<std::uint8_t*>(record), [&] {
    try {
      if (OnFilterRecord()) OnFilterRecord()(this, accept);
    } catch (...) {
      // An exception from the handler goes to InternalHandleException instead of straight up
      // through the cursor's read; if that returns, accept keeps the value it had when the handler
      // threw.
      InternalHandleException();
    }
  });
  return accept;
}

void TLORNEXDataSet::SetFindFiltersActive(bool on) {
  if (!Active()) return;
  CheckBrowseMode();
  if (on == fFindFiltersActive) return;
  // Set before the filters are activated, for the same reason as in SetFiltered: ReplaceFilter
  // looks at this flag.
  fFindFiltersActive = on;
  if (on)
    ActivateFilters();
  else
    DeactivateFilters();
}

// Moves the cursor to the next or prior matching record and lets Resync bring the dataset there.
// Found() is cleared first and set only after a successful Resync, so every other way out reports
// false.
bool TLORNEXDataSet::FindRecord(bool restart, bool goForward) {
  CheckBrowseMode();
  DoBeforeScroll();
  SetFound(false);
  // The cursor is first put on the dataset's record, as the search goes on from there unless
  // restart sends it to an end of the table.
  UpdateCursorPos();
  CursorPosChanged();
  TDataCursor* cursor = Cursor();
  const bool useFindFilters = !Filtered();
  // With filtering off, the filter text and the handler still define the match, so they are
  // activated just for this search. They are switched off again on both the normal and the
  // exception path; left on, they would hide records.
  if (useFindFilters) SetFindFiltersActive(true);
  try {
    std::uint16_t code;
    if (goForward) {
      if (restart) cursor->SetToBegin();
      // No buffer is passed, because only the position matters here; Resync reads the records into
      // the dataset's buffers.
      code = cursor->GetNextRecord(nullptr);
    } else {
      if (restart) cursor->SetToEnd();
      code = cursor->GetPriorRecord(nullptr);
    }
    if (code == 0) {
      try {
        Resync();
        SetFound(!IsEmpty());
      } catch (const ELORNEXEngineError& e) {
        // A record that is gone by the time of the Resync counts as not found; other engine errors
        // go on to the caller.
        if (e.ErrorCode() != LORNEX_NOCURRREC) throw;
      }
    }
  } catch (...) {
    if (useFindFilters) SetFindFiltersActive(false);
    throw;
  }
  if (useFindFilters) SetFindFiltersActive(false);
  if (Found()) DoAfterScroll();
  return Found();
}

// ---- Locate and Lookup ----

bool TLORNEXDataSet::LocateRecord(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  CursorPosChanged();
  TDataCursor* cursor = Cursor();
  // A locate names a few fields: their lists stay off the heap.
  QVarLengthArray<TField*, 8> fields;
  // The cached fields are used only for exactly the same text: "A;B" followed by "a;b" or "A; B"
  // resolves the names again.
  const bool known = fLocateResolved && keyFields == fLocateNames;
  if (known)
    fields.append(fLocateFields.data(), static_cast<qsizetype>(fLocateFields.size()));
  else
    VisitFieldNames(keyFields, [&](const QString& name) { fields.push_back(FieldByName(name)); });
  if (fields.size() > 128) DatabaseErrorAgainst(this, QStringLiteral("Too many fields for locate"));
  if (fields.empty()) DatabaseErrorAgainst(this, QStringLiteral("No fields specified for locate"));

  // In the filter state the fields write to the buffer given here, so the assignments below fill
  // the temporary record and not the dataset's current one.
  return OnBuffer(dsFilter, fTempBuffer.data(), [&]() -> bool {
    cursor->ClearRecordBuffer(fTempBuffer.data());
    // Several fields take a list of values; a single field takes the value itself or a list whose
    // first element counts.
    const bool array = fields.size() > 1 || keyValues.typeId() == QMetaType::QVariantList;
    const QVariantList values = array ? keyValues.toList() : QVariantList();
    for (qsizetype i = 0; i < fields.size(); ++i) {
      TField* field = fields[i];
      if (field->IsBlob())
        DatabaseErrorAgainst(this, QStringLiteral("Blob field '%1' not allowed in locate or lookup").arg(field->FieldName()));
      // Fields beyond the end of the list are searched as null: "A;B" with the one-element list
      // (5) looks for A = 5 and B null.
      const QVariant value = !array ? keyValues : i < values.size() ? values[i] : QVariant();
      if (value.isNull())
        field->Clear();
      else
        field->SetAsVariant(value);
    }
    // The cursor compares the stored UTF-8 bytes: the partial length counts them.
    int partialLength = 0;
    // A partial match applies to the last field only, and only to a string; the fields before it
    // must match in full. For "Zü" the length is 3, one byte for Z and two for ü.
    if ((options & loPartialKey) && fields.back()->DataType() == ftString)
      partialLength = static_cast<int>(fields.back()->AsString().toUtf8().size());
    QVarLengthArray<std::int16_t, 8> numbers;
    if (known) {
      numbers.append(fLocateNumbers.data(), static_cast<qsizetype>(fLocateNumbers.size()));
    } else {
      for (TField* field : fields) {
        const std::int32_t number = cursor->TableFieldNumberByName(EngineText(field->FieldName()));
        // Zero means that the table has no field of this name, so the field cannot be searched
        // through the cursor.
        if (number == 0) DatabaseErrorAgainst(this, QStringLiteral("Field '%1' not found").arg(field->FieldName()));
        numbers.push_back(static_cast<std::int16_t>(number));
      }
      // Only names that passed every check are kept.
      fLocateNames = keyFields;
      fLocateFields.assign(fields.begin(), fields.end());
      fLocateNumbers.assign(numbers.begin(), numbers.end());
      fLocateResolved = true;
    }
    // The same buffer serves as search key and as result: when a record is found, its image
    // replaces the search values. The caller has to use it before another locate overwrites it.
    return cursor->Locate(static_cast<int>(numbers.size()), numbers.data(), fTempBuffer.data(), partialLength,
                           (options & loCaseInsensitive) != 0, fTempBuffer.data());
  });
}

bool TLORNEXDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
  DoBeforeScroll();
  // A miss returns before the Resync, so the buffers still show the old record and DoAfterScroll
  // is not called.
  if (!LocateRecord(keyFields, keyValues, options)) return false;
  // The record number costs a search of the active index: few callers of a
  // locate ask for it. Index slots only, where a bookmark is the entry's key.
  const std::uint8_t active = Cursor()->ActiveIndex();
  // Clears its flag on every way out, exceptions included. A flag left set would make later reads
  // of the active buffer behave as part of this locate.
  struct TDeferral {
    bool& flag;
    ~TDeferral() { flag = false; }
  } deferral{fDeferRecordNumber};
  fDeferRecordNumber = active != TDataCursor::kPhysicalOrder && active != TDataCursor::kNoIndexSelected &&
                       active != TDataCursor::kTextIndexSlot;
  const TDeferral located{fLocatedInTemp};
  fLocatedInTemp = true;
  try {
    Resync();
  } catch (const ELORNEXEngineError& e) {
    // The located record can no longer be read, which is reported as a miss.
    if (e.ErrorCode() == LORNEX_NOCURRREC) return false;
    throw;
  }
  DoAfterScroll();
  return true;
}

// Reads values from the temporary buffer without a Resync, so the dataset goes on showing its
// current record. An invalid QVariant means that no record matched.
QVariant TLORNEXDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
  if (!LocateRecord(keyFields, keyValues, 0)) return {};
  const QStringList names = SplitFieldNames(resultFields);
  // The result fields may be calculated ones, and the located image does not hold their values
  // yet.
  GetCalcFields(fTempBuffer.data());
  return OnBuffer(dsCalcFields, fTempBuffer.data(), [&]() -> QVariant {
    // One name gives the bare value, several give a list in the order of the names.
    if (names.size() == 1) return FieldByName(names.front())->AsVariant();
    QVariantList values;
    for (const QString& name : names) values.append(FieldByName(name)->AsVariant());
    return values;
  });
}

// ---- index switching ----

void TLORNEXDataSet::SwitchToIndex(const QString& indexName) {
  // The range is expressed in keys of the old index, so it must go before the index changes.
  ResetRange();
  // The cursor is put on the dataset's record while the old index, to which the present bookmarks
  // belong, is still active.
  UpdateCursorPos();
  Cursor()->SetIndexName(indexName.left(255).toStdString());
  // No key fields are reported until ReadIndexInfo has read those of the new index; GetIndexField
  // refuses every position meanwhile.
  fKeyFieldCount = 0;
  try {
    // The layout comes first, because the two assignments and RebuildBuffers depend on the size it
    // computes for the new bookmark length.
    ComputeBufferLayout();
    fOldValues.assign(fBufferSize, 0);
    fTempBuffer.assign(fBufferSize, 0);
    RebuildBuffers();
  } catch (...) {
    try {
      // After a failure the buffers may no longer fit the layout, so the dataset is closed rather
      // than left half switched.
      Close();
    } catch (...) {
      // The rebuild's failure is the one reported.
    }
    throw;
  }
  ReadIndexInfo();
}

// ---- key buffers and ranges ----

void TLORNEXDataSet::SetKeyBuffer(TKeyIndex index, bool clear) {
  CheckBrowseMode();
  fKeyBuffer = &fKeyBuffers[index];
  // The copy is taken before the optional clearing, so that a cancel brings back the key as it was
  // before this entry began.
  fKeyBuffers[kiSave] = *fKeyBuffer;
  if (clear) InitKeyBuffer(*fKeyBuffer);
  SetTempState(dsSetKey);
  // The dataset's flag takes over the buffer's, so a key entered earlier still counts as modified.
  SetModified(fKeyBuffer->Modified);
  DataEvent(deDataSetChange);
}

void TLORNEXDataSet::PostKeyBuffer(bool commit) {
  // Sent while key entry is still on: what a listener assigns in answer goes into the key buffer
  // before that is kept or rolled back.
  DataEvent(deCheckBrowseMode);
  if (fKeyBuffer) {
    if (commit)
      fKeyBuffer->Modified = fKeyBuffer->Modified || Modified();
    else
      *fKeyBuffer = fKeyBuffers[kiSave];
  }
  SetTempState(dsBrowse);
  SetModified(false);
  DataEvent(deDataSetChange);
}

TField* TLORNEXDataSet::GetIndexField(int position) {
  if (position < 0 || position >= fKeyFieldCount) DatabaseErrorAgainst(this, QStringLiteral("Field index out of range"));
  const std::uint16_t number = fKeyFieldNumbers[static_cast<std::size_t>(position)];
  // The index stores table field numbers, so the position has to be translated; the dataset need
  // not have a field object for each of them.
  for (int i = 0; i < FieldCount(); ++i)
    if (Field(i)->FieldNo() == number) return Field(i);
  // From here on the call fails; the name is worked out only for the message. Field numbers count
  // from 1 and the definitions from 0, so number 3 is FieldDefs()[2].
  QString name;
  if (number == 0xFFFF)
    name = QStringLiteral("RecordID");
  else if (number == 0xFFFE)
    name = QStringLiteral("RecordHash");
  else if (number >= 1 && number <= FieldDefs().Count())
    name = FieldDefs()[number - 1].Name;
  DatabaseErrorAgainst(this, QStringLiteral("Cannot access index field '%1'").arg(name));
}

void TLORNEXDataSet::AssignIndexField(int position, TField* source) {
  GetIndexField(position)->SetAsVariant(source->AsVariant());
}

void TLORNEXDataSet::SetKeyFields(const std::vector<TField*>& values) {
  TKeyBuffer* savedKey = fKeyBuffer;
  const TDataSetState saved = State();
  fKeyBuffer = &fKeyBuffers[kiRangeStart];
  InitKeyBuffer(*fKeyBuffer);
  // Without this flag ApplyRange would pass a null start key, whatever the fields hold.
  fKeyBuffer->Modified = true;
  SetTempState(dsSetKey);
  try {
    // Values go to index positions 0, 1, 2 in turn; more values than the index has fields raises
    // the range error of GetIndexField.
    for (std::size_t i = 0; i < values.size(); ++i) AssignIndexField(static_cast<int>(i), values[i]);
  } catch (...) {
    SetTempState(saved);
    fKeyBuffer = savedKey;
    throw;
  }
  SetTempState(saved);
  fKeyBuffer = savedKey;
  // The count tells the cursor how much of the key matters: two values on a three-field index give
  // a range over all records that share those two.
  fKeyBuffers[kiRangeStart].FieldCount = static_cast<std::int32_t>(values.size());
  fKeyBuffers[kiRangeEnd] = fKeyBuffers[kiRangeStart];
}

bool TLORNEXDataSet::ApplyRange() {
  TDataCursor* cursor = Cursor();
  if (!cursor) return false;
  const TKeyBuffer& start = fKeyBuffers[kiRangeStart];
  const TKeyBuffer& end = fKeyBuffers[kiRangeEnd];
  // The comparison covers the flag, the field count and the record bytes, so a repeated call with
  // the same keys leaves the cursor and its position alone.
  if (start == fKeyBuffers[kiCurRangeStart] && end == fKeyBuffers[kiCurRangeEnd]) return false;
  // At least one byte is allocated, so the key pointers are usable even when the index reports no
  // key length.
  const std::size_t keyLength = std::max<std::size_t>(cursor->ActiveIndexInfo().KeyLength, 1);
  std::vector<std::uint8_t> startKey(keyLength, 0), endKey(keyLength, 0);
  if (start.Modified) cursor->BuildKey(start.Record.data(), startKey.data());
  if (end.Modified) cursor->BuildKey(end.Record.data(), endKey.data());
  CursorPosChanged();
  // A bound that was not entered is passed as null instead of as a key of zeros.
  cursor->SetRange(true, start.Modified ? startKey.data() : nullptr, start.FieldCount,
                   end.Modified ? endKey.data() : nullptr, end.FieldCount);
  // Recorded only after SetRange has returned: if it throws, the next call still sees a difference
  // and tries again.
  fKeyBuffers[kiCurRangeStart] = start;
  fKeyBuffers[kiCurRangeEnd] = end;
  return true;
}

bool TLORNEXDataSet::ResetRange() {
  TDataCursor* cursor = Cursor();
  if (!cursor || !cursor->RangeActive()) return false;
  cursor->ResetRange();
  // Only the record of the applied range is cleared. The entered start and end keys stay, so a
  // later ApplyRange can set them again.
  InitKeyBuffer(fKeyBuffers[kiCurRangeStart]);
  InitKeyBuffer(fKeyBuffers[kiCurRangeEnd]);
  CursorPosChanged();
  return true;
}

// ---- suspending filters and range ----

void TLORNEXDataSet::SuspendFiltersAndRange() {
  fSaved.Filtered = Filtered();
  fSaved.FindFiltersActive = fFindFiltersActive;
  fSaved.Filter = Filter();
  fSaved.Options = FilterOptions();
  fSaved.ExpressionFilter = fExpressionFilter;
  fSaved.CallbackFilter = fCallbackFilter;
  fSaved.KeyBuffers = fKeyBuffers;
  // With the slots empty, a following DropFiltersAndRange finds no filter to drop, and the saved
  // ones stay with the cursor. RestoreFiltersAndRange puts back the same pointers, so that cursor
  // must live until then.
  fExpressionFilter = nullptr;
  fCallbackFilter = nullptr;
}

void TLORNEXDataSet::DropFiltersAndRange() {
  // Filtering goes off first, so the setters below only store their values and do not each return
  // to the first record.
  SetFiltered(false);
  SetFindFiltersActive(false);
  SetOnFilterRecord(nullptr);
  SetFilter(QString());
  SetFilterOptions(0);
  ResetRange();
}

void TLORNEXDataSet::RestoreFiltersAndRange() {
  // The base setters are used on purpose: the overrides would build new filters and move to the
  // first record, while the saved filter pointers are put back below.
  TLORNEXBaseDataSet::SetFiltered(fSaved.Filtered);
  fFindFiltersActive = fSaved.FindFiltersActive;
  TLORNEXBaseDataSet::SetFilter(fSaved.Filter);
  TLORNEXBaseDataSet::SetFilterOptions(fSaved.Options);
  fExpressionFilter = fSaved.ExpressionFilter;
  fCallbackFilter = fSaved.CallbackFilter;
  fKeyBuffers = fSaved.KeyBuffers;
}
