/*
 * Runs SQL statements on a test database and turns their cursors, plans and join rows into strings
 * that tests can compare. A statement is made by NewStatement, Parsed or Prepared and stays in
 * fStatements, so the reference a test gets lives until that list is cleared. Execution then
 * leaves the statement's query in place, which is what lets Combinations walk its source tables
 * afterwards. The join fixture builds its tables first, then deletes one row from two of them, so
 * that scans and index lookups both meet a deleted record.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

namespace qvt::test {

using exptest::CatchError;
using exptest::TRaisedError;

// A database on a temporary folder with statements made in it.
class SqlTest : public CursorTest {
protected:
  // The statements were constructed with fDatabase, so they go before the base class tears its
  // part down.
  void TearDown() override {
    fStatements.clear();
    CursorTest::TearDown();
  }

  TQueryStatement& NewStatement() {
    fStatements.push_back(std::make_unique<TQueryStatement>(fDatabase));
    return *fStatements.back();
  }
  TQueryStatement& Parsed(const std::string& sql) {
    TQueryStatement& statement = NewStatement();
    statement.Parse(sql);
    return statement;
  }
  TQueryStatement& Prepared(const std::string& sql) {
    TQueryStatement& statement = NewStatement();
    statement.Prepare(sql);
    return statement;
  }
  // Executes without parameters and answers the plan text.
  std::string Plan(TQueryStatement& statement) {
    // Execute fills both variables by reference; only the plan text is handed on. Rows calls this
    // just for the effect of executing.
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, true, nullptr, 0, nullptr);
    return plan;
  }

  // The plan entries of the statement, each followed by "\n".
  static std::string PlanEntries(const TQueryStatement& statement) {
    std::string text;
    for (const std::string& line : statement.PlanLines) text += line + "\n";
    return text;
  }

  static std::string Format(TDataCursor& cursor, std::uint8_t* record, int field) {
    const TFieldDescriptor& d = cursor.GetFieldDesc(field);
    // The zero fill matters for dtString, which is read as a C string up to the first zero byte.
    std::vector<std::uint8_t> value(2048, 0);
    if (!cursor.GetFieldValue(field, record, value.data())) return "NULL";
    if (d.DataType() == dtBlob) {
      // OpenBlob supplies the length that sizes the text, and FreeBlob follows once the bytes are
      // copied. An empty BLOB gives "[]", which keeps it apart from "NULL".
      const std::uint32_t length = cursor.OpenBlob(field, record, false, TDataCursor::kBlobRead);
      std::string text(length, '\0');
      if (length > 0) cursor.ReadBlobData(field, record, length, reinterpret_cast<std::uint8_t*>(text.data()), 0);
      cursor.FreeBlob(field, record);
      return "[" + text + "]";
    }
    char text[64];
    switch (d.DataType()) {
      case dtString: return reinterpret_cast<const char*>(value.data());
      // %g keeps six significant digits, so 1234567.0 reads as "1.23457e+06" and doubles that
      // differ further down compare equal.
      case dtFloat: std::snprintf(text, sizeof text, "%g", ReadDoubleLE(value.data())); return text;
      case dtLargeInt: return std::to_string(static_cast<std::int64_t>(ReadUInt64LE(value.data())));
      // The cast restores the sign: bytes FF FF are read as 65535 and become "-1".
      case dtSmallInt: return std::to_string(static_cast<std::int16_t>(ReadUInt16LE(value.data())));
      case dtBoolean: return ReadUInt16LE(value.data()) ? "true" : "false";
      default: return std::to_string(static_cast<std::int32_t>(ReadUInt32LE(value.data())));
    }
  }

  // The rows of the cursor in its order, values joined by "|"; read from
  // the end backwards when asked.
  static std::vector<std::string> Read(TDataCursor& cursor, bool backwards = false) {
    std::vector<std::string> rows;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    if (backwards)
      cursor.SetToEnd();
    else
      cursor.SetToBegin();
    // Any nonzero result ends the loop, so an error while reading looks like the end of the rows.
    while ((backwards ? cursor.GetPriorRecord(record.data()) : cursor.GetNextRecord(record.data())) == 0) {
      std::string row;
      for (int field = 1; field <= cursor.GetFieldCount(); ++field)
        row += (field > 1 ? "|" : "") + Format(cursor, record.data(), field);
      rows.push_back(row);
    }
    // Rows gathered from the end are turned round, so both directions should give the same list.
    if (backwards) std::reverse(rows.begin(), rows.end());
    return rows;
  }

  // Held by pointer, so that growth of the vector doesn't move a statement a test still refers to.
  std::vector<std::unique_ptr<TQueryStatement>> fStatements;
};

// Tables a (id, name), b (aid, val) with an index on aid, and c, a copy of
// b without index; b and c hold one deleted record.
class SqlJoinTest : public SqlTest {
protected:
  void SetUp() override {
    SqlTest::SetUp();
    MakeTable("a", "id", "name", false, {{1, "one"}, {2, "two"}, {3, "three"}});
    // Key 1 occurs twice, key 2 of table a has no partner here, and key 4 has none in a. Key 9
    // sits mid-table and is the one deleted below.
    MakeTable("b", "aid", "val", true, {{3, "z"}, {1, "x"}, {9, "gone"}, {1, "y"}, {4, "w"}});
    MakeTable("c", "aid", "val", false, {{3, "z"}, {1, "x"}, {9, "gone"}, {1, "y"}, {4, "w"}});
    DeleteFirst("b", 9);
    DeleteFirst("c", 9);
  }

  void MakeTable(const std::string& name, const std::string& key, const std::string& text, bool indexed,
                 const std::vector<std::pair<int, std::string>>& rows) {
    TTableSpec spec;
    spec.Fields = Numbered({Field(key, dtInteger), Field(text, dtString, 20)});
    if (indexed) spec.Add(Index("By" + key, {1}));
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    for (const auto& [number, value] : rows) AppendInt(*cursor, number, &value);
    delete cursor;
  }

  void DeleteFirst(const std::string& name, int key) {
    TDataCursor* cursor = Open(name);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      if (GetInt(*cursor, record.data(), 1) != key) continue;
      // The loop's read only finds the row; it is fetched again with true before the delete. If no
      // key matches, nothing is deleted and no error is raised.
      cursor->GetCurrentRecord(record.data(), true);
      cursor->DeleteRecord(record.data());
      break;
    }
    delete cursor;
  }

  // The row combinations of an executed statement: per source table in
  // declared order its two columns, "-" for a table without a row.
  std::vector<std::string> Rows(TQueryStatement& statement) {
    Plan(statement);
    return Combinations(statement);
  }
  // The same without executing again.
  std::vector<std::string> Combinations(TQueryStatement& statement) {
    TDataQuery& q = statement.Query();
    std::vector<TSourceTable*> declared;
    for (auto& table : q.SourceTables) declared.push_back(table.get());
    // Sorting this list of pointers leaves the order in q.SourceTables alone, so the output
    // columns don't depend on the join order.
    std::sort(declared.begin(), declared.end(),
              [](TSourceTable* x, TSourceTable* y) { return CompareSourceTableNumbers(x, y) < 0; });
    std::vector<std::string> rows;
    TSourceTable* root = q.FirstSourceTable();
    for (bool more = root->First(); more; more = root->Next()) {
      // The root's First and Next also stop at combinations that fail the remaining conditions;
      // those are skipped here.
      if (!q.RowCombinationHolds()) continue;
      std::string row;
      for (TSourceTable* table : declared) {
        if (!row.empty()) row += " ";
        // Tested before LoadRecord, as there is no row to load. An outer join of a to b would give
        // "2:two -" for id 2.
        if (!table->HasRow) {
          row += "-";
          continue;
        }
        table->LoadRecord();
        row += std::to_string(GetInt(*table->Cursor, table->RecordBuffer.data(), 1)) + ":" +
               GetText(*table->Cursor, table->RecordBuffer.data(), 2);
      }
      rows.push_back(row);
    }
    return rows;
  }

  using TRows = std::vector<std::string>;
};

}  // namespace qvt::test
