#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tableengine/storage/CompressionRoutines.h"
#include "tableengine/storage/CryptoContext.h"
#include "tableengine/storage/CustomFunction.h"
#include "tableengine/storage/DataLocale.h"
#include "tableengine/storage/EngineErrorRecord.h"
#include "tableengine/storage/EngineSetting.h"
#include "tableengine/storage/FileRegistry.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/SpillInputs.h"
#include "tableengine/storage/TextIndexParams.h"

class TBaseFile;
class TDataCursor;
class TDataDirectory;
class TDataSession;

// Progress of a file copy: the name of the file whose data is copied and a
// percentage from 0 to 100.
using TCopyProgress = std::function<void(const std::string& fileName, std::uint16_t percent)>;

// The table engine's single core object per process: the engine-wide
// settings, the limits and lock geometry fixed at activation, the sessions,
// the registries of open files, the locales, the engine hooks, the custom
// SQL functions and the error record through which every failure is raised.
// Lock order: format settings, a file registry, a file's own locks, the
// error lock last; the session lock is never held while taking another.
class TDataEngine {
public:
  TDataEngine(const TDataEngine&) = delete;
  TDataEngine& operator=(const TDataEngine&) = delete;
  TDataEngine();
  ~TDataEngine();

  // ---- Settings, limits and lifecycle ----

  // Stores the signature text and its MD5 digest; raises while active.
  void SetEngineSignature(const std::string& signature);
  // The MD5 digest of the engine's built-in signature text.
  static const TMD5Digest& BuiltInSignatureDigest();
  // The 16 bytes are the current signature's digest or the built-in one's.
  bool IsKnownSignatureDigest(const std::uint8_t* digest) const;
  // Switches the engine on: sets the lock file name, the limits and lock
  // geometry from LargeFileSupport and loads the custom functions.
  void Activate(const std::string& lockFileName);
  // Frees the custom functions and every registered file; Active := false.
  void Deactivate();

  // Makes a session of this engine and lists it.
  TDataSession* CreateSession();
  // Frees a listed session; a session not in the list is left alone.
  void FreeSession(TDataSession* session);
  // Frees every session, last first.
  void FreeAllSessions();
  // The number of listed sessions.
  std::size_t SessionCount();

  // Maps the thread's last system error to an engine code, records it in
  // LastNativeError and returns it.
  std::int32_t RecordOSError();

  // Fills the custom-function list through the loader hook (at most 1,023).
  void LoadFunctions();
  // The loaded function of that name, compared without regard to case, or none.
  const TCustomFunctionEntry* FindFunction(const std::string& name) const;
  // Empties the custom-function list.
  void FreeFunctions();
  // Passes a custom-function call to OnCustomFunction; the result stays empty
  // (NULL) without a handler.
  void DoCustomFunction(const TCustomFunctionCall& call, std::optional<TByteBuffer>& result);

  // ---- Full-text words ----

  // Fills the stop-word list with the 22 default stop words and both sets
  // with the default space and include characters.
  template <class TWordList>
  void GetDefaultTextIndexParams(TWordList& stopWords, TTextIndexCharSet& spaceChars,
                                 TTextIndexCharSet& includeChars);
  // Clears the list and fills it with the words of the text: in position mode
  // each with its start position, in counting mode each word's number counts
  // its occurrences (up to 65,535) in a list that keeps one entry a word.
  template <class TWordList>
  void ExtractTextWords(const std::string& tableName, const std::string& fieldName, bool wildcardAllowed,
                        bool countingMode, const TTextIndexCharSet& includeChars,
                        const TTextIndexCharSet& spaceChars, TWordList& words, std::size_t textLength,
                        const char* text);
  // Calls onWord with every word of the text that the token filter keeps and
  // the position where it starts; the splitter of ExtractTextWords.
  void ScanTextWords(const std::string& tableName, const std::string& fieldName, bool wildcardAllowed,
                     const TTextIndexCharSet& includeChars, const TTextIndexCharSet& spaceChars,
                     std::size_t textLength, const char* text,
                     const std::function<void(const std::string& word, std::int32_t start)>& onWord);
  // The text to index: the given one without an OnTextIndexFilter handler or
  // when it raises, else the handler's result.
  std::string DoTextIndexFilter(const std::string& tableName, const std::string& fieldName,
                                const char* text, std::size_t length);
  // Whether a word goes into the index: true without an
  // OnTextIndexTokenFilter handler or when it raises.
  bool DoTextIndexTokenFilter(const std::string& tableName, const std::string& fieldName,
                              const std::string& word);
  // Runs the trigger hook, marking the session as inside an engine event for the call.
  void DoTrigger(int kind, TDataSession* session, std::uint8_t* recordImage, std::uint8_t* recordBuffer,
                 std::int32_t recordNumber, TDataCursor* cursor, TDataDirectory* directory);
  // Runs the error-event hook likewise; action may be changed by the hook.
  void DoErrorEvent(int kind, TDataSession* session, int& action, const std::exception& error,
                    std::uint8_t* recordBuffer, std::int32_t recordNumber, TDataCursor* cursor,
                    TDataDirectory* directory);

