// The full-text index: the words of string and memo fields as keys of index
// slot 31, kept in step with the records, and the record-level answers of
// TEXTSEARCH and TEXTOCCURS.

#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/cursor/TreePath.h"

namespace {

// A word key: has-value byte 1, the field number most significant byte
// first, the upper-cased word zero-filled, the RecordID in key form.
constexpr std::size_t kWordOffset = 3;
// The word area is bytes 3 to 63, and the RecordID fills the four bytes from 64 on.
constexpr std::size_t kIDOffset = 64;

// In a record image, bytes 1 to 4 hold the physical number and bytes 5 to 8 the RecordID, least
// significant byte first. Once a record is deleted, RemoveRecordKeys puts the link to the next
// deleted record in bytes 1 to 4, so PhysicalOf is for live images.
std::uint32_t RecordIDOf(const std::uint8_t* record) { return ReadUInt32LE(record + 5); }
std::uint32_t PhysicalOf(const std::uint8_t* record) { return ReadUInt32LE(record + 1); }

// A search word ending in "*" stands for every word it begins.
bool IsPrefixWord(const std::string& word) { return !word.empty() && word.back() == '*'; }

// All trailing stars go: "data**" gives "data", and "*" gives an empty prefix, which the searches
// below take as matching every word.
std::string PrefixOf(std::string word) {
  while (!word.empty() && word.back() == '*') word.pop_back();
  return word;
}

}  // namespace

// ---- words ----

void TDataCursor::ExtractWords(const std::string& fieldName, bool searchMode, bool countingMode,
                               TLocaleStringList& words, std::size_t length, const char* text) {
  // Needed first, as the character sets passed on below belong to these parameters.
  EnsureTextIndexParams();
  words.Clear();
  words.SetLocale(fLocale);
  GetSession()->Engine()->ExtractTextWords(fTableName, fieldName, searchMode, countingMode, fIncludeChars,
                                           fSpaceChars, words, length, text);
}

// Field text goes through the engine's filter before it is split into words. Search strings skip
// the filter and go to ExtractWords directly in search mode, which is why the two have separate
// entry points.
void TDataCursor::FilteredWords(const std::string& fieldName, const char* text, std::size_t length, bool counting,
                                TLocaleStringList& words) {
  const std::string filtered = GetSession()->Engine()->DoTextIndexFilter(fTableName, fieldName, text, length);
  ExtractWords(fieldName, false, counting, words, filtered.size(), filtered.data());
}

bool TDataCursor::IsStopWord(const std::string& word) {
  EnsureTextIndexParams();
  int index = 0;
  return fStopWords.Find(word, index);
}

// Key fields are numbered from 1 and the first zero ends the list, so fields after a gap would not
// be seen.
bool TDataCursor::IsTextIndexField(int fieldNumber) const {
  const TIndexDescriptor& descriptor = IndexFile().GetIndexDescriptor(kTextIndexSlot);
  for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount; ++k) {
    const std::int16_t number = descriptor.KeyField(k);
    if (number == 0) break;
    if (number == fieldNumber) return true;
  }
  return false;
}

// For field 258 the key starts with bytes 1, 1, 2. The RecordID at the end keeps the keys of one
// word in different records apart, and with the field number in front the words of one field lie
// together in the index.
void TDataCursor::BuildWordKey(int fieldNumber, const std::string& word, std::uint32_t recordID,
                               std::uint8_t* key) const {
  // The zero fill matters: it ends a short word within its area, and ScanTextIndex compares that
  // whole area.
  std::memset(key, 0, TIndexDescriptor::kTextIndexKeySize);
  key[0] = 1;
  key[1] = static_cast<std::uint8_t>(fieldNumber >> 8);
  key[2] = static_cast<std::uint8_t>(fieldNumber);
  // The word is cut before upper-casing and limited again when copied, so a change of length in
  // between cannot run into the RecordID. Words that differ only after the cut get the same key.
  std::string upper = word.substr(0, kMaxTextIndexWordLength);
  LocaleUpperCase(fLocale, upper);
  std::memcpy(key + kWordOffset, upper.data(), std::min(upper.size(), kMaxTextIndexWordLength));
  EncodeInt32Key(static_cast<std::int32_t>(recordID), key + kIDOffset);
}

