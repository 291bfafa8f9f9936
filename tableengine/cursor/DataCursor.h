#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/cursor/Filter.h"
#include "tableengine/cursor/IndexInfo.h"
#include "tableengine/cursor/RecordHashMemo.h"
#include "tableengine/cursor/TextImportExport.h"
#include "tableengine/storage/BlobBuffer.h"
#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/LocaleStringList.h"
#include "tableengine/storage/SafeObject.h"
#include "tableengine/storage/TextIndexParams.h"

class TBlock;
class TDataFile;
class TFilter;
struct TConditionRanges;
struct TKeyPlace;
class TDataQuery;
struct TExpEvalContext;
struct TTableAlteration;
class TDataSession;
class TEditJournal;
class TPage;
class TRecord;
class TRecordsBitmap;
struct TTreePath;

// The engine's handle on one table for one user: opening and closing, the
// table's definition checks and table-level operations, index keys and the
// B+tree indexes, navigation, record editing, locks and change detection.
// Cursors of one database share the table's TDataTable; what belongs to one
// user's view (position, active index, record buffers, field list) is here.
// Used by one thread at a time.
class TDataCursor : public TSafeObject, public TDirectoryMember, public TCursorServices {
public:
  static constexpr int kMaxFields = 1024;
  static constexpr std::uint8_t kPhysicalOrder = 255;
  static constexpr std::uint8_t kNoIndexSelected = 128;
  static constexpr std::uint8_t kTextIndexSlot = 31;

  // A closed cursor registered with the database.
  explicit TDataCursor(TDataDirectory* database);
  // Closes (discarding a temporary table's unwritten buffers) and unregisters;
  // a failing close does not stop the freeing.
  ~TDataCursor() override;
  TDataCursor(const TDataCursor&) = delete;
  TDataCursor& operator=(const TDataCursor&) = delete;

  // ---- Naming and opening ----

  // Raises 10031 while open. Keeps the file-name part of a path without the
  // data extension, at most 60 characters.
  void SetTableName(const std::string& name);
  const std::string& GetTableName() const { return fTableName; }
  void SetDisplayName(const std::string& name);
  // The display name when set, else the table name.
  std::string GetDisplayName() const;
  // Opens the shared table; nothing when open. A failure leaves the cursor closed.
  void OpenCursor();
  // Closes; nothing when closed. discard drops the unwritten buffers of an
  // exclusive, writable temporary table whose files this close closes.
  void CloseCursor(bool discard = false);
  bool IsOpen() const { return fOpen; }
  void CheckClosed() const;         // 10031 when open
  void CheckExclusive() const;      // 10253 unless Exclusive
  void CheckNotReadOnly() const;    // 11013 when ReadOnly
  // Commits the database's running transaction first (not for a live
  // result that is not an SQL source).
  void CommitBeforeDefinitionChange();
  // Runs a change of the exclusively open table as one synced commit of the
  // database's journal: after a crash at any point the table is as before
  // or as after it. A change that raises is rolled back.
  void ChangeAtomically(const std::function<void()>& change);
  std::string GetDirectoryName() const;
  TDataDirectory* Database() const { return fDatabase; }
  TDataSession* GetSession() const;
  TDataTable* Table() const { return fTable; }

  // Open options, set while closed.
  bool Exclusive = false;
  bool ReadOnly = false;
  bool Temporary = false;
  bool Uncounted = false;
  bool SqlSource = false;
  bool LiveResult = false;
  bool RepairOpen = false;
  bool AlterationTarget = false;
  // Write options.
  bool KeepRecordIDs = false;
  bool NoTriggers = false;
  bool UpdateTarget = false;
  // Records per read that a remote connection would fetch at once; local
  // reads take one record at a time and only keep the number.
  std::int32_t ReadAheadCount = 1;
  // Copied at open: a file of the table carries the read-only attribute.
  bool ReadOnlyAttribute() const { return fReadOnlyAttribute; }

  // ---- Table header values ----

  std::int32_t GetLastAutoIncValue();
  void SetLastAutoIncValue(std::int32_t value);
  std::uint32_t GetBlobBlockSize();
  std::uint32_t GetUsableBlobBlockSize() { return GetBlobBlockSize() - 18; }
  std::uint32_t GetIndexPageSize();
  std::uint32_t GetUsablePageSize() { return GetIndexPageSize() - 13; }
  std::uint32_t GetLocale();
  std::uint16_t GetUserMajorVersion();
  std::uint16_t GetUserMinorVersion();
  std::uint32_t GetLastRecordID() const;
  void SetLastRecordID(std::uint32_t id);
  // The next RecordID (2147483647 is followed by 1), stored.
  std::uint32_t NextRecordID();
  std::uint32_t NextBlobStamp();
  std::uint32_t GetDeletedRecordChain() const;
  void SetDeletedRecordChain(std::uint32_t record);
  // Fills the 512-byte header and returns the table's password (empty when
  // not encrypted). Closed: reads the data file's header (11010, 12036,
  // 10498 as the open would).
  std::string GetDataHeader(std::uint8_t* header);
  std::string GetDescription();
  bool IsEncrypted();

  // ---- Text-index parameters ----

  const TLocaleStringList& GetStopWords();
  const TTextIndexCharSet& GetSpaceChars();
  const TTextIndexCharSet& GetIncludeChars();
  // Replaces all three (none empties the stop words) and marks them modified.
  void SetTextIndexParams(const std::vector<std::string>* stopWords, const TTextIndexCharSet& spaceChars,
                          const TTextIndexCharSet& includeChars);
  void EnsureTextIndexParams();
  void ReadTextIndexParams();
  void WriteTextIndexParams();

  // ---- Change detection ----

  void TakeChangeSnapshot();
  // False when Exclusive or read-only on disk; else whether a counter moved.
  bool TableChanged() const;
  // New snapshot and repositioning on the current record.
  void Resynchronize();
  void ResyncIfChanged();
  // Start of every navigation and read: the locked check under strict change
  // detection, else ResyncIfChanged.
  void CheckForChanges();
  // The locked check followed by the read unlock.
  void Refresh();

  // ---- Callbacks (cleared by every close) ----

  TStepProgressCallback OnStepProgress;
  TLogCallback OnLog;
  TProgressCallback OnProgress;
  TDataLossCallback OnDataLoss;
  void DoSteppedProgress(const std::string& step, std::uint16_t percent);
  void DoLog(const std::string& text);
  void DoProgress(std::uint16_t percent);
  void DoDataLost(TDataLossCause cause, const std::string& context, bool& stopAsking, bool& continueWork);
  std::uint16_t GetProgressStep() const;

  // ---- Definition checks ----

  // The whole check of a new or restructured table, in place.
  void CheckTableDefinition(std::uint32_t locale, bool encrypted, bool computedAllowed, TIndexDescriptors& indexes,
                            int secondaryCount, std::vector<TFieldDescriptor>& fields, std::uint32_t blobBlockSize,
                            std::uint32_t indexPageSize, const std::string& password);
  void CheckFieldDefinitions(bool assignOffsets, bool computedAllowed, std::vector<TFieldDescriptor>& fields);
  void CheckIndexDefinitions(std::uint32_t indexPageSize, TIndexDescriptors& indexes, int secondaryCount,
                             const std::vector<TFieldDescriptor>& fields);
  static std::uint32_t ComputeDefaultIndexPageSize(const std::vector<TFieldDescriptor>& fields,
                                                   const TIndexDescriptors& indexes, int secondaryCount);
  static bool FieldDefinitionChanged(const TFieldDescriptor& existing, const TFieldDescriptor& changed);
  bool IndexDefinitionChanged(const TIndexDescriptor& existing, const TIndexDescriptor& changed,
                              const std::vector<TFieldDescriptor>& fields);

  // ---- Table creation, deletion, renaming, emptying ----

  // Creates the table named by the cursor (closed, Exclusive, not ReadOnly);
  // the descriptors come back normalised. The cursor ends closed.
  void CreateTable(TIndexDescriptors& indexes, int secondaryCount, std::vector<TFieldDescriptor>& fields,
                   const TNewTableValues& values);
  void DeleteTable();
  void RenameTable(const std::string& newName);
  // Removes every record (open, Exclusive, not ReadOnly).
  void EmptyTable();

  // ---- Text import and export, table streams ----

