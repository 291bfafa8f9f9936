#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/EngineFile.h"

class TStagedFiles;

// One line of a backup or restore for the directory's log event.
using TBackupLogEvent = std::function<void(const std::string& text)>;
// Progress of a backup or restore: the item ("members (data)") and a percentage.
using TBackupProgressEvent = std::function<void(const std::string& item, std::uint16_t percent)>;

// What the head of a backup file tells.
struct TBackupInfo {
  double DateTime = 0;                  // local date and time of the backup
  std::string Description;
  std::vector<std::string> TableNames;  // without path and data extension
};

// The fields of a table's entry before its data stream, as stored.
struct TBackupEntryHead {
  std::string DataFileName;
  std::int32_t BlobFieldCount = 0;
  std::int64_t DataSize = 0;
};

// The table name of a file or table name: without path and data extension.
std::string BackupTableName(const TDataEngine& engine, const std::string& name);
// Two names denote the same table: their table names match without regard to case.
bool SameBackupTableName(const TDataEngine& engine, const std::string& a, const std::string& b);
// The progress item of a table file: its name without path and extension
// and " (data)", " (indexes)" or " (BLOBs)" by the engine's extensions;
// empty for a file of another extension.
std::string BackupProgressItem(const TDataEngine& engine, const std::string& fileName);
// A date and time in the short date and time format, for the log.
std::string BackupLogDateTime(double dateTime);

// The backup file of a database: a head (the engine's signature digest, the
// version, date and time, description and table names) and one entry a
// table (data file name, BLOB field count, then name, size and copy stream of
// its data, index and, with BLOB fields, BLOB file). Integers little-endian.
class TBackupFile : public TEngineFile {
public:
  static constexpr std::int64_t kFormatVersion = 10000;

  TBackupFile(TBackupLogEvent log = {}, TBackupProgressEvent progress = {}, std::uint16_t progressStep = 0);
  // Closes the file; a backup created and not committed is deleted.
  ~TBackupFile() override;

  // Creates a new backup for exclusive use under a temporary name beside the
  // named file, and logs it under the name. A file of that name stays as it
  // is until CommitBackup.
  void CreateBackup(const std::string& fileName);
  // Closes the new backup and moves it to its name, replacing the old file.
  void CommitBackup();
  // Opens the named file for exclusive use.
  void OpenBackup(const std::string& fileName);
  // Passes a line to the log event, when there is one.
  void Log(const std::string& text) const;

  // Writes the head at the start of the file with the engine's signature digest.
  void WriteHeader(const TBackupInfo& info);
  // Reads the head from the start of the file. Raises 12036 when the digest
  // is neither the engine's nor that of its built-in signature.
  void ReadHeader(TBackupInfo& info);

  // Appends a table's entry: the data and index files and, when the table has
  // BLOB fields and the BLOB file is given, the BLOB file, each with the
  // size it has now, logged and reported. level 0 stores the bytes as they are.
  void WriteTable(const std::string& tableName, TEngineFile& data, std::int32_t blobFieldCount, TEngineFile& index,
                  TEngineFile* blob, std::uint8_t level);

  // Reads the next entry's data file name, BLOB field count and data size.
  TBackupEntryHead ReadEntryHead();
  // Reads past the rest of the entry whose head was just read.
  void SkipEntry(const TBackupEntryHead& head);
  // Reads a length byte and that many bytes.
  std::string ReadText();
  // Reads a file size; raises 12036 for a negative one.
  std::int64_t ReadSize();
  // Reads the next stream, of size file bytes, into the target file, logging
  // "Restoring table ..." with the kind (" (data) ", " (indexes) ", " (BLOBs) ")
  // and reporting progress under the reported file name.
  void RestoreFile(const std::string& tableName, const std::string& kind, TEngineFile& target, std::int64_t size,
                   const std::string& reportedName);

  // Raises 12036 naming this backup file.
  [[noreturn]] void RaiseInvalid() const { RaiseError(12036); }
  // The backup's own name, also while a new one is written under a temporary name.
  std::string GetFileName() const override;

private:
  void WriteText(const std::string& text);
  std::int32_t ReadInt32();
  void WriteFilePart(const std::string& tableName, const std::string& kind, TEngineFile& file,
                     const std::int32_t* blobFieldCount, std::uint8_t level);
  // The copy progress handler that reports under the given file name, or
  // under the copied file's own name when none is given.
  TCopyProgress ProgressHandler(const std::string& reportedName) const;

  std::unique_ptr<TStagedFiles> fStaged;  // a new backup until it is committed
  std::string fBackupName;
  TBackupLogEvent fLog;
  TBackupProgressEvent fProgress;
  std::uint16_t fProgressStep;
};
