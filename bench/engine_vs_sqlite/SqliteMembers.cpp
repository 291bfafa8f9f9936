/*
 * Runs the member workload on one SQLite file through a single connection, which the constructor
 * opens and Close, the import and OpenCold end or replace. The insert methods create their tables,
 * so each runs once per database file, and the queries need those tables filled. TStatement
 * finalizes each statement at the end of its method, which a later Close depends on. Errors from
 * SQLite calls that are checked become exceptions through Fail.
 */
#include "bench/engine_vs_sqlite/SqliteMembers.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/engine_vs_sqlite/MemberWorkload.h"

using namespace memberbench;

namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
  throw std::runtime_error(std::string("sqlite: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// A prepared statement finalized on scope exit.
class TStatement {
public:
  // If preparing fails, the constructor throws and the destructor does not run; SQLite leaves the
  // statement null then, so there is nothing to finalize.
  TStatement(sqlite3* db, const char* sql) : fDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &fStmt, nullptr) != SQLITE_OK) Fail(db, sql);
  }
  ~TStatement() { sqlite3_finalize(fStmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* operator*() const { return fStmt; }
  // True for a row, false when done.
  bool Step() {
    const int rc = sqlite3_step(fStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(fDb, "step");
    return false;
  }
  // A stepped statement must be reset before it takes new values. Clearing the bindings also drops
  // pointers bound with SQLITE_STATIC.
  void Reset() {
    sqlite3_reset(fStmt);
    sqlite3_clear_bindings(fStmt);
  }

private:
  sqlite3* fDb;
  sqlite3_stmt* fStmt = nullptr;
};

}  // namespace

TSqliteMembers::TSqliteMembers(const std::filesystem::path& folder) : fFile(folder / "members.sqlite") {
  if (sqlite3_open(fFile.c_str(), &fDb) != SQLITE_OK) Fail(fDb, "open");
}

TSqliteMembers::~TSqliteMembers() { Close(); }

void TSqliteMembers::Exec(const char* sql) {
  if (sqlite3_exec(fDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(fDb, sql);
}

void TSqliteMembers::CreateMembersTable() {
  Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT NOT NULL, name TEXT, joined INTEGER, "
       "status INTEGER, bounces INTEGER)");
  Exec("CREATE UNIQUE INDEX members_email ON members (email)");
  Exec("CREATE INDEX members_joined ON members (joined)");
}

int TSqliteMembers::ImportMembersCsv(const std::filesystem::path& file) {
  // The table must exist before the import: .import then takes the file's first line as data, not
  // as column names. The CSV fields follow the column order declared here.
  CreateMembersTable();
  // The connection is given up while the other program writes the file. Reopening without the
  // create flag makes a missing file an error instead of a new empty database.
  Close();
  // The file names are the benchmark's own folder's, without quotes.
  const std::string command = "sqlite3 '" + fFile.string() + "' \".import --csv '" + file.string() + "' members\"";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sqlite3 .import failed");
  if (sqlite3_open_v2(fFile.c_str(), &fDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail(fDb, "open");
  TStatement count(fDb, "SELECT COUNT(*) FROM members");
  return count.Step() ? sqlite3_column_int(*count, 0) : 0;
}

void TSqliteMembers::InsertMembers() {
  CreateMembersTable();
  Exec("BEGIN");
  TStatement insert(fDb, "INSERT INTO members VALUES (?, ?, ?, ?, ?, 0)");
  for (int id = 1; id <= Members(); ++id) {
    const TMember m = MemberOf(id);
    sqlite3_bind_int(*insert, 1, m.Id);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on the life of
    // m.
    sqlite3_bind_text(*insert, 2, m.Email.data(), static_cast<int>(m.Email.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(*insert, 3, m.Name.data(), static_cast<int>(m.Name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(*insert, 4, m.Joined);
    sqlite3_bind_int(*insert, 5, m.Status);
    insert.Step();
    insert.Reset();
  }
  Exec("COMMIT");
}

void TSqliteMembers::InsertMemberships() {
  Exec("CREATE TABLE memberships (member_id INTEGER, group_id INTEGER)");
  // With group_id first and member_id beside it, this index alone can supply the member IDs of one
  // group for CountGroupMembers.
  Exec("CREATE INDEX memberships_group ON memberships (group_id, member_id)");
  Exec("BEGIN");
  TStatement insert(fDb, "INSERT INTO memberships VALUES (?, ?)");
  for (const auto& [member, group] : Memberships()) {
    sqlite3_bind_int(*insert, 1, member);
    sqlite3_bind_int(*insert, 2, group);
    insert.Step();
    insert.Reset();
  }
  Exec("COMMIT");
}

int TSqliteMembers::LookupByEmail(const std::vector<int>& ids) {
  TStatement select(fDb, "SELECT id, name FROM members WHERE email = ?");
  int found = 0;
  for (int id : ids) {
    const std::string email = MemberOf(id).Email;
    // SQLITE_STATIC makes no copy, so the string must live until the Reset below, which ends its
    // use within the same pass.
    sqlite3_bind_text(*select, 1, email.data(), static_cast<int>(email.size()), SQLITE_STATIC);
    // The email index holds no name, so asking for it makes SQLite read the member's row too. An
    // address without a row is simply not counted.
    if (select.Step() && sqlite3_column_int(*select, 0) == id && sqlite3_column_text(*select, 1)) ++found;
    select.Reset();
  }
  return found;
}

int TSqliteMembers::CountGroupMembers() {
  TStatement count(fDb,
                   "SELECT COUNT(*) FROM members INNER JOIN memberships ON members.id = memberships.member_id "
                   "WHERE memberships.group_id = ? AND members.status = ?");
  sqlite3_bind_int(*count, 1, kCountGroup);
  sqlite3_bind_int(*count, 2, kCountStatus);
  if (!count.Step()) Fail(fDb, "count");
  return sqlite3_column_int(*count, 0);
}

std::int64_t TSqliteMembers::ScanJoinedRange() {
  TStatement scan(fDb, "SELECT email FROM members WHERE joined BETWEEN ? AND ? ORDER BY joined");
  sqlite3_bind_int(*scan, 1, kRangeFirst);
  sqlite3_bind_int(*scan, 2, kRangeLast);
  // Sums UTF-8 bytes without a terminator, the same measure as ExpectedRangeLength, so the two can
  // be compared directly.
  std::int64_t length = 0;
  while (scan.Step()) length += sqlite3_column_bytes(*scan, 0);
  return length;
}

int TSqliteMembers::UpdateTenthOfRows() {
  Exec("BEGIN");
  TStatement update(fDb, "UPDATE members SET bounces = bounces + 1 WHERE id <= ?");
  sqlite3_bind_int(*update, 1, UpdateLastId());
  // One step runs the whole UPDATE. With 100,000 members it changes IDs 1 to 10,000, and each
  // further call raises their bounces again.
  update.Step();
  const int changed = sqlite3_changes(fDb);
  Exec("COMMIT");
  return changed;
}

void TSqliteMembers::Close() {
  // sqlite3_close refuses while a statement is still unfinalized. The null pointer set afterwards
  // makes a second Close do nothing.
  if (fDb && sqlite3_close(fDb) != SQLITE_OK) Fail(fDb, "close");
  fDb = nullptr;
}

int TSqliteMembers::OpenCold() {
  Close();
  if (sqlite3_open_v2(fFile.c_str(), &fDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail(fDb, "open");
  // SQLite reads the file lazily, so this query makes the open real: it loads the schema and a row
  // into the new connection's empty cache. The operating system's file cache is not cleared.
  TStatement first(fDb, "SELECT id FROM members WHERE id = 1");
  return first.Step() ? sqlite3_column_int(*first, 0) : 0;
}

std::int64_t TSqliteMembers::ReadRowsInIdOrder(int offset, int count) {
  // SQLite steps over the skipped rows one by one, so the cost grows with the offset.
  TStatement select(fDb, "SELECT id, email, name, joined, status, bounces FROM members ORDER BY id LIMIT ? OFFSET ?");
  sqlite3_bind_int(*select, 1, count);
  sqlite3_bind_int(*select, 2, offset);
  std::int64_t length = 0;
  while (select.Step()) length += sqlite3_column_bytes(*select, 1) + sqlite3_column_bytes(*select, 2);
  return length;
}
