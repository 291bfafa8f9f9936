/*
 * Wraps runs of send list writes in a database transaction that can be ended and begun again.
 */
#include "sending/batch/SendListCommit.h"

#include <QFileInfo>
#include <QStringList>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXTable.h"

TSendListCommit::TSendListCommit(TLORNEXTable& List) : fList(List) { Begin(); }

TSendListCommit::~TSendListCommit() {
  try {
    End();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SendListCommit"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

void TSendListCommit::Begin() {
  if (fOpen) return;
  fOpen = true;
  TLORNEXDatabase* database = fList.Database();
  if (!database || database->InTransaction()) return;
  database->StartTransaction(QStringList{QFileInfo(fList.TableName()).fileName()});
  // Set after the start succeeded, so End commits no transaction that this object failed to open.
  fDatabase = database;
}

void TSendListCommit::End() {
  if (!fOpen) return;
  // Cleared before the commit, so the destructor doesn't try a failed one again.
  fOpen = false;
  TLORNEXDatabase* database = fDatabase;
  fDatabase = nullptr;
  if (!database) {
    if (fList.Active()) fList.FlushBuffers();
  } else if (database->InTransaction()) {
    database->Commit(true);
  }
}
