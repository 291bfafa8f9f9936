#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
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

// How a finished temporary file takes the target's name.
enum class TPublish { Replace, NoReplace };

// Writes a new temporary file beside target with mode, fills it through Fill,
// flushes it, gives it target's name (over an existing target, or, with
// NoReplace, by a link that fails when target exists) and syncs the folder;
// the temporary name is removed on any failure and after a link. Exists, when
// given, tells that target was found in the way of a NoReplace.
bool WriteBeside(const QByteArray& target, mode_t mode, TPublish Publish, const std::function<bool(int fd)>& Fill,
                 bool* Exists = nullptr) {
  std::string tmpl = target.toStdString() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmpl.data());  // created 0600, exclusively
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && Fill(fd) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && Publish == TPublish::Replace) {
    ok = ::rename(tmpl.c_str(), target.constData()) == 0;
    if (!ok) ::unlink(tmpl.c_str());
  } else {
    if (ok) {
      ok = ::link(tmpl.c_str(), target.constData()) == 0;
      if (!ok && Exists) *Exists = errno == EEXIST;
    }
    if (::unlink(tmpl.c_str()) != 0 && ok) {
      // The copy is in place under both names; it must not stay twice.
      ::unlink(target.constData());
      ok = false;
    }
  }
  if (!ok) return false;
  // The new file is in place; only its name's durability is still open.
  return SyncParentFolder(target);
}

bool ReplaceAtomically(const QByteArray& target, mode_t mode, const std::function<bool(int fd)>& Fill) {
  return WriteBeside(target, mode, TPublish::Replace, Fill);
}

// Fill for a copy of the open file in.
std::function<bool(int fd)> CopyFrom(int in) {
  return [in](int fd) {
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
  };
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
  if (ok) ok = ReplaceAtomically(target, st.st_mode & 0777, CopyFrom(in));
  ::close(in);
  return ok;
}

TNoReplaceMove MoveFileNoReplace(const QString& Source, const QString& Dest) {
  const QByteArray source = QFile::encodeName(Source), target = QFile::encodeName(Dest);
  if (source.isEmpty() || target.isEmpty()) return TNoReplaceMove::Failed;
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return SyncParentFolder(target) && SyncParentFolder(source) ? TNoReplaceMove::Moved : TNoReplaceMove::Failed;
  if (errno == EEXIST) return TNoReplaceMove::Exists;
  // Another file system (or one without the no-replace rename): a synced copy
  // linked into place, which fails as well when Dest exists, then Source goes.
  if (errno != EXDEV && errno != EINVAL) return TNoReplaceMove::Failed;
  const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return TNoReplaceMove::Failed;
  struct stat st;
  bool exists = false;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) &&
            WriteBeside(target, st.st_mode & 0777, TPublish::NoReplace, CopyFrom(in), &exists);
  ok = (::close(in) == 0) && ok;
  if (!ok) return exists ? TNoReplaceMove::Exists : TNoReplaceMove::Failed;
  if (::unlink(source.constData()) != 0) {
    ::unlink(target.constData());
    return TNoReplaceMove::Failed;
  }
  return SyncParentFolder(source) ? TNoReplaceMove::Moved : TNoReplaceMove::Failed;
}
