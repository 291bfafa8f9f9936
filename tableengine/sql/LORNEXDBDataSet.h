#pragma once

#include <QString>
#include <cstdint>

#include "tableengine/sql/LORNEXDataSet.h"

class TLORNEXDatabase;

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

protected:
  // Before DatabaseName or SessionName changes: a query gives up its
  // prepared statement (and the database use it holds).
  virtual void ReleaseForRebinding() {}
  void InternalOpen() override;
  void InternalClose() override;

private:
  std::uint16_t fDatabaseUses = 0;
  TLORNEXDatabase* fDatabase = nullptr;
  QString fDatabaseName;
  QString fSessionName;
};

// Holds one database use for its lifetime.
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
