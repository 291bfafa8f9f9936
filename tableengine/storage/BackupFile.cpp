/*
 * Writes and reads a database backup as one sequential file. A writer calls CreateBackup,
 * WriteHeader, WriteTable for each table and then CommitBackup. A reader calls OpenBackup and
 * ReadHeader, then ReadEntryHead for each table, followed by SkipEntry or by restoring its streams
 * in stored order. Entries carry no markers or offsets: each call goes on from the position the
 * last one left, so every field must be read in the order and width it was written.
 */
#include "tableengine/storage/BackupFile.h"

#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DateTimeFormat.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"
#include "tableengine/storage/StagedFiles.h"

namespace {

constexpr std::size_t kDigestSize = 16;

// The cut has to come before the length is stored, because the count is a single byte. "abc" is
// stored as 3 and its three bytes; ReadText is the counterpart.
void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  const std::string cut = CutToShortString(text);
  bytes.push_back(std::uint8_t(cut.size()));
  bytes.insert(bytes.end(), cut.begin(), cut.end());
}

// The cast keeps the bit pattern, so -1 is stored as four FF bytes and ReadInt32 gives -1 back.
void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  std::uint8_t field[4];
  WriteUInt32LE(field, std::uint32_t(value));
  bytes.insert(bytes.end(), field, field + 4);
}

void AppendInt64(std::vector<std::uint8_t>& bytes, std::int64_t value) {
  std::uint8_t field[8];
  WriteUInt64LE(field, std::uint64_t(value));
  bytes.insert(bytes.end(), field, field + 8);
}

void AppendDouble(std::vector<std::uint8_t>& bytes, double value) {
  std::uint8_t field[8];
  WriteDoubleLE(field, value);
  bytes.insert(bytes.end(), field, field + 8);
}

}  // namespace

// Blanks are trimmed first, so that the extension is at the very end when it is looked for.
std::string BackupTableName(const TDataEngine& engine, const std::string& name) {
  return RemoveExtension(FileNamePart(TrimText(name)), engine.TableDataExtension);
}

bool SameBackupTableName(const TDataEngine& engine, const std::string& a, const std::string& b) {
  return SameTextAscii(BackupTableName(engine, a), BackupTableName(engine, b));
}

std::string BackupProgressItem(const TDataEngine& engine, const std::string& fileName) {
  const std::string name = FileNamePart(fileName);
  const std::pair<const std::string*, const char*> kinds[] = {{&engine.TableDataExtension.Get(), " (data)"},
                                                             {&engine.TableIndexExtension.Get(), " (indexes)"},
                                                             {&engine.TableBlobExtension.Get(), " (BLOBs)"}};
  for (const auto& [extension, kind] : kinds) {
    const std::string base = RemoveExtension(name, *extension);
    // A shorter result is the sign that the extension matched. With ".dat" for data files,
    // "members.dat" shrinks from 11 to 7 characters and gives "members (data)".
    if (base.size() != name.size()) return base + kind;
  }
  return {};
}

std::string BackupLogDateTime(double dateTime) { return FormatDateTime("c", dateTime); }

TBackupFile::TBackupFile(TBackupLogEvent log, TBackupProgressEvent progress, std::uint16_t progressStep)
    : fLog(std::move(log)), fProgress(std::move(progress)), fProgressStep(progressStep) {}

// Members are destroyed after this body, so fStaged still exists while the file is being closed.
// After CommitBackup it is empty and the finished backup stays.
TBackupFile::~TBackupFile() {
  if (IsOpen()) CloseQuietly();  // before the staged file is deleted
}

// fBackupName is filled by CreateBackup and emptied by CommitBackup and OpenBackup; while it is
// empty, the file's current name is the backup's own.
std::string TBackupFile::GetFileName() const { return fBackupName.empty() ? FileName() : fBackupName; }

