/*
 * Keeps the process's single engine object, counts its holders and fronts the storage core it
 * owns. Settings live twice: in the component's fields, which the setters change, and in the core,
 * which gets them from the setters or in bulk just before activation. Sessions register themselves
 * in a list guarded by a recursive lock, and deactivating or freeing the engine walks that list
 * from the back before the core is touched. GetEngine is the lazy entry point: it builds the
 * engine and the default session on first use, and the last Release undoes both.
 */
#include "tableengine/sql/LORNEXEngine.h"

#include <algorithm>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXFunctions.h"
#include "tableengine/sql/LORNEXRecord.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/TextIndexParams.h"

namespace {

TLORNEXEngine* gEngine = nullptr;
// Holdings given out by Create and not yet returned, never more than 2. The destructor resets it
// along with the other globals, so the next Create starts from zero.
int gHolders = 0;
TLORNEXSession* gDefaultSession = nullptr;
// Set before the default session is constructed and cleared only when the engine goes. It outlives
// a removed default session, so GetEngine does not make a replacement for one that was freed.
bool gStartedUp = false;

// Indexed by TExtension, so the order must match that enum. The last three repeat the first three:
// index 9, exDataTemp, gives ".dat" just as index 0, exData, does.
const char* const kDefaultExtensions[TLORNEXEngine::exCount] = {
    ".dat", ".idx", ".blb", ".dbk", ".ibk", ".bbk", ".dup", ".iup", ".bup", ".dat", ".idx", ".blb"};

std::string Std(const QString& text) { return text.toStdString(); }

// Each set bit becomes the character with that code, so a set holding 65 and 97 gives "Aa". The
// 256 codes map one to one onto the first 256 Unicode characters.
QString CharSetText(const TTextIndexCharSet& set) {
  QString text;
  for (int code = 0; code < 256; ++code)
    if (set.test(static_cast<std::size_t>(code))) text.append(QChar(code));
  return text;
}

}  // namespace

// gEngine is assigned only after the constructor returns. Nothing run by the constructor may
// therefore call GetEngine, which would see no engine and start a second construction.
TLORNEXEngine* TLORNEXEngine::Create() {
  if (!gEngine) {
    gEngine = new TLORNEXEngine();
  } else if (gHolders >= 2) {
    DatabaseError(QStringLiteral("An engine component already exists"));
  }
  ++gHolders;
  return gEngine;
}

// A null pointer, or one that is not the current engine, is ignored. The destructor, not this
// function, clears gEngine, because sessions freed during destruction may still need to find the
// engine.
void TLORNEXEngine::Release(TLORNEXEngine* engine) {
  if (!engine || engine != gEngine || gHolders <= 0) return;
  if (--gHolders > 0) return;
  delete gEngine;
}

TLORNEXEngine::TLORNEXEngine()
    : TComponent(nullptr), fCore(std::make_unique<TDataEngine>()), fFunctions(std::make_unique<TLORNEXFunctions>(this)) {
  SetDataEngine(fCore.get());
  fCore->LoadLocales();
  // Defaults go only into the fields, so the copy to the core has to come after them. fFunctions
  // must already exist, since SetDefaults clears it.
  SetDefaults();
  CopySettingsToCore();
  InstallFixedBridges();
  InstallFunctionBridges();
}

// The order matters: sessions are deactivated and freed while the core and the globals still
// stand. gStartedUp is still true at that point, so a GetEngine call from a dying session finds
// this engine and makes no new default session. Only then are the globals reset and the hooks,
// which lead back into this object, removed.
TLORNEXEngine::~TLORNEXEngine() {
  MarkDestroying();
  SetActive(false);
  FreeSessions();
  fRecords.clear();
  if (gEngine == this) {
    gEngine = nullptr;
    gHolders = 0;
    gDefaultSession = nullptr;
    gStartedUp = false;
  }
  fCore->TriggerHook = nullptr;
  fCore->ErrorEventHook = nullptr;
  RemoveFunctionBridges();
  SetDataEngine(nullptr);
}

