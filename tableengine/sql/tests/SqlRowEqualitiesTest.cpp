#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

constexpr int kMembers = 120;
constexpr std::int64_t kHigh = 4294967296;  // 2^32: differs from 0 only past the low four bytes

// Members m (ID, Status, Small, Big) and memberships g (MemberID, GroupID)
// with an index on GroupID: a join of the two with an equality on a field
// of m that no index serves checks that equality on every row combination.
class SqlRowEqualitiesTest : public SqlTest {
protected:
  static std::optional<std::int32_t> Status(int id) {
    if (id % 7 == 0) return std::nullopt;
    return id % 3;
  }
  static std::int16_t Small(int id) { return static_cast<std::int16_t>(id % 5 - 2); }
  static std::int64_t Big(int id) { return (id % 3) * kHigh + id % 2; }
  static int Group(int id) { return id % 4; }

  void SetUp() override {
    SqlTest::SetUp();
    TTableSpec members;
    members.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger), Field("Small", dtSmallInt),
                               Field("Big", dtLargeInt)});
    members.Add(Index("ById", {1}, true));
    Create("m", members);
    TTableSpec memberships;
    memberships.Fields = Numbered({Field("MemberID", dtInteger), Field("GroupID", dtInteger)});
    memberships.Add(Index("ByGroup", {2, 1}));
    Create("g", memberships);
    std::unique_ptr<TDataCursor> member(Open("m"));
    std::unique_ptr<TDataCursor> membership(Open("g"));
    std::vector<std::uint8_t> record = member->NewRecordBuffer();
    std::vector<std::uint8_t> link = membership->NewRecordBuffer();
    for (int id = 1; id <= kMembers; ++id) {
      member->InitRecord(record.data());
      SetInt(*member, record, 1, id);
      if (const auto status = Status(id)) SetInt(*member, record, 2, *status);
      SetBytes(*member, record, 3, Small(id));
      SetBytes(*member, record, 4, Big(id));
      member->AppendRecord(record.data());
      membership->InitRecord(link.data());
      SetInt(*membership, link, 1, id);
      SetInt(*membership, link, 2, Group(id));
      membership->AppendRecord(link.data());
    }
  }

  // Little-endian: the field takes as many of the bytes as it holds.
  static void SetBytes(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, std::int64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    cursor.SetFieldValue(field, record.data(), bytes);
  }
};

// Each condition on m gives the rows the same condition gives evaluated in
// full, NULL and values that differ past their low bytes included; those
// made only of equalities on integer fields are answered from the bytes.
TEST_F(SqlRowEqualitiesTest, EqualitiesOnJoinedRowsMatchTheEvaluation) {
  struct TCase {
    const char* on;     // ANDed to the join's equality
    const char* where;  // ANDed to g.GroupID = 1
    std::function<bool(int)> holds;
    bool fromBytes;  // the row condition is answered from the records' bytes
  };
  const TCase cases[] = {
      {"", "m.Status = 1", [](int id) { return Status(id) == 1; }, true},
      {"", "m.Status = 0", [](int id) { return Status(id) == 0; }, true},
      {"", "1 = m.Status", [](int id) { return Status(id) == 1; }, true},
      {"", "m.Small = -1", [](int id) { return Small(id) == -1; }, true},
      {"", "m.Small = 2", [](int id) { return Small(id) == 2; }, true},
      {"", "m.Big = 1", [](int id) { return Big(id) == 1; }, true},
      {"", "m.Big = 4294967297", [](int id) { return Big(id) == kHigh + 1; }, true},
      {"", "m.Status = 2 AND m.Small = 0", [](int id) { return Status(id) == 2 && Small(id) == 0; }, true},
      {" AND m.Status = 2", "", [](int id) { return Status(id) == 2; }, true},
      // Not only equalities on integer fields: evaluated.
      {"", "m.Status = 1 OR m.Small = 0", [](int id) { return Status(id) == 1 || Small(id) == 0; }, false},
      {"", "m.Status + 0 = 0", [](int id) { return Status(id) == 0; }, false},
  };
  for (const TCase& c : cases) {
    std::string sql = std::string("SELECT COUNT(*) FROM m INNER JOIN g ON m.ID = g.MemberID") + c.on +
                      " WHERE g.GroupID = 1";
    if (*c.where) sql += std::string(" AND (") + c.where + ")";
    SCOPED_TRACE(sql);
    int expected = 0;
    for (int id = 1; id <= kMembers; ++id)
      if (Group(id) == 1 && c.holds(id)) ++expected;
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Read(*result), std::vector<std::string>{std::to_string(expected)});
    EXPECT_EQ(!statement.Query().RowEqualities.Empty(), c.fromBytes);
    EXPECT_GT(expected, 0);
  }
}

}  // namespace
}  // namespace qvt::test
