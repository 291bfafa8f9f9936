#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataPassword.h"
#include "tableengine/storage/SafeObject.h"

class TDataEngine;
class TDataDirectory;

// A session of the engine: the passwords that unlock encrypted tables, the
// lock-wait and change-detection settings, the private folder for temporary
// tables and the database directories opened in it.
class TDataSession : public TSafeObject {
public:
  explicit TDataSession(TDataEngine* engine);
  // Pools the passwords, frees the directories, then the passwords.
  ~TDataSession() override;
  TDataSession(const TDataSession&) = delete;
  TDataSession& operator=(const TDataSession&) = delete;

  TDataEngine* Engine() const { return fEngine; }

  // ---- Passwords (texts compared exactly) ----
  // Activates a password: nothing for an empty or active text; a pooled
  // object of that text comes back; else a new one is made.
  void AddPassword(const std::string& text);
  // Moves the first active object of that text to the pool.
  void RemovePassword(const std::string& text);
  // Moves every active object to the pool, last first.
  void RemoveAllPasswords();
  bool HasPassword(const std::string& text) const;
  // The first active object of that text, or none.
  TDataPassword* FindPasswordByText(const std::string& text) const;
  // The first active object that the check value matches, or none.
  TDataPassword* FindPasswordByCheckValue(const std::uint8_t* checkValue) const;
  // Asks the password event for another password: true means try again.
  bool AskPassword();
  std::size_t ActivePasswordCount() const { return fPasswords.size(); }
  std::size_t PooledPasswordCount() const { return fPasswordPool.size(); }

  // ---- Directories ----
  // The open directory of that folder (and, with matchName, that name), counted
  // open once more, or a new one whose lock file is opened at once.
  TDataDirectory* OpenDataDirectory(const std::string& name, const std::string& folder, bool matchName,
                                    bool keepTablesOpen);
  // The same for a folder that outside text names (an SQL statement): only a
  // folder already open or already a database, holding the lock file or a
  // table, is opened, so that naming a folder creates nothing in it; any
  // other raises 11010 naming the folder.
  TDataDirectory* OpenExistingDataDirectory(const std::string& folder, bool keepTablesOpen);
  // The open directory whose database name is that name (ASCII case
  // ignored), or none; nothing is counted or opened.
  TDataDirectory* FindDataDirectoryByName(const std::string& name) const;
  // Counts one close; at 0 the directory is freed. Unknown ones are ignored.
  void CloseDataDirectory(TDataDirectory* directory);
  std::size_t DirectoryCount() const { return fDirectories.size(); }
  // The private folder, or the current folder with a delimiter when empty.
  // Raises 11013 when no private folder could be made and none was set.
  std::string GetPrivateDirectory() const;
  // Stores the folder trimmed with a trailing delimiter (an empty value as it is).
  void SetPrivateDirectory(const std::string& folder);
  // Back to the engine's per-user private folder that a new session starts with.
  void UsePerUserPrivateDirectory();

  // ---- Settings ----
  // 100 / progress steps; 100 when progress steps is 0.
  int GetProgressStep() const { return fProgressSteps == 0 ? 100 : 100 / fProgressSteps; }
  void SetProgressSteps(std::uint16_t steps) { fProgressSteps = steps; }
  std::uint16_t ProgressSteps() const { return fProgressSteps; }
  void SetForceBufferFlush(bool on) { fForceBufferFlush = on; }
  bool ForceBufferFlush() const { return fForceBufferFlush; }
  void SetStrictChangeDetection(bool on) { fStrictChangeDetection = on; }
  bool StrictChangeDetection() const { return fStrictChangeDetection; }
  void SetLockRetryCount(std::uint8_t count) { fLockRetryCount = count; }
  std::uint8_t LockRetryCount() const { return fLockRetryCount; }
  void SetLockWaitTime(std::uint16_t ms) { fLockWaitTime = ms; }
  std::uint16_t LockWaitTime() const { return fLockWaitTime; }
  void SetLockProtocol(std::uint8_t protocol) { fLockProtocol = protocol; }
  std::uint8_t LockProtocol() const { return fLockProtocol; }

  // Asked when a table needs a password the session does not hold; it may
  // AddPassword and answers true to have the lookup tried again.
  std::function<bool(TDataSession& session)> OnPassword;

  bool InEngineEvent = false;  // a trigger or error event of this session is running

private:
  TDataEngine* fEngine;
  std::vector<std::unique_ptr<TDataDirectory>> fDirectories;
  std::vector<std::unique_ptr<TDataPassword>> fPasswords;
  std::vector<std::unique_ptr<TDataPassword>> fPasswordPool;
  std::string fPrivateDirectory;
  bool fNoPrivateFolder = false;  // no private folder could be made and none was set
  std::uint16_t fProgressSteps = 20;
  bool fForceBufferFlush = false;
  bool fStrictChangeDetection = false;
  std::uint8_t fLockRetryCount = 15;
  std::uint16_t fLockWaitTime = 100;
  std::uint8_t fLockProtocol = 0;
};