// ---- one field value ----

bool TDataCursor::ForEachWordKey(int fieldNumber, const std::string& fieldName, std::uint32_t recordID,
                                 std::size_t length, const char* text,
                                 const std::function<bool(const std::uint8_t* key)>& action) {
  // The key buffer is reused for each word, so the action must not keep the pointer. The first
  // false from the action ends the walk and is returned; a text without indexable words returns
  // true.
  TLocaleStringList words;
  FilteredWords(fieldName, text, length, false, words);
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  for (int i = 0; i < words.Count(); ++i) {
    if (IsStopWord(words.Strings(i))) continue;
    BuildWordKey(fieldNumber, words.Strings(i), recordID, key);
    if (!action(key)) return false;
  }
  return true;
}

void TDataCursor::AddWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical,
                           std::uint32_t recordID, std::size_t length, const char* text) {
  // The shared pointer keeps the cached index description alive while the keys are inserted.
  const std::shared_ptr<const TIndexInfo> index = CachedIndexInfo(kTextIndexSlot);
  ForEachWordKey(fieldNumber, fieldName, recordID, length, text, [&](const std::uint8_t* key) {
    InsertKey(*index, key, physical);
    return true;
  });
}

// Only the difference between the two texts reaches the index: from "red blue" to "blue green",
// the key of "red" is removed and that of "green" inserted, while "blue" is left alone. The result
// tells whether any key was touched, so a change of stop words alone gives false.
bool TDataCursor::UpdateWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical,
                              std::uint32_t oldID, std::uint32_t newID, const std::string& oldText,
                              const std::string& newText) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  TLocaleStringList before;
  TLocaleStringList after;
  FilteredWords(fieldName, oldText.data(), oldText.size(), false, before);
  FilteredWords(fieldName, newText.data(), newText.size(), false, after);
  // A new RecordID changes every key, so then nothing cancels out and all words are removed and
  // inserted again.
  if (oldID == newID) {
    // Runs from the end so that deleting an entry does not shift those still to be visited.
    for (int i = before.Count(); i-- > 0;) {
      int place = 0;
      if (!after.Find(before.Strings(i), place)) continue;
      after.Delete(place);
      before.Delete(i);
    }
  }
  bool changed = false;
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  // The old keys carry the RecordID they were made with.
  for (int i = 0; i < before.Count(); ++i) {
    if (IsStopWord(before.Strings(i))) continue;
    BuildWordKey(fieldNumber, before.Strings(i), oldID, key);
    RemoveKey(index, key);
    changed = true;
  }
  for (int i = 0; i < after.Count(); ++i) {
    if (IsStopWord(after.Strings(i))) continue;
    BuildWordKey(fieldNumber, after.Strings(i), newID, key);
    InsertKey(index, key, physical);
    changed = true;
  }
  return changed;
}

void TDataCursor::RemoveWords(int fieldNumber, const std::string& fieldName, std::uint32_t recordID,
                              std::size_t length, const char* text) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  ForEachWordKey(fieldNumber, fieldName, recordID, length, text, [&](const std::uint8_t* key) {
    // The key may be gone already, for example when two long words share one key after the cut and
    // the first has removed it.
    if (KeyExists(index, key)) RemoveKey(index, key);
    return true;
  });
}

// Checks in one direction only: each word of the text must have its key pointing to this record.
// Keys left over from words no longer in the text go unnoticed.
bool TDataCursor::CheckWords(int fieldNumber, const std::string& fieldName, std::uint32_t physical,
                             std::uint32_t recordID, std::size_t length, const char* text) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  return ForEachWordKey(fieldNumber, fieldName, recordID, length, text,
                        [&](const std::uint8_t* key) { return IndexEntryPointsTo(index, key, physical); });
}

// ---- whole records ----

