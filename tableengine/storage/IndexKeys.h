#pragma once

#include <cstdint>

class TFieldDescriptor;

// Big-endian sortable key encodings: an unsigned bytewise comparison of two
// encoded values orders them by value.

// A 32-bit signed value big-endian with the top bit inverted (4 bytes).
void EncodeInt32Key(std::int32_t value, std::uint8_t* target);
// A 16-bit signed value big-endian with the top bit inverted (2 bytes).
void EncodeSmallIntKey(std::int16_t value, std::uint8_t* target);
// A 16-bit unsigned value big-endian, unchanged (2 bytes).
void EncodeWordKey(std::uint16_t value, std::uint8_t* target);
// A 64-bit signed value big-endian with the top bit inverted (8 bytes).
void EncodeInt64Key(std::int64_t value, std::uint8_t* target);
// The largeint key: the same encoding as EncodeInt64Key.
void EncodeLargeIntKey(std::int64_t value, std::uint8_t* target);
// A double (8 bytes): a value >= 0, negative zero included, gives its IEEE
// bytes big-endian with the top bit set; a negative value all bytes inverted.
void EncodeFloatKey(double value, std::uint8_t* target);

// Bytes a field's value takes in a key, without the marker byte: 8 for
// DECIMAL, 4 for RecordID, 16 for RecordHash, else the stored size.
int KeyFieldWidth(const TFieldDescriptor& field);

// Encodes the field's value bytes (as stored in a record, after the
// has-value byte) into KeyFieldWidth(field) bytes at target. Strings of a
// case-insensitive index are upper-cased under the locale first.
void EncodeKeyValue(const TFieldDescriptor& field, const std::uint8_t* value, bool caseInsensitive,
                    std::uint32_t locale, std::uint8_t* target);

// The inverse of EncodeKeyValue for the integer-valued types (integers,
// dates, times, words, booleans): writes the field's value bytes as stored
// in a record from its key bytes. False for the other types, whose keys do
// not always give the value back (cut or case-mapped text, negative zero).
bool DecodeKeyValue(const TFieldDescriptor& field, const std::uint8_t* key, std::uint8_t* value);
