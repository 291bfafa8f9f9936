// Opens All Members of the main window's member grid on 100,000 members and
// scrolls to the last row, and reads the same rows in the same order from
// SQLite (the member table of the engine-vs-SQLite workload, the same
// addresses and names). Prints the time to the first screen and to the last
// row for both and their ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "bench/engine_vs_sqlite/MemberWorkload.h"
#include "bench/engine_vs_sqlite/SqliteMembers.h"
#include "bench/support/BenchMemberDatabase.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/RecordSourceModel.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/SettingsRecords.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

using namespace memberbench;

namespace {

using TClock = std::chrono::steady_clock;

// Measures how long the member grid needs to show its first screen and then its last row, beside
// SQLite reading equally many rows from the start and the end of its table. Both stores are filled
// from the shared workload before the loop, and the widget is shown and laid out once. Each
// iteration unbinds the grid, binds it again, draws, jumps to the end and checks the last address
// before SQLite's turn. Times are summed in milliseconds through this function and divided by the
// iterations at the end.
double MsSince(TClock::time_point Start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// The member database with the workload's members, made through the data module.
class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) {
    std::filesystem::create_directories(Folder);
    DM = OpenBenchMemberDatabase(Folder);
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    // Ids run from 1 and rows are appended in that order, which is why the last grid row can be
    // checked against MemberOf(Members()).
    for (int id = 1; id <= Members(); ++id) {
      const TMember m = MemberOf(id);
      members.Append();
      members.FieldByName("Email")->SetAsString(QString::fromStdString(m.Email));
      members.FieldByName("FullName")->SetAsString(QString::fromStdString(m.Name));
      members.Post();
      if (id % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
    // Cleared after the last commit, so the load runs before this change and the grid's work after
    // it.
    DM->BulkOperation = false;
  }
  ~TEngineMembers() {
    // The data module has to go before the engine is shut down; left to the implicit member
    // destruction, it would go afterwards.
    DM.reset();
    ShutdownEngine();
  }
  std::unique_ptr<TdmML> DM;
};

void BM_MemberGridAllMembersBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = FreshFolder("member-grid");
  double engineFirst = 0, engineLast = 0, sqliteFirst = 0, sqliteLast = 0;
  std::int64_t rowsRead = 0, sqliteBytes = 0;
  int screen = 0;
  {
    TEngineMembers engine(folder / "engine");
    std::filesystem::create_directories(folder / "sqlite");
    TSqliteMembers sqlite(folder / "sqlite");
    sqlite.InsertMembers();
    // This service is global, so it is emptied again at the end of the block.
    GridServices().MemberCount = [] { return Members(); };
    const TDisplaySettings settings;
    QWidget host;
    host.resize(1000, 700);
    auto* layout = new QVBoxLayout(&host);
    // The lambda returns a reference to settings, which must outlive the grid. Being declared
    // after the engine, settings and host, the grid is destroyed before all three.
    TMemberGrid grid(&host, [&]() -> const TDisplaySettings& { return settings; });
    layout->addWidget(grid.Grid());
    host.show();
    // Handles the pending show and layout events now, so they don't fall into the first
    // measurement.
    QApplication::processEvents();
    const std::string lastEmail = MemberOf(Members()).Email;
    const int email = grid.Grid()->ColumnByName(QStringLiteral("dxgMainEmail"))->ModelColumn;
    for (auto _ : state) {
      // Opening All Members: a new data set over the table, the first screen drawn.
      grid.Bind(nullptr);
      // The clock starts after the unbinding, so dropping the previous binding isn't counted.
      auto start = TClock::now();
      grid.Bind(engine.DM.get());
      grid.SetLoadAllRecords();
      grid.SetDataSourceAttached(true);
      grid.Refresh();
      // repaint draws at once, while update would only queue the drawing and leave it out of the
      // measured time.
      grid.Grid()->viewport()->repaint();
      engineFirst += MsSince(start);
      start = TClock::now();
      // Rows count from 0, so with 100,000 members the last one is 99,999. It is loaded before
      // scrolling there.
      grid.Grid()->RecordModel()->EnsureLoaded(Members() - 1);
      grid.Grid()->scrollToBottom();
      grid.Grid()->viewport()->repaint();
      engineLast += MsSince(start);
      rowsRead += grid.DataSet()->RecordReads();
      if (grid.Grid()->model()->index(Members() - 1, email).data().toString().toStdString() != lastEmail)
        throw std::runtime_error("the grid's last row is not the last member");

      // The added 1 covers a partly visible row: a height of 600 with rows of 20 gives 31. The max
      // keeps the divisor positive, as sizeHintForRow can return -1.
      screen = grid.Grid()->viewport()->height() / std::max(1, grid.Grid()->sizeHintForRow(0)) + 1;
      start = TClock::now();
      sqliteBytes += sqlite.ReadRowsInIdOrder(0, screen);
      sqliteFirst += MsSince(start);
      start = TClock::now();
      // With 31 rows on the screen and 100,000 members, this read begins at 99,969.
      sqliteBytes += sqlite.ReadRowsInIdOrder(Members() - screen, screen);
      sqliteLast += MsSince(start);
    }
    GridServices().MemberCount = {};
  }
  // Runs after the block, when both databases have been destroyed.
  RemoveBenchFolder();
  const double runs = double(state.iterations());
  state.counters["screen_rows"] = screen;
  // The mean number of records read for one opening and jump to the end, which shows whether the
  // grid reads more than it displays.
  state.counters["engine_rows_read"] = double(rowsRead) / runs;
  state.counters["first_screen_engine_ms"] = engineFirst / runs;
  state.counters["first_screen_sqlite_ms"] = sqliteFirst / runs;
  state.counters["first_screen_ratio"] = engineFirst / sqliteFirst;
  state.counters["last_row_engine_ms"] = engineLast / runs;
  state.counters["last_row_sqlite_ms"] = sqliteLast / runs;
  state.counters["last_row_ratio"] = engineLast / sqliteLast;
  // Keeps the byte total in use, so the compiler cannot treat it as a dead value.
  benchmark::DoNotOptimize(sqliteBytes);
}

}  // namespace

BENCHMARK(BM_MemberGridAllMembersBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed. A value
  // set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
