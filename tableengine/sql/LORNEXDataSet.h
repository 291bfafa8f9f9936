#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/sql/LORNEXBaseDataSet.h"
#include "tableengine/sql/ProviderSupport.h"

class QIODevice;
class TFilter;
class TLORNEXDataSetUpdateObject;

using TProgressEvent = std::function<void(TComponent* sender, std::uint16_t percentDone)>;
using TSteppedProgressEvent = std::function<void(TComponent* sender, const QString& step, std::uint16_t percentDone)>;
using TLogEvent = std::function<void(TComponent* sender, const QString& logMessage)>;
// May clear continueWork (stop the operation) or set stopAsking.
using TDataLostEvent = std::function<void(TComponent* sender, TDataLossCause cause, const QString& contextInfo,
                                          bool& continueWork, bool& stopAsking)>;

// The arguments of a delimited text import or export.
struct TTextTransfer {
  QString FileName;
  QChar Delimiter = QLatin1Char(',');
  // Import: the columns are those the first line names (FieldNames is
  // ignored). Export: the names are written as the first line.
  bool Headers = false;
  // The columns' fields in order; none: every field. An import skips a
  // column whose name the table lacks; an export raises 9985 for it.
  const QStringList* FieldNames = nullptr;
  QString DateFormat;
  QString TimeFormat;
  QChar DecimalSeparator = QLatin1Char('.');
};

// A dataset over one table cursor: the cursor comes from a descendant
// (CreateCursor); navigation, bookmarks, field values, editing, filters,
// Locate and Lookup, index switching and key ranges run through it.
// One record buffer holds the record image, the calculated and lookup
// values, the record's number and bookmark flag, and its bookmark.
class TLORNEXDataSet : public TLORNEXBaseDataSet, public TProviderSupport {
public:
  // The key-entry buffers behind ranges and master-detail links.
  enum TKeyIndex { kiLookup, kiRangeStart, kiRangeEnd, kiCurRangeStart, kiCurRangeEnd, kiSave };
  static constexpr int kKeyBufferCount = 6;

  explicit TLORNEXDataSet(TComponent* owner = nullptr);
  ~TLORNEXDataSet() override;

  // A new record starts as a copy of the current one (BLOBs included,
  // auto-increment values not).
  bool CopyOnAppend = false;
  // Field labels come from the table's field descriptions (where not empty).
  bool AutoDisplayLabels() const { return fAutoDisplayLabels; }
  void SetAutoDisplayLabels(bool value);
  // Records per read handed to the cursor (default 1).
  std::int32_t ReadAheadCount() const { return fReadAheadCount; }
  // Positive values only; handed to an open cursor.
  void SetReadAheadCount(std::int32_t count);

  // Events of the table-level operations, relayed from the cursor.
  TProgressEvent OnImportProgress, OnExportProgress, OnLoadFromStreamProgress, OnSaveToStreamProgress,
      OnIndexProgress, OnCopyProgress, OnOptimizeProgress, OnAlterProgress;
  TSteppedProgressEvent OnVerifyProgress, OnRepairProgress, OnUpgradeProgress;
  TLogEvent OnVerifyLog, OnRepairLog, OnUpgradeLog;
  TDataLostEvent OnDataLost;

  // ---- provider updates ----

  // Supplies the SQL of provider updates; serves this dataset only. A new
  // object is first taken from the dataset it served, and the old one
  // serves none. Cleared when the object is destroyed.
  TLORNEXDataSetUpdateObject* UpdateObject() const { return fUpdateObject; }
  void SetUpdateObject(TLORNEXDataSetUpdateObject* object);
  // Applies a provider's update itself (ProviderUpdateRecord asks it first).
  TUpdateRecordEvent OnUpdateRecord;
  // Declared for cached updates, which this system does not make: nothing raises it.
  TCachedUpdateErrorEvent OnCachedUpdateError;

  // Engine errors keep their code (and the previous error's code).
  EUpdateError ProviderUpdateException(const std::exception_ptr& error, const EUpdateError* previous) override;
  bool ProviderSupportsSQL() override { return true; }
  // The cursor reads the table's changes again.
  void ProviderReset() override;
  // OnUpdateRecord's answer: true when it applied the update.
  bool ProviderUpdateRecord(TUpdateKind kind, TDataSet& delta) override;

