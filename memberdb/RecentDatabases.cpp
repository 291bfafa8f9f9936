#include "memberdb/RecentDatabases.h"

#include "foundation/FolderRoutines.h"
#include "foundation/TextFiles.h"

bool FolderHoldsDatabase(const QString& Folder) {
  return !Folder.trimmed().isEmpty() && SafeFileExists(IncludeTrailingSlash(Folder) + QStringLiteral("qvt_main.dat"));
}

void TRecentDatabases::Add(const QString& Folder) {
  if (Folder.isEmpty()) return;
  fItems.removeAll(Folder);
  while (fItems.size() >= MaxEntries) fItems.removeLast();
  fItems.prepend(Folder);
}

void TRecentDatabases::RemoveInvalid() {
  for (qsizetype I = fItems.size() - 1; I >= 0; --I)
    if (!FolderHoldsDatabase(fItems[I])) fItems.removeAt(I);
}

QString TRecentDatabases::FirstValid() const {
  for (const QString& Folder : fItems)
    if (FolderHoldsDatabase(Folder)) return Folder;
  return {};
}

void TRecentDatabases::Load(const QString& FileName) {
  fItems.clear();
  if (!SafeFileExists(FileName)) return;
  const QStringList Lines = ReadTextLines(FileName);
  for (qsizetype I = Lines.size() - 1; I >= 0; --I) Add(Lines[I].trimmed());
}

bool TRecentDatabases::Save(const QString& FileName) const { return WriteTextLines(FileName, fItems); }
