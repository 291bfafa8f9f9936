/*
 * Gives a grid random access by position and field to a table that is read through a moving
 * cursor. Value finds the page of a position and LoadPage reads or extends it in steps, copying
 * each row's record, calculated values and BLOBs so that later cells need no table move. Positions
 * count from 0, and they come from the table's record numbers or, when those cannot serve, from
 * walking between known places. Table events reach TableEvent through a data link and drop what
 * was read, except while fOwnMoves says that the adapter itself is moving the table. The cache is
 * mutable state behind const methods, so even reading a value can change it.
 */
#include "tableengine/sql/LORNEXGridDataSet.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/Exceptions.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

// Bounds the bookmarks kept for page starts; beyond it no new ones are added and walks start from
// those already known.
constexpr std::size_t kMaxAnchors = 4096;
// Bytes before the first field of a record: status, number, ID and hash.
constexpr std::size_t kRecordPrefixSize = 25;

// Into takes From's bytes into its own storage, which after the first row
// is reused: no allocation per row read.
void CopyBookmark(QByteArray& Into, const QByteArray& From) {
  if (Into.size() != From.size()) Into.resize(From.size());
  if (!From.isEmpty()) std::memcpy(Into.data(), From.constData(), std::size_t(From.size()));
}

}  // namespace

class TLORNEXGridDataSet::TLink : public TDataLink {
public:
  explicit TLink(TLORNEXGridDataSet& Owner) : fOwner(Owner) {}
  void DataEvent(TDataEvent Event) override {
    // The adapter drops its stale pages before the base class handles the event.
    fOwner.TableEvent(Event);
    TDataLink::DataEvent(Event);
  }

private:
  TLORNEXGridDataSet& fOwner;
};

// While it lives the table's moves are the adapter's own: its scroll events
// are held back and its data events ignored; the table goes back to its
// record at the end.
class TOwnMoves {
public:
  TOwnMoves(TLORNEXTable& Table, int& Depth, std::int64_t& Reads, bool Restore)
      : fTable(Table), fDepth(Depth), fReads(Reads), fBefore(Table.BeforeScroll), fAfter(Table.AfterScroll) {
    // A depth and not a flag, because these sections can nest: only when the outermost one ends do
    // table events count again.
    ++fDepth;
    fTable.BeforeScroll = nullptr;
    fTable.AfterScroll = nullptr;
    if (Restore) fBookmark = fTable.GetBookmark();
  }
  // The table did not move: nothing to go back to.
  void Stay() { fBookmark.clear(); }
  // The way back is itself a move, so the handlers are restored and the depth lowered only after
  // it. An exception must not leave a destructor, so a failed return ends here.
  ~TOwnMoves() {
    try {
      if (!fBookmark.isEmpty()) {
        fTable.GotoBookmark(fBookmark);
        ++fReads;
      }
    } catch (const std::exception&) {
      // The record is gone: the table rests where the read left it.
    }
    fTable.BeforeScroll = fBefore;
    fTable.AfterScroll = fAfter;
    --fDepth;
  }
  TOwnMoves(const TOwnMoves&) = delete;
  TOwnMoves& operator=(const TOwnMoves&) = delete;

private:
  TLORNEXTable& fTable;
  int& fDepth;
  std::int64_t& fReads;
  TDataSetNotifyEvent fBefore, fAfter;
  QByteArray fBookmark;
};

// The private data source ties the adapter to the table: its link delivers the events, and its
// dataset pointer is what the methods test before they touch fTable.
TLORNEXGridDataSet::TLORNEXGridDataSet(TLORNEXTable& Table)
    : fTable(Table), fSource(std::make_unique<TDataSource>()), fLink(std::make_unique<TLink>(*this)) {
  fSource->SetDataSet(&fTable);
  fLink->SetDataSource(fSource.get());
}

TLORNEXGridDataSet::~TLORNEXGridDataSet() {
  // The link goes first, so that taking the dataset from the source is no longer an event for this
  // object.
  fLink->SetDataSource(nullptr);
  fSource->SetDataSet(nullptr);
}