  // The columns of a text file from field names; no names: every field in
  // order. A name the cursor lacks gives an empty entry (skipped by the
  // import) with unknownSkipped, else raises 9985.
  TTextFieldList TextFieldList(const std::vector<std::string>& names, bool unknownSkipped) const;
  // Appends the records of the delimited text file (open cursor): each
  // column's value goes into its listed field, the others keep their
  // defaults. With options.Headers the list is built from the first line
  // (an unknown name raises 9985 before any record is added). Raises 11309
  // for text that does not fit; records appended before an error stay. The
  // number of records added; progress by bytes read.
  std::int32_t ImportTable(const std::string& fileName, const TTextFieldList& fields,
                           const TTextFileOptions& options);
  // Writes the listed fields of every record the cursor shows (its index,
  // range and filters) into the file, which is replaced only once it is
  // whole. Raises 11310 without fields or for a value without text form.
  // The number of records written; progress by records.
  std::int32_t ExportTable(const std::string& fileName, const TTextFieldList& fields,
                           const TTextFileOptions& options);
  // The records the open cursor shows, in its order, as a table stream.
  std::vector<std::uint8_t> SaveToStream();
  // Appends the records of a table stream, its fields matched to the
  // table's by name (9985 for one the table lacks, before any record is
  // added); 11312 for a damaged stream, records appended before it stay.
  void LoadFromStream(const std::uint8_t* data, std::size_t size);

  // ---- Optimisation, copying, verification, repair and alteration ----

  // Rewrites the closed table (Exclusive, not ReadOnly) in the order of the
  // named index (empty: the primary), RecordIDs and hashes kept; the old
  // files are kept under the backup names unless noBackup. The count of
  // records written.
  std::int32_t OptimizeTable(const std::string& indexName, bool noBackup);
  // Writes the records the open cursor shows into a new table of its
  // definition in the destination database (a folder; empty: the cursor's own).
  void CopyTable(const std::string& destination, const std::string& tableName);
  // The closed table's files under the backup names (earlier backups replaced).
  void RenameToBackupFiles();
  // The closed table's files into target's folder under newName.
  void MoveTableFiles(TDataDirectory* target, const std::string& newName);
  // The values a new table of this one's definition is created with.
  TNewTableValues DefinitionValues();
  // Gives the record's BLOB field (table numbering) an internal handle
  // holding a copy of source's value of sourceField in sourceRecord (as
  // stored); the record's post writes it into this table's BLOB file.
  void CopyBlobFrom(TDataCursor& source, int sourceField, const std::uint8_t* sourceRecord, int field,
                    std::uint8_t* record);
  // Verifies (verifyOnly) or repairs the closed, Exclusive table, logging
  // every finding; true when there was none. Records whose unique key an
  // earlier record holds are moved to a side table beside the table.
  bool RepairTable(bool verifyOnly, bool adoptBlobStamps, bool forceIndexRebuild);
  // Restructures the closed, Exclusive table by rewriting it; what cannot be
  // carried over goes to the data-loss callback, which may stop the work.
  // Without a callback a key or validity failure stops it and is raised;
  // fields left out are dropped. A stop leaves the files as they were.
  void AlterTable(const TTableAlteration& alteration);
  // Rewrites the closed, Exclusive table of an older format version (0-5)
  // in the current one, logging each step; the old files are kept under the
  // upgrade extensions. A table already current (or newer) is only logged.
  // A failure leaves the table's files as they were.
  void UpgradeTable();
  // A default, minimum or maximum text of an older table in the current
  // form for a field of that type (keywords, dates, times, numbers).
  std::string ConvertLegacyConstant(const std::string& text, std::uint8_t type);
  // The current date and time as maintenance logs show it.
  static std::string LogTimeNow();
  // Checks the BLOB chain at first of physical record physical against the
  // record's stamp and total length, logging each finding; true when sound.
  // Unless verifyOnly it mends: first becomes 0 for a chain that is not the
  // record's, a bad link is cut, a wrong total length rewritten. adoptStamps
  // gives the chain's blocks the record's stamp instead of reporting them.
  // reached (indexed by block number) gets the blocks kept in the chain.
  bool VerifyBlobChain(bool verifyOnly, std::int32_t& first, bool adoptStamps, std::uint32_t recordID,
                       std::uint32_t physical, std::uint32_t stamp, std::vector<bool>* reached = nullptr);
  // The blocks neither reached (by the record chains) nor on the free-block
  // chain, which counts as reached up to where it leaves the file or loops
  // (freeChainBroken then). Unless verifyOnly the free chain is cut there
  // and those blocks are freed. The number of such blocks.
  std::int32_t FreeUnreachedBlobBlocks(bool verifyOnly, std::vector<bool>& reached, bool& freeChainBroken);
  // Sets the marks (indexed by block number) of the chain's blocks to value,
  // following the links while they stay in the file and meet other marks.
  void MarkBlobChain(std::int32_t first, std::vector<bool>& marks, bool value);
  // Takes the stored record at physical out of the table: its key from
  // every index but except (-1: none) where the entry points at it, its
  // words, its BLOB chains freed, its slot onto the deleted-record chain.
  // The record count is the caller's.
  void RemoveRecordKeys(std::uint32_t physical, std::uint8_t* record, int except);

  // ---- Index keys ----

  // The active index (0 primary, 1-30 secondary, 31 text, 255 physical order).
  std::uint8_t ActiveIndex() const { return fActive.Slot; }
  const TIndexInfo& ActiveIndexInfo() const { return fActive; }
  // Writes key-length bytes of the active index's key for the record.
  void BuildKey(const std::uint8_t* record, std::uint8_t* key) const;
  int CompareKeys(const std::uint8_t* left, const std::uint8_t* right, std::uint16_t length) const;
  bool CurrentRecordMatchesKey(const std::uint8_t* key, std::uint16_t length) const;
  // Makes an index active without moving.
  void SetActiveIndex(std::uint8_t number);
  // Makes an index active and stays on the current record.
  void SwitchIndex(std::uint8_t number);
  // The same by name (the empty name is the unnamed primary index); 10022
  // for a name no index has.
  void SetIndexName(const std::string& name);
  std::uint16_t GetBookmarkSize() const;
  bool IsUniqueIndex(int slot) const;
  bool HasRecordIDPrimaryIndex() const;
  int GetSecondaryIndexCount() const;
  void SetSecondaryIndexCount(int count);
  // Copies the name, key fields and descending flags into the slot.
  void UpdateIndexNameAndFields(int slot, const TIndexDescriptor& descriptor);
  bool IndexNameExists(const std::string& name) const;
  const TIndexDescriptor& GetIndexDescriptor(int slot) const;
  // The description of an index slot, its key fields resolved.
  TIndexInfo LoadIndexInfo(std::uint8_t slot) const;
  // LoadIndexInfo's answer kept for the slot while neither the index nor
  // the field descriptors change; the caller's copy stays valid after.
  std::shared_ptr<const TIndexInfo> CachedIndexInfo(std::uint8_t slot) const;
  // The same description without a copy of its pointer: valid until the
  // index or field descriptors or the locale change.
  const TIndexInfo& KeptIndexInfo(std::uint8_t slot) const {
    if (fIndexInfosIndexGeneration == IndexFile().DescriptorGeneration() &&
        fIndexInfosFieldGeneration == DataFile().DescriptorGeneration() && fIndexInfosLocale == fLocale &&
        slot < fIndexInfos.size() && fIndexInfos[slot]) [[likely]]
      return *fIndexInfos[slot];
    return LoadKeptIndexInfo(slot);
  }

  // ---- Index maintenance ----

