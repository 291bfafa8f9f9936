#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TFileLock::TFileLock(const QString& FileName) {
  const QByteArray lockName = QFile::encodeName(FileName + QStringLiteral(".lock"));
  fFd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fFd < 0) return;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int rc;
  while ((rc = ::fcntl(fFd, F_OFD_SETLKW, &lock)) < 0 && errno == EINTR) {
  }
  fLocked = rc == 0;
}

TFileLock::~TFileLock() {
  if (fFd >= 0) ::close(fFd);  // releases the lock
}