void TLORNEXGridDataSet::SetSkippedFields(const QStringList& Names) {
  fSkipped.clear();
  // Stored in upper case, to match the upper-cased field names in SkippedFieldFlags.
  for (const QString& name : Names) fSkipped.insert(name.toUpper());
  Refresh();
}

void TLORNEXGridDataSet::SetPageRows(int Rows) {
  // At least 1, because Value divides by it. Another page size changes which positions a page
  // number covers, so the pages read so far cannot be kept.
  Rows = std::max(1, Rows);
  if (Rows == fPageRows) return;
  fPageRows = Rows;
  Refresh();
}

void TLORNEXGridDataSet::Refresh() {
  Invalidate();
  fCurrent = -1;
}

// The last-page pointer refers into fPages and must go with it. The anchors go too, since a change
// of records or order shifts the positions they stand for; a count of -1 means not yet asked.
void TLORNEXGridDataSet::Invalidate() {
  fLastPage = nullptr;
  fPages.clear();
  fAnchors.clear();
  fCount = -1;
}

void TLORNEXGridDataSet::TableEvent(int Event) {
  if (fOwnMoves > 0) return;
  switch (Event) {
    case deDataSetScroll:
      // A scroll changes only which record is current; the pages hold copies and stay valid.
      fCurrent = -1;
      break;
    case deDataSetChange:
    case deUpdateState:
    case deActiveChange:
    case deLayoutChange:
    case dePropertyChange: {
      // Taken before Invalidate clears the evidence. A run of events with no read in between
      // therefore notifies the view once.
      const bool had = fCount >= 0 || !fPages.empty();
      Invalidate();
      fCurrent = -1;
      if (had && OnChanged) OnChanged();
      break;
    }
    default:
      break;
  }
}

bool TLORNEXGridDataSet::HasTable() const { return fSource->DataSet() != nullptr; }

bool TLORNEXGridDataSet::Active() const { return fSource->DataSet() && fTable.Active(); }

// Active(), without a call: a view asks for the count with each cell.
int TLORNEXGridDataSet::FieldCount() const { return fSource->DataSet() && fTable.Active() ? fTable.FieldCount() : 0; }

QString TLORNEXGridDataSet::FieldName(int Field) const {
  return Field >= 0 && Field < FieldCount() ? fTable.Field(Field)->FieldName() : QString();
}

bool TLORNEXGridDataSet::Readable() const { return Active() && fTable.State() == dsBrowse; }

// Tells whether the table's own record numbers can serve as positions. With an active filter they
// are not used, and positions are found by walking.
bool TLORNEXGridDataSet::Sequenced() const { return Active() && fTable.Cursor() && !fTable.Cursor()->FiltersActive(); }

int TLORNEXGridDataSet::RecordCount() const {
  if (!Active()) return 0;
  if (fCount < 0) fCount = fTable.GetVisibleRecordCount();
  return fCount;
}

