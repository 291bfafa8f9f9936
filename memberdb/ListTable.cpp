/*
 * Wraps one engine cursor as a named table that can be opened, closed and maintained. MakeCursor
 * connects the database when needed and prepares a cursor, which Open keeps in fCursor; repair,
 * optimise and upgrade close that one first and work on a temporary exclusive cursor, leaving the
 * table closed. Calls that need an open table go through OpenCursor, which throws when there is
 * none.
 */
#include "memberdb/ListTable.h"

#include "foundation/FileNames.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/DataDirectory.h"

namespace {

// The engine takes the name without its extension: "qvt_main.dat" becomes "qvt_main".
std::string EngineName(const QString& fileName) { return ChangeFileExt(fileName, QString()).toStdString(); }

}  // namespace

TListTable::TListTable(TLORNEXDatabase* Database, const QString& Name, const QString& TableName)
    : fDatabase(Database), fName(Name), fTableName(TableName) {}

TListTable::~TListTable() {
  // An exception leaving a destructor would end the program, so a failing close is swallowed here.
  try {
    Close();
  } catch (...) {
  }
}

void TListTable::SetTableName(const QString& Value) {
  // An open cursor would still stand on the old file.
  if (Active()) Close();
  fTableName = Value;
}

bool TListTable::Active() const { return fCursor && fCursor->IsOpen(); }

std::unique_ptr<TDataCursor> TListTable::MakeCursor(bool exclusive) const {
  if (!fDatabase->Connected()) fDatabase->Open();
  auto cursor = std::make_unique<TDataCursor>(fDatabase->Core());
  cursor->SetTableName(EngineName(fTableName));
  cursor->SetDisplayName(fTableName.toStdString());
  cursor->Exclusive = exclusive;
  return cursor;
}

void TListTable::Open() {
  if (Active()) return;
  fCursor = MakeCursor(fExclusive);
  try {
    fCursor->OpenCursor();
  } catch (...) {
    // Drops the half-prepared cursor, so a later Open starts afresh.
    fCursor.reset();
    throw;
  }
}

void TListTable::Close() {
  if (!fCursor) return;
  // Moved out first: even if CloseCursor throws, fCursor is already empty and the cursor is
  // destroyed.
  std::unique_ptr<TDataCursor> cursor = std::move(fCursor);
  cursor->CloseCursor();
}

bool TListTable::Exists() const {
  if (!fDatabase->Connected()) fDatabase->Open();
  return fDatabase->Core()->TableExists(EngineName(fTableName), false);
}

TDataCursor& TListTable::OpenCursor() const {
  if (!Active()) throw std::runtime_error("Table " + fName.toStdString() + " is not open");
  return *fCursor;
}

void TListTable::RepairTable() {
  // The table's own cursor has to go before an exclusive one can be had.
  Close();
  auto cursor = MakeCursor(true);
  if (OnRepairProgress)
    cursor->OnStepProgress = [this](const std::string& step, std::uint16_t percent) {
      OnRepairProgress(this, QString::fromStdString(step), percent);
    };
  cursor->RepairTable(false, false, false);
}

void TListTable::OptimizeTable(const QString& IndexName, bool KeepBackups) {
  Close();
  auto cursor = MakeCursor(true);
  if (OnOptimizeProgress)
    cursor->OnProgress = [this](std::uint16_t percent) { OnOptimizeProgress(this, percent); };
  // The engine's flag has the opposite sense to KeepBackups, hence the negation.
  cursor->OptimizeTable(IndexName.toStdString(), !KeepBackups);
}

void TListTable::UpgradeTable() {
  Close();
  auto cursor = MakeCursor(true);
  cursor->OpenCursor();
  cursor->CloseCursor();
}

void TListTable::FlushBuffers() { OpenCursor().FlushBuffers(true, false, true, true, true); }

void TListTable::LockTable() { OpenCursor().LockTable(); }

void TListTable::UnlockTable() { OpenCursor().UnlockTable(); }

std::int32_t TListTable::GetPhysicalRecordCount() const { return OpenCursor().GetPhysicalRecordCount(); }

std::uint16_t TListTable::GetUserMajorVersion() const { return OpenCursor().GetUserMajorVersion(); }

std::int32_t TListTable::GetLastAutoIncValue() const { return OpenCursor().GetLastAutoIncValue(); }
