/*
 * Resizes malloc storage whose pointer and capacity the caller keeps, and rounds values up to a
 * step.
 */
#include "tableengine/storage/BufferRoutines.h"

#include <cstdlib>
#include <cstring>
#include <new>

void ResizeBuffer(int64_t size, uint8_t*& buffer, uint32_t& capacity, bool shrink) {
  if (size <= 0) {
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
    return;
  }
  if (size > capacity) {
    void* grown = capacity == 0 ? std::malloc(static_cast<size_t>(size))
                                : std::realloc(buffer, static_cast<size_t>(size));
    // Thrown before buffer and capacity change, so after a failed growth the caller still owns the
    // old block.
    if (!grown) throw std::bad_alloc();
    buffer = static_cast<uint8_t*>(grown);
    std::memset(buffer + capacity, 0, static_cast<size_t>(size - capacity));
    capacity = static_cast<uint32_t>(size);
  } else if (size < capacity && shrink) {
    void* shrunk = std::realloc(buffer, static_cast<size_t>(size));
    if (!shrunk) throw std::bad_alloc();
    buffer = static_cast<uint8_t*>(shrunk);
    capacity = static_cast<uint32_t>(size);
  }
}

int64_t RoundUpToMultiple(int64_t value, int64_t step) {
  // Step 0 is tested first because a remainder by zero is undefined. With step 4, 8 stays 8 and 10
  // becomes (2 + 1) * 4 = 12.
  if (step == 0 || value % step == 0) return value;
  return (value / step + 1) * step;
}
