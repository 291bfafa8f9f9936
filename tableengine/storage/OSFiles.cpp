#include "tableengine/storage/OSFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EnginePaths.h"

namespace {

constexpr std::uint64_t kMaxLockEnd = std::uint64_t(std::numeric_limits<std::int64_t>::max());

// What the layer keeps per open handle: open-file-description locks merge
// overlapping ranges of one handle silently, so the ranges held are recorded
// here and a second lock of a held byte is refused.
struct THandleInfo {
  bool ReadOnly = false;    // the caller asked for a read-only handle
  bool WriteLocks = false;  // the descriptor is writable, so its locks are exclusive
  bool Marked = false;      // the file was not writable for its owner when opened
  // The ranges held, never overlapping. Neighbouring bytes locked one at a
  // time are kept as one run of single bytes, so that a transaction holding
  // a lock on each of a million records keeps a few entries.
  struct TRange {
    std::uint64_t Length;
    bool Singles;  // a run of bytes each locked on its own
  };
  std::map<std::uint64_t, TRange> Ranges;  // by offset
  // The entry of the last lone byte given back, kept for the next byte
  // locked, so that a byte locked and given back again allocates nothing.
  std::map<std::uint64_t, TRange>::node_type Spare;
};

// The held range that contains offset, or end.
std::map<std::uint64_t, THandleInfo::TRange>::iterator Containing(std::map<std::uint64_t, THandleInfo::TRange>& ranges,
                                                                   std::uint64_t offset) {
  auto at = ranges.upper_bound(offset);
  if (at == ranges.begin()) return ranges.end();
  --at;
  return offset < at->first + at->second.Length ? at : ranges.end();
}

// Takes count bytes from offset out of the run of single bytes at.
void TakeFromRun(std::map<std::uint64_t, THandleInfo::TRange>& ranges,
                 std::map<std::uint64_t, THandleInfo::TRange>::iterator at, std::uint64_t offset, std::uint64_t count) {
  const std::uint64_t end = at->first + at->second.Length;
  if (offset > at->first)
    at->second.Length = offset - at->first;
  else
    ranges.erase(at);
  if (offset + count < end) ranges.emplace(offset + count, THandleInfo::TRange{end - offset - count, true});
}

// A range the system can lock: not empty, within the largest offset; else errno EINVAL.
bool IsLockableRange(std::uint64_t offset, std::uint64_t length) {
  if (length != 0 && offset <= kMaxLockEnd && length <= kMaxLockEnd - offset + 1) return true;
  errno = EINVAL;
  return false;
}

// Adds a run of count single bytes at offset, joined with the runs of
// single bytes that it meets; after is the first range at or after offset.
void AddSingles(std::map<std::uint64_t, THandleInfo::TRange>& ranges,
                std::map<std::uint64_t, THandleInfo::TRange>::iterator after, std::uint64_t offset,
                std::uint64_t count, std::map<std::uint64_t, THandleInfo::TRange>::node_type* spare = nullptr) {
  if (after != ranges.end() && after->second.Singles && after->first == offset + count) {
    count += after->second.Length;
    after = ranges.erase(after);
  }
  if (after != ranges.begin()) {
    const auto before = std::prev(after);
    if (before->second.Singles && before->first + before->second.Length == offset) {
      before->second.Length += count;
      return;
    }
  }
  if (spare && !spare->empty()) {
    spare->key() = offset;
    spare->mapped() = THandleInfo::TRange{count, true};
    ranges.insert(after, std::move(*spare));
    return;
  }
  ranges.emplace_hint(after, offset, THandleInfo::TRange{count, true});
}

std::mutex gHandlesMutex;
std::unordered_map<int, THandleInfo> gHandles;

void Register(int fd, bool readOnly, bool writeLocks, bool marked) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo& info = gHandles[fd];
  info = THandleInfo();
  info.ReadOnly = readOnly;
  info.WriteLocks = writeLocks;
  info.Marked = marked;
}

bool IsReadOnlyHandle(int fd) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  auto it = gHandles.find(fd);
  return it != gHandles.end() && it->second.ReadOnly;
}

void CloseKeepingError(int fd) {
  int saved = errno;
  ::close(fd);
  errno = saved;
}

// Checks that fd is a regular file and takes the share lock that keeps
// conflicting opens out; closes fd and returns -1 when either fails. The
// file's status is left in st.
int ClaimShare(int fd, bool exclusive, struct stat& st) {
  if (fstat(fd, &st) != 0) {
    CloseKeepingError(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return -1;
  }
  if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(fd);
    errno = EBUSY;  // sharing violation
    return -1;
  }
  return fd;
}

