#include "tableengine/storage/EnginePaths.h"

#include <algorithm>

namespace {

// Position of the name's extension ("." after the last delimiter), or npos.
std::size_t ExtensionPos(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return dot;
  auto delimiter = name.find_last_of("/\\");
  return delimiter != std::string::npos && delimiter > dot ? std::string::npos : dot;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool IsPathDelimiterChar(char c) { return c == '/' || c == '\\'; }

std::string TrimText(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

bool SameTextAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int CompareTextAscii(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
    const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string SlashesToBackslashes(const std::string& path) {
  std::string result = path;
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

std::string RemoveExtension(const std::string& name, const std::string& expectedExtension) {
  auto dot = ExtensionPos(name);
  if (dot == std::string::npos) return name;
  if (!expectedExtension.empty() && !SameTextAscii(name.substr(dot), expectedExtension)) return name;
  return name.substr(0, dot);
}

std::string BuildTableFileName(const std::string& name, const std::string& expectedExtension,
                               const std::string& newExtension) {
  std::string trimmed = TrimText(name);
  auto dot = ExtensionPos(trimmed);
  std::string extension = dot == std::string::npos ? std::string() : trimmed.substr(dot);
  if (dot != std::string::npos && SameTextAscii(extension, expectedExtension))
    return trimmed.substr(0, dot) + newExtension;
  return trimmed + newExtension;
}

std::string FileNamePart(const std::string& path) {
  auto delimiter = path.find_last_of("/\\");
  return delimiter == std::string::npos ? path : path.substr(delimiter + 1);
}

std::string BuildTableFileNameFromPath(const std::string& path, const std::string& expectedExtension,
                                       const std::string& newExtension) {
  return BuildTableFileName(FileNamePart(path), expectedExtension, newExtension);
}

std::string AddTrailingDelimiter(const std::string& path) {
  std::string trimmed = TrimText(path);
  if (trimmed.empty() || IsPathDelimiterChar(trimmed.back())) return trimmed;
  return trimmed + "/";
}

std::string RemoveTrailingDelimiter(const std::string& path) {
  std::string trimmed = TrimText(path);
  if (!trimmed.empty() && IsPathDelimiterChar(trimmed.back())) trimmed.pop_back();
  return trimmed;
}

std::string RemoveLeadingDelimiter(const std::string& path) {
  std::string trimmed = TrimText(path);
  if (!trimmed.empty() && IsPathDelimiterChar(trimmed.front())) trimmed.erase(0, 1);
  return trimmed;
}

std::string RemoveTrailingPathDelimiters(const std::string& path) {
  std::string result = path;
  while (!result.empty() && IsPathDelimiterChar(result.back())) result.pop_back();
  return result;
}

std::string RemoveLeadingPathDelimiters(const std::string& path) {
  std::size_t first = 0;
  while (first < path.size() && IsPathDelimiterChar(path[first])) ++first;
  return path.substr(first);
}

std::string StripPathDelimiters(const std::string& path) {
  return RemoveLeadingPathDelimiters(RemoveTrailingPathDelimiters(path));
}

bool IsPathName(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

bool IsMemoryDatabaseName(const std::string& name) {
  return SameTextAscii(StripPathDelimiters(TrimText(name)), "Memory");
}
