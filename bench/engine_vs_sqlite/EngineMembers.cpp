/*
 * Runs the member workload against the table engine inside one named database. Connect opens that
 * database, then either the insert or import methods create the tables or OpenLoaded opens stored
 * ones, and only after that can the lookup, scan, update and grid methods run. Those methods share
 * one member table object with its current index and range, so each selects the index it needs.
 * Counts and the shared update go through SQL statements on the same database, whose results
 * ExecuteCount decodes. Writes pass through a transaction, or through closing and reopening the
 * table when it is held exclusively. Close releases the tables before the database.
 */
#include "bench/engine_vs_sqlite/EngineMembers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "bench/engine_vs_sqlite/MemberWorkload.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/EngineTypes.h"

using namespace memberbench;

namespace {
// Ties the parts together: the database is opened under this name and NewTable gives the same name
// to each table, which is how a table finds its database.
const QString kDatabase = QStringLiteral("MemberBench");
constexpr int kSqliteCacheBytes = 2000 * 1024;
}

TEngineMembers::TEngineMembers(const std::filesystem::path& folder) : fFolder(folder) {
  // Each table's data and index caches get the memory of SQLite's default
  // page cache (2,000 KiB) that the other side runs with.
  if (!EngineDefaultCaches()) {
    // The limits belong to the engine and not to this object, so they are set before Connect opens
    // anything and stay in force after this object is gone.
    TLORNEXEngine* engine = GetEngine();
    engine->SetMaxTableDataBufferSize(kSqliteCacheBytes);
    engine->SetMaxTableIndexBufferSize(kSqliteCacheBytes);
  }
  Connect();
}

TEngineMembers::~TEngineMembers() { Close(); }

// Overwrites fDatabase without releasing an earlier one, so it may run only in the constructor or
// after Close.
void TEngineMembers::Connect() {
  fDatabase = new TLORNEXDatabase(GetDefaultSession());
  fDatabase->SetDatabaseName(kDatabase);
  fDatabase->SetDirectory(QString::fromStdString(fFolder.string()));
  fDatabase->Open();
}

// Returns a table that is still closed, so that the caller can either define and create it or open
// a stored one. Exclusive use is read here, so the option has to be set before the first table is
// made.
std::unique_ptr<TLORNEXTable> TEngineMembers::NewTable(const char* name) {
  auto table = std::make_unique<TLORNEXTable>();
  table->SetDatabaseName(kDatabase);
  table->SetTableName(QString::fromLatin1(name));
  table->SetExclusive(EngineExclusive());
  return table;
}

void TEngineMembers::CreateMembersTable() {
  fMembers = NewTable("Members");
  fMembers->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
  fMembers->FieldDefs().Add(QStringLiteral("Email"), ftString, 100, true);
  fMembers->FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
  fMembers->FieldDefs().Add(QStringLiteral("Joined"), ftInteger);
  fMembers->FieldDefs().Add(QStringLiteral("Status"), ftInteger);
  fMembers->FieldDefs().Add(QStringLiteral("Bounces"), ftInteger);
  // The primary index has no name, which is why other methods call SetIndexName with an empty
  // string to get ID order. ByJoined is selected by name in ScanJoinedRange.
  fMembers->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
  fMembers->IndexDefs().Add(QStringLiteral("ByEmail"), QStringLiteral("Email"), ixUnique);
  fMembers->IndexDefs().Add(QStringLiteral("ByJoined"), QStringLiteral("Joined"), 0);
  fMembers->CreateTable();
  fMembers->Open();
}

int TEngineMembers::ImportMembersCsv(const std::filesystem::path& file) {
  CreateMembersTable();
  // In one transaction, as sqlite3's .import runs.
  fDatabase->StartTransaction();
  fMembers->ImportTable(QString::fromStdString(file.string()));
  fDatabase->Commit(true);
  // The count is taken from the table after the commit, not from the import call, so a caller can
  // compare it with the expected number of members.
  return fMembers->RecordCount();
}

