#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

// Members m (id, status) and memberships g (mid, grp), indexed so that a
// group's count finds its members by seeks, with far more members than the
// data cache holds: the count reads a group's members in ascending order,
// past the cache, close together.
class SqlJoinSweepTest : public SqlTest {
protected:
  static constexpr int kMembers = 20000;
  static constexpr int kGroups = 5;

  void SetUp() override {
    SqlTest::SetUp();
    TTableSpec members;
    members.Fields = Numbered({Field("id", dtInteger), Field("status", dtInteger)});
    members.Add(Index("ById", {1}, true));
    Create("m", members);
    TTableSpec groups;
    groups.Fields = Numbered({Field("mid", dtInteger), Field("grp", dtInteger)});
    groups.Add(Index("ByGroup", {2, 1}));
    Create("g", groups);
    TDataCursor* m = Open("m");
    TDataCursor* g = Open("g");
    std::vector<std::uint8_t> member = m->NewRecordBuffer();
    std::vector<std::uint8_t> membership = g->NewRecordBuffer();
    fStatus.assign(kMembers + 1, 0);
    for (int id = 1; id <= kMembers; ++id) {
      fStatus[static_cast<std::size_t>(id)] = id % 3;
      m->InitRecord(member.data());
      SetInt(*m, member, 1, id);
      SetInt(*m, member, 2, id % 3);
      m->AppendRecord(member.data());
      g->InitRecord(membership.data());
      SetInt(*g, membership, 1, id);
      SetInt(*g, membership, 2, id % kGroups);
      g->AppendRecord(membership.data());
    }
    delete m;
    delete g;
  }

  std::int64_t Count(int group, int status) {
    TQueryStatement& statement =
        Prepared("SELECT COUNT(*) FROM m INNER JOIN g ON m.id = g.mid WHERE g.grp = " + std::to_string(group) +
                 " AND m.status = " + std::to_string(status));
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    EXPECT_NE(result, nullptr);
    if (!result) return -1;
    std::vector<std::uint8_t> record = result->NewRecordBuffer();
    result->SetToBegin();
    EXPECT_EQ(result->GetNextRecord(record.data()), 0);
    return std::stoll(Format(*result, record.data(), 1));
  }

  std::int64_t Expected(int group, int status) const {
    std::int64_t count = 0;
    for (int id = 1; id <= kMembers; ++id)
      if (id % kGroups == group && fStatus[static_cast<std::size_t>(id)] == status) ++count;
    return count;
  }

  void Execute(const std::string& sql) {
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  }

  std::vector<int> fStatus;  // by member id
};

}  // namespace

// The count stays exact when run again, and after a statement changed the
// members late in the sweep, more of them than the cache holds.
TEST_F(SqlJoinSweepTest, AGroupCountPastTheDataCacheStaysExactAfterChanges) {
  for (int run = 0; run < 2; ++run)
    for (int group : {2, 0}) ASSERT_EQ(Count(group, 1), Expected(group, 1)) << "group " << group << " run " << run;
  Execute("UPDATE m SET status = 1 WHERE id > 12000");
  for (int id = 12001; id <= kMembers; ++id) fStatus[static_cast<std::size_t>(id)] = 1;
  for (int status : {1, 0}) EXPECT_EQ(Count(2, status), Expected(2, status)) << "status " << status;
  Execute("UPDATE m SET status = 0 WHERE id > 16000");
  for (int id = 16001; id <= kMembers; ++id) fStatus[static_cast<std::size_t>(id)] = 0;
  for (int status : {1, 0}) EXPECT_EQ(Count(2, status), Expected(2, status)) << "status " << status;
}

}  // namespace qvt::test