void TLORNEXEngine::InstallFunctionBridges() {
  // The loader captures this, so it must be emptied before the engine goes; RemoveFunctionBridges
  // does that from the destructor.
  fCore->FunctionLoader = [this](std::vector<TCustomFunctionEntry>& entries, std::size_t capacity) {
    GetCustomFunctions(entries, capacity);
  };
  ExpFunctionDescriber() = DescribeFunctionEntry;
}

void TLORNEXEngine::RemoveFunctionBridges() {
  fCore->FunctionLoader = nullptr;
  ExpFunctionDescriber() = nullptr;
}

// Relies on ToDescriptors giving one block per function in item order, because block i is paired
// with the name of item i. The capacity bounds the whole vector, including entries already in it:
// with capacity 10 and 8 present, at most 2 are added.
void TLORNEXEngine::GetCustomFunctions(std::vector<TCustomFunctionEntry>& entries, std::size_t capacity) {
  std::vector<TFunctionDescriptor> blocks;
  fFunctions->ToDescriptors(blocks);
  for (std::size_t i = 0; i < blocks.size() && entries.size() < capacity; ++i)
    entries.push_back({fFunctions->Item(static_cast<int>(i)).Name().toStdString(),
                       std::vector<std::uint8_t>(blocks[i].begin(), blocks[i].end())});
}

void TLORNEXEngine::SetFunctions(const TLORNEXFunctions& functions) {
  CheckInactive();
  fFunctions->Assign(functions);
}

// ---- settings ----

void TLORNEXEngine::SetDefaults() {
  fEngineType = etClient;
  fEngineSignature = QStringLiteral("QVT-ENGINE");
  fLargeFileSupport = false;
  fFilterRecordCounts = true;
  fLockFileName = QStringLiteral("lornex.lck");
  for (int i = 0; i < exCount; ++i) fExtensions[i] = QString::fromLatin1(kDefaultExtensions[i]);
  fCreateTempTablesInDatabase = false;
  fTableFilterIndexThreshhold = 1;
  fTableReadLockWaitTime = fTableWriteLockWaitTime = fTableTransLockWaitTime = 3;
  fTableReadLockRetryCount = fTableWriteLockRetryCount = fTableTransLockRetryCount = 32768;
  fTableMaxReadLockCount = 100;
  fMaxTableDataBufferSize = 32768;
  fMaxTableDataBufferCount = 8192;
  fMaxTableIndexBufferSize = 65536;
  fMaxTableIndexBufferCount = 8192;
  fMaxTableBlobBufferSize = 32768;
  fMaxTableBlobBufferCount = 8192;
  fFunctions->Clear();
  // These go through their setters instead of clearing the fields, so that the matching core hooks
  // are emptied too.
  SetOnCryptoInit(nullptr);
  SetOnEncryptBlock(nullptr);
  SetOnDecryptBlock(nullptr);
  SetOnCryptoReset(nullptr);
  SetOnCompress(nullptr);
  SetOnDecompress(nullptr);
  SetOnTextIndexFilter(nullptr);
  SetOnTextIndexTokenFilter(nullptr);
  SetOnCustomFunction(nullptr);
  for (TTriggerEvent& trigger : fTriggers) trigger = nullptr;
  OnInsertError = OnUpdateError = OnDeleteError = nullptr;
}

