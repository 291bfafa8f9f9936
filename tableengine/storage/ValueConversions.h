#pragma once

#include <cstdint>

class TExpToken;

// Converts the value in buffer from the source type and size to the target
// type, size and scale, in place. The buffer must hold at least the larger
// of the two sizes and at least 8 bytes. False when the value does not
// convert (bad text, a number that does not fit the target, a pair that has
// no conversion); the buffer then holds the failure value of the pair.
bool ConvertFieldValue(uint8_t sourceType, int32_t sourceSize, uint8_t sourceScale,
                       uint8_t targetType, int32_t targetSize, uint8_t targetScale,
                       uint8_t* buffer);

// Sets target's value from source, converted to target's type, size and
// scale; a failed conversion makes target NULL. Target's IsNull is never
// cleared here.
void AssignConvertedValue(TExpToken& target, const TExpToken& source);

// Converts a constant to the type of the column it is compared with,
// clamping values out of the target's range (altered is then set). Pairs it
// does not handle leave outValue as the caller initialised it.
void ConvertConstantValue(uint8_t sourceType, const uint8_t* sourceValue, uint8_t targetType,
                          bool& altered, uint8_t* outValue, uint8_t targetScale);

// The numeric value of a number (a BCD as its currency value / 10,000); 0
// for every other type.
long double ValueAsFloat(uint8_t type, const uint8_t* value);

// The value of a 16- or 32-bit integer, the low 32 bits of a LargeInt; 0 for
// every other type.
int32_t ValueAsInteger(uint8_t type, const uint8_t* value);

// -1, 0 or 1.
int SignOf(int64_t value);

// Replaces the zero-ended text in buffer (at most 255 characters, buffer at
// least 8 bytes) by the dtDate, dtTime or dtTimestamp value it reads as; a
// text that does not read leaves the value of date-time 0 and gives false.
// Other types leave the buffer alone and give true.
bool TextToDateTimeInPlace(uint8_t* buffer, uint8_t type);
