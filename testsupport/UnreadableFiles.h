#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace qvt::test {

// While it lives, the calling thread honours file permissions even when it
// runs as root: the capabilities that override them are left out of its
// effective set (capabilities belong to a thread), and put back at the end.
// Unreadable() makes a file or folder unreadable for that thread.
class TPermissionsHonoured {
public:
  TPermissionsHonoured() {
    if (syscall(SYS_capget, &fHeader, fSaved) != 0) return;
    __user_cap_data_struct reduced[2] = {fSaved[0], fSaved[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    fChanged = syscall(SYS_capset, &fHeader, reduced) == 0;
  }
  ~TPermissionsHonoured() {
    if (fChanged) syscall(SYS_capset, &fHeader, fSaved);
  }
  TPermissionsHonoured(const TPermissionsHonoured&) = delete;
  TPermissionsHonoured& operator=(const TPermissionsHonoured&) = delete;

  // Path's permissions all removed; true when done.
  static bool Unreadable(const QString& Path) { return QFile::setPermissions(Path, QFileDevice::Permissions()); }
  // Path's owner given read, write and search access back.
  static bool Readable(const QString& Path) {
    return QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

private:
  __user_cap_header_struct fHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct fSaved[2]{};
  bool fChanged = false;
};

}  // namespace qvt::test