bool TDataCursor::IndexedFieldText(const TFieldDescriptor& field, const std::uint8_t* record, bool saved,
                                   std::string& text) const {
  // A string has a has-value byte in front; zero there means null and gives false, while an empty
  // string gives true with an empty text. The text may fill the field without a terminator, hence
  // strnlen.
  if (field.DataType() == dtString) {
    if (record[field.Offset()] == 0) return false;
    const auto* value = reinterpret_cast<const char*>(record + field.Offset() + 1);
    text.assign(value, strnlen(value, field.StoredSize()));
    return true;
  }
  TBlobBuffer* blob = RecordBlobHandle(field, record);
  // A BLOB counts only while it has an open, modified handle, since otherwise its words have not
  // changed. StoredFieldText is the way to the text of an untouched one.
  if (!blob || !blob->Modified) return false;
  const std::vector<std::uint8_t>& bytes = saved ? blob->SavedData() : blob->Data();
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Takes the current texts, so the physical number and the RecordID must already be in the record
// image.
void TDataCursor::AddRecordWords(const std::uint8_t* record) {
  const std::shared_ptr<const TIndexInfo> kept = CachedIndexInfo(kTextIndexSlot);
  const TIndexInfo& index = *kept;
  std::string text;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    if (!IndexedFieldText(field, record, false, text)) continue;
    AddWords(field.FieldNumber(), field.Name(), PhysicalOf(record), RecordIDOf(record), text.size(), text.data());
  }
}

bool TDataCursor::UpdateRecordWords(const std::uint8_t* record, const std::uint8_t* old) {
  // A text index of no fields has no words to follow.
  if (IndexFile().GetIndexDescriptor(kTextIndexSlot).FieldCount() == 0) return false;
  const std::shared_ptr<const TIndexInfo> kept = CachedIndexInfo(kTextIndexSlot);
  const TIndexInfo& index = *kept;
  bool changed = false;
  std::string before;
  std::string after;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    bool hadText = false;
    bool hasText = false;
    // Strings are compared between the two record images. For a BLOB both texts come from the
    // handle of the new record: the saved data is the old text and the current data the new one.
    if (field.DataType() == dtString) {
      hadText = IndexedFieldText(field, old, false, before);
      hasText = IndexedFieldText(field, record, false, after);
      if (!hadText && !hasText) continue;
      // IndexedFieldText leaves the text alone when it returns false, so the side without a value
      // is emptied here; otherwise words of the previous field would be taken for this one.
      if (!hadText) before.clear();
      if (!hasText) after.clear();
    } else {
      if (!IndexedFieldText(field, record, true, before)) continue;
      // The result needs no test: the call above has just found the same handle modified.
      IndexedFieldText(field, record, false, after);
    }
    // The |= still calls UpdateWords after an earlier field has changed, which a short-circuiting
    // || would not.
    changed |= UpdateWords(field.FieldNumber(), field.Name(), PhysicalOf(record), RecordIDOf(old),
                           RecordIDOf(record), before, after);
  }
  return changed;
}

// Works from the saved texts, as the keys in the index were made from them. Because a BLOB is
// skipped without a modified handle, RemoveRecordKeys empties the BLOBs before calling this and
// posts them afterwards.
void TDataCursor::RemoveRecordWords(const std::uint8_t* record) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  std::string text;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    if (!IndexedFieldText(field, record, true, text)) continue;
    RemoveWords(field.FieldNumber(), field.Name(), RecordIDOf(record), text.size(), text.data());
  }
}

bool TDataCursor::StoredFieldText(const TFieldDescriptor& field, const std::uint8_t* record, std::string& text) {
  if (field.DataType() == dtString) return IndexedFieldText(field, record, false, text);
  // Opening a handle needs a writable record, so it works on a copy and the caller's image stays
  // unchanged. The text is taken out before the handle is freed.
  std::vector<std::uint8_t> copy(record, record + fRecordSize);
  TBlobBuffer& blob = OpenBlobHandle(field, copy.data(), true, kBlobRead);
  text.assign(blob.Data().begin(), blob.Data().end());
  FreeBlobHandle(field, copy.data());
  return true;
}

// Unlike AddRecordWords, this reads BLOBs from storage, so it also indexes records whose BLOBs
// nobody has modified.
void TDataCursor::AddStoredRecordWords(const std::uint8_t* record) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  std::string text;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    if (!StoredFieldText(field, record, text)) continue;
    AddWords(field.FieldNumber(), field.Name(), PhysicalOf(record), RecordIDOf(record), text.size(), text.data());
  }
}