void TBackupFile::CreateBackup(const std::string& fileName) {
  // Written beside its name and moved there when whole, so that a failed
  // backup neither leaves a damaged file nor costs an older backup of that name.
  const std::string name = FileNamePart(fileName);
  // The folder keeps its final separator: "/b/x.bak" without the 5 characters of "x.bak" leaves
  // "/b/". A bare file name gives an empty folder.
  const std::string folder = fileName.substr(0, fileName.size() - name.size());
  if (!InMemory()) TStagedFiles::Recover(folder, Engine());
  fStaged = std::make_unique<TStagedFiles>(folder, InMemory(), Engine());
  fBackupName = fileName;
  // From here the underlying file has the temporary name, while GetFileName goes on giving the
  // final one.
  SetFileName(fStaged->Stage(fileName));
  SetExclusive(true);
  SetCreateNew(true);
  CreateFile();
  // Switched off again so that creating anew applies to this one call and not to a later opening.
  SetCreateNew(false);
  Log("Backup file " + fileName + " created");
}

// Needs a CreateBackup before it, since fStaged is used unchecked. The file is flushed and closed
// before it is moved. If either step throws, fStaged is still held, and the temporary file goes
// with this object while the older backup stays. The real name is set before fBackupName is
// cleared, so GetFileName never gives the temporary one.
void TBackupFile::CommitBackup() {
  Flush();
  Close();
  fStaged->Commit();
  fStaged.reset();
  SetFileName(fBackupName);
  fBackupName.clear();
}

void TBackupFile::OpenBackup(const std::string& fileName) {
  // A backup whose replacement a crash cut short is put in place first.
  const std::string name = FileNamePart(fileName);
  if (!InMemory()) TStagedFiles::Recover(fileName.substr(0, fileName.size() - name.size()), Engine());
  // Drops the name of a backup created earlier with this object and not committed, which
  // GetFileName would otherwise still give.
  fBackupName.clear();
  SetFileName(fileName);
  SetExclusive(true);
  Open();
}

void TBackupFile::Log(const std::string& text) const {
  if (fLog) fLog(text);
}

void TBackupFile::WriteHeader(const TBackupInfo& info) {
  const TMD5Digest& digest = Engine()->SignatureDigest.Get();
  std::vector<std::uint8_t> bytes(digest.begin(), digest.end());
  AppendInt64(bytes, kFormatVersion);
  AppendDouble(bytes, info.DateTime);
  AppendText(bytes, info.Description);
  AppendInt32(bytes, std::int32_t(info.TableNames.size()));
  for (const std::string& name : info.TableNames) AppendText(bytes, name);
  // Held across Seek and Write, so that the position cannot be moved between them. Writing ends
  // just behind the head, where the first table entry goes.
  TEngineFileLock guard(*this);
  Seek(0);
  Write(bytes.data(), std::int64_t(bytes.size()));
}

void TBackupFile::ReadHeader(TBackupInfo& info) {
  TEngineFileLock guard(*this);
  Seek(0);
  // The fixed part takes 32 bytes: the digest at 0, the version at 16 and the date and time at 24.
  // The texts after it vary in length and are read one by one.
  std::uint8_t head[kDigestSize + 16];
  // The count read is compared here, so a file of fewer than 16 bytes is reported as an invalid
  // backup.
  if (Read(head, kDigestSize, true) != std::int64_t(kDigestSize)) RaiseInvalid();
  if (!Engine()->IsKnownSignatureDigest(head)) RaiseInvalid();
  Read(head + kDigestSize, 16, false);  // the version (not checked) and the date and time
  info.DateTime = ReadDoubleLE(head + kDigestSize + 8);
  if (!IsValidDateTime(info.DateTime)) RaiseInvalid();
  info.Description = ReadText();
  const std::int32_t n = ReadInt32();
  if (n < 0) RaiseInvalid();
  // The caller's structure may have been used before; old names must not stay in front of the new
  // ones.
  info.TableNames.clear();
  for (std::int32_t i = 0; i < n; ++i) info.TableNames.push_back(ReadText());
}

void TBackupFile::WriteText(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  AppendText(bytes, text);
  Write(bytes.data(), std::int64_t(bytes.size()));
}

std::string TBackupFile::ReadText() {
  std::uint8_t length = 0;
  Read(&length, 1, false);
  std::string text(length, '\0');
  // An empty text is just its zero length byte, with nothing more to read.
  if (length > 0) Read(text.data(), length, false);
  return text;
}

