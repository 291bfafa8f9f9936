#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/DataSetTypes.h"

class TCryptoContext;
class TDataCursor;
class TDataDirectory;
class TDataEngine;
class TDataSession;
class TLORNEXDatabase;
class TLORNEXEngine;
class TLORNEXFunctions;
struct TCustomFunctionEntry;
class TLORNEXParams;
class TLORNEXRecord;
class TLORNEXSession;

enum TEngineType { etClient, etServer };

using TNotifyEvent = std::function<void(TComponent* sender)>;
// The handler sizes and fills the cipher context block of its own making.
using TCryptoInitEvent =
    std::function<void(TLORNEXEngine* sender, const void* key, int keyLen, TCryptoContext& outData)>;
using TEncryptBlockEvent = std::function<void(TLORNEXEngine* sender, void* data, void* blockBuffer)>;
using TDecryptBlockEvent = TEncryptBlockEvent;
using TCryptoResetEvent = std::function<void(TLORNEXEngine* sender, void* data)>;
using TCompressEvent = std::function<void(TLORNEXEngine* sender, const void* inBuffer, int inBytes,
                                          std::uint8_t level, QByteArray& outBuffer)>;
using TDecompressEvent =
    std::function<void(TLORNEXEngine* sender, const void* inBuffer, int inBytes, QByteArray& outBuffer)>;
using TTextIndexFilterEvent = std::function<void(TLORNEXEngine* sender, const QString& tableName,
                                                 const QString& fieldName, QString& textToIndex)>;
using TTextIndexTokenFilterEvent =
    std::function<void(TLORNEXEngine* sender, const QString& tableName, const QString& fieldName,
                       const QString& textIndexToken, bool& include)>;
using TCustomFunctionEvent = std::function<void(TLORNEXEngine* sender, const QString& functionName,
                                                TLORNEXParams& functionParams, QVariant& result)>;
using TTriggerEvent = std::function<void(TLORNEXEngine* sender, TLORNEXSession* triggerSession,
                                         TLORNEXDatabase* triggerDatabase, const QString& tableName,
                                         TLORNEXRecord* currentRecord)>;
using TErrorEvent = std::function<void(TLORNEXEngine* sender, TLORNEXSession* errorSession,
                                       TLORNEXDatabase* errorDatabase, const QString& tableName,
                                       TLORNEXRecord* currentRecord, const std::exception& e, TDataAction& action)>;

// The one engine component of the process: the front of the storage core's
// engine object. It holds the engine-wide settings (every write compares
// first, refuses while active and copies the value into the core), switches
// the core on and off, keeps the registry of session components and turns
// the core's hooks into its events.
class TLORNEXEngine : public TComponent {
public:
  // Consecutive retry answers of error events for one record operation before
  // the next answer counts as fail, so that a handler that always answers
  // retry cannot hold the program in a loop.
  static constexpr int kMaxErrorRetries = 10;

  // The engine of the process: made on the first call, shared by the second
  // holder; a third raises "An engine component already exists".
  static TLORNEXEngine* Create();
  // Gives one holding back; the last frees the engine and its sessions.
  static void Release(TLORNEXEngine* engine);

  TDataEngine& Core() const { return *fCore; }

  bool Active() const;
  void SetActive(bool value);
  QString EngineVersion() const { return QStringLiteral("1.00 Build 1"); }
  void SetEngineVersion(const QString&) {}
  // Raises while active (not while loading from a stored form).
  void CheckInactive() const;
  // Every default of the settings, written directly; events other than
  // OnStartup and OnShutdown cleared.
  void SetDefaults();

  TEngineType EngineType() const { return fEngineType; }
  void SetEngineType(TEngineType value);
  QString EngineSignature() const { return fEngineSignature; }
  void SetEngineSignature(const QString& value);
  bool LargeFileSupport() const { return fLargeFileSupport; }
  void SetLargeFileSupport(bool value);
  bool FilterRecordCounts() const { return fFilterRecordCounts; }
  void SetFilterRecordCounts(bool value) { fFilterRecordCounts = value; }
  QString LockFileName() const { return fLockFileName; }
  void SetLockFileName(const QString& value);
  int MaxTableDataBufferSize() const { return fMaxTableDataBufferSize; }
  void SetMaxTableDataBufferSize(int value);
  int MaxTableDataBufferCount() const { return fMaxTableDataBufferCount; }
  void SetMaxTableDataBufferCount(int value);
  int MaxTableIndexBufferSize() const { return fMaxTableIndexBufferSize; }
  void SetMaxTableIndexBufferSize(int value);
  int MaxTableIndexBufferCount() const { return fMaxTableIndexBufferCount; }
  void SetMaxTableIndexBufferCount(int value);
  int MaxTableBlobBufferSize() const { return fMaxTableBlobBufferSize; }
  void SetMaxTableBlobBufferSize(int value);
  int MaxTableBlobBufferCount() const { return fMaxTableBlobBufferCount; }
  void SetMaxTableBlobBufferCount(int value);

