#include "messages/FieldValueSource.h"

void TValueListSource::Assign(const QStringList& Lines) {
  fValues.clear();
  fValues.reserve(Lines.size());
  for (const QString& line : Lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    const QString key = line.left(eq).toUpper();
    if (!fValues.contains(key)) fValues.insert(key, line.mid(eq + 1));
  }
}
