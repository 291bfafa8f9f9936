// Fills a send list from 100,000 members (QVT_BENCH_MEMBERS for another
// count) with the sending tasks' fill: every exclusion checked (removed and
// blocked addresses, a never-send domain, an exclusion list, members on
// vacation), duplicates refused by the unique case-insensitive address
// index, the members' sending counters and history written, a commit every
// 10,000 members. SQLite does the same fill over the same rows: the same
// look-ups through indexes, the same unique case-insensitive index, the same
// member update and history row, and a commit at the same interval. Prints
// the rows per second of both and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchMemberDatabase.h"
#include "foundation/DateRoutines.h"
#include "foundation/ListOptions.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListFills.h"
#include "tasks/SendListTable.h"
#include "tasks/TaskServices.h"

namespace {

// Fills one send list through the engine's own task code and one through hand-written SQLite
// statements that apply the same exclusions, then compares the row counts and speeds. KindOf and
// EmailOf decide from the member number alone what each member is, so both constructors prepare
// equal members, removed and blocked addresses and exclusion lists. Only the two Fill methods are
// timed. The engine's side reads its settings from two service objects that are installed globally
// while TEngineFill lives. This interval applies to both fills and also to loading the engine's
// members.
constexpr int kCommitInterval = 10000;
// Goes into the engine's fill options, and on the SQLite side into the member's adminsentmsgid and
// the history row's detailid.
constexpr int kSendingLogID = 1;

// atoi gives 0 for text that is no number, so such a value, zero or a negative one falls back to
// 100,000. The variable is read anew in each call and must stay the same during a run, or the two
// stores would differ in size.
int MemberCount() {
  const char* count = std::getenv("QVT_BENCH_MEMBERS");
  return count && std::atoi(count) > 0 ? std::atoi(count) : 100000;
}

// The shares of a realistic list: of every 100 members, 2 unsubscribed
// earlier (removed list), 1 blocked, 1 at a never-send domain, 1 in the
// exclusion list, 3 on vacation, 2 a second row of another member's address
// in other letter case.
enum TMemberKind { mkPlain, mkRemoved, mkBlocked, mkNeverSend, mkListed, mkVacation, mkDuplicate };
// The pattern repeats every 100 members: 8 are excluded, 2 are duplicates and 90 are plain, so
// 100,000 members should give a list of 90,000 rows.
TMemberKind KindOf(int m) {
  switch (m % 100) {
    case 3: case 53: return mkRemoved;
    case 7: return mkBlocked;
    case 11: return mkNeverSend;
    case 13: return mkListed;
    case 17: case 47: case 77: return mkVacation;
    case 19: case 69: return mkDuplicate;
    default: return mkPlain;
  }
}
std::string EmailOf(int m) {
  switch (KindOf(m)) {
    case mkNeverSend: return "member" + std::to_string(m) + "@never.example";
    case mkDuplicate: return "MEMBER" + std::to_string(m - 1) + "@EXAMPLE.COM";
    default: return "member" + std::to_string(m) + "@example.com";
  }
}
// Must equal the domain written out in EmailOf and stay in lower case, since Excluded compares it
// with a lower-cased domain.
const char* const kNeverSendDomain = "never.example";

class TBenchTaskServices : public TTaskServices {
public:
  QString NeverSendDomainsList() const override { return QStringLiteral("*@") + kNeverSendDomain; }
};

// Former unsubscribers are blocked from every group.
class TBenchHistoryServices : public THistoryServices {
public:
  TBenchHistoryServices() { fOptions.UnsubscriberBlocking = 2; }
  // Returns a reference into this object, which is valid only while the object lives.
  const TBlockingOptions& BlockingOptions() const override { return fOptions; }

private:
  TBlockingOptions fOptions;
};

class TEngineFill {
public:
  explicit TEngineFill(const std::filesystem::path& Folder) {
    // Both services are in place before the database is opened. They are registered as plain
    // pointers to members of this object, so the destructor has to withdraw them.
    SetTaskServices(&fServices);
    SetHistoryServices(&fHistory);
    DM = OpenBenchMemberDatabase(Folder);
    const int members = MemberCount();
    // One time stamp serves all removed and blocked rows.
    const QDateTime now = QDateTime::currentDateTime();
    DM->StartTransaction();
    for (int m = 1; m <= members; ++m) {
      const QString email = QString::fromStdString(EmailOf(m));
      TLORNEXTable& t = *DM->tblMain;
      t.Append();
      t.FieldByName("Email")->SetAsString(email);
      t.FieldByName("FullName")->SetAsString(QStringLiteral("Member %1").arg(m));
      // Vacation is a flag on the member itself, while the kinds below need an entry in another
      // table or in the exclusion list.
      t.FieldByName("Vacation")->SetAsBoolean(KindOf(m) == mkVacation);
      t.Post();
      if (KindOf(m) == mkRemoved) {
        TLORNEXTable& r = *DM->tblRemoved;
        r.Append();
        r.FieldByName("Date")->SetAsVariant(now);
        r.FieldByName("Email")->SetAsString(email);
        // The values -1 and false here correspond to the -1 and 0 in SQLite's removed rows.
        r.FieldByName("WasInGroup")->SetAsInteger(-1);
        r.FieldByName("WasBounce")->SetAsBoolean(false);
        r.Post();
      } else if (KindOf(m) == mkBlocked) {
        TLORNEXTable& b = *DM->tblBlockedAddresses;
        b.Append();
        b.FieldByName("Date")->SetAsVariant(now);
        b.FieldByName("HitDate")->SetAsVariant(now);
        b.FieldByName("Email")->SetAsString(email);
        b.Post();
      } else if (KindOf(m) == mkListed) {
        // The exclusion list is held in memory in the fill options; fListed is its counterpart on
        // the SQLite side.
        fOptions.Exclusions.ExclusionList << email;
      }
      if (m % kCommitInterval == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
    fOptions.SendingLogID = kSendingLogID;
    fOptions.CommitInterval = kCommitInterval;
    // The list must exist before Fill, which passes the same 1. An empty result means there is no
    // table to fill, so the program stops.
    if (CreateOrLoadSendMailTable(*DM, 1, QString(), true).isEmpty()) std::abort();
  }
  ~TEngineFill() {
    // DM is declared before the services and would by default be destroyed after them. Resetting
    // it first lets it close while the engine and both services still exist; the global pointers
    // are cleared last.
    DM.reset();
    ShutdownEngine();
    SetTaskServices(nullptr);
    SetHistoryServices(nullptr);
  }
  // The rows of the list.
  int Fill() {
    // A fill that fails ends the program, so a partly filled list is never reported as a result.
    if (!AddToSendListFromMainTable(*DM, 1, fOptions)) std::abort();
    return GetSendListTable(*DM, 1).GetPhysicalRecordCount();
  }

  std::unique_ptr<TdmML> DM;

private:
  TBenchTaskServices fServices;
  TBenchHistoryServices fHistory;
  TSendListFillOptions fOptions;
};

class TSqliteFill {
public:
  explicit TSqliteFill(const std::filesystem::path& Folder) : fSql((Folder / "send_list.sqlite").string()) {
    // The member insert below leaves out adminsentcount, so its default of 0 matters: adding 1 to
    // NULL would give NULL.
    Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, fullname TEXT, vacation INTEGER, "
         "newuser INTEGER, adminsentcount INTEGER DEFAULT 0, adminsentdate REAL, adminsentmsgid INTEGER)");
    Exec("CREATE TABLE removed (id INTEGER PRIMARY KEY, email TEXT, wasingroup INTEGER, wasbounce INTEGER)");
    Exec("CREATE INDEX removed_email ON removed (email COLLATE NOCASE)");
    Exec("CREATE TABLE blocked (id INTEGER PRIMARY KEY, email TEXT)");
    Exec("CREATE UNIQUE INDEX blocked_email ON blocked (email COLLATE NOCASE)");
    Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, userid INTEGER, code INTEGER, date REAL, detailid INTEGER)");
    Exec("CREATE INDEX history_userid ON history (userid)");
    Exec("CREATE TABLE sendlist (id INTEGER PRIMARY KEY, email TEXT, fullname TEXT, personalized TEXT, "
         "sendstatus INTEGER, batchid INTEGER, userid INTEGER, date REAL)");
    Exec("CREATE UNIQUE INDEX sendlist_email ON sendlist (email COLLATE NOCASE)");
    // No condition in this class searches by these three columns; the indexes add their upkeep to
    // each inserted row.
    Exec("CREATE INDEX sendlist_batchid ON sendlist (batchid)");
    Exec("CREATE INDEX sendlist_sendstatus ON sendlist (sendstatus)");
    Exec("CREATE INDEX sendlist_userid ON sendlist (userid)");
    // One transaction spans the whole load; without it each insert would be committed on its own.
    Exec("BEGIN");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members (id, email, fullname, vacation) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* removed = fSql.Prepare("INSERT INTO removed (email, wasingroup, wasbounce) VALUES (?, -1, 0)");
    sqlite3_stmt* blocked = fSql.Prepare("INSERT INTO blocked (email) VALUES (?)");
    for (int m = 1, members = MemberCount(); m <= members; ++m) {
      const std::string email = EmailOf(m), name = "Member " + std::to_string(m);
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(member, 4, KindOf(m) == mkVacation);
      fSql.Step(member);
      if (KindOf(m) == mkRemoved) Bind(removed, email);
      if (KindOf(m) == mkBlocked) Bind(blocked, email);
      // The set compares exact bytes, so addresses are stored in lower case and Excluded looks
      // them up in lower case.
      if (KindOf(m) == mkListed) fListed.insert(Lower(email));
    }
    sqlite3_finalize(member);
    sqlite3_finalize(removed);
    sqlite3_finalize(blocked);
    Exec("COMMIT");
  }