  // The custom SQL functions the engine loads when it activates.
  TLORNEXFunctions& Functions() const { return *fFunctions; }
  // Copies the declarations. REQUIRES: inactive.
  void SetFunctions(const TLORNEXFunctions& functions);

  // The twelve table file extensions, in this order.
  enum TExtension {
    exData, exIndex, exBlob, exDataBackup, exIndexBackup, exBlobBackup,
    exDataUpgrade, exIndexUpgrade, exBlobUpgrade, exDataTemp, exIndexTemp, exBlobTemp, exCount
  };
  QString Extension(TExtension which) const { return fExtensions[which]; }
  // A value without a leading "." gets one; an empty value stays empty.
  void SetExtension(TExtension which, const QString& value);
  QString TableDataExtension() const { return fExtensions[exData]; }
  void SetTableDataExtension(const QString& v) { SetExtension(exData, v); }
  QString TableIndexExtension() const { return fExtensions[exIndex]; }
  void SetTableIndexExtension(const QString& v) { SetExtension(exIndex, v); }
  QString TableBlobExtension() const { return fExtensions[exBlob]; }
  void SetTableBlobExtension(const QString& v) { SetExtension(exBlob, v); }
  QString TableDataBackupExtension() const { return fExtensions[exDataBackup]; }
  void SetTableDataBackupExtension(const QString& v) { SetExtension(exDataBackup, v); }
  QString TableIndexBackupExtension() const { return fExtensions[exIndexBackup]; }
  void SetTableIndexBackupExtension(const QString& v) { SetExtension(exIndexBackup, v); }
  QString TableBlobBackupExtension() const { return fExtensions[exBlobBackup]; }
  void SetTableBlobBackupExtension(const QString& v) { SetExtension(exBlobBackup, v); }
  QString TableDataUpgradeExtension() const { return fExtensions[exDataUpgrade]; }
  void SetTableDataUpgradeExtension(const QString& v) { SetExtension(exDataUpgrade, v); }
  QString TableIndexUpgradeExtension() const { return fExtensions[exIndexUpgrade]; }
  void SetTableIndexUpgradeExtension(const QString& v) { SetExtension(exIndexUpgrade, v); }
  QString TableBlobUpgradeExtension() const { return fExtensions[exBlobUpgrade]; }
  void SetTableBlobUpgradeExtension(const QString& v) { SetExtension(exBlobUpgrade, v); }
  QString TableDataTempExtension() const { return fExtensions[exDataTemp]; }
  void SetTableDataTempExtension(const QString& v) { SetExtension(exDataTemp, v); }
  QString TableIndexTempExtension() const { return fExtensions[exIndexTemp]; }
  void SetTableIndexTempExtension(const QString& v) { SetExtension(exIndexTemp, v); }
  QString TableBlobTempExtension() const { return fExtensions[exBlobTemp]; }
  void SetTableBlobTempExtension(const QString& v) { SetExtension(exBlobTemp, v); }

  bool CreateTempTablesInDatabase() const { return fCreateTempTablesInDatabase; }
  void SetCreateTempTablesInDatabase(bool value);
  // A value above 100 is ignored.
  std::uint8_t TableFilterIndexThreshhold() const { return fTableFilterIndexThreshhold; }
  void SetTableFilterIndexThreshhold(std::uint8_t value);
  std::uint16_t TableReadLockWaitTime() const { return fTableReadLockWaitTime; }
  void SetTableReadLockWaitTime(std::uint16_t value);
  std::uint16_t TableReadLockRetryCount() const { return fTableReadLockRetryCount; }
  void SetTableReadLockRetryCount(std::uint16_t value);
  std::uint16_t TableWriteLockWaitTime() const { return fTableWriteLockWaitTime; }
  void SetTableWriteLockWaitTime(std::uint16_t value);
  std::uint16_t TableWriteLockRetryCount() const { return fTableWriteLockRetryCount; }
  void SetTableWriteLockRetryCount(std::uint16_t value);
  std::uint16_t TableTransLockWaitTime() const { return fTableTransLockWaitTime; }
  void SetTableTransLockWaitTime(std::uint16_t value);
  std::uint16_t TableTransLockRetryCount() const { return fTableTransLockRetryCount; }
  void SetTableTransLockRetryCount(std::uint16_t value);
  // 0 is ignored.
  std::uint16_t TableMaxReadLockCount() const { return fTableMaxReadLockCount; }
  void SetTableMaxReadLockCount(std::uint16_t value);