QVariant TLORNEXGridDataSet::Value(int Position, int Field) const {
  // Readable(), without a call for each value of a screen.
  if (Position < 0 || Field < 0 || !fSource->DataSet() || fTable.State() != dsBrowse || Field >= fTable.FieldCount())
    return QVariant();
  // With 100 rows to a page, position 250 is row 50 of page 2.
  const int row = Position % fPageRows;
  const int number = Position / fPageRows;
  TPage* page = fLastPage;
  // Neighbouring cells mostly fall on the page used last, which spares the map lookup. On a
  // complete page a row beyond its end is not loaded again; it shows empty below.
  if (page && fLastPageNumber == number && (page->Complete || row < page->Rows))
    page->Used = ++fUseClock;
  else
    page = LoadPage(number, row);
  if (!page) return QVariant();
  if (row >= page->Rows || Field >= page->Fields) return QVariant();
  const TColumn& column = page->Columns[std::size_t(Field)];
  try {
    switch (column.Source) {
      case TColumn::kRecord: {
        if (!page->HasRecord[std::size_t(row)]) return QVariant();
        const std::uint8_t* record = page->Records.data() + std::size_t(row) * page->RecordStride;
        // The byte at the offset says whether the field has a value, and the value starts one byte
        // later.
        if (column.Direct)
          return record[column.Offset] != 0 ? DecodeEngineValue(column.Decoder, record + column.Offset + 1) : QVariant();
        // As the dataset reads a field of its record: into zeroed bytes.
        TField* field = fTable.Field(Field);
        // At least 8 bytes even for smaller fields. The buffer is shared between calls and only
        // grows, so it is zeroed before each use.
        const std::size_t size = std::size_t(std::max(field->DataSize(), 8));
        if (fNative.size() < size) fNative.resize(size);
        std::memset(fNative.data(), 0, size);
        if (fTable.Cursor() && fTable.Cursor()->GetFieldValue(field->FieldNo(), record, fNative.data()))
          return fTable.DataConvertFromNative(field, fNative.data());
        return QVariant();
      }
      case TColumn::kCalculated: {
        // Rows lie one after another with one entry per calculated field: with 3 such fields, slot
        // 1 of row 2 is entry 7.
        if (!page->Present[std::size_t(row) * std::size_t(page->Calculated) + std::size_t(column.Slot)]) return QVariant();
        const std::uint8_t* native = page->Native.data() + std::size_t(row) * page->NativeStride + column.Offset;
        return fTable.DataConvertFromNative(fTable.Field(Field), native);
      }
      case TColumn::kBlob:
        return page->Blobs[std::size_t(row) * std::size_t(page->BlobFields) + std::size_t(column.Slot)];
      case TColumn::kNone:
        break;
    }
  } catch (const std::exception&) {
    // A value that cannot be converted shows empty.
  }
  return QVariant();
}

TLORNEXGridDataSet::TPage* TLORNEXGridDataSet::LoadPage(int Page, int Row) const {
  // Cleared before anything else, since the page it points to may be erased below; it is set again
  // only with a page that can be returned.
  fLastPage = nullptr;
  auto it = fPages.find(Page);
  if (it != fPages.end() && (it->second.Complete || Row < it->second.Rows)) {
    it->second.Used = ++fUseClock;
    fLastPage = &it->second;
    fLastPageNumber = Page;
    return fLastPage;
  }
  // A position past the last record has no page.
  if (Page * fPageRows >= RecordCount()) return nullptr;
  try {
    if (it != fPages.end()) {
      // The page already holds rows but not this one, so reading goes on behind its last row and
      // the earlier rows are kept.
      if (ExtendPage(Page, Row, it->second)) {
        it->second.Used = ++fUseClock;
        fLastPage = &it->second;
        fLastPageNumber = Page;
        return fLastPage;
      }
      // Its last row is gone: the page is read anew.
      fPages.erase(it);
    }
    TPage page;
    // Built outside the map, so a page that fails to start or extend leaves no entry behind.
    if (!StartPage(Page, page) || !ExtendPage(Page, Row, page)) return nullptr;
    if (fPages.size() >= kMaxPages) {
      // Each use stamps the page from a rising clock, so the smallest stamp marks the page left
      // unused longest. The new page is not in the map yet and cannot be chosen.
      auto oldest = std::min_element(fPages.begin(), fPages.end(),
                                     [](const auto& a, const auto& b) { return a.second.Used < b.second.Used; });
      fPages.erase(oldest);
    }
    page.Used = ++fUseClock;
    fLastPage = &(fPages[Page] = std::move(page));
    fLastPageNumber = Page;
    return fLastPage;
  } catch (const std::exception&) {
    return nullptr;  // a page that cannot be read shows empty cells
  }
}

