#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

// An UPDATE over many rows of a table whose digests are worked out ahead
// stores with each row the digest of the bytes it stores, also where those
// are not the bytes foreseen: a trigger changes the row, another change
// reaches a row in between, a SET has several steps, a WHERE ends the run
// early, the table has BLOB fields, or a row fails half-way. Verification,
// which hashes every record again, finds each table sound.
class SqlUpdateDigestTest : public SqlTest {
protected:
  static constexpr int kRows = 45;
  // Code 2 * ID, but row 30 holds 51: adding 1 to every code meets it at
  // row 25.
  static int CodeOf(int id) { return id == 30 ? 51 : 2 * id; }

  // Table m: ID (unique index ByID), Name, Code (unique index ByCode) and
  // Bounces (10 * ID) at the record's end; with a BLOB field Notes when
  // asked. Rows 1..kRows.
  void MakeTable(bool withBlob) {
    TTableSpec spec;
    std::vector<TFieldDescriptor> fields = {Field("ID", dtInteger), Field("Name", dtString, 120),
                                            Field("Code", dtInteger), Field("Bounces", dtInteger)};
    if (withBlob) fields.push_back(Field("Notes", dtBlob, 0, stMemo));
    spec.Fields = Numbered(fields);
    spec.Add(Index("ByID", {1}, true));
    spec.Add(Index("ByCode", {3}, true));
    Create("m", spec);
    TDataCursor* cursor = Open("m");
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int id = 1; id <= kRows; ++id) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, id);
      SetText(*cursor, record, 2, "member " + std::to_string(id));
      SetInt(*cursor, record, 3, CodeOf(id));
      SetInt(*cursor, record, 4, 10 * id);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  // Runs the statement; answers how many of the changed rows' digests were
  // taken from those worked out ahead.
  std::uint64_t Run(const std::string& sql) {
    TQueryStatement& statement = Prepared(sql);
    Plan(statement);
    TSourceTable* target = statement.Query().ChangedTable();
    const std::uint64_t taken = target && target->Cursor ? target->Cursor->ExpectedRecordHashesTaken() : 0;
    fStatements.clear();
    return taken;
  }

  // Verification's findings on m; none when every digest is right.
  std::vector<std::string> Findings() {
    TDataCursor* cursor = NewCursor("m", true);
    std::vector<std::string> findings;
    cursor->OnLog = [&](const std::string& line) {
      if (line.find("invalid") != std::string::npos) findings.push_back(line);
    };
    const bool valid = cursor->RepairTable(true, false, false);
    delete cursor;
    if (!valid && findings.empty()) findings.push_back("not valid");
    return findings;
  }

  // The field's value in every row, by ID.
  std::vector<std::int32_t> Column(int field) {
    TDataCursor* cursor = Open("m");
    cursor->SetIndexName("ByID");
    std::vector<std::int32_t> values = Ints(*cursor, field);
    delete cursor;
    return values;
  }

  // Bounces after adding step to the rows whose ID passes changed.
  static std::vector<std::int32_t> Bounces(int step, const std::function<bool(int)>& changed) {
    std::vector<std::int32_t> values;
    for (int id = 1; id <= kRows; ++id) values.push_back(10 * id + (changed(id) ? step : 0));
    return values;
  }
};

