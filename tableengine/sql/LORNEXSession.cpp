#include "tableengine/sql/LORNEXSession.h"

#include <algorithm>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"

std::function<bool(TLORNEXSession& session)> TLORNEXSession::PasswordDialog;

TLORNEXSession::TLORNEXSession(TComponent* owner) : TComponent(owner) {
  CheckOwnerSessions();
  GetEngine()->AddSession(this);
}

TLORNEXSession::~TLORNEXSession() {
  MarkDestroying();
  try {
    SetActive(false);
  } catch (...) {
    // A failing close of a table must not stop the freeing.
  }
  if (fAutoSessionName) GetEngine()->ReleaseAutoSessionNumber(fAutoSessionNumber);
  FreeOwnedComponents();
  // Databases of other owners that still name this session move to the default one.
  const std::vector<TLORNEXDatabase*> others = fDatabases;
  for (TLORNEXDatabase* database : others) database->SessionDestroyed(this);
  GetEngine()->RemoveSession(this);
}

void TLORNEXSession::CheckOwnerSessions() const {
  if (!Owner()) return;
  for (TComponent* c : Owner()->Components()) {
    auto* other = dynamic_cast<TLORNEXSession*>(c);
    if (other && other != this && other->AutoSessionName())
      DatabaseError(QStringLiteral("This auto-session already exists"));
  }
}

void TLORNEXSession::CheckActive() const {
  if (!Active()) DatabaseError(QStringLiteral("Cannot perform this operation on an inactive session"));
}

void TLORNEXSession::CheckInactive() const {
  if (Active()) DatabaseError(QStringLiteral("Cannot perform this operation on an active session"));
}

// ---- names ----

void TLORNEXSession::SetSessionName(const QString& value) {
  if (value == fSessionName) return;
  if (fAutoSessionName && !fApplyingAutoName)
    DatabaseError(QStringLiteral("Cannot perform this operation on the active auto-session"));
  CheckInactive();
  if (!value.isEmpty()) {
    TLORNEXSession* other = GetEngine()->FindSession(value);
    if (other && other != this) DatabaseError(QStringLiteral("Session name '%1' already exists").arg(value));
  }
  fSessionName = value;
}

void TLORNEXSession::SetAutoSessionName(bool value) {
  if (value == fAutoSessionName) return;
  if (value) {
    CheckInactive();
    if (Owner())
      for (TComponent* c : Owner()->Components())
        if (c != this && dynamic_cast<TLORNEXSession*>(c))
          DatabaseError(QStringLiteral("The active auto-session can be the only active session"));
    fAutoSessionNumber = GetEngine()->AllocAutoSessionNumber();
    fAutoSessionName = true;
    try {
      MakeAutoSessionName();
    } catch (...) {
      GetEngine()->ReleaseAutoSessionNumber(fAutoSessionNumber);
      fAutoSessionNumber = -1;
      fAutoSessionName = false;
      throw;
    }
    return;
  }
  GetEngine()->ReleaseAutoSessionNumber(fAutoSessionNumber);
  fAutoSessionNumber = -1;
  fAutoSessionName = false;
}

void TLORNEXSession::MakeAutoSessionName() {
  fApplyingAutoName = true;
  try {
    SetSessionName(QStringLiteral("%1_%2").arg(Name()).arg(fAutoSessionNumber + 1));
  } catch (...) {
    fApplyingAutoName = false;
    throw;
  }
  fApplyingAutoName = false;
  BindOwnerComponents();
}

void TLORNEXSession::BindOwnerComponents() {
  if (!Owner()) return;
  for (TComponent* c : Owner()->Components()) {
    auto* database = dynamic_cast<TLORNEXDatabase*>(c);
    if (database && database->SessionName().compare(fSessionName, Qt::CaseInsensitive) != 0)
      database->SetSessionName(fSessionName);
  }
}

void TLORNEXSession::NameChanged() {
  if (fAutoSessionName) MakeAutoSessionName();
}

void TLORNEXSession::Loaded() {
  if (fStreamedActive) SetActive(true);
}

// ---- settings ----

template <class T, class TApply>
void TLORNEXSession::ChangeSetting(T& field, const T& value, TApply apply) {
  if (field == value) return;
  field = value;
  if (fCore) apply();
}

void TLORNEXSession::SetPrivateDir(const QString& value) {
  ChangeSetting(fPrivateDir, value, [&] { ApplyPrivateDir(); });
}

void TLORNEXSession::ApplyPrivateDir() {
  // Empty means the engine's per-user folder, never the current folder.
  if (fPrivateDir.isEmpty())
    fCore->UsePerUserPrivateDirectory();
  else
    fCore->SetPrivateDirectory(fPrivateDir.toStdString());
}
void TLORNEXSession::SetLockProtocol(TLockProtocol value) {
  ChangeSetting(fLockProtocol, value, [&] { fCore->SetLockProtocol(static_cast<std::uint8_t>(value)); });
}
void TLORNEXSession::SetLockRetryCount(std::uint8_t value) {
  ChangeSetting(fLockRetryCount, value, [&] { fCore->SetLockRetryCount(value); });
}
void TLORNEXSession::SetLockWaitTime(std::uint16_t value) {
  ChangeSetting(fLockWaitTime, value, [&] { fCore->SetLockWaitTime(value); });
}
void TLORNEXSession::SetStrictChangeDetection(bool value) {
  ChangeSetting(fStrictChangeDetection, value, [&] { fCore->SetStrictChangeDetection(value); });
}
void TLORNEXSession::SetForceBufferFlush(bool value) {
  ChangeSetting(fForceBufferFlush, value, [&] { fCore->SetForceBufferFlush(value); });
}
void TLORNEXSession::SetProgressSteps(std::uint16_t value) {
  if (value > 100) return;
  ChangeSetting(fProgressSteps, value, [&] { fCore->SetProgressSteps(value); });
}

