// A contact run's first two stages over 20,000 members and 20,000 vCard
// contacts of the folder store (QVT_BENCH_CONTACTS for another count of
// each): 15,000 addresses on both sides (the addresses differ in case), a
// fifth of the members and a fifth of the contacts changed since the last
// synchronization. On the table engine: ReadOutlookContacts of the store's
// contacts folder and BuildSyncTable with every step. SQLite runs the same
// classification statements over tables of the same rows and indexes (the
// case-insensitive indexes as indexes on UPPER). Prints the times of the
// read, of both classifications and the ratio of the classifications.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListCommands.h"
#include "outlook/FolderMailStore.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/sync/ContactSyncActions.h"
#include "outlook/sync/OutlookSyncData.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncStatements.h"
#include "platform/Clock.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A missing variable, text that is not a number, zero and a negative number all give 20,000, since
// atoi returns 0 for text without leading digits.
int Count() {
  const char* count = std::getenv("QVT_BENCH_CONTACTS");
  return count && std::atoi(count) > 0 ? std::atoi(count) : 20000;
}
// Members 0 .. n-1; contacts n/4 .. n/4 + n-1, so three quarters are shared.
int FirstContact() { return Count() / 4; }
QString MemberEmail(int n) { return QStringLiteral("person%1@example.com").arg(n); }
// Differs from MemberEmail in case alone, so the two sides pair up only if addresses are compared
// without regard to case.
QString ContactEmail(int n) { return QStringLiteral("Person%1@Example.COM").arg(n); }
bool MemberChanged(int n) { return n % 5 == 0; }
// Together with MemberChanged this gives every class among the shared people. By last digit, 0 is
// changed on both sides, 5 only in the member, 2 and 7 only in the contact, and the other six on
// neither.
bool ContactChanged(int n) { return n % 5 == 2 || n % 10 == 0; }

const QDateTime kLastSync(QDate(2026, 3, 1), QTime(12, 0));
TDateTime Days(const QDateTime& T) { return QDateTimeToDateTime(T); }
// A change lies one day after the last synchronization and an unchanged member one day before it.
// Contacts use two days, so where both changed the contact is the later one.
TDateTime MemberModified(int n) { return Days(MemberChanged(n) ? kLastSync.addDays(1) : kLastSync.addDays(-1)); }

// Used by both sides, so the two classifications assign the same actions. Unchanged pairs are
// asked for too, because the SQLite run also has a statement for them.
TSyncActionPlan Plan() {
  TSyncActionPlan p;
  p.RetrieveUnchanged = true;
  p.QvtOnlyAction = saAddContact;
  p.OutlookOnlyAction = saAddMember;
  p.ChangedInQvtAction = saUpdateContact;
  p.ChangedInOutlookAction = saUpdateMember;
  p.ChangedInBothAction = saUpdateMember;
  return p;
}

using TSteady = std::chrono::steady_clock;
double Since(TSteady::time_point Start) { return std::chrono::duration<double>(TSteady::now() - Start).count(); }

// Times are in seconds. The SQLite run leaves Read at 0, since it fills its contacts table
// directly and reads no store.
struct TTimes {
  double Read = 0, Classify = 0;
  int Rows = 0;
};

// The store's contacts, each saved at the time its change says.
void FillStore(const QString& Root) {
  const auto client = std::make_shared<TFolderMailClient>(Root);
  client->CreateStore(QStringLiteral("Personal Folders"), true);
  const PMailFolder contacts = client->GetNameSpace(QStringLiteral("MAPI"))->GetDefaultFolder(olFolderContacts);
  TFixedClock clock(kLastSync);
  // The program's clock now points at a local object. It must be set back to null before this
  // function returns, or later callers would use a destroyed clock.
  SetClock(&clock);
  for (int n = FirstContact(); n < FirstContact() + Count(); ++n) {
    // The clock has to be moved before the item is saved, because the time of saving is what tells
    // a changed contact from an unchanged one.
    clock.Set(ContactChanged(n) ? kLastSync.addDays(2) : kLastSync.addDays(-2));
    const PMailItem c = contacts->CreateItem(olContactItem);
    c->SetProperty(QStringLiteral("Email1Address"), ContactEmail(n));
    c->SetProperty(QStringLiteral("FullName"), QStringLiteral("Person %1").arg(n));
    c->SetProperty(QStringLiteral("CompanyName"), QStringLiteral("Company %1").arg(n % 100));
    c->Save();
  }
  SetClock(nullptr);
}

