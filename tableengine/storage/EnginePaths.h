#pragma once

#include <string>

// Path and file-name routines of the engine. Paths use "/"; "\" in input is
// taken as a delimiter too. Extensions include their ".".

// True for "/" and "\".
bool IsPathDelimiterChar(char c);
// Every "\" becomes "/", so that a path uses one delimiter.
std::string SlashesToBackslashes(const std::string& path);
// Without an expected extension the name's extension is cut; with one, only
// when it equals that extension without regard to ASCII case.
std::string RemoveExtension(const std::string& name, const std::string& expectedExtension);
// The trimmed name with the expected extension (any case) replaced by the new
// one, or the new one appended when the name has another or none.
std::string BuildTableFileName(const std::string& name, const std::string& expectedExtension,
                               const std::string& newExtension);
// BuildTableFileName of the path's file-name part.
std::string BuildTableFileNameFromPath(const std::string& path, const std::string& expectedExtension,
                                       const std::string& newExtension);
// The part of the path after its last delimiter ("/" or "\").
std::string FileNamePart(const std::string& path);
// The trimmed path ending in a delimiter, unless it is empty.
std::string AddTrailingDelimiter(const std::string& path);
// The trimmed path without one trailing, or one leading, delimiter.
std::string RemoveTrailingDelimiter(const std::string& path);
std::string RemoveLeadingDelimiter(const std::string& path);
// The path without all trailing, all leading, or both.
std::string RemoveTrailingPathDelimiters(const std::string& path);
std::string RemoveLeadingPathDelimiters(const std::string& path);
std::string StripPathDelimiters(const std::string& path);
// True when the name holds a delimiter.
bool IsPathName(const std::string& name);
// True for "Memory" in any case between any delimiters: the in-memory database.
bool IsMemoryDatabaseName(const std::string& name);
// The text without leading and trailing blanks and control characters.
std::string TrimText(const std::string& text);
// True when the two texts are equal without regard to ASCII case.
bool SameTextAscii(const std::string& a, const std::string& b);
// Orders two texts byte for byte without regard to ASCII case: below 0, 0 or
// above 0. Equal exactly when SameTextAscii says so.
int CompareTextAscii(const std::string& a, const std::string& b);
