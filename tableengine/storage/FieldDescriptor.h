#pragma once

#include <array>
#include <cstdint>
#include <string>

// One 768-byte field descriptor of a data file, byte for byte as stored after
// the header, with typed access to its fields. Numbers are little-endian;
// texts are a length byte followed by their characters.
class TFieldDescriptor {
public:
  static constexpr std::size_t kSize = 768;
  static constexpr std::size_t kMaxNameLength = 60;
  static constexpr std::size_t kMaxTextLength = 100;  // description, minimum, maximum, default

  // Offsets of the fields inside the descriptor.
  enum : std::size_t {
    kOfsNumber = 0,
    kOfsName = 2,
    kOfsDescription = 63,
    kOfsDataType = 164,
    kOfsSubType = 165,
    kOfsLength = 166,
    kOfsScale = 168,
    kOfsStoredSize = 169,
    kOfsValueScale = 171,
    kOfsOffset = 172,
    kOfsRequired = 174,
    kOfsCharCase = 175,
    kOfsMinimum = 176,
    kOfsMaximum = 277,
    kOfsDefault = 378,
    kOfsCompression = 479,
    kOfsCalculated = 480,
    kOfsWorkingArea = 481,
  };

  // A descriptor with every byte zero.
  TFieldDescriptor() { fBytes.fill(0); }

  const std::uint8_t* Bytes() const { return fBytes.data(); }
  std::uint8_t* Bytes() { return fBytes.data(); }
  // Copies the 768 bytes from or to a stored image.
  void LoadFrom(const std::uint8_t* image);
  void SaveTo(std::uint8_t* image) const;

  std::uint16_t FieldNumber() const;
  void SetFieldNumber(std::uint16_t number);
  std::string Name() const;
  void SetName(const std::string& name);  // cut to 60 characters
  std::string Description() const;
  void SetDescription(const std::string& text);  // cut to 100 characters
  std::uint8_t DataType() const { return fBytes[kOfsDataType]; }
  void SetDataType(std::uint8_t type) { fBytes[kOfsDataType] = type; }
  std::uint8_t SubType() const { return fBytes[kOfsSubType]; }
  void SetSubType(std::uint8_t subType) { fBytes[kOfsSubType] = subType; }
  // Declared length: characters or bytes of string, bytes and varbytes fields.
  std::uint16_t Length() const;
  void SetLength(std::uint16_t length);
  std::uint8_t Scale() const { return fBytes[kOfsScale]; }
  void SetScale(std::uint8_t scale) { fBytes[kOfsScale] = scale; }
  // Size of the value in the record, without its has-value byte.
  std::uint16_t StoredSize() const { return UInt16At(kOfsStoredSize); }
  void SetStoredSize(std::uint16_t size);
  std::uint8_t ValueScale() const { return fBytes[kOfsValueScale]; }
  void SetValueScale(std::uint8_t scale) { fBytes[kOfsValueScale] = scale; }
  // Offset of the field's has-value byte in the record.
  std::uint16_t Offset() const { return UInt16At(kOfsOffset); }
  void SetOffset(std::uint16_t offset);
  bool Required() const { return fBytes[kOfsRequired] != 0; }
  void SetRequired(bool required) { fBytes[kOfsRequired] = required ? 1 : 0; }
  std::uint8_t CharCase() const { return fBytes[kOfsCharCase]; }
  void SetCharCase(std::uint8_t charCase) { fBytes[kOfsCharCase] = charCase; }
  std::string MinValue() const;
  // A minimum or a maximum is set: their texts are not empty.
  bool HasValueLimits() const { return fBytes[kOfsMinimum] != 0 || fBytes[kOfsMaximum] != 0; }
  void SetMinValue(const std::string& text);
  std::string MaxValue() const;
  void SetMaxValue(const std::string& text);
  std::string DefaultValue() const;
  void SetDefaultValue(const std::string& text);
  std::uint8_t Compression() const { return fBytes[kOfsCompression]; }
  void SetCompression(std::uint8_t level) { fBytes[kOfsCompression] = level; }
  // A computed field of a query result: it takes no place in the record.
  bool Calculated() const { return fBytes[kOfsCalculated] != 0; }
  void SetCalculated(bool calculated) { fBytes[kOfsCalculated] = calculated ? 1 : 0; }

  // Sets the stored size and the value scale from type, subtype, declared
  // length and scale.
  void ComputeStoredSize();

private:
  // Inline: the record code reads offsets and sizes per field written.
  std::uint16_t UInt16At(std::size_t offset) const {
    return static_cast<std::uint16_t>(fBytes[offset] | (fBytes[offset + 1] << 8));
  }

  std::array<std::uint8_t, kSize> fBytes;
};