// Opens a regular file and takes its exclusive share lock, so that no handle
// of the layer has it open while the caller deletes or renames it. Returns
// the descriptor to close afterwards, -1 when the file cannot be probed
// (missing or not readable: the operation itself then decides), or -2 (errno
// EBUSY) when a handle has it open.
int ProbeNotOpen(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    errno = EBUSY;
    return -2;
  }
  return fd;
}

bool WildcardMatchNoCase(const char* text, const char* pattern) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    if (*pattern == '*') {
      star = pattern++;
      resume = text;
    } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*text))) {
      ++pattern;
      ++text;
    } else if (star) {
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

}  // namespace

std::int32_t OpenOSFile(const std::string& name, bool readOnly, bool exclusive, bool, bool) {
  // A read-only handle is still opened for writing when the system allows it,
  // so that its byte-range locks are exclusive ones; the layer refuses its writes.
  bool writable = true;
  int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && readOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    writable = false;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (ClaimShare(fd, exclusive, st) < 0) return -1;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Register(fd, readOnly, writable, (st.st_mode & S_IWUSR) == 0);
  return fd;
}

std::int32_t CreateOSFile(const std::string& name, bool temporary, bool, bool createNew) {
  // A temporary file is always a new one: nothing planted under its name is
  // followed or emptied.
  const int fresh = createNew || temporary ? O_EXCL | O_NOFOLLOW : 0;
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | fresh | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (ClaimShare(fd, true, st) < 0) return -1;
  if (!createNew && ftruncate(fd, 0) != 0) {
    CloseKeepingError(fd);
    return -1;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Register(fd, false, true, (st.st_mode & S_IWUSR) == 0);
  return fd;
}

int HandleReadOnlyState(std::int32_t handle) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  auto it = gHandles.find(handle);
  if (it == gHandles.end()) return -1;
  return it->second.Marked ? 1 : 0;
}

bool MakeHandleReadOnly(std::int32_t handle) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  auto it = gHandles.find(handle);
  if (it == gHandles.end()) return false;
  it->second.ReadOnly = true;
  return true;
}

bool CloseOSFile(std::int32_t handle) {
  {
    std::lock_guard<std::mutex> lock(gHandlesMutex);
    auto it = gHandles.find(handle);
    if (it == gHandles.end()) {
      errno = EBADF;
      return false;
    }
    gHandles.erase(it);
  }
  return ::close(handle) == 0;
}

std::int32_t ReadOSFile(std::int32_t handle, void* buffer, std::int32_t count) {
  if (count < 0) {
    errno = EINVAL;
    return -1;
  }
  auto p = static_cast<char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    ssize_t n = ::read(handle, p + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += std::int32_t(n);
  }
  return done;
}

std::int32_t ReadOSFileAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) {
  if (count < 0 || offset < 0) {
    errno = EINVAL;
    return -1;
  }
  auto p = static_cast<char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(handle, p + done, std::size_t(count - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += std::int32_t(n);
  }
  return done;
}

namespace {

// Writes count bytes through write(p, n, done) until all are written: the
// count, or -1 when a write fails.
template <class TWrite>
std::int32_t WriteAll(std::int32_t handle, std::int32_t count, TWrite write) {
  if (count < 0) {
    errno = EINVAL;
    return -1;
  }
  if (IsReadOnlyHandle(handle)) {
    errno = EACCES;
    return -1;
  }
  std::int32_t done = 0;
  while (done < count) {
    ssize_t n = write(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += std::int32_t(n);
  }
  return done;
}

}  // namespace

std::int32_t WriteOSFile(std::int32_t handle, const void* buffer, std::int32_t count) {
  auto p = static_cast<const char*>(buffer);
  return WriteAll(handle, count, [&](std::int32_t done) { return ::write(handle, p + done, std::size_t(count - done)); });
}

std::int32_t WriteOSFileAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count) {
  if (offset < 0) {
    errno = EINVAL;
    return -1;
  }
  auto p = static_cast<const char*>(buffer);
  return WriteAll(handle, count, [&](std::int32_t done) {
    return ::pwrite(handle, p + done, std::size_t(count - done), off_t(offset + done));
  });
}

std::int64_t SeekOSFile(std::int32_t handle, TSeekOrigin origin, std::int64_t distance) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t position = ::lseek(handle, off_t(distance), whence);
  return position < 0 ? -1 : std::int64_t(position);
}

