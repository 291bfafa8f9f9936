#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Little-endian fields of the table files, read and written with memcpy so
// that no pointer into a byte block is ever cast to a wider type.

inline std::uint16_t GetUInt16LE(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetUInt32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetInt32LE(const std::uint8_t* p) {
  return static_cast<std::int32_t>(GetUInt32LE(p));
}
inline std::uint64_t GetUInt64LE(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(GetUInt32LE(p)) |
         (static_cast<std::uint64_t>(GetUInt32LE(p + 4)) << 32);
}
inline double GetDoubleLE(const std::uint8_t* p) {
  const std::uint64_t bits = GetUInt64LE(p);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void PutUInt16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutUInt32LE(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutInt32LE(std::uint8_t* p, std::int32_t v) { PutUInt32LE(p, static_cast<std::uint32_t>(v)); }
inline void PutUInt64LE(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutDoubleLE(std::uint8_t* p, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutUInt64LE(p, bits);
}

// A short string stored as a length byte followed by up to maxLength bytes.
// Reading clamps a damaged length byte to maxLength.
inline std::string GetShortStringField(const std::uint8_t* p, std::size_t maxLength) {
  std::size_t n = p[0];
  if (n > maxLength) n = maxLength;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}
// Stores text cut to maxLength bytes and zero-fills the rest of the field.
inline void PutShortStringField(std::uint8_t* p, std::size_t maxLength, const std::string& text) {
  const std::size_t n = text.size() < maxLength ? text.size() : maxLength;
  p[0] = static_cast<std::uint8_t>(n);
  std::memcpy(p + 1, text.data(), n);
  std::memset(p + 1 + n, 0, maxLength - n);
}
