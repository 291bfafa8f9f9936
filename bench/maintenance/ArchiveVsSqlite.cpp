// Archives 200,000 history rows of a 100,000-member database into monthly
// CSV files with ArchiveHistory, then recounts the groups and every member's
// group count with UpdateTableCounts; SQLite writes the same rows to CSV,
// deletes them and computes the same counts on tables of the same rows and
// indexes. Prints both times and their ratio, and fails unless both archives
// hold the same rows (address and code) and both tables lost them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/DateRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/maintenance/DatabaseMaintenance.h"
#include "memberdb/maintenance/HistoryArchive.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 100000;
// Twice kMembers, so the h % kMembers + 1 used on both sides gives each address exactly two
// history rows.
constexpr int kHistory = 200000;
constexpr int kGroups = 50;
// Deals the members out in turn: member 1 goes to group 2, member 49 to group 50 and member 50 to
// group 1. The result stays within 1 to 50, and each group ends with 2000 members.
int GroupOf(int m) { return m % kGroups + 1; }
// Spread over the two years before 2024-01-01, every row older than 12 months.
double HistoryDate(int h) { return EncodeDateTime(QDate(2022, 1, 1)) + double(h % 730) + double(h % 1000) / 1000.0; }
// Both databases take their addresses from here; the archives are compared by address, so the two
// sides have to spell them alike.
std::string EmailOf(int m) { return "member" + std::to_string(m) + "@example.com"; }

// The quoted fields of one archive line ("a","b ""c""",...).
std::vector<std::string> QuotedFields(const std::string& Line) {
  std::vector<std::string> fields;
  std::string field;
  // True between an opening and a closing quote. It decides whether a comma ends the field or
  // belongs to it, and characters outside quotes are dropped.
  bool inside = false;
  for (std::size_t i = 0; i < Line.size(); ++i) {
    const char c = Line[i];
    // A doubled quote counts as one only inside a field. In "b ""c""" the last three quotes are
    // such a pair followed by the closing quote, giving b "c". An empty field "" is not mistaken
    // for a pair, because its first quote is met while inside is still false.
    if (inside && c == '"' && i + 1 < Line.size() && Line[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      inside = !inside;
    } else if (c == ',' && !inside) {
      fields.push_back(field);
      field.clear();
    } else if (inside) {
      field += c;
    }
  }
  // No comma follows the last field, so it is added here. A line without commas therefore gives
  // one field, never none.
  fields.push_back(field);
  return fields;
}

// "address code" of every line of the CSV files of Folder, sorted.
std::vector<std::string> ArchivedRows(const std::filesystem::path& Folder) {
  std::vector<std::string> rows;
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
    // The SQLite folder also holds the database file next to its CSV file, so anything else than
    // .csv is passed over.
    if (entry.path().extension() != ".csv") continue;
    QFile file(QString::fromStdString(entry.path().string()));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + entry.path().string());
    while (!file.atEnd()) {
      // Trimming takes off the line ending, and a line with nothing else on it is skipped rather
      // than reported as malformed.
      const std::string line = file.readLine().trimmed().toStdString();
      if (line.empty()) continue;
      const std::vector<std::string> fields = QuotedFields(line);
      if (fields.size() != 4) throw std::runtime_error("an archive line without four fields: " + line);
      rows.push_back(fields[1] + " " + fields[3]);
    }
  }
  // The order of a directory walk is unspecified, and one side may spread its rows over several
  // files. Sorting makes the lists comparable while keeping duplicates, so an address archived
  // once instead of twice still shows as a difference.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The engine's side: the constructor fills and commits the tables, Run does the measured work