// Stops at the first field with a missing word; a text index without fields gives true.
bool TDataCursor::CheckRecordWords(const std::uint8_t* record) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  std::string text;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    if (!StoredFieldText(field, record, text)) continue;
    if (!CheckWords(field.FieldNumber(), field.Name(), PhysicalOf(record), RecordIDOf(record), text.size(),
                    text.data()))
      return false;
  }
  return true;
}

// ---- TEXTSEARCH and TEXTOCCURS ----

bool TDataCursor::TextSearch(const std::string& search, const std::string& fieldName, const std::string& fieldText) {
  // Each search word has to be found, stop words aside. With "the" as a stop word, "data* the
  // index" needs a word beginning with "data" and the word "index".
  TLocaleStringList wanted;
  TLocaleStringList words;
  ExtractWords(fieldName, true, false, wanted, search.size(), search.data());
  FilteredWords(fieldName, fieldText.data(), fieldText.size(), false, words);
  // A search of stop words only finds nothing, as through the full-text index.
  bool searched = false;
  for (int i = 0; i < wanted.Count(); ++i) {
    const std::string& word = wanted.Strings(i);
    if (IsPrefixWord(word)) {
      const std::string prefix = PrefixOf(word);
      // A bare "*" is met by any text that has at least one word.
      bool found = prefix.empty() && words.Count() > 0;
      for (int j = 0; j < words.Count() && !found; ++j)
        found = words.Strings(j).size() >= prefix.size() &&
                CompareLocaleStrings(fLocale, words.Strings(j).c_str(), prefix.c_str(), prefix.size(), true) == 0;
      if (!found) return false;
      searched = true;
      continue;
    }
    // A stop word neither fails the search nor counts as searched. Prefix words are not tested
    // against the stop words.
    if (IsStopWord(word)) continue;
    int place = 0;
    if (!words.Find(word, place)) return false;
    searched = true;
  }
  return searched;
}

std::int32_t TDataCursor::TextOccurs(const std::string& search, const std::string& fieldName,
                                     const std::string& fieldText) {
  // Adds up occurrences instead of requiring every word: a word not found adds nothing. The field
  // text is split in counting mode, and the count of each word is read from the list's data. A
  // word covered by both "dat*" and "data" is added for each of them.
  TLocaleStringList wanted;
  TLocaleStringList words;
  ExtractWords(fieldName, true, false, wanted, search.size(), search.data());
  FilteredWords(fieldName, fieldText.data(), fieldText.size(), true, words);
  std::int64_t sum = 0;
  for (int i = 0; i < wanted.Count(); ++i) {
    const std::string& word = wanted.Strings(i);
    if (IsPrefixWord(word)) {
      const std::string prefix = PrefixOf(word);
      for (int j = 0; j < words.Count(); ++j)
        if (words.Strings(j).size() >= prefix.size() &&
            (prefix.empty() ||
             CompareLocaleStrings(fLocale, words.Strings(j).c_str(), prefix.c_str(), prefix.size(), true) == 0))
          sum += words.Data(j);
      continue;
    }
    if (IsStopWord(word)) continue;
    int place = 0;
    if (words.Find(word, place)) sum += words.Data(place);
  }
  // The sum is kept in 64 bits and capped at the largest 32-bit value, so a huge count does not
  // turn negative.
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, 2147483647));
}

// ---- searching through the index ----