  // ---- text import and export, table streams ----

  // Appends the records of a delimited text file (see TTextTransfer).
  // Progress goes to OnImportProgress.
  virtual void ImportTable(const QString& fileName, QChar delimiter, bool readHeaders, const QStringList* fieldNames,
                           const QString& dateFormat, const QString& timeFormat, QChar decimalSeparator) = 0;
  // Writes the records the dataset shows into a delimited text file.
  // Progress goes to OnExportProgress.
  virtual void ExportTable(const QString& fileName, QChar delimiter, bool writeHeaders, const QStringList* fieldNames,
                           const QString& dateFormat, const QString& timeFormat, QChar decimalSeparator) = 0;
  // Appends the records of a table stream read whole from the device's
  // start; fields match by name. Progress goes to OnLoadFromStreamProgress.
  virtual void LoadFromStream(QIODevice& stream) = 0;
  // Replaces the device's contents by a table stream of the records the
  // dataset shows. Progress goes to OnSaveToStreamProgress.
  virtual void SaveToStream(QIODevice& stream) = 0;

  // Writes an exclusive table's changed buffers and has the system write
  // the table's files to disk. REQUIRES: open.
  void FlushBuffers();
  // The cursor's record count under its range and filters, whatever the
  // engine's FilterRecordCounts. REQUIRES: open.
  virtual int GetVisibleRecordCount();
  // The optimisation level of the cursor's filters together: 0 none, 1
  // partial, 2 full; 0 without a cursor. REQUIRES: open.
  int GetFilterOptimizeLevel();
  // Reads up to count records that follow the record of the bookmark (an
  // empty one: the current record) in the order, range and filters the
  // dataset shows, without moving the dataset or sending events: each is
  // read with its calculated fields and visit runs while the fields show
  // it, given its bookmark. The cursor is left where the reads end; the
  // dataset's next move puts it back on the dataset's record first.
  // The records read; -1 when the bookmark's record is gone.
  // REQUIRES: open, browse state.
  int ReadRecordsAfter(const TBookmark& bookmark, int count, const std::function<void(const TBookmark&)>& visit);
  // The same from the first record on.
  int ReadFirstRecords(int count, const std::function<void(const TBookmark&)>& visit);
  // Whether the current record is locked through this dataset's cursor.
  // REQUIRES: open.
  bool RecordIsLocked();
  // Number of fields of the active index (0 in physical order).
  int KeyFieldCount() const { return fKeyFieldCount; }

  // ---- index, key buffers and ranges ----

  // Makes the named index active (empty: the primary); resets the range and
  // rebuilds the record buffer (the bookmark size follows the index).
  void SwitchToIndex(const QString& indexName);
  // Key entry on one key buffer (cleared first when clear); the caller
  // assigns index fields and leaves with Post or Cancel.
  void SetKeyBuffer(TKeyIndex index, bool clear);
  // The range of one key: the range-start buffer gets the values' fields at
  // the positions of the active index, the range end is a copy of it.
  void SetKeyFields(const std::vector<TField*>& values);
  // Hands the range buffers to the cursor unless they equal the range it
  // has; true when the cursor's range changed.
  bool ApplyRange();
  // Removes the cursor's range; true when there was one.
  bool ResetRange();
  // The field at that position of the active index; "Field index out of
  // range", "Cannot access index field '%s'".
  TField* GetIndexField(int position);
  void AssignIndexField(int position, TField* source);
  // The field's number is among those of the active index.
  bool IsIndexField(const TField* field) const;

  // ---- framework ----

