#include "messages/FieldValueSource.h"

#include <algorithm>

namespace {

// FNV-1a over the UTF-16 code units: cheap for the short names of fields.
size_t HashName(const QString& Name) {
  size_t h = 14695981039346656037ull;
  for (const QChar c : Name) {
    h ^= c.unicode();
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

TFieldKey::TFieldKey(const QString& Name) : Name(Name), Hash(HashName(Name)) {}

void TValueListSource::Assign(const QStringList& Lines) {
  fEntries.clear();
  fEntries.reserve(size_t(Lines.size()));
  for (const QString& line : Lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    const QString name = line.left(eq).toUpper();
    fEntries.push_back(TEntry{HashName(name), name, line.mid(eq + 1)});
  }
  std::stable_sort(fEntries.begin(), fEntries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Hash < b.Hash; });
}

QString TValueListSource::FieldValue(const TFieldKey& Key) const {
  auto it = std::lower_bound(fEntries.begin(), fEntries.end(), Key.Hash,
                             [](const TEntry& e, size_t h) { return e.Hash < h; });
  for (; it != fEntries.end() && it->Hash == Key.Hash; ++it)
    if (it->Name == Key.Name) return it->Value;
  return QString();
}
