#pragma once

#include <QString>
#include <QStringList>

// A small key/value store: pairs kept in memory in insertion order (keys
// compared without regard to case), optionally backed by an INI file whose
// section "Dimensions_Cache" also answers keys that memory has dropped.
class TCachedDoubleStringList {
public:
  // Folder of the cache file, with a trailing separator; '' keeps the pairs
  // in memory only.
  const QString& CacheDirectory() const { return fCacheDirectory; }
  // Trims Value and adds the trailing separator.
  void SetCacheDirectory(const QString& Value);
  // The cache file inside CacheDirectory.
  QString CacheFilename = QStringLiteral("~ImgeDim.che");
  // Most pairs kept in memory while a cache directory is set; 0 no limit.
  int MemoryCacheCount = 0;

  // The value from memory, else (with a cache directory) from the file;
  // '' when neither has one.
  QString Lookup(const QString& Key) const;
  // Replaces, appends or (for an empty Value) removes the pair in memory,
  // drops the oldest pairs beyond MemoryCacheCount, and writes Key=Value to
  // the file when a cache directory is set. False when the file could not
  // be written.
  bool Store(const QString& Key, const QString& Value);
  // Pairs held in memory.
  int Count() const { return static_cast<int>(fKeys.size()); }

private:
  QString CacheFile() const { return fCacheDirectory + CacheFilename; }

  QString fCacheDirectory;
  QStringList fKeys;    // upper-cased
  QStringList fValues;  // beside fKeys
};