  // ---- Sessions ----

  // The default session for an empty name, else the first registered
  // session of that name (without regard to case); none when there is none.
  TLORNEXSession* FindSession(const QString& name);
  // As FindSession; raises "Session name '%s' is not valid" when none.
  TLORNEXSession* GetSessionByName(const QString& name);
  void AddSession(TLORNEXSession* session);
  void RemoveSession(TLORNEXSession* session);
  // Deactivate or free every registered session, last registered first.
  void DeactivateSessions();
  void FreeSessions();
  // The lowest free number (from 0), now taken; a negative number releases nothing.
  int AllocAutoSessionNumber();
  void ReleaseAutoSessionNumber(int number);
  std::size_t SessionCount();

  // The 22 default stop words appended; both texts replaced by the default
  // character sets' members in ascending code order.
  void GetDefaultTextIndexParams(QStringList& stopWords, QString& spaceChars, QString& includeChars);

  // ---- Events ----

  TNotifyEvent OnStartup;
  TNotifyEvent OnShutdown;

  // The first nine install their bridge in the core when set and empty the
  // hook when cleared, so that the core's default runs.
  void SetOnCryptoInit(TCryptoInitEvent handler);
  void SetOnEncryptBlock(TEncryptBlockEvent handler);
  void SetOnDecryptBlock(TDecryptBlockEvent handler);
  void SetOnCryptoReset(TCryptoResetEvent handler);
  void SetOnCompress(TCompressEvent handler);
  void SetOnDecompress(TDecompressEvent handler);
  void SetOnTextIndexFilter(TTextIndexFilterEvent handler);
  void SetOnTextIndexTokenFilter(TTextIndexTokenFilterEvent handler);
  void SetOnCustomFunction(TCustomFunctionEvent handler);

  // The trigger events. The core calls its trigger hook only while one of
  // them is set or error-event retries are counted, so that a change
  // without triggers pays no call.
  const TTriggerEvent& BeforeInsertTrigger() const { return fTriggers[0]; }
  const TTriggerEvent& AfterInsertTrigger() const { return fTriggers[1]; }
  const TTriggerEvent& BeforeUpdateTrigger() const { return fTriggers[2]; }
  const TTriggerEvent& AfterUpdateTrigger() const { return fTriggers[3]; }
  const TTriggerEvent& BeforeDeleteTrigger() const { return fTriggers[4]; }
  const TTriggerEvent& AfterDeleteTrigger() const { return fTriggers[5]; }
  void SetBeforeInsertTrigger(TTriggerEvent handler) { SetTrigger(0, std::move(handler)); }
  void SetAfterInsertTrigger(TTriggerEvent handler) { SetTrigger(1, std::move(handler)); }
  void SetBeforeUpdateTrigger(TTriggerEvent handler) { SetTrigger(2, std::move(handler)); }
  void SetAfterUpdateTrigger(TTriggerEvent handler) { SetTrigger(3, std::move(handler)); }
  void SetBeforeDeleteTrigger(TTriggerEvent handler) { SetTrigger(4, std::move(handler)); }
  void SetAfterDeleteTrigger(TTriggerEvent handler) { SetTrigger(5, std::move(handler)); }
  TErrorEvent OnInsertError, OnUpdateError, OnDeleteError;

  // The session component of a core session; one is made and attached when
  // there is none. The database component of a core directory likewise.
  TLORNEXSession* SessionComponentOf(TDataSession* session);
  TLORNEXDatabase* DatabaseComponentOf(TDataDirectory* directory);
  // Records and forgets the component of a core session or directory.
  void AttachSessionComponent(TDataSession* session, TLORNEXSession* component);
  void DetachSessionComponent(TDataSession* session, TLORNEXSession* component);
  void AttachDatabaseComponent(TDataDirectory* directory, TLORNEXDatabase* component);
  void DetachDatabaseComponent(TDataDirectory* directory, TLORNEXDatabase* component);
  // Forgets every mapping to a component that goes.
  void ForgetSessionComponent(TLORNEXSession* session);
  void ForgetDatabaseComponent(TLORNEXDatabase* database);
  // The record object a cursor's events hand to handlers; null when the
  // cursor has none yet.
  TLORNEXRecord* FindRecordObject(TDataCursor* cursor) const;
  // Frees the record object of a cursor that closes.
  void FreeRecordObject(TDataCursor* cursor);

protected:
  // Applies the Active value read from a stored form.
  void Loaded() override;

private:
  TLORNEXEngine();
  ~TLORNEXEngine() override;

