#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXDBDataSet.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"

class QIODevice;
class TLORNEXTable;

// The table's link to its master: a changed master record sets the
// detail's range, a closed master removes it.
class TMasterDataLink : public TDataLink {
public:
  explicit TMasterDataLink(TLORNEXTable& table) : fTable(table) {}

  // ";"-separated fields of the master, matched in order to the leading
  // fields of the detail's active index.
  const QString& FieldNames() const { return fFieldNames; }
  void SetFieldNames(const QString& names);
  // The master's fields named by FieldNames; empty while inactive.
  std::vector<TField*> Fields() const;

protected:
  void ActiveChanged() override;
  void RecordChanged() override;

private:
  TLORNEXTable& fTable;
  QString fFieldNames;
};

// The dataset component over one table of a database: names the table,
// opens it shared or exclusive, read-write or read-only, chooses the active
// index by name or by fields, shows the table's field and index
// definitions, links the table as detail of a master through a key range,
// and runs the table-level operations.
class TLORNEXTable : public TLORNEXDBDataSet {
public:
  explicit TLORNEXTable(TComponent* owner = nullptr);
  ~TLORNEXTable() override;

  QString EngineVersion() const { return QStringLiteral("1.00 Build 1"); }
  void SetEngineVersion(const QString&) {}

  // The table's name; a name with a path sets DatabaseName to the path (up
  // to and including its last "/"). "\" becomes "/". REQUIRES: closed.
  const QString& TableName() const { return fTableName; }
  void SetTableName(const QString& value);
  // Empty: the primary index.
  QString IndexName() const { return fIndexByFields ? QString() : fIndexString; }
  void SetIndexName(const QString& value);
  // ";"-separated fields of an index (the first that begins with them).
  QString IndexFieldNames() const { return fIndexByFields ? fIndexString : QString(); }
  void SetIndexFieldNames(const QString& value);
  bool Exclusive() const { return fExclusive; }
  void SetExclusive(bool value);
  // Turned on by the open when the table can only be read.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool value);

  // The master of a detail table; "Circular data links are not allowed".
  TDataSource* MasterSource() const { return fMasterLink.DataSource(); }
  void SetMasterSource(TDataSource* source);
  const QString& MasterFields() const { return fMasterLink.FieldNames(); }
  void SetMasterFields(const QString& fields);
  TDataSource* GetDataSource() const override { return MasterSource(); }

  // The table's field and index definitions, read from the table on demand
  // (Update) and used by CreateTable.
  // (They hide the framework's definition lists of the base classes.)
  TLORNEXFieldDefs& FieldDefs() { return fFieldDefs; }
  TLORNEXIndexDefs& IndexDefs() { return fIndexDefs; }
  // Fills empty FieldDefs from the dataset's fields or framework definitions.
  void FieldDefsFromFields();
  bool StoreDefs = false;

  // ---- table-level questions ----

  // True while open; else whether the database holds the table's files.
  bool Exists();
  // The records the table stores (no range or filter). REQUIRES: open.
  int GetPhysicalRecordCount();
  // Open or closed; a closed table is read from its file header.
  std::int32_t GetLastAutoIncValue();
  std::uint16_t GetUserMajorVersion();

  // ---- ranges ----

  // Key entry on the range start (end) buffer, cleared: assign the index
  // fields, then ApplyRange.
  void SetRangeStart();
  void SetRangeEnd();
  // Applies the entered range; moves to the first record when it changed.
  void ApplyRange();
  // Removes the range.
  void CancelRange();

  // ---- table maintenance ----

