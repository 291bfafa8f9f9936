#include "memberdb/EventCounts.h"

#include <QFile>
#include <QSaveFile>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"

namespace {
constexpr qint64 kMaxFileSize = qint64(32) << 20;
constexpr int kMaxKeyLength = 320;
const QString kTag = QStringLiteral("TEventCounts");
}  // namespace

TEventCounts::TEventCounts(QString FileName) : fFileName(std::move(FileName)) {}

QString TEventCounts::FileNameInFolder(const QString& DatabaseFolder) {
  return IncludeTrailingSlash(DatabaseFolder) + QStringLiteral("qvt_limits.txt");
}

QString TEventCounts::Clean(const QString& Text) {
  QString s = Text.trimmed().toLower().left(kMaxKeyLength);
  for (QChar& c : s)
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0)) c = u' ';
  return s;
}

void TEventCounts::Load(TDateTime Now) {
  if (fLoaded) return;
  fLoaded = true;
  QFile file(fFileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  if (file.size() > kMaxFileSize) {
    AddToDebugLog(kTag, QStringLiteral("File too large, ignored: ") + fFileName);
    return;
  }
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QStringList fields = QString::fromUtf8(raw).split(u'\t');
    if (fields.size() != 3 || fTotal >= kMaxEvents) continue;
    bool ok = false;
    const TDateTime when = fields[2].toDouble(&ok);
    if (!ok || when <= Now - kKeepDays) continue;
    fEvents[fields[0] + u'\t' + fields[1]].append(when);
    ++fTotal;
  }
}

int TEventCounts::Count(const QString& Kind, const QString& Key, TDateTime Now, double Days) {
  Load(Now);
  int n = 0;
  for (TDateTime when : fEvents.value(Clean(Kind) + u'\t' + Clean(Key)))
    if (when > Now - Days) ++n;
  return n;
}

bool TEventCounts::Add(const QString& Kind, const QString& Key, TDateTime Now) {
  Load(Now);
  if (fTotal >= kMaxEvents) {
    // The oldest event makes room.
    auto oldest = fEvents.end();
    for (auto it = fEvents.begin(); it != fEvents.end(); ++it)
      if (!it->isEmpty() && (oldest == fEvents.end() || it->first() < oldest->first())) oldest = it;
    if (oldest != fEvents.end()) {
      oldest->removeFirst();
      if (oldest->isEmpty()) fEvents.erase(oldest);
      --fTotal;
    }
  }
  fEvents[Clean(Kind) + u'\t' + Clean(Key)].append(Now);
  ++fTotal;
  QSaveFile file(fFileName);
  QByteArray text;
  for (auto it = fEvents.constBegin(); it != fEvents.constEnd(); ++it)
    for (TDateTime when : *it) text += (it.key() + u'\t' + QString::number(when, 'g', 17) + u'\n').toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    AddToDebugLog(kTag, QStringLiteral("Error: could not write ") + fFileName);
    return false;
  }
  return true;
}

bool TakeNoticeAllowance(const QString& DatabaseFolder, const QString& Email) {
  if (DatabaseFolder.isEmpty() || Email.trimmed().isEmpty()) return true;
  TEventCounts notices(TEventCounts::FileNameInFolder(DatabaseFolder));
  const TDateTime now = CurrentDateTime();
  if (notices.Count(QStringLiteral("notice"), Email, now, 1) >= kMaxNoticesPerDay) {
    AddToDebugLog(kTag, QStringLiteral("No further error reply or advisory to %1 today").arg(Email.trimmed()));
    return false;
  }
  notices.Add(QStringLiteral("notice"), Email, now);
  return true;
}