void TEngineMembers::InsertMembers() {
  CreateMembersTable();
  // The fields are looked up once, so the loop does not search by name for each value of each row.
  TField* id = fMembers->FieldByName(QStringLiteral("ID"));
  TField* email = fMembers->FieldByName(QStringLiteral("Email"));
  TField* name = fMembers->FieldByName(QStringLiteral("Name"));
  TField* joined = fMembers->FieldByName(QStringLiteral("Joined"));
  TField* status = fMembers->FieldByName(QStringLiteral("Status"));
  TField* bounces = fMembers->FieldByName(QStringLiteral("Bounces"));
  StartWrites();
  for (int n = 1; n <= Members(); ++n) {
    const TMember m = MemberOf(n);
    fMembers->Append();
    id->SetAsInteger(m.Id);
    email->SetAsString(QString::fromStdString(m.Email));
    name->SetAsString(QString::fromStdString(m.Name));
    joined->SetAsInteger(m.Joined);
    status->SetAsInteger(m.Status);
    // Starts at 0 rather than NULL, because the update adds 1 and in SQL NULL + 1 stays NULL.
    bounces->SetAsInteger(0);
    fMembers->Post();
  }
  CommitWrites(*fMembers);
}

void TEngineMembers::InsertMemberships() {
  fMemberships = NewTable("Memberships");
  TLORNEXTable* table = fMemberships.get();
  table->FieldDefs().Add(QStringLiteral("MemberID"), ftInteger, 0, true);
  table->FieldDefs().Add(QStringLiteral("GroupID"), ftInteger, 0, true);
  // The group comes first, so the entries of one group lie together, and the member ID needed for
  // the join is in the same entry.
  table->IndexDefs().Add(QStringLiteral("ByGroup"), QStringLiteral("GroupID;MemberID"), 0);
  table->CreateTable();
  table->Open();
  TField* member = table->FieldByName(QStringLiteral("MemberID"));
  TField* group = table->FieldByName(QStringLiteral("GroupID"));
  StartWrites();
  for (const auto& [memberId, groupId] : Memberships()) {
    table->Append();
    member->SetAsInteger(memberId);
    group->SetAsInteger(groupId);
    table->Post();
  }
  CommitWrites(*table);
}

void TEngineMembers::OpenLoaded() {
  fMembers = NewTable("Members");
  fMembers->Open();
  fMemberships = NewTable("Memberships");
  fMemberships->Open();
}

int TEngineMembers::LookupByEmail(const std::vector<int>& ids) {
  // ScanJoinedRange leaves ByJoined selected on the shared table, so the order is set back to the
  // primary index here.
  fMembers->SetIndexName(QString());
  TField* id = fMembers->FieldByName(QStringLiteral("ID"));
  TField* name = fMembers->FieldByName(QStringLiteral("Name"));
  const QString email = QStringLiteral("Email");
  int found = 0;
  for (int n : ids) {
    // A hit counts only if the row has the ID that the address was made from and its name can be
    // read. The result therefore equals ids.size() only when every lookup found the right member.
    if (fMembers->Locate(email, QString::fromStdString(MemberOf(n).Email), 0) && id->AsInteger() == n &&
        !name->AsString().isEmpty())
      ++found;
  }
  return found;
}

// Serves both kinds of statement: an UPDATE gives no cursor and answers with the rows it changed,
// a SELECT COUNT answers with the first column of its only row. A missing row or a NULL count
// throws instead of passing for 0.
std::int64_t TEngineMembers::ExecuteCount(const char* sql) {
  TQueryStatement statement(fDatabase->Core());
  statement.Prepare(sql);
  TDataCursor* result = nullptr;
  std::string plan;
  statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  if (!result) return statement.RowsAffected;
  std::vector<std::uint8_t> record = result->NewRecordBuffer();
  result->SetToBegin();
  if (result->GetNextRecord(record.data()) != 0) throw std::runtime_error("engine: no count row");
  std::uint8_t value[8] = {};
  if (!result->GetFieldValue(1, record.data(), value)) throw std::runtime_error("engine: NULL count");
  // The count's column may be 64 or 32 bits wide, and value has room for either. The bytes are
  // little-endian: 2C 01 00 00 reads as 300.
  if (result->GetFieldDesc(1).DataType() == dtLargeInt) return static_cast<std::int64_t>(ReadUInt64LE(value));
  return static_cast<std::int32_t>(ReadUInt32LE(value));
}