  int Fill() {
    // Runs before BEGIN and so commits by itself. It empties the list, so each call counts only
    // its own rows.
    Exec("DELETE FROM sendlist");
    sqlite3_stmt* isRemoved = fSql.Prepare("SELECT 1 FROM removed WHERE email = ? COLLATE NOCASE LIMIT 1");
    sqlite3_stmt* isBlocked = fSql.Prepare("SELECT 1 FROM blocked WHERE email = ? COLLATE NOCASE LIMIT 1");
    // OR IGNORE skips a row that violates the unique address index instead of failing the
    // statement.
    sqlite3_stmt* insert = fSql.Prepare(
        "INSERT OR IGNORE INTO sendlist (email, fullname, sendstatus, batchid, userid) VALUES (?, ?, 0, 0, ?)");
    sqlite3_stmt* counted = fSql.Prepare(
        "UPDATE members SET newuser=0, adminsentcount=adminsentcount+1, adminsentdate=?, adminsentmsgid=? "
        "WHERE id=?");
    sqlite3_stmt* history = fSql.Prepare("INSERT INTO history (userid, code, date, detailid) VALUES (?, 6005, ?, ?)");
    // Reading by id brings member 18 before member 19, so the first spelling of an address is the
    // one that is kept. The updates in the loop don't change id and therefore don't disturb the
    // order of the scan.
    sqlite3_stmt* members = fSql.Prepare("SELECT id, email, fullname, vacation FROM members ORDER BY id");
    Exec("BEGIN");
    int processed = 0, rc;
    while ((rc = sqlite3_step(members)) == SQLITE_ROW) {
      // Counts members read, including the excluded ones, so the commit interval doesn't depend on
      // how many are added.
      ++processed;
      const int id = sqlite3_column_int(members, 0);
      const std::string email = Text(members, 1), name = Text(members, 2);
      const bool vacation = sqlite3_column_int(members, 3) != 0;
      if (!Excluded(email, vacation, isRemoved, isBlocked)) {
        sqlite3_bind_text(insert, 1, email.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, id);
        fSql.Step(insert);
        // Is 1 for an inserted row and 0 for an ignored duplicate, so a duplicate gets neither a
        // counter nor a history row. It must be read before the next write on this connection,
        // which replaces the value.
        if (sqlite3_changes(fDbOf(insert)) == 1) {
          // The same moment goes into the member's row and the history row.
          const double now = CurrentDateTime();
          sqlite3_bind_double(counted, 1, now);
          sqlite3_bind_int(counted, 2, kSendingLogID);
          sqlite3_bind_int(counted, 3, id);
          fSql.Step(counted);
          sqlite3_bind_int(history, 1, id);
          sqlite3_bind_double(history, 2, now);
          sqlite3_bind_int(history, 3, kSendingLogID);
          fSql.Step(history);
        }
      }
      // SQLite lets the open SELECT continue across a COMMIT. The BEGIN straight after it means
      // that a transaction is open at the final COMMIT even when the last member falls on the
      // interval.
      if (processed % kCommitInterval == 0) {
        Exec("COMMIT");
        Exec("BEGIN");
      }
    }
    Exec("COMMIT");
    // Finalizing also ends statements that were not reset. They are prepared anew in each call, so
    // preparing them counts in the measured time.
    for (sqlite3_stmt* s : {isRemoved, isBlocked, insert, counted, history, members}) sqlite3_finalize(s);
    int rows = 0;
    fSql.Query("SELECT COUNT(*) FROM sendlist", [&rows](sqlite3_stmt* row) { rows = sqlite3_column_int(row, 0); });
    return rows;
  }

private:
  static sqlite3* fDbOf(sqlite3_stmt* Statement) { return sqlite3_db_handle(Statement); }
  static std::string Text(sqlite3_stmt* Row, int Column) {
    const unsigned char* text = sqlite3_column_text(Row, Column);
    // sqlite3_column_text returns a null pointer for NULL, from which a std::string must not be
    // built; such a column becomes an empty string.
    return text ? reinterpret_cast<const char*>(text) : std::string();
  }
  static std::string Lower(std::string S) {
    // The cast keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
    return S;
  }
  bool Found(sqlite3_stmt* Query, const std::string& Value) {
    sqlite3_bind_text(Query, 1, Value.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(Query) == SQLITE_ROW;
    // Without the reset, the next bind on this statement would be refused. The answer is therefore
    // stored first.
    sqlite3_reset(Query);
    return found;
  }
  // The rules of the engine's fill in its order: the exclusion list, the
  // removed list, the blocked list (address, then domain), the never-send
  // domain, vacation.
  bool Excluded(const std::string& Email, bool Vacation, sqlite3_stmt* IsRemoved, sqlite3_stmt* IsBlocked) {
    if (Email.empty()) return true;
    const std::string lower = Lower(Email);
    const std::string::size_type at = lower.find('@');
    // An address without an @ gets an empty domain, and its pattern is then just "*@".
    const std::string domain = at == std::string::npos ? std::string() : lower.substr(at + 1);
    if (fListed.count(lower) || fListed.count("*@" + domain)) return true;
    // The address is passed in its own letter case, as the NOCASE comparison in the query ignores
    // it.
    if (Found(IsRemoved, Email) || Found(IsRemoved, "*@" + domain)) return true;
    if (Found(IsBlocked, Email) || Found(IsBlocked, "*@" + domain)) return true;
    if (domain == kNeverSendDomain) return true;
    return Vacation;
  }
  void Bind(sqlite3_stmt* Insert, const std::string& Email) {
    sqlite3_bind_text(Insert, 1, Email.c_str(), -1, SQLITE_TRANSIENT);
    fSql.Step(Insert);
  }
  void Exec(const std::string& Sql) { fSql.Exec(Sql); }

  TSqliteSession fSql;
  std::set<std::string> fListed;
};

void BM_SendListFillBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_send_list");
  double engineSeconds = 0, sqliteSeconds = 0;
  int engineRows = 0, sqliteRows = 0;
  {
    // Both stores are built outside the timed loop and closed at the end of this block, before the
    // folder is removed.
    TEngineFill engine(folder);
    TSqliteFill sqlite(folder);
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
      const auto start = TClock::now();
      engineRows = engine.Fill();
      const auto middle = TClock::now();
      sqliteRows = sqlite.Fill();
      const auto end = TClock::now();
      engineSeconds += std::chrono::duration<double>(middle - start).count();
      sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Compares the sizes only: a list with equally many but different addresses would not be noticed
  // here.
  if (engineRows != sqliteRows) {
    const std::string sizes = std::to_string(engineRows) + " and " + std::to_string(sqliteRows) + " rows";
    state.SkipWithError(("the two lists differ in size: " + sizes).c_str());
  }
  const double runs = double(state.iterations());
  state.counters["members"] = MemberCount();
  state.counters["rows"] = engineRows;
  // The rows of one fill times the number of fills, divided by the total time.
  state.counters["engine_rows_per_s"] = engineRows * runs / engineSeconds;
  state.counters["sqlite_rows_per_s"] = sqliteRows * runs / sqliteSeconds;
  // The number of runs cancels out, so it is left out. With 90,000 rows in 3 s against 2 s, the
  // rates are 30,000 and 45,000 and the ratio is 0.67; above 1, the engine is faster.
  state.counters["engine_to_sqlite_ratio"] = (engineRows / engineSeconds) / (sqliteRows / sqliteSeconds);
}

}  // namespace

// With one iteration, the engine's list is filled once, starting from the table its constructor
// prepared.
BENCHMARK(BM_SendListFillBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
