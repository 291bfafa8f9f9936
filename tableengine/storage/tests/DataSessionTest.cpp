/*
 * Exercises a session's passwords and directories and the tie between a session and its engine.
 * Passwords move between an active set and a pool of reusable objects, and directories are shared
 * by counted openings and freed with the last close or with the session. Most tests use the
 * fixture's engine; the last two make engines of their own and swap the one installed for the
 * process. Those two must put the previous engine back before their local engines go out of scope,
 * or later code would be left with a dangling pointer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/tests/TableTestSupport.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::TempDir;

using DataSessionTest = qvt::test::TableTest;

// An empty text is ignored and a repeated one is not added again. Removing a password moves its
// object to the pool rather than freeing it, so the pointer kept in first can be compared with the
// object that comes back. At the end both "Secret" and "secret" are in the pool.
TEST_F(DataSessionTest, PasswordsAreKeptOnceAndReusedFromThePool) {
  TDataSession session(&fEngine);
  session.AddPassword("");
  EXPECT_EQ(session.ActivePasswordCount(), 0u);
  session.AddPassword("Secret");
  session.AddPassword("Secret");
  EXPECT_EQ(session.ActivePasswordCount(), 1u);
  session.AddPassword("secret");
  EXPECT_EQ(session.ActivePasswordCount(), 2u) << "texts differing in case are different passwords";
  TDataPassword* first = session.FindPasswordByText("Secret");
  session.RemovePassword("Secret");
  EXPECT_FALSE(session.HasPassword("Secret"));
  EXPECT_EQ(session.PooledPasswordCount(), 1u);
  session.AddPassword("Secret");
  EXPECT_EQ(session.FindPasswordByText("Secret"), first) << "the pooled object comes back";
  EXPECT_EQ(session.PooledPasswordCount(), 0u);
  session.RemoveAllPasswords();
  EXPECT_EQ(session.ActivePasswordCount(), 0u);
  EXPECT_EQ(session.PooledPasswordCount(), 2u);
}

// A check value identifies a password without its text. The search covers active passwords, so
// once "two" is removed its check value finds nothing, although its object is kept in the pool.
TEST_F(DataSessionTest, CheckValueFindsOnlyItsOwnPassword) {
  TDataSession session(&fEngine);
  session.AddPassword("one");
  session.AddPassword("two");
  std::uint8_t check[16];
  session.FindPasswordByText("two")->ComputeCheckValue(check);
  EXPECT_EQ(session.FindPasswordByCheckValue(check), session.FindPasswordByText("two"));
  session.RemovePassword("two");
  EXPECT_EQ(session.FindPasswordByCheckValue(check), nullptr);

  TDataPassword copy;
  copy.AssignFrom(*session.FindPasswordByText("one"));
  EXPECT_TRUE(copy.IsText("one"));
  EXPECT_FALSE(copy.IsText("One"));
  EXPECT_FALSE(copy.MatchesCheckValue(check));
}

// With no event set the answer is false at once. The event's return value becomes the answer: the
// counter makes it true for the first call and false for the second. The password itself arrives
// through the session passed to the event, not through the return value.
TEST_F(DataSessionTest, AskPasswordRunsTheEventUntilItDeclines) {
  TDataSession session(&fEngine);
  EXPECT_FALSE(session.AskPassword());
  int asked = 0;
  session.OnPassword = [&](TDataSession& s) {
    s.AddPassword("given");
    return ++asked == 1;
  };
  EXPECT_TRUE(session.AskPassword());
  EXPECT_TRUE(session.HasPassword("given"));
  EXPECT_FALSE(session.AskPassword());
}

// Two openings of one folder give one object with two openings to its account, and a trailing
// slash makes no difference. The same folder with the third argument set gets a directory of its
// own, hence a count of 2. The first close of the shared one leaves 2, the second brings it to 1.
// The memory directory is found by its name in any case.
TEST_F(DataSessionTest, SameFolderOrMemoryOpensOneDirectoryFreedAfterLastClose) {
  TDataSession session(&fEngine);
  TDataDirectory* a = session.OpenDataDirectory("db", fDir.path().string(), false, true);
  TDataDirectory* b = session.OpenDataDirectory("other", fDir.path().string() + "/", false, false);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->KeepTablesOpen()) << "the first opener's setting stays";
  EXPECT_NE(session.OpenDataDirectory("other", fDir.path().string(), true, false), a);
  EXPECT_EQ(session.DirectoryCount(), 2u);
  session.CloseDataDirectory(a);
  EXPECT_EQ(session.DirectoryCount(), 2u);
  session.CloseDataDirectory(a);
  EXPECT_EQ(session.DirectoryCount(), 1u);
  session.CloseDataDirectory(a);  // unknown now: ignored
  EXPECT_EQ(session.DirectoryCount(), 1u);

  TDataDirectory* m1 = session.OpenDataDirectory("Memory", "", false, false);
  TDataDirectory* m2 = session.OpenDataDirectory("MEMORY", "", false, false);
  EXPECT_EQ(m1, m2);
  EXPECT_TRUE(m1->IsMemory());
}

// The dataset layer keeps sessions and directories as handles and tests each
// one it is given: a directory stops being one when it is closed for good or
// its session goes, a session when the engine frees it.
TEST_F(DataSessionTest, SessionsAndDirectoriesAreHandlesWhileTheyLive) {
  TDataSession* session = fEngine.CreateSession();
  // The base pointers are taken while the objects live. After the objects are freed, just the
  // saved address goes to IsValid, and nothing is read through it here.
  const TSafeObject* sessionHandle = session;
  EXPECT_TRUE(TSafeObject::IsValid(sessionHandle));
  TDataDirectory* directory = session->OpenDataDirectory("db", fDir.path().string(), false, false);
  const TSafeObject* closed = directory;
  const TSafeObject* kept = session->OpenDataDirectory("Memory", "", false, false);
  EXPECT_TRUE(TSafeObject::IsValid(closed));
  EXPECT_TRUE(TSafeObject::IsValid(kept));
  // This directory was opened once, so a single close frees it; with a second opening it would
  // still be a valid handle.
  session->CloseDataDirectory(directory);
  EXPECT_FALSE(TSafeObject::IsValid(closed));
  EXPECT_TRUE(TSafeObject::IsValid(kept));
  fEngine.FreeSession(session);
  EXPECT_FALSE(TSafeObject::IsValid(sessionHandle));
  EXPECT_FALSE(TSafeObject::IsValid(kept)) << "freed with its session";
}

// An empty private folder falls back to the current one. A given path loses its outer blanks and
// gains a trailing delimiter, so "  /tmp/x " becomes "/tmp/x/". Zero progress steps is an accepted
// setting and gives a step of 100.
TEST_F(DataSessionTest, PrivateFolderAndProgressStep) {
  TDataSession session(&fEngine);
  session.SetPrivateDirectory("");
  EXPECT_EQ(session.GetPrivateDirectory(), AddTrailingDelimiter(GetCurrentDir()));
  session.SetPrivateDirectory("  /tmp/x ");
  EXPECT_EQ(session.GetPrivateDirectory(), "/tmp/x/");
  EXPECT_EQ(session.GetProgressStep(), 5);
  session.SetProgressSteps(0);
  EXPECT_EQ(session.GetProgressStep(), 100);
}

}  // namespace

namespace {

// A session's tables, their files and their errors belong to the session's
// engine, whichever engine the process has installed; an engine that was
// never activated opens nothing.
TEST(DataSessionEngine, TablesReachTheirSessionsEngineAndAnInactiveOneOpensNothing) {
  TDataEngine installed, own;
  installed.Activate("a.lck");
  own.Activate("b.lck");
  // The engine installed before is kept so that it can be put back at the end.
  TDataEngine* const processEngine = SetDataEngine(&installed);
  TempDir dir;
  {
    // The inner scope ends the session, and its directory with it, while both engines still exist.
    // The file counts show whose list the new table's files joined, and the failed opening shows
    // which engine's error record was written.
    TDataSession session(&own);
    TDataDirectory* directory = session.OpenDataDirectory("db", dir.path().string(), false, false);
    TTableDefinition definition;
    definition.Fields = qvt::test::MakeFields({qvt::test::MakeField("Name", dtString, 20)});
    TDataTable* table = directory->CreateTable("t", false, definition, "", false);
    EXPECT_GT(own.Files(false).Count(), 0u);
    EXPECT_EQ(installed.Files(false).Count(), 0u);
    EXPECT_EQ(qvt::test::ErrorCodeOf(
                  [&] { directory->OpenTable("missing", "", false, false, false, false, false, false); }),
              11010);
    EXPECT_EQ(own.ErrorRecord().Code, 11010);
    EXPECT_NE(installed.ErrorRecord().Code, 11010);
    directory->CloseTable(table, true, false, false, false);
  }
  SetDataEngine(processEngine);

  TDataEngine idle;
  TDataSession idleSession(&idle);
  EXPECT_THROW(idleSession.OpenDataDirectory("db", dir.path().string(), false, false), EBaseException);
  // A file given the idle engine directly is refused as well, and before anything is made on disk,
  // which the check for existence confirms.
  TEngineFile file;
  file.SetEngine(&idle);
  file.SetFileName(dir.file("x.dat"));
  EXPECT_THROW(file.CreateFile(), EBaseException);
  EXPECT_FALSE(file.Exists());
}

}  // namespace

namespace {

// The process's engine is the one installed, once it is active: there is no
// engine made behind the caller's back.
TEST(DataSessionEngine, TheProcessEngineIsTheInstalledActiveOne) {
  // Setting null uninstalls the engine and returns the one there was. An engine that is installed
  // but not activated is treated like none at all.
  TDataEngine* const processEngine = SetDataEngine(nullptr);
  EXPECT_THROW(GetDataEngine(), EBaseException) << "none installed";
  TDataEngine engine;
  SetDataEngine(&engine);
  EXPECT_THROW(GetDataEngine(), EBaseException) << "not yet activated";
  engine.Activate("x.lck");
  EXPECT_EQ(GetDataEngine(), &engine);
  // Restores the process's engine and, through the return value, checks that the local one was
  // still installed. This has to happen before the local engine is destroyed.
  EXPECT_EQ(SetDataEngine(processEngine), &engine);
}

}  // namespace