  // The release name of a table format version: "1.00" ... "4.00", or empty.
  static std::string GetTableVersionName(std::uint8_t version);
  // True for the format versions this engine reads (below 7).
  static bool IsKnownTableVersion(std::uint8_t version) { return version < 7; }

  // The format-settings lock, held around switches of the process-wide formats.
  void LockFormatSettings() { fFormatSettingsLock.lock(); }
  void UnlockFormatSettings() { fFormatSettingsLock.unlock(); }

  // ---- Files (inMemory picks the registry; results below zero are negated engine codes) ----

  // Raises unless the engine is active: files are made or opened only then.
  void CheckActive() const;

  // Creates or empties the named file for exclusive use: the handle number or
  // an error; with createNew a file that exists already is refused.
  std::int32_t CreateFile(const std::string& name, bool inMemory, bool temporary, bool hidden, TBaseFile*& file,
                          bool createNew = false);
  // Opens the named file; readOnly may come back set when only reading is possible.
  std::int32_t OpenFile(const std::string& name, bool inMemory, bool exclusive, bool temporary, bool hidden,
                        bool& readOnly, bool& readOnlyAttribute, TBaseFile*& file);
  // Closes a handle of a registered file: 0, or -11010.
  std::int32_t CloseFile(TBaseFile* file, bool inMemory, std::int32_t handle);
  // Renames a file that is not open: 0 or an error.
  std::int32_t RenameFile(const std::string& oldName, bool inMemory, const std::string& newName);
  // Deletes a file that is not open: 0 or an error.
  std::int32_t DeleteFile(const std::string& name, bool inMemory);
  // True when the file is registered (or, physical, exists on disk).
  bool FileExists(const std::string& name, bool inMemory);
  // Fills the list with the file names that match the mask.
  void ListFiles(bool inMemory, const std::string& mask, std::vector<std::string>& list, bool keepExtensions);
  // Writes the folder's entries to disk after names in it were made,
  // renamed or deleted (nothing for the in-memory database): 0 or an error.
  std::int32_t SyncFolder(const std::string& folder, bool inMemory);
  // A name in the folder with the extension that no file has yet.
  std::string MakeUniqueFileName(const std::string& folder, const std::string& extension, bool inMemory);
  // Binary search of a registry: true when found; index is the place or where the name would go.
  bool FindFile(const std::string& name, bool inMemory, std::size_t& index);
  // The registry of physical or of memory files.
  TFileRegistry& Files(bool inMemory) { return inMemory ? fMemoryFiles : fPhysicalFiles; }

  // ---- Encryption and compression, through the hooks when set ----

  // Makes the cipher context of a key (OnCryptoInit, else Blowfish with a zero initial vector).
  TCryptoContext DoCryptoInit(const void* key, std::size_t keyLength);
  // Encrypts (decrypts) one 8-byte block in place, chaining.
  void DoEncryptBlock(TCryptoContext& context, std::uint8_t* block);
  void DoDecryptBlock(TCryptoContext& context, std::uint8_t* block);
  // Restarts the context's chain from its initial vector.
  void DoCryptoReset(TCryptoContext& context);
  // Encrypts (decrypts) whole 8-byte blocks of the buffer in place as one
  // chain; a tail under 8 bytes stays as it is; the chain restarts afterwards.
  void EncryptBuffer(TCryptoContext& context, void* buffer, std::size_t length);
  void DecryptBuffer(TCryptoContext& context, void* buffer, std::size_t length);
  // Compresses a buffer (OnCompress, else zlib); any failure raises 15001.
  TByteBuffer CompressBuffer(const void* input, std::size_t inputLength, std::uint8_t level);
  // Expands a buffer (OnDecompress, else zlib) to at most maxOutput bytes;
  // any failure, and a longer result, raises 15002.
  TByteBuffer DecompressBuffer(const void* input, std::size_t inputLength,
                               std::size_t maxOutput = kMaxDecompressedSize);