bool TruncateOSFile(std::int32_t handle) {
  if (IsReadOnlyHandle(handle)) {
    errno = EACCES;
    return false;
  }
  off_t position = ::lseek(handle, 0, SEEK_CUR);
  return position >= 0 && ftruncate(handle, position) == 0;
}

bool TruncateOSFileAt(std::int32_t handle, std::int64_t size) {
  if (IsReadOnlyHandle(handle)) {
    errno = EACCES;
    return false;
  }
  if (size < 0) {
    errno = EINVAL;
    return false;
  }
  return ftruncate(handle, off_t(size)) == 0;
}

bool FlushOSFile(std::int32_t handle) { return fsync(handle) == 0; }

bool StartFlushOSFile(std::int32_t handle) {
#ifdef SYNC_FILE_RANGE_WRITE
  return ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
#else
  (void)handle;
  return false;
#endif
}

bool SyncOSFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that cannot sync a folder says EINVAL: it has nothing to write.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  if (!synced) {
    CloseKeepingError(fd);
    return false;
  }
  return ::close(fd) == 0;
}

namespace {

// The bookkeeping of a registered handle, or none (EBADF); under gHandlesMutex.
THandleInfo* HandleInfo(std::int32_t handle) {
  auto it = gHandles.find(handle);
  if (it != gHandles.end()) return &it->second;
  errno = EBADF;
  return nullptr;
}

// One open-file-description lock call without waiting.
bool SetRangeLock(std::int32_t handle, short type, std::uint64_t offset, std::uint64_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = off_t(offset);
  range.l_len = off_t(length);
  return fcntl(handle, F_OFD_SETLK, &range) == 0;
}

}  // namespace

bool LockFileRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length) {
  if (!IsLockableRange(offset, length)) return false;
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo* info = HandleInfo(handle);
  if (!info) return false;
  auto& ranges = info->Ranges;
  // The held ranges do not overlap, so only the first one starting at or
  // after offset and the one before it can meet the new range.
  const auto after = ranges.lower_bound(offset);
  const bool overlaps = (after != ranges.end() && after->first < offset + length) ||
                        (after != ranges.begin() && std::prev(after)->first + std::prev(after)->second.Length > offset);
  if (overlaps) {
    errno = EAGAIN;  // already held through this handle
    return false;
  }
  if (!SetRangeLock(handle, info->WriteLocks ? F_WRLCK : F_RDLCK, offset, length)) return false;
  if (length != 1)
    ranges.emplace_hint(after, offset, THandleInfo::TRange{length, false});
  else
    AddSingles(ranges, after, offset, 1, &info->Spare);
  return true;
}

bool UnlockFileRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo* info = HandleInfo(handle);
  if (!info) return false;
  auto& ranges = info->Ranges;
  if (length == 1) {
    const auto run = Containing(ranges, offset);
    if (run == ranges.end() || !run->second.Singles) {
      errno = ENOLCK;  // not locked through this handle
      return false;
    }
    if (!SetRangeLock(handle, F_UNLCK, offset, 1)) return false;
    if (run->first == offset && run->second.Length == 1)
      info->Spare = ranges.extract(run);
    else
      TakeFromRun(ranges, run, offset, 1);
    return true;
  }
  const auto held = ranges.find(offset);
  if (held == ranges.end() || held->second.Singles || held->second.Length != length) {
    errno = ENOLCK;  // not locked through this handle
    return false;
  }
  if (!SetRangeLock(handle, F_UNLCK, offset, length)) return false;
  ranges.erase(held);
  return true;
}

bool UnlockFileRun(std::int32_t handle, std::uint64_t offset, std::uint64_t count) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo* info = HandleInfo(handle);
  if (!info) return false;
  auto& ranges = info->Ranges;
  if (count == 0) return true;
  // Neighbouring single bytes are always one run, so the bytes are in one.
  const auto run = Containing(ranges, offset);
  if (run == ranges.end() || !run->second.Singles || offset + count > run->first + run->second.Length) {
    errno = ENOLCK;  // a byte of the run is not locked on its own here
    return false;
  }
  if (!SetRangeLock(handle, F_UNLCK, offset, count)) return false;
  TakeFromRun(ranges, run, offset, count);
  return true;
}

