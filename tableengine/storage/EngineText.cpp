#include "tableengine/storage/EngineText.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>

#include "tableengine/storage/OSLocale.h"

namespace {

// The code point at position; a byte that starts no valid sequence stands for itself.
char32_t CodePointAt(const char* position, int& length) {
  length = Utf8SequenceLength(position);
  if (length <= 1) return static_cast<unsigned char>(*position);
  int32_t i = 0;
  UChar32 c;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(position), i, length, c);
  return char32_t(c);
}

}  // namespace

int CompareKeyBytes(const void* first, const void* second, std::size_t count, bool descending) {
  if (!first) return 1;
  auto a = static_cast<const std::uint8_t*>(first);
  auto b = static_cast<const std::uint8_t*>(second);
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      int result = a[i] > b[i] ? 1 : -1;
      return descending ? -result : result;
    }
  }
  return 0;
}

const char* NextCharPos(std::uint32_t, const char* position) { return position + Utf8SequenceLength(position); }

int CompareLocaleCharAt(std::uint32_t locale, const char* first, const char* second) {
  int firstLength, secondLength;
  char32_t a = CodePointAt(first, firstLength);
  char32_t b = CodePointAt(second, secondLength);
  if (locale == 0) {
    int result = std::memcmp(first, second, std::size_t(std::min(firstLength, secondLength)));
    if (result == 0) result = firstLength - secondLength;
    return result < 0 ? -1 : result > 0 ? 1 : 0;
  }
  return CompareLocaleChars(locale, a, b);
}

int CompareLocaleCharValues(std::uint32_t locale, char32_t first, char32_t second) {
  return CompareLocaleChars(locale, first, second);
}

bool IsIdentStartChar(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || (b >= 128 && b <= 254);
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsIdentChar(char c) { return IsIdentStartChar(c) || IsDigitChar(c); }

bool IsNameSpecialChar(char c) { return c == '!' || c == '$' || c == '@'; }

bool IsOperatorChar(char c) { return (c >= '*' && c <= '/') || (c >= ':' && c <= '>') || c == '\\' || c == '`'; }

std::string PadLeft(const std::string& text, std::size_t length, char c) {
  return text.size() >= length ? text : std::string(length - text.size(), c) + text;
}

std::string RepeatString(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

std::string LeftText(const std::string& text, int count) {
  return count <= 0 ? std::string() : text.substr(0, std::size_t(count));
}

std::string RightText(const std::string& text, int count) {
  if (count <= 0) return {};
  return std::size_t(count) >= text.size() ? text : text.substr(text.size() - std::size_t(count));
}

std::string MidText(const std::string& text, int start, int count) {
  if (start < 1) {
    count += start - 1;
    start = 1;
  }
  if (count <= 0 || std::size_t(start) > text.size()) return {};
  return text.substr(std::size_t(start - 1), std::size_t(count));
}

int TextPos(const std::string& part, const std::string& text) {
  if (part.empty()) return 0;
  auto at = text.find(part);
  return at == std::string::npos ? 0 : int(at) + 1;
}

int LastTextPos(const std::string& part, const std::string& text) {
  if (part.empty()) return 0;
  auto at = text.rfind(part);
  return at == std::string::npos ? 0 : int(at) + 1;
}

void SplitFirst(std::string& text, const std::string& delimiter, std::string& first) {
  auto at = delimiter.empty() ? std::string::npos : text.find(delimiter);
  if (at == std::string::npos) {
    first = text;
    text.clear();
  } else {
    first = text.substr(0, at);
    text.erase(0, at + delimiter.size());
  }
}

void SplitText(std::string text, const std::string& delimiter, std::vector<std::string>& list) {
  list.clear();
  std::string piece;
  while (!text.empty()) {
    SplitFirst(text, delimiter, piece);
    list.push_back(piece);
  }
}

std::string RemoveLineBreaks(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '\r' && c != '\n') result += c;
  return result;
}

std::string CollapseDoubledQuotes(char quote, const std::string& text) {
  auto isQuote = [quote](char c) { return quote == '"' || quote == '\'' ? c == quote : c == '"' || c == '\''; };
  // Pairing from the front gives the same result: a run of n quotes becomes (n + 1) / 2.
  const auto firstQuote = std::find_if(text.begin(), text.end(), isQuote);
  if (firstQuote == text.end()) return text;
  const auto first = static_cast<std::size_t>(firstQuote - text.begin());
  std::string result(text, 0, first);
  result.reserve(text.size());
  for (std::size_t i = first; i < text.size(); ++i) {
    result += text[i];
    if (isQuote(text[i]) && i + 1 < text.size() && text[i + 1] == text[i]) ++i;
  }
  return result;
}

TCharSet CharsToSet(const std::string& chars) {
  TCharSet set{};
  for (char c : chars) {
    auto b = static_cast<unsigned char>(c);
    set[b / 8] |= std::uint8_t(1u << (b % 8));
  }
  return set;
}

std::string SetToChars(const TCharSet& set) {
  std::string chars;
  for (int b = 1; b < 256; ++b)
    if (set[b / 8] & (1u << (b % 8))) chars += char(b);
  return chars;
}

bool LocaleStringListsEqual(std::uint32_t locale, const std::vector<std::string>* first,
                            const std::vector<std::string>* second) {
  if (!first || !second) return first == second;
  if (first->size() != second->size()) return false;
  for (std::size_t i = 0; i < first->size(); ++i)
    if (CompareLocaleStrings(locale, (*first)[i].c_str(), (*second)[i].c_str(), 0, true) != 0) return false;
  return true;
}

void TrimLeftChar(std::string& text, char c) { text.erase(0, std::min(text.find_first_not_of(c), text.size())); }

void TrimRightChar(std::string& text, char c) {
  auto last = text.find_last_not_of(c);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void TrimCharBoth(std::string& text, char c) {
  TrimLeftChar(text, c);
  TrimRightChar(text, c);
}

std::string CopyLeft(const std::string& text, int n) { return LeftText(text, n); }

std::string CopyRight(const std::string& text, int n) { return RightText(text, n); }

std::string RepeatText(const std::string& text, int n) { return RepeatString(text, n < 2 ? 1 : n); }

int TextPosition(const std::string& part, const std::string& text) { return TextPos(part, text); }

int TextOccurrences(const std::string& part, const std::string& text) {
  if (part.empty()) return 0;
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::size_t ReplacedLength(const std::string& oldPart, const std::string& newPart, const std::string& text) {
  return std::size_t(std::int64_t(text.size()) +
                     std::int64_t(TextOccurrences(oldPart, text)) *
                         (std::int64_t(newPart.size()) - std::int64_t(oldPart.size())));
}

std::string ReplaceText(const std::string& oldPart, const std::string& newPart, const std::string& text) {
  if (oldPart.empty() || oldPart == newPart) return text;
  std::string result;
  std::size_t from = 0;
  for (auto at = text.find(oldPart); at != std::string::npos; at = text.find(oldPart, from)) {
    result.append(text, from, at - from);
    result += newPart;
    from = at + oldPart.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}
