#pragma once

#include <array>
#include <cstdint>
#include <string>

class TFieldDescriptor;

// The description of one index as keys are built and compared for it: the
// descriptor's values with its key fields resolved to field descriptors.
// Slot 255 (physical order) has no fields and key length 0.
struct TIndexInfo {
  static constexpr int kMaxKeyFields = 128;
  static constexpr int kMaxKeyLength = 4106;

  std::uint8_t Slot = 255;
  std::string Name;
  std::uint16_t KeyLength = 0;
  std::uint8_t FieldCount = 0;
  std::array<std::int16_t, kMaxKeyFields> FieldNumbers{};
  std::array<bool, kMaxKeyFields> Descending{};
  std::array<const TFieldDescriptor*, kMaxKeyFields> Fields{};
  bool AnyDescending = false;
  bool CaseInsensitive = false;
  bool Unique = false;
  std::uint8_t Compression = 0;
  bool Uncounted = false;
  std::uint32_t Locale = 0;
  // Keys compare as unsigned bytes over their whole length: no descending
  // field and no text compared by a locale's collation.
  bool Bytewise = false;

  // "Primary" for the unnamed primary index.
  std::string NameForErrors() const { return Name.empty() ? std::string("Primary") : Name; }
};
