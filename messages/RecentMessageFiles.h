#pragma once

#include <QString>
#include <QStringList>

// The message editor's list of the files used last: full paths, newest
// first, at most six. It lives in "RecentFiles.ddt" of the settings folder,
// one path a line.
class TRecentMessageFiles {
public:
  static constexpr int kMaxCount = 6;

  // The list of SettingsFolder (drafts evicted from it are deleted only when
  // they lie in that folder).
  explicit TRecentMessageFiles(const QString& SettingsFolder);

  // Reads the list file; a missing file gives an empty list.
  void Load();
  // Writes the list file when the list holds any entry; false when writing
  // fails (true when there was nothing to write).
  bool Save() const;
  const QStringList& Files() const { return fFiles; }
  QString ListFileName() const;

  // Puts File first (an empty name changes nothing); true when it was not
  // in the list before. While more than six remain the last is removed; a
  // removed draft of the settings folder (IsDraftOfFolder) is deleted from
  // disk, no other file ever is.
  bool Add(const QString& File);
  // Takes File out of the list; its file stays.
  void Remove(const QString& File);

private:
  QString fFolder;
  QStringList fFiles;
};
