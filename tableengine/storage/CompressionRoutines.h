#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A byte buffer produced by the engine's buffer routines.
using TByteBuffer = std::vector<std::uint8_t>;

// Compresses the whole input into one zlib stream (window bits 15, memory
// level 8, default strategy) at the given level, 0 to 9. Raises
// EBaseException "Compression error: ..." when zlib fails.
TByteBuffer ZCompressBuffer(const void* input, std::size_t inputLength, std::uint8_t level);
// The most bytes one expansion yields unless its caller knows a smaller bound.
constexpr std::size_t kMaxDecompressedSize = 0x7FFFFFFF;
// Expands one complete zlib stream of at most maxOutput bytes, growing the
// result geometrically. Raises EBaseException "Decompression error: ..." for
// a damaged or truncated stream, one that asks for a preset dictionary, and
// one that expands beyond maxOutput.
TByteBuffer ZDecompressBuffer(const void* input, std::size_t inputLength,
                              std::size_t maxOutput = kMaxDecompressedSize);
