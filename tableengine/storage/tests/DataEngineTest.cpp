#include <gtest/gtest.h>

#include <stdexcept>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/MD5Routines.h"

namespace {

TEST(DataEngine, StartsWithTheDefaultSettings) {
  TDataEngine engine;
  EXPECT_FALSE(engine.Active);
  EXPECT_EQ(engine.EngineSignature.Get(), "QVT-ENGINE");
  TMD5Digest digest;
  CalcMD5DigestOfString("QVT-ENGINE", digest);
  EXPECT_TRUE(SameDigest(engine.SignatureDigest, digest));
  EXPECT_EQ(engine.LockFileName.Get(), "lornex.lck");
  EXPECT_EQ(engine.TableDataExtension.Get(), ".dat");
  EXPECT_EQ(engine.TableBlobBackupExtension.Get(), ".bbk");
  EXPECT_EQ(engine.TableIndexUpgradeExtension.Get(), ".iup");
  EXPECT_EQ(engine.MaxTableIndexBufferSize, 65536);
  EXPECT_EQ(engine.MaxTableBlobBufferCount, 8192);
  EXPECT_EQ(engine.TableFilterIndexThreshhold, 1);
  EXPECT_EQ(engine.TableWriteLockRetryCount, 32768);
  EXPECT_EQ(engine.TableMaxReadLockCount, 100);

  engine.SetEngineSignature("Other");
  CalcMD5DigestOfString("Other", digest);
  EXPECT_TRUE(SameDigest(engine.SignatureDigest, digest));
  engine.SetEngineSignature(std::string(300, 's'));
  EXPECT_EQ(engine.EngineSignature.Get().size(), 255u) << "a short string";
}

TEST(DataEngine, TheLimitsAndGeometryAreFixedWhileActive) {
  TDataEngine engine;
  engine.LargeFileSupport = true;
  engine.Activate("qvt_lock.lck");
  EXPECT_THROW(engine.LargeFileSupport = false, EBaseException);
  EXPECT_THROW(engine.MaxTables = 3, EBaseException);
  EXPECT_THROW(engine.MaxTableDataBufferSize = 1, EBaseException);
  EXPECT_EQ(engine.MaxTables, 4096);
  // The rest of the settings record is fixed as well.
  EXPECT_THROW(engine.TableDataExtension = ".x", EBaseException);
  EXPECT_THROW(engine.TableBlobTempExtension = ".y", EBaseException);
  EXPECT_THROW(engine.CreateTempTablesInDatabase = true, EBaseException);
  EXPECT_THROW(engine.TableWriteLockWaitTime = 1, EBaseException);
  EXPECT_THROW(engine.TableTransLockRetryCount = 0, EBaseException);
  EXPECT_THROW(engine.TableFilterIndexThreshhold = 10, EBaseException);
  EXPECT_THROW(engine.TableMaxReadLockCount = 1, EBaseException);
  EXPECT_THROW(engine.LockFileName = "other.lck", EBaseException);
  EXPECT_THROW(engine.SetEngineSignature("Other"), EBaseException);
  EXPECT_EQ(engine.TableDataExtension.Get(), ".dat");
  EXPECT_EQ(engine.TableWriteLockWaitTime, 3);
  EXPECT_EQ(engine.LockFileName.Get(), "qvt_lock.lck");
  EXPECT_EQ(engine.EngineSignature.Get(), "QVT-ENGINE");
  EXPECT_TRUE(engine.IsKnownSignatureDigest(TDataEngine::BuiltInSignatureDigest().data()));
  EXPECT_EQ(engine.MaxFileSize, 128000000000);
  engine.Activate("again.lck");  // activating again sets them up anew
  EXPECT_EQ(engine.LockBase, 0x7FFFFFFFFFFFFFFF);
  engine.Deactivate();
  engine.LargeFileSupport = false;
  engine.Activate("qvt_lock.lck");
  EXPECT_EQ(engine.MaxFileSize, 4000000000);
}

TEST(DataEngine, ActivationSetsTheLimitsAndLockGeometry) {
  const struct {
    bool largeFiles;
    std::int64_t maxFileSize, maxRecords, lockBase, transBase, readBase, semaphoreBase;
  } cases[] = {
      {false, 4000000000, 200000000, 0xFFFFFFFF, 4294901760, 4294897664, 4094967295},
      {true, 128000000000, 1000000000, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFFFFFF0000, 0x7FFFFFFFFFFF0000 - 4096,
       0x7FFFFFFFC46535FF},
  };
  for (const auto& c : cases) {
    TDataEngine engine;
    engine.LargeFileSupport = c.largeFiles;
    engine.Activate("qvt_lock.lck");
    EXPECT_TRUE(engine.Active);
    EXPECT_EQ(engine.MaxFileSize, c.maxFileSize);
    EXPECT_EQ(engine.MaxRecordCount, c.maxRecords);
    EXPECT_EQ(engine.LockBase, c.lockBase);
    EXPECT_EQ(engine.RecordLockBase, c.lockBase);
    EXPECT_EQ(engine.TransBase, c.transBase);
    EXPECT_EQ(engine.ReadBase, c.readBase);
    EXPECT_EQ(engine.WriteBase, c.readBase);
    EXPECT_EQ(engine.SemaphoreBase, c.semaphoreBase);
    EXPECT_EQ(engine.AllTables, 268431360);
    EXPECT_EQ(engine.SemaphoreCount, 1024);
  }
}

TEST(DataEngine, ActivatingAgainKeepsSessionsAndRereadsTheLockFileName) {
  TDataEngine engine;
  TDataSession* first = engine.CreateSession();
  engine.Activate("one.lck");
  TDataSession* second = engine.CreateSession();
  engine.Deactivate();
  engine.Activate("qvt_lock.lck");
  EXPECT_EQ(engine.LockFileName.Get(), "qvt_lock.lck");
  EXPECT_EQ(engine.SessionCount(), 2u);
  EXPECT_EQ(first->Engine(), &engine);
  engine.FreeSession(first);
  TDataEngine other;
  TDataSession* foreign = other.CreateSession();
  engine.FreeSession(foreign);  // not this engine's: left alone
  EXPECT_EQ(engine.SessionCount(), 1u);
  EXPECT_EQ(other.SessionCount(), 1u);
  engine.FreeSession(second);
  EXPECT_EQ(engine.SessionCount(), 0u);
}

TEST(DataEngine, CustomFunctionsComeFromTheLoader) {
  TDataEngine engine;
  std::size_t offered = 0;
  engine.FunctionLoader = [&](std::vector<TCustomFunctionEntry>& entries, std::size_t capacity) {
    offered = capacity;
    entries.push_back({"MyFunc", {}});
    entries.push_back({"Other", {1, 2}});
  };
  engine.Activate("qvt_lock.lck");
  EXPECT_EQ(offered, 1023u);
  ASSERT_NE(engine.FindFunction("MYFUNC"), nullptr);
  EXPECT_EQ(engine.FindFunction("MYFUNC")->Name, "MyFunc");
  EXPECT_EQ(engine.FindFunction("Missing"), nullptr);
  engine.Deactivate();
  EXPECT_EQ(engine.FindFunction("MyFunc"), nullptr) << "freed at deactivation";

  engine.FunctionLoader = [](std::vector<TCustomFunctionEntry>&, std::size_t) { throw std::runtime_error("bad"); };
  EXPECT_THROW(engine.Activate("qvt_lock.lck"), std::runtime_error);
  EXPECT_FALSE(engine.Active);

  std::optional<TByteBuffer> result = TByteBuffer{9};
  engine.DoCustomFunction({}, result);
  EXPECT_FALSE(result.has_value()) << "no handler gives NULL";
  engine.OnCustomFunction = [](const TCustomFunctionCall& call, std::optional<TByteBuffer>& r) {
    r = TByteBuffer(call.Name.begin(), call.Name.end());
  };
  TCustomFunctionCall call;
  call.Name = "MYFUNC";
  engine.DoCustomFunction(call, result);
  EXPECT_EQ(result, TByteBuffer({'M', 'Y', 'F', 'U', 'N', 'C'}));
}

TEST(DataEngine, EventHooksMarkTheSessionForTheirRun) {
  TDataEngine engine;
  TDataSession* session = engine.CreateSession();
  bool markedDuringHook = false;
  engine.TriggerHook = [&](int kind, TDataSession* s, std::uint8_t*, std::uint8_t*, std::int32_t recordNumber,
                           TDataCursor*, TDataDirectory*) {
    markedDuringHook = s->InEngineEvent;
    if (kind == 5) throw std::runtime_error("trigger failed");
    EXPECT_EQ(recordNumber, -1);
  };
  engine.DoTrigger(0, session, nullptr, nullptr, -1, nullptr, nullptr);
  EXPECT_TRUE(markedDuringHook);
  EXPECT_FALSE(session->InEngineEvent);
  EXPECT_THROW(engine.DoTrigger(5, session, nullptr, nullptr, 3, nullptr, nullptr), std::runtime_error);
  EXPECT_FALSE(session->InEngineEvent) << "a raising hook leaves the mark as it was";
  session->InEngineEvent = true;
  EXPECT_THROW(engine.DoTrigger(5, session, nullptr, nullptr, 3, nullptr, nullptr), std::runtime_error);
  EXPECT_TRUE(session->InEngineEvent) << "a mark set before the call stays";

  engine.ErrorEventHook = [](int, TDataSession*, int& action, const std::exception&, std::uint8_t*, std::int32_t,
                             TDataCursor*, TDataDirectory*) { action = 2; };
  int action = 0;
  engine.DoErrorEvent(1, session, action, std::runtime_error("x"), nullptr, 4, nullptr, nullptr);
  EXPECT_EQ(action, 2);
}

TEST(DataEngine, TableVersionsAndValueBufferSizes) {
  const char* names[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00", "4.00", ""};
  for (std::uint8_t v = 0; v < 8; ++v) {
    EXPECT_EQ(TDataEngine::GetTableVersionName(v), names[v]);
    EXPECT_EQ(TDataEngine::IsKnownTableVersion(v), v < 7);
  }
  EXPECT_EQ(TDataEngine::GetTableVersionName(255), "");
  const struct {
    std::uint8_t type, subType;
    int size;
  } sizes[] = {{dtString, stNone, 513}, {dtString, stWideChar, 256}, {dtString, stGuid, 39}, {dtBlob, stMemo, 513},
               {dtVarBytes, 0, 513},    {dtDate, 0, 4},              {dtTime, 0, 4},          {dtWord, 0, 2},
               {dtBoolean, 0, 2},       {dtTimestamp, 0, 8},         {dtLargeInt, 0, 8},      {dtBCD, 0, 34},
               {dtUnknown, 0, 0},       {200, 0, 0}};
  for (const auto& s : sizes) EXPECT_EQ(GetValueBufferSize(s.type, s.subType), s.size) << int(s.type);
}

}  // namespace
