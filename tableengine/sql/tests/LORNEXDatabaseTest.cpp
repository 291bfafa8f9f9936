/*
 * Checks the database component: how it cleans up names and folders, which folder or in-memory
 * store it opens, what it refuses while connected, and how transactions and sessions affect it.
 * Tests reach a database through the fixture, by a path given to the session, or by building one
 * themselves. Where the effect on disk matters, they look for the lock file or a table file in the
 * fixture's folder, or read the records back with a new engine.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "tableengine/sql/tests/ComponentTestSupport.h"
#include "tableengine/storage/DataSession.h"

namespace qvt::test {
namespace {

using DatabaseComponent = ComponentTest;

TEST_F(DatabaseComponent, NamesAndFoldersUseOneDelimiter) {
  TLORNEXDatabase database;
  // Backslashes become slashes and trailing ones are dropped, so "D:\Lists\" is stored as
  // "D:/Lists". Both slashes at the end of the next path go as well.
  database.SetDirectory(QStringLiteral("D:\\Lists\\"));
  EXPECT_EQ(database.Directory(), "D:/Lists");
  database.SetDirectory(QStringLiteral("/srv/lists//"));
  EXPECT_EQ(database.Directory(), "/srv/lists");
  // The message shows "C:/Lists", so the delimiters are converted before the name is judged. The
  // refused name is not kept, and Open then finds none.
  EXPECT_EQ(DatabaseErrorOf([&] { database.SetDatabaseName(QStringLiteral("C:\\Lists")); }),
            "Database name 'C:/Lists' is not valid");
  EXPECT_EQ(DatabaseErrorOf([&] { database.Open(); }), "Database name is missing");
}

TEST_F(DatabaseComponent, AFolderPathNamedByADatasetOpensThatFolder) {
  TLORNEXSession* session = GetDefaultSession();
  // The argument is a folder path and not the name of a database set up earlier. Core gives the
  // folder with a closing slash, unlike Directory.
  TLORNEXDatabase* database = session->OpenDatabase(QString::fromStdString(Folder()));
  ASSERT_TRUE(database->Connected());
  EXPECT_EQ(database->Core()->Folder(), Folder() + "/");
  EXPECT_TRUE(std::filesystem::exists(fDir.file("lornex.lck")));
}

TEST_F(DatabaseComponent, TheInMemoryDatabaseIsReachedByItsNameInAnyCaseOrDelimiters) {
  for (const char* name : {"memory", "\\Memory\\", "/MEMORY"}) {
    TLORNEXDatabase database;
    database.SetDatabaseName(QString::fromLatin1(name));
    database.Open();
    EXPECT_TRUE(database.Core()->IsMemory()) << name;
  }
  // Opening a folder creates this lock file; the in-memory database must leave the folder
  // untouched.
  EXPECT_FALSE(std::filesystem::exists(fDir.file("lornex.lck")));
}

TEST_F(DatabaseComponent, ANamedDatabaseWithoutFolderOpensTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked.
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Folder())));
  TLORNEXDatabase database;
  database.SetDatabaseName(QStringLiteral("MLDB"));
  database.Open();
  const std::string folder = database.Core()->Folder();
  database.Close();
  QDir::setCurrent(saved);
  // Canonical paths are compared because the same folder can be spelled differently, for instance
  // through a symbolic link.
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(Folder()));
}

TEST_F(DatabaseComponent, SettingsAreFixedWhileConnected) {
  TLORNEXDatabase* database = Database();
  const QString open = QStringLiteral("Cannot perform this operation on an open database");
  EXPECT_EQ(DatabaseErrorOf([&] { database->SetDirectory(QStringLiteral("/elsewhere")); }), open);
  EXPECT_EQ(DatabaseErrorOf([&] { database->SetDatabaseName(QStringLiteral("Other")); }), open);
  EXPECT_EQ(DatabaseErrorOf([&] { database->SetKeepTablesOpen(false); }), open);
  EXPECT_EQ(DatabaseErrorOf([&] { database->SetSessionName(QStringLiteral("X")); }), open);
  TLORNEXDatabase twin;
  // "testdb" clashes with the fixture's "TestDB": names are unique without regard to case.
  EXPECT_EQ(DatabaseErrorOf([&] { twin.SetDatabaseName(QStringLiteral("testdb")); }),
            "Database name 'testdb' already exists");
}

TEST_F(DatabaseComponent, TransactionsOnAFolderCommitAndRollBack) {
  TLORNEXDatabase* database = Database();
  CreatePeople(database->Core());
  TDataCursor* cursor = OpenCursor(database->Core());
  EXPECT_FALSE(database->InTransaction());
  database->StartTransaction();
  EXPECT_TRUE(database->InTransaction());
  // Transactions do not nest. The refused second start leaves the first one running, and the
  // commit below still ends it.
  EXPECT_EQ(DatabaseErrorOf([&] { database->StartTransaction(); }),
            "Database 'TestDB' already has an active transaction");
  Append(*cursor, 1, "kept");
  database->Commit(true);
  EXPECT_FALSE(database->InTransaction());
  EXPECT_EQ(DatabaseErrorOf([&] { database->Commit(false); }), "Database 'TestDB' has no active transaction");
  EXPECT_EQ(DatabaseErrorOf([&] { database->Rollback(); }), "Database 'TestDB' has no active transaction");

  // The list names the tables that take part in the transaction.
  database->StartTransaction(QStringList{QStringLiteral("People")});
  Append(*cursor, 2, "dropped");
  // The cursor sees its own uncommitted record. After the rollback the same cursor no longer shows
  // it, without being reopened.
  EXPECT_EQ(Names(*cursor), (std::vector<std::string>{"kept", "dropped"}));
  database->Rollback();
  EXPECT_EQ(Names(*cursor), (std::vector<std::string>{"kept"}));
  delete cursor;

  // The committed record is on disk: a new engine reads it back.
  database->Close();
  EXPECT_FALSE(database->InTransaction());
  EXPECT_EQ(DatabaseErrorOf([&] { database->StartTransaction(); }),
            "Cannot perform this operation on a closed database");
  ShutdownEngine();
  // The fixture's pointer has to follow the new engine, because the shutdown ended the old one.
  // The database is fetched anew for the same reason.
  fEngine = GetEngine();
  TLORNEXDatabase* again = Database();
  TDataCursor* reader = OpenCursor(again->Core());
  EXPECT_EQ(Names(*reader), (std::vector<std::string>{"kept"}));
  delete reader;
}

TEST_F(DatabaseComponent, TransactionsOnTheInMemoryDatabaseCommitAndRollBack) {
  auto* database = new TLORNEXDatabase(GetDefaultSession());
  database->SetDatabaseName(QStringLiteral("Memory"));
  database->Open();
  CreatePeople(database->Core());
  TDataCursor* cursor = OpenCursor(database->Core());
  database->StartTransaction();
  Append(*cursor, 1, "one");
  database->Commit(false);
  database->StartTransaction();
  Append(*cursor, 2, "two");
  database->Rollback();
  EXPECT_EQ(Names(*cursor), (std::vector<std::string>{"one"}));
  delete cursor;
  // Even a committed record of the in-memory database leaves no table file behind.
  EXPECT_FALSE(std::filesystem::exists(fDir.file("People.dat")));
}

TEST_F(DatabaseComponent, KeepConnectionOffClosesAnUnusedDatabase) {
  TLORNEXDatabase* database = Database();
  // No dataset is using the connection, so turning the setting off closes it at once.
  database->SetKeepConnection(false);
  EXPECT_FALSE(database->Connected());
}

TEST_F(DatabaseComponent, DestroyingItsSessionMovesTheDatabaseToTheDefaultSession) {
  auto* audit = new TLORNEXSession();
  audit->SetSessionName(QStringLiteral("Audit"));
  TLORNEXDatabase database;
  database.SetSessionName(QStringLiteral("Audit"));
  EXPECT_EQ(database.Session(), audit);
  database.SetDatabaseName(QStringLiteral("Lists"));
  database.SetDirectory(QString::fromStdString(Folder()));
  database.Open();
  // Opening the database also activated the session it belongs to.
  EXPECT_TRUE(audit->Active());
  // Deleting the session closes its database but does not destroy it. An empty session name then
  // stands for the default session, and the kept name and folder let it open again.
  delete audit;
  EXPECT_FALSE(database.Connected());
  EXPECT_EQ(database.SessionName(), "");
  EXPECT_EQ(database.Session(), GetDefaultSession());
  database.Open();
  EXPECT_TRUE(database.Connected());
}

TEST_F(DatabaseComponent, ConnectingWithAnUnknownSessionFails) {
  TLORNEXDatabase database;
  // An unknown session name is accepted here and is looked up when the database opens, so the
  // error appears there.
  database.SetSessionName(QStringLiteral("Nobody"));
  database.SetDatabaseName(QStringLiteral("X"));
  EXPECT_EQ(DatabaseErrorOf([&] { database.Open(); }), "Session name 'Nobody' is not valid");
}

}  // namespace
}  // namespace qvt::test
