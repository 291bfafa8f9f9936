/*
 * Holds the decisions behind choosing a message background: which file a choice stands for, how a
 * tile is written, and whether the effect file is deleted at the end. A small timer that is
 * polled, not signalled, delays work until changes pause.
 */
#include "messages/MessageBackgroundRules.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/Clock.h"

bool IsPlainColour(const TBackgroundChoice& Choice) {
  return Choice.Page == TBackgroundPage::Background && Choice.Pattern == 0;
}

QString BackgroundFileOf(const TBackgroundChoice& Choice, const QString& EffectFile) {
  if (IsPlainColour(Choice)) return QString();
  switch (Choice.Page) {
    case TBackgroundPage::Image: return Choice.ImageFile;
    case TBackgroundPage::Texture: return Choice.Texture;
    // A patterned Background page lands here too, since its picture is the generated effect.
    default: return EffectFile;
  }
}

TBackgroundControls BackgroundControlsOf(bool PlainColour, bool Customize) {
  return {!PlainColour, !PlainColour, !PlainColour && Customize};
}

bool WriteBackgroundFile(const QImage& Tile, const QString& File, int JpegQuality, QString* Error) {
  auto fail = [Error](const QString& Reason) {
    if (Error) *Error = Reason;
    return false;
  };
  if (Tile.isNull()) return fail(QStringLiteral("There is no picture to write"));
  const QString suffix = QFileInfo(File).suffix().toLower();
  QSaveFile out(File);
  if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
  QImageWriter writer(&out, suffix.toLatin1());
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) writer.setQuality(JpegQuality);
  if (!writer.write(Tile)) {
    // Cancelling keeps a half-written picture from replacing an existing file; the target changes
    // only at commit.
    out.cancelWriting();
    return fail(writer.errorString());
  }
  if (!out.commit()) return fail(out.errorString());
  return true;
}

bool DeleteEffectFileAtEnd(bool WroteEffect, bool Accepted, const QString& Background, const QString& EffectFile) {
  if (!WroteEffect || EffectFile.isEmpty()) return false;
  if (!Accepted || Background.isEmpty()) return true;
  const QString effect = QFileInfo(EffectFile).canonicalFilePath();
  // A missing effect file has an empty canonical path. Testing that first keeps two missing files
  // from counting as the same one.
  return effect.isEmpty() || effect != QFileInfo(Background).canonicalFilePath();
}

void TDelayedTrigger::Restart() {
  fPending = true;
  // Each restart moves the due time: with a delay of 300, restarts at 1000 and 1200 fire once,
  // from 1500 on.
  fDue = GetTickCount() + std::uint64_t(fDelay);
}

int TDelayedTrigger::RemainingMs() const {
  if (!fPending) return 0;
  const std::uint64_t now = GetTickCount();
  return now >= fDue ? 0 : int(fDue - now);
}

bool TDelayedTrigger::TakeIfDue() {
  if (!fPending || RemainingMs() > 0) return false;
  fPending = false;
  return true;
}
