#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tableengine/storage/MD5Routines.h"

// Several MD5 digests at once: independent messages of one length side by
// side in the lanes of a vector register. The digests are CalcMD5Digest's,
// byte for byte.

// The routines: the plain one hashes one message at a time; the AVX2 one
// and the AVX-512 one on 256-bit registers (ternary logic and rotations,
// fewer instructions a step) 8 at a time; the wide one 16 on 512-bit
// registers, with messages left over going to the 256-bit AVX-512 one.
enum class TMD5Routine : std::uint8_t { Plain, Avx2, Avx512Narrow, Avx512Wide };

// Every routine this CPU (and its operating system) runs, the plain one
// first.
std::vector<TMD5Routine> MD5RoutinesOfCpu();
// The one CalcMD5Digests takes: the 256-bit AVX-512 one where there is one,
// else the AVX2 one, else the plain one. The wide one is left out: a core
// lowers its clock for a while after 512-bit work, which costs a batch of a
// few records between other work more than it saves.
TMD5Routine MD5RoutineOfCpu();

// digests[i] becomes the digest of the length bytes at messages[i], for i
// below count.
void CalcMD5Digests(const std::uint8_t* const messages[], std::size_t count, std::size_t length,
                    TMD5Digest digests[]);
// The same by the routine given.
// REQUIRES: routine is one of MD5RoutinesOfCpu().
void CalcMD5DigestsWith(TMD5Routine routine, const std::uint8_t* const messages[], std::size_t count,
                        std::size_t length, TMD5Digest digests[]);
