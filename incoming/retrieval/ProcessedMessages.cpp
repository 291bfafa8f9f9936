/*
 * Keeps message IDs in a set and rewrites the whole file when the set changes. Load has to come
 * before the first change, because Save writes only what the set holds and would drop IDs not yet
 * read.
 */
#include "incoming/retrieval/ProcessedMessages.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"

namespace {
constexpr qint64 kMaxFileSize = qint64(8) << 20;
}

TProcessedMessages::TProcessedMessages(QString FileName) : fFileName(std::move(FileName)) {}

QString TProcessedMessages::FileNameForAccount(int AccountID) {
  return SettingsFolderPath(QStringLiteral("ProcessedMessages_%1.txt").arg(AccountID));
}

void TProcessedMessages::Load() {
  fIDs.clear();
  QFile file(fFileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  if (file.size() > kMaxFileSize) {
    AddToDebugLog(QStringLiteral("TProcessedMessages"), QStringLiteral("File too large, ignored: ") + fFileName);
    return;
  }
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QByteArray id = line.trimmed();
    // POP3 limits a unique ID to 70 characters, so a longer line cannot be one.
    if (!id.isEmpty() && id.size() <= 70) fIDs.insert(id);
  }
}

bool TProcessedMessages::Add(const QByteArray& ID) {
  if (ID.isEmpty()) return false;
  fIDs.insert(ID);
  return Save();
}

bool TProcessedMessages::Remove(const QSet<QByteArray>& IDs) {
  bool changed = false;
  // The removal stands left of the "or" so that it runs for each ID; the other way round it would
  // stop after the first hit.
  for (const QByteArray& id : IDs) changed = fIDs.remove(id) || changed;
  return !changed || Save();
}

bool TProcessedMessages::KeepOnly(const QSet<QByteArray>& OnServer) {
  const qsizetype before = fIDs.size();
  fIDs.intersect(OnServer);
  return fIDs.size() == before || Save();
}

bool TProcessedMessages::Save() {
  // An empty set is stored as no file, which Load reads as empty.
  if (fIDs.isEmpty()) return !QFile::exists(fFileName) || QFile::remove(fFileName);
  QList<QByteArray> sorted(fIDs.begin(), fIDs.end());
  std::sort(sorted.begin(), sorted.end());
  QByteArray text;
  for (const QByteArray& id : sorted) text += id + '\n';
  // QSaveFile replaces the old file only at commit, so a failed write leaves the previous list
  // intact.
  QSaveFile file(fFileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    file.cancelWriting();
    AddToDebugLog(QStringLiteral("TProcessedMessages"), QStringLiteral("Error: could not write ") + fFileName);
    return false;
  }
  return file.commit();
}
