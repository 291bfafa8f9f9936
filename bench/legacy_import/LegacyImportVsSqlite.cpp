// Imports an old-format folder of 100,000 members (in 20 categories, one in
// ten in two) and 10,000 sent-mail rows into a new database. Beside it SQLite
// inserts the same member, membership and sending-history rows into tables
// with the same unique indexes, committing every 5,000 rows. Prints rows per
// second for both and their ratio. QVT_BENCH_MEMBERS sets the member count.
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
#include <string>

#include "bench/SqliteSession.h"
#include "foundation/UserMessages.h"
#include "memberdb/LegacyDataModule.h"
#include "memberdb/LegacyImport.h"
#include "memberdb/LegacyLayouts.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/DataEngine.h"

namespace {

using TClock = std::chrono::steady_clock;

// The variable is read afresh on each call, also in the loop conditions below. atoi turns text
// that isn't a number into 0, and max lifts that, or a negative count, to 1, so the tables always
// get at least one member.
int Members() {
  const char* count = std::getenv("QVT_BENCH_MEMBERS");
  return count ? std::max(1, std::atoi(count)) : 100000;
}
// Integer division with a floor of one: 25 members give 2 sent mails, 5 members give 0, raised to
// 1.
int SentMails() { return std::max(1, Members() / 10); }
constexpr int kGroups = 20;
constexpr int kCommitEvery = 5000;

// mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern holds the
// real path afterwards. The parent folder must already exist, or the program aborts.
std::filesystem::path MakeFolder() {
  const char* base = std::getenv("QVT_BENCH_DIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/qvt_legacy_XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// Wall time from a steady clock, which a change of the system time doesn't disturb.
double Seconds(const std::function<void()>& Work) {
  const auto start = TClock::now();
  Work();
  return std::chrono::duration<double>(TClock::now() - start).count();
}

QString Email(int m) { return QStringLiteral("member%1@example%2.com").arg(m).arg(m % 97); }
// Group numbers start at 1. The second group lies seven further round the circle of twenty, so it
// never equals the first: member 10 gets "Group11,Group18". SqliteImport and ImportedRows repeat
// this rule in their own arithmetic and must change along with it.
QString Category(int m) {
  const QString first = QStringLiteral("Group%1").arg(m % kGroups + 1);
  return m % 10 == 0 ? first + QStringLiteral(",Group%1").arg((m + 7) % kGroups + 1) : first;
}

// The old folder: its tables made by the import's own layouts, filled row by row.
void MakeOldFolder(const QString& Folder) {
  // The table files have to exist before the two tables below can open them.
  if (!CreateLegacyTables(Folder, false, false, false)) std::abort();
  const QDateTime inserted(QDate(2003, 5, 6), QTime(10, 0));
  TLORNEXTable members;
  members.SetDatabaseName(Folder);
  members.SetTableName(QString::fromLatin1(LegacyTable(ltMembers).FileName));
  members.Open();
  for (int m = 0; m < Members(); ++m) {
    members.Append();
    members.FieldByName("Item")->SetAsString(Email(m));
    members.FieldByName("Category")->SetAsString(Category(m));
    members.FieldByName("Name")->SetAsString(QStringLiteral("Member %1").arg(m));
    members.FieldByName("City")->SetAsString(QStringLiteral("Leeds"));
    members.FieldByName("InsertDate")->SetAsVariant(inserted);
    members.Post();
  }
  // Both tables are closed here, before EngineImport opens the same folder as a legacy database.
  members.Close();
  TLORNEXTable sent;
  sent.SetDatabaseName(Folder);
  sent.SetTableName(QString::fromLatin1(LegacyTable(ltMailLog).FileName));
  sent.Open();
  for (int s = 0; s < SentMails(); ++s) {
    sent.Append();
    sent.FieldByName("Date")->SetAsVariant(QDate(2003, 6, 1));
    sent.FieldByName("Subject")->SetAsString(QStringLiteral("Message %1").arg(s));
    sent.FieldByName("RecipientCount")->SetAsInteger(100);
    sent.Post();
  }
  sent.Close();
}

// Rows the engine's import writes: members, memberships and sending history.
long ImportedRows() {
  // One row for the member and one or two for the groups. With 100,000 members that is 10,000 +
  // 100,000 + 110,000 = 220,000 rows, the number of times SqliteImport calls its row counter.
  long rows = SentMails();
  for (int m = 0; m < Members(); ++m) rows += 1 + (m % 10 == 0 ? 2 : 1);
  return rows;
}

double EngineImport(const std::filesystem::path& Base) {
  const QString folder = QString::fromStdString((Base / "engine").string()) + "/";
  std::filesystem::create_directories(Base / "engine");
  // The old tables and the new database share this folder. Filling it stays outside the timing, as
  // do creating and opening the database.
  MakeOldFolder(folder);
  TdmML dm;
  if (!dm.CreateDatabase(folder, QString(), QString())) std::abort();
  dm.OpenDatabase(folder, true, TdmML::cmNever, false, QString(), QString());
  // The outcome of OpenDatabase is read from this flag.
  if (!dm.DatabaseOpen) std::abort();
  TdmLegacyDB legacy(dm);
  if (!legacy.OpenLegacyDatabase(folder)) std::abort();
  int added = 0;
  const double seconds = Seconds([&] { ImportLegacyData(legacy, TLegacyImportSettings{false, false, 49}, &added); });
  // A different count is reported but doesn't stop the run. The rates are worked out from the
  // expected rows of ImportedRows, so they don't hold once this message appears.
  if (added != Members()) std::cerr << "only " << added << " members were added\n";
  return seconds;
}

double SqliteImport(const std::filesystem::path& Base) {
  TSqliteSession db((Base / "sqlite.db").string());
  // Tables and indexes are made before the clock starts, so the time covers the inserts together
  // with the upkeep of the indexes, not their creation.
  db.Exec("CREATE TABLE members (Idx INTEGER PRIMARY KEY, Email TEXT, Domain TEXT, TLD TEXT, FullName TEXT, "
          "City TEXT, RecordDate REAL, GroupMembership INTEGER, LastGroupJoined INTEGER)");
  db.Exec("CREATE INDEX ByEmail ON members (Email COLLATE NOCASE)");
  db.Exec("CREATE TABLE links (Idx INTEGER PRIMARY KEY, UserID INTEGER, GroupID INTEGER, InsertionDate REAL, "
          "InsertionInfo TEXT)");
  db.Exec("CREATE UNIQUE INDEX ByUserIDGroupID ON links (UserID, GroupID)");
  db.Exec("CREATE TABLE sent (Idx INTEGER PRIMARY KEY, Date REAL, Subject TEXT, RecipientCount INTEGER, "
          "SenderIsAdmin INTEGER)");
  // Idx is bound by the caller, so the links below can name their member without asking SQLite for
  // the last row id.
  sqlite3_stmt* member = db.Prepare(
      "INSERT INTO members (Idx, Email, Domain, TLD, FullName, City, RecordDate, GroupMembership, LastGroupJoined) "
      "VALUES (?, ?, ?, 'COM', ?, 'Leeds', 37747.4, ?, ?)");
  sqlite3_stmt* link = db.Prepare(
      "INSERT INTO links (UserID, GroupID, InsertionDate, InsertionInfo) VALUES (?, ?, 37747.4, '')");
  sqlite3_stmt* sent = db.Prepare(
      "INSERT INTO sent (Date, Subject, RecipientCount, SenderIsAdmin) VALUES (37773, ?, 100, 1)");
  const auto text = [](sqlite3_stmt* s, int n, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text at once. It's needed because bytes is gone when
    // this lambda returns, before the statement is stepped.
    sqlite3_bind_text(s, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  };
  const double seconds = Seconds([&] {
    int pending = 0;
    // Counts the rows of all three tables together and starts a new transaction after each
    // 5,000th. 220,000 rows commit 44 times here, and the COMMIT after the loops then closes an
    // empty transaction.
    const auto row = [&] {
      if (++pending % kCommitEvery == 0) {
        db.Exec("COMMIT");
        db.Exec("BEGIN");
      }
    };
    // Must come before the first row, as the row counter's COMMIT needs an open transaction.
    db.Exec("BEGIN");
    for (int m = 0; m < Members(); ++m) {
      const QString email = Email(m);
      const int groups = m % 10 == 0 ? 2 : 1;
      sqlite3_bind_int(member, 1, m + 1);
      text(member, 2, email);
      text(member, 3, email.section('@', 1).toUpper());
      text(member, 4, QStringLiteral("Member %1").arg(m));
      sqlite3_bind_int(member, 5, groups);
      sqlite3_bind_int(member, 6, m % kGroups + 1);
      db.Step(member);
      row();
      for (int g = 0; g < groups; ++g) {
        sqlite3_bind_int(link, 1, m + 1);
        // The numbers Category puts in its text: member 10 is linked to 11 and 18. As the two
        // differ, the unique index on the pair is never hit.
        sqlite3_bind_int(link, 2, g == 0 ? m % kGroups + 1 : (m + 7) % kGroups + 1);
        db.Step(link);
        row();
      }
    }
    for (int s = 0; s < SentMails(); ++s) {
      text(sent, 1, QStringLiteral("Message %1").arg(s));
      db.Step(sent);
      row();
    }
    // Inside the timed work, so writing the last rows counts too.
    db.Exec("COMMIT");
  });
  // SQLite wants its statements finalized before their connection closes, so this precedes the end
  // of db's scope.
  sqlite3_finalize(member);
  sqlite3_finalize(link);
  sqlite3_finalize(sent);
  return seconds;
}

void BM_LegacyImportBesideSqlite(benchmark::State& state) {
  const std::filesystem::path base = MakeFolder();
  double engine = 0, sqlite = 0;
  for (auto _ : state) {
    // Runs before EngineImport touches its first table.
    TdmML::SetUpEngine();
    engine = EngineImport(base);
    sqlite = SqliteImport(base);
  }
  // A double, so that the rates below aren't cut by integer division.
  const double rows = double(ImportedRows());
  std::cout << "Legacy import of " << Members() << " members and " << SentMails() << " sent mails (" << long(rows)
            << " rows)\n"
            << "  engine: " << long(rows / engine) << " rows/s (" << engine << " s)\n"
            << "  sqlite: " << long(rows / sqlite) << " rows/s (" << sqlite << " s)\n"
            << "  ratio engine/sqlite time: " << engine / sqlite << "\n";
  state.counters["engine_rows_per_s"] = rows / engine;
  state.counters["sqlite_rows_per_s"] = rows / sqlite;
  std::filesystem::remove_all(base);
}
// The folder is made once, outside the loop, so a second iteration would find the tables in
// sqlite.db already there and CREATE TABLE would fail. Hence a single iteration.
BENCHMARK(BM_LegacyImportBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The import's questions are answered Yes; its boxes are printed.
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
    std::cerr << text.left(120).toStdString() << "\n";
    return buttons == TMessageButtons::YesNo ? TMessageAnswer::Yes : TMessageAnswer::OK;
  });
  // Takes the benchmark library's own flags out of argv before the run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
