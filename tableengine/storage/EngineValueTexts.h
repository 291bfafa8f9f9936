#pragma once

#include <cstdint>
#include <string>

// Checks of value texts, each true when the text reads as a value of the
// type; none raises.
bool IsWordText(const std::string& text);      // 0 to 65535
bool IsIntegerText(const std::string& text);   // a 32-bit integer
bool IsSmallIntText(const std::string& text);  // -32768 to 32767
bool IsLargeIntText(const std::string& text);  // a 64-bit integer
// The engine's fixed text forms of the types read.
bool IsBooleanText(const std::string& text);
bool IsFloatText(const std::string& text);
bool IsCurrencyText(const std::string& text);
bool IsDateText(const std::string& text);
bool IsTimestampText(const std::string& text);
bool IsTimeText(const std::string& text);
// The text reads as a real, a date and time, or a time in the process-wide
// formats (decimal, date and time separators, short date order, AM and PM).
bool IsLocalFloatText(const std::string& text);
bool IsLocalDateTimeText(const std::string& text);
bool IsLocalTimeText(const std::string& text);

// Texts of query plans; empty for an unknown value.
std::string OptimizationLevelText(int level);
std::string JoinTypeText(int type);
std::string SetOperationText(int kind);
// The SQL name of a type ("VARCHAR(20)", "MONEY", "DECIMAL(0,2)"); size is the
// value size (string length + 1).
std::string SqlTypeName(std::uint8_t type, std::uint8_t subType, int size, int scale);
