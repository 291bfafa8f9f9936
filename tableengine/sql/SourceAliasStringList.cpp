/*
 * Keeps the names sorted so that adding and searching can both use binary search. Both must order
 * by CompareAliases, or searches would miss names that are present.
 */
#include "tableengine/sql/SourceAliasStringList.h"

#include <algorithm>

#include "tableengine/storage/EnginePaths.h"

namespace {

int CompareAliases(const std::string& a, const std::string& b) {
  return CompareTextAscii(a.substr(0, 255), b.substr(0, 255));
}

}  // namespace

TSourceAliasStringList::TSourceAliasStringList(const std::string& list) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(';', start);
    // Empty parts are added as empty names: "a;;b" gives three entries, and an empty list gives
    // one.
    Add(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void TSourceAliasStringList::Add(const std::string& name) {
  // Goes behind equal names, so duplicates keep the order in which they were added.
  auto at = std::upper_bound(fNames.begin(), fNames.end(), name,
                             [](const std::string& a, const std::string& b) { return CompareAliases(a, b) < 0; });
  fNames.insert(at, name);
}

bool TSourceAliasStringList::Find(const std::string& name, std::size_t& index) const {
  auto at = std::lower_bound(fNames.begin(), fNames.end(), name,
                             [](const std::string& a, const std::string& b) { return CompareAliases(a, b) < 0; });
  // Set even when nothing matches; it is then the place where the name would belong.
  index = static_cast<std::size_t>(at - fNames.begin());
  return at != fNames.end() && CompareAliases(*at, name) == 0;
}

bool TSourceAliasStringList::Contains(const std::string& name) const {
  std::size_t index = 0;
  return Find(name, index);
}

bool TSourceAliasStringList::ContainsAll(const TSourceAliasStringList& other) const {
  return std::all_of(other.fNames.begin(), other.fNames.end(), [&](const std::string& n) { return Contains(n); });
}
