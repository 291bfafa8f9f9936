// Marks the members of 5 of 20 groups among 100,000 members with the group
// filter of the member database (one UPDATE ... FROM join, the filter on the
// marker and its count), and runs the same UPDATE ... FROM join and count on
// SQLite over the same rows and indexes. Prints both times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/GroupedMembers.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const TGroupedMembers kShape{100000, 20};
const char* const kChosen = "1,4,9,13,17";
const QString kChosenNames = QStringLiteral("Group 1,Group 4,Group 9,Group 13,Group 17");

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) : DM(OpenBenchMemberDatabase(Folder)) {
    kShape.FillEngine(*DM);
  }
  ~TEngineMembers() {
    DM.reset();
    ShutdownEngine();
  }
  // Marks, filters and counts; the count.
  int MarkAndCount() {
    FilterTblMainByGroups(*DM, kChosenNames, false, false);
    return DM->tblMain->GetVisibleRecordCount();
  }

  std::unique_ptr<TdmML> DM;
};

class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    kShape.FillSqlite(fSql);
  }

  int MarkAndCount(int Marker) {
    const std::string marker = std::to_string(Marker);
    fSql.Exec("UPDATE members AS m2 SET grouphit=" + marker +
              " FROM links AS l2 WHERE m2.id = l2.userid AND l2.groupid IN (" + kChosen + ")");
    return fSql.Integer("SELECT COUNT(*) FROM members WHERE grouphit=" + marker);
  }

private:
  TSqliteSession fSql;
};

void BM_GroupFilterBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_group_filter");
  TPairedRuns runs;
  {
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    int marker = 1000;
    for (auto _ : state) runs.Run([&] { return engine.MarkAndCount(); }, [&] { return sqlite.MarkAndCount(++marker); });
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  runs.Report(state, "members_marked");
}

}  // namespace

BENCHMARK(BM_GroupFilterBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
