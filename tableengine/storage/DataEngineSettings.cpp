// The engine object's settings, lifecycle, sessions, custom functions and event hooks.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/ShortString.h"

namespace {

// The engine's signature: identifies its files and never changes.
constexpr const char* kEngineSignature = "QVT-ENGINE";
constexpr std::size_t kMaxCustomFunctions = 1023;

// Marks a session as inside an engine event for the life of the guard and
// puts the old mark back afterwards, also when the hook raises.
class TEventMark {
public:
  explicit TEventMark(TDataSession* session) : fSession(session), fWasSet(session && session->InEngineEvent) {
    if (fSession) fSession->InEngineEvent = true;
  }
  ~TEventMark() {
    if (fSession && !fWasSet) fSession->InEngineEvent = false;
  }
  TEventMark(const TEventMark&) = delete;
  TEventMark& operator=(const TEventMark&) = delete;

private:
  TDataSession* fSession;
  bool fWasSet;
};

}  // namespace

TDataEngine::TDataEngine() { SetEngineSignature(kEngineSignature); }

const TMD5Digest& TDataEngine::BuiltInSignatureDigest() {
  static const TMD5Digest digest = [] {
    TMD5Digest d;
    CalcMD5DigestOfString(kEngineSignature, d);
    return d;
  }();
  return digest;
}

bool TDataEngine::IsKnownSignatureDigest(const std::uint8_t* digest) const {
  const TMD5Digest& builtIn = BuiltInSignatureDigest();
  const TMD5Digest& current = SignatureDigest;
  return std::equal(current.begin(), current.end(), digest) ||
         std::equal(builtIn.begin(), builtIn.end(), digest);
}

TDataEngine::~TDataEngine() {
  // The sessions go first: their tables and cursors may still write (a
  // change to finish) through the files that deactivating frees.
  FreeAllSessions();
  Deactivate();
  FreeLocales();
}

void TDataEngine::SetEngineSignature(const std::string& signature) {
  const std::string text = CutToShortString(signature);
  TMD5Digest digest;
  CalcMD5DigestOfString(text, digest);
  EngineSignature = text;
  SignatureDigest = digest;
}

void TDataEngine::Activate(const std::string& lockFileName) {
  Active = false;  // an active engine is set up anew
  std::srand(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
  InPlaceCaseMappingUnsafe = false;  // only the Windows 95 family needed it
  LockFileName = CutToShortString(lockFileName);
  if (LargeFileSupport) {
    MaxFileSize = 128000000000;
    MaxRecordCount = 1000000000;
    LockBase = 0x7FFFFFFFFFFFFFFF;
    RecordLockBase = 0x7FFFFFFFFFFFFFFF;
  } else {
    MaxFileSize = 4000000000;
    MaxRecordCount = 200000000;
    LockBase = 0xFFFFFFFF;
    RecordLockBase = 0xFFFFFFFF;
  }
  TableListRegion = 65535;
  MaxTables = 4096;
  ReadRegion = 65535;
  WriteRegion = 65535;
  AllTables = MaxTables * WriteRegion;
  MaxRecordCount64 = MaxRecordCount;
  TransBase = LockBase - 65535;
  ReadBase = TransBase - 4096;
  WriteBase = TransBase - 4096;
  SemaphoreBase = RecordLockBase - MaxRecordCount64;
  SemaphoreCount = 1024;
  LoadFunctions();
  Active = true;
}

void TDataEngine::Deactivate() {
  FreeFunctions();
  fPhysicalFiles.FreeAll();
  fMemoryFiles.FreeAll();
  Active = false;
}

TDataSession* TDataEngine::CreateSession() {
  std::lock_guard guard(fSessionLock);
  fSessions.push_back(std::make_unique<TDataSession>(this));
  return fSessions.back().get();
}

void TDataEngine::FreeSession(TDataSession* session) {
  std::lock_guard guard(fSessionLock);
  auto at = std::find_if(fSessions.begin(), fSessions.end(), [&](const auto& s) { return s.get() == session; });
  if (at != fSessions.end()) fSessions.erase(at);
}

void TDataEngine::FreeAllSessions() {
  std::lock_guard guard(fSessionLock);
  while (!fSessions.empty()) fSessions.pop_back();
}

std::size_t TDataEngine::SessionCount() {
  std::lock_guard guard(fSessionLock);
  return fSessions.size();
}

std::int32_t TDataEngine::RecordOSError() {
  const std::int32_t code = LastOSErrorCode();
  LastNativeError = code;
  return code;
}

void TDataEngine::LoadFunctions() {
  FreeFunctions();
  if (!FunctionLoader) return;
  FunctionLoader(fFunctions, kMaxCustomFunctions);
  if (fFunctions.size() > kMaxCustomFunctions) fFunctions.resize(kMaxCustomFunctions);
}

const TCustomFunctionEntry* TDataEngine::FindFunction(const std::string& name) const {
  for (const auto& entry : fFunctions)
    if (SameTextAscii(entry.Name, name)) return &entry;
  return nullptr;
}

void TDataEngine::FreeFunctions() { fFunctions.clear(); }

void TDataEngine::DoCustomFunction(const TCustomFunctionCall& call, std::optional<TByteBuffer>& result) {
  result.reset();
  if (OnCustomFunction) OnCustomFunction(call, result);
}

void TDataEngine::DoTrigger(int kind, TDataSession* session, std::uint8_t* recordImage, std::uint8_t* recordBuffer,
                            std::int32_t recordNumber, TDataCursor* cursor, TDataDirectory* directory) {
  if (!TriggerHook) return;
  TEventMark mark(session);
  TriggerHook(kind, session, recordImage, recordBuffer, recordNumber, cursor, directory);
}

void TDataEngine::DoErrorEvent(int kind, TDataSession* session, int& action, const std::exception& error,
                               std::uint8_t* recordBuffer, std::int32_t recordNumber, TDataCursor* cursor,
                               TDataDirectory* directory) {
  if (!ErrorEventHook) return;
  TEventMark mark(session);
  ErrorEventHook(kind, session, action, error, recordBuffer, recordNumber, cursor, directory);
}

std::string TDataEngine::GetTableVersionName(std::uint8_t version) {
  static const char* const kNames[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00", "4.00"};
  return version < 7 ? kNames[version] : "";
}

int CompareIntegers(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a == b ? 0 : 1); }

int GetValueBufferSize(std::uint8_t type, std::uint8_t subType) {
  switch (type) {
    case dtString:
      return subType == stWideChar ? 256 : (subType == stGuid ? 39 : 513);
    case dtBlob:
    case dtBytes:
    case dtVarBytes:
      return 513;
    case dtDate:
    case dtInteger:
    case dtTime:
      return 4;
    case dtBoolean:
    case dtSmallInt:
    case dtWord:
      return 2;
    case dtFloat:
    case dtTimestamp:
    case dtLargeInt:
      return 8;
    case dtBCD:
      return 34;
    default:
      return 0;
  }
}