  int RecordCount() override;
  // Logical number of the current record within the range (0 in physical order).
  int RecNo() override;
  void SetRecNo(int number) override;
  bool IsSequenced();
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
  bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) override;
  QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) override;
  void Post() override;
  void Cancel() override;
  void SetFiltered(bool value) override;
  void SetFilter(const QString& text) override;
  void SetFilterOptions(TFilterOptions options) override;
  void SetOnFilterRecord(const TFilterRecordEvent& handler) override;

  // Final: SetFieldData counts on the edit and insert states showing ActiveBuffer.
  bool GetActiveRecordBuffer(std::uint8_t*& buffer) final;
  bool GetFieldData(const TField* field, std::uint8_t* buffer) override;
  // TDataSet's conversion, final: the grid data set converts record values
  // in place as this does.
  QVariant DataConvertFromNative(const TField* field, const std::uint8_t* native) final;
  // Only in edit, insert, key entry and the internal states; any other
  // state raises "Table is not in edit or insert mode".
  void SetFieldData(TField* field, const std::uint8_t* buffer) override;
  // The old-value state raises "Field '%s' cannot be modified".
  void SetStateFieldValue(TDataSetState state, TField* field, const QVariant& value) override;
  int GetBlobFieldData(int fieldNo, QByteArray& buffer) override;
  // Only in edit and insert; the contents stay in an open BLOB of the
  // record until the post writes them or the cancel frees them.
  void SetBlobFieldData(TField* field, const QByteArray& bytes) override;

protected:
  // The cursor the open uses; none here, so that this class itself cannot open.
  virtual TDataCursor* CreateCursor() { return nullptr; }
  // Closes and frees the cursor (a live result belongs to its statement).
  virtual void FreeCursor();
  // At the end of the open, once the buffer exists.
  virtual void CursorOpened() {}
  virtual void ClearFieldDefs();
  virtual void ApplyDisplayLabels();
  // Every field's origin: the cursor's table name, "." and the field name.
  virtual void ApplyFieldOrigins();
  // Put filters and range aside, drop them, and put them back.
  virtual void SuspendFiltersAndRange();
  virtual void DropFiltersAndRange();
  virtual void RestoreFiltersAndRange();
  // Reads the active index's fields (none in physical order or on a live result).
  void ReadIndexInfo();
  // Leaves key entry: commit keeps the entered key, else the saved one returns.
  void PostKeyBuffer(bool commit);
  void ActivateFilters();
  void DeactivateFilters();
  // Binds the cursor's callbacks to the events; cleared by the cursor's close.
  void BindStepEvents(TDataCursor& cursor, const TSteppedProgressEvent& progress, const TLogEvent& log);
  void BindProgressEvent(TDataCursor& cursor, const TProgressEvent& progress);
  void BindDataLostEvent(TDataCursor& cursor);
  // The shared steps behind ImportTable, ExportTable, LoadFromStream and
  // SaveToStream, on the cursor a descendant gives (its own or one for the
  // operation). More than 1,024 field names are refused before anything is
  // read or written. The dataset's position (and after an import or a load
  // its records) follows the table afterwards, also after a failure.
  void DoImportTable(TDataCursor& cursor, const TTextTransfer& transfer);
  void DoExportTable(TDataCursor& cursor, const TTextTransfer& transfer);
  void DoLoadFromStream(TDataCursor& cursor, QIODevice& stream);
  void DoSaveToStream(TDataCursor& cursor, QIODevice& stream);
  // Runs body on the cursor with the progress event bound (unbound after)
  // and the position bookkeeping restored after it on every outcome.
  enum TTransferResync : bool { trKeepBuffers = false, trResync = true };
  void RunCursorTransfer(TDataCursor& cursor, const TProgressEvent& progress, TTransferResync resync,
                         const std::function<void()>& body);
  void Notification(TComponent* component, bool inserted) override;

  std::uint8_t* AllocRecordBuffer() override;
  void FreeRecordBuffer(std::uint8_t*& buffer) override;
  TGetResult GetRecord(std::uint8_t* buffer, TGetMode mode, bool doCheck) override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  bool IsCursorOpen() const override { return Cursor() != nullptr; }
  void InternalFirst() override;
  void InternalLast() override;
  void InternalEdit() override;
  void InternalPost() override;
  // The record an append just stored, when the cursor has it at hand.
  bool GetPostedRecord(std::uint8_t* buffer) override;
  void InternalCancel() override;
  void InternalRefresh() override;
  void InternalHandleException() override;
  bool CanModify() const override { return fCanModify; }
  void InternalInitRecord(std::uint8_t* buffer) override;
  void ClearCalcFields(std::uint8_t* buffer) override;
  void DoOnNewRecord() override;
  void InternalDelete() override;
  void InternalSetToRecord(std::uint8_t* buffer) override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  TBookmark GetBookmarkData(const std::uint8_t* buffer) override;
  bool FindRecord(bool restart, bool goForward) override;