  bool KeyExists(const TIndexInfo& index, const std::uint8_t* key);
  // Adds the key; a unique index raises 9729 when an equal key is there.
  // With place, tells where the key went when no page split.
  void InsertKey(const TIndexInfo& index, const std::uint8_t* key, std::uint32_t record,
                 TKeyPlace* place = nullptr);
  // Removes the key, which must exist (else 8965).
  void RemoveKey(const TIndexInfo& index, const std::uint8_t* key);
  // Replaces the record's old key by the new one inside a change: an old key
  // that is missing raises 8965 with the tree as the change's journal kept it.
  void ReplaceKey(const TIndexInfo& index, const std::uint8_t* oldKey, const std::uint8_t* newKey,
                  std::uint32_t record);
  [[noreturn]] void RaiseDuplicateKey(const TIndexInfo& index) const;
  // Adds a secondary index and builds it over all records (open, Exclusive,
  // not ReadOnly). Without a data-loss callback a duplicate key of a unique
  // index stops the build, leaves the table as it was and raises 9729.
  void AddSecondaryIndex(TIndexDescriptor descriptor, bool noAsk);
  void DeleteIndex(const std::string& name);
  void DropIndex(int slot, bool rebuild, bool remove);
  void RecreateDefaultIndexes();
  void RebuildPrimaryIndex();
  void FreePageTree(int slot, std::uint32_t page);
  bool IndexEntryPointsTo(const TIndexInfo& index, const std::uint8_t* key, std::uint32_t record);
  // The subtree holds expectedCount keys in order, each page's first key the
  // one its parent gives (when given) and every count exact.
  bool VerifyIndexSubtree(const TIndexInfo& index, std::uint32_t page, const std::uint8_t* expectedFirstKey,
                          std::uint32_t expectedCount);
  // Checks the whole tree of an index slot: order, first keys and counts.
  bool VerifyIndex(std::uint8_t slot);

  // ---- Navigation ----

  void SetToBegin();
  void SetToEnd();
  // 0, or 8706 at the end (the buffer zeroed).
  std::uint16_t GetNextRecord(std::uint8_t* buffer);
  // 0, or 8705 at the beginning.
  std::uint16_t GetPriorRecord(std::uint8_t* buffer);
  // 0, 8705, 8706 or 8709; forEdit takes the record lock or checks for changes.
  std::uint16_t GetCurrentRecord(std::uint8_t* buffer, bool forEdit) {
    return CopyCurrentRecord(buffer, forEdit, buffer);
  }
  // GetCurrentRecord(buffer, true) for a record read before into asRead: the
  // check for a change since then compares asRead's number and hash, not
  // buffer's. asRead may be buffer.
  std::uint16_t GetCurrentRecordForEdit(std::uint8_t* buffer, const std::uint8_t* asRead) {
    return CopyCurrentRecord(buffer, true, asRead);
  }
  // Right after an AppendRecord that repositioned: copies the current record
  // as GetCurrentRecord(buffer, false) would and answers true when the
  // position and image the append kept still hold and no other process can
  // have changed the table (exclusive or in a transaction); false, copying
  // nothing, otherwise.
  bool TakeAppendedRecord(std::uint8_t* buffer);
  // Right after a ModifyRecord: the same for the changed record, when the
  // cursor stayed on it, no trigger was given it and nothing changed the
  // data since.
  bool TakeModifiedRecord(std::uint8_t* buffer);
  bool SetToRecordNumber(std::int32_t number);
  std::int32_t GetRecordNumber() const;
  // What GetRecordNumber answers on the bookmark's entry, the cursor left
  // where it is; 0 when no entry of the active index has that key.
  std::int32_t GetBookmarkRecordNumber(const std::uint8_t* bookmark);
  std::int32_t GetRecordCount() const;
  std::int32_t GetTotalRecordCount() const;
  std::uint32_t GetCurrentPhysicalRecord() const { return fHasCurrent ? fPhysical : 0; }
  void GetBookmark(std::uint8_t* bookmark) const;
  void ClearBookmark(std::uint8_t* bookmark) const;
  int CompareBookmarks(const std::uint8_t* a, const std::uint8_t* b) const;
  bool SetToBookmark(const std::uint8_t* bookmark, bool acceptNearest, bool alreadyLocked = false);
  // Reads slot n into the current record buffer (deleted slots as they are).
  void SetToPhysicalRecord(std::uint32_t n);
  // SetToPhysicalRecord followed by GetCurrentRecord(buffer, false), with
  // one read of the record: 0, or 8709 for a slot outside the file. Under
  // filters, forward reads a record missing from the cache with those the
  // filters show after it, as a forward scan does.
  std::uint16_t ReadPhysicalRecord(std::uint32_t n, std::uint8_t* buffer, bool forward = false);
  // Raises the code for the cursor's table with the text; nothing for 0.
  void RaiseResultError(std::uint16_t code, const std::string& text = {}) const;
  // Positions on a key of the active index; found when an equal key exists.
  // Runs outside the read bracket: callers bracket it.
  bool SeekKey(const std::uint8_t* key, bool nearest, bool keepEdge);
  // Exact lookup on the whole key of the active index (all its fields taken
  // from values): true when found, the cursor on the record and the record
  // copied into result (when given).
  bool FindRecordByKeyValues(const std::uint8_t* values, std::uint8_t* result);
  bool IsBOF() const { return fBOF; }
  bool IsEOF() const { return fEOF; }

  // ---- Key search and ranges ----

  // Limits the cursor to the keys of the active index between the start and
  // end values (records of the table's layout; the first count index fields
  // are read, 0 meaning all). keysGiven takes start and end as keys instead.
  // No start (end) value leaves that side open. Switching the index clears it.
  void SetRange(bool keysGiven, const std::uint8_t* start, int startCount, const std::uint8_t* end, int endCount);
  // Removes the range and stays on the current record.
  void ResetRange();
  // Clears the range state without repositioning.
  void ClearRange();
  bool RangeActive() const { return fRangeActive; }
  // Overwrites every key byte from position on (0 is the first has-value
  // byte) with the lowest (highest) contents its field can hold.
  void PadKeyLow(std::uint8_t* key, std::size_t position) const;
  void PadKeyHigh(std::uint8_t* key, std::size_t position) const;
  // The length of the first count index fields of a key.
  std::size_t KeyPrefixLength(int count) const;
  // The same for a key of the index given instead of the active one.
  void PadKeyLow(const TIndexInfo& index, std::uint8_t* key, std::size_t position) const;
  static std::size_t KeyPrefixLength(const TIndexInfo& index, int count);
  // The number of entries of the active index with start <= key <= end.
  std::int32_t CountKeysInRange(const std::uint8_t* start, const std::uint8_t* end);
  // Sets the bits of the records whose active-index keys lie between the
  // keys (inclusive), after clearing the bitmap.
  void ScanKeyRange(const std::uint8_t* start, const std::uint8_t* end, TRecordsBitmap& bitmap);
  // The smallest and largest possible keys of the active index.
  void LowestKey(std::uint8_t* key) const;
  void HighestKey(std::uint8_t* key) const;
  // Steps the key to the next larger (smaller) key than reference, changing
  // only its first length bytes; fieldType is the first index field's type.
  void KeySuccessor(std::uint8_t* key, const std::uint8_t* reference, std::size_t length,
                    std::uint8_t fieldType) const;
  void KeyPredecessor(std::uint8_t* key, const std::uint8_t* reference, std::size_t length,
                      std::uint8_t fieldType) const;
  // Turns the value key in start (and for BETWEEN the upper bound in end)
  // into the start and end keys of the records with "first field op value":
  // partialLength value bytes must match (0: all), fullLength is the field's
  // key width; NULL keys fall outside ordered ranges of non-string fields
  // unless keepNulls.
  void MakeKeyRange(std::uint8_t op, std::uint8_t fieldType, bool keepNulls, bool isNull, std::uint8_t* start,
                    std::uint8_t* end, std::size_t partialLength, std::size_t fullLength) const;
  // Positions on the first record whose first count index fields (0: all)
  // are at or after the values; at the end, on the last record.
  void FindNearestByFields(const std::uint8_t* values, int count);
  // The slot of an index whose leading fields are those fields in that
  // order and whose case sensitivity fits (strings only), or -1.
  int ChooseLocateIndex(int count, const std::int16_t* fields, bool caseInsensitive) const;
  // Finds a record with those field values (table numbering; the last one
  // compared over partialLength characters when above 0), the cursor on it
  // and the record copied into result when given; false when none matches.
  bool Locate(int count, const std::int16_t* fields, std::uint8_t* result, int partialLength, bool caseInsensitive,
              const std::uint8_t* values);

  // ---- Filters ----

