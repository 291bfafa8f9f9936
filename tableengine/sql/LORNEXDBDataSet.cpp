/*
 * Ties a cursor-backed dataset to a database found by name in a named session, and keeps that
 * database connected through a set of use bits. SetDatabaseUse is the centre: opening and closing
 * go through it, the destructor releases what is left, and TDatabaseUseScope wraps it around a
 * single operation. The first bit taken fills fDatabase and the last one released clears it.
 * Outside loading, the names change only while the dataset is inactive.
 */
#include "tableengine/sql/LORNEXDBDataSet.h"

#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXSession.h"

TLORNEXDBDataSet::~TLORNEXDBDataSet() {
  try {
    Close();
  } catch (...) {
    // A close that fails while the component goes has nobody to report to.
  }
  // Close gives back duOpen, but other uses such as duPrepared may remain. Releasing the last one
  // unregisters the dataset, which would otherwise stay a client of the database after its
  // destruction.
  while (fDatabaseUses != 0) {
    for (int reason = 0; reason < 16; ++reason)
      if (fDatabaseUses & (1u << reason)) SetDatabaseUse(static_cast<TDatabaseUse>(reason), false);
  }
}

QString TLORNEXDBDataSet::NormalizedName(const QString& value) {
  // One character replaces one, so cutting first still bounds the result: "data\2024" becomes
  // "data/2024".
  QString name = value.left(255);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return name;
}

void TLORNEXDBDataSet::SetDatabaseName(const QString& value) {
  if (Loading()) {
    fDatabaseName = value;
    return;
  }
  const QString name = NormalizedName(value);
  if (name == fDatabaseName) return;
  CheckInactive();
  // Runs before the check below so that a prepared query can drop its use; only uses that remain
  // after it raise the error.
  ReleaseForRebinding();
  if (fDatabaseUses != 0) DatabaseErrorAgainst(this, QStringLiteral("Cannot perform this operation on an open database"));
  fDatabaseName = name;
  DataEvent(dePropertyChange);
}

void TLORNEXDBDataSet::SetSessionName(const QString& value) {
  if (value == fSessionName) return;
  CheckInactive();
  ReleaseForRebinding();
  fSessionName = value;
  DataEvent(dePropertyChange);
}

bool TLORNEXDBDataSet::SetDatabaseUse(TDatabaseUse reason, bool take) {
  if (reason > 15) return false;
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << reason);
  const bool held = (fDatabaseUses & bit) != 0;
  if (take && !held) {
    if (fDatabaseUses == 0) {
      // The database is opened before the bit is set, so an open that raises leaves no use
      // recorded and the next call tries again.
      RebindDatabaseSession();
      TLORNEXDatabase* database = OpenBoundDatabase();
      fDatabase = database;
      database->RegisterClient(this);
    }
    fDatabaseUses = static_cast<std::uint16_t>(fDatabaseUses | bit);
  } else if (!take && held) {
    // With duOpen and duFieldList held the bits are 1 + 16 = 17; releasing duOpen leaves 16, and
    // the database stays connected.
    fDatabaseUses = static_cast<std::uint16_t>(fDatabaseUses & ~bit);
    if (fDatabaseUses == 0 && fDatabase) {
      TLORNEXDatabase* database = fDatabase;
      // Cleared before the calls below, so Database() already answers none while the client is
      // unregistered and the session closes the database.
      fDatabase = nullptr;
      database->UnRegisterClient(this);
      if (database->Session()) database->Session()->CloseDatabase(database);
    }
  }
  return held;
}

void TLORNEXDBDataSet::RebindDatabaseSession() {
  if (fSessionName.isEmpty() || fDatabaseName.isEmpty()) return;
  TLORNEXSession* session = GetEngine()->FindSession(fSessionName);
  // Nothing is moved when the named session already knows the database, or when it is itself the
  // default session.
  if (!session || session->LookupDatabase(fDatabaseName)) return;
  TLORNEXSession* defaultSession = GetDefaultSession();
  if (!defaultSession || defaultSession == session) return;
  if (TLORNEXDatabase* database = defaultSession->LookupDatabase(fDatabaseName)) database->BindSession(true);
}

TLORNEXDatabase* TLORNEXDBDataSet::OpenBoundDatabase() {
  return GetEngine()->GetSessionByName(fSessionName)->OpenDatabase(fDatabaseName);
}

void TLORNEXDBDataSet::InternalOpen() {
  SetDatabaseUse(duOpen, true);
  TLORNEXDataSet::InternalOpen();
}

void TLORNEXDBDataSet::InternalClose() {
  // The inherited close frees the cursor, so the database must still be connected during it. The
  // use is released on failure too, or a failed close would keep the database connected.
  try {
    TLORNEXDataSet::InternalClose();
  } catch (...) {
    SetDatabaseUse(duOpen, false);
    throw;
  }
  SetDatabaseUse(duOpen, false);
}

TDatabaseUseScope::~TDatabaseUseScope() {
  if (fHeld) return;
  try {
    fDataSet.SetDatabaseUse(fReason, false);
  } catch (...) {
    // Giving a database back to its session does not fail in a way a
    // caller could act on; the operation's own outcome is reported.
  }
}
