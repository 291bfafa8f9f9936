#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr std::size_t kShortStringLength = 255;

// The text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
inline std::string CutToShortString(std::string_view text, std::size_t maxBytes = kShortStringLength) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence, and
  // drop that sequence unless it ends exactly at the cut.
  std::size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  if (start < end || (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = start;
  return std::string(text.substr(0, end));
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