  static constexpr int kMaxFilters = 64;
  // A new inactive filter: the text parsed and checked against the cursor's
  // fields, else the expression tree as it stands (kept by the filter when
  // ownsExpression), else the callback. 9482 past 64 filters, 10051 for a
  // bad text or none of the three.
  TFilter* AddFilter(void* owner, const std::string& text, TExpToken* expression, TFilterCallback callback,
                     bool noPartialCompare, bool caseInsensitive, bool optimize, bool refines,
                     bool ownsExpression);
  // One filter (10050 when unknown), or all of them for none.
  void DropFilter(TFilter* filter);
  void ActivateFilter(TFilter* filter);
  void DeactivateFilter(TFilter* filter);
  int GetFilterCount() const { return static_cast<int>(fFilters.size()); }
  // Keys in the sorted list of visible records navigation walks while few
  // records are visible (at most the engine's TableFilterIndexThreshhold
  // percent of the physical records); 0 while there is none.
  std::size_t GetVisibleKeyCount() const { return fVisibleKeys.size(); }
  // At least one filter is active: navigation shows only the records all
  // active filters accept.
  bool FiltersActive() const;
  // The evaluation context of expressions over the cursor's records.
  void PrepareEvalContext(TExpEvalContext& context, const std::uint8_t* record);
  // Installs the SQL layer's answer to IN and NOT IN with a sub-query; a
  // filter holding one is refused with 11950 while none is installed.
  void SetInSubQueryHook(std::function<bool(TDataQuery* subQuery, TExpToken& inToken)> hook);
  // After a statement's parameter values changed: every constant folded
  // from an expression (its Origin) is computed again and the filters are
  // evaluated anew.
  void RefreshFilterParameters(TFilter* filter, void* owner, const TExpEvalContext& context);
  // The level of all filters together: 0 none, 1 partial, 2 full.
  std::uint8_t GetFilterOptimizeLevel() const;
  // After the cursor's own change of record n (old: the record before, none
  // for an append): the active filters, the visible records and the
  // visible-key list follow that record without a full evaluation.
  void RecordWritten(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old);
  void RecordRemoved(std::uint32_t n, const std::uint8_t* record);
  // Puts into records the physical numbers, ascending, of the records the
  // active filters show whose active-index keys lie between start and end
  // (inclusive). With keys, keys gets each record's entry (KeyLength bytes)
  // in the order of the records.
  void VisibleRecordsInKeyRange(const std::uint8_t* start, const std::uint8_t* end, std::vector<std::uint32_t>& records,
                                std::vector<std::uint8_t>* keys = nullptr);

  // ---- Filter optimisation ----

  // The node's level (0 none, 1 partial, 2 full: how much indexes answer)
  // and, withCosts, its estimated record count and cost, for the whole tree.
  // The active index is the same afterwards.
  std::uint8_t EstimateFilterCost(TExpToken* node, bool withCosts);
  // Puts the cheapest term of every AND chain first; true when it changed
  // the tree.
  bool ReorderAndTerms(TExpToken* node, bool withCosts);
  static std::uint8_t CombineAndLevels(std::uint8_t a, std::uint8_t b);
  static std::uint8_t CombineOrLevels(std::uint8_t a, std::uint8_t b);
  // Makes the index with the smallest key whose first field is the table's
  // field (strings: of that case sensitivity) active, without moving and
  // keeping the range; false when there is none. Callers restore the index.
  bool ChooseIndexForColumn(int fieldNumber, bool caseInsensitive);
  // Records expected for "column op constant" on the active index.
  std::int32_t EstimateConditionCount(std::uint8_t op, const TExpToken& column, std::size_t partial,
                                      const TExpToken* constant);
  // Evaluates the tree into the bitmap; mode 10 tests only the records whose
  // bits are set, any other mode every record.
  void EvaluateOptimized(TRecordsBitmap& bitmap, TExpToken& node, int mode);

  // ---- Record editing ----

  // A cleared buffer of the record size.
  std::vector<std::uint8_t> NewRecordBuffer() const;
  void ClearRecordBuffer(std::uint8_t* record) const;
  // Clears the buffer and writes every default value.
  void InitRecord(std::uint8_t* record);
  // Appends the record; the buffer receives the new physical number. With
  // reposition the cursor moves onto the new record, else it stays where it
  // was. A modify stays on its record and a delete moves on to the next
  // whatever reposition says (the leaf copy of the position must be read
  // again after any change).
  void AppendRecord(std::uint8_t* values, bool reposition = true, bool keepPhysical = false,
                    bool keepAutoInc = false, bool skipUnique = false, bool computeHash = true);
  // Replaces the current record.
  void ModifyRecord(std::uint8_t* values, bool unlockAfter = true, bool skipUnique = false, bool reposition = true);
  // Deletes the current record; callersCopy is the record as the caller read it.
  void DeleteRecord(const std::uint8_t* callersCopy, bool reposition = true);
  void CancelRecord();
  // The table takes part in the database's running transaction.
  bool IsTableInTransaction() const { return InTableTransaction(); }
  // 0, or 8709 without a current record.
  std::uint16_t CloneCurrentRecord(std::uint8_t* buffer);
  void CheckConstraints(const std::uint8_t* record);
  bool CheckValueLimit(const std::string& limit, int kind, const TFieldDescriptor& field,
                       const std::uint8_t* record) const;
  void ComputeRecordHash(const std::uint8_t* record, std::uint8_t* digest);
  // Whether a record's digest follows from its stored bytes alone (no BLOB
  // or computed fields, no live result), so that it can be worked out ahead.
  bool RecordHashesForeseeable() const;
  // Works out in one pass the digests of count records that coming changes
  // are expected to store, record buffers one after another in images;
  // ComputeRecordHash takes one instead of hashing when it hashes exactly
  // that record's bytes. Replaces the expectations before; none when the
  // digests are not foreseeable. Keeps images' memory rather than a copy:
  // images is handed back with the memory kept before.
  void ExpectRecordHashes(std::vector<std::uint8_t>& images, std::size_t count);
  void ForgetExpectedRecordHashes() { fHashMemo.Clear(); }
  // The digests ComputeRecordHash has taken from those worked out ahead.
  std::uint64_t ExpectedRecordHashesTaken() const { return fHashMemo.Taken(); }
  // Copies the images of the live records from first on, as the cache holds
  // them, into images one each stride bytes, without a read of the file or a
  // lock: at most count (and 16), up to the first the cache holds no live
  // image of. Answers how many it copied.
  std::size_t PeekCachedRecords(std::uint32_t first, std::size_t count, std::uint8_t* images,
                                std::size_t stride) const;
  // Whether the two records differ in a field of the index's key (true when
  // that cannot be told from the field bytes); equal fields build equal keys.
  bool KeyFieldsDiffer(const TIndexInfo& index, const std::uint8_t* record, const std::uint8_t* other) const;
  // Fields by the cursor's numbering (9985 for one it has not).
  bool GetFieldValue(int number, const std::uint8_t* record, std::uint8_t* value) const;
  void SetFieldValue(int number, std::uint8_t* record, const std::uint8_t* value);
  // Fields by the table's numbering (-1 RecordID, -2 RecordHash), no check.
  bool ReadFieldValue(int number, const std::uint8_t* record, std::uint8_t* value) const;
  void WriteFieldValue(int number, std::uint8_t* record, const std::uint8_t* value);
  const TFieldDescriptor& GetFieldDesc(int number) const {
    const auto index = static_cast<std::size_t>(static_cast<unsigned>(number) - 1u);  // 0 and below wrap
    if (index >= fFields.size()) RaiseUnknownField(number);
    return fFields[index];
  }
  const TFieldDescriptor* GetTableFieldDesc(int number) const;
  // The cursor's field of that name; 9985 when there is none.
  const TFieldDescriptor& FieldDescByName(const std::string& name) const;
  bool FieldNameExists(const std::string& name) const;
  std::uint16_t GetFieldCount() const { return static_cast<std::uint16_t>(fFields.size()); }
  std::uint16_t GetRecordSize() const { return fRecordSize; }
  const std::uint8_t* GetCurrentRecordData() const { return fCurrent.data(); }
  std::uint32_t GetBlobBlockCount(std::uint32_t bytes);
  // Record slots (deleted ones too), index pages and BLOB blocks of the files.
  std::int32_t GetPhysicalRecordCount() const;
  std::int32_t GetIndexPageCount() const;
  std::int32_t GetBlobBlockCount() const;
  std::int64_t GetBlobFileSize() const;
  // The password the table was opened with (empty when not encrypted).
  std::string GetPassword();
  // The table's own field descriptor (none) and field number (0) by name.
  const TFieldDescriptor* TableFieldByName(const std::string& name) const;
  std::int32_t TableFieldNumberByName(const std::string& name) const;