// once, and ArchiveFolder tells where the resulting files are. Run takes the rows out of the
// history, so a second Run on the same object would not repeat the same work.
class TEngineDatabase {
public:
  explicit TEngineDatabase(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    TLORNEXTable& groups = *DM->tblGroups;
    for (int g = 1; g <= kGroups; ++g) {
      groups.Append();
      groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
      groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
      groups.Post();
    }
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    TLORNEXTable& links = *DM->tblLinks;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QString::fromStdString(EmailOf(m)));
      // The counts the recount finds, so that it corrects nothing and adds no history.
      members.FieldByName("GroupMembership")->SetAsInteger(1);
      members.FieldByName("LastGroupJoined")->SetAsInteger(GroupOf(m));
      members.Post();
      links.Append();
      // The link takes the Index of the member record just posted, so it stays right whatever
      // number the engine gave that member.
      links.FieldByName("UserID")->SetAsInteger(members.FieldByName("Index")->AsInteger());
      links.FieldByName("GroupID")->SetAsInteger(GroupOf(m));
      links.Post();
      // Commits every 5000 members to keep a single transaction from growing to all 200,000
      // inserts. The restart leaves a transaction open, which the history loop goes on using.
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    TLORNEXTable& history = *DM->tblHistory;
    for (int h = 0; h < kHistory; ++h) {
      history.Append();
      SetDateTimeField(history, "Date", HistoryDate(h));
      history.FieldByName("Email")->SetAsString(QString::fromStdString(EmailOf(h % kMembers + 1)));
      history.FieldByName("HistoryCode")->SetAsInteger(2005);
      history.Post();
      // True for h = 0 as well, then after every 5000 further rows. The rows after h = 195000 are
      // committed by the call below the loop.
      if (h % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineDatabase() {
    // The database object must be gone before the engine is shut down. Without the explicit reset
    // it would be destroyed only after this body, that is after ShutdownEngine.
    DM.reset();
    ShutdownEngine();
  }
  // The rows the archive took out of the history table.
  int Run() {
    // Takes any filter off first, so that the counts before and after the archive are both of the
    // unfiltered table.
    DM->tblHistory->SetFiltered(false);
    const int before = DM->tblHistory->RecordCount();
    if (!ArchiveHistory(*DM, 12, true)) throw std::runtime_error("the archive failed");
    // Taken before the recount, so that history rows a recount might add could not make the
    // archive look smaller.
    const int archived = before - DM->tblHistory->RecordCount();
    if (!UpdateTableCounts(*DM, true)) throw std::runtime_error("the recount failed");
    return archived;
  }
  std::filesystem::path ArchiveFolder() const { return HistoryArchiveFolder(DM->DatabaseFolder()).toStdString(); }

  std::unique_ptr<TdmML> DM;
};

// The SQLite side, with the same addresses, dates, codes and group links. Its ids are bound
// explicitly, so links.userid equals m without reading anything back.
class TSqliteDatabase {
public:
  explicit TSqliteDatabase(const std::filesystem::path& Folder)
      : fFolder(Folder), fSql((Folder / "maintenance.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, groupmembership INTEGER)");
    fSql.Exec("CREATE TABLE groups (id INTEGER PRIMARY KEY, name TEXT, membercount INTEGER)");
    fSql.Exec("CREATE TABLE links (id INTEGER PRIMARY KEY, userid INTEGER, groupid INTEGER)");
    fSql.Exec("CREATE INDEX links_userid ON links (userid)");
    fSql.Exec("CREATE INDEX links_groupid ON links (groupid)");
    fSql.Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, date REAL, email TEXT, code INTEGER, detail TEXT)");
    // Serves both the date condition and the descending order of the SELECT in Run.
    fSql.Exec("CREATE INDEX history_date ON history (date DESC)");
    // One transaction around all inserts; otherwise SQLite would commit each row separately.
    fSql.Exec("BEGIN");
    for (int g = 1; g <= kGroups; ++g) fSql.Exec("INSERT INTO groups (id, name) VALUES (" + std::to_string(g) + ", 'g')");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members (id, email) VALUES (?, ?)");
    sqlite3_stmt* link = fSql.Prepare("INSERT INTO links (userid, groupid) VALUES (?, ?)");
    for (int m = 1; m <= kMembers; ++m) {
      sqlite3_bind_int(member, 1, m);
      // EmailOf returns a temporary string that is gone at the end of this statement, before Step
      // runs. SQLITE_TRANSIENT makes SQLite copy the text in time.
      sqlite3_bind_text(member, 2, EmailOf(m).c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(member);
      sqlite3_bind_int(link, 1, m);
      sqlite3_bind_int(link, 2, GroupOf(m));
      fSql.Step(link);
    }
    sqlite3_stmt* row = fSql.Prepare("INSERT INTO history (date, email, code) VALUES (?, ?, 2005)");
    for (int h = 0; h < kHistory; ++h) {
      sqlite3_bind_double(row, 1, HistoryDate(h));
      sqlite3_bind_text(row, 2, EmailOf(h % kMembers + 1).c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(row);
    }
    // The statements are finalized before COMMIT, which SQLite refuses while a write statement is
    // still pending.
    sqlite3_finalize(member);
    sqlite3_finalize(link);
    sqlite3_finalize(row);
    fSql.Exec("COMMIT");
  }
  int Run() {
    // Uses the same 12 months that the engine's Run passes to ArchiveHistory.
    const double cutoff = MaintenanceCutoff(CurrentDateTime(), 12);
    int archived = 0;
    // The file lies directly in the folder that ArchivedRows scans, and needs the .csv extension
    // to be found there.
    std::FILE* out = std::fopen((fFolder / "history.csv").string().c_str(), "w");
    if (!out) throw std::runtime_error("cannot write the CSV file");
    fSql.Exec("BEGIN");
    // The cutoff is turned into text with six decimals here and again in the DELETE. Both
    // statements compare with the same number, so the rows written are the rows deleted.
    fSql.Query("SELECT date, email, code FROM history WHERE date < " + std::to_string(cutoff) + " ORDER BY date DESC",
               [&](sqlite3_stmt* r) {
                 std::fprintf(out, "\"%f\",\"%s\",\"\",\"%d\"\n", sqlite3_column_double(r, 0),
                              reinterpret_cast<const char*>(sqlite3_column_text(r, 1)), sqlite3_column_int(r, 2));
                 ++archived;
               });
    // Buffered output may fail only when it is flushed on closing, so the result is checked, and
    // that happens before any row is deleted.
    if (std::fclose(out) != 0) throw std::runtime_error("cannot close the CSV file");
    fSql.Exec("DELETE FROM history WHERE date < " + std::to_string(cutoff));
    // One subquery per group, answered through links_groupid; with these rows each group gets
    // 2000. The next statement does the same per member through links_userid and gives 1.
    fSql.Exec("UPDATE groups SET membercount = (SELECT COUNT(*) FROM links WHERE links.groupid = groups.id)");
    fSql.Exec("UPDATE members SET groupmembership = (SELECT COUNT(*) FROM links WHERE links.userid = members.id)");
    fSql.Exec("COMMIT");
    return archived;
  }
  const std::filesystem::path& Folder() const { return fFolder; }

private:
  std::filesystem::path fFolder;
  TSqliteSession fSql;
};

void BM_ArchiveAndRecountBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_maintenance");
  double engineSeconds = 0, sqliteSeconds = 0;
  int engineRows = 0, sqliteRows = 0;
  bool sameArchives = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from an empty folder and new databases, since Run uses up the history
    // rows.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "engine");
    std::filesystem::create_directories(folder / "sqlite");
    TEngineDatabase engine(folder / "engine");
    TSqliteDatabase sqlite(folder / "sqlite");
    state.ResumeTiming();
    using TClock = std::chrono::steady_clock;
    // The reported times come from these clock readings and not from the state's own timer, which
    // could not tell the two sides apart.
    const auto start = TClock::now();
    engineRows = engine.Run();
    const auto middle = TClock::now();
    sqliteRows = sqlite.Run();
    const auto end = TClock::now();
    engineSeconds += std::chrono::duration<double>(middle - start).count();
    sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    state.PauseTiming();
    const std::vector<std::string> engineArchive = ArchivedRows(engine.ArchiveFolder());
    // Compares the archives with each other and also the engine's files with the number of rows
    // its table lost, so a row that was deleted but not written is noticed.
    sameArchives = engineArchive == ArchivedRows(sqlite.Folder()) &&
                   static_cast<int>(engineArchive.size()) == engineRows;
    state.ResumeTiming();
  }
  std::error_code ignored;
  // Both databases were destroyed at the end of the loop body, so their files are closed by now. A
  // failure to delete the folder does not fail the benchmark.
  std::filesystem::remove_all(folder, ignored);
  if (engineRows != sqliteRows || !sameArchives) state.SkipWithError("the two archives differ");
  const double runs = double(state.iterations());
  state.counters["rows_archived"] = engineRows;
  state.counters["engine_ms"] = engineSeconds * 1000 / runs;
  state.counters["sqlite_ms"] = sqliteSeconds * 1000 / runs;
  // Above 1 means that the engine took longer than SQLite.
  state.counters["engine_to_sqlite_ratio"] = engineSeconds / sqliteSeconds;
}

}  // namespace

BENCHMARK(BM_ArchiveAndRecountBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
