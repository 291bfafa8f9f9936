/*
 * Remembers when a rule last answered a sender, in a hash that is filled from a text file on first
 * use and written back whole with each new answer. Both public checks call Load first, so saved
 * entries are present before the hash is searched or rewritten. A period of zero or less turns
 * this off: nothing is read or saved, and no sender counts as answered.
 */
#include "incoming/retrieval/AnsweredSenders.h"

#include <QFile>
#include <QSaveFile>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"

namespace {
constexpr qint64 kMaxFileSize = qint64(16) << 20;
}

TAnsweredSenders::TAnsweredSenders(QString FileName, int PeriodDays)
    : fFileName(std::move(FileName)), fPeriodDays(PeriodDays) {}

QString TAnsweredSenders::DefaultFileName() { return SettingsFolderPath(QStringLiteral("AutoResponderReplies.txt")); }

QString TAnsweredSenders::Key(const QString& Rule, const QString& Email) {
  return Rule + u'\t' + Email.trimmed().toLower();
}

void TAnsweredSenders::Load(TDateTime Now) {
  if (fLoaded) return;
  // Set before reading, so a missing, unreadable or oversized file counts as empty and is not
  // tried again.
  fLoaded = true;
  QFile file(fFileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  if (file.size() > kMaxFileSize) {
    AddToDebugLog(QStringLiteral("TAnsweredSenders"), QStringLiteral("File too large, ignored: ") + fFileName);
    return;
  }
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QStringList fields = QString::fromUtf8(raw).trimmed().split(u'\t');
    // Also skips the empty piece after the last line break.
    if (fields.size() != 3) continue;
    bool ok = false;
    const TDateTime when = fields[2].toDouble(&ok);
    // With a period of 7 and Now at 100.5, an entry of 93.4 is dropped and one of 93.6 is kept.
    if (ok && when > Now - fPeriodDays) fAnswered.insert(fields[0] + u'\t' + fields[1], when);
  }
}

bool TAnsweredSenders::AnsweredRecently(const QString& Rule, const QString& Email, TDateTime Now) {
  if (fPeriodDays <= 0) return false;
  Load(Now);
  const auto it = fAnswered.constFind(Key(Rule, Email));
  // The age is tested again because an entry can expire after it was loaded.
  return it != fAnswered.constEnd() && it.value() > Now - fPeriodDays;
}

bool TAnsweredSenders::Record(const QString& Rule, const QString& Email, TDateTime Now) {
  if (fPeriodDays <= 0) return true;
  Load(Now);
  fAnswered.insert(Key(Rule, Email), Now);
  QSaveFile file(fFileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  // Eight decimals of a day keep the time to about a millisecond.
  for (auto it = fAnswered.constBegin(); it != fAnswered.constEnd(); ++it)
    text += (it.key() + u'\t' + QString::number(it.value(), 'f', 8) + u'\n').toUtf8();
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