  // ---- BLOB fields ----
  // A field is numbered as the cursor numbers its fields, or with
  // tableNumbering as the table does. Opening leaves the record's field
  // referring to the open handle until the last FreeBlob or a post.

  static constexpr std::uint8_t kBlobRead = 1;
  static constexpr std::uint8_t kBlobReadWrite = 2;
  static constexpr std::uint8_t kBlobSnapshot = 3;
  static constexpr std::size_t kMaxOpenBlobs = 128;

  // The BLOB's length; the contents are read at the first open.
  std::uint32_t OpenBlob(int field, std::uint8_t* record, bool internal, std::uint8_t mode,
                         bool tableNumbering = false);
  void FreeBlob(int field, std::uint8_t* record, bool tableNumbering = false);
  // Bytes copied: count, what lies between offset and the end, or 0.
  std::uint32_t ReadBlobData(int field, const std::uint8_t* record, std::uint32_t count, std::uint8_t* buffer,
                             std::uint32_t offset, bool tableNumbering = false);
  // Only a handle opened for writing changes (10030 for any other); it
  // grows with zero bytes to offset + count when needed.
  void WriteBlobData(int field, std::uint8_t* record, std::uint32_t count, const std::uint8_t* buffer,
                     std::uint32_t offset, bool tableNumbering = false);
  void TruncateBlob(int field, std::uint8_t* record, std::uint32_t length, bool tableNumbering = false);
  std::uint32_t GetBlobSize(int field, const std::uint8_t* record, bool tableNumbering = false);
  // The handle's place among the open BLOBs, or -1.
  int FindOpenBlob(std::int32_t handle) const;
  // The handle a negative field value refers to; 10030 for any other.
  TBlobBuffer& ValidateBlobHandle(std::int32_t value) const;
  std::size_t OpenBlobCount() const { return fOpenBlobs.size(); }
  // Posting: new stamps for the changed BLOBs the record refers to, their
  // chains written (true when any was), the chain numbers put into the record.
  void StampOpenBlobs(std::uint8_t* record);
  bool WriteOpenBlobs(const std::uint8_t* record);
  void StoreBlobReferences(std::uint8_t* record);
  // Every handle, or only those the engine opened itself; last first.
  void FreeAllBlobs(bool all);
  // Frees the record's handles that are unchanged or internal.
  void ReleaseRecordBlobs(std::uint8_t* record);
  // The whole contents of the record's BLOB field (cursor numbering unless
  // tableNumbering), read through a handle of its own.
  std::string ReadWholeBlob(int field, const std::uint8_t* record, bool tableNumbering = false);
  // Frees one open of every handle the record refers to.
  void ReleaseRecordBlobHandles(std::uint8_t* record);
  // Opens every BLOB of the record internally for writing, emptied.
  void EmptyRecordBlobs(std::uint8_t* record);
  // Opens every BLOB of the record as a read-only snapshot.
  void OpenRecordBlobsForTrigger(std::uint8_t* record);

  // ---- Full-text index ----

  // The words of a text, sorted by the table locale without regard to case,
  // each with its first position or (counting) its count.
  void ExtractWords(const std::string& fieldName, bool searchMode, bool countingMode, TLocaleStringList& words,
                    std::size_t length, const char* text);
  bool IsTextIndexField(int fieldNumber) const;
  // Index upkeep for an appended, changed (true when keys changed) or
  // deleted record; memo texts come from the record's changed BLOB handles.
  void AddRecordWords(const std::uint8_t* record);
  bool UpdateRecordWords(const std::uint8_t* record, const std::uint8_t* old);
  void RemoveRecordWords(const std::uint8_t* record);
  // The same over a record as stored: memo texts are read from their chains.
  void AddStoredRecordWords(const std::uint8_t* record);
  bool CheckRecordWords(const std::uint8_t* record);
  void AddWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical, std::uint32_t recordID,
                std::size_t length, const char* text);
  bool UpdateWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical, std::uint32_t oldID,
                   std::uint32_t newID, const std::string& oldText, const std::string& newText);
  void RemoveWords(int fieldNumber, const std::string& fieldName, std::uint32_t recordID, std::size_t length,
                   const char* text);
  bool CheckWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical, std::uint32_t recordID,
                  std::size_t length, const char* text);
  // TEXTSEARCH and TEXTOCCURS over one field value.
  bool TextSearch(const std::string& search, const std::string& fieldName, const std::string& fieldText);
  std::int32_t TextOccurs(const std::string& search, const std::string& fieldName, const std::string& fieldText);
  // The records (bit = physical number) whose field holds every non-stop
  // search word, a word ending in "*" as a prefix, found through the
  // full-text index; a search of stop words only finds none. Runs outside
  // the read bracket: callers bracket it.
  void TextSearchRecords(int fieldNumber, const std::string& search, TRecordsBitmap& records);

  // ---- Computed fields ----

  // Takes the fields of a live result: stored ones as the table has them and
  // computed ones (marked Calculated) each with its verified expression at
  // the same position of expressions (none for stored fields; the cursor
  // keeps copies). Checked with computed fields allowed and stored offsets
  // as given; each computed field gets a slot after the stored record.
  void SetComputedFieldDescriptors(const std::vector<TFieldDescriptor>& fields,
                                   const std::vector<const TExpToken*>& expressions);
  // Evaluates every computed field's expression over the record into its
  // slot (NULL when it yields none); nothing while already evaluating.
  void EvaluateComputedFields(std::uint8_t* record) {
    if (fHasComputed && !fComputing) ComputeFields(record);
  }
  // Column resolution for expressions over the cursor's fields (a verifier's
  // column callback, owner the cursor): number, type, size and scale of the
  // field of that name; false for a name the cursor has not.
  static bool ResolveColumn(void* cursor, TExpToken& column);

  // ---- Locks and flushing ----

  // Raises 10258 when the record stays locked elsewhere; 0 is the current record.
  void LockRecord(std::uint32_t n = 0);
  void UnlockRecord(std::uint32_t n = 0);
  void LockTable();
  void UnlockTable();
  bool IsRecordLocked() const;
  void FlushBuffers(bool force, bool trimCache, bool blobHeader, bool indexHeader, bool dataHeader);
  void FlushOSBuffers();
  void ResetTableBuffers(bool trimCache, bool reloadHeaders, bool reloadIndexDescriptors);
  // The read bracket's end: gives back the table read lock when held. In a
  // read run the lock stays from one operation to the next, for kReadRunHold
  // at a time, so that the steps need neither a lock nor a header read of
  // their own. The clock is read at every kReadRunClockEnds-th end only: the
  // lock goes back at the first of those ends after the hold.
  void EndRead();
  // EndRead inside a long operation, between its parts: a read run reads the
  // clock there.
  void EndReadOfPart();
  // A run of steps the engine drives without calling out (a statement's
  // rows); EndReadRun gives the lock back.
  void BeginReadRun();
  void EndReadRun();
  static constexpr std::chrono::milliseconds kReadRunHold{5};
  static constexpr std::uint32_t kReadRunClockEnds = 16;
  // Takes the table read lock without resynchronising; true when the table
  // changed (its caches were dropped). False for an exclusive cursor.
  bool ReadLockOnly();

  // ---- What the table's files ask of the cursor ----

  bool CheckTableChanged() override;
  std::int32_t GetRecordReadAhead(std::int32_t maximum, int direction) override;
  // The read-ahead of a filtered physical step: it spans the visible records
  // that follow fFilteredRead closely, not the hidden ones beyond them.
  std::int32_t FilteredReadAhead(std::int32_t maximum, int direction) const;
  std::int32_t GetBlobReadAhead(std::int32_t defaultCount) override { return defaultCount; }
  void LogMessage(const std::string& line) override { DoLog(line); }
  void BlobBlockChanging(TBuffer& block) override;

  // Raises code for the cursor's table (display name, database name).
  [[noreturn]] void RaiseError(std::uint16_t code, const std::string& field = {}, const std::string& index = {},
                               const std::string& message = {}) const;
  // 9985 for a field number the cursor has not.
  [[noreturn]] void RaiseUnknownField(int number) const;

