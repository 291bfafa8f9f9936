#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

// A change statement reports its progress as the percent of the records it
// scans (those its WHERE seek finds, or the table's) that it has reached,
// each time that percent has grown by the session's step since the last
// report, and 100 at its end.
class SqlChangeProgressTest : public SqlTest {
protected:
  static constexpr int kRows = 45;

  void SetUp() override {
    SqlTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Bounces", dtInteger)});
    spec.Add(Index("ByID", {1}, true));
    Create("m", spec);
    TDataCursor* cursor = Open("m");
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int id = 1; id <= kRows; ++id) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, id);
      SetInt(*cursor, record, 2, id);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  // The percents reported while the statement runs.
  std::vector<int> Reported(const std::string& sql, std::uint16_t steps) {
    fSession->SetProgressSteps(steps);
    TQueryStatement& statement = Prepared(sql);
    std::vector<int> percents;
    statement.SetQueryProgressEvent([&](std::uint16_t percent, bool&) { percents.push_back(percent); });
    Plan(statement);
    fStatements.clear();
    return percents;
  }

  // The reports of a scan of rows records, by the rule above.
  static std::vector<int> Expected(int rows, int step) {
    std::vector<int> percents;
    int last = 0;
    for (int item = 1; item <= rows; ++item) {
      const int percent = std::min(100, item * 100 / rows);
      if (percent < last + step) continue;
      percents.push_back(percent);
      last = percent;
    }
    if (last != 100) percents.push_back(100);
    return percents;
  }
};

TEST_F(SqlChangeProgressTest, ReportsEachPercentStepAsTheScanReachesIt) {
  const struct {
    const char* sql;
    std::uint16_t steps;  // the session's: the step is 100 / steps
    int rows;             // the records scanned
  } cases[] = {
      {"UPDATE m SET Bounces = Bounces + 1", 100, kRows},
      {"UPDATE m SET Bounces = Bounces + 1", 20, kRows},
      {"UPDATE m SET Bounces = Bounces + 1", 7, kRows},
      {"UPDATE m SET Bounces = Bounces + 1", 3, kRows},
      {"UPDATE m SET Bounces = Bounces * 2 WHERE ID <= 20", 100, 20},
      {"UPDATE m SET Bounces = Bounces + 1 WHERE ID <= 9", 5, 9},
      {"UPDATE m SET Bounces = Bounces - 1 WHERE ID <= 7", 100, 7},
      {"DELETE FROM m WHERE ID > 40", 100, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " in steps of " + std::to_string(100 / c.steps));
    EXPECT_EQ(Reported(c.sql, c.steps), Expected(c.rows, 100 / c.steps));
  }
}

}  // namespace
}  // namespace qvt::test
