#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tableengine/sql/IntegerStep.h"

class TDataCursor;

// Lets a single-table UPDATE whose SET values are all integer steps have
// the digests of the rows it is about to store worked out in one multi-lane
// pass: those of the row being changed and of the live rows after it in
// physical order that the cache holds, with the steps applied. Nothing is
// read from the file and nothing locked; a row then stored with other bytes
// (changed by a trigger or by someone else in between, or not changed at
// all) finds no digest of its bytes and is hashed as ever. Scans that do not
// meet the rows in physical order soon stop the look-ahead.
class TUpdateHashLookAhead {
public:
  // Looks ahead only when on and the cursor's digests are foreseeable.
  TUpdateHashLookAhead(TDataCursor& cursor, const std::vector<std::optional<TIntegerStep>>& steps, bool on);
  // Forgets the digests worked out.
  ~TUpdateHashLookAhead();
  TUpdateHashLookAhead(const TUpdateHashLookAhead&) = delete;
  TUpdateHashLookAhead& operator=(const TUpdateHashLookAhead&) = delete;

  // Before the change that stores record as the record physical.
  void BeforeChange(std::uint32_t physical, const std::uint8_t* record);

private:
  // Windows whose last rows the changes did not reach, before the
  // look-ahead stops.
  static constexpr int kWastedWindows = 2;

  TDataCursor& fCursor;
  const std::vector<std::optional<TIntegerStep>>& fSteps;
  bool fOn = false;
  std::uint32_t fFirst = 0;     // the window: the rows whose digests were worked out
  std::uint32_t fLast = 0;
  std::uint32_t fReached = 0;   // the last row changed
  int fWasted = 0;
  std::vector<std::uint8_t> fImages;   // the window's rows, one record buffer each, until the cursor keeps them
  std::vector<std::uint8_t> fScanned;  // a row as peeked, while several steps store into its image
};