// Reads a page's first step of rows only; ExtendPage fetches the rest when a row further down is
// asked for.
bool TLORNEXGridDataSet::StartPage(int Page, TPage& Into) const {
  auto& self = const_cast<TLORNEXGridDataSet&>(*this);
  const int start = Page * fPageRows;
  // The last page is shorter: with 250 records and 100 rows to a page, page 2 has 50.
  const int rows = std::min(fPageRows, RecordCount() - start);
  StartRows(SkippedFieldFlags(), Into);
  // Room for the page's rows at once: the reads of its steps allocate nothing.
  Into.Records.reserve(std::size_t(rows) * Into.RecordStride);
  Into.HasRecord.reserve(std::size_t(rows));
  Into.Native.reserve(std::size_t(rows) * Into.NativeStride);
  Into.Present.reserve(std::size_t(rows) * std::size_t(Into.Calculated));
  Into.Blobs.reserve(std::size_t(rows) * std::size_t(Into.BlobFields));
  if (Page == 0) {
    // The first page without a move of the table: its rows from the first on.
    const int read = self.fTable.ReadFirstRecords(std::min(rows, kReadStep), [&](const QByteArray& bookmark) {
      ReadRow(Into);
      CopyBookmark(Into.Last, bookmark);
    });
    fRecordReads += read;
    if (read == 0) return false;
    // Fewer rows than asked for means that the table ended early, whatever the count said.
    Into.Complete = read < std::min(rows, kReadStep) || Into.Rows >= rows;
    return true;
  }
  // Later pages need a real move, so the user's record is remembered and returned to when this
  // goes out of scope.
  TOwnMoves moves(self.fTable, fOwnMoves, fRecordReads, true);
  // Already on the record: the rows that follow are read without a lasting move, so the way back
  // is spared.
  if (!SeekPosition(start)) moves.Stay();
  // Kept only where record numbers cannot be used; a later walk can start here.
  if (!Sequenced() && fAnchors.size() < kMaxAnchors) fAnchors[start] = self.fTable.GetBookmark();
  ReadRow(Into);
  Into.Last = self.fTable.GetBookmark();
  // Without a bookmark there is no place for ExtendPage to continue from.
  if (Into.Last.isEmpty()) return false;
  // The rest of the first step while the cursor is on the page's first row.
  const int read = self.fTable.ReadRecordsAfter(QByteArray(), std::min(rows, kReadStep) - 1, [&](const QByteArray& bookmark) {
    ReadRow(Into);
    CopyBookmark(Into.Last, bookmark);
  });
  fRecordReads += read;
  Into.Complete = read < std::min(rows, kReadStep) - 1 || Into.Rows >= rows;
  return true;
}

bool TLORNEXGridDataSet::ExtendPage(int Page, int Row, TPage& Into) const {
  if (Into.Complete || Row < Into.Rows) return true;
  const int rows = std::min(fPageRows, RecordCount() - Page * fPageRows);
  // Rounds up to whole steps: with a step of 32, row 40 reads up to row 64, cut to the page's
  // rows.
  const int upTo = (Row / kReadStep + 1) * kReadStep;
  const int wanted = std::min(rows, upTo) - Into.Rows;
  if (wanted <= 0) {
    Into.Complete = true;
    return true;
  }
  auto& table = const_cast<TLORNEXTable&>(fTable);
  // A copy, because the callback overwrites Into.Last while the read is still running.
  const QByteArray from = Into.Last;
  const int read = table.ReadRecordsAfter(from, wanted, [&](const QByteArray& bookmark) {
    ReadRow(Into);
    CopyBookmark(Into.Last, bookmark);  // with each row, so that a failed read leaves rows and place together
  });
  // A negative answer means that the starting record was not found; LoadPage then builds the page
  // anew.
  if (read < 0) return false;
  fRecordReads += read;
  // Fewer records than counted: the table ends there.
  if (read < wanted || Into.Rows >= rows) Into.Complete = true;
  return true;
}

std::vector<bool> TLORNEXGridDataSet::SkippedFieldFlags() const {
  std::vector<bool> skipped(std::size_t(fTable.FieldCount()), false);
  if (fSkipped.isEmpty()) return skipped;
  for (int i = 0; i < fTable.FieldCount(); ++i)
    skipped[std::size_t(i)] = fSkipped.contains(fTable.Field(i)->FieldName().toUpper());
  return skipped;
}

