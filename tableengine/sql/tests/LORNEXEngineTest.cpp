/*
 * Checks the engine component: its settings, the sessions it keeps, and the order in which it
 * starts and stops. A setting written to the component must also show in the core object beneath
 * it, so many tests read both. Activation is the dividing line: before it settings can change,
 * afterwards most changes are refused, and values read while loading are held back until loading
 * ends. Sessions register with the engine under a name and are ended by it on deactivation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tableengine/sql/tests/ComponentTestSupport.h"
#include "tableengine/storage/DataEngine.h"

namespace qvt::test {
namespace {

using EngineComponent = ComponentTest;

TEST_F(EngineComponent, BufferLimitsAreRaisedToTheirMinimumsAndReachTheCore) {
  struct Case {
    // Each case carries its own setter, getter and core reader, so one loop can check settings
    // that have separate methods.
    std::function<void(int)> set;
    std::function<int()> get;
    std::function<int()> core;
    // A value below the minimum is raised, not refused: 5 data buffers become 16, and a blob
    // buffer size of 0 becomes 8192. The last case, 50000, is above its minimum and stays as
    // written.
    int written;
    int stored;
  };
  TLORNEXEngine* e = fEngine;
  TDataEngine& c = e->Core();
  const Case cases[] = {
      {[e](int v) { e->SetMaxTableIndexBufferSize(v); }, [e] { return e->MaxTableIndexBufferSize(); },
       [&c] { return c.MaxTableIndexBufferSize.Get(); }, 1000, 32768},
      {[e](int v) { e->SetMaxTableDataBufferCount(v); }, [e] { return e->MaxTableDataBufferCount(); },
       [&c] { return c.MaxTableDataBufferCount.Get(); }, 5, 16},
      {[e](int v) { e->SetMaxTableBlobBufferCount(v); }, [e] { return e->MaxTableBlobBufferCount(); },
       [&c] { return c.MaxTableBlobBufferCount.Get(); }, 10, 32},
      {[e](int v) { e->SetMaxTableDataBufferSize(v); }, [e] { return e->MaxTableDataBufferSize(); },
       [&c] { return c.MaxTableDataBufferSize.Get(); }, 100, 8192},
      {[e](int v) { e->SetMaxTableIndexBufferCount(v); }, [e] { return e->MaxTableIndexBufferCount(); },
       [&c] { return c.MaxTableIndexBufferCount.Get(); }, 1, 8},
      {[e](int v) { e->SetMaxTableBlobBufferSize(v); }, [e] { return e->MaxTableBlobBufferSize(); },
       [&c] { return c.MaxTableBlobBufferSize.Get(); }, 0, 8192},
      {[e](int v) { e->SetMaxTableDataBufferSize(v); }, [e] { return e->MaxTableDataBufferSize(); },
       [&c] { return c.MaxTableDataBufferSize.Get(); }, 50000, 50000},
  };
  for (const Case& k : cases) {
    k.set(k.written);
    EXPECT_EQ(k.get(), k.stored) << k.written;
    EXPECT_EQ(k.core(), k.stored) << k.written;
  }
}

TEST_F(EngineComponent, IgnoredValuesKeepThePreviousSetting) {
  // Setting 40 first makes the next step visible: 150 is dropped, not cut down to some limit, so
  // 40 remains.
  fEngine->SetTableFilterIndexThreshhold(40);
  fEngine->SetTableFilterIndexThreshhold(150);
  EXPECT_EQ(fEngine->TableFilterIndexThreshhold(), 40);
  EXPECT_EQ(fEngine->Core().TableFilterIndexThreshhold, 40);
  // Zero is ignored too, which leaves the 100 that was in force before the test touched the
  // setting.
  fEngine->SetTableMaxReadLockCount(0);
  EXPECT_EQ(fEngine->TableMaxReadLockCount(), 100);
  fEngine->SetTableMaxReadLockCount(7);
  EXPECT_EQ(fEngine->Core().TableMaxReadLockCount, 7);
  fEngine->SetActive(true);
  // On an active engine the same 150 raises an error instead of being passed over in silence.
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->SetTableFilterIndexThreshhold(150); }),
            "Cannot perform this operation when the engine is active");
}

TEST_F(EngineComponent, ExtensionsGetALeadingDot) {
  fEngine->SetTableDataTempExtension(QStringLiteral("dtm"));
  EXPECT_EQ(fEngine->TableDataTempExtension(), ".dtm");
  EXPECT_EQ(fEngine->Core().TableDataTempExtension.Get(), ".dtm");
  // An extension that already has its dot gets no second one.
  fEngine->SetTableIndexTempExtension(QStringLiteral(".itm"));
  EXPECT_EQ(fEngine->TableIndexTempExtension(), ".itm");
  fEngine->SetActive(true);
  // "dtm" is the stored value once the rule is applied, so nothing changes.
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->SetTableDataTempExtension(QStringLiteral("dtm")); }), "");
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->SetTableBlobTempExtension(QStringLiteral("btm")); }),
            "Cannot perform this operation when the engine is active");
  // The refused value leaves the earlier extension in place.
  EXPECT_EQ(fEngine->TableBlobTempExtension(), ".blb");
}

TEST_F(EngineComponent, SettingsAreFixedWhileActiveExceptFilterRecordCounts) {
  fEngine->SetLockFileName(QStringLiteral("qvt_lock.lck"));
  fEngine->SetLargeFileSupport(true);
  EXPECT_TRUE(fEngine->Core().LargeFileSupport);
  fEngine->SetActive(true);
  EXPECT_EQ(fEngine->Core().LockFileName.Get(), "qvt_lock.lck");
  // Writing the value already stored is allowed on an active engine; a different one is refused
  // and the old name stays.
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->SetLockFileName(QStringLiteral("qvt_lock.lck")); }), "");
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->SetLockFileName(QStringLiteral("other.lck")); }),
            "Cannot perform this operation when the engine is active");
  EXPECT_EQ(fEngine->LockFileName(), "qvt_lock.lck");
  // This setting may change at any time, so it takes effect without an error on the active engine.
  fEngine->SetFilterRecordCounts(false);
  EXPECT_FALSE(fEngine->FilterRecordCounts());
  // Writing the version raises no error and has no effect: the engine goes on reporting its own.
  fEngine->SetEngineVersion(QStringLiteral("9"));
  EXPECT_EQ(fEngine->EngineVersion(), "1.00 Build 1");
}

TEST_F(EngineComponent, SessionsAreFoundByNameWithoutRegardToCase) {
  TLORNEXSession* defaultSession = GetDefaultSession();
  ASSERT_NE(defaultSession, nullptr);
  EXPECT_EQ(defaultSession->SessionName(), "Default");
  EXPECT_EQ(GetSession(), defaultSession);
  // An empty name stands for the default session.
  EXPECT_EQ(fEngine->FindSession(QString()), defaultSession);
  EXPECT_EQ(fEngine->FindSession(QStringLiteral("default")), defaultSession);
  auto* audit = new TLORNEXSession();
  audit->SetSessionName(QStringLiteral("Audit"));
  EXPECT_EQ(fEngine->GetSessionByName(QStringLiteral("AUDIT")), audit);
  // The two searches differ on a miss: FindSession returns null, GetSessionByName raises an error.
  EXPECT_EQ(fEngine->FindSession(QStringLiteral("Nobody")), nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { fEngine->GetSessionByName(QStringLiteral("Nobody")); }),
            "Session name 'Nobody' is not valid");
  // Deleting a session also removes it from the engine's list, so the search below finds nothing.
  delete audit;
  EXPECT_EQ(fEngine->FindSession(QStringLiteral("Audit")), nullptr);
}

TEST_F(EngineComponent, AutoSessionNumbersReuseTheLowestFreeOne) {
  EXPECT_EQ(fEngine->AllocAutoSessionNumber(), 0);
  EXPECT_EQ(fEngine->AllocAutoSessionNumber(), 1);
  EXPECT_EQ(fEngine->AllocAutoSessionNumber(), 2);
  fEngine->ReleaseAutoSessionNumber(1);
  // A negative number must not enter the pool of free ones, or the next request could return -1.
  fEngine->ReleaseAutoSessionNumber(-1);
  EXPECT_EQ(fEngine->AllocAutoSessionNumber(), 1);
  // 0, 1 and 2 are in use again after 1 was handed out anew, so the next free number is 3.
  EXPECT_EQ(fEngine->AllocAutoSessionNumber(), 3);
}

TEST_F(EngineComponent, DeactivationEndsTheSessionsNewestFirstThenShutsDown) {
  std::vector<QString> order;
  auto* a = new TLORNEXSession();
  a->SetSessionName(QStringLiteral("A"));
  auto* b = new TLORNEXSession();
  b->SetSessionName(QStringLiteral("B"));
  // The handlers record the names as the shutdown reaches them. The session pointer is captured by
  // value so that each handler reports its own session.
  for (TLORNEXSession* s : {GetDefaultSession(), a, b})
    s->OnShutdown = [&order, s](TComponent*) { order.push_back(s->SessionName()); };
  fEngine->OnShutdown = [&order](TComponent*) { order.push_back(QStringLiteral("engine")); };
  // B is activated before A on purpose. The result B, A, Default follows the reverse of creation;
  // the reverse of activation would put A before B.
  b->SetActive(true);
  a->SetActive(true);
  // Activating a session has activated the engine as well.
  EXPECT_TRUE(fEngine->Active());
  fEngine->SetActive(false);
  EXPECT_EQ(order, (std::vector<QString>{"B", "A", "Default", "engine"}));
  EXPECT_FALSE(a->Active());
  EXPECT_FALSE(fEngine->Core().Active);
}

TEST_F(EngineComponent, AThirdEngineComponentIsRefused) {
  // Create returns the existing engine and counts a second holder. A third is refused, and Release
  // gives back the holding taken here.
  TLORNEXEngine* second = TLORNEXEngine::Create();
  EXPECT_EQ(second, fEngine);
  EXPECT_EQ(DatabaseErrorOf([] { TLORNEXEngine::Create(); }), "An engine component already exists");
  TLORNEXEngine::Release(second);
  // The start-up's holding keeps the engine and its sessions.
  EXPECT_EQ(GetEngine(), fEngine);
  EXPECT_EQ(GetDefaultSession()->SessionName(), "Default");
}

TEST_F(EngineComponent, AnActiveValueReadFromAStoredFormIsAppliedWhenLoadingEnds) {
  fEngine->BeginLoading();
  fEngine->SetActive(true);
  // The lock file name comes after Active, as it may in a stored form. Were Active applied at
  // once, this change would be refused; holding it back until EndLoading makes the order of stored
  // values irrelevant.
  fEngine->SetLockFileName(QStringLiteral("form.lck"));
  EXPECT_FALSE(fEngine->Active());
  fEngine->EndLoading();
  EXPECT_TRUE(fEngine->Active());
  EXPECT_EQ(fEngine->Core().LockFileName.Get(), "form.lck");
  TLORNEXSession session;
  session.SetSessionName(QStringLiteral("Stored"));
  // Sessions hold back a stored Active value in the same way.
  session.BeginLoading();
  session.SetActive(true);
  EXPECT_FALSE(session.Active());
  session.EndLoading();
  EXPECT_TRUE(session.Active());
}

TEST_F(EngineComponent, DefaultTextIndexParametersAreListedInCodeOrder) {
  // The word list is added to, while the two strings are replaced. "KEEP" therefore stays in front
  // of 22 default words, 23 in all, and the "old" text is gone, as the missing 'o' shows.
  QStringList words{QStringLiteral("KEEP")};
  QString spaces = QStringLiteral("old");
  QString includes;
  fEngine->GetDefaultTextIndexParams(words, spaces, includes);
  ASSERT_EQ(words.size(), 23);
  EXPECT_EQ(words.first(), "KEEP");
  EXPECT_EQ(words.at(1), "A");
  // In code order the control character 1 comes before the blank, and in the included characters
  // the digit 0 comes before letters and the underscore.
  EXPECT_TRUE(spaces.startsWith(QChar(1)));
  EXPECT_TRUE(spaces.contains(QLatin1Char(' ')));
  EXPECT_FALSE(spaces.contains(QLatin1Char('o')));
  EXPECT_TRUE(includes.startsWith(QLatin1Char('0')));
  EXPECT_TRUE(includes.contains(QLatin1Char('_')));
}

}  // namespace
}  // namespace qvt::test
