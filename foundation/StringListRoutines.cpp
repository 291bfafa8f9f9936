#include "foundation/StringListRoutines.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/AsciiCase.h"
#include "foundation/FileNames.h"
#include "foundation/Hourglass.h"
#include "foundation/TextFiles.h"
#include "foundation/TextSplitting.h"

namespace {

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

char16_t UpperAscii(QChar c) {
  const char16_t u = c.unicode();
  return u >= 'a' && u <= 'z' ? char16_t(u - 32) : u;
}

// Sorts by a key computed once per item.
template <typename Key, typename KeyOf, typename Less>
void SortByKey(QStringList& list, KeyOf keyOf, Less less, bool descending) {
  std::vector<std::pair<Key, QString>> items;
  items.reserve(list.size());
  for (const QString& s : list) items.emplace_back(keyOf(s), s);
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return descending ? less(b.first, a.first) : less(a.first, b.first);
  });
  for (qsizetype i = 0; i < list.size(); ++i) list[i] = std::move(items[i].second);
}

QCollator CaseInsensitiveCollator() {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

int NaturalCompareText(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  const qsizetype na = a.size(), nb = b.size();
  for (;;) {
    if (i >= na && j >= nb) return 0;
    if (i >= na) return 1;  // a text that ends first sorts after the other
    if (j >= nb) return -1;
    const bool digitsA = IsDigit(a[i]), digitsB = IsDigit(b[j]);
    qsizetype endA = i, endB = j;
    while (endA < na && IsDigit(a[endA]) == digitsA) ++endA;
    while (endB < nb && IsDigit(b[endB]) == digitsB) ++endB;
    if (digitsA != digitsB) return digitsA ? -1 : 1;
    const qsizetype lenA = endA - i, lenB = endB - j;
    if (!digitsA) {
      for (qsizetype k = 0; k < std::min(lenA, lenB); ++k) {
        const char16_t ca = UpperAscii(a[i + k]), cb = UpperAscii(b[j + k]);
        if (ca != cb) return ca < cb ? -1 : 1;
      }
      if (lenA != lenB) return lenA < lenB ? -1 : 1;
    } else {
      qsizetype zA = i, zB = j;
      while (zA < endA && a[zA] == '0') ++zA;
      while (zB < endB && b[zB] == '0') ++zB;
      const qsizetype sigA = endA - zA, sigB = endB - zB;
      if (sigA != sigB) return sigA < sigB ? -1 : 1;
      for (qsizetype k = 0; k < sigA; ++k)
        if (a[zA + k] != b[zB + k]) return a[zA + k] < b[zB + k] ? -1 : 1;
      if (lenA != lenB) return lenA > lenB ? -1 : 1;  // more leading zeros first
    }
    i = endA;
    j = endB;
  }
}

void SortStringList(QStringList& list, int sortBy, bool descending, const TStringListCompare& compare) {
  const THourglass hourglass = ShowHourglass();
  switch (sortBy) {
    case slsText: {
      const QCollator collator = CaseInsensitiveCollator();
      SortByKey<QString>(list, [](const QString& s) { return s; },
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; },
                         descending);
      break;
    }
    case slsDate:
      SortByKey<qint64>(list,
                        [](const QString& s) {
                          const QDateTime t = QFileInfo(s).lastModified();
                          return t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
                        },
                        std::less<qint64>(), descending);
      break;
    case slsExtension: {
      const QCollator collator = CaseInsensitiveCollator();
      SortByKey<QString>(list, [](const QString& s) { return ExtractFileExt(s); },
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; },
                         descending);
      break;
    }
    case slsSize:
      SortByKey<qint64>(list,
                        [](const QString& s) {
                          const QFileInfo info(s);
                          return info.exists() ? info.size() : qint64(-1);
                        },
                        std::less<qint64>(), descending);
      break;
    case slsRandom: {
      std::mt19937_64 random{std::random_device{}()};
      std::shuffle(list.begin(), list.end(), random);
      break;
    }
    case slsCustom:
      if (compare)
        std::stable_sort(list.begin(), list.end(),
                         [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
      break;
    default:
      SortByKey<QString>(list, [](const QString& s) { return ExtractFileName(s); },
                         [](const QString& a, const QString& b) { return NaturalCompareText(a, b) < 0; },
                         descending);
      break;
  }
}

void AddIntToList(QStringList& list, qint64 n) { list.append(QString::number(n)); }

void AssignOrClearList(QStringList& list, const QStringList* source) {
  if (source)
    list = *source;
  else
    list.clear();
}

qsizetype IndexOfText(const QStringList& list, const QString& s) {
  const QString wanted = AsciiUpper(s);
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].size() == s.size() && AsciiUpper(list[i]) == wanted) return i;
  return -1;
}

bool RemoveFromList(QStringList& list, const QString& s) {
  if (s.isEmpty()) return false;
  const qsizetype index = IndexOfText(list, s);
  if (index < 0) return false;
  list.removeAt(index);
  return true;
}

QString GetDelimitedList(const QStringList& list, QChar delimiter) {
  if (list.size() == 1 && list[0].isEmpty()) return QStringLiteral("\"\"");
  QString text;
  for (qsizetype i = 0; i < list.size(); ++i) {
    QString item = list[i];
    const bool quote = std::any_of(item.begin(), item.end(), [&](QChar c) {
      return c.unicode() <= 32 || c == delimiter || c == '"';
    });
    if (quote) item = '"' + item.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + '"';
    if (i > 0) text += delimiter;
    text += item;
  }
  return text;
}

QString GetListItem(const QStringList& list, qsizetype index) {
  return index >= 0 && index < list.size() ? list[index] : QString();
}

int GetListItemInt(const QStringList& list, qsizetype index) {
  bool ok = false;
  const int value = GetListItem(list, index).toInt(&ok);
  return ok ? value : -1;
}

QString JoinList(const QStringList& list, const QString& separator) { return list.join(separator); }

bool IsStringsEmpty(const QStringList* list) {
  if (!list) return true;
  for (const QString& item : *list)
    for (const QChar c : item)
      if (c.unicode() > 32) return false;
  return true;
}

bool LoadListFromFile(QStringList& list, const QString& fileName) {
  bool ok = false;
  QStringList lines = ReadTextLines(fileName, &ok);
  if (ok) list = std::move(lines);
  return ok;
}

bool SaveListToFile(const QStringList& list, const QString& fileName) { return WriteTextLines(fileName, list); }

void SplitOnChar(QStringList& list, const QString& delimiter, const QString& s) {
  if (delimiter.isEmpty()) {
    list = s.isEmpty() ? QStringList() : QStringList{s};
    return;
  }
  SplitToList(list, s, delimiter[0], false, false, false);
}

void TrimTrailingEmptyItems(QStringList& list) {
  while (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
}

void AddRecentItem(QStringList& list, const QString& s, int maxCount, int searchLimit, int position) {
  if (s.isEmpty()) return;
  qsizetype found = IndexOfText(list, s);
  if (searchLimit >= 0 && found > searchLimit) found = -1;
  if (found >= 0 && found >= position) list.removeAt(found);
  if (maxCount > 0 && searchLimit == -1)
    while (!list.isEmpty() && list.size() >= maxCount) list.removeLast();
  list.insert(std::clamp<qsizetype>(position, 0, list.size()), s);
}