// Lays out the page once for all of its rows: each field gets its source and its slot or offset. A
// skipped field keeps the default column and is not read.
void TLORNEXGridDataSet::StartRows(const std::vector<bool>& Skipped, TPage& Into) const {
  Into.Fields = fTable.FieldCount();
  const TDataCursor* cursor = fTable.Cursor();
  Into.RecordStride = cursor ? cursor->GetRecordSize() : 0;
  Into.Columns.assign(std::size_t(Into.Fields), TColumn());
  Into.NativeStride = 0;
  Into.Calculated = 0;
  Into.BlobFields = 0;
  for (int i = 0; i < Into.Fields; ++i) {
    if (std::size_t(i) < Skipped.size() && Skipped[std::size_t(i)]) continue;
    const TField* field = fTable.Field(i);
    TColumn& column = Into.Columns[std::size_t(i)];
    if (field->IsBlob()) {
      column.Source = TColumn::kBlob;
      column.Slot = Into.BlobFields++;
    } else if (field->IsCalculated()) {
      column.Source = TColumn::kCalculated;
      column.Slot = Into.Calculated++;
      column.Offset = Into.NativeStride;
      // As a field's own conversion sizes its buffer.
      Into.NativeStride += std::size_t(std::max(field->DataSize(), 8));
    } else if (field->FieldNo() >= 1 && Into.RecordStride > 0) {
      column.Source = TColumn::kRecord;  // a field that is not in the record shows empty
      // In place where every byte the conversion reads is the field's own
      // stored byte, which is what the dataset's copy of it would hold; the
      // dataset types convert as DataConvertFromNative, which TLORNEXDataSet
      // keeps as it is.
      if (field->FieldNo() <= cursor->GetFieldCount()) {
        const TFieldDescriptor& stored = cursor->GetFieldDesc(field->FieldNo());
        const std::size_t bytes = std::size_t(std::max(field->DataSize(), 0));
        // All the bytes read must lie inside the copied record: a 4-byte field at offset 25 uses
        // bytes 25 to 29, so the record needs at least 30.
        column.Direct = stored.Offset() >= kRecordPrefixSize && stored.DataType() != dtBlob &&
                        stored.StoredSize() >= bytes && stored.Offset() + 1 + bytes <= Into.RecordStride;
        column.Offset = stored.Offset();
        column.Decoder = EngineValueDecoder(field->DataType(), field->Size());
      }
    }
  }
}

// Appends the table's active record as one row across several parallel arrays. Their sizes are
// noted first, so that an exception can cut them back to whole rows.
void TLORNEXGridDataSet::ReadRow(TPage& Into) const {
  // Rows keep the field count the page began with; a change of the fields
  // drops the pages anyway.
  const int count = std::min(fTable.FieldCount(), Into.Fields);
  const std::size_t recordBefore = Into.Records.size();
  const std::size_t nativeBefore = Into.Native.size();
  const std::size_t presentBefore = Into.Present.size();
  const std::size_t blobsBefore = Into.Blobs.size();
  auto& table = const_cast<TLORNEXTable&>(fTable);
  try {
    std::uint8_t* buffer = nullptr;
    const bool hasRecord = table.GetActiveRecordBuffer(buffer);
    if (hasRecord) {
      Into.Records.insert(Into.Records.end(), buffer, buffer + Into.RecordStride);
    } else {
      // A row without a record still takes its full stride, so that the row number times the
      // stride finds the later ones.
      Into.Records.resize(recordBefore + Into.RecordStride, 0);
    }
    // Zeroed, as a field's conversion zeroes its buffer before the read.
    if (Into.NativeStride > 0) Into.Native.resize(nativeBefore + Into.NativeStride, 0);
    if (Into.Calculated > 0 || Into.BlobFields > 0) {
      Into.Present.resize(presentBefore + std::size_t(Into.Calculated), 0);
      Into.Blobs.resize(blobsBefore + std::size_t(Into.BlobFields));
      std::uint8_t* native = Into.Native.data() + nativeBefore;
      for (int i = 0; i < count; ++i) {
        const TColumn& column = Into.Columns[std::size_t(i)];
        if (column.Source == TColumn::kCalculated) {
          Into.Present[presentBefore + std::size_t(column.Slot)] =
              fTable.GetFieldData(fTable.Field(i), native + column.Offset) ? 1 : 0;
        } else if (column.Source == TColumn::kBlob) {
          // A BLOB is read now, while the table stands on the record.
          Into.Blobs[blobsBefore + std::size_t(column.Slot)] = fTable.Field(i)->AsVariant();
        }
      }
    }
    Into.HasRecord.push_back(hasRecord ? 1 : 0);
  } catch (...) {
    // No part of a row.
    Into.Records.resize(recordBefore);
    Into.Native.resize(nativeBefore);
    Into.Present.resize(presentBefore);
    Into.Blobs.resize(blobsBefore);
    Into.HasRecord.resize(std::size_t(Into.Rows));
    // The caller has to see the failure; the rows before this one stay usable.
    throw;
  }
  // Counted last, once every array holds the row.
  ++Into.Rows;
}

