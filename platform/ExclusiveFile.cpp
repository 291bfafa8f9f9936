#include "platform/ExclusiveFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool CreateFileExclusive(const QString& fileName) {
  const QByteArray name = QFile::encodeName(fileName);
  const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}
