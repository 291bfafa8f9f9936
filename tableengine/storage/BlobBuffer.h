#pragma once

#include <cstdint>
#include <vector>

#include "tableengine/storage/SafeObject.h"

class TCursorServices;
class TDataEngine;
class TFieldDescriptor;

// The in-memory copy of one open BLOB value of a record: its bytes, the
// stamp and first block of its stored chain, and a saved copy to restore.
// A handle object: the cursor checks every BLOB reference it is given.
class TBlobBuffer : public TSafeObject {
public:
  // engine: the table's, whose compression hooks the value goes through.
  TBlobBuffer(TCursorServices* cursor, TDataEngine& engine) : fCursor(cursor), fEngine(engine) {}

  // Resizes the value (growth zero-filled) and marks it modified when the size changes.
  void SetSize(std::uint32_t size);
  // Open count + 1, and - 1 but not below 0.
  void AddRef() { ++fOpenCount; }
  void Release() {
    if (fOpenCount > 0) --fOpenCount;
  }
  // The saved copy becomes a copy of the value.
  void SaveCopy() { fSavedData = fData; }
  // Replaces the value by its compressed form at the field's compression
  // level (through the engine's compression hook) when the level and size are above 0.
  void CompressData();
  // The reverse of CompressData.
  void DecompressData();

  TCursorServices* Cursor() const { return fCursor; }
  bool Modified = false;
  std::uint32_t Stamp = 0;
  const TFieldDescriptor* Field = nullptr;
  std::int32_t FirstBlock = 0;
  std::uint32_t Record = 0;
  std::uint8_t OpenMode = 0;
  bool OpenFlag = false;
  std::vector<std::uint8_t>& Data() { return fData; }
  const std::vector<std::uint8_t>& SavedData() const { return fSavedData; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(fData.size()); }
  int OpenCount() const { return fOpenCount; }

private:
  std::uint8_t Level() const;

  TCursorServices* fCursor;
  TDataEngine& fEngine;
  std::vector<std::uint8_t> fData;
  std::vector<std::uint8_t> fSavedData;
  int fOpenCount = 0;
};
