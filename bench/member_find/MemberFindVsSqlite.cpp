// Among 100,000 members, FindMember's partial searches (a middle part of an
// address, which the prefix lookup misses and the OCCURS statement finds,
// and a name part over several fields) and the picker's "Check All"
// (SetRowsChecked over every row), beside SQLite running the same LIKE
// queries and reading the same entries from the same rows. Prints both
// times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "dialogs/MemberFind.h"
#include "dialogs/MembersPicker.h"
#include "foundation/UserMessages.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Loads the same members into the engine's database and into a SQLite file in one folder, then
// times three look-ups on each side in turn. Both loaders take their rows from Email and Name, so
// row m is equal on the two sides and the results can be compared after the loop. The benchmark
// function owns both stores in an inner block, which closes them before the folder is removed. A
// difference in a found address or in the number of entries marks the run as failed.
constexpr int kMembers = 100000;
// The member the searches look for sits near the end of the table.
constexpr int kSought = 97531;
std::string Email(int m) { return "member" + std::to_string(m) + "@domain" + std::to_string(m % 50) + ".example.com"; }
// Every tenth member has an empty name, so the check-all step meets entries with and without one.
// 97531 % 10 is 1, so the sought member does have a name to find.
std::string Name(int m) { return m % 10 == 0 ? std::string() : "Person " + std::to_string(m) + " Surname"; }
// The leading "r" and the "@" enclose the whole number, so only member 97531 matches. It must stay
// in step with kSought and Email.
const std::string kMiddle = "r97531@dom";  // a middle part of the sought address
// Matches "Person 97531 Surname" only when case is ignored, because the name has a capital S. The
// spaces around the number keep other members out.
const std::string kNamePart = "son 97531 sur";

using TClock = std::chrono::steady_clock;
double Seconds(TClock::time_point From, TClock::time_point To) {
  return std::chrono::duration<double>(To - From).count();
}

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QString::fromStdString(Email(m)));
      members.FieldByName("FullName")->SetAsString(QString::fromStdString(Name(m)));
      members.Post();
      // Splits the load into transactions of 5,000 rows. The last split falls on row 100,000
      // itself, so the final commit closes a transaction without new rows.
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineMembers() {
    // Released by hand because a member is otherwise destroyed after the destructor's body, which
    // would be after ShutdownEngine.
    DM.reset();
    ShutdownEngine();
  }
  // The found member's address, '' when none.
  std::string Find(const QList<TMemberFindPair>& Pairs, bool AnyField) {
    // A hit is read from the table's current record, so the address must be fetched before
    // anything else moves tblMain. An empty result cannot pass for a hit, since no member has an
    // empty address.
    if (!FindMember(*DM, Pairs, TMemberFindOptions{false, false, AnyField})) return std::string();
    return DM->tblMain->FieldByName("Email")->AsString().toStdString();
  }
  int CheckAll() {
    // The picker lives for one call, so building, opening and destroying it all count in the
    // measured time.
    TMembersPicker picker(*DM, false, true);
    picker.Open();
    picker.SetRowsChecked(true, true, {});
    return picker.Selection.Count();
  }

  std::unique_ptr<TdmML> DM;
};

class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, fullname TEXT, lastname TEXT)");
    // A LIKE pattern that begins with % cannot seek in this index, so the searches below have to
    // scan.
    fSql.Exec("CREATE INDEX members_email ON members (email COLLATE NOCASE)");
    fSql.Exec("BEGIN");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members VALUES (?, ?, ?, '')");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = Email(m), name = Name(m);
      sqlite3_bind_int(member, 1, m);
      // SQLITE_TRANSIENT makes SQLite copy the text, and -1 makes it read up to the terminating
      // zero.
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(member);
    }
    sqlite3_finalize(member);
    fSql.Exec("COMMIT");
  }
  std::string FindMiddle() {
    // The text goes into the statement as it is, so kMiddle must hold no quote, % or _. LIKE
    // ignores the case of ASCII letters by default.
    return First("SELECT email FROM members WHERE email LIKE '%" + kMiddle + "%' LIMIT 1");
  }
  std::string FindName() {
    // The three OR terms correspond to the engine's search with AnyField set. The last name is ''
    // in each row, so that term is evaluated but never matches.
    return First("SELECT email FROM members WHERE email LIKE '%" + kNamePart + "%' OR fullname LIKE '%" + kNamePart +
                 "%' OR lastname LIKE '%" + kNamePart + "%' LIMIT 1");
  }
  // The picker's entries, read and kept as a sorted set ignoring case.
  int CheckAll() {
    std::set<std::string> entries;
    fSql.Query("SELECT CASE WHEN fullname='' THEN email ELSE fullname || ' <' || email || '>' END FROM members",
               [&entries](sqlite3_stmt* Row) {
                 std::string entry(reinterpret_cast<const char*>(sqlite3_column_text(Row, 0)));
                 // Lower-casing the key makes the set ignore case. The cast matters because
                 // tolower is undefined for negative char values.
                 for (char& c : entry) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                 entries.insert(std::move(entry));
               });
    return static_cast<int>(entries.size());
  }