bool LockFileRangeOver(std::int32_t handle, std::uint64_t offset, std::uint64_t length, std::uint64_t owned) {
  if (!IsLockableRange(offset, length)) return false;
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo* info = HandleInfo(handle);
  if (!info) return false;
  auto& ranges = info->Ranges;
  const std::uint64_t end = offset + length;
  const auto first = ranges.lower_bound(offset);
  bool refused = first != ranges.begin() && std::prev(first)->first + std::prev(first)->second.Length > offset;
  std::uint64_t held = 0;
  auto last = first;
  for (; !refused && last != ranges.end() && last->first < end; ++last) {
    refused = !last->second.Singles || last->first + last->second.Length > end;
    held += last->second.Length;
  }
  if (refused || held != owned) {
    errno = EAGAIN;  // a byte of it is held through this handle by someone else
    return false;
  }
  // The system merges the handle's own bytes into the new range.
  if (!SetRangeLock(handle, info->WriteLocks ? F_WRLCK : F_RDLCK, offset, length)) return false;
  ranges.emplace_hint(ranges.erase(first, last), offset, THandleInfo::TRange{length, false});
  return true;
}

bool UnlockFileRangeKeeping(std::int32_t handle, std::uint64_t offset, std::uint64_t length,
                            const std::vector<std::uint64_t>& kept) {
  std::lock_guard<std::mutex> lock(gHandlesMutex);
  THandleInfo* info = HandleInfo(handle);
  if (!info) return false;
  auto& ranges = info->Ranges;
  const auto held = ranges.find(offset);
  if (held == ranges.end() || held->second.Singles || held->second.Length != length) {
    errno = ENOLCK;  // not locked through this handle
    return false;
  }
  const std::uint64_t end = offset + length;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] < offset || kept[i] >= end || (i > 0 && kept[i] <= kept[i - 1])) {
      errno = EINVAL;
      return false;
    }
  }
  // The gaps between the kept bytes go from the top down: the system then
  // finds each at the start of what the handle still holds of the range.
  std::uint64_t top = end;
  bool released = true;
  for (std::size_t i = kept.size();; top = kept[--i]) {
    const std::uint64_t bottom = i > 0 ? kept[i - 1] + 1 : offset;
    if (bottom < top && !SetRangeLock(handle, F_UNLCK, bottom, top - bottom)) {
      released = false;
      break;
    }
    if (i == 0) {
      top = offset;
      break;
    }
  }
  // What is still held: [offset, top) as one range (all of it unless a
  // release was refused), and the kept bytes from top on.
  ranges.erase(held);
  if (top > offset) ranges.emplace(offset, THandleInfo::TRange{top - offset, false});
  for (auto at = std::lower_bound(kept.begin(), kept.end(), top); at != kept.end();) {
    auto run = at + 1;
    while (run != kept.end() && *run == *(run - 1) + 1) ++run;
    AddSingles(ranges, ranges.lower_bound(*at), *at, std::uint64_t(run - at));
    at = run;
  }
  return released;
}

int FileReadOnlyState(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOTDIR) errno = ENOENT;
    return -1;
  }
  return (st.st_mode & S_IWUSR) == 0 ? 1 : 0;
}

