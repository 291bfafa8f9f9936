#pragma once

#include <filesystem>

#include "testsupport/TempDir.h"

namespace qvt::test {

// A copy of a folder's files kept for the rest of the test program, for
// fixtures whose data takes seconds to make: the first test makes the data
// and saves the closed files, every test copies them into a folder of its
// own. Keep one as a function-local static of the fixture's SetUp.
class FolderSnapshot {
public:
  FolderSnapshot() = default;
  FolderSnapshot(const FolderSnapshot&) = delete;
  FolderSnapshot& operator=(const FolderSnapshot&) = delete;

  bool Saved() const { return fSaved; }
  // Copies everything in Folder, whose files no one holds open, into the
  // snapshot. REQUIRES: !Saved().
  void Save(const std::filesystem::path& Folder) {
    std::filesystem::copy(Folder, fDir.path(), std::filesystem::copy_options::recursive);
    fSaved = true;
  }
  // Copies the snapshot into Folder, made when missing. REQUIRES: Saved().
  void CopyTo(const std::filesystem::path& Folder) const {
    std::filesystem::create_directories(Folder);
    std::filesystem::copy(fDir.path(), Folder, std::filesystem::copy_options::recursive);
  }

private:
  TempDir fDir;
  bool fSaved = false;
};

}  // namespace qvt::test