  // Creates the table from FieldDefs and IndexDefs (a definition
  // with ixPrimary becomes the primary index, else the table gets one on
  // RecordID). Fields are renumbered 1..n. REQUIRES: closed.
  void CreateTable(std::int32_t locale = 0, std::uint16_t userMajorVersion = 1, std::uint16_t userMinorVersion = 0,
                   bool encrypted = false, const QString& password = {}, const QString& description = {},
                   std::int32_t indexPageSize = 4096, std::int32_t blobBlockSize = 512, std::int32_t lastAutoInc = -1,
                   const QString& textIndexFields = {}, const QStringList* textIndexStopWords = nullptr,
                   const QString& textIndexSpaceChars = {}, const QString& textIndexIncludeChars = {});
  // Restructures the table to FieldDefs and IndexDefs: a definition whose
  // field number is that of an existing field keeps its values, number 0
  // makes a new field (numbered after the highest). The old files stay as
  // backup files unless noBackup. Progress goes to OnAlterProgress, what
  // cannot be carried over to OnDataLost. REQUIRES: closed.
  void AlterTable(std::int32_t locale = 0, std::uint16_t userMajorVersion = 1, std::uint16_t userMinorVersion = 0,
                  bool encrypted = false, const QString& password = {}, const QString& description = {},
                  std::int32_t indexPageSize = 4096, std::int32_t blobBlockSize = 512, std::int32_t lastAutoInc = -1,
                  const QString& textIndexFields = {}, const QStringList* textIndexStopWords = nullptr,
                  const QString& textIndexSpaceChars = {}, const QString& textIndexIncludeChars = {},
                  bool noBackup = false);
  // Deletes the table's files. REQUIRES: closed.
  void DeleteTable();
  // Removes every record; an open table stays open, now empty.
  void EmptyTable();
  // The table-wide lock through the dataset's cursor. REQUIRES: open.
  void LockTable();
  void UnlockTable();
  // Copies the records the table shows (when open: through its range and
  // filters) and its indexes into a new table in the database folder named
  // (empty: the table's own). Progress goes to OnCopyProgress.
  void CopyTable(const QString& newDatabaseName, const QString& newTableName);
  // Rewrites the table in the order of the index (empty: the primary); the
  // old files stay as backup files unless noBackup. Progress goes to
  // OnOptimizeProgress. REQUIRES: closed.
  void OptimizeTable(const QString& indexName = {}, bool noBackup = false);
  // Repairs the table, logging every finding to OnRepairLog and the phases
  // to OnRepairProgress; true when it was found in order. REQUIRES: closed.
  bool RepairTable(bool forceIndexRebuild = false);
  // Rewrites a table of an older format version in the current one, logging
  // to OnUpgradeLog and OnUpgradeProgress. REQUIRES: closed.
  void UpgradeTable();
  // Appends the records of a delimited text file; its columns are the named
  // fields (a name the table lacks is a skipped column; none: every field),
  // or with readHeaders those its first line names. Progress goes to
  // OnImportProgress.
  void ImportTable(const QString& fileName, QChar delimiter = QLatin1Char(','), bool readHeaders = false,
                   const QStringList* fieldNames = nullptr, const QString& dateFormat = QStringLiteral("yyyy-mm-dd"),
                   const QString& timeFormat = QStringLiteral("hh:mm:ss.zzz ampm"),
                   QChar decimalSeparator = QLatin1Char('.')) override;
  // Writes the named fields (none: every field) of the records the table
  // shows into a delimited text file. Progress goes to OnExportProgress.
  void ExportTable(const QString& fileName, QChar delimiter = QLatin1Char(','), bool writeHeaders = false,
                   const QStringList* fieldNames = nullptr, const QString& dateFormat = QStringLiteral("yyyy-mm-dd"),
                   const QString& timeFormat = QStringLiteral("hh:mm:ss.zzz ampm"),
                   QChar decimalSeparator = QLatin1Char('.')) override;
  // Appends the records of a table stream read whole from the device's
  // start; fields match by name. Progress goes to OnLoadFromStreamProgress.
  void LoadFromStream(QIODevice& stream) override;
  // Replaces the device's contents by a table stream of the records the
  // table shows. Progress goes to OnSaveToStreamProgress.
  void SaveToStream(QIODevice& stream) override;

  // Called by the master link.
  void MasterChanged();
  void MasterDisabled();

protected:
  TDataCursor* CreateCursor() override;
  void CursorOpened() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  void DoOnNewRecord() override;
  bool CanModify() const override;
  void DataEvent(TDataEvent event) override;
  void SuspendFiltersAndRange() override;
  void RestoreFiltersAndRange() override;

private:
  friend class TTableOperation;

  QString ResolveIndexName();
  void SelectIndex(const QString& value, bool byFields);
  void CheckMasterRange();
  void SetLinkRanges(const std::vector<TField*>& masterFields);
  void RefreshIndexDefs();
  // A new cursor on the connected database's folder for TableName.
  std::unique_ptr<TDataCursor> NewWorkingCursor(bool exclusive, bool readOnly);
  // The dataset's cursor when open, else a working cursor kept in working
  // (opened when open is set).
  TDataCursor* OwnOrWorkingCursor(std::unique_ptr<TDataCursor>& working, bool exclusive, bool open);
  // Runs body on the dataset's own cursor or a shared working one, inside
  // a table-operation use of the database.
  void WithTransferCursor(const std::function<void(TDataCursor&)>& body);

  TLORNEXFieldDefs fFieldDefs;
  TLORNEXIndexDefs fIndexDefs;
  TMasterDataLink fMasterLink;
  bool fReadingDefs = false;
  bool fClearingDefs = false;
  bool fExclusive = false;
  bool fReadOnly = false;
  bool fIndexByFields = false;
  QString fTableName;
  QString fIndexString;
  TDataSource* fSavedMasterSource = nullptr;
  QString fSavedMasterFields;
};
