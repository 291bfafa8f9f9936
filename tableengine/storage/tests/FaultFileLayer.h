#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "tableengine/storage/OSFileLayer.h"

namespace qvt::test {

// A file layer over the system's files that fails the calls a test names,
// can forget what was not synced, as a crash would, and can kill its
// process at a chosen step (every create, write, sync, rename and delete is
// one), with or without a power cut.
//
// Crash model: a file's data survives as of its last successful sync, and a
// folder's names (which file each name is) as of its last successful folder
// sync. Watch takes a folder's state as it is as the synced one; Crash puts
// the folder back to what survives. Crash needs every file of the folder closed.
class TFaultFileLayer : public TOSFileLayer {
public:
  enum TWriteFault { wfFail, wfShort, wfDiskFull };

  // The nth write from now (1: the next) fails in that way; with sticky every
  // later one too (a disk that stays full).
  void FailWrite(int n, TWriteFault fault = wfFail, bool sticky = false) {
    std::lock_guard guard(fLock);
    fWriteCountdown = n;
    fWriteFault = fault;
    fWriteSticky = sticky;
  }
  // The nth file sync, folder sync or close from now fails.
  void FailSync(int n) { fSyncCountdown = n; }
  void FailFolderSync(int n) { fFolderSyncCountdown = n; }
  void FailClose(int n) { fCloseCountdown = n; }
  // No more faults.
  void Heal() {
    std::lock_guard guard(fLock);
    fWriteCountdown = fSyncCountdown = fFolderSyncCountdown = fCloseCountdown = 0;
    fWriteSticky = false;
  }
  int Writes() const { return fWrites; }
  // The process dies by SIGKILL just before its nth step from now.
  void KillAtStep(int n) { fKillCountdown = n; }
  // The same, and the power goes with it: the watched folders are left as
  // Crash leaves them.
  void CutPowerAtStep(int n) {
    fKillCountdown = n;
    fCutPower = true;
  }
  int Steps() const { return fSteps; }

  void Watch(const std::string& folder) {
    std::lock_guard guard(fLock);
    auto& names = fSyncedNames[folder];
    names.clear();
    for (const auto& [name, inode] : FilesOf(folder)) {
      names[name] = inode;
      fSyncedData[inode] = Content(folder + "/" + name);
    }
  }
  // Puts every watched folder back to what a crash now would leave, then
  // watches it anew.
  void Crash() {
    std::map<std::string, std::map<std::string, std::string>> survivors;
    {
      std::lock_guard guard(fLock);
      for (const auto& [folder, names] : fSyncedNames)
        for (const auto& [name, inode] : names) {
          auto data = fSyncedData.find(inode);
          survivors[folder][name] = data == fSyncedData.end() ? std::string() : data->second;
        }
    }
    for (const auto& [folder, files] : survivors) {
      for (const auto& [name, inode] : FilesOf(folder)) ::unlink((folder + "/" + name).c_str());
      for (const auto& [name, data] : files) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(data.data(), std::streamsize(data.size()));
      }
      Watch(folder);
    }
  }

  std::int32_t Create(const std::string& name, bool temporary, bool hidden, bool createNew) override {
    Step();
    const std::int32_t handle = TOSFileLayer::Create(name, temporary, hidden, createNew);
    if (handle >= 0) {
      std::lock_guard guard(fLock);
      fSyncedData[InodeOf(handle)].clear();  // a new or emptied file has no synced data yet
    }
    return handle;
  }
  std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count) override {
    return FaultedWrite(count, [&](std::int32_t n) { return TOSFileLayer::Write(handle, buffer, n); });
  }
  std::int32_t WriteAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count) override {
    return FaultedWrite(count, [&](std::int32_t n) { return TOSFileLayer::WriteAt(handle, offset, buffer, n); });
  }
  bool Flush(std::int32_t handle) override {
    Step();
    if (Fails(fSyncCountdown)) return false;
    if (!TOSFileLayer::Flush(handle)) return false;
    std::string data;
    char block[65536];
    for (off_t at = 0;; at += 65536) {
      const ssize_t n = ::pread(handle, block, sizeof block, at);
      if (n <= 0) break;
      data.append(block, std::size_t(n));
    }
    std::lock_guard guard(fLock);
    fSyncedData[InodeOf(handle)] = data;
    return true;
  }
  bool Close(std::int32_t handle) override {
    const bool fail = Fails(fCloseCountdown);
    const bool closed = TOSFileLayer::Close(handle);
    if (fail) errno = EIO;
    return closed && !fail;
  }
  bool Delete(const std::string& name) override {
    Step();
    return TOSFileLayer::Delete(name);
  }
  bool Rename(const std::string& oldName, const std::string& newName) override {
    Step();
    return TOSFileLayer::Rename(oldName, newName);
  }
  bool Truncate(std::int32_t handle) override {
    Step();
    return TOSFileLayer::Truncate(handle);
  }
  bool TruncateAt(std::int32_t handle, std::int64_t size) override {
    Step();
    return TOSFileLayer::TruncateAt(handle, size);
  }
  bool SyncFolder(const std::string& folder) override {
    Step();
    if (Fails(fFolderSyncCountdown)) return false;
    if (!TOSFileLayer::SyncFolder(folder)) return false;
    std::string plain = folder;
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    std::lock_guard guard(fLock);
    auto watched = fSyncedNames.find(plain);
    if (watched != fSyncedNames.end()) watched->second = FilesOf(plain);
    return true;
  }

private:
  // One write step: the fault due now, else write(count); a short write
  // writes half.
  template <class TWrite>
  std::int32_t FaultedWrite(std::int32_t count, TWrite write) {
    Step();
    {
      std::lock_guard guard(fLock);
      ++fWrites;
      if (fWriteCountdown > 0 && --fWriteCountdown == 0) {
        if (fWriteSticky) fWriteCountdown = 1;
        switch (fWriteFault) {
          case wfShort:
            return count > 1 ? write(count / 2) : 0;
          case wfDiskFull:
            errno = ENOSPC;
            return -1;
          case wfFail:
            errno = EIO;
            return -1;
        }
      }
    }
    return write(count);
  }

  void Step() {
    ++fSteps;
    if (fKillCountdown > 0 && --fKillCountdown == 0) {
      // Open files of the process stay open on the unlinked names until it dies.
      if (fCutPower) Crash();
      ::kill(::getpid(), SIGKILL);
    }
  }
  // True (errno EIO) when the countdown reaches this call.
  bool Fails(int& countdown) {
    std::lock_guard guard(fLock);
    if (countdown <= 0 || --countdown > 0) return false;
    errno = EIO;
    return true;
  }
  static ino_t InodeOf(std::int32_t handle) {
    struct stat st {};
    fstat(handle, &st);
    return st.st_ino;
  }
  static std::map<std::string, ino_t> FilesOf(const std::string& folder) {
    std::map<std::string, ino_t> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        struct stat st {};
        const std::string name = entry->d_name;
        if (::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) files[name] = st.st_ino;
      }
      ::closedir(dir);
    }
    return files;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::recursive_mutex fLock;
  int fWrites = 0;
  int fWriteCountdown = 0;
  TWriteFault fWriteFault = wfFail;
  bool fWriteSticky = false;
  int fSyncCountdown = 0;
  int fFolderSyncCountdown = 0;
  int fCloseCountdown = 0;
  int fKillCountdown = 0;
  bool fCutPower = false;
  int fSteps = 0;
  std::map<ino_t, std::string> fSyncedData;                     // a file's data as last synced
  std::map<std::string, std::map<std::string, ino_t>> fSyncedNames;  // a folder's names as last synced
};

}  // namespace qvt::test
