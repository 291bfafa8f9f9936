#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 that zlib's crc32 computes (reflected polynomial 0xEDB88320,
// register and result inverted), on x86-64 by carry-less multiplication
// where the processor has it. Crc32(0, ...) starts a checksum and
// Crc32(crc, more, ...) continues it, so that chained calls over the pieces
// of some bytes give what one call over all of them gives.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);
