#pragma once

#include <cstdint>
#include <string>

// Process, system and clock services of the engine's operating-system layer.

// The current folder.
std::string GetCurrentDir();
// The engine's temporary folder with a trailing "/": a folder under the
// system's temporary folder that only this user can enter (mode 0700);
// empty when no such folder can be made.
std::string GetTempDir();
// A folder under base that only this user can enter, with a trailing "/":
// base/quorvant-<user id>, or a fresh one beside it when that name is not
// such a folder; empty when neither can be made, never base itself.
std::string MakePrivateFolder(const std::string& base);
// The computer's name, at most 15 bytes.
std::string GetComputerNameText();
// Identifiers of the current process and thread.
std::uint32_t GetProcessId();
std::uint32_t GetThreadId();
// The system questions have names that other layers use for their own
// answers, so the engine's live in a namespace of their own.
namespace EngineOS {
// The system's major and minor version as a number (6.1 for 6.1).
double GetOSVersion();
// The platform identifier: always 2, the family whose in-place case mapping is safe.
int GetOSPlatform();
}  // namespace EngineOS
// Milliseconds since system start (wraps), and the difference of two such counts.
std::uint32_t GetTicks();
std::uint32_t TicksBetween(std::uint32_t first, std::uint32_t second);
// The current UTC date and time as a date-time value.
double UtcNow();
// The local clock's current time as milliseconds since 1970-01-01 00:00 local
// time, and as a date-time value.
std::int64_t LocalNowMSecs();
double LocalNow();
// A new random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string NewGuidText();

// The path characters, each as a one-character string: the delimiter "/",
// the alternative delimiter "\" accepted in input, ":" and ".".
std::string MakePathDelimiter();
std::string MakeAltPathDelimiter();
std::string MakeDriveDelimiter();
std::string MakeDotPath();
