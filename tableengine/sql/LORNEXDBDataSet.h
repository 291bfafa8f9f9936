#pragma once

#include <QString>
#include <cstdint>

#include "tableengine/sql/LORNEXDataSet.h"

class TLORNEXDatabase;
class TLORNEXParams;

// Why a dataset holds its database connected.
enum TDatabaseUse : std::uint8_t {
  duOpen = 0,            // the dataset is open
  duPrepared = 1,        // a query holds a prepared statement
  duTableOperation = 3,  // a table-level operation runs
  duFieldList = 4,       // field definitions of a closed table are read
  duIndexList = 5,       // index definitions of a closed table are read
  duProvider = 6,        // a provider transaction or statement
};

// A cursor-backed dataset that knows its database and session by name and
// connects the database only while some use of it is held.
class TLORNEXDBDataSet : public TLORNEXDataSet {
public:
  explicit TLORNEXDBDataSet(TComponent* owner = nullptr) : TLORNEXDataSet(owner) {}
  ~TLORNEXDBDataSet() override;

  // A database component's name, a folder path, or "Memory". "\" becomes
  // "/"; at most 255 characters. REQUIRES: closed and not connected.
  const QString& DatabaseName() const { return fDatabaseName; }
  void SetDatabaseName(const QString& value);
  // Empty: the default session. REQUIRES: closed.
  const QString& SessionName() const { return fSessionName; }
  void SetSessionName(const QString& value);

  // Takes or releases one use; the first taken connects the database and
  // registers the dataset with it, the last released gives it back to the
  // session. Answers whether the use was held before.
  bool SetDatabaseUse(TDatabaseUse reason, bool take);
  // The database while a use is held, else none.
  TLORNEXDatabase* Database() const { return fDatabase; }
  std::uint16_t DatabaseUses() const { return fDatabaseUses; }
  // A database or table name as stored: at most 255 characters, "\" as "/".
  static QString NormalizedName(const QString& value);
  // Closes the dataset because its database disconnects.
  virtual void CloseForDisconnect() { Close(); }

  // ---- provider support ----

  bool ProviderIsSQLBased() override { return false; }
  QString ProviderQuoteChar() override { return QStringLiteral("\""); }
  // Whether the database of DatabaseName in SessionName's session is in a
  // transaction; an unknown session raises.
  bool ProviderInTransaction() override;
  // A transaction over every table of the database, which stays connected
  // (duProvider) until the transaction ends.
  void ProviderStartTransaction() override;
  // Commits (with flushing) or rolls back; gives duProvider back on every outcome.
  void ProviderEndTransaction(bool commit) override;
  // Runs the statement on the database with copies of the parameters
  // (values are bound, never put into the text); a result dataset is a
  // TLORNEXQuery. duProvider is as it was found afterwards.
  int ProviderExecuteStatement(const QString& sql, TLORNEXParams* params,
                               std::unique_ptr<TDataSet>* resultSet) override;
  // OnUpdateRecord first; else the update object's SQL for the kind with
  // its parameters from the delta. "Record not found or changed by another
  // user" when the statement changed no row.
  bool ProviderUpdateRecord(TUpdateKind kind, TDataSet& delta) override;
  // Each parameter named for a field of the delta takes its value and
  // type: "OLD_" and a field name (any case) the field's old value, the
  // field name alone its new value. A delta's new value is the field's
  // value in the new-value state, which an unchanged field keeps from its
  // old one. Parameters without a field are left alone.
  static void AssignDeltaParams(TDataSet& delta, TLORNEXParams& params);

protected:
  // Before DatabaseName or SessionName changes: a query gives up its
  // prepared statement (and the database use it holds).
  virtual void ReleaseForRebinding() {}
  void InternalOpen() override;
  void InternalClose() override;

private:
  // A database component made in the default session before the session
  // it names joins that session, so the named session finds it.
  void RebindDatabaseSession();
  // The database of DatabaseName in SessionName's session, connected and
  // counted once more.
  TLORNEXDatabase* OpenBoundDatabase();

  std::uint16_t fDatabaseUses = 0;
  TLORNEXDatabase* fDatabase = nullptr;
  QString fDatabaseName;
  QString fSessionName;
};

// Holds one database use for its lifetime; a use held before stays held.
class TDatabaseUseScope {
public:
  TDatabaseUseScope(TLORNEXDBDataSet& dataSet, TDatabaseUse reason)
      : fDataSet(dataSet), fReason(reason), fHeld(dataSet.SetDatabaseUse(reason, true)) {}
  ~TDatabaseUseScope();
  TDatabaseUseScope(const TDatabaseUseScope&) = delete;
  TDatabaseUseScope& operator=(const TDatabaseUseScope&) = delete;

private:
  TLORNEXDBDataSet& fDataSet;
  TDatabaseUse fReason;
  bool fHeld;
};
