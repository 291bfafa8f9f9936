#include "tableengine/storage/EngineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "tableengine/storage/DataEngine.h"

namespace {

std::uint16_t CodeOfErrno(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: return 11010;
    case EMFILE: case ENFILE: return 11012;
    case EACCES: case EPERM: case EROFS: case EBUSY: return 11013;
    case EBADF: return 11014;
    case ENOMEM: return 11016;
    case ENODEV: return 11023;
    case EXDEV: return 11025;
    default: return 11047;
  }
}

bool LockBytes(int fd, short type, std::int64_t offset, std::int64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = length;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

TEngineFile::~TEngineFile() {
  if (fOpen) {
    try {
      Close();
    } catch (...) {
    }
  }
}

void TEngineFile::RaiseError(std::uint16_t code) const {
  TEngineErrorDetails details;
  details.TableName = GetFileName();
  GetDataEngine()->RaiseError(code, details);
}

void TEngineFile::Open() {
  fMarkedReadOnly = false;
  struct stat info {};
  if (::stat(fFileName.c_str(), &info) != 0) RaiseError(CodeOfErrno(errno));
  if ((info.st_mode & S_IWUSR) == 0) {
    fReadOnly = true;
    fMarkedReadOnly = true;
  }
  int fd = ::open(fFileName.c_str(), (fReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0 && !fReadOnly) {
    fd = ::open(fFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) fReadOnly = true;
  }
  if (fd < 0) RaiseError(CodeOfErrno(errno));
  fDescriptor = fd;
  fHandle = 1;
  fOpen = true;
}

void TEngineFile::Close() {
  if (fDescriptor >= 0) ::close(fDescriptor);
  fDescriptor = -1;
  fHandle = 0;
  fBaseFile = nullptr;
  fOpen = false;
}

void TEngineFile::CreateFile() {
  const int fd = ::open(fFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) RaiseError(CodeOfErrno(errno));
  fDescriptor = fd;
  fHandle = 1;
  fOpen = true;
}

void TEngineFile::Delete() {
  if (::unlink(fFileName.c_str()) != 0) RaiseError(CodeOfErrno(errno));
}

void TEngineFile::Rename(const std::string& newName) {
  if (std::rename(fFileName.c_str(), newName.c_str()) != 0) RaiseError(CodeOfErrno(errno));
  SetFileName(newName);
}

std::int64_t TEngineFile::Read(void* target, std::int64_t count, bool allowShort) {
  std::int64_t done = 0;
  auto* p = static_cast<char*>(target);
  while (done < count) {
    const ssize_t n = ::read(fDescriptor, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (done < count && !allowShort) RaiseError(9217);
  return done;
}

void TEngineFile::Write(const void* source, std::int64_t count) {
  if (count == 0) {
    const off_t position = ::lseek(fDescriptor, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fDescriptor, position) != 0) RaiseError(9218);
    return;
  }
  std::int64_t done = 0;
  const auto* p = static_cast<const char*>(source);
  while (done < count) {
    const ssize_t n = ::write(fDescriptor, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseError(9218);
    done += n;
  }
}

void TEngineFile::Flush() {
  if (fDescriptor >= 0) ::fsync(fDescriptor);
}

bool TEngineFile::Exists() const {
  struct stat info {};
  return ::stat(fFileName.c_str(), &info) == 0;
}

bool TEngineFile::LockRange(std::int64_t offset, std::int64_t length) {
  return fDescriptor >= 0 && LockBytes(fDescriptor, F_WRLCK, offset, length);
}

bool TEngineFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  return fDescriptor >= 0 && LockBytes(fDescriptor, F_UNLCK, offset, length);
}

std::int64_t TEngineFile::Seek(std::int64_t offset) {
  return static_cast<std::int64_t>(::lseek(fDescriptor, static_cast<off_t>(offset), SEEK_SET));
}

std::int64_t TEngineFile::GetSize() {
  std::lock_guard<std::recursive_mutex> guard(fHandleLock);
  const off_t position = ::lseek(fDescriptor, 0, SEEK_CUR);
  const off_t end = ::lseek(fDescriptor, 0, SEEK_END);
  ::lseek(fDescriptor, position, SEEK_SET);
  return static_cast<std::int64_t>(end);
}

void TEngineFile::Lock() { fHandleLock.lock(); }
void TEngineFile::Unlock() { fHandleLock.unlock(); }
