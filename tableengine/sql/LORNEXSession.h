#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/LORNEXEngine.h"

class TDataSession;
class TLORNEXDatabase;

enum TLockProtocol { lpPessimistic, lpOptimistic };
enum TSessionType { stLocal, stRemote };
// May add a password (AddPassword) and set Continue to have the table tried again.
using TPasswordEvent = std::function<void(TLORNEXSession* sender, bool& Continue)>;

// The component front of one core session: the lock and refresh settings of
// its tables, its private folder for temporary tables, the passwords of
// encrypted tables, and its database components. Datasets find it by name.
class TLORNEXSession : public TComponent {
public:
  // Registers with the engine. With an owner that holds an auto-named
  // session: "This auto-session already exists".
  explicit TLORNEXSession(TComponent* owner = nullptr);
  ~TLORNEXSession() override;

  // The password dialog of the program, when one is installed: shows it for
  // the session and answers whether the user confirmed it. None by default.
  static std::function<bool(TLORNEXSession& session)> PasswordDialog;

  QString EngineVersion() const { return QStringLiteral("1.00 Build 1"); }
  void SetEngineVersion(const QString&) {}
  bool Active() const { return fCore != nullptr; }
  void SetActive(bool value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  bool AutoSessionName() const { return fAutoSessionName; }
  void SetAutoSessionName(bool value);
  const QString& SessionName() const { return fSessionName; }
  void SetSessionName(const QString& value);
  bool KeepConnections() const { return fKeepConnections; }
  void SetKeepConnections(bool value) { fKeepConnections = value; }
  const QString& PrivateDir() const { return fPrivateDir; }
  void SetPrivateDir(const QString& value);
  TLockProtocol LockProtocol() const { return fLockProtocol; }
  void SetLockProtocol(TLockProtocol value);
  std::uint8_t LockRetryCount() const { return fLockRetryCount; }
  void SetLockRetryCount(std::uint8_t value);
  std::uint16_t LockWaitTime() const { return fLockWaitTime; }
  void SetLockWaitTime(std::uint16_t value);
  bool StrictChangeDetection() const { return fStrictChangeDetection; }
  void SetStrictChangeDetection(bool value);
  bool ForceBufferFlush() const { return fForceBufferFlush; }
  void SetForceBufferFlush(bool value);
  // A value above 100 is ignored.
  std::uint16_t ProgressSteps() const { return fProgressSteps; }
  void SetProgressSteps(std::uint16_t value);
  TSessionType SessionType() const { return stLocal; }

  TPasswordEvent OnPassword;
  TNotifyEvent OnStartup;
  TNotifyEvent OnShutdown;

  // The session must be active; at most 255 characters of a password count.
  void AddPassword(const QString& password);
  void RemovePassword(const QString& password);
  void RemoveAllPasswords();
  void CheckActive() const;
  void CheckInactive() const;

  // The named database, connected and counted once more; one is made for a
  // name that no database of the session bears.
  TLORNEXDatabase* OpenDatabase(const QString& databaseName);
  // Counts one use less; with no use left and no KeepConnection a database
  // the session made is freed and any other closed.
  void CloseDatabase(TLORNEXDatabase* database);
  // The first database of that name (without regard to case), skipping
  // unnamed databases the session did not make.
  TLORNEXDatabase* FindDatabase(const QString& name) const;
  // The same over all databases: an empty name finds the first unnamed one.
  TLORNEXDatabase* LookupDatabase(const QString& name) const;
  void AddDatabase(TLORNEXDatabase* database);
  void RemoveDatabase(TLORNEXDatabase* database);
  const std::vector<TLORNEXDatabase*>& Databases() const { return fDatabases; }
  // Binds an inactive component to a core session it did not make.
  void AttachSession(TDataSession* session);
  // Asked by the core session when no password it holds opens a table.
  bool GetPassword();

  TDataSession* Core() const { return fCore; }

protected:
  void Loaded() override;
  void NameChanged() override;

private:
  void Activate();
  void Deactivate();
  void CheckOwnerSessions() const;
  void MakeAutoSessionName();
  void BindOwnerComponents();
  template <class T, class TApply>
  void ChangeSetting(T& field, const T& value, TApply apply);
  // Gives PrivateDir to the core session.
  void ApplyPrivateDir();

  TDataSession* fCore = nullptr;
  bool fBorrowed = false;
  std::vector<TLORNEXDatabase*> fDatabases;
  int fAutoSessionNumber = -1;
  bool fApplyingAutoName = false;
  bool fStreamedActive = false;
  bool fActivating = false;

  bool fAutoSessionName = false;
  QString fSessionName;
  bool fKeepConnections = true;
  QString fPrivateDir;
  TLockProtocol fLockProtocol = lpPessimistic;
  std::uint8_t fLockRetryCount = 15;
  std::uint16_t fLockWaitTime = 100;
  bool fStrictChangeDetection = false;
  bool fForceBufferFlush = false;
  std::uint16_t fProgressSteps = 20;
};
