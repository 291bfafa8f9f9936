#pragma once

#include <cstddef>
#include <cstdint>

#include "tableengine/storage/MD5Routines.h"

// Several MD5 digests at once: independent messages of one length side by
// side in the lanes of a vector register. The digests are CalcMD5Digest's,
// byte for byte.

// How many messages one pass of a routine hashes: the plain routine one,
// the AVX2 one 8, the AVX-512 one 16.
enum class TMD5Lanes : std::uint8_t { One = 1, Eight = 8, Sixteen = 16 };

// The widest routine this CPU (and its operating system) runs.
TMD5Lanes MD5LanesOfCpu();

// digests[i] becomes the digest of the length bytes at messages[i], for i
// below count, by the widest routine the CPU runs.
void CalcMD5Digests(const std::uint8_t* const messages[], std::size_t count, std::size_t length,
                    TMD5Digest digests[]);
// The same with the routines no wider than lanes.
// REQUIRES: lanes is no wider than MD5LanesOfCpu().
void CalcMD5DigestsUpTo(TMD5Lanes lanes, const std::uint8_t* const messages[], std::size_t count,
                        std::size_t length, TMD5Digest digests[]);