TEST_F(SqlUpdateDigestTest, StoredDigestsAreThoseOfTheStoredBytes) {
  const auto all = [](int) { return true; };
  struct TCase {
    const char* name;
    bool withBlob;
    const char* sql;
    std::vector<std::int32_t> bounces;
  };
  const TCase cases[] = {
      {"every row", false, "UPDATE m SET Bounces = Bounces + 1", Bounces(1, all)},
      {"a WHERE that stops early", false, "UPDATE m SET Bounces = Bounces + 3 WHERE ID <= 20",
       Bounces(3, [](int id) { return id <= 20; })},
      {"every other row", false,
       "UPDATE m SET Bounces = Bounces - 2 WHERE ID IN (2, 4, 6, 8, 10, 12, 14, 16, 18, 20)",
       Bounces(-2, [](int id) { return id <= 20 && id % 2 == 0; })},
      {"several steps", false, "UPDATE m SET Bounces = Code + 1, Code = Bounces + 1000", {}},
      {"a BLOB table", true, "UPDATE m SET Bounces = Bounces + 1", Bounces(1, all)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTable(c.withBlob);
    Run(c.sql);
    if (c.bounces.empty()) {
      std::vector<std::int32_t> bounces, codes;
      for (int id = 1; id <= kRows; ++id) {
        bounces.push_back(CodeOf(id) + 1);
        codes.push_back(10 * id + 1000);
      }
      EXPECT_EQ(Column(4), bounces);
      EXPECT_EQ(Column(3), codes);
    } else {
      EXPECT_EQ(Column(4), c.bounces);
    }
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    Run("DROP TABLE m");
  }
}

TEST_F(SqlUpdateDigestTest, RowsChangedInPhysicalOrderTakeTheirDigestsFromTheLookAhead) {
  const struct {
    const char* sql;
    std::uint64_t taken;
  } cases[] = {
      {"UPDATE m SET Bounces = Bounces + 1", kRows},
      {"UPDATE m SET Bounces = Code + 1, Code = Bounces + 1000", kRows},
      {"UPDATE m SET Bounces = Bounces + 1 WHERE ID > 10 AND ID <= 30", 20},
      // Not an integer step: nothing is worked out ahead.
      {"UPDATE m SET Bounces = Bounces * 2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    MakeTable(false);
    EXPECT_EQ(Run(c.sql), c.taken);
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    Run("DROP TABLE m");
  }
}

TEST_F(SqlUpdateDigestTest, ATriggerThatChangesTheRowGetsItsBytesHashed) {
  MakeTable(false);
  // Before its change every row gets 100 more than the SET gave it.
  fEngine.TriggerHook = [](int kind, TDataSession*, std::uint8_t*, std::uint8_t* record, std::int32_t,
                           TDataCursor* source, TDataDirectory*) {
    if (kind != 2) return;
    std::uint8_t bytes[4] = {};
    source->GetFieldValue(4, record, bytes);
    WriteUInt32LE(bytes, ReadUInt32LE(bytes) + 100);
    source->SetFieldValue(4, record, bytes);
  };
  Run("UPDATE m SET Bounces = Bounces + 1");
  fEngine.TriggerHook = nullptr;
  EXPECT_EQ(Column(4), Bounces(101, [](int) { return true; }));
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(SqlUpdateDigestTest, ARowChangedInBetweenGetsItsNewBytesHashed) {
  MakeTable(false);
  // While row 5 is changed, another cursor gives row 6 a new name: the
  // statement then reaches row 6 with other bytes than it first saw.
  TDataCursor* other = Open("m");
  fEngine.TriggerHook = [&](int kind, TDataSession*, std::uint8_t*, std::uint8_t* record, std::int32_t,
                            TDataCursor* source, TDataDirectory*) {
    if (kind != 2 || source == other || GetInt(*source, record, 1) != 5) return;
    std::vector<std::uint8_t> sixth = other->NewRecordBuffer();
    other->SetToPhysicalRecord(6);
    ASSERT_EQ(other->GetCurrentRecord(sixth.data(), false), 0);
    ASSERT_EQ(GetInt(*other, sixth.data(), 1), 6);
    other->GetCurrentRecord(sixth.data(), true);
    SetText(*other, sixth, 2, "renamed in between");
    other->ModifyRecord(sixth.data());
  };
  Run("UPDATE m SET Bounces = Bounces + 1");
  fEngine.TriggerHook = nullptr;
  delete other;
  EXPECT_EQ(Column(4), Bounces(1, [](int) { return true; }));
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(SqlUpdateDigestTest, ARowThatFailsLeavesTheChangedOnesSound) {
  MakeTable(false);
  fDatabase->StartTransaction();
  EXPECT_ANY_THROW(Run("UPDATE m SET Code = Code + 1, Bounces = Bounces + 1"));
  fStatements.clear();
  fDatabase->Commit(false, true);
  EXPECT_EQ(Column(4), Bounces(1, [](int id) { return id < 25; }));
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  // The next statement's rows are sound too.
  Run("UPDATE m SET Bounces = Bounces + 1");
  std::vector<std::int32_t> twice;
  for (int id = 1; id <= kRows; ++id) twice.push_back(10 * id + (id < 25 ? 2 : 1));
  EXPECT_EQ(Column(4), twice);
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(SqlUpdateDigestTest, AStepGivesANullTargetTheValueComputed) {
  const struct {
    const char* sql;
    std::function<std::int32_t(int)> bounces;
  } cases[] = {
      {"UPDATE m SET Bounces = Code + 1", [](int id) { return CodeOf(id) + 1; }},
      {"UPDATE m SET Bounces = 1000 - Code", [](int id) { return 1000 - CodeOf(id); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    MakeTable(false);
    Run("UPDATE m SET Bounces = NULL WHERE ID <= 20");
    Run(c.sql);
    std::vector<std::int32_t> expected;
    for (int id = 1; id <= kRows; ++id) expected.push_back(c.bounces(id));
    EXPECT_EQ(Column(4), expected);
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    Run("DROP TABLE m");
  }
}

}  // namespace
}  // namespace qvt::test
