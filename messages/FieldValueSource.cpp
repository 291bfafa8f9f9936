#include "messages/FieldValueSource.h"

#include <QSet>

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
  QSet<QString> seen;
  for (const QString& line : Lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    const QString name = line.left(eq).toUpper();
    if (seen.contains(name)) continue;
    seen.insert(name);
    fEntries.push_back(TEntry{HashName(name), name, line.mid(eq + 1)});
  }
  fByHash.resize(fEntries.size());
  for (size_t i = 0; i < fByHash.size(); ++i) fByHash[i] = int(i);
  std::sort(fByHash.begin(), fByHash.end(), [this](int a, int b) { return fEntries[size_t(a)].Hash < fEntries[size_t(b)].Hash; });
}

const QString* TValueListSource::FieldValue(const TFieldKey& Key) const {
  const auto matches = [&Key](const TEntry& e) { return e.Hash == Key.Hash && e.Name == Key.Name; };
  if (Key.Hint >= 0 && size_t(Key.Hint) < fEntries.size() && matches(fEntries[size_t(Key.Hint)]))
    return &fEntries[size_t(Key.Hint)].Value;
  auto it = std::lower_bound(fByHash.begin(), fByHash.end(), Key.Hash,
                             [this](int i, size_t h) { return fEntries[size_t(i)].Hash < h; });
  for (; it != fByHash.end() && fEntries[size_t(*it)].Hash == Key.Hash; ++it) {
    if (matches(fEntries[size_t(*it)])) {
      Key.Hint = *it;
      return &fEntries[size_t(*it)].Value;
    }
  }
  return nullptr;
}
