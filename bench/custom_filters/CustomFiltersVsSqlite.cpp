// Applies each time-span filter and the star filters of the Other Filters
// view as the filter of a 100,000-member table and counts the members it
// keeps, and counts with the same conditions on SQLite over the same rows
// and indexes (dates there as day numbers). Prints both times and their
// ratio per filter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "dialogs/CustomFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Both tables hold this many rows. DaysBefore computes m * 7919 in an int, which overflows once m
// passes about 271,000, so a larger count needs a wider type there.
constexpr int kMembers = 100000;
// The time-span filters with their date field, and the star filters.
struct TFilterCase {
  int Index;
  const char* Field;  // the compared field; empty for the star filters
  const char* Operator;
};
// The benchmark argument is a position in this array, while Index is the filter number given to
// BuildCustomFilterCondition. Field and Operator serve only the SQLite side, where they are pasted
// into the WHERE text as they stand.
const TFilterCase kCases[] = {
    {2, "RecordDate", ">="},       {3, "RecordDate", "<"},      {25, "AdminSentDate", ">="},
    {26, "AdminSentDate", "<"},    {29, "VacationSince", "<"},  {35, "LastBounce", "<"},
    {38, "LastActivity", ">="},    {39, "LastActivity", "<"},   {45, "UserSentDate", ">="},
    {46, "UserSentDate", "<"},     {54, "LastReminder", ">="},  {55, "LastReminder", "<"},
    {63, "LastClick", ">="},       {64, "LastClick", "<"},      {67, "LastReadReceipt", ">="},
    {68, "LastReadReceipt", "<"},  {76, "ModifyDate", ">="},    {7, "", "<"},
    {8, "", ">="},                 {9, "", ">="},               {10, "", ">="},
};
// A field's position here is also the Field argument of DaysBefore and decides its SQLite
// parameter, so both sides give a member the same dates. A field named in kCases must be listed
// here too, or the SQLite table has no such column.
const char* const kDateFields[] = {"RecordDate",   "AdminSentDate", "VacationSince", "LastBounce",
                                   "LastActivity", "UserSentDate",  "LastReminder",  "LastClick",
                                   "LastReadReceipt", "ModifyDate"};
// The engine keeps these as dates only, compared with a date literal.
bool DateOnly(const char* Field) {
  // The names are compared as std::string because == on two const char* would compare addresses,
  // not text.
  return std::string(Field) == "LastBounce" || std::string(Field) == "LastReadReceipt" ||
         std::string(Field) == "VacationSince";
}
constexpr int kNumber = 3;
constexpr int kUnit = 2;  // months

// A fixed noon instead of the clock: the rows and the filter bounds both come from it, so each
// call agrees with the others and repeated runs count the same members.
TCustomFilterContext Context() {
  TCustomFilterContext c;
  c.Now = EncodeDateTime(QDate(2026, 6, 15), QTime(12, 0));
  return c;
}

// Member m's day count before now of each date field, and its sent count:
// spread over three years so that every bound cuts the table.
double DaysBefore(int m, int Field) { return double((m * 7919 + Field * 104729) % 1100) + 0.25; }
// 31 and 70 share no factor, so any 70 members in a row take each count from 0 to 69 once. Member
// 1 has 31, member 2 has 62 and member 3 has 93 % 70 = 23.
int SentCount(int m) { return (m * 31) % 70; }

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    const TDateTime now = Context().Now;
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      // Now is noon and DaysBefore ends in .25, so the stored times fall at 06:00 and never
      // exactly at noon.
      for (int f = 0; f < int(std::size(kDateFields)); ++f)
        members.FieldByName(kDateFields[f])->SetAsVariant(DateTimeToQDateTime(now - DaysBefore(m, f)));
      members.FieldByName("AdminSentCount")->SetAsInteger(SentCount(m));
      members.Post();
      // Commits in batches of 5,000 rows, so that no single transaction has to hold the whole
      // table. Row 100,000 ends a batch as well, which leaves nothing new for the last commit.
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineMembers() {
    // The data module has to go before the engine it works on. Left to the member's own
    // destruction, it would be released after this body, and so after ShutdownEngine.
    DM.reset();
    ShutdownEngine();
  }
  int Count(int Index) {
    TLORNEXTable& members = *DM->tblMain;
    // The condition is built inside the timed call, so the engine's time includes building and
    // setting the filter as well as counting.
    members.SetFilter(BuildCustomFilterCondition(Index, kNumber, QString(), kUnit, Context()));
    members.SetFiltered(true);
    const int count = members.GetVisibleRecordCount();
    // Switches the filter off again, so the next call starts from the unfiltered table and does
    // the full work once more.
    members.SetFiltered(false);
    return count;
  }

  std::unique_ptr<TdmML> DM;
};

