#pragma once

#include <QString>

// The exclusive lock that serialises read-modify-write of one file among
// processes and threads: an open-file-description lock on the companion file
// FileName + ".lock" (made with mode 0600 when missing), held for the life of
// the object. Waits for the holder; the lock is released at destruction and
// when the process ends.
class TFileLock {
public:
  explicit TFileLock(const QString& FileName);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // False when the lock file could not be opened or locked.
  bool Locked() const { return fLocked; }

private:
  int fFd = -1;
  bool fLocked = false;
};
