/*
 * Keeps a string list sorted under its locale so that lookups can use binary search. Find,
 * FindWildcard and FindPrefix share the Search loop and differ only in the comparison and the
 * start index. They depend on fItems being ordered under the current fLocale, which is why
 * SetLocale sorts again.
 */
#include "tableengine/storage/LocaleStringList.h"

#include <algorithm>

#include "tableengine/storage/OSLocale.h"

void TLocaleStringList::SetLocale(std::uint32_t locale) {
  fLocale = locale;
  Sort();
}

int TLocaleStringList::CompareItems(int i, int j) const {
  return CompareLocaleStrings(fLocale, Strings(i).c_str(), Strings(j).c_str(), 0, true);
}

int CompareLocaleListItems(const TLocaleStringList& list, int i, int j) { return list.CompareItems(i, j); }

void TLocaleStringList::Sort() {
  std::stable_sort(fItems.begin(), fItems.end(), [this](const TItem& a, const TItem& b) {
    return CompareLocaleStrings(fLocale, a.Text.c_str(), b.Text.c_str(), 0, true) < 0;
  });
}

int TLocaleStringList::Add(const std::string& text, std::int32_t data) {
  int index;
  // The item already there keeps its own number; data is dropped.
  if (Find(text, index)) return index;
  // Find has left index at the first item that sorts after text, so the order holds: B goes into
  // {A, C} at index 1.
  fItems.insert(fItems.begin() + index, TItem{text, data});
  return index;
}

void TLocaleStringList::Delete(int index) { fItems.erase(fItems.begin() + index); }

template <typename TCompare>
bool TLocaleStringList::Search(int low, TCompare compare, int& index) const {
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    int mid = (low + high) / 2;
    int result = compare(fItems[std::size_t(mid)].Text);
    if (result < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (result == 0) {
        found = true;
        // With high at mid - 1, this ends the loop and leaves index on the match.
        low = mid;  // duplicates are not accepted
      }
    }
  }
  index = low;
  return found;
}

bool TLocaleStringList::Find(const std::string& s, int& index) const {
  return Search(0, [&](const std::string& item) { return CompareLocaleStrings(fLocale, item.c_str(), s.c_str(), 0, true); },
                index);
}

bool TLocaleStringList::FindWildcard(const std::string& name, int& index) const {
  return Search(0,
                [&](const std::string& item) {
                  if (!item.empty() && item.back() == '*')
                    return CompareLocaleStrings(fLocale, item.c_str(), name.c_str(), item.size() - 1, true);
                  return CompareLocaleStrings(fLocale, item.c_str(), name.c_str(), 0, true);
                },
                index);
}

bool TLocaleStringList::FindPrefix(const std::string& name, int& index, std::size_t length) const {
  // index is read as well as written: it is the first position searched, a negative one counting
  // as 0.
  return Search(std::max(index, 0),
                [&](const std::string& item) {
                  return CompareLocaleStrings(fLocale, item.c_str(), name.c_str(), length, true);
                },
                index);
}