private:
  struct TKeyBuffer {
    bool Modified = false;
    std::int32_t FieldCount = 0;
    std::vector<std::uint8_t> Record;
    bool operator==(const TKeyBuffer&) const = default;
  };
  // What SuspendFiltersAndRange keeps.
  struct TSavedFilters {
    bool Filtered = false;
    bool FindFiltersActive = false;
    QString Filter;
    TFilterOptions Options = 0;
    TFilter* ExpressionFilter = nullptr;
    TFilter* CallbackFilter = nullptr;
    std::array<TKeyBuffer, kKeyBufferCount> KeyBuffers;
  };

  void ComputeBufferLayout();
  void AllocKeyBuffers();
  void InitKeyBuffer(TKeyBuffer& buffer);
  std::int32_t RecordNumberOf(const std::uint8_t* buffer) const;
  TBookmarkFlag BookmarkFlagOf(const std::uint8_t* buffer) const;
  void SetRecordInfo(std::uint8_t* buffer, std::int32_t number, TBookmarkFlag flag);
  TFilter* CreateExpressionFilter(const QString& text, TFilterOptions options);
  TFilter* CreateCallbackFilter();
  void ReplaceFilter(TFilter*& slot, TFilter* filter);
  void SetFilterData(const QString& text, TFilterOptions options);
  void SetFindFiltersActive(bool on);
  bool FilterRecordCallback(const std::uint8_t* record);
  void ForgetLocateFields();
  // Positions the cursor on the record whose fields hold the values; the
  // record is left in the temporary buffer.
  bool LocateRecord(const QString& keyFields, const QVariant& keyValues, TLocateOptions options);
  // Whether the cursor still stands where a read after the bookmark goes
  // on, so that it needs no seek of it.
  bool StandsOnBookmark(const TBookmark& bookmark) const;
  // ReadRecordsAfter after the bookmark's record, or from the first with none.
  int ReadAhead(const TBookmark* after, int count, const std::function<void(const TBookmark&)>& visit);
  // Runs body in the state showing the buffer, both put back after.
  template <class TBody>
  auto OnBuffer(TDataSetState state, std::uint8_t* buffer, TBody body) -> decltype(body());

  TFilter* fExpressionFilter = nullptr;
  TFilter* fCallbackFilter = nullptr;
  bool fFindFiltersActive = false;
  std::uint8_t* fFilterBuffer = nullptr;  // the record the filter state shows
  std::vector<std::uint8_t> fTempBuffer;  // Locate's and Lookup's record
  std::vector<std::uint8_t> fStepBuffer;  // the record a step starts from
  int fKeyFieldCount = 0;
  std::array<std::uint16_t, 128> fKeyFieldNumbers{};  // 0xFFFF RecordID, 0xFFFE RecordHash
  std::array<TKeyBuffer, kKeyBufferCount> fKeyBuffers;
  TKeyBuffer* fKeyBuffer = nullptr;  // the one key entry edits
  std::vector<std::uint8_t> fOldValues;
  bool fCanModify = false;
  std::uint16_t fRecordSize = 0;
  std::uint16_t fInfoOffset = 0;
  std::uint16_t fBookmarkOffset = 0;
  bool fAppendPosted = false;  // the last InternalPost was an append that came through
  // A locate's GetRecord of the active buffer leaves its record number to
  // be asked of the cursor by RecNo (pending until then).
  bool fDeferRecordNumber = false;
  bool fRecordNumberPending = false;
  // A locate's record waits in the temporary buffer for the locate's own
  // read of the active buffer, which takes it from there.
  bool fLocatedInTemp = false;
  // The fields of the last locate's names and their table numbers, for the
  // locates that name the same fields; dropped when the fields are made anew.
  bool fLocateResolved = false;
  QString fLocateNames;
  std::vector<TField*> fLocateFields;
  std::vector<std::int16_t> fLocateNumbers;
  std::uint16_t fBookmarkSize = 0;
  std::uint32_t fBufferSize = 0;
  std::int32_t fReadAheadCount = 1;
  bool fAutoDisplayLabels = false;
  TSavedFilters fSaved;
  TLORNEXDataSetUpdateObject* fUpdateObject = nullptr;
};