class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    std::string columns = "id INTEGER PRIMARY KEY, email TEXT, adminsentcount INTEGER";
    for (const char* f : kDateFields) columns += std::string(", ") + f + " REAL";
    fSql.Exec("CREATE TABLE members (" + columns + ")");
    // The member table's indexes on the fields the filters read.
    fSql.Exec("CREATE INDEX members_modifydate ON members (ModifyDate)");
    fSql.Exec("CREATE INDEX members_lastreminder ON members (LastReminder)");
    // One transaction for all rows; otherwise SQLite would commit each insert by itself.
    fSql.Exec("BEGIN");
    std::string insert = "INSERT INTO members VALUES (?, ?, ?";
    // Three fixed placeholders and one for each date field, 13 in all, matching the column order
    // of CREATE TABLE.
    for (size_t f = 0; f < std::size(kDateFields); ++f) insert += ", ?";
    sqlite3_stmt* row = fSql.Prepare(insert + ")");
    const TDateTime now = Context().Now;
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      sqlite3_bind_int(row, 1, m);
      // SQLITE_TRANSIENT makes SQLite copy the text, since the binding outlives the string, which
      // is destroyed at the end of each pass.
      sqlite3_bind_text(row, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(row, 3, SentCount(m));
      for (int f = 0; f < int(std::size(kDateFields)); ++f) {
        const double value = now - DaysBefore(m, f);
        // Parameters count from 1 and the first three are taken, so date field f goes to 4 + f.
        // Date-only fields lose their time of day, as the engine keeps them.
        sqlite3_bind_double(row, 4 + f, DateOnly(kDateFields[f]) ? std::floor(value) : value);
      }
      fSql.Step(row);
    }
    sqlite3_finalize(row);
    fSql.Exec("COMMIT");
  }
  // The same condition with the dates as day numbers.
  int Count(const TFilterCase& Case) {
    const TCustomFilterContext c = Context();
    const double span = CustomFilterSpanDate(c.Now, kNumber, kUnit);
    // The star filters also need activity since this bound, which lies GrayStatus months back.
    const double gray = CustomFilterSpanDate(c.Now, c.GrayStatus, 2);
    std::string where;
    if (*Case.Field) {
      // Date-only values are stored as whole days, so the bound is cut to a whole day too. A row
      // from the bound's own day then compares equal: >= keeps it and < drops it.
      const double bound = DateOnly(Case.Field) ? std::floor(span) : span;
      where = std::string(Case.Field) + " " + Case.Operator + " " + std::to_string(bound);
      // These two filters also keep members without a date. Each row here has one, so the count
      // stays the same, but SQLite evaluates the wider condition.
      if (Case.Index == 35 || Case.Index == 55) where = std::string(Case.Field) + " IS NULL OR " + where;
    } else {
      // Filter 7 uses this value as its upper limit, because its operator is <. Filters 8 and 9
      // use it as the lower end of a band whose upper end is added below, and filter 10 has no
      // upper end.
      const int lower = Case.Index == 7 || Case.Index == 8 ? c.StarStatus1Star
                        : Case.Index == 9                  ? c.StarStatus2Star
                                                           : c.StarStatus3Star;
      where = "adminsentcount " + std::string(Case.Operator) + " " + std::to_string(lower);
      if (Case.Index == 8) where += " AND adminsentcount < " + std::to_string(c.StarStatus2Star);
      if (Case.Index == 9) where += " AND adminsentcount < " + std::to_string(c.StarStatus3Star);
      where += " AND LastActivity >= " + std::to_string(gray);
    }
    int count = 0;
    fSql.Query("SELECT COUNT(*) FROM members WHERE " + where, [&](sqlite3_stmt* s) { count = sqlite3_column_int(s, 0); });
    return count;
  }

private:
  TSqliteSession fSql;
};

void BM_CustomFiltersBesideSqlite(benchmark::State& state) {
  const TFilterCase& filter = kCases[state.range(0)];
  const std::filesystem::path folder = MakeBenchFolder("qvt_custom_filters");
  double engineSeconds = 0, sqliteSeconds = 0;
  int engineCount = 0, sqliteCount = 0;
  {
    // This block closes both databases before their folder is removed below.
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
      const auto start = TClock::now();
      engineCount = engine.Count(filter.Index);
      const auto middle = TClock::now();
      sqliteCount = sqlite.Count(filter);
      const auto end = TClock::now();
      engineSeconds += std::chrono::duration<double>(middle - start).count();
      sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // A ratio means something only if both sides answer the same question, so differing counts turn
  // the run into an error.
  if (engineCount != sqliteCount) state.SkipWithError("the two counts differ");
  const double runs = double(state.iterations());
  state.SetLabel("filter " + std::to_string(filter.Index));
  state.counters["members_kept"] = engineCount;
  state.counters["engine_ms"] = engineSeconds * 1000 / runs;
  state.counters["sqlite_ms"] = sqliteSeconds * 1000 / runs;
  state.counters["engine_to_sqlite_ratio"] = engineSeconds / sqliteSeconds;
}

}  // namespace

// DenseRange includes its upper end, hence the - 1: the 21 cases get arguments 0 to 20. Each case
// fills both tables anew, outside the timed loop.
BENCHMARK(BM_CustomFiltersBesideSqlite)->DenseRange(0, int(std::size(kCases)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