// Does nothing while the core is active, so a running core keeps the values it was activated with.
// SetActive calls it again before activation, which also delivers fields whose setters do not
// write to the core, such as the lock file name.
void TLORNEXEngine::CopySettingsToCore() {
  TDataEngine& c = *fCore;
  if (c.Active) return;
  c.SetEngineSignature(Std(fEngineSignature));
  c.LargeFileSupport = fLargeFileSupport;
  c.LockFileName = Std(fLockFileName);
  c.MaxTableDataBufferSize = fMaxTableDataBufferSize;
  c.MaxTableDataBufferCount = fMaxTableDataBufferCount;
  c.MaxTableIndexBufferSize = fMaxTableIndexBufferSize;
  c.MaxTableIndexBufferCount = fMaxTableIndexBufferCount;
  c.MaxTableBlobBufferSize = fMaxTableBlobBufferSize;
  c.MaxTableBlobBufferCount = fMaxTableBlobBufferCount;
  // Listed in TExtension order, because the loop below pairs targets[i] with fExtensions[i]. A new
  // extension needs its place in the enum, here and in kDefaultExtensions.
  TEngineSetting<std::string>* targets[exCount] = {&c.TableDataExtension,        &c.TableIndexExtension,
                                   &c.TableBlobExtension,        &c.TableDataBackupExtension,
                                   &c.TableIndexBackupExtension, &c.TableBlobBackupExtension,
                                   &c.TableDataUpgradeExtension, &c.TableIndexUpgradeExtension,
                                   &c.TableBlobUpgradeExtension, &c.TableDataTempExtension,
                                   &c.TableIndexTempExtension,   &c.TableBlobTempExtension};
  for (int i = 0; i < exCount; ++i) *targets[i] = Std(fExtensions[i]);
  c.CreateTempTablesInDatabase = fCreateTempTablesInDatabase;
  c.TableFilterIndexThreshhold = fTableFilterIndexThreshhold;
  c.TableReadLockWaitTime = fTableReadLockWaitTime;
  c.TableReadLockRetryCount = fTableReadLockRetryCount;
  c.TableWriteLockWaitTime = fTableWriteLockWaitTime;
  c.TableWriteLockRetryCount = fTableWriteLockRetryCount;
  c.TableTransLockWaitTime = fTableTransLockWaitTime;
  c.TableTransLockRetryCount = fTableTransLockRetryCount;
  c.TableMaxReadLockCount = fTableMaxReadLockCount;
}

// Loading is let through so that stored properties can be applied in whatever order they are read.
void TLORNEXEngine::CheckInactive() const {
  if (Loading()) return;
  if (Active()) DatabaseError(QStringLiteral("Cannot perform this operation when the engine is active"));
}

// Common path of most setters. An equal value returns before the active check, so writing the
// current value back is allowed even while active. The field is set before apply runs, since
// several callers' lambdas read it, and is put back if apply throws.
template <class T, class TApply>
void TLORNEXEngine::Change(T& field, const T& value, TApply apply) {
  if (field == value) return;
  CheckInactive();
  const T old = field;
  field = value;
  try {
    apply();
  } catch (...) {
    field = old;
    throw;
  }
}

void TLORNEXEngine::SetEngineType(TEngineType value) {
  Change(fEngineType, value, [] {});
}

void TLORNEXEngine::SetEngineSignature(const QString& value) {
  Change(fEngineSignature, value.left(255), [&] { fCore->SetEngineSignature(Std(fEngineSignature)); });
}

void TLORNEXEngine::SetLargeFileSupport(bool value) {
  Change(fLargeFileSupport, value, [&] { fCore->LargeFileSupport = fLargeFileSupport; });
}

void TLORNEXEngine::SetLockFileName(const QString& value) {
  // The core needs no copy here: SetActive passes the name to Activate and CopySettingsToCore
  // stores it.
  Change(fLockFileName, value, [] {});
}

void TLORNEXEngine::SetMaxTableDataBufferSize(int value) {
  // The minimum is applied before the comparison. With 8192 stored, a request for 4096 becomes
  // 8192, counts as no change and raises nothing, even while active. The other buffer setters work
  // the same way with their own minimums.
  Change(fMaxTableDataBufferSize, std::max(value, 8192), [&] { fCore->MaxTableDataBufferSize = fMaxTableDataBufferSize; });
}
void TLORNEXEngine::SetMaxTableDataBufferCount(int value) {
  Change(fMaxTableDataBufferCount, std::max(value, 16), [&] { fCore->MaxTableDataBufferCount = fMaxTableDataBufferCount; });
}
void TLORNEXEngine::SetMaxTableIndexBufferSize(int value) {
  Change(fMaxTableIndexBufferSize, std::max(value, 32768),
         [&] { fCore->MaxTableIndexBufferSize = fMaxTableIndexBufferSize; });
}
void TLORNEXEngine::SetMaxTableIndexBufferCount(int value) {
  Change(fMaxTableIndexBufferCount, std::max(value, 8), [&] { fCore->MaxTableIndexBufferCount = fMaxTableIndexBufferCount; });
}
void TLORNEXEngine::SetMaxTableBlobBufferSize(int value) {
  Change(fMaxTableBlobBufferSize, std::max(value, 8192), [&] { fCore->MaxTableBlobBufferSize = fMaxTableBlobBufferSize; });
}
void TLORNEXEngine::SetMaxTableBlobBufferCount(int value) {
  Change(fMaxTableBlobBufferCount, std::max(value, 32), [&] { fCore->MaxTableBlobBufferCount = fMaxTableBlobBufferCount; });
}

