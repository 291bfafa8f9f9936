#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TDataCursor;
class TLORNEXDatabase;

// One table component of the data module: a named cursor on one table file
// of the module's database, with the all-tables operations the module runs
// (open, close, exclusive mode, repair, optimise, flush, locks) and their
// progress events. Engine failures propagate as the engine raises them.
class TListTable {
public:
  using TProgressEvent = std::function<void(TListTable* Sender, int PercentDone)>;
  using TSteppedProgressEvent = std::function<void(TListTable* Sender, const QString& Step, int PercentDone)>;

  TListTable(TLORNEXDatabase* Database, const QString& Name, const QString& TableName);
  ~TListTable();
  TListTable(const TListTable&) = delete;
  TListTable& operator=(const TListTable&) = delete;

  // The component's name ("tblMain").
  const QString& Name() const { return fName; }
  // The file in the database folder ("qvt_main.dat"); set while closed.
  const QString& TableName() const { return fTableName; }
  void SetTableName(const QString& Value);
  bool Exclusive() const { return fExclusive; }
  // Takes effect at the next open.
  void SetExclusive(bool Value) { fExclusive = Value; }

  bool Active() const;
  // Opens the table (the database connected on demand); nothing when open.
  void Open();
  void Close();
  // The table's files exist in the database folder.
  bool Exists() const;

  // Verifies and repairs the closed table (opened exclusively for it);
  // OnRepairProgress reports the steps.
  void RepairTable();
  // Rewrites the closed table in the order of IndexName (empty: primary),
  // keeping backup files when asked; OnOptimizeProgress reports.
  void OptimizeTable(const QString& IndexName, bool KeepBackups);
  // Brings the file format up to date; the engine's current format is the
  // only one there is, so a table that opens needs nothing.
  void UpgradeTable();
  void FlushBuffers();
  void LockTable();
  void UnlockTable();
  std::int32_t GetPhysicalRecordCount() const;
  std::uint16_t GetUserMajorVersion() const;
  std::int32_t GetLastAutoIncValue() const;

  TSteppedProgressEvent OnRepairProgress, OnUpgradeProgress;
  TProgressEvent OnOptimizeProgress, OnAlterProgress;

  // The engine cursor while open; none while closed.
  TDataCursor* Cursor() const { return fCursor.get(); }

private:
  std::unique_ptr<TDataCursor> MakeCursor(bool exclusive) const;
  TDataCursor& OpenCursor() const;

  TLORNEXDatabase* fDatabase;
  QString fName;
  QString fTableName;
  bool fExclusive = false;
  std::unique_ptr<TDataCursor> fCursor;
};
