// Reads 100,000 membership rows through tblLinks_Display, whose lookup
// fields find each row's member address and name and its group name, and
// through tblLinks, which has none. Prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 5000;
constexpr int kGroups = 20;  // every member is in every group: 100,000 rows

// A database folder with the members, groups and memberships, built once.
class TMembershipDatabase {
public:
  TMembershipDatabase() {
    char pattern[] = "/tmp/qvt_links_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    fFolder = pattern;
    GetEngine();
    TdmML::SetUpEngine();
    // mkdtemp returns the path without a closing slash, so one is added here.
    const QString folder = QString::fromStdString(fFolder) + QLatin1Char('/');
    CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
    DM = std::make_unique<TdmML>();
    DM->SetDatabaseFolder(folder);
    DM->OpenAllTables();
    DM->BulkOperation = true;
    TLORNEXTable& groups = *DM->tblGroups;
    // No ID is set for groups or members. The links below use the loop counters as UserID and
    // GroupID, so the lookups find their rows only if the tables number new rows from 1 in the
    // order they are posted.
    for (int g = 1; g <= kGroups; ++g) {
      groups.Append();
      groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
      groups.Post();
    }
    TLORNEXTable& members = *DM->tblMain;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.FieldByName("FullName")->SetAsString(QStringLiteral("Member %1").arg(m));
      members.Post();
    }
    TLORNEXTable& links = *DM->tblLinks;
    for (int m = 1; m <= kMembers; ++m)
      for (int g = 1; g <= kGroups; ++g) {
        links.Append();
        links.FieldByName("UserID")->SetAsInteger(m);
        links.FieldByName("GroupID")->SetAsInteger(g);
        links.Post();
      }
    // Opened only after all links are posted.
    DM->tblLinks_Display->Open();
  }
  // The data module has to close its tables while the engine still exists. Left to the member's
  // own destruction, it would go after this body, when the engine is shut down and the folder
  // removed.
  ~TMembershipDatabase() {
    DM.reset();
    ShutdownEngine();
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  std::unique_ptr<TdmML> DM;

private:
  std::string fFolder;
};

// Rows read from the first to the last, touching the named fields of each.
int ReadAll(TLORNEXTable& table, std::initializer_list<const char*> fields) {
  int rows = 0;
  // Summing the text lengths gives each read a result that is used; DoNotOptimize below keeps the
  // compiler from dropping the sum.
  std::size_t length = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    // Fields are looked up by name on every row in both tables, so that cost is part of both
    // rates, four times a row for the display table and twice for the plain one.
    for (const char* name : fields) length += static_cast<std::size_t>(table.FieldByName(name)->AsString().size());
    ++rows;
  }
  benchmark::DoNotOptimize(length);
  return rows;
}

void BM_MembershipRowsWithAndWithoutLookups(benchmark::State& state) {
  // Built before the timing loop starts and kept until the program exits.
  static TMembershipDatabase database;
  using TClock = std::chrono::steady_clock;
  double displaySeconds = 0, plainSeconds = 0;
  int displayRows = 0, plainRows = 0;
  for (auto _ : state) {
    const auto start = TClock::now();
    // Both tables are read in turn within one iteration, with a clock reading between them. The
    // benchmark's own time therefore covers both, and the counters hold the separate results.
    displayRows += ReadAll(*database.DM->tblLinks_Display, {"UserID", "Email", "FullName", "Group"});
    const auto middle = TClock::now();
    plainRows += ReadAll(*database.DM->tblLinks, {"UserID", "GroupID"});
    const auto end = TClock::now();
    displaySeconds += std::chrono::duration<double>(middle - start).count();
    plainSeconds += std::chrono::duration<double>(end - middle).count();
  }
  // Rows and seconds are both summed over all iterations, so each rate is an average weighted by
  // time: three passes over 100,000 rows in 1.5 seconds give 200,000 rows a second.
  const double displayRate = displayRows / displaySeconds, plainRate = plainRows / plainSeconds;
  state.counters["with_lookups_rows_per_s"] = displayRate;
  state.counters["without_lookups_rows_per_s"] = plainRate;
  // Above 1 when lookups cost time: 600,000 plain rows a second against 200,000 with lookups gives
  // 3.
  state.counters["ratio_without_to_with"] = plainRate / displayRate;
}

}  // namespace

BENCHMARK(BM_MembershipRowsWithAndWithoutLookups)->Unit(benchmark::kMillisecond)->Iterations(3);
