#pragma once

#include <QMap>
#include <QString>

#include <memory>

#include "foundation/DateRoutines.h"

class TMemIniFile;

// String values under a section and an ident, kept in memory and written
// through to a backing INI file; values not in memory are read from the file.
// Keys ignore case. Descendants set the file name and open the store.
class TXCustomMemoryData {
public:
  TXCustomMemoryData();
  // Clears the cache and closes the store, which writes the file.
  virtual ~TXCustomMemoryData();
  TXCustomMemoryData(const TXCustomMemoryData&) = delete;
  TXCustomMemoryData& operator=(const TXCustomMemoryData&) = delete;

  // The key of an ident: upper-case Ident + "~" + Section, or Ident alone.
  static QString MakeKey(const QString& Ident, const QString& Section);

  QString ReadString(const QString& Ident, const QString& Section);
  int ReadInteger(const QString& Ident, const QString& Section, int Default);
  TDateTime ReadDateTime(const QString& Ident, const QString& Section, TDateTime Default);
  // Nothing for an empty Ident; an empty Value removes the entry and the key.
  void WriteString(const QString& Ident, const QString& Section, const QString& Value);
  void WriteInteger(const QString& Ident, const QString& Section, int Value);
  void WriteDateTime(const QString& Ident, const QString& Section, TDateTime Value);

  // Forgets every entry and the last value; the file is not touched.
  void ClearCache();
  // ClearCache, then WipeStore.
  void Reload();
  // With a file name: closes the store, deletes the file, opens it empty.
  void WipeStore();
  // With a file name: opens it as the store (errors leave it closed).
  void OpenStore();
  // Writes an open store to disk and closes it; errors ignored.
  void CloseStore();
  bool IsStoreOpen() const;

  // On an open store with a non-empty Ident, in Section or "XData"; errors
  // give '' or are ignored; writing '' deletes the key.
  QString ReadFromStore(const QString& Ident, const QString& Section);
  void WriteToStore(const QString& Ident, const QString& Section, const QString& Value);
  void DeleteFromStore(const QString& Ident, const QString& Section);

  const QString& FileName() const { return fFileName; }
  // Entries held in memory (for the descendants' own operations).
  int EntryCount() const { return int(fEntries.size()); }

protected:
  void SetFileName(const QString& Value) { fFileName = Value; }

private:
  QMap<QString, QString> fEntries;  // key -> value, sorted
  QString fLastKey;
  QString fLastValue;
  QString fFileName;                 // empty: no backing file
  std::unique_ptr<TMemIniFile> fStore;  // open backing file
};