// ---- activation ----

void TLORNEXSession::SetActive(bool value) {
  if (Loading()) {
    fStreamedActive = value;
    return;
  }
  if (value == Active() || (value && fActivating)) return;
  if (value)
    Activate();
  else
    Deactivate();
}

void TLORNEXSession::Activate() {
  TLORNEXEngine* engine = GetEngine();
  engine->SetActive(true);
  if (OnStartup) OnStartup(this);
  if (fSessionName.isEmpty()) DatabaseError(QStringLiteral("Session name is missing"));
  TLORNEXSession* defaultSession = GetDefaultSession();
  if (defaultSession && defaultSession != this) defaultSession->SetActive(true);
  fActivating = true;
  TDataSession* core = engine->Core().CreateSession();
  fCore = core;
  fBorrowed = false;
  try {
    ApplyPrivateDir();
    core->SetStrictChangeDetection(fStrictChangeDetection);
    core->SetForceBufferFlush(fForceBufferFlush);
    core->SetLockRetryCount(fLockRetryCount);
    core->SetLockWaitTime(fLockWaitTime);
    core->SetLockProtocol(static_cast<std::uint8_t>(fLockProtocol));
    core->SetProgressSteps(fProgressSteps);
    core->OnPassword = [this](TDataSession&) { return GetPassword(); };
    engine->AttachSessionComponent(core, this);
  } catch (...) {
    fActivating = false;
    Deactivate();
    throw;
  }
  fActivating = false;
}

void TLORNEXSession::Deactivate() {
  if (!fCore) return;
  const std::vector<TLORNEXDatabase*> databases = fDatabases;
  for (auto it = databases.rbegin(); it != databases.rend(); ++it) {
    if (std::find(fDatabases.begin(), fDatabases.end(), *it) == fDatabases.end()) continue;
    if ((*it)->MadeBySession())
      delete *it;
    else
      (*it)->Close();
  }
  TDataSession* core = fCore;
  fCore = nullptr;
  TLORNEXEngine* engine = GetEngine();
  engine->DetachSessionComponent(core, this);
  if (fBorrowed) {
    fBorrowed = false;
  } else {
    core->OnPassword = nullptr;
    engine->Core().FreeSession(core);
  }
  if (OnShutdown) OnShutdown(this);
}

void TLORNEXSession::AttachSession(TDataSession* session) {
  CheckInactive();
  fCore = session;
  fBorrowed = true;
}

// ---- passwords ----

void TLORNEXSession::AddPassword(const QString& password) {
  CheckActive();
  fCore->AddPassword(password.left(255).toStdString());
}

void TLORNEXSession::RemovePassword(const QString& password) {
  CheckActive();
  fCore->RemovePassword(password.left(255).toStdString());
}

void TLORNEXSession::RemoveAllPasswords() {
  CheckActive();
  fCore->RemoveAllPasswords();
}

bool TLORNEXSession::GetPassword() {
  if (OnPassword) {
    bool again = false;
    OnPassword(this, again);
    return again;
  }
  if (GetEngine()->EngineType() == etServer) return false;
  if (PasswordDialog) return PasswordDialog(*this);
  return false;
}

// ---- databases ----

TLORNEXDatabase* TLORNEXSession::FindDatabase(const QString& name) const {
  for (TLORNEXDatabase* database : fDatabases) {
    if (database->DatabaseName().isEmpty() && !database->MadeBySession()) continue;
    if (database->DatabaseName().compare(name, Qt::CaseInsensitive) == 0) return database;
  }
  return nullptr;
}

TLORNEXDatabase* TLORNEXSession::LookupDatabase(const QString& name) const {
  for (TLORNEXDatabase* database : fDatabases)
    if (database->DatabaseName().compare(name, Qt::CaseInsensitive) == 0) return database;
  return nullptr;
}

void TLORNEXSession::AddDatabase(TLORNEXDatabase* database) {
  if (std::find(fDatabases.begin(), fDatabases.end(), database) == fDatabases.end()) fDatabases.push_back(database);
}

void TLORNEXSession::RemoveDatabase(TLORNEXDatabase* database) { std::erase(fDatabases, database); }

TLORNEXDatabase* TLORNEXSession::OpenDatabase(const QString& databaseName) {
  SetActive(true);
  TLORNEXDatabase* database = LookupDatabase(databaseName);
  TLORNEXDatabase* made = nullptr;
  try {
    if (!database) {
      made = database = new TLORNEXDatabase(this, true);
      database->SetDatabaseName(databaseName);
      const std::string name = databaseName.toStdString();
      if (IsPathName(name) && !IsMemoryDatabaseName(name)) database->SetDirectory(databaseName);
      database->SetKeepConnection(fKeepConnections);
    }
    database->Open();
    database->SetUseCount(database->UseCount() + 1);
  } catch (...) {
    delete made;
    throw;
  }
  return database;
}

void TLORNEXSession::CloseDatabase(TLORNEXDatabase* database) {
  if (!database) return;
  if (database->UseCount() > 0) database->SetUseCount(database->UseCount() - 1);
  if (database->UseCount() > 0 || database->KeepConnection()) return;
  if (database->MadeBySession()) {
    // A database closing its datasets is still inside its own disconnect; it
    // stays, closed, until its session goes.
    if (!database->Destroying() && !database->ClosingDataSets()) delete database;
  } else {
    database->Close();
  }
}