  // ---- Copies of whole files (0 or a negated engine code) ----

  // Creates the copy file and writes the source into it as one entry (level 0: plain).
  std::int32_t CopyToFile(TBaseFile* source, std::int32_t sourceHandle, std::uint16_t progressStep,
                          const TCopyProgress& progress, std::uint8_t level, const std::string& copyName,
                          bool inMemory);
  // Writes the copy file's entry back into the destination, which ends where the entry does.
  std::int32_t CopyFromFile(TBaseFile* destination, std::int32_t destinationHandle, std::uint16_t progressStep,
                            const TCopyProgress& progress, const std::string& copyName, bool inMemory);
  // Appends the source as one entry at the stream's position.
  std::int32_t CopyToStream(TBaseFile* source, std::int32_t sourceHandle, std::uint16_t progressStep,
                            const TCopyProgress& progress, std::uint8_t level, TBaseFile* stream,
                            std::int32_t streamHandle);
  // Reads one entry of size file bytes from the stream's position into the
  // destination; -9217 when the stream ends before the entry.
  std::int32_t CopyFromStream(TBaseFile* destination, std::int32_t destinationHandle, std::uint16_t progressStep,
                              const TCopyProgress& progress, std::int64_t size, TBaseFile* stream,
                              std::int32_t streamHandle);
  // Reads past one entry of size file bytes; -9217 when the stream ends first.
  std::int32_t SkipStream(TBaseFile* stream, std::int32_t streamHandle, std::int64_t size);

  // ---- Locales and format settings ----

  // Builds the locale list (ANSI Standard first); called once after construction.
  void LoadLocales();
  // Frees the locale list, last entry first.
  void FreeLocales();
  // The locale list, ANSI Standard first.
  const std::vector<TDataLocale>& Locales() const { return fLocales; }
  // True for 0 and for locales installed on the system.
  bool IsValidLocaleId(std::uint32_t localeId) const;
  // True when a locale has the name, compared without regard to case.
  bool LocaleNameExists(const std::string& name) const;
  // The identifier of the first locale of that name (without regard to case), 0 when none.
  std::uint32_t LocaleIdOfName(const std::string& name) const;
  // The characters 0-255 in the locale's sort order (built on first use);
  // the ANSI Standard (identity) table for an unknown identifier.
  const std::array<std::uint8_t, 256>& GetSortTable(std::uint32_t localeId);
  // The number and date formats of a locale.
  void GetLocaleFormatSettings(std::uint32_t localeId, TEngineFormatSettings& settings) const;
  // Copies the process-wide formats out, and back in; callers hold the format-settings lock.
  static void SaveFormatSettings(TEngineFormatSettings& settings);
  static void RestoreFormatSettings(const TEngineFormatSettings& settings);

  // ---- Settings (change only while inactive) ----
  // Every setting is fixed while the engine is active: assigning one then
  // raises, so that nothing built on a value at activation sees it change.

  bool Active = false;
  bool InPlaceCaseMappingUnsafe = false;  // set at activation; never on this system
  TEngineSetting<std::string> EngineSignature{Active, ""};
  TEngineSetting<TMD5Digest> SignatureDigest{Active, {}};  // MD5 of EngineSignature, in every table header
  TEngineSetting<bool> LargeFileSupport{Active, false};
  TEngineSetting<std::int64_t> MaxFileSize{Active, 4000000000};
  TEngineSetting<std::int32_t> MaxRecordCount{Active, 200000000};
  TEngineSetting<std::string> LockFileName{Active, "lornex.lck"};
  // Lock geometry, set by Activate.
  TEngineSetting<std::int64_t> LockBase{Active, 0xFFFFFFFF};
  TEngineSetting<std::int64_t> RecordLockBase{Active, 0xFFFFFFFF};
  TEngineSetting<std::int64_t> TableListRegion{Active, 65535};
  TEngineSetting<std::int64_t> MaxTables{Active, 4096};
  TEngineSetting<std::int64_t> ReadRegion{Active, 65535};
  TEngineSetting<std::int64_t> WriteRegion{Active, 65535};
  TEngineSetting<std::int64_t> AllTables{Active, 268431360};
  TEngineSetting<std::int64_t> MaxRecordCount64{Active, 200000000};  // the copy the lock ranges use
  TEngineSetting<std::int64_t> TransBase{Active, 0};
  TEngineSetting<std::int64_t> ReadBase{Active, 0};
  TEngineSetting<std::int64_t> WriteBase{Active, 0};
  TEngineSetting<std::int64_t> SemaphoreBase{Active, 0};
  TEngineSetting<std::int64_t> SemaphoreCount{Active, 1024};