// Moves the table to a position counted from 0. False means that it already stood there and was
// not moved.
bool TLORNEXGridDataSet::SeekPosition(int Position) const {
  auto& table = const_cast<TLORNEXTable&>(fTable);
  if (Sequenced()) {
    // Record numbers start at 1 and positions at 0.
    if (table.RecNo() == Position + 1) return false;
    ++fRecordReads;
    table.SetRecNo(Position + 1);
    // When the table does not land on the number asked for, the walk below takes over.
    if (table.RecNo() == Position + 1) return true;
  }
  // Walk from the nearest known place: the first or last record, or a page
  // start read before.
  const int count = RecordCount();
  enum { kFirst, kLast, kBelow, kAbove } from = kFirst;
  int cost = Position;
  // The start with the fewest steps wins. For position 640 of 1000 records with an anchor at 600,
  // the first record costs 640, the last 359 and the anchor 40.
  if (count - 1 - Position < cost) {
    from = kLast;
    cost = count - 1 - Position;
  }
  auto above = fAnchors.lower_bound(Position);
  auto below = above == fAnchors.begin() ? fAnchors.end() : std::prev(above);
  // An anchor exactly at the position becomes the lower neighbour, at a cost of 0 steps.
  if (above != fAnchors.end() && above->first == Position) {
    below = above;
    above = std::next(above);
  }
  if (below != fAnchors.end() && Position - below->first < cost) {
    from = kBelow;
    cost = Position - below->first;
  }
  if (above != fAnchors.end() && above->first - Position < cost) from = kAbove;
  int at = 0;
  switch (from) {
    case kFirst:
      table.First();
      at = 0;
      break;
    case kLast:
      table.Last();
      at = count - 1;
      break;
    case kBelow:
      table.GotoBookmark(below->second);
      at = below->first;
      break;
    case kAbove:
      table.GotoBookmark(above->second);
      at = above->first;
      break;
  }
  ++fRecordReads;
  // Only one of the two loops has steps to take, depending on the side the start lies on. Both
  // stop at the table's end, so a count that has become too high cannot keep them running.
  for (; at < Position && !table.Eof(); ++at, ++fRecordReads) table.Next();
  for (; at > Position && !table.Bof(); --at, ++fRecordReads) table.Prior();
  return true;
}

