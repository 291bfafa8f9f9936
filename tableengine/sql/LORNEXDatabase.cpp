/*
 * Ties a named database component to a session and to the core directory that the session opens
 * for it. While the component is loading, setters store their values unchecked, and Loaded then
 * joins the session or connects. DoConnect binds the session, opens the directory and keeps it in
 * fDirectory_, whose being set is what counts as connected. Transactions go straight to that
 * directory, while Execute runs SQL through a query pointed at this database. DoDisconnect closes
 * the registered datasets before it lets go of the directory.
 */
#include "tableengine/sql/LORNEXDatabase.h"

#include "tableengine/sql/DataSet.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDBDataSet.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"

namespace {

QString Slashed(const QString& value) { return QString::fromStdString(SlashesToBackslashes(value.toStdString())); }

}  // namespace

TLORNEXDatabase::TLORNEXDatabase(TComponent* owner, bool madeBySession)
    : TCustomConnection(owner), fMadeBySession(madeBySession) {
  auto* session = dynamic_cast<TLORNEXSession*>(owner);
  fSession = session ? session : GetDefaultSession();
  // Without a session the name stays empty, and BindSession looks for one again later.
  if (fSession) {
    fSessionName = fSession->SessionName();
    fSession->AddDatabase(this);
  }
}

TLORNEXDatabase::~TLORNEXDatabase() {
  MarkDestroying();
  try {
    // Has to run in this destructor: once a base destructor runs, the virtual DoDisconnect no
    // longer reaches this class.
    Close();
  } catch (...) {
    // A failing close of a table must not stop the freeing.
  }
  // Comes after Close, because DoDisconnect closes the directory through fSession.
  if (fSession) fSession->RemoveDatabase(this);
  GetEngine()->ForgetDatabaseComponent(this);
}

void TLORNEXDatabase::CheckClosed() const {
  if (Connected()) DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
}

void TLORNEXDatabase::CheckConnected() const {
  if (!Connected()) DatabaseError(QStringLiteral("Cannot perform this operation on a closed database"));
}

void TLORNEXDatabase::CheckDatabaseName() const {
  if (fDatabaseName.isEmpty() && !fMadeBySession) DatabaseError(QStringLiteral("Database name is missing"));
}

// ---- names and settings ----

void TLORNEXDatabase::SetDatabaseName(const QString& value) {
  const QString name = Slashed(value);
  if (Loading()) {
    fDatabaseName = name;
    return;
  }
  // Compared after the delimiters are converted, so setting the same name again is no error on an
  // open database.
  if (name == fDatabaseName) return;
  CheckClosed();
  // The in-memory database may be named with delimiters ("/Memory/").
  if (!fMadeBySession && !name.isEmpty() && IsPathName(name.toStdString()) && !IsMemoryDatabaseName(name.toStdString()))
    DatabaseError(QStringLiteral("Database name '%1' is not valid").arg(name));
  CheckDuplicateName(name);
  fDatabaseName = name;
}

// A name clash is fatal only when the other database was not made by a session or is still in use.
// A session-made one with use count 0 and no datasets gives way and is deleted; with a single
// dataset left, the name is refused.
void TLORNEXDatabase::CheckDuplicateName(const QString& name) {
  if (!fSession || name.isEmpty()) return;
  TLORNEXDatabase* other = fSession->FindDatabase(name);
  if (!other || other == this) return;
  if (!other->MadeBySession() || other->UseCount() > 0 || other->DataSetCount() > 0)
    DatabaseError(QStringLiteral("Database name '%1' already exists").arg(name));
  delete other;
}

void TLORNEXDatabase::SetDirectory(const QString& value) {
  QString folder = Slashed(value);
  if (Loading()) {
    fDirectory = folder;
    return;
  }
  if (folder == fDirectory) return;
  CheckClosed();
  const std::string trimmed = RemoveTrailingPathDelimiters(folder.toStdString());
  // The root folder keeps its one delimiter.
  fDirectory = trimmed.empty() && !folder.isEmpty() ? QStringLiteral("/") : QString::fromStdString(trimmed);
}

void TLORNEXDatabase::SetKeepConnection(bool value) {
  if (value == fKeepConnection) return;
  fKeepConnection = value;
  // While datasets or uses remain, only the flag changes and the connection stays.
  if (!value && !Loading() && fUseCount == 0 && DataSetCount() == 0) Close();
}

void TLORNEXDatabase::SetKeepTablesOpen(bool value) {
  if (!Loading()) CheckClosed();
  fKeepTablesOpen = value;
}

void TLORNEXDatabase::SetRemoteDatabase(const QString& value) {
  if (value == fRemoteDatabase) return;
  if (!Loading()) CheckClosed();
  fRemoteDatabase = value;
}

void TLORNEXDatabase::SetSessionName(const QString& value) {
  if (Loading()) {
    fSessionName = value;
    return;
  }
  if (value == fSessionName) return;
  CheckClosed();
  fSessionName = value;
  BindSession(false);
}

// Without raising, an unknown session name leaves the component with the session it had. The
// duplicate check follows the move, since it searches whatever fSession is by then; finding this
// component itself is no clash.
void TLORNEXDatabase::BindSession(bool raising) {
  TLORNEXEngine* engine = GetEngine();
  TLORNEXSession* session = raising ? engine->GetSessionByName(fSessionName) : engine->FindSession(fSessionName);
  if (session && session != fSession) {
    if (fSession) fSession->RemoveDatabase(this);
    fSession = session;
    fSession->AddDatabase(this);
  }
  try {
    CheckDuplicateName(fDatabaseName);
  } catch (...) {
    // Cleared before the error goes on, so the component does not stay in the session under a name
    // already taken.
    fDatabaseName.clear();
    throw;
  }
  if (raising && fSession) fSession->SetActive(true);
}

