#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Writes a new temporary file beside target with mode, fills it through Fill,
// flushes it, renames it over target and syncs the folder; removes it on any
// failure before the rename.
bool ReplaceAtomically(const QByteArray& target, mode_t mode, const std::function<bool(int fd)>& Fill) {
  std::string tmpl = target.toStdString() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmpl.data());  // created 0600, exclusively
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && Fill(fd) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmpl.c_str(), target.constData()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // The new file is in place; only its name's durability is still open.
  return SyncParentFolder(target);
}

}  // namespace

bool SyncParentFolder(const QByteArray& FileName) {
  const qsizetype cut = FileName.lastIndexOf('/');
  const QByteArray folder = cut < 0 ? QByteArray(".") : cut == 0 ? QByteArray("/") : FileName.left(cut);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that cannot sync a folder says EINVAL: it has nothing to write.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  return (::close(fd) == 0) && synced;
}

bool WriteFileAtomically(const QString& FileName, const QByteArray& Data, bool OwnerOnly) {
  const QByteArray target = QFile::encodeName(FileName);
  if (target.isEmpty()) return false;
  mode_t mode = 0600;
  if (!OwnerOnly) {
    struct stat st;
    if (::stat(target.constData(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
  }
  return ReplaceAtomically(target, mode, [&](int fd) { return WriteAll(fd, Data.constData(), Data.size()); });
}

bool CopyFileAtomically(const QString& Source, const QString& Dest) {
  const QByteArray source = QFile::encodeName(Source), target = QFile::encodeName(Dest);
  if (source.isEmpty() || target.isEmpty()) return false;
  const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
  if (ok)
    ok = ReplaceAtomically(target, st.st_mode & 0777, [&](int fd) {
      char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
          if (errno == EINTR) continue;
          return false;
        }
        if (!WriteAll(fd, buffer, n)) return false;
      }
    });
  ::close(in);
  return ok;
}
