#pragma once

#include <cstddef>
#include <cstdint>

// Keeps a heap block and its capacity: a size above the capacity grows the
// block (zero-filling the new bytes); a smaller positive size shrinks it only
// when shrink is set; a size of 0 or less frees it.
void ResizeBuffer(int64_t size, uint8_t*& buffer, uint32_t& capacity, bool shrink);

// value itself when it is a multiple of step, else the next multiple above it.
int64_t RoundUpToMultiple(int64_t value, int64_t step);