void TLORNEXEngine::SetExtension(TExtension which, const QString& value) {
  if (which < 0 || which >= exCount) return;
  // The rule is applied before the comparison so that "dtm" equals a stored ".dtm".
  QString normal = value;
  if (!normal.isEmpty() && !normal.startsWith(QLatin1Char('.'))) normal.prepend(QLatin1Char('.'));
  // The cut to 255 characters comes after the dot is added, so the dot counts towards the limit.
  // All settings are copied because the mapping from extension to core setting exists only in
  // CopySettingsToCore.
  Change(fExtensions[which], normal.left(255), [&] { CopySettingsToCore(); });
}

void TLORNEXEngine::SetCreateTempTablesInDatabase(bool value) {
  Change(fCreateTempTablesInDatabase, value,
         [&] { fCore->CreateTempTablesInDatabase = fCreateTempTablesInDatabase; });
}

void TLORNEXEngine::SetTableFilterIndexThreshhold(std::uint8_t value) {
  if (value == fTableFilterIndexThreshhold) return;
  // The active check comes before the range check, so 150 raises while active and is silently
  // dropped while inactive.
  CheckInactive();
  if (value > 100) return;
  fTableFilterIndexThreshhold = value;
  fCore->TableFilterIndexThreshhold = value;
}

void TLORNEXEngine::SetTableReadLockWaitTime(std::uint16_t value) {
  Change(fTableReadLockWaitTime, value, [&] { fCore->TableReadLockWaitTime = value; });
}
void TLORNEXEngine::SetTableReadLockRetryCount(std::uint16_t value) {
  Change(fTableReadLockRetryCount, value, [&] { fCore->TableReadLockRetryCount = value; });
}
void TLORNEXEngine::SetTableWriteLockWaitTime(std::uint16_t value) {
  Change(fTableWriteLockWaitTime, value, [&] { fCore->TableWriteLockWaitTime = value; });
}
void TLORNEXEngine::SetTableWriteLockRetryCount(std::uint16_t value) {
  Change(fTableWriteLockRetryCount, value, [&] { fCore->TableWriteLockRetryCount = value; });
}
void TLORNEXEngine::SetTableTransLockWaitTime(std::uint16_t value) {
  Change(fTableTransLockWaitTime, value, [&] { fCore->TableTransLockWaitTime = value; });
}
void TLORNEXEngine::SetTableTransLockRetryCount(std::uint16_t value) {
  Change(fTableTransLockRetryCount, value, [&] { fCore->TableTransLockRetryCount = value; });
}

void TLORNEXEngine::SetTableMaxReadLockCount(std::uint16_t value) {
  if (value == fTableMaxReadLockCount) return;
  CheckInactive();
  if (value == 0) return;
  fTableMaxReadLockCount = value;
  fCore->TableMaxReadLockCount = value;
}

// ---- activation ----

bool TLORNEXEngine::Active() const { return fCore->Active; }

// While loading, the value is only remembered, and Loaded applies it once the other properties are
// in. Otherwise a request for the current state does nothing and fires no event.
void TLORNEXEngine::SetActive(bool value) {
  if (Loading()) {
    fStreamedActive = value;
    return;
  }
  if (value == Active()) return;
  if (value) {
    // The handler runs before the settings are copied and while the core is still inactive, so it
    // can still change them for this activation.
    if (OnStartup) OnStartup(this);
    CopySettingsToCore();
    fCore->Activate(Std(fLockFileName));
    return;
  }
  // Sessions go first because they work on the core; OnShutdown fires after the core has been
  // deactivated.
  DeactivateSessions();
  fCore->Deactivate();
  if (OnShutdown) OnShutdown(this);
}

