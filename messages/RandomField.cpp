#include "messages/RandomField.h"

#include <QRandomGenerator>

#include "foundation/CharSet.h"
#include "foundation/TrimRoutines.h"

namespace {

constexpr quint32 kBaseRange = 1073741823;
constexpr qint64 kBaseFloor = 100;

QRandomGenerator& Generator() {
  static QRandomGenerator generator(QRandomGenerator::global()->generate());
  return generator;
}

qint64& Base() {
  static qint64 base = 0;
  return base;
}

qint64 DrawBase() { return qint64(Generator().bounded(kBaseRange)) + kBaseFloor; }

}  // namespace

void ResetRandomFieldValue() { Base() = DrawBase(); }

void SeedRandomFields(quint32 Seed) { Generator().seed(Seed); }

QString EvaluateRandomField(const QString& Placeholder) {
  if (Base() < kBaseFloor) ResetRandomFieldValue();
  QString text = TrimChars(Placeholder.mid(8), TCharSet(" %"));
  qint64 base = Base();
  if (text.startsWith(u'?')) {
    text.remove(0, 1);
    base = DrawBase();
  }
  bool ok = false;
  const qint64 n = text.toInt(&ok);
  if (!ok || n == 0) return QString();
  return QString::number((base + n) % n + 1);
}