std::int32_t TBackupFile::ReadInt32() {
  std::uint8_t field[4];
  Read(field, 4, false);
  return std::int32_t(ReadUInt32LE(field));
}

std::int64_t TBackupFile::ReadSize() {
  std::uint8_t field[8];
  Read(field, 8, false);
  const auto size = std::int64_t(ReadUInt64LE(field));
  if (size < 0) RaiseInvalid();
  return size;
}

// Without a progress event the handler is empty. Otherwise it keeps a copy of the name but only a
// pointer to this object, so it must not outlive the backup file. Files whose extension gives no
// item are passed over silently.
TCopyProgress TBackupFile::ProgressHandler(const std::string& reportedName) const {
  if (!fProgress) return {};
  return [this, reportedName](const std::string& fileName, std::uint16_t percent) {
    const std::string item = BackupProgressItem(*Engine(), reportedName.empty() ? fileName : reportedName);
    if (!item.empty()) fProgress(item, percent);
  };
}

void TBackupFile::WriteFilePart(const std::string& tableName, const std::string& kind, TEngineFile& file,
                                const std::int32_t* blobFieldCount, std::uint8_t level) {
  // The size stored is that of the bytes the stream carries: the file is held
  // from measuring to the end of the copy, so that nobody in this process
  // changes it in between and a reader finds the entry's end where it is.
  TEngineFileLock guard(file);
  const std::int64_t size = file.GetSize();
  std::vector<std::uint8_t> bytes;
  AppendText(bytes, FileNamePart(file.FileName()));
  // Only the data file's part carries this count, between name and size, which is where
  // ReadEntryHead expects it.
  if (blobFieldCount) AppendInt32(bytes, *blobFieldCount);
  AppendInt64(bytes, size);
  Write(bytes.data(), std::int64_t(bytes.size()));
  Log("Backing up table " + tableName + kind + std::to_string(size) + " bytes");
  file.CopyToStream(*this, fProgressStep, ProgressHandler({}), level);
}

void TBackupFile::WriteTable(const std::string& tableName, TEngineFile& data, std::int32_t blobFieldCount,
                             TEngineFile& index, TEngineFile* blob, std::uint8_t level) {
  // Without a BLOB file the entry says no BLOB fields, so that it stays readable.
  const std::int32_t count = blob ? std::max(blobFieldCount, 0) : 0;
  // Data, index, BLOBs is the order SkipEntry relies on. A count above 0 also means that blob is
  // not null: with no BLOB file, 2 fields are stored as 0, and a negative count becomes 0 as well.
  WriteFilePart(tableName, " (data) ", data, &count, level);
  WriteFilePart(tableName, " (index) ", index, nullptr, level);
  if (count > 0) WriteFilePart(tableName, " (BLOBs) ", *blob, nullptr, level);
}

// Leaves the position at the first byte of the data stream, so SkipEntry or RestoreFile has to
// come next.
TBackupEntryHead TBackupFile::ReadEntryHead() {
  TBackupEntryHead head;
  head.DataFileName = ReadText();
  head.BlobFieldCount = ReadInt32();
  head.DataSize = ReadSize();
  return head;
}

// The sizes count the bytes of the original files, and with a level other than 0 the stored stream
// may differ in length, so SkipStream is used instead of a seek by that amount.
void TBackupFile::SkipEntry(const TBackupEntryHead& head) {
  SkipStream(*this, head.DataSize);
  ReadText();
  // ReadSize runs before SkipStream is entered, as its argument, so the stream starts right behind
  // the size.
  SkipStream(*this, ReadSize());
  if (head.BlobFieldCount > 0) {
    ReadText();
    SkipStream(*this, ReadSize());
  }
}

// The position must be at the start of the stream and size must be the one stored before it:
// DataSize of the head for the data file, or ReadText and then ReadSize for the index and BLOB
// files.
void TBackupFile::RestoreFile(const std::string& tableName, const std::string& kind, TEngineFile& target,
                              std::int64_t size, const std::string& reportedName) {
  Log("Restoring table " + tableName + kind + std::to_string(size) + " bytes");
  target.CopyFromStream(*this, size, fProgressStep, ProgressHandler(reportedName));
}
