#pragma once

#include <QString>
#include <QStringList>

// The recently opened database folders, most recent first, each once.
class TRecentDatabases {
public:
  static constexpr int MaxEntries = 10;

  const QStringList& Items() const { return fItems; }
  // Puts Folder at the top (an empty one is ignored), dropping its older
  // entry and, beyond MaxEntries, the oldest.
  void Add(const QString& Folder);
  // Drops every entry that is empty or whose folder holds no members table.
  void RemoveInvalid();
  // The first folder that holds a members table, empty when none.
  QString FirstValid() const;
  // Reads the list from FileName ("Recent.txt"); a missing file gives an
  // empty list. Entries beyond MaxEntries and repeats are dropped.
  void Load(const QString& FileName);
  // Replaces FileName atomically; false when it cannot be written.
  bool Save(const QString& FileName) const;

private:
  QStringList fItems;
};

// Folder holds the members table "qvt_main.dat".
bool FolderHoldsDatabase(const QString& Folder);
