#pragma once

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>

// One SQLite database of a benchmark: statements run, prepared and stepped,
// every failure raised with SQLite's message.
class TSqliteSession {
public:
  explicit TSqliteSession(const std::string& FileName) {
    if (sqlite3_open(FileName.c_str(), &fDb) != SQLITE_OK) Fail("open");
  }
  ~TSqliteSession() { sqlite3_close(fDb); }
  TSqliteSession(const TSqliteSession&) = delete;
  TSqliteSession& operator=(const TSqliteSession&) = delete;

  void Exec(const std::string& Sql) {
    if (sqlite3_exec(fDb, Sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(Sql);
  }
  sqlite3_stmt* Prepare(const std::string& Sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(fDb, Sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail(Sql);
    return statement;
  }
  // Runs a prepared statement once and resets it.
  void Step(sqlite3_stmt* Statement) {
    const int rc = sqlite3_step(Statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("step");
    sqlite3_reset(Statement);
  }
  // The first column of Sql's first result row: a count, read before the
  // statement is reset (Step's reset would leave no row to read).
  int Integer(const std::string& Sql) {
    sqlite3_stmt* query = Prepare(Sql);
    const bool row = sqlite3_step(query) == SQLITE_ROW;
    const int value = row ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    if (!row) Fail(Sql);
    return value;
  }
  // Hands every result row of Sql to Row.
  void Query(const std::string& Sql, const std::function<void(sqlite3_stmt*)>& Row) {
    sqlite3_stmt* query = Prepare(Sql);
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) Row(query);
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE) Fail(Sql);
  }

private:
  [[noreturn]] void Fail(const std::string& What) {
    throw std::runtime_error("sqlite: " + What + ": " + sqlite3_errmsg(fDb));
  }

  sqlite3* fDb = nullptr;
};