void TDataCursor::ScanTextIndex(const TIndexInfo& index, const std::uint8_t* key, std::size_t wordLength,
                                bool prefix, TRecordsBitmap& records) {
  // An entry matches on the has-value byte, the field number and the word, with the RecordID left
  // out, so the entries of all records holding the word match. The buffers are one byte longer
  // than a word so that the comparison finds a terminator.
  auto matches = [&](const std::uint8_t* entry) {
    if (std::memcmp(entry, key, kWordOffset) != 0) return false;
    char a[kMaxTextIndexWordLength + 1] = {};
    char b[kMaxTextIndexWordLength + 1] = {};
    std::memcpy(a, entry + kWordOffset, kMaxTextIndexWordLength);
    std::memcpy(b, key + kWordOffset, kMaxTextIndexWordLength);
    // An empty prefix accepts every word of the field, the field number having matched above.
    if (prefix && wordLength == 0) return true;
    return CompareLocaleStrings(index.Locale, a, b, prefix ? wordLength : kMaxTextIndexWordLength, false) == 0;
  };
  TPage* page = ReadRoot(index);
  int position = 0;
  for (int level = 1; page && !page->IsLeaf(); ++level) {
    // The limit on levels ends the descent with an error if damaged references lead round in a
    // circle.
    if (level > TTreePath::kMaxLevels) {
      ReleasePage(page);
      RaiseError(8965);
    }
    bool equal = false;
    // A key before the first entry gives a position below 1; the search then goes down through the
    // first entry.
    const int below = std::max(SearchPage(index, *page, key, index.KeyLength, equal), 1);
    // The reference is read out before the page is released.
    const std::uint32_t child = page->GetEntryReference(below);
    ReleasePage(page);
    page = ReadPage(index.Slot, child);
    // A page that cannot be had ends this round with a restart; nothing is held at this point, as
    // the parent has been released.
    if (!page) throw TCursorRestart();
  }
  if (!page) return;
  bool equal = false;
  position = SearchPage(index, *page, key, index.KeyLength, equal);
  // Without an exact hit the search position is that of the entry before the key, so the scan
  // starts one further on.
  if (!equal) ++position;
  for (;;) {
    // Entries count from 1. Past the last one the scan follows the link to the next leaf, where 0
    // means there is none, because the entries of one word can spread over several leaves.
    if (position > page->GetKeyCount()) {
      const std::uint32_t next = page->GetNextPage();
      ReleasePage(page);
      if (next == 0) return;
      page = ReadPage(index.Slot, next);
      if (!page) throw TCursorRestart();
      position = 1;
      continue;
    }
    // Matching entries lie next to each other, so the first one that differs ends the scan. The
    // page is still held then and is released after the loop.
    if (!matches(page->GetEntry(position))) break;
    const std::uint32_t record = page->GetEntryReference(position);
    // Record numbers outside the bitmap are passed over, as its size was fixed before the scan.
    if (record >= 1 && record <= records.Count()) records.SetBit(record);
    ++position;
  }
  ReleasePage(page);
}

void TDataCursor::TextSearchRecords(int fieldNumber, const std::string& search, TRecordsBitmap& records) {
  const TIndexInfo index = LoadIndexInfo(kTextIndexSlot);
  // One count sizes both bitmaps, so they cover the same records when combined below.
  const auto count = static_cast<std::uint32_t>(std::max(GetPhysicalRecordCount(), 0));
  records.SetCount(count);
  records.ClearAll();
  std::string fieldName;
  if (const TFieldDescriptor* field = DataFile().FindFieldByNumber(static_cast<std::int16_t>(fieldNumber)))
    fieldName = field->Name();
  TLocaleStringList wanted;
  ExtractWords(fieldName, true, false, wanted, search.size(), search.data());
  // The first word's records are taken as they are and each later word narrows them: {2, 5, 9} and
  // {5, 9, 12} leave {5, 9}. If only stop words were given, no word gets that far and the result
  // stays empty.
  bool first = true;
  TRecordsBitmap found;
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  for (int i = 0; i < wanted.Count(); ++i) {
    const std::string& word = wanted.Strings(i);
    const bool prefix = IsPrefixWord(word);
    if (!prefix && IsStopWord(word)) continue;
    const std::string stem = prefix ? PrefixOf(word) : word;
    BuildWordKey(fieldNumber, stem, 0, key);
    // Overwrites the encoded RecordID with the lowest possible bytes, so that the scan begins
    // ahead of the word's entry for any record.
    std::memset(key + kIDOffset, 0, 4);
    found.SetCount(count);
    found.ClearAll();
    // For a field outside the text index nothing is scanned, so the word finds no records and the
    // whole result becomes empty. The stem length is limited as the word in the key is, so the
    // comparison stays within the stored word.
    if (IsTextIndexField(fieldNumber)) ScanTextIndex(index, key, std::min(stem.size(), kMaxTextIndexWordLength), prefix, found);
    if (first)
      records.Assign(found);
    else
      records.AndWith(found);
    first = false;
  }
}