TTimes RunEngine(const std::filesystem::path& Folder) {
  const QString root = QString::fromStdString((Folder / "store").string());
  FillStore(root);
  TOutlookProgramSettings settings;
  settings.MailStoreRoot = root;
  InstallOutlookServices(settings);
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder / "db");
  TLORNEXTable& m = *dm->tblMain;
  dm->StartTransaction();
  for (int n = 0; n < Count(); ++n) {
    m.Append();
    m.FieldByName(QStringLiteral("Email"))->SetAsString(MemberEmail(n));
    m.FieldByName(QStringLiteral("FullName"))->SetAsString(QStringLiteral("Person %1").arg(n));
    SetDateTimeField(m, "ModifyDate", MemberModified(n));
    SetDateTimeField(m, "LastSyncDate", Days(kLastSync));
    m.Post();
    // Numbers start at 0, so 4,999 ends the first block of 5,000. With a count of 12,000 the last
    // 2,000 members are left to the commit after the loop.
    if (n % 5000 == 4999) dm->CommitAndRestartTransaction();
  }
  dm->CommitTransaction();

  TListCommands commands(*dm, TListCommandSettings{});
  TContactSyncActions actions(*dm, commands, TContactSyncSettings{});
  TOutlookSyncEnvironment environment;
  environment.LastSyncDate = Days(kLastSync);
  TTimes times;
  {
    // The block ends the life of sync before the Outlook module is reset and before dm, actions
    // and environment, which it was built from, are destroyed.
    TdmOutlookSyncData sync(*dm, actions, environment);
    if (!sync.Created()) std::abort();
    sync.SetStageCount(9);
    sync.ResetStages();
    auto start = TSteady::now();
    // A failed step ends the process at once, so no time is ever reported for a stage that did not
    // finish.
    if (!sync.ReadOutlookContacts(TOutlookFolder(), false)) std::abort();
    times.Read = Since(start);
    sync.NextStage();
    start = TSteady::now();
    if (!sync.BuildSyncTable(Plan())) std::abort();
    times.Classify = Since(start);
    // Read after the clock has stopped and while the table still belongs to a living sync.
    times.Rows = sync.tblOutlookSync().GetPhysicalRecordCount();
  }
  ResetOutlookModule();
  return times;
}

