#pragma once

// The template members of TDataEngine for full-text words; included at the
// end of DataEngine.h. A word list offers Clear(), Add(text, number) giving
// the index of the entry, Data(index) and SetData(index, number).

template <class TWordList>
void TDataEngine::GetDefaultTextIndexParams(TWordList& stopWords, TTextIndexCharSet& spaceChars,
                                            TTextIndexCharSet& includeChars) {
  stopWords.Clear();
  for (const char* word : kDefaultTextIndexStopWords) stopWords.Add(word);
  spaceChars = DefaultTextIndexSpaceChars();
  includeChars = DefaultTextIndexIncludeChars();
}

template <class TWordList>
void TDataEngine::ExtractTextWords(const std::string& tableName, const std::string& fieldName,
                                   bool wildcardAllowed, bool countingMode,
                                   const TTextIndexCharSet& includeChars, const TTextIndexCharSet& spaceChars,
                                   TWordList& words, std::size_t textLength, const char* text) {
  words.Clear();
  ScanTextWords(tableName, fieldName, wildcardAllowed, includeChars, spaceChars, textLength, text,
                [&](const std::string& word, std::int32_t start) {
                  if (!countingMode) {
                    words.Add(word, start);
                    return;
                  }
                  int index = words.Add(word, 0);
                  std::int32_t count = words.Data(index);
                  if (count < kMaxTextIndexWordCount) words.SetData(index, count + 1);
                });
}