  TEngineSetting<std::string> TableDataExtension{Active, ".dat"};
  TEngineSetting<std::string> TableIndexExtension{Active, ".idx"};
  TEngineSetting<std::string> TableBlobExtension{Active, ".blb"};
  TEngineSetting<std::string> TableDataBackupExtension{Active, ".dbk"};
  TEngineSetting<std::string> TableIndexBackupExtension{Active, ".ibk"};
  TEngineSetting<std::string> TableBlobBackupExtension{Active, ".bbk"};
  TEngineSetting<std::string> TableDataUpgradeExtension{Active, ".dup"};
  TEngineSetting<std::string> TableIndexUpgradeExtension{Active, ".iup"};
  TEngineSetting<std::string> TableBlobUpgradeExtension{Active, ".bup"};
  TEngineSetting<std::string> TableDataTempExtension{Active, ".dat"};
  TEngineSetting<std::string> TableIndexTempExtension{Active, ".idx"};
  TEngineSetting<std::string> TableBlobTempExtension{Active, ".blb"};
  TEngineSetting<bool> CreateTempTablesInDatabase{Active, false};
  // The journal of each database folder, through which commits reach the tables.
  TEngineSetting<std::string> JournalFileName{Active, "qvt_journal.jnl"};
  // On: every commit is synced to disk before it returns, so that neither a
  // crash of the program nor a power cut loses it or leaves it half
  // written. Off: only commits that ask for it (FLUSH, the session's
  // force-buffer-flush) are synced; the others are still whole after a
  // crash of the program, but a power cut may lose them or leave a table
  // damaged (refused at open until repaired). May change while active.
  std::atomic<bool> SyncCommits{true};
  // Bytes by which the caches of a transaction on disk may grow beyond their
  // sizes, all table files together; beyond them the changed units go to a
  // spill file of the database's journal until the commit (0: no limit).
  // May change while active.
  TSpillLimitSetting TransactionMemoryLimit{std::int64_t(32) << 20};
  TEngineSetting<std::int32_t> MaxTableDataBufferSize{Active, 32768};
  TEngineSetting<std::int32_t> MaxTableDataBufferCount{Active, 8192};
  TEngineSetting<std::int32_t> MaxTableIndexBufferSize{Active, 65536};
  TEngineSetting<std::int32_t> MaxTableIndexBufferCount{Active, 8192};
  TEngineSetting<std::int32_t> MaxTableBlobBufferSize{Active, 32768};
  TEngineSetting<std::int32_t> MaxTableBlobBufferCount{Active, 8192};
  TEngineSetting<std::uint8_t> TableFilterIndexThreshhold{Active, 1};  // percent
  TEngineSetting<std::uint16_t> TableReadLockWaitTime{Active, 3};      // ms
  TEngineSetting<std::uint16_t> TableReadLockRetryCount{Active, 32768};
  TEngineSetting<std::uint16_t> TableWriteLockWaitTime{Active, 3};
  TEngineSetting<std::uint16_t> TableWriteLockRetryCount{Active, 32768};
  TEngineSetting<std::uint16_t> TableTransLockWaitTime{Active, 3};
  TEngineSetting<std::uint16_t> TableTransLockRetryCount{Active, 32768};
  TEngineSetting<std::uint16_t> TableMaxReadLockCount{Active, 100};

  // ---- Hooks: empty means the built-in behaviour ----

