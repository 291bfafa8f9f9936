#pragma once

#include <cstdint>

#include "tableengine/sql/DataQuery.h"

namespace qvt::test {

// Sets the bytes up to which a temporary SELECT result lies in memory files
// while it lives (below zero: every result is written to the private folder).
class TMemoryResultLimit {
public:
  explicit TMemoryResultLimit(std::int64_t bytes) : fBefore(TDataQuery::MemoryResultLimit()) {
    TDataQuery::SetMemoryResultLimit(bytes);
  }
  ~TMemoryResultLimit() { TDataQuery::SetMemoryResultLimit(fBefore); }
  TMemoryResultLimit(const TMemoryResultLimit&) = delete;
  TMemoryResultLimit& operator=(const TMemoryResultLimit&) = delete;

private:
  std::int64_t fBefore;
};

}  // namespace qvt::test
