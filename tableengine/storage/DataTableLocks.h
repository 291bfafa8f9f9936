#pragma once

#include <cstdint>
#include <string>

class TDataDirectoryLocks;

// The lock slot of one table on the database's lock file: its read byte, its
// write region and its transaction byte, each with a flag that follows it.
class TDataTableLocks {
public:
  static constexpr std::uint8_t kReadFlag = 1;
  static constexpr std::uint8_t kWriteFlag = 2;
  static constexpr std::uint8_t kTransFlag = 4;

  TDataTableLocks(TDataDirectoryLocks* owner, std::int32_t slot, const std::string& name);

  // Takes the slot's read byte unless any flag is set; true when it locked now.
  // Raises 10225.
  bool ReadLock();
  // Releases the read byte when held. Raises 10226.
  void ReadUnlock();
  // Takes the write region (first the transaction byte when asked and not
  // held); true when this call took the transaction byte. Raises 10227.
  bool WriteLock(bool withTransLock);
  // Releases the write region and, when asked, the transaction byte; what a
  // lock over all slots holds stays held. Raises 10228.
  void WriteUnlock(bool withTransLock);
  // Takes the transaction byte unless held; true when it locked now. Raises 10229.
  bool TransLock();
  // Releases the transaction byte when held, unless the lock over all slots
  // holds it. Raises 10230.
  void TransUnlock();

  std::int32_t Slot() const { return fSlot; }
  const std::string& Name() const { return fName; }
  std::uint8_t Flags() const { return fFlags; }
  void SetFlag(std::uint8_t flag, bool on) { fFlags = on ? (fFlags | flag) : (fFlags & ~flag); }

private:
  [[noreturn]] void Raise(std::uint16_t code) const;
  std::int64_t TransOffset() const;
  std::int64_t ReadRegionStart() const;

  TDataDirectoryLocks* fOwner;
  std::int32_t fSlot;
  std::string fName;
  std::uint8_t fFlags = 0;
  std::uint16_t fReadPosition = 0;
};
