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
// Expands one complete zlib stream. Raises EBaseException
// "Decompression error: ..." for a damaged or truncated stream.
TByteBuffer ZDecompressBuffer(const void* input, std::size_t inputLength);
