#include "messages/RecentMessageFiles.h"

#include <QFile>

#include "foundation/FolderRoutines.h"
#include "foundation/StringListRoutines.h"
#include "messages/DraftFiles.h"

TRecentMessageFiles::TRecentMessageFiles(const QString& SettingsFolder) : fFolder(SettingsFolder) {}

QString TRecentMessageFiles::ListFileName() const {
  return IncludeTrailingSlash(fFolder) + QStringLiteral("RecentFiles.ddt");
}

void TRecentMessageFiles::Load() {
  QStringList lines;
  fFiles.clear();
  if (!LoadListFromFile(lines, ListFileName())) return;
  for (const QString& line : lines) {
    const QString file = line.trimmed();
    if (!file.isEmpty() && !fFiles.contains(file)) fFiles << file;
  }
  while (fFiles.size() > kMaxCount) fFiles.removeLast();
}

bool TRecentMessageFiles::Save() const { return fFiles.isEmpty() || SaveListToFile(fFiles, ListFileName()); }

bool TRecentMessageFiles::Add(const QString& File) {
  if (File.isEmpty()) return false;
  const bool added = fFiles.removeAll(File) == 0;
  fFiles.prepend(File);
  while (fFiles.size() > kMaxCount) {
    const QString last = fFiles.takeLast();
    if (IsDraftOfFolder(last, fFolder)) QFile::remove(last);
  }
  return added;
}

void TRecentMessageFiles::Remove(const QString& File) { fFiles.removeAll(File); }
