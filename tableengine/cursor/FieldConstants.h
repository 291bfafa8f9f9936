#pragma once

#include <cstdint>
#include <string>

class TFieldDescriptor;

// Default, minimum and maximum texts of field definitions.

// True when the text is a valid constant for the field type: an empty text
// always; any text for strings, bytes and variable bytes; none for a BLOB;
// the date and time keywords for their types; else a constant of the type's
// own form ("yyyy-mm-dd", "hh:mm:ss", TRUE/FALSE, numbers with ".").
bool ValidateConstantForType(const std::string& text, std::uint8_t type);

// Writes the value the text stands for into value (the field's stored form,
// StoredSize bytes), keywords (CURRENT_DATE, CURRENT_TIME,
// CURRENT_TIMESTAMP, CURRENT_GUID) taken at the moment of the call. Raises
// the storage core's conversion error for a text that does not read.
void ConstantTextToValue(const std::string& text, const TFieldDescriptor& field, std::uint8_t* value);
