#include "tableengine/storage/DataTableLocks.h"

#include "tableengine/storage/DataDirectoryLocks.h"
#include "tableengine/storage/DataEngine.h"

TDataTableLocks::TDataTableLocks(TDataDirectoryLocks* owner, std::int32_t slot, const std::string& name)
    : fOwner(owner), fSlot(slot), fName(name) {}

void TDataTableLocks::Raise(std::uint16_t code) const { fOwner->Raise(code, fName); }

std::int64_t TDataTableLocks::TransOffset() const { return fOwner->Engine()->TransBase - fSlot; }

// The start of the slot's read region, which its write lock covers whole.
std::int64_t TDataTableLocks::ReadRegionStart() const {
  const TDataEngine* engine = fOwner->Engine();
  return engine->ReadBase - static_cast<std::int64_t>(fSlot) * engine->ReadRegion;
}

bool TDataTableLocks::ReadLock() {
  if (fFlags != 0) return false;
  const TDataEngine* engine = fOwner->Engine();
  if (!fOwner->LockRandomByte(engine->TableReadLockRetryCount, engine->TableReadLockWaitTime, ReadRegionStart(),
                              fReadPosition))
    Raise(10225);
  fFlags |= kReadFlag;
  return true;
}

void TDataTableLocks::ReadUnlock() {
  if ((fFlags & kReadFlag) == 0) return;
  if (!fOwner->UnlockByte(fReadPosition, ReadRegionStart())) Raise(10226);
  fFlags &= ~kReadFlag;
}

bool TDataTableLocks::WriteLock(bool withTransLock) {
  if (fFlags & kWriteFlag) return false;
  const TDataEngine* engine = fOwner->Engine();
  bool tookTrans = false;
  if (withTransLock && (fFlags & kTransFlag) == 0) {
    if (!fOwner->LockRange(engine->TableWriteLockRetryCount, engine->TableWriteLockWaitTime, TransOffset(), 1))
      Raise(10227);
    fFlags |= kTransFlag;
    tookTrans = true;
  }
  if (!fOwner->LockRange(engine->TableWriteLockRetryCount, engine->TableWriteLockWaitTime, ReadRegionStart(),
                         engine->WriteRegion)) {
    if (tookTrans && fOwner->UnlockRange(TransOffset(), 1)) fFlags &= ~kTransFlag;
    Raise(10227);
  }
  fFlags |= kWriteFlag;
  return tookTrans;
}

void TDataTableLocks::WriteUnlock(bool withTransLock) {
  const TDataEngine* engine = fOwner->Engine();
  // A region held by the lock over all slots stays held, flag and all,
  // until that lock is released.
  if ((fFlags & kWriteFlag) && !fOwner->AllWriteLocked()) {
    if (!fOwner->UnlockRange(ReadRegionStart(), engine->WriteRegion)) Raise(10228);
    fFlags &= ~kWriteFlag;
  }
  if (withTransLock && (fFlags & kTransFlag) && !fOwner->AllTransLocked()) {
    if (!fOwner->UnlockRange(TransOffset(), 1)) Raise(10228);
    fFlags &= ~kTransFlag;
  }
}

bool TDataTableLocks::TransLock() {
  if (fFlags & kTransFlag) return false;
  const TDataEngine* engine = fOwner->Engine();
  if (!fOwner->LockRange(engine->TableTransLockRetryCount, engine->TableTransLockWaitTime, TransOffset(), 1))
    Raise(10229);
  fFlags |= kTransFlag;
  return true;
}

void TDataTableLocks::TransUnlock() {
  if ((fFlags & kTransFlag) == 0 || fOwner->AllTransLocked()) return;
  if (!fOwner->UnlockRange(TransOffset(), 1)) Raise(10230);
  fFlags &= ~kTransFlag;
}