TTimes RunSqlite(const std::filesystem::path& Folder) {
  TSqliteSession sql((Folder / "sync.sqlite").string());
  sql.Exec("CREATE TABLE members (\"Index\" INTEGER PRIMARY KEY, Email TEXT, FullName TEXT, Company TEXT, "
           "ModifyDate REAL, LastSyncDate REAL)");
  // SQLite uses an index on an expression only where the statement contains the same expression.
  // UPPER folds ASCII letters only, which is enough for these addresses.
  sql.Exec("CREATE INDEX ByEmail ON members (UPPER(Email))");
  sql.Exec("CREATE INDEX ByModifyDate ON members (ModifyDate)");
  sql.Exec("CREATE INDEX ByLastSyncDate ON members (LastSyncDate)");
  sql.Exec("CREATE TABLE contacts (\"Index\" INTEGER PRIMARY KEY, Email1Address TEXT, FullName TEXT, CompanyName "
           "TEXT, EntryID TEXT, Categories TEXT, LastModificationTime REAL)");
  sql.Exec("CREATE UNIQUE INDEX ByEmail1Address ON contacts (UPPER(Email1Address))");
  sql.Exec("CREATE INDEX ByLastModificationTime ON contacts (LastModificationTime)");
  sql.Exec("CREATE TABLE sync (\"Index\" INTEGER PRIMARY KEY, Email TEXT, FullName TEXT, Company TEXT, QvtMemberIndex "
           "INTEGER, OutlookEntryID TEXT, ModifiedDate REAL, Status INTEGER, Action INTEGER)");
  sql.Exec("CREATE INDEX SyncByEmail ON sync (UPPER(Email))");
  sql.Exec("CREATE INDEX ByStatus ON sync (Status)");
  sql.Exec("CREATE INDEX ByAction ON sync (Action)");
  // The values go in by position, so they must follow the column order of the CREATE TABLE
  // statements. Company is left empty for members and Categories for contacts.
  sqlite3_stmt* member = sql.Prepare("INSERT INTO members VALUES (?, ?, ?, '', ?, ?)");
  sqlite3_stmt* contact = sql.Prepare("INSERT INTO contacts VALUES (?, ?, ?, ?, ?, '', ?)");
  sql.Exec("BEGIN");
  for (int n = 0; n < Count(); ++n) {
    const std::string email = MemberEmail(n).toStdString(), name = "Person " + std::to_string(n);
    // Keys start at 1, so person 0 has key 1. Contacts use the same rule, which gives a shared
    // person the same key in both tables.
    sqlite3_bind_int(member, 1, n + 1);
    sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(member, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(member, 4, MemberModified(n));
    sqlite3_bind_double(member, 5, Days(kLastSync));
    sql.Step(member);
  }
  for (int n = FirstContact(); n < FirstContact() + Count(); ++n) {
    const std::string email = ContactEmail(n).toStdString(), name = "Person " + std::to_string(n),
                      company = "Company " + std::to_string(n % 100), entry = NewMailEntryID().toStdString();
    sqlite3_bind_int(contact, 1, n + 1);
    sqlite3_bind_text(contact, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(contact, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(contact, 4, company.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(contact, 5, entry.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(contact, 6, Days(ContactChanged(n) ? kLastSync.addDays(2) : kLastSync.addDays(-2)));
    sql.Step(contact);
  }
  sql.Exec("COMMIT");
  sqlite3_finalize(member);
  sqlite3_finalize(contact);

  // The engine's statements, with SQLite's name for IF.
  const TSyncTableNames names{QStringLiteral("sync"), QStringLiteral("contacts"), QStringLiteral("members")};
  const TSyncActionPlan p = Plan();
  // Each pair holds a class and the action its rows receive. The array order is the order in which
  // the statements run, and unchanged pairs get the skip action.
  const int kinds[][2] = {{sqQvtOnly, p.QvtOnlyAction},           {sqOutlookOnly, p.OutlookOnlyAction},
                          {sqChangedInBoth, p.ChangedInBothAction}, {sqChangedInQvt, p.ChangedInQvtAction},
                          {sqChangedInOutlook, p.ChangedInOutlookAction}, {sqUnchanged, saSkip}};
  TTimes times;
  const auto start = TSteady::now();
  // No transaction is open here, so each of the six statements commits by itself. Building the
  // statement text and converting it is part of the measured time.
  for (const auto& k : kinds)
    sql.Exec(ClassificationStatement(k[0], k[0], k[1], names).replace(QStringLiteral("IF("), QStringLiteral("IIF(")).toStdString());
  times.Classify = Since(start);
  times.Rows = sql.Integer("SELECT COUNT(*) FROM sync");
  return times;
}

void BM_ContactSyncBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_contact_sync");
  std::filesystem::create_directories(folder / "db");
  TTimes engine, sqlite;
  for (auto _ : state) {
    engine = RunEngine(folder);
    sqlite = RunSqlite(folder);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Compares only the number of rows. Equal totals do not show that each person was put into the
  // same class on both sides.
  if (engine.Rows != sqlite.Rows) state.SkipWithError("the two classifications differ");
  state.counters["sync_rows"] = engine.Rows;
  state.counters["engine_read_ms"] = engine.Read * 1000;
  state.counters["engine_classify_ms"] = engine.Classify * 1000;
  state.counters["sqlite_classify_ms"] = sqlite.Classify * 1000;
  // Engine time divided by SQLite time, for the classification alone: 300 ms against 100 ms gives
  // 3. Reading the contacts is left out because SQLite has no such step.
  state.counters["classify_ratio"] = engine.Classify / sqlite.Classify;
}

}  // namespace

// Keep this at one pass: the folder is made once, before the loop, and RunSqlite's CREATE TABLE
// statements need a file that does not have those tables yet.
BENCHMARK(BM_ContactSyncBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