// The current record's position from 0, or -1 when there is none or it cannot be told now. Without
// usable record numbers it is counted once and kept in fCurrent until the table moves.
int TLORNEXGridDataSet::RecNo() const {
  if (!Active() || fTable.IsEmpty()) return -1;
  if (Sequenced()) {
    const int number = const_cast<TLORNEXTable&>(fTable).RecNo();
    if (number > 0) return number - 1;
  }
  if (fCurrent >= 0 || !Readable()) return fCurrent;
  // Count the records before the current one, stopping at a known page start.
  auto& table = const_cast<TLORNEXTable&>(fTable);
  int steps = 0;
  {
    const TOwnMoves moves(table, fOwnMoves, fRecordReads, true);
    while (true) {
      const QByteArray here = table.GetBookmark();
      auto anchor = std::find_if(fAnchors.begin(), fAnchors.end(),
                                 [&](const auto& a) { return table.CompareBookmarks(a.second, here) == 0; });
      if (anchor != fAnchors.end()) {
        // An anchor already knows how many records precede it: three steps back to the anchor of
        // position 200 give 203.
        steps += anchor->first;
        break;
      }
      table.Prior();
      // Tested before counting, because a step that runs into the beginning passes no record.
      if (table.Bof()) break;
      ++fRecordReads;
      ++steps;
    }
  }
  fCurrent = steps;
  return steps;
}

void TLORNEXGridDataSet::SetRecNo(int Position) {
  if (!Active()) return;
  const int count = RecordCount();
  if (count == 0) return;
  Position = std::clamp(Position, 0, count - 1);
  // Only the adapter's own reaction is held back. This move is meant to last, so there is no
  // TOwnMoves: the table stays on the new record and keeps its scroll handlers.
  ++fOwnMoves;
  try {
    SeekPosition(Position);
  } catch (...) {
    --fOwnMoves;
    throw;
  }
  --fOwnMoves;
  // Known from the request, so RecNo need not count it.
  fCurrent = Position;
}

bool TLORNEXGridDataSet::Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive,
                                bool PartialKey) {
  if (!Active()) return false;
  if (FieldIndex(FieldName) < 0) throw EError(QString("Field '%1' not found").arg(FieldName));
  TLocateOptions options = 0;
  if (CaseInsensitive) options |= loCaseInsensitive;
  if (PartialKey) options |= loPartialKey;
  // Keeps the events of the search from reaching TableEvent; the kept position is reset by hand
  // below.
  ++fOwnMoves;
  bool found = false;
  try {
    found = fTable.Locate(FieldName, Value, options);
  } catch (...) {
    --fOwnMoves;
    throw;
  }
  --fOwnMoves;
  fCurrent = -1;
  // Called for its effect: where positions have to be counted, it leaves the new one in fCurrent.
  if (found) RecNo();
  return found;
}

QStringList TLORNEXGridDataSet::IndexNames() const {
  if (!fSource->DataSet()) return {};
  auto& defs = const_cast<TLORNEXTable&>(fTable).IndexDefs();
  // The index definitions are loaded on demand, the first time they are found out of date.
  if (!defs.Updated()) defs.Update();
  QStringList names;
  for (int i = 0; i < defs.Count(); ++i) names.append(defs.GetItem(i).Name());
  return names;
}

QString TLORNEXGridDataSet::IndexFields(const QString& IndexName) const {
  if (!fSource->DataSet()) return {};
  auto& defs = const_cast<TLORNEXTable&>(fTable).IndexDefs();
  if (!defs.Updated()) defs.Update();
  for (int i = 0; i < defs.Count(); ++i)
    if (defs.GetItem(i).Name().compare(IndexName, Qt::CaseInsensitive) == 0) return defs.GetItem(i).Fields();
  return QString();
}

void TLORNEXGridDataSet::SetIndexName(const QString& IndexName) {
  if (!fSource->DataSet()) throw EError(QStringLiteral("The table is gone"));
  // The name is checked, in any case, before the table is touched. An empty name passes without a
  // lookup.
  if (!IndexName.isEmpty() && !IndexNames().contains(IndexName, Qt::CaseInsensitive))
    throw EError(QString("Index '%1' not found").arg(IndexName));
  ++fOwnMoves;
  try {
    fTable.SetIndexName(IndexName);
  } catch (...) {
    --fOwnMoves;
    throw;
  }
  --fOwnMoves;
  // Another index means another order, so pages and anchors no longer fit. The events were ignored
  // above, so they are dropped here, without a call of OnChanged.
  Refresh();
}

QString TLORNEXGridDataSet::IndexName() const { return fSource->DataSet() ? fTable.IndexName() : QString(); }