void TLORNEXEngine::Loaded() {
  if (fStreamedActive) SetActive(true);
}

// ---- sessions ----

TLORNEXSession* TLORNEXEngine::FindSession(const QString& name) {
  // Can be null: before GetEngine has made the default session, or after that session was removed.
  if (name.isEmpty()) return gDefaultSession;
  std::lock_guard<std::recursive_mutex> guard(fLock);
  for (TLORNEXSession* session : fSessions)
    if (session->SessionName().compare(name, Qt::CaseInsensitive) == 0) return session;
  return nullptr;
}

TLORNEXSession* TLORNEXEngine::GetSessionByName(const QString& name) {
  TLORNEXSession* session = FindSession(name);
  if (!session) DatabaseError(QStringLiteral("Session name '%1' is not valid").arg(name));
  return session;
}

void TLORNEXEngine::AddSession(TLORNEXSession* session) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  fSessions.push_back(session);
}

// Erasing a session that is not registered is harmless. Clearing gDefaultSession and the component
// mappings here keeps pointers to a session that is being freed from staying behind.
void TLORNEXEngine::RemoveSession(TLORNEXSession* session) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  std::erase(fSessions, session);
  if (gDefaultSession == session) gDefaultSession = nullptr;
  ForgetSessionComponent(session);
}

void TLORNEXEngine::DeactivateSessions() {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  // Works on a copy because deactivating a session can change fSessions. Each entry is looked up
  // again first, so a session that went meanwhile is skipped and not dereferenced.
  const std::vector<TLORNEXSession*> sessions = fSessions;
  for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
    if (std::find(fSessions.begin(), fSessions.end(), *it) != fSessions.end()) (*it)->SetActive(false);
}

// The loop ends only because a session being deleted takes itself out of the list through
// RemoveSession. That call locks fLock again on the same thread, which is why the mutex is
// recursive.
void TLORNEXEngine::FreeSessions() {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  while (!fSessions.empty()) delete fSessions.back();
}

std::size_t TLORNEXEngine::SessionCount() {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return fSessions.size();
}

// Numbers are reused: with 0 and 2 taken it returns 1, and with 0, 1 and 2 taken the list grows
// and it returns 3.
int TLORNEXEngine::AllocAutoSessionNumber() {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  std::size_t n = 0;
  while (n < fAutoNumbers.size() && fAutoNumbers[n]) ++n;
  if (n == fAutoNumbers.size()) fAutoNumbers.push_back(false);
  fAutoNumbers[n] = true;
  return static_cast<int>(n);
}

void TLORNEXEngine::ReleaseAutoSessionNumber(int number) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (number < 0 || static_cast<std::size_t>(number) >= fAutoNumbers.size()) return;
  fAutoNumbers[static_cast<std::size_t>(number)] = false;
}

void TLORNEXEngine::GetDefaultTextIndexParams(QStringList& stopWords, QString& spaceChars, QString& includeChars) {
  for (const char* word : kDefaultTextIndexStopWords) stopWords.append(QString::fromLatin1(word));
  spaceChars = CharSetText(DefaultTextIndexSpaceChars());
  includeChars = CharSetText(DefaultTextIndexIncludeChars());
}

// ---- the process's engine ----

TLORNEXEngine* GetEngine() {
  if (!gEngine) TLORNEXEngine::Create();
  // Only a call that finds no engine takes a holding, so repeated calls do not raise the count.
  // Until the session's constructor returns, gDefaultSession is still null, and nested calls to
  // GetDefaultSession return null.
  if (!gDefaultSession && !gStartedUp) {
    // The start-up's default session; its constructor comes back here.
    gStartedUp = true;
    auto* session = new TLORNEXSession(nullptr);
    gDefaultSession = session;
    session->SetSessionName(QStringLiteral("Default"));
  }
  return gEngine;
}

TLORNEXSession* GetSession() { return GetDefaultSession(); }

TLORNEXSession* GetDefaultSession() {
  // Called for its effect: the first use builds the engine and the default session that the next
  // line returns.
  GetEngine();
  return gDefaultSession;
}

void ShutdownEngine() {
  if (!gEngine) return;
  TLORNEXEngine::Release(gEngine);
}
