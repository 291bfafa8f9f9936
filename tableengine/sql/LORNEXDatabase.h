#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "tableengine/sql/CustomConnection.h"

class TDataDirectory;
class TLORNEXParams;
class TLORNEXQuery;
class TLORNEXSession;

using TSteppedProgressEvent = std::function<void(TComponent* sender, const QString& step, std::uint16_t percentDone)>;
using TLogEvent = std::function<void(TComponent* sender, const QString& logMessage)>;

// Names one database for the dataset components: a folder of table files or
// the in-memory database "Memory". Connected, it holds its session's core
// directory, where transactions start, commit and roll back; disconnecting
// closes the datasets registered with it first.
class TLORNEXDatabase : public TCustomConnection {
public:
  // The session is the owner when that is a session component, else the
  // default session. madeBySession marks a database a session made for a dataset.
  explicit TLORNEXDatabase(TComponent* owner = nullptr, bool madeBySession = false);
  ~TLORNEXDatabase() override;

  QString EngineVersion() const { return QStringLiteral("1.00 Build 1"); }
  void SetEngineVersion(const QString&) {}
  const QString& DatabaseName() const { return fDatabaseName; }
  // "\" becomes "/". A path is refused unless the session made the
  // database; another database of the session with the name is refused.
  void SetDatabaseName(const QString& value);
  const QString& Directory() const { return fDirectory; }
  // Stored with "/" delimiters and without trailing ones; database closed.
  void SetDirectory(const QString& value);
  bool KeepConnection() const { return fKeepConnection; }
  // False while no dataset uses the database closes it at once.
  void SetKeepConnection(bool value);
  bool KeepTablesOpen() const { return fKeepTablesOpen; }
  void SetKeepTablesOpen(bool value);
  const QString& SessionName() const { return fSessionName; }
  void SetSessionName(const QString& value);
  const QString& RemoteDatabase() const { return fRemoteDatabase; }
  void SetRemoteDatabase(const QString& value);

  // Present for stored forms; this system has no backup or restore here.
  TSteppedProgressEvent OnBackupProgress, OnRestoreProgress;
  TLogEvent OnBackupLog, OnRestoreLog;

  // A transaction over the listed tables, or every table when none are listed.
  void StartTransaction(const QStringList* tables = nullptr);
  void StartTransaction(const QStringList& tables) { StartTransaction(&tables); }
  virtual void Commit(bool forceFlush);
  virtual void Rollback();
  // Connected and the directory has an active transaction.
  bool InTransaction() const;

  // Runs the SQL text with the parameters (none: without) through the
  // query, or through one made for the call; the rows it affected. A query
  // given is set to this database and keeps the result of a SELECT open.
  int Execute(const QString& sql, TLORNEXParams* params = nullptr, TLORNEXQuery* query = nullptr);

  // Joins the session SessionName names (raising: "Session name '%s' is
  // not valid" for none, and the session is activated).
  void BindSession(bool raising);

  // Binds an unconnected component to an open core directory it did not open.
  void AttachDirectory(TDataDirectory* directory);
  TDataDirectory* Core() const { return fDirectory_; }
  TLORNEXSession* Session() const { return fSession; }

  bool MadeBySession() const { return fMadeBySession; }
  int UseCount() const { return fUseCount; }
  void SetUseCount(int count) { fUseCount = count; }
  void CheckClosed() const;
  void CheckDatabaseName() const;
  // Closes the registered datasets, the last registered first.
  void CloseDataSets();
  // True while CloseDataSets runs: the datasets it closes must not free it.
  bool ClosingDataSets() const { return fClosingDataSets; }
  // The session this database belongs to is being destroyed.
  void SessionDestroyed(TLORNEXSession* session);

protected:
  void DoConnect() override;
  void DoDisconnect() override;
  bool GetConnected() const override { return fDirectory_ != nullptr; }
  void Loaded() override;

private:
  void CheckDuplicateName(const QString& name);
  void CheckConnected() const;

  TDataDirectory* fDirectory_ = nullptr;  // the core directory while connected
  bool fBorrowed = false;
  bool fClosingDataSets = false;
  bool fMadeBySession;
  int fUseCount = 0;
  TLORNEXSession* fSession = nullptr;
  QString fDatabaseName;
  QString fDirectory;
  bool fKeepConnection = true;
  bool fKeepTablesOpen = false;
  QString fSessionName;
  QString fRemoteDatabase;
};
