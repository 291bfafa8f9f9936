// Counts 100,000 members by Country (30 values) and by the custom field
// "Plan" (8 values) with the member analysis of the statistics view, and
// filters 5,000 groups with the group list's filters; runs the same GROUP BY
// statements and filters on SQLite over the same rows. Prints both times and
// their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/PairedRuns.h"
#include "foundation/DateRoutines.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberDetail.h"
#include "memberdb/StatsGroupList.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 100000;
constexpr int kGroups = 5000;
const TDateTime kNow = 46174.5;  // 2026-06-01 noon

// Gives "Land 0" to "Land 29", each with 3333 or 3334 members. Plan gives "Plan 0" to "Plan 7"
// with 12,500 members each.
std::string Country(int m) { return "Land " + std::to_string(m % 30); }
std::string Plan(int m) { return "Plan " + std::to_string(m % 8); }
// 37 and 400 have no common factor, so any 400 consecutive groups take each value from 0 to 399
// once, in mixed order: group 10 has 370 members, group 11 has 7.
int GroupCount(int g) { return (g * 37) % 400; }
// Goes back 0 to 699 days from the fixed kNow, so the result does not depend on the day the
// benchmark runs.
TDateTime LastJoin(int g) { return kNow - (g % 700); }

// The engine's side: the constructor creates the custom field first, because the value rows need
// its ID, then fills the members, their values and the groups. Analyse and FilterGroups then query
// that data.
class TEngineList {
public:
  explicit TEngineList(const std::filesystem::path& Folder) : DM(OpenBenchMemberDatabase(Folder)) {
    PlanID = CreateCustomField(*DM, QStringLiteral("Plan"), cftText, QString());
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    TLORNEXTable& values = *DM->tblAssignedCustomFields;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.FieldByName("Country")->SetAsString(QString::fromStdString(Country(m)));
      members.Post();
      values.Append();
      // Reads the Index of the member just posted, which ties the custom value to the right record
      // without assuming how the engine numbers them.
      values.FieldByName("UserID")->SetAsInteger(members.FieldByName("Index")->AsInteger());
      values.FieldByName("FieldID")->SetAsInteger(PlanID);
      values.FieldByName("ValueStr")->SetAsString(QString::fromStdString(Plan(m)));
      values.Post();
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    TLORNEXTable& groups = *DM->tblGroups;
    for (int g = 1; g <= kGroups; ++g) {
      groups.Append();
      groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
      groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
      groups.FieldByName("MemberCount")->SetAsInteger(GroupCount(g));
      groups.FieldByName("LastJoinDate")->SetAsVariant(DateTimeToQDateTime(LastJoin(g)));
      groups.Post();
      if (g % 1000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
    DM->UpdateCachedRecordCounts(false);
  }
  ~TEngineList() {
    // The database object has to be released while the engine is still running, so it is reset
    // before the shutdown.
    DM.reset();
    ShutdownEngine();
  }
  // The items counted by Field; their count.
  int Analyse(const QString& Field, TMemberDetailFieldKind Kind) {
    TMemberDetailQuery q;
    q.FieldName = Field;
    q.Kind = Kind;
    q.CustomFieldID = PlanID;
    q.Type = MemberDetailType(0);
    return int(BuildMemberDetail(*DM, q, Field, kMembers).Bars.size());
  }
  // The groups each filter shows, summed.
  int FilterGroups() {
    int shown = 0;
    TTopGroupLists lists;
    // Each filter gets a new request with all inputs filled in, while the lists object is shared
    // by the three calls. The visible records are counted right after each call, before the next
    // filter replaces the result.
    for (const int filter : {glfPopular, glfActive, glfFindGroup}) {
      TGroupFilterRequest r;
      r.Filter = filter;
      r.SearchText = QStringLiteral("Group 12");
      r.UniqueMembers = kMembers;
      r.Now = kNow;
      FilterGroupList(*DM, r, lists);
      shown += DM->tblGroups_Display->GetVisibleRecordCount();
    }
    return shown;
  }

  std::unique_ptr<TdmML> DM;
  int PlanID = -1;
};

// The SQLite side, with the same values from Country, Plan, GroupCount and LastJoin. It has one
// custom field, stored under the fixed number 1, which Analyse asks for again.
class TSqliteList {
public:
  explicit TSqliteList(const std::filesystem::path& Folder) : fSql((Folder / "list.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, country TEXT)");
    fSql.Exec("CREATE TABLE customvalues (id INTEGER PRIMARY KEY, userid INTEGER, fieldid INTEGER, valuestr TEXT)");
    fSql.Exec("CREATE INDEX customvalues_fieldid ON customvalues (fieldid)");
    // NOCASE agrees with the way LIKE ignores case by default, a condition for SQLite to use
    // groups_name for a prefix pattern.
    fSql.Exec("CREATE TABLE groups (id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, deleted INTEGER, "
              "membercount INTEGER, lastjoin REAL)");
    fSql.Exec("CREATE INDEX groups_name ON groups (name)");
    // The other filter column, lastjoin, has no index, so that filter reads the whole table.
    fSql.Exec("CREATE INDEX groups_membercount ON groups (membercount)");
    fSql.Exec("BEGIN");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members (id, email, country) VALUES (?, ?, ?)");
    sqlite3_stmt* value = fSql.Prepare("INSERT INTO customvalues (userid, fieldid, valuestr) VALUES (?, 1, ?)");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com", country = Country(m), plan = Plan(m);
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 3, country.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(member);
      sqlite3_bind_int(value, 1, m);
      sqlite3_bind_text(value, 2, plan.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(value);
    }
    sqlite3_stmt* group = fSql.Prepare("INSERT INTO groups (id, name, deleted, membercount, lastjoin) VALUES (?, ?, 0, ?, ?)");
    for (int g = 1; g <= kGroups; ++g) {
      const std::string name = "Group " + std::to_string(g);
      sqlite3_bind_int(group, 1, g);
      sqlite3_bind_text(group, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(group, 3, GroupCount(g));
      // Stored as the same floating-point day number the engine side starts from, so the date
      // filter can compare plain numbers.
      sqlite3_bind_double(group, 4, LastJoin(g));
      fSql.Step(group);
    }
    // All three statements are released before COMMIT, so none can still be pending when the
    // transaction ends.
    sqlite3_finalize(member);
    sqlite3_finalize(value);
    sqlite3_finalize(group);
    fSql.Exec("COMMIT");
  }
  // Each result row is one distinct value, so the callback only counts: 30 for the countries, 8
  // for the plans. SQLite still has to group and sort to deliver them.
  int Analyse(bool Custom) {
    int rows = 0;
    fSql.Query(Custom ? "SELECT valuestr, COUNT(*) AS n FROM customvalues WHERE fieldid=1 GROUP BY valuestr ORDER BY n DESC"
                      : "SELECT country, COUNT(*) AS n FROM members GROUP BY country ORDER BY n DESC",
               [&rows](sqlite3_stmt*) { ++rows; });
    return rows;
  }
  int FilterGroups() {
    // The boundary is a twentieth of the members, 5000. The date limit is 46174.5 - 365 = 45809.5,
    // which keeps groups with g % 700 up to 365, 2662 of the 5000.
    const std::string boundary = std::to_string(kMembers / 20), since = std::to_string(kNow - 365);
    int shown = 0;
    // The third condition is wrapped in std::string because the elements of the list must share
    // one type. Its pattern matches Group 12, 120 to 129 and 1200 to 1299, 111 groups; it contains
    // no backslash, so the ESCAPE clause changes nothing here.
    for (const std::string& where :
         {"membercount >= " + boundary, "lastjoin >= " + since, std::string("name LIKE 'Group 12%' ESCAPE '\\'")})
      shown += fSql.Integer("SELECT COUNT(*) FROM groups WHERE (" + where + ") AND deleted = 0");
    return shown;
  }

private:
  TSqliteSession fSql;
};

// Takes the work of each side as a callable that gets its database and returns a count, so the
// three benchmarks differ only in these callables and in the name of the reported count.
template <class TEngineWork, class TSqliteWork>
void Compare(benchmark::State& state, TEngineWork Engine, TSqliteWork Sqlite, const char* Count) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_member_detail");
  TPairedRuns runs;
  {
    // One pair of databases serves all iterations. The block closes both before the folder is
    // deleted, while runs lives on for the report.
    TEngineList engine(folder);
    TSqliteList sqlite(folder);
    for (auto _ : state) runs.Run([&] { return Engine(engine); }, [&] { return Sqlite(sqlite); });
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  runs.Report(state, Count);
}

void BM_MemberDetailByCountry(benchmark::State& state) {
  // The flag of the SQLite call has to agree with the field kind of the engine call: false goes
  // with mdkPlain, true with mdkCustom.
  Compare(state, [](TEngineList& e) { return e.Analyse(QStringLiteral("Country"), mdkPlain); },
          [](TSqliteList& s) { return s.Analyse(false); }, "values");
}
void BM_MemberDetailByCustomField(benchmark::State& state) {
  Compare(state, [](TEngineList& e) { return e.Analyse(QStringLiteral("Plan"), mdkCustom); },
          [](TSqliteList& s) { return s.Analyse(true); }, "values");
}
void BM_GroupListFilters(benchmark::State& state) {
  Compare(state, [](TEngineList& e) { return e.FilterGroups(); }, [](TSqliteList& s) { return s.FilterGroups(); },
          "groups_shown");
}

}  // namespace

BENCHMARK(BM_MemberDetailByCountry)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MemberDetailByCustomField)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupListFilters)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