  template <class T, class TApply>
  void Change(T& field, const T& value, TApply apply);
  void CopySettingsToCore();
  void InstallFixedBridges();
  // The core asks for the custom functions through these when it activates;
  // expressions read their types back from the entries.
  void InstallFunctionBridges();
  void RemoveFunctionBridges();
  void GetCustomFunctions(std::vector<TCustomFunctionEntry>& entries, std::size_t capacity);
  TLORNEXRecord* RecordObject(TDataCursor* cursor);
  void DoTrigger(int kind, TDataSession* session, std::uint8_t* recordImage, std::uint8_t* recordBuffer,
                 std::int32_t recordNumber, TDataCursor* cursor, TDataDirectory* directory);
  void DoError(int kind, TDataSession* session, int& action, const std::exception& error,
               std::uint8_t* recordBuffer, std::int32_t recordNumber, TDataCursor* cursor,
               TDataDirectory* directory);
  void ResetRetries(TDataCursor* cursor);
  // The trigger of a kind (the core's numbering: 0 before insert .. 5 after delete).
  void SetTrigger(int kind, TTriggerEvent handler);
  // Installs the core's trigger hook when a trigger is set or retries are
  // counted (an after trigger ends them); removes it otherwise.
  void UpdateTriggerHook();

  std::unique_ptr<TDataEngine> fCore;
  std::unique_ptr<TLORNEXFunctions> fFunctions;
  std::recursive_mutex fLock;  // the session registry and the auto-session numbers
  std::vector<TLORNEXSession*> fSessions;
  std::vector<bool> fAutoNumbers;
  bool fStreamedActive = false;

  TEngineType fEngineType = etClient;
  QString fEngineSignature;
  bool fLargeFileSupport = false;
  bool fFilterRecordCounts = true;
  QString fLockFileName;
  int fMaxTableDataBufferSize = 0, fMaxTableDataBufferCount = 0, fMaxTableIndexBufferSize = 0,
      fMaxTableIndexBufferCount = 0, fMaxTableBlobBufferSize = 0, fMaxTableBlobBufferCount = 0;
  QString fExtensions[exCount];
  bool fCreateTempTablesInDatabase = false;
  std::uint8_t fTableFilterIndexThreshhold = 1;
  std::uint16_t fTableReadLockWaitTime = 3, fTableReadLockRetryCount = 32768, fTableWriteLockWaitTime = 3,
                fTableWriteLockRetryCount = 32768, fTableTransLockWaitTime = 3, fTableTransLockRetryCount = 32768,
                fTableMaxReadLockCount = 100;

  TCryptoInitEvent fOnCryptoInit;
  TEncryptBlockEvent fOnEncryptBlock;
  TDecryptBlockEvent fOnDecryptBlock;
  TCryptoResetEvent fOnCryptoReset;
  TCompressEvent fOnCompress;
  TDecompressEvent fOnDecompress;
  TTextIndexFilterEvent fOnTextIndexFilter;
  TTextIndexTokenFilterEvent fOnTextIndexTokenFilter;
  TCustomFunctionEvent fOnCustomFunction;
  TTriggerEvent fTriggers[6];  // by kind, as SetTrigger numbers them
  int fTriggerDepth = 0;       // calls of the trigger hook running

  std::map<TDataSession*, TLORNEXSession*> fSessionComponents;
  std::map<TDataDirectory*, TLORNEXDatabase*> fDatabaseComponents;
  std::map<TDataCursor*, std::unique_ptr<TLORNEXRecord>> fRecords;
  struct TRetryState {
    int Kind = -1;
    std::int32_t Record = 0;
    int Count = 0;
  };
  std::map<TDataCursor*, TRetryState> fRetries;

  friend class TEngineEventBridges;
};

// The engine component of the process (made with the default session
// "Default" on first use).
TLORNEXEngine* GetEngine();
// The default session component.
TLORNEXSession* GetSession();
TLORNEXSession* GetDefaultSession();
// Releases the start-up's holding of the engine: with no other holder the
// engine deactivates and frees every session and its core. The next
// GetEngine starts anew.
void ShutdownEngine();
