#pragma once

#include <cstdint>
#include <string>

class TBuffer;

// What the table files ask of the table cursor that drives them. The cursor
// implements it; a file used without a cursor passes none and gets the
// defaults: no change check, no read-ahead, no log.
class TCursorServices {
public:
  virtual ~TCursorServices() = default;

  // Answers whether another process changed the table (taking the table's
  // read lock when needed); the caches have been dropped when it did.
  virtual bool CheckTableChanged() { return false; }
  // How many consecutive records (at least 1, at most maximum) one read may
  // fill; direction 1 forwards, 2 backwards.
  virtual std::int32_t GetRecordReadAhead(std::int32_t maximum, int direction) {
    (void)maximum;
    (void)direction;
    return 1;
  }
  // How many BLOB blocks one read may fill, at most the given default.
  virtual std::int32_t GetBlobReadAhead(std::int32_t defaultCount) {
    (void)defaultCount;
    return 1;
  }
  // Told, with the block pinned, before a BLOB chain routine changes it, so
  // that the cursor can keep its before-image for a rollback.
  virtual void BlobBlockChanging(TBuffer& block) { (void)block; }
  // Hands one line of a verify or repair report to the caller's log.
  virtual void LogMessage(const std::string& line) { (void)line; }
};