private:
  friend class TWriteBracket;
  friend class TTableRepair;
  friend class TBlobPostScope;
  friend class TJournalScope;

  // CreateTable of a lasting table on the disk: made under a work name,
  // then moved in place whole.
  void CreateTableInPlace(TIndexDescriptors& indexes, int secondaryCount, std::vector<TFieldDescriptor>& fields,
                          const TNewTableValues& values);

  // ---- opening ----
  void LoadFieldDescriptors();
  void ClearFields();
  TDataFile& DataFile() const { return fTable->DataFile(); }
  TIndexFile& IndexFile() const { return fTable->IndexFile(); }

  // ---- keys ----
  void BuildKey(const TIndexInfo& index, const std::uint8_t* record, std::uint8_t* key) const;
  int CompareKeys(const TIndexInfo& index, const std::uint8_t* left, const std::uint8_t* right,
                  std::uint16_t length) const;

  // ---- tree ----
  // The page, pinned; null when a read found the table changed.
  TPage* ReadPage(int slot, std::uint32_t number);
  // The page for changing, pinned until the edit journal ends.
  TPage* WritePage(int slot, std::uint32_t number);
  TPage* AllocatePage(int slot, std::uint32_t& number);
  // Clears the page and puts it at the head of the free-page chain.
  void FreePage(TPage* page);
  void ReleasePage(TPage* page);
  TPage* ReadRoot(const TIndexInfo& index);
  int SearchPage(const TIndexInfo& index, const TPage& page, const std::uint8_t* key, std::uint16_t length,
                 bool& equal) const;
  // True when the page had to split.
  bool InsertIntoPage(const TIndexInfo& index, TTreePath& path, int level, TPage* page, const std::uint8_t* key,
                      std::uint32_t count, std::uint32_t reference);
  void UpdateParentKey(TTreePath& path, int level, TPage* page);
  void SplitPage(const TIndexInfo& index, TTreePath& path, int level, TPage* page);
  void DeleteKey(const TIndexInfo& index, const std::uint8_t* key);
  void Rebalance(const TIndexInfo& index, TTreePath& path, int level, TPage* page);
  void MoveEntries(TPage& from, int first, int count, TPage& to, int after);
  bool VerifySubtree(const TIndexInfo& index, std::uint32_t page, const std::uint8_t* firstKey,
                     std::uint32_t count, std::vector<std::uint8_t>& lastKey, bool& haveLast, int depth);
  void BuildIndexOver(const TIndexInfo& index, bool noAsk);

  // ---- navigation ----
  template <class TOperation>
  auto Restarting(TOperation operation) -> decltype(operation());
  void ClearPosition();
  // Stands on record n, whose image is in the scratch and whose key in the
  // active index is key, leaving the entry pending. False (nothing changed)
  // where the active index does not allow that.
  bool StandOnLocatedRecord(std::uint32_t n, const std::uint8_t* key);
  // Sets fLeaf, fEntry and fLogical as seeking the pending key does, the
  // rest of the position as it is; nothing without a pending entry. Inside
  // a read bracket.
  void FindPendingEntry();
  void MoveToFirst();
  void MoveToLast();
  bool MoveBy(std::int32_t n);
  bool StepForward(bool& moved);
  bool StepBackward(bool& moved);
  bool LoadLeaf(std::uint32_t page);
  void DescendToEdge(bool last);
  bool SeekKeyInTree(const std::uint8_t* key, bool nearest);
  bool SeekRecordNumber(std::int32_t n);
  bool PhysicalStep(bool forward);
  // Reads the current record after a step in the direction (1 forward, 2
  // backward), from the step's image when it holds that record.
  void ReadSteppedRecord(int direction);
  struct TStepImageScope;
  void ReadCurrentRecord(int direction);
  // GetCurrentRecord's body; asRead is the image a read for edit checks.
  std::uint16_t CopyCurrentRecord(std::uint8_t* buffer, bool forEdit, const std::uint8_t* asRead);
  // ReadCurrentRecord without read-ahead for a read-only cursor, which keeps
  // no hold on the record's unit: a unit read in a sweep past the cache
  // stays out of it (TBufferedFile::CopyUnit).
  void ReadCopiedRecord();
  // ReadCurrentRecord's read where the record's unit is cached and the read
  // needs no fetch (whatever its direction or copying would be): false, with
  // nothing read, otherwise.
  bool ReadCachedCurrentRecord();
  // Puts the physical number into a live record's image read from slot n.
  static void NotePhysical(std::uint8_t* record, std::uint32_t n);
  // The physical number and computed fields of the image just read into the
  // current record.
  void FinishCurrentRecord();
  void Reposition();
  // Reposition after a change of record `number` that left its stored image
  // in the current record, the data change counter then being `counter`:
  // where the cursor stays on that record, it is not read again.
  void RepositionOnStored(std::uint32_t number, std::uint32_t counter);
  // Whether a modify storing the values over the stored record changes
  // nothing else (no key, word or BLOB) and writes no file before its
  // transaction or exclusive use ends.
  bool ChangesOnlyItsRecord(const std::uint8_t* values, const std::uint8_t* stored) const;
  struct TKeyedBytes;
  // fKeyedBytes, found again (FindKeyedBytes) when a descriptor changed.
  const TKeyedBytes& KeyedBytes() const;
  void FindKeyedBytes() const;
  // ComputeRecordHash's digest of the stored fields alone (BLOB fields or a
  // live result), apart so that the plain digest's way stays short.
  void HashStoredFields(const std::uint8_t* record, std::uint8_t* digest);
  // A stored modify's filter bits, record lock, position and kept image;
  // before: the record as it was, none when its filter bits hold.
  void FinishModify(std::uint32_t number, std::uint32_t counter, const std::uint8_t* before, bool unlock);
  // Reposition after an append whose key went to a known place in the
  // active index: no search of the tree. With currentStored the current
  // record holds the appended record's stored image, which is not read again
  // when the cursor stays on it. insertedKey, when given, is the key the
  // append put into the active index while the leaf copy was still the page
  // as stored (KeptPositionFresh before the append): a key that went into
  // that leaf is put into the copy too instead of copying the page again.
  void RepositionAt(const TKeyPlace& place, bool currentStored = false, const std::uint8_t* insertedKey = nullptr);
  // Reposition after an append that left the cursor where it was, the key
  // having gone to a known place (before the current one or not): the
  // current leaf is read again instead of searched for. With keptFresh
  // (KeptPositionFresh before the append) and the key gone to another leaf,
  // neither the leaf nor the current record is read again: both are as the
  // last kept reposition stored them.
  void RepositionKept(const TKeyPlace& place, bool insertedBefore, bool keptFresh = false);
  // What the last reposition after an append left, so that what follows can
  // tell that no change and no move came between: the change counters and
  // unit counts of the files, the index and the position.
  struct TKeptPosition {
    bool Valid = false;
    std::uint32_t Counters[3] = {0, 0, 0};
    std::int32_t Units[2] = {0, 0};
    std::uint64_t IndexGeneration = 0;
    std::int32_t Slot = 0;
    std::uint32_t Leaf = 0;
    int Entry = 0;
    std::int32_t Logical = 0;
    std::uint32_t Physical = 0;
    bool AtBegin = false;
    bool AtEnd = false;
  };
  // Takes the position and the current record as the last reposition after
  // an append left them.
  void KeepPosition();
  // The leaf copy and the current record are still those the last
  // reposition after an append stored: nothing changed the table or moved
  // the cursor since.
  bool KeptPositionFresh() const;
  void RefindCurrentRecord();
  void CommitLeaf(TPage* page, int position, std::int32_t logical);
  bool HasRecords() const;
  // Ranges: the 1-based ordinal in the active index of the first key >=
  // key (last: of the last key <= key), 0 when there is none.
  std::int32_t KeyOrdinal(const std::uint8_t* key, bool last);
  bool EntryInsideRange() const;
  // The current entry passes the range and the active filters.
  bool EntryVisible();
  void EvaluateFilter(TFilter& filter);
  // After a modify of record n from old: true when no active filter's bit and
  // no visible bit can change, as the filters read only fields the modify
  // left alone (and a key range's index fields are unchanged too).
  bool WriteKeepsFilterBits(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old) const;
  // Whether RecordWritten has nothing to do for that write: no active
  // filter, a full evaluation due anyway, or bits the write keeps.
  bool FilterBitsHoldAfterWrite(std::uint32_t n, const std::uint8_t* record, const std::uint8_t* old) const;
  // The visible bit and count after a change of record n alone.
  void RecombineVisibleBit(std::uint32_t n);
  // EvaluateComputedFields' work, when there are computed fields and no
  // evaluation runs.
  void ComputeFields(std::uint8_t* record);
  // KeptIndexInfo when the slot's description is not kept or stale.
  const TIndexInfo& LoadKeptIndexInfo(std::uint8_t slot) const;
  // Lists the fields CheckConstraints looks at; after every change of fFields.
  void NoteConstrainedFields();
  void CombineFilterBitmaps();
  // Record by record: the expression, or the callback filter's test.
  void EvaluateRecords(TRecordsBitmap& bitmap, TExpToken* expression, TFilter* callbackFilter, int mode);
  void RemoveDeletedRecords(TRecordsBitmap& bitmap);
  std::uint8_t EstimateNode(TExpToken* node, bool withCosts);
  // The table's number of the field a column names; 0 for a computed one.
  int TableFieldOfColumn(const TExpToken& column) const;
  // Chooses the index for the column a comparison, IN or BETWEEN tests.
  bool SelectIndexForTerm(const TExpToken& node, const TExpToken*& column, bool& stringMatch);
  bool ConstantKey(const TExpToken* constant, bool ordered, std::vector<std::uint8_t>& key, bool& isNull,
                   std::size_t& partial) const;
  // The key ranges of "first field of the active index op constant" (upper:
  // BETWEEN's second bound); false when the index cannot answer it.
  bool ConditionRanges(std::uint8_t op, const TExpToken* constant, const TExpToken* upper, std::size_t partial,
                       TConditionRanges& ranges) const;
  std::int32_t CountConditionRanges(const TConditionRanges& ranges);
  void ScanConditionRanges(const TConditionRanges& ranges, TRecordsBitmap& bitmap);
  void StepKey(std::uint8_t* key, const std::uint8_t* reference, std::size_t length, std::uint8_t fieldType,
               bool up) const;
  void StepKeyByte(std::uint8_t* key, std::size_t i, std::size_t length, bool up) const;
  // Gives the active index description back when it ends; the range and
  // position stay as they are.
  struct TKeepActiveIndex {
    explicit TKeepActiveIndex(TDataCursor& owner) : Cursor(owner), Saved(owner.fActive) {}
    ~TKeepActiveIndex() { Cursor.fActive = Saved; }
    TKeepActiveIndex(const TKeepActiveIndex&) = delete;
    TKeepActiveIndex& operator=(const TKeepActiveIndex&) = delete;
    TDataCursor& Cursor;
    TIndexInfo Saved;
  };
  void RefreshFiltersAfterChange();
  // Calls found(physical number, entry) for every active-index entry with
  // start <= key <= end, in key order (defined where it is used).
  template <class TFound>
  void ForEachKeyInRange(const std::uint8_t* start, const std::uint8_t* end, TFound found);
  void BuildVisibleKeys();
  // The record's key taken out of the visible-key list (old), and put in at
  // its place (record); either may be none.
  void UpdateVisibleKey(const std::uint8_t* old, const std::uint8_t* record);
  // Whether the record passes the callback filter, else the expression; a
  // record changed under the scan (8708) does not.
  bool RecordPasses(TFilter* callbackFilter, TExpToken* expression, std::uint32_t n, std::uint8_t* record,
                    const TExpEvalContext& context);
  // Gives the table read lock back every so many records of a long scan.
  std::uint32_t ReadLockPeriod(std::uint32_t records) const;
  // Moves to the next (previous) visible key of the visible-key list: 1,
  // or 0 when there is none and the cursor went back to the last visible
  // one the other way; -1 without a usable list.
  int JumpToVisibleKey(bool forward);
  void SetFilterActive(TFilter* filter, bool active);
  void RepositionAfterFilterChange();
  static void PadKey(const TIndexInfo& index, std::uint8_t* key, std::size_t position, bool high);
  // With an active range: on its first (last) record, or nowhere when it
  // is empty; true. False without a range.
  bool MoveToRangeEdge(bool last);
  // Steps back over an entry the range excludes.
  bool LeaveRangeExcess(bool forward, bool& moved);
  bool LocateByScan(int count, const std::int16_t* fields, int partialLength, bool caseInsensitive,
                    const std::uint8_t* values);
  // The record of the index's first key at or after key, the cursor left as
  // it is; 0 when there is none.
  std::uint32_t RecordAtOrAfterKey(const TIndexInfo& index, const std::uint8_t* key);
  // The leaf of the index where the key belongs, pinned (none for an empty
  // index), with SearchPage's answer for the key there.
  TPage* DescendToLeaf(const TIndexInfo& index, const std::uint8_t* key, int& position, bool& equal);
  // The leaf a walk of the index's keys from key on starts in, pinned (none
  // for an empty index), with SearchPage's last entry <= key there and
  // whether it equals the key: the leaf the last walk ended in when it
  // still holds the key, else by a descent.
  TPage* LeafForWalk(const TIndexInfo& index, const std::uint8_t* key, int& position, bool& equal);
  // Notes the leaf, reached from the index's root, in which a walk ended.
  void RememberLeaf(const TIndexInfo& index, const TPage& leaf);
  // The leaf a walk ended in, for the next walk. It is still a leaf of the
  // same tree while the index file keeps its identity, page generation
  // (every change of a cached page, every page read from the disk), change
  // counter, page count, descriptors and the index's root page.
  struct TLeafMemory {
    bool Valid = false;
    int Slot = 0;
    std::uint16_t KeyLength = 0;
    std::uint32_t Page = 0;
    std::uint32_t Root = 0;
    std::uint64_t Identity = 0;
    std::uint64_t Pages = 0;
    std::uint64_t Descriptors = 0;
    std::uint32_t Counter = 0;
    std::int32_t Units = 0;
  };

  // ---- BLOBs ----
  struct TOpenBlob {
    std::int32_t Handle = 0;
    std::unique_ptr<TBlobBuffer> Buffer;
  };
  // What a post changes of a handle, kept to undo a failed post.
  struct TBlobState {
    TBlobBuffer* Buffer;
    bool Modified;
    std::uint32_t Stamp;
    std::int32_t FirstBlock;
  };
  const TFieldDescriptor& BlobFieldDesc(int field, bool tableNumbering) const;
  TBlobBuffer& OpenBlobHandle(const TFieldDescriptor& field, std::uint8_t* record, bool internal, std::uint8_t mode);
  void FreeBlobHandle(const TFieldDescriptor& field, std::uint8_t* record);
  bool ReadBlob(TBlobBuffer& blob);
  // Gives the target record a handle of its own holding the current
  // record's value of the field, written when the target is posted.
  void CopyBlobInto(const TFieldDescriptor& field, std::uint8_t* target);
  void WriteBlob(TBlobBuffer& blob);
  // The open handle the record's field refers to, or none.
  TBlobBuffer* RecordBlobHandle(const TFieldDescriptor& field, const std::uint8_t* record) const;
  std::vector<TBlobState> CaptureBlobStates() const;
  // After a failed post: the handles as captured, the ones opened since freed.
  void RestoreBlobStates(const std::vector<TBlobState>& states);
  // After a successful post of record number: the written handles belong to
  // it and their saved text is what is stored now.
  void FinishBlobPost(const std::vector<TBlobState>& states, std::uint32_t number);
  bool PostRecordBlobs(std::uint8_t* record);
  // Marks a block changed (kept by the running edit's journal).
  void ChangeBlobBlock(TBlock& block);

  // ---- full-text index ----
  void BuildWordKey(int fieldNumber, const std::string& word, std::uint32_t recordID, std::uint8_t* key) const;
  bool IsStopWord(const std::string& word);
  // Runs the action on the key of every indexed word of the text until it
  // answers false; false then.
  bool ForEachWordKey(int fieldNumber, const std::string& fieldName, std::uint32_t recordID, std::size_t length,
                      const char* text, const std::function<bool(const std::uint8_t* key)>& action);
  // The text of an indexed field for the index: a string value, or a memo's
  // changed contents (saved: as opened); false when there is none.
  bool IndexedFieldText(const TFieldDescriptor& field, const std::uint8_t* record, bool saved, std::string& text) const;
  // The same for a record as stored, a memo read from its chain.
  bool StoredFieldText(const TFieldDescriptor& field, const std::uint8_t* record, std::string& text);
  void FilteredWords(const std::string& fieldName, const char* text, std::size_t length, bool counting,
                     TLocaleStringList& words);
  void ScanTextIndex(const TIndexInfo& index, const std::uint8_t* key, std::size_t wordLength, bool prefix,
                     TRecordsBitmap& records);

  // ---- editing ----
  bool ReadFieldFromBuffer(const TFieldDescriptor& field, const std::uint8_t* record, std::uint8_t* value) const;
  void WriteFieldToBuffer(const TFieldDescriptor& field, std::uint8_t* record, const std::uint8_t* value);
  void AssignAutoIncValues(std::uint8_t* record, bool afterWrite);
  void AssignRecordID(std::uint8_t* record, bool afterWrite);
  TRecord* WriteRecordSlot(std::uint32_t number);
  // The stored record, pinned for the caller, not yet in the journal.
  TRecord* StoredRecordSlot(std::uint32_t number);
  // WriteRecordSlot of an append's slot, past the file's end, with record
  // (record-length bytes) written into it.
  TRecord* WriteAppendedRecordSlot(std::uint32_t number, const std::uint8_t* record);
  // Copies record n (record-length bytes); false when the read found the
  // table changed. direction 1 or 2 lets the data file read ahead.
  bool ReadRecordImage(std::uint32_t n, std::uint8_t* target, int direction);
  template <class TBody>
  void RunEdit(int errorKind, std::uint32_t recordNumber, std::uint8_t* values, TBody body);
  // True, once, when the current record is still as the last
  // ReadPhysicalRecord left it and as stored: nothing wrote it since, nothing
  // changed the data, no other process can have (exclusive or in a
  // transaction), no computed field or trigger is at work and the record is
  // in the cache, so that a read would copy the same bytes.
  bool ReadCurrentUnchanged();
  // Bytes of a record as the data file stores it: the record without the
  // computed fields' slots.
  std::size_t StoredLength() const;
  void Trigger(int kind, std::uint8_t* record, std::int32_t number);
  void WriteLockAndResync();
  void WriteUnlock();
  // Writes the state a failed change was rolled back to, when writing it
  // failed before (under the write lock).
  void FlushPendingRestore();
  bool InTableTransaction() const;

  TDataDirectory* fDatabase;
  TDataTable* fTable = nullptr;
  std::string fTableName;
  std::string fDisplayName;
  bool fOpen = false;
  bool fReadOnlyAttribute = false;
  std::uint32_t fSnapshot[3] = {0, 0, 0};  // data, index and BLOB change counters
  std::uint32_t fLocale = 0;

  // Fields: the cursor's own copies, 1-based by position.
  std::vector<TFieldDescriptor> fFields;
  std::uint16_t fRecordSize = 0;
  bool fHasConstraints = false;
  std::vector<std::uint16_t> fConstrainedFields;  // of fFields: required or with value limits
  bool fHasDefaults = false;
  bool fHasAutoInc = false;
  bool fHasComputed = false;
  bool fComputing = false;  // guards against evaluating inside an evaluation
  std::vector<TExpTokenTreePtr> fExpressions;  // by field position

  // Record buffers.
  std::vector<std::uint8_t> fCurrent;
  std::vector<std::uint8_t> fOld;
  std::vector<std::uint8_t> fScratch;
  // The image ComputeRecordHash last hashed from the scratch (a record with
  // BLOB, hidden or computed fields) and its digest: a change that stores
  // the same bytes again takes the digest without hashing.
  std::vector<std::uint8_t> fHashedBytes;
  std::array<std::uint8_t, 16> fHashedDigest{};
  TRecordHashMemo fHashMemo;  // ExpectRecordHashes' digests
  std::vector<std::uint8_t> fWrittenCopy;  // RecordWritten's spare copy of a record
  // While a next or prior record is read in physical order: the image of
  // the live record the step landed on (fStepImageOf, else 0), so that the
  // record is not read a second time.
  bool fKeepStepImage = false;
  std::uint32_t fStepImageOf = 0;
  std::vector<std::uint8_t> fStepImage;
  // A read run, when its lock began to be kept, and the bracket ends since
  // the clock was last read.
  bool fReadRun = false;
  bool fReadRunKept = false;
  std::uint32_t fReadRunEnds = 0;
  std::chrono::steady_clock::time_point fReadRunSince;
  // The visible record a filtered physical step reads; 0 otherwise.
  std::uint32_t fFilteredRead = 0;

  // CachedIndexInfo's descriptions, by slot, and the descriptor
  // generations and locale they were made with.
  mutable std::vector<std::shared_ptr<const TIndexInfo>> fIndexInfos;
  mutable std::uint64_t fIndexInfosIndexGeneration = 0;
  mutable std::uint64_t fIndexInfosFieldGeneration = 0;
  mutable std::uint32_t fIndexInfosLocale = 0;
  // The record bytes the keys of the indexes are built of, merged into runs
  // (offset, length), and the descriptor generations they were found with;
  // Whole when some key is built of more than fields, or the table has
  // words or BLOBs to follow: no change is its record's alone.
  struct TKeyedBytes {
    bool Whole = true;
    std::uint64_t IndexGeneration = 0;
    std::uint64_t FieldGeneration = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Runs;
  };
  mutable TKeyedBytes fKeyedBytes;

  // Position.
  TIndexInfo fActive;
  std::unique_ptr<TPage> fLeaf;  // copy of the current leaf page
  int fEntry = 0;                // position in fLeaf, 1-based
  std::int32_t fLogical = 0;
  std::uint32_t fPhysical = 0;
  bool fHasCurrent = false;
  bool fBOF = true;
  bool fEOF = true;
  // After a locate through another index the cursor stands on the record
  // found (fPhysical, fCurrent) before its entry in the active index (fLeaf,
  // fEntry, fLogical) is sought: fPendingKey, the record's key in the index
  // of fPendingSlot, finds it when something needs it.
  bool fEntryPending = false;
  std::uint8_t fPendingSlot = 0;
  std::vector<std::uint8_t> fPendingKey;
  TKeptPosition fKept;  // after the last reposition after an append
  TLeafMemory fLeafMemory;  // of the last key-range walk
  // Bit s: the last key inserted into index slot s went after every other
  // (InsertKey then tries the end of each page first).
  std::uint32_t fAppendingSlots = 0;
  std::vector<std::uint8_t> fKeptImage;  // the current record then
  bool fAppendedCurrent = false;  // the last change was an append that repositioned
  // A record left current as stored, and the data change counter then.
  struct TStoredCurrent {
    bool Valid = false;
    std::uint32_t Physical = 0;
    std::uint32_t Counter = 0;
  };
  TStoredCurrent fModifiedCurrent;  // by the last modify, for TakeModifiedRecord
  // By the last ReadPhysicalRecord, until anything else writes the current
  // record, for ReadCurrentUnchanged.
  TStoredCurrent fReadCurrent;

  // Text-index parameters.
  TLocaleStringList fStopWords;
  TTextIndexCharSet fSpaceChars;
  TTextIndexCharSet fIncludeChars;
  bool fTextParamsModified = false;
  bool fTextParamsLoaded = false;

  // Key range of the active index.
  bool fRangeActive = false;
  std::vector<std::uint8_t> fRangeStart;
  std::vector<std::uint8_t> fRangeEnd;

  // Filters in evaluation order and the records they all accept.
  std::vector<std::unique_ptr<TFilter>> fFilters;
  TRecordsBitmap fVisible;
  std::int32_t fVisibleCount = 0;
  bool fFiltersStale = false;  // a record changed since the last evaluation
  bool fRawStep = false;       // stepping without the visibility checks
  std::vector<std::vector<std::uint8_t>> fVisibleKeys;  // sorted keys of the visible records
  std::uint8_t fVisibleKeysIndex = kPhysicalOrder;      // the index they are keys of
  TExpEvalHooks fEvalHooks;    // what the cursor's expressions ask of it and the SQL layer

  TEditJournal* fJournal = nullptr;  // the running edit's journal, or none
  // The journal of the last change that ran in no other, readied for the next.
  std::unique_ptr<TEditJournal> fSpareJournal;

  // Open BLOB handles, oldest first.
  std::vector<TOpenBlob> fOpenBlobs;
  std::int32_t fLastBlobHandle = 0;
  bool fRestorePending = false;      // a rolled-back state is not yet on disk
};
