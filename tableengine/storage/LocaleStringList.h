#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sorted string list ordered and searched by a table locale, without regard
// to case; duplicates are ignored. Each item carries a 32-bit number.
class TLocaleStringList {
public:
  TLocaleStringList() = default;

  std::uint32_t GetLocale() const { return fLocale; }
  // Sets the locale and sorts the items by it.
  void SetLocale(std::uint32_t locale);

  // Inserts the text in sort order and returns its index; an item equal to it
  // is kept instead and its index returned.
  int Add(const std::string& text, std::int32_t data = 0);
  void Delete(int index);
  void Clear() { fItems.clear(); }
  int Count() const { return int(fItems.size()); }
  const std::string& Strings(int index) const { return fItems[std::size_t(index)].Text; }
  std::int32_t Data(int index) const { return fItems[std::size_t(index)].Data; }
  void SetData(int index, std::int32_t data) { fItems[std::size_t(index)].Data = data; }

  // Sorts the items by the locale without regard to case.
  void Sort();
  // Binary search for s: index becomes the match or the insertion point.
  bool Find(const std::string& s, int& index) const;
  // The same, an item ending in "*" matching every name that begins with the
  // characters before the "*".
  bool FindWildcard(const std::string& name, int& index) const;
  // The same from the given index on, comparing over length bytes.
  bool FindPrefix(const std::string& name, int& index, std::size_t length) const;
  // Sort order of items i and j.
  int CompareItems(int i, int j) const;

private:
  struct TItem {
    std::string Text;
    std::int32_t Data = 0;
  };
  template <typename TCompare>
  bool Search(int low, TCompare compare, int& index) const;

  std::vector<TItem> fItems;
  std::uint32_t fLocale = 0;  // 0 compares bytewise
};

// Sort order of items i and j of a locale string list.
int CompareLocaleListItems(const TLocaleStringList& list, int i, int j);
