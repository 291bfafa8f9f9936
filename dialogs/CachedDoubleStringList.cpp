#include "dialogs/CachedDoubleStringList.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"

namespace {
const QString kSection = QStringLiteral("Dimensions_Cache");
}

void TCachedDoubleStringList::SetCacheDirectory(const QString& Value) {
  const QString folder = Value.trimmed();
  fCacheDirectory = folder.isEmpty() ? QString() : AddTrailingBackslash(folder);
}

QString TCachedDoubleStringList::Lookup(const QString& Key) const {
  const qsizetype at = fKeys.indexOf(Key.toUpper());
  QString value = at < 0 ? QString() : fValues[at];
  if (value.isEmpty() && !fCacheDirectory.isEmpty()) {
    try {
      TIniFile ini(CacheFile());
      value = ini.ReadString(kSection, Key, QString());
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("TCachedDoubleStringList.Lookup"), QString::fromUtf8(E.what()));
    }
  }
  return value;
}

bool TCachedDoubleStringList::Store(const QString& Key, const QString& Value) {
  const QString key = Key.toUpper();
  const qsizetype at = fKeys.indexOf(key);
  if (at >= 0) {
    if (Value.isEmpty()) {
      fKeys.removeAt(at);
      fValues.removeAt(at);
    } else {
      fValues[at] = Value;
    }
  } else if (!Value.isEmpty()) {
    fKeys << key;
    fValues << Value;
  }
  if (fCacheDirectory.isEmpty()) return true;
  while (MemoryCacheCount > 0 && fKeys.size() > MemoryCacheCount) {
    fKeys.removeFirst();
    fValues.removeFirst();
  }
  try {
    TIniFile ini(CacheFile());
    ini.WriteString(kSection, Key, Value);
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TCachedDoubleStringList.Store"), QString::fromUtf8(E.what()));
    return false;
  }
}