int TEngineMembers::CountGroupMembers() {
  const std::string sql = "SELECT COUNT(*) FROM Members INNER JOIN Memberships ON Members.ID = Memberships.MemberID "
                          "WHERE Memberships.GroupID = " + std::to_string(kCountGroup) +
                          " AND Members.Status = " + std::to_string(kCountStatus);
  return static_cast<int>(ExecuteCount(sql.c_str()));
}

std::int64_t TEngineMembers::ScanJoinedRange() {
  // The range works on the active index, so ByJoined has to be selected before the range is set.
  fMembers->SetIndexName(QStringLiteral("ByJoined"));
  fMembers->SetRangeStart();
  // Between SetRangeStart and ApplyRange, setting the field fills the key of the range's start or
  // end and does not change a member.
  fMembers->FieldByName(QStringLiteral("Joined"))->SetAsInteger(kRangeFirst);
  fMembers->SetRangeEnd();
  fMembers->FieldByName(QStringLiteral("Joined"))->SetAsInteger(kRangeLast);
  fMembers->ApplyRange();
  TField* email = fMembers->FieldByName(QStringLiteral("Email"));
  std::int64_t length = 0;
  for (fMembers->First(); !fMembers->Eof(); fMembers->Next()) length += email->AsString().size();
  // Without this, later methods on the same table object would see only the members of the range.
  fMembers->CancelRange();
  return length;
}

void TEngineMembers::StartWrites() {
  if (!EngineExclusive()) fDatabase->StartTransaction();
}

void TEngineMembers::CommitWrites(TLORNEXTable& table) {
  if (!EngineExclusive()) {
    fDatabase->Commit(true);
    return;
  }
  // Exclusive use commits what it wrote when the table closes.
  table.Close();
  // Opened again at once, because the workloads that follow expect an open table.
  table.Open();
}

int TEngineMembers::UpdateTenthOfRows() {
  if (EngineExclusive()) {
    // A statement cannot open a table held exclusively: the table component
    // changes the rows in ID order.
    fMembers->SetIndexName(QString());
    TField* bounces = fMembers->FieldByName(QStringLiteral("Bounces"));
    int changed = 0;
    // Counts rows instead of comparing IDs. InsertMembers numbers members from 1 without gaps, so
    // in ID order the first UpdateLastId() rows are those the SQL branch picks with ID <=
    // UpdateLastId().
    for (fMembers->First(); !fMembers->Eof() && changed < UpdateLastId(); fMembers->Next()) {
      fMembers->Edit();
      bounces->SetAsInteger(bounces->AsInteger() + 1);
      fMembers->Post();
      ++changed;
    }
    CommitWrites(*fMembers);
    return changed;
  }
  fDatabase->StartTransaction();
  const std::string sql = "UPDATE Members SET Bounces = Bounces + 1 WHERE ID <= " + std::to_string(UpdateLastId());
  const int changed = static_cast<int>(ExecuteCount(sql.c_str()));
  fDatabase->Commit(true);
  return changed;
}

std::int64_t TEngineMembers::ReadGridScreen(int rows) {
  fMembers->SetIndexName(QString());
  TLORNEXGridDataSet grid(*fMembers);
  std::int64_t length = 0;
  // A table with fewer rows than the screen is read to its end, and an empty one gives 0.
  rows = std::min(rows, grid.RecordCount());
  for (int row = 0; row < rows; ++row)
    for (int field = 0; field < grid.FieldCount(); ++field) {
      const QVariant value = grid.Value(row, field);
      // Each value is fetched, numbers included, but only text adds to the length.
      if (value.typeId() == QMetaType::QString) length += value.toString().size();
    }
  return length;
}

// The tables go first because they work through the database. Clearing the pointer makes a second
// call harmless, which matters when the destructor runs after an explicit Close.
void TEngineMembers::Close() {
  fMembers.reset();
  fMemberships.reset();
  if (fDatabase) {
    fDatabase->Close();
    delete fDatabase;
    fDatabase = nullptr;
  }
}

// Opens only the member table, so fMemberships stays null afterwards. The value is read without
// moving, from the row on which the table opens.
int TEngineMembers::OpenCold() {
  Close();
  Connect();
  fMembers = NewTable("Members");
  fMembers->Open();
  return fMembers->FieldByName(QStringLiteral("ID"))->AsInteger();
}
