// Upgrades a database of 100,000 members from the oldest supported version
// (500): the layout step and then each data step, timed one by one. Beside
// it SQLite runs the same row conversions on tables of the same rows and
// indexes, with the same statements or the same row updates. Prints each
// step's times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/UpgradeDataSteps.h"
#include "memberdb/UpgradeStepTable.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using TClock = std::chrono::steady_clock;

// With QVT_BENCH_MEMBERS unset the run uses 100,000 members. Text that is no number reads as 0 and
// is raised to 1, so the tables never end up without a member.
int Members() {
  const char* count = std::getenv("QVT_BENCH_MEMBERS");
  return count ? std::max(1, std::atoi(count)) : 100000;
}
// Member m goes into group m % 20 + 1, so 100,000 members make 5,000 per group, the figure both
// databases store as the group's member count.
constexpr int kGroups = 20;
constexpr int kHistoryPerMember = 2;
// History codes whose message ID comes from the detail ID, and from a numeric detail.
constexpr int kDetailIDCode = 5006, kDetailCode = 6021;

std::filesystem::path MakeFolder() {
  const char* base = std::getenv("QVT_BENCH_DIR");
  // mkdtemp overwrites the six X characters in this buffer, so the string returned below is the
  // real folder name.
  std::string pattern = std::string(base ? base : "/tmp") + "/qvt_upgrade_XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// Member 1 gets "+44 (0)7700 900001". The sign, brackets and blanks give the mobile step something
// to strip, and both databases take the text from here so that their rows agree.
std::string Mobile(int m) { return "+44 (0)7700 " + std::to_string(900000 + m); }

// Wall time on a steady clock, so a change of the system time does not distort it. An exception
// from Work passes through and no time is returned.
double Seconds(const std::function<void()>& Work) {
  const auto start = TClock::now();
  Work();
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// A database of version 500 in Folder.
void MakeEngineDatabase(const QString& Folder, int MemberCount) {
  // The last argument is true here, where the tables are first made, and false in UpgradeOnEngine,
  // where the same function is timed on the existing ones.
  CreateOrUpgradeTables(Folder, QString(), true, false, false, {}, true);
  TdmML dm;
  dm.SetDatabaseFolder(Folder);
  dm.OpenAllTables();
  dm.BulkOperation = true;
  TLORNEXTable& groups = *dm.tblGroups;
  for (int g = 1; g <= kGroups; ++g) {
    groups.Append();
    groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
    groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
    // Ten of the 20 groups, the even ones, have a welcome message, and five (4, 8, 12, 16 and 20)
    // send reminders. The SQLite groups follow the same two rules, so the steps that select on
    // these fields find equally many rows.
    groups.FieldByName("HasWelcomeMessage")->SetAsBoolean(g % 2 == 0);
    groups.FieldByName("SendReminder")->SetAsInteger(g % 4 == 0 ? 1 : 0);
    groups.FieldByName("MemberCount")->SetAsInteger(MemberCount / kGroups);
    groups.Post();
  }
  // These two moments appear in the SQLite rows as the day numbers 43590.375 and 43831.375, where
  // .375 is 9:00. A change here has to be made there too. The reminder lies after the joining
  // date, as the comparison in the reminder dates step needs.
  const QVariant joined = QDateTime(QDate(2019, 5, 5), QTime(9, 0));
  const QVariant reminded = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
  dm.StartTransaction();
  for (int m = 1; m <= MemberCount; ++m) {
    TLORNEXTable& members = *dm.tblMain;
    members.Append();
    members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
    members.FieldByName("Mobile")->SetAsString(QString::fromStdString(Mobile(m)));
    members.FieldByName("CustomFields")->SetAsString(QStringLiteral("Colour=Blue%1").arg(m % 7));
    members.FieldByName("LastReminder")->SetAsVariant(reminded);
    members.Post();
    TLORNEXTable& links = *dm.tblLinks;
    links.Append();
    links.FieldByName("UserID")->SetAsInteger(m);
    links.FieldByName("GroupID")->SetAsInteger(m % kGroups + 1);
    links.FieldByName("InsertionDate")->SetAsVariant(joined);
    links.Post();
    TLORNEXTable& history = *dm.tblHistory;
    // Each member gets one history row of either code, 200,000 rows for 100,000 members. Both rows
    // hold m as the number and as text, so either way of finding the message ID has a value to
    // work on.
    for (int code : {kDetailIDCode, kDetailCode}) {
      history.Append();
      history.FieldByName("UserID")->SetAsInteger(m);
      history.FieldByName("HistoryCode")->SetAsInteger(code);
      history.FieldByName("DetailID")->SetAsInteger(m);
      history.FieldByName("Detail")->SetAsString(QString::number(m));
      history.Post();
    }
    // A commit after every 5,000 members keeps a single transaction from growing with the member
    // count: 100,000 members make 20 of them. The commit after the loop ends the transaction the
    // last restart opened.
    if (m % 5000 == 0) dm.CommitAndRestartTransaction();
  }
  dm.CommitTransaction();
  TLORNEXTable& stats = *dm.tblStats;
  // One row for each day of 2021, under group -99, which is the group the SQLite statistics step
  // filters on.
  for (int d = 0; d < 365; ++d) {
    stats.Append();
    stats.FieldByName("Date")->SetAsVariant(QDate(2021, 1, 1).addDays(d));
    stats.FieldByName("Group")->SetAsInteger(-99);
    stats.FieldByName("Bounces")->SetAsInteger(1);
    stats.Post();
  }
  // The data module closes its tables first because the loop below asks for exclusive use of two
  // of them.
  dm.CloseAllTables();
  for (const char* file : {"qvt_main.dat", "qvt_task.dat"}) {
    TLORNEXTable table;
    table.SetDatabaseName(Folder);
    table.SetTableName(file);
    table.SetExclusive(true);
    // The current field and index definitions are loaded before the table is altered with 500 as
    // its version. Just these two tables are treated so; the others stay as they were created.
    AssignListTableDefs(*FindListTable(file), true, table.FieldDefs(), table.IndexDefs());
    CreateOrAlterTable(table, 500, QString(), false, 0, false);
  }
}

// Each step's seconds on the engine, by name.
std::map<std::string, double> UpgradeOnEngine(const QString& Folder) {
  // The map sorts by name, so its order is not the order in which the steps ran. The names are
  // also the keys that pair a step with its SQLite time.
  std::map<std::string, double> times;
  TdmML dm;
  dm.BulkOperation = true;
  dm.DBML->SetDirectory(Folder);
  dm.DBML->Open();
  // The layout step runs before the data steps, which then work on the altered tables.
  times["LayoutStep"] = Seconds([&] { CreateOrUpgradeTables(Folder, QString(), true, false, false, {}, false); });
  // The SQLite steps write these same three texts, so a change here needs the same change in
  // TSqliteUpgrade::Upgrade.
  TUpgradeStepContext context{dm, Folder, {"utf-8", "dd mmmm", "d mmm"}};
  for (const TUpgradeDataStep& step : UpgradeStepsFor(500))
    times[step.Name] = Seconds([&] { step.Run(context); });
  return times;
}

// The same tables, rows and indexes on SQLite, and the steps' conversions.
class TSqliteUpgrade {
public:
  // Builds the whole starting state, so that Upgrade times the conversions alone. The file lies in
  // the same folder as the engine's tables, which puts both on one disk and lets one removal clear
  // both.
  TSqliteUpgrade(const std::filesystem::path& Folder, int MemberCount)
      : fSql((Folder / "upgrade.sqlite").string()), fMembers(MemberCount) {
    Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, mobile TEXT, mobileraw TEXT, customfields TEXT, "
         "lastreminder REAL)");
    Exec("CREATE INDEX members_email ON members (email)");
    Exec("CREATE INDEX members_lastreminder ON members (lastreminder)");
    Exec("CREATE TABLE groups (id INTEGER PRIMARY KEY, name TEXT, deleted INTEGER, haswelcome INTEGER, "
         "sendwelcome INTEGER, sendreminder INTEGER, membercount INTEGER, joincount INTEGER)");
    Exec("CREATE TABLE links (id INTEGER PRIMARY KEY, userid INTEGER, groupid INTEGER, insertiondate REAL, "
         "lastreminder REAL, subscribecount INTEGER)");
    Exec("CREATE INDEX links_userid ON links (userid)");
    Exec("CREATE INDEX links_groupid ON links (groupid)");
    Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, userid INTEGER, code INTEGER, detail TEXT, detailid "
         "INTEGER, messageid INTEGER)");
    Exec("CREATE INDEX history_userid ON history (userid)");
    Exec("CREATE INDEX history_code ON history (code)");
    Exec("CREATE INDEX history_detailid ON history (detailid)");
    Exec("CREATE TABLE stats (id INTEGER PRIMARY KEY, day TEXT, grp INTEGER, bounces INTEGER, movement INTEGER, "
         "week INTEGER, month INTEGER, quarter INTEGER, year INTEGER)");
    // This table and the next get no rows, as the engine's database gets none for them here
    // either. The steps' updates of them therefore cost little more than running the statement.
    Exec("CREATE TABLE tasks (id INTEGER PRIMARY KEY, messagetype INTEGER, charset TEXT, sent INTEGER, "
         "sentsuccess INTEGER, dateformat TEXT, currentyear TEXT)");
    Exec("CREATE TABLE sent (id INTEGER PRIMARY KEY, recipientstring TEXT)");
    Exec("CREATE TABLE customfields (id INTEGER PRIMARY KEY, name TEXT UNIQUE)");
    Exec("CREATE TABLE customvalues (id INTEGER PRIMARY KEY, userid INTEGER, fieldid INTEGER, value TEXT)");
    Exec("CREATE INDEX customvalues_user ON customvalues (userid, fieldid)");
    // One transaction spans all the inserts, because SQLite would otherwise commit every row by
    // itself.
    Exec("BEGIN");
    // Group 4 of 100,000 members, for example, becomes (4, 'Group 4', 0, 1, 0, 1, 5000, 0). The
    // zeros for sendwelcome and joincount are what the later steps fill in.
    for (int g = 1; g <= kGroups; ++g)
      Exec("INSERT INTO groups VALUES (" + std::to_string(g) + ", 'Group " + std::to_string(g) + "', 0, " +
           std::to_string(g % 2 == 0) + ", 0, " + std::to_string(g % 4 == 0 ? 1 : 0) + ", " +
           std::to_string(fMembers / kGroups) + ", 0)");
    sqlite3_stmt* member = Prepare("INSERT INTO members VALUES (?, ?, ?, '', ?, 43831.375)");
    // The link's lastreminder and subscribecount stay NULL until the steps set them.
    sqlite3_stmt* link = Prepare("INSERT INTO links (userid, groupid, insertiondate) VALUES (?, ?, 43590.375)");
    sqlite3_stmt* history = Prepare("INSERT INTO history (userid, code, detail, detailid) VALUES (?, ?, ?, ?)");
    for (int m = 1; m <= fMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com", mobile = Mobile(m);
      const std::string custom = "Colour=Blue" + std::to_string(m % 7);
      sqlite3_bind_int(member, 1, m);
      // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on how long
      // the local string lives.
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 3, mobile.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 4, custom.c_str(), -1, SQLITE_TRANSIENT);
      Step(member);
      sqlite3_bind_int(link, 1, m);
      sqlite3_bind_int(link, 2, m % kGroups + 1);
      Step(link);
      for (int code : {kDetailIDCode, kDetailCode}) {
        const std::string detail = std::to_string(m);
        sqlite3_bind_int(history, 1, m);
        sqlite3_bind_int(history, 2, code);
        sqlite3_bind_text(history, 3, detail.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(history, 4, m);
        Step(history);
      }
    }
    // The offsets run from +0 to +364 days, which is 2021-01-01 to 2021-12-31 as on the engine.
    for (int d = 0; d < 365; ++d) Exec("INSERT INTO stats (day, grp, bounces) VALUES (date('2021-01-01', '+" +
                                       std::to_string(d) + " days'), -99, 1)");
    for (sqlite3_stmt* s : {member, link, history}) sqlite3_finalize(s);
    Exec("COMMIT");
  }

  // Each step's seconds, by the engine's step names.
  std::map<std::string, double> Upgrade() {
    // A key must equal the engine's step name, or that step gets no ratio and its SQLite time is
    // left out of the total. Statements run directly commit one by one, while EachRow wraps its
    // updates in a transaction of its own.
    std::map<std::string, double> times;
    times["Version600Step"] = Seconds([&] {
      Exec("UPDATE sent SET recipientstring=''");
      Exec("UPDATE links SET subscribecount=1");
      Exec("UPDATE tasks SET messagetype=0");
      Exec("UPDATE tasks SET charset='utf-8'");
      Exec("UPDATE tasks SET sentsuccess=sent");
      // Worked for 2021-02-15: week 202107 (weeks start on Monday, and days before the first
      // Monday count as week 0), month 202102, year 2021 and quarter 202101, from (2 + 2) / 3 = 1
      // in whole numbers.
      EachRow("SELECT id, day FROM stats",
              "UPDATE stats SET week=CAST(strftime('%Y', ?2) AS INTEGER)*100+CAST(strftime('%W', ?2) AS INTEGER), "
              "month=CAST(strftime('%Y%m', ?2) AS INTEGER), year=CAST(strftime('%Y', ?2) AS INTEGER), "
              "quarter=CAST(strftime('%Y', ?2) AS INTEGER)*100+(CAST(strftime('%m', ?2) AS INTEGER)+2)/3 WHERE id=?1");
    });
    times["MobileFieldsStep"] = Seconds([&] {
      // "+44 (0)7700 900001" gives the raw number "4407700900001". Taking the last 15 characters
      // leaves it whole, since it is shorter than that.
      EachRow("SELECT id, mobile FROM members WHERE trim(mobile)<>''", "UPDATE members SET mobile=?2, mobileraw="
              "substr(replace(replace(replace(replace(replace(?2,'+',''),' ',''),'(',''),')',''),'-',''), -15) WHERE id=?1");
    });
    times["GroupMessagesStep"] = Seconds([&] {
      EachRow("SELECT id, haswelcome FROM groups WHERE haswelcome<>0", "UPDATE groups SET sendwelcome=1 WHERE id=?1");
    });
    times["CustomFieldsStep"] = Seconds([&] {
      // The UNIQUE name turns this into a no-op when the field exists already. Then "Colour=Blue3"
      // gives the value "Blue3", one inserted row per member.
      Exec("INSERT OR IGNORE INTO customfields (name) VALUES ('Colour')");
      EachRow("SELECT id, substr(customfields, instr(customfields, '=')+1) FROM members WHERE customfields<>''",
              "INSERT INTO customvalues (userid, fieldid, value) VALUES (?1, (SELECT id FROM customfields WHERE "
              "name='Colour'), ?2)");
    });
    times["LastReminderStep"] = Seconds([&] {
      // The 0 merely fills the second column EachRow expects. This update has no ?2, so binding it
      // is refused and the refusal has no effect on the row.
      EachRow("SELECT id, 0 FROM members", "UPDATE members SET lastreminder=julianday('now') WHERE id=?1");
    });
    times["DateFormatStep"] = Seconds([&] {
      Exec("UPDATE tasks SET dateformat='dd mmmm'");
      Exec("UPDATE tasks SET currentyear='d mmm'");
    });
    times["StatisticsStep"] = Seconds([&] {
      Exec("UPDATE stats SET bounces=0 WHERE grp=-99");
      Exec("UPDATE stats SET movement=0 WHERE grp=-99");
    });
    // Runs after LastReminderStep because it reads the member dates that step wrote. Every link
    // first gets its joining date; then links in reminding groups take the member's date if it is
    // later. Member 3, in group 4, qualifies, while member 4, in group 5, keeps the joining date.
    times["ReminderDatesStep"] = Seconds([&] {
      Exec("UPDATE groups SET joincount=membercount");
      Exec("UPDATE links SET lastreminder=insertiondate");
      std::string ids;
      Query("SELECT id FROM groups WHERE deleted=0 AND sendreminder=1",
            [&](sqlite3_stmt* row) { ids += (ids.empty() ? "" : ",") + std::to_string(sqlite3_column_int(row, 0)); });
      // With no reminding group there is nothing to raise, and the update is left out.
      if (!ids.empty())
        Exec("UPDATE links AS l2 SET lastreminder=m2.lastreminder FROM members AS m2 WHERE l2.userid=m2.id AND "
             "l2.groupid IN (" + ids + ") AND m2.lastreminder > l2.lastreminder");
    });
    times["MessageIDStep"] = Seconds([&] {
      // Code 5006 is in this list and 6021 in the next, so half the history rows change in one
      // statement and the other half row by row. The cast turns text without a leading number into
      // 0, which the condition then drops.
      Exec("UPDATE history SET messageid=detailid WHERE code IN (5006,5007,6014,6013,6000,6003,6016,6017,6005,6015,"
           "6018,6019)");
      EachRow("SELECT id, detail FROM history WHERE code IN (6021,6022,6023,6020,6002,8004,8005,8000,8003) AND "
              "CAST(detail AS INTEGER) > 0",
              "UPDATE history SET messageid=CAST(?2 AS INTEGER) WHERE id=?1");
    });
    return times;
  }

private:
  void Exec(const std::string& Sql) { fSql.Exec(Sql); }
  sqlite3_stmt* Prepare(const std::string& Sql) { return fSql.Prepare(Sql); }
  void Step(sqlite3_stmt* Statement) { fSql.Step(Statement); }
  void Query(const std::string& Sql, const std::function<void(sqlite3_stmt*)>& Row) { fSql.Query(Sql, Row); }
  // One row update per row of Select (its first column the row's id, its
  // second the value), as the engine's steps post one row at a time.
  void EachRow(const std::string& Select, const std::string& Update) {
    // All rows are collected before the first update, so the select is finished by the time its
    // table changes. Values travel as text whatever their column type, and NULL becomes an empty
    // string.
    std::vector<std::pair<sqlite3_int64, std::string>> rows;
    Query(Select, [&](sqlite3_stmt* row) {
      const unsigned char* text = sqlite3_column_text(row, 1);
      rows.emplace_back(sqlite3_column_int64(row, 0), text ? reinterpret_cast<const char*>(text) : "");
    });
    Exec("BEGIN");
    sqlite3_stmt* update = Prepare(Update);
    for (const auto& [id, value] : rows) {
      sqlite3_bind_int64(update, 1, id);
      sqlite3_bind_text(update, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      Step(update);
    }
    sqlite3_finalize(update);
    Exec("COMMIT");
  }

  TSqliteSession fSql;
  int fMembers;
};

// The benchmark's own time covers just the engine's upgrade. Building both databases, the SQLite
// steps and the clearing up happen while timing is paused, and the SQLite times reach the report
// as counters.
void BM_UpgradeFromVersion500BesideSqlite(benchmark::State& state) {
  const int members = Members();
  std::map<std::string, double> engine, sqlite;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = MakeFolder();
    const QString path = QString::fromStdString(folder.string()) + QLatin1Char('/');
    // The engine is set up inside the loop because each iteration ends by shutting it down.
    GetEngine();
    TdmML::SetUpEngine();
    MakeEngineDatabase(path, members);
    TSqliteUpgrade other(folder, members);
    state.ResumeTiming();
    try {
      // If a step throws, nothing is assigned and the times of the steps already done are lost
      // with it.
      engine = UpgradeOnEngine(path);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
    state.PauseTiming();
    sqlite = other.Upgrade();
    ShutdownEngine();
    std::error_code ignored;
    // A folder that cannot be removed does not fail the run, since the error is dropped.
    std::filesystem::remove_all(folder, ignored);
    state.ResumeTiming();
  }
  double engineTotal = 0, sqliteTotal = 0;
  for (const auto& [step, seconds] : engine) {
    engineTotal += seconds;
    state.counters[step + "_ms"] = seconds * 1000;
    // LayoutStep has no SQLite counterpart: it counts in the engine's total but gets no ratio of
    // its own. The test also keeps the lookup below from adding an empty entry to the map.
    if (!sqlite.count(step)) continue;
    sqliteTotal += sqlite[step];
    state.counters[step + "_sqlite_ms"] = sqlite[step] * 1000;
    // The lower bound of a nanosecond avoids dividing by zero.
    state.counters[step + "_ratio"] = seconds / std::max(sqlite[step], 1e-9);
  }
  state.counters["members"] = members;
  state.counters["engine_ms"] = engineTotal * 1000;
  state.counters["sqlite_ms"] = sqliteTotal * 1000;
  state.counters["engine_to_sqlite_ratio"] = engineTotal / std::max(sqliteTotal, 1e-9);
}

}  // namespace

// One iteration is fixed because each one builds and upgrades a whole database; with more, the
// counters would show the last one's times.
BENCHMARK(BM_UpgradeFromVersion500BesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The steps' error boxes have nobody to answer them.
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    std::cerr << text.toStdString() << "\n";
    // Returning an answer at once lets a step that reports an error go on without waiting for a
    // user.
    return TMessageAnswer::OK;
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
