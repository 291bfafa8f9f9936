/*
 * Stores one recipient's name=value lines and finds keys in them by hash. Assign packs the values
 * into one string and pairs them with a layout of names, reused when the thread's previous list
 * had the same names. Locate writes the place it finds into the key, where it holds as long as the
 * layout's Id matches. Lookups therefore change the key, and threads must not share one without
 * locking.
 */
#include "messages/FieldValueSource.h"

#include <QSet>

#include <algorithm>
#include <atomic>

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
  QStringList names;
  fSpans.clear();
  fSpans.reserve(size_t(Lines.size()));
  qsizetype total = 0;
  for (const QString& line : Lines) total += line.size();
  fText.clear();
  fText.reserve(total);
  QSet<QString> seen;
  for (const QString& line : Lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    const QString name = line.left(eq).toUpper();
    if (seen.contains(name)) continue;
    seen.insert(name);
    names << name;
    // Start is taken before the text is appended. A first line "NAME=Ann" gives Start 0 and Length
    // 8 - 4 - 1 = 3.
    fSpans.push_back(TSpan{fText.size(), line.size() - eq - 1});
    fText += QStringView(line).mid(eq + 1);
  }
  if (fText.isNull()) fText = QStringLiteral("");
  thread_local std::shared_ptr<const TLayout> last;
  if (last && last->Names == names) {
    fLayout = last;
    return;
  }
  static std::atomic<quint64> lastId{0};
  auto layout = std::make_shared<TLayout>();
  layout->Id = ++lastId;
  layout->Names = names;
  for (const QString& name : names) layout->Hashes.push_back(HashName(name));
  layout->ByHash.resize(size_t(names.size()));
  for (size_t i = 0; i < layout->ByHash.size(); ++i) layout->ByHash[i] = int(i);
  std::sort(layout->ByHash.begin(), layout->ByHash.end(),
            [&h = layout->Hashes](int a, int b) { return h[size_t(a)] < h[size_t(b)]; });
  fLayout = last = std::move(layout);
}

void TValueListSource::Locate(const TFieldKey& Key) const {
  const TLayout& l = *fLayout;
  Key.Layout = l.Id;
  // A miss is remembered too, so an absent name is not searched again in this layout.
  Key.Index = -1;
  auto it = std::lower_bound(l.ByHash.begin(), l.ByHash.end(), Key.Hash,
                             [&l](int i, size_t h) { return l.Hashes[size_t(i)] < h; });
  // Different names can share a hash, so the names decide.
  for (; it != l.ByHash.end() && l.Hashes[size_t(*it)] == Key.Hash; ++it)
    if (l.Names[*it] == Key.Name) {
      Key.Index = *it;
      break;
    }
}