void TLORNEXDatabase::Loaded() {
  if (fStreamedConnected)
    SetConnected(true);
  else
    BindSession(false);
}

void TLORNEXDatabase::SessionDestroyed(TLORNEXSession* session) {
  if (session != fSession) return;
  try {
    Close();
  } catch (...) {
    // The session goes whatever a table's close says.
  }
  // Close above still needs fSession to reach the core. The pointer must then be null before
  // BindSession, which would otherwise call RemoveDatabase on the dying session once more.
  session->RemoveDatabase(this);
  fSession = nullptr;
  fSessionName.clear();
  BindSession(false);
}

// ---- connecting ----

void TLORNEXDatabase::DoConnect() {
  if (fDirectory_) return;
  CheckDatabaseName();
  BindSession(true);
  if (!fSession || !fSession->Core()) DatabaseError(QStringLiteral("Session name '%1' is not valid").arg(fSessionName));
  TDataSession* core = fSession->Core();
  const std::string stripped = StripPathDelimiters(fDatabaseName.toStdString());
  TDataDirectory* directory = IsMemoryDatabaseName(stripped)
                                  ? core->OpenDataDirectory("Memory", std::string(), false, fKeepTablesOpen)
                                  : core->OpenDataDirectory(stripped, fDirectory.toStdString(), false, fKeepTablesOpen);
  // Set only once the open has succeeded, so an exception from it leaves the component
  // unconnected.
  fDirectory_ = directory;
  fBorrowed = false;
  GetEngine()->AttachDatabaseComponent(directory, this);
}

void TLORNEXDatabase::CloseDataSets() {
  fClosingDataSets = true;
  try {
    // The list is read afresh on each pass because closing a dataset can shorten it. The
    // UnRegisterClient call ensures that the loop ends. If a close throws, the datasets not yet
    // reached stay registered.
    while (DataSetCount() > 0) {
      TDataSet* last = DataSets().back();
      if (auto* bound = dynamic_cast<TLORNEXDBDataSet*>(last))
        bound->CloseForDisconnect();
      else
        last->Close();
      UnRegisterClient(last);  // in case the dataset did not leave the list itself
    }
  } catch (...) {
    fClosingDataSets = false;
    throw;
  }
  fClosingDataSets = false;
}

void TLORNEXDatabase::DoDisconnect() {
  if (!fDirectory_) return;
  // Runs while fDirectory_ is still set; an exception here leaves the database connected.
  CloseDataSets();
  TDataDirectory* directory = fDirectory_;
  fDirectory_ = nullptr;
  fUseCount = 0;
  GetEngine()->DetachDatabaseComponent(directory, this);
  // A directory taken over by AttachDirectory is only dropped, since this component did not open
  // it.
  if (fBorrowed) {
    fBorrowed = false;
  } else if (fSession && fSession->Core()) {
    fSession->Core()->CloseDataDirectory(directory);
  }
}

// Writes the fields directly, because the setters refuse changes once fDirectory_ is set.
void TLORNEXDatabase::AttachDirectory(TDataDirectory* directory) {
  fDirectory_ = directory;
  fBorrowed = true;
  fDatabaseName = QString::fromStdString(directory->DatabaseName());
  fDirectory = QString::fromStdString(RemoveTrailingPathDelimiters(directory->Folder()));
}

// ---- transactions ----

void TLORNEXDatabase::StartTransaction(const QStringList* tables) {
  CheckConnected();
  if (fDirectory_->InTransaction())
    DatabaseError(QStringLiteral("Database '%1' already has an active transaction").arg(fDatabaseName));
  // A null pointer and an empty list both reach the directory as an empty vector.
  std::vector<std::string> names;
  if (tables)
    for (const QString& table : *tables) names.push_back(table.toStdString());
  fDirectory_->StartTransaction(names);
}

void TLORNEXDatabase::Commit(bool forceFlush) {
  CheckConnected();
  if (!fDirectory_->InTransaction())
    DatabaseError(QStringLiteral("Database '%1' has no active transaction").arg(fDatabaseName));
  fDirectory_->Commit(forceFlush, true);
}

void TLORNEXDatabase::Rollback() {
  CheckConnected();
  if (!fDirectory_->InTransaction())
    DatabaseError(QStringLiteral("Database '%1' has no active transaction").arg(fDatabaseName));
  fDirectory_->Rollback();
}

bool TLORNEXDatabase::InTransaction() const { return fDirectory_ && fDirectory_->InTransaction(); }

// ---- statements ----

int TLORNEXDatabase::Execute(const QString& sql, TLORNEXParams* params, TLORNEXQuery* query) {
  Open();
  // Owns the query only when the caller gave none; it is then freed on return, after the row count
  // has been read, or when an exception leaves.
  std::unique_ptr<TLORNEXQuery> made;
  if (!query) {
    made = std::make_unique<TLORNEXQuery>();
    query = made.get();
  }
  query->Close();
  query->SetSessionName(fSessionName);
  query->SetDatabaseName(fDatabaseName);
  query->SetSQLText(sql);
  if (params) query->SetParams(*params);
  query->ExecSQL();
  return query->RowsAffected();
}
