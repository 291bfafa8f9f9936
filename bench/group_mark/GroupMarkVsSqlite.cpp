// Marks the members of 10 checked groups of 50 among 100,000 members with the
// statement of BuildGroupMarkSQL run through the data module, and runs the
// same UPDATE ... FROM join on SQLite over the same rows and indexes; both
// then count the marked members. Prints both times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchMemberDatabase.h"
#include "memberdb/GroupReports.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 100000;
constexpr int kGroups = 50;
// Every member is in its group m % 50 and, every third member, also in
// group (m * 7) % 50: overlapping groups as lists have them.
int FirstGroup(int m) { return m % kGroups + 1; }
int SecondGroup(int m) {
  const int g = m % 3 == 0 ? (m * 7) % kGroups + 1 : 0;
  return g == FirstGroup(m) ? 0 : g;  // a member is in a group once
}
const char* const kChosen = "1,4,9,13,17,22,28,33,41,47";

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    TLORNEXTable& groups = *DM->tblGroups;
    std::vector<int> groupIds;
    for (int g = 1; g <= kGroups; ++g) {
      groups.Append();
      groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
      groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
      groups.Post();
      groupIds.push_back(groups.FieldByName("Index")->AsInteger());
    }
    for (const QString& g : QString::fromLatin1(kChosen).split(u','))
      fChosen << QString::number(groupIds[size_t(g.toInt() - 1)]);
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    TLORNEXTable& links = *DM->tblLinks;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.Post();
      // The engine numbers the members after any the new database holds.
      const int id = members.FieldByName("Index")->AsInteger();
      for (int g : {FirstGroup(m), SecondGroup(m)}) {
        if (g == 0) continue;
        links.Append();
        links.FieldByName("UserID")->SetAsInteger(id);
        links.FieldByName("GroupID")->SetAsInteger(groupIds[size_t(g - 1)]);
        links.Post();
      }
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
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
    Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, grouphit INTEGER)");
    Exec("CREATE INDEX members_grouphit ON members (grouphit)");
    Exec("CREATE TABLE links (id INTEGER PRIMARY KEY, userid INTEGER, groupid INTEGER)");
    Exec("CREATE INDEX links_userid ON links (userid)");
    Exec("CREATE INDEX links_groupid ON links (groupid)");
    Exec("BEGIN");
    sqlite3_stmt* member = Prepare("INSERT INTO members (id, email) VALUES (?, ?)");
    sqlite3_stmt* link = Prepare("INSERT INTO links (userid, groupid) VALUES (?, ?)");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      Step(member);
      for (int g : {FirstGroup(m), SecondGroup(m)}) {
        if (g == 0) continue;
        sqlite3_bind_int(link, 1, m);
        sqlite3_bind_int(link, 2, g);
        Step(link);
      }
    }
    sqlite3_finalize(member);
    sqlite3_finalize(link);
    Exec("COMMIT");
  }

  int MarkAndCount(int Marker) {
    const std::string marker = std::to_string(Marker);
    Exec("UPDATE members AS m2 SET grouphit=" + marker +
         " FROM links AS l2 WHERE m2.id = l2.userid AND l2.groupid IN (" + kChosen + ")");
    sqlite3_stmt* count = Prepare("SELECT COUNT(*) FROM members WHERE grouphit=" + marker);
    Step(count);
    const int result = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return result;
  }

private:
  void Exec(const std::string& Sql) { fSql.Exec(Sql); }
  sqlite3_stmt* Prepare(const std::string& Sql) { return fSql.Prepare(Sql); }
  void Step(sqlite3_stmt* Statement) { fSql.Step(Statement); }

  TSqliteSession fSql;
};

void BM_GroupMarkBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_group_mark");
  double engineSeconds = 0, sqliteSeconds = 0;
  int engineCount = 0, sqliteCount = 0;
  {
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    using TClock = std::chrono::steady_clock;
    int marker = 1000;
    for (auto _ : state) {
      const auto start = TClock::now();
      ++marker;
      engineCount = engine.MarkAndCount(marker);
      const auto middle = TClock::now();
      sqliteCount = sqlite.MarkAndCount(marker);
      const auto end = TClock::now();
      engineSeconds += std::chrono::duration<double>(middle - start).count();
      sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (engineCount != sqliteCount) state.SkipWithError("the two counts differ");
  const double runs = double(state.iterations());
  state.counters["members_marked"] = engineCount;
  state.counters["engine_ms"] = engineSeconds * 1000 / runs;
  state.counters["sqlite_ms"] = sqliteSeconds * 1000 / runs;
  state.counters["engine_to_sqlite_ratio"] = engineSeconds / sqliteSeconds;
}

}  // namespace

BENCHMARK(BM_GroupMarkBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