private:
  std::string First(const std::string& Sql) {
    std::string email;
    // Each row overwrites the last one, so callers limit the query to one row. Without a row the
    // result stays empty.
    fSql.Query(Sql, [&email](sqlite3_stmt* Row) { email = reinterpret_cast<const char*>(sqlite3_column_text(Row, 0)); });
    return email;
  }
  TSqliteSession fSql;
};

void BM_MemberFindBesideSqlite(benchmark::State& state) {
  // Answers messages with OK, so none waits for a person during the run.
  SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::OK; });
  const std::filesystem::path folder = MakeBenchFolder("qvt_member_find");
  // Index 0 is the middle search, 1 the name search and 2 the check-all, the order of the names
  // array below.
  double engine[3] = {0, 0, 0}, sqlite[3] = {0, 0, 0};
  std::string engineFound[2], sqliteFound[2];
  int engineEntries = 0, sqliteEntries = 0;
  {
    TEngineMembers e(folder);
    TSqliteMembers s(folder);
    for (auto _ : state) {
      // Each time stamp ends one step and starts the next. The results are overwritten in each
      // iteration, so the check after the loop sees those of the last one.
      auto t0 = TClock::now();
      engineFound[0] = e.Find({{"Email", QString::fromStdString(kMiddle)}}, false);
      auto t1 = TClock::now();
      const QString name = QString::fromStdString(kNamePart);
      engineFound[1] = e.Find({{"Email", name}, {"FullName", name}, {"LastName", name}}, true);
      auto t2 = TClock::now();
      engineEntries = e.CheckAll();
      auto t3 = TClock::now();
      sqliteFound[0] = s.FindMiddle();
      auto t4 = TClock::now();
      sqliteFound[1] = s.FindName();
      auto t5 = TClock::now();
      sqliteEntries = s.CheckAll();
      auto t6 = TClock::now();
      engine[0] += Seconds(t0, t1);
      engine[1] += Seconds(t1, t2);
      engine[2] += Seconds(t2, t3);
      sqlite[0] += Seconds(t3, t4);
      sqlite[1] += Seconds(t4, t5);
      sqlite[2] += Seconds(t5, t6);
    }
  }
  SetUserMessageHook({});
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, and the result is dropped.
  std::filesystem::remove_all(folder, ignored);
  const std::string sought = Email(kSought);
  if (engineFound[0] != sought || engineFound[1] != sought || sqliteFound[0] != sought || sqliteFound[1] != sought ||
      engineEntries != sqliteEntries) {
    std::fprintf(stderr, "engine %s/%s/%d, SQLite %s/%s/%d\n", engineFound[0].c_str(), engineFound[1].c_str(),
                 engineEntries, sqliteFound[0].c_str(), sqliteFound[1].c_str(), sqliteEntries);
    state.SkipWithError("the results differ");
  }
  const double runs = double(state.iterations());
  const char* names[3] = {"middle", "name", "check_all"};
  for (int i = 0; i < 3; ++i) {
    // Turns summed seconds into mean milliseconds: 0.6 s over 3 runs gives 200. A ratio above 1
    // means that the engine took longer.
    state.counters[std::string(names[i]) + "_engine_ms"] = engine[i] * 1000 / runs;
    state.counters[std::string(names[i]) + "_sqlite_ms"] = sqlite[i] * 1000 / runs;
    state.counters[std::string(names[i]) + "_ratio"] = engine[i] / sqlite[i];
  }
  state.counters["entries"] = engineEntries;
}

}  // namespace

BENCHMARK(BM_MemberFindBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