std::int32_t FileAgeOf(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  std::tm local {};
  time_t seconds = st.st_mtime;
  if (!localtime_r(&seconds, &local)) return -1;
  int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return -1;
  std::uint32_t date = std::uint32_t((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  std::uint32_t time = std::uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return std::int32_t(date << 16 | time);
}

bool FileExistsOf(const std::string& name) { return FileAgeOf(name) != -1; }

std::int64_t FileSizeOf(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool DeleteOSFile(const std::string& name) {
  int probe = ProbeNotOpen(name);
  if (probe == -2) return false;
  bool deleted = ::unlink(name.c_str()) == 0;
  if (probe >= 0) CloseKeepingError(probe);
  return deleted;
}

bool RenameOSFile(const std::string& oldName, const std::string& newName) {
  int probe = ProbeNotOpen(oldName);
  if (probe == -2) return false;
  bool renamed = ::renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0;
  if (probe >= 0) CloseKeepingError(probe);
  return renamed;
}

namespace {

// Calls visit(name, type) for each entry of the folder in the order the
// system lists them, type as a directory entry gives it (DT_...). The
// entries come straight from the system into a buffer on the stack: no
// stream object and its status call and block per read of a folder. A
// folder that cannot be opened has no entries; a failed read ends the list.
template <class TVisit>
void ForEachFolderEntry(const std::string& folder, TVisit visit) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return;
  alignas(8) char block[16384];
  for (;;) {
    const ssize_t got = ::getdents64(fd, block, sizeof block);
    if (got <= 0) break;
    for (std::size_t at = 0; at + offsetof(struct dirent64, d_name) <= static_cast<std::size_t>(got);) {
      unsigned short length = 0;
      unsigned char type = DT_UNKNOWN;
      std::memcpy(&length, block + at + offsetof(struct dirent64, d_reclen), sizeof length);
      std::memcpy(&type, block + at + offsetof(struct dirent64, d_type), sizeof type);
      if (length == 0 || at + length > static_cast<std::size_t>(got)) break;
      const char* name = block + at + offsetof(struct dirent64, d_name);
      visit(std::string(name, ::strnlen(name, length - offsetof(struct dirent64, d_name))), type);
      at += length;
    }
  }
  ::close(fd);
}

}  // namespace

void ListFiles(std::vector<std::string>& list, const std::string& mask, bool keepExtensions) {
  list.clear();
  auto cut = mask.find_last_of("/\\");
  std::string folder = cut == std::string::npos ? "." : mask.substr(0, cut);
  if (folder.empty()) folder = "/";
  std::string pattern = cut == std::string::npos ? mask : mask.substr(cut + 1);
  if (pattern == "*.*") pattern = "*";
  ForEachFolderEntry(folder, [&](std::string name, unsigned char type) {
    if (!WildcardMatchNoCase(name.c_str(), pattern.c_str())) return;
    // The entry's type, where the folder tells it, spares a stat; a link
    // counts by what it points to.
    if (type != DT_REG) {
      if (type != DT_UNKNOWN && type != DT_LNK) return;
      struct stat st {};
      if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    }
    list.push_back(keepExtensions ? std::move(name) : RemoveExtension(name, ""));
  });
  std::sort(list.begin(), list.end());
}

std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::string& pattern) {
  std::vector<std::string> matching;
  for (const std::string& name : names)
    if (WildcardMatchNoCase(name.c_str(), pattern.c_str())) matching.push_back(name);
  return matching;
}

namespace {

// For each name, the folder's entry (not a folder) equal to it without
// regard to ASCII case, the first of several in byte order; empty where
// none is. One read of the folder serves all names.
std::vector<std::string> FolderSpellings(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> found(names.size());
  ForEachFolderEntry(folder, [&](const std::string& candidate, unsigned char type) {
    std::optional<bool> isFile;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!SameTextAscii(candidate, names[i]) || (!found[i].empty() && found[i] < candidate)) continue;
      if (!isFile && type != DT_UNKNOWN && type != DT_LNK) isFile = type != DT_DIR;
      if (!isFile) {
        struct stat st {};
        isFile = ::stat((folder + "/" + candidate).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
      }
      if (*isFile) found[i] = candidate;
    }
  });
  return found;
}

// The folder part of a path (without its delimiter) and the length of the
// part before the file name.
std::string FolderOf(const std::string& path, std::size_t& nameStart) {
  const auto cut = path.find_last_of("/\\");
  nameStart = cut == std::string::npos ? 0 : cut + 1;
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

}  // namespace

std::string ResolveFileNameCase(const std::string& path) {
  std::size_t nameStart;
  const std::string folder = FolderOf(path, nameStart);
  if (nameStart == path.size()) return path;
  const std::string found = FolderSpellings(folder, {path.substr(nameStart)})[0];
  return found.empty() ? path : path.substr(0, nameStart) + found;
}

std::vector<std::string> ResolveFileSetCase(const std::string& base, const std::vector<std::string>& extensions) {
  std::size_t nameStart;
  const std::string folder = FolderOf(base, nameStart);
  std::vector<std::string> names;
  for (const std::string& extension : extensions) names.push_back(base.substr(nameStart) + extension);
  const std::vector<std::string> found = FolderSpellings(folder, names);
  std::vector<std::string> paths;
  std::string spelled = base;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const std::string path = found[i].empty() ? spelled + extensions[i] : base.substr(0, nameStart) + found[i];
    // A resolved name differs from the one asked in case only, so it has its length.
    if (paths.empty()) spelled = path.substr(0, path.size() - extensions[i].size());
    paths.push_back(path);
  }
  return paths;
}

int GetLastOSError() { return errno; }

std::uint16_t OSErrorToEngineCode(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR:
      return LORNEX_OSENOENT;
    case EMFILE: case ENFILE:
      return LORNEX_OSEMFILE;
    case EACCES: case EPERM: case EBUSY: case EEXIST: case EROFS: case EISDIR: case ETXTBSY:
      return LORNEX_OSEACCES;
    case EBADF:
      return LORNEX_OSEBADF;
    case ENOMEM:
      return LORNEX_OSENOMEM;
    case ENODEV: case ENXIO:
      return LORNEX_OSENODEV;
    case EXDEV:
      return LORNEX_OSENOTSAM;
    default:
      return LORNEX_OSUNKNOWN;
  }
}

std::uint16_t LastOSErrorCode() { return OSErrorToEngineCode(errno); }
