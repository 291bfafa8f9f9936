// Marks the members of 10 checked groups of 50 among 100,000 members with the
// statement of BuildGroupMarkSQL run through the data module, and runs the
// same UPDATE ... FROM join on SQLite over the same rows and indexes; both
// then count the marked members. Prints both times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/GroupedMembers.h"
#include "memberdb/GroupReports.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const TGroupedMembers kShape{100000, 50};
const char* const kChosen = "1,4,9,13,17,22,28,33,41,47";

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) : DM(OpenBenchMemberDatabase(Folder)) {
    const std::vector<int> groupIds = kShape.FillEngine(*DM);
    for (const QString& g : QString::fromLatin1(kChosen).split(u','))
      fChosen << QString::number(groupIds[size_t(g.toInt() - 1)]);
  }
  ~TEngineMembers() {
    DM.reset();
    ShutdownEngine();
  }
  // Marks and counts; the count.
  int MarkAndCount(int Marker) {
    const QString sql = BuildGroupMarkSQL(*DM, QStringLiteral("GroupHit"), Marker, fChosen.join(u','), -1, false);
    if (DM->ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
      throw std::runtime_error("the mark statement failed");
    return DM->PerformSQLCount(QStringLiteral("SELECT \"Index\" FROM %1 WHERE \"GroupHit\"=%2")
                                   .arg(DM->SqlTableName(*DM->tblMain))
                                   .arg(Marker));
  }

  std::unique_ptr<TdmML> DM;

private:
  QStringList fChosen;  // the engine's IDs of the chosen groups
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

void BM_GroupMarkBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_group_mark");
  TPairedRuns runs;
  {
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    int marker = 1000;
    for (auto _ : state) {
      ++marker;
      runs.Run([&] { return engine.MarkAndCount(marker); }, [&] { return sqlite.MarkAndCount(marker); });
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  runs.Report(state, "members_marked");
}

}  // namespace

BENCHMARK(BM_GroupMarkBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
