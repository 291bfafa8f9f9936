#include "tableengine/storage/DataEngine.h"

TTextIndexCharSet DefaultTextIndexSpaceChars() {
  TTextIndexCharSet set;
  for (int c = 1; c <= 32; ++c) set.set(std::size_t(c));
  for (unsigned char c : std::string("*+,-./:;<=>\\`")) set.set(c);
  return set;
}

TTextIndexCharSet DefaultTextIndexIncludeChars() {
  TTextIndexCharSet set;
  for (int c = '0'; c <= '9'; ++c) set.set(std::size_t(c));
  for (int c = 'A'; c <= 'Z'; ++c) set.set(std::size_t(c));
  for (int c = 'a'; c <= 'z'; ++c) set.set(std::size_t(c));
  set.set('_');
  for (int c = 128; c <= 254; ++c) set.set(std::size_t(c));
  return set;
}

void TDataEngine::ScanTextWords(const std::string& tableName, const std::string& fieldName,
                                bool wildcardAllowed, const TTextIndexCharSet& includeChars,
                                const TTextIndexCharSet& spaceChars, std::size_t textLength, const char* text,
                                const std::function<void(const std::string& word, std::int32_t start)>& onWord) {
  std::string word;
  std::int32_t start = -1;
  auto endWord = [&] {
    if (!word.empty() && DoTextIndexTokenFilter(tableName, fieldName, word)) onWord(word, start);
    word.clear();
    start = -1;
  };
  for (std::size_t j = 0; j < textLength; ++j) {
    const auto c = static_cast<unsigned char>(text[j]);
    const bool wildcard = c == '*' && wildcardAllowed;
    if (!spaceChars.test(c) || wildcard) {
      if ((includeChars.test(c) || wildcard) && word.size() < kMaxTextIndexWordLength) {
        if (word.empty()) start = static_cast<std::int32_t>(j);
        word += static_cast<char>(c);
      }
    } else {
      endWord();
    }
  }
  endWord();
}

std::string TDataEngine::DoTextIndexFilter(const std::string& tableName, const std::string& fieldName,
                                           const char* text, std::size_t length) {
  std::string given(text, length);
  if (!OnTextIndexFilter) return given;
  std::string result = given;
  try {
    OnTextIndexFilter(tableName, fieldName, result);
  } catch (...) {
    return given;
  }
  return result;
}

bool TDataEngine::DoTextIndexTokenFilter(const std::string& tableName, const std::string& fieldName,
                                         const std::string& word) {
  bool include = true;
  if (!OnTextIndexTokenFilter) return true;
  try {
    OnTextIndexTokenFilter(tableName, fieldName, word, include);
  } catch (...) {
    return true;
  }
  return include;
}