  std::function<void(const std::uint8_t* key, std::size_t keyLength, TCryptoContext& context)> OnCryptoInit;
  std::function<void(void* data, std::uint8_t* block)> OnEncryptBlock;
  std::function<void(void* data, std::uint8_t* block)> OnDecryptBlock;
  std::function<void(void* data)> OnCryptoReset;
  std::function<TByteBuffer(const std::uint8_t* input, std::size_t inputLength, std::uint8_t level)> OnCompress;
  std::function<TByteBuffer(const std::uint8_t* input, std::size_t inputLength)> OnDecompress;
  std::function<void(const std::string& tableName, const std::string& fieldName, std::string& textToIndex)>
      OnTextIndexFilter;
  std::function<void(const std::string& tableName, const std::string& fieldName, const std::string& token,
                     bool& include)>
      OnTextIndexTokenFilter;
  std::function<void(const TCustomFunctionCall& call, std::optional<TByteBuffer>& result)> OnCustomFunction;
  // Fills the custom-function entries, at most capacity of them.
  std::function<void(std::vector<TCustomFunctionEntry>& entries, std::size_t capacity)> FunctionLoader;
  std::function<void(int kind, TDataSession* session, std::uint8_t* recordImage, std::uint8_t* recordBuffer,
                     std::int32_t recordNumber, TDataCursor* cursor, TDataDirectory* directory)>
      TriggerHook;
  std::function<void(int kind, TDataSession* session, int& action, const std::exception& error,
                     std::uint8_t* recordBuffer, std::int32_t recordNumber, TDataCursor* cursor,
                     TDataDirectory* directory)>
      ErrorEventHook;

  // ---- Errors ----


  // Fills the error record from the arguments (names cut to 255 bytes),
  // consumes LastNativeError and LastSocketError and raises
  // ELORNEXEngineError with the code; the record is read while the error
  // lock is held.
  [[noreturn]] void RaiseError(std::uint16_t code, const TEngineErrorDetails& details = {});
  // The same with the record's fields as separate arguments in record order.
  [[noreturn]] void RaiseError(std::uint16_t code, std::string_view serverAddress, std::string_view userName,
                               std::string_view databaseName, std::string_view tableName,
                               std::string_view fieldName, std::string_view indexName,
                               std::string_view messageText, std::string_view procedureName,
                               std::string_view eventName, std::int32_t lineNumber, std::int32_t columnNumber);
  // Message of the code filled from the current error record, at most 254 bytes;
  // "An unknown error occurred" for a code without a message.
  std::string GetErrorMessage(std::uint16_t code);
  // Symbolic name of the code; empty for a code without one.
  std::string GetErrorName(std::uint16_t code) const;

  // A copy of the current error record.
  TEngineErrorRecord ErrorRecord();

  // The engine's error log, for failures that no caller can be told of (a
  // table that cannot be written or closed as it is freed): each line goes
  // to OnErrorLog when it is set, else to the standard error stream, and the
  // latest 100 are kept.
  void LogError(const std::string& text);
  std::vector<std::string> ErrorLogLines();
  std::function<void(const std::string& text)> OnErrorLog;

  // The engine code of the last failed file call, consumed by the next raise.
  std::atomic<std::int32_t> LastNativeError{0};
  // The last socket failure (never set in local use), consumed likewise.
  std::atomic<std::int32_t> LastSocketError{0};

private:
  void CipherBuffer(TCryptoContext& context, void* buffer, std::size_t length, bool encrypt);

  std::recursive_mutex fErrorLock;  // taken last, after any other engine lock
  TEngineErrorRecord fErrorRecord;
  std::vector<std::string> fErrorLog;  // under fErrorLock
  std::recursive_mutex fFormatSettingsLock;
  std::vector<TDataLocale> fLocales;
  TFileRegistry fPhysicalFiles{this, false};
  TFileRegistry fMemoryFiles{this, true};
  std::vector<TCustomFunctionEntry> fFunctions;
  std::mutex fSessionLock;
  std::vector<std::unique_ptr<TDataSession>> fSessions;
};

// The engine object of the process, the one installed by SetDataEngine; raises
// when none is installed or it is not active. Only code without a session,
// table or evaluation context of its own falls back on it: everything else
// reaches its own engine through those.
TDataEngine* GetDataEngine();
// Installs the process's engine object (none: no engine) and returns the one
// installed before.
TDataEngine* SetDataEngine(TDataEngine* engine);

// Compares two 32-bit numbers: -1, 0 or 1.
int CompareIntegers(std::int32_t a, std::int32_t b);
// Compares two single-byte characters under a locale (bytewise for 0): -1, 0 or 1.
int CompareSortChars(std::uint32_t localeId, std::uint8_t a, std::uint8_t b);
// Bytes of a value buffer of an expression or custom-function parameter of
// the data type; 0 for an unknown type.
int GetValueBufferSize(std::uint8_t type, std::uint8_t subType);

#include "tableengine/storage/DataEngineTextIndex.h"
