#include "foundation/TodayText.h"

#include "foundation/AsciiCase.h"

QString DateOffsetOf(const QString& Text) {
  QChar sign = u'-';
  qsizetype at = Text.indexOf(sign);
  if (at < 0) {
    sign = u'+';
    at = Text.indexOf(sign);
  }
  if (at < 0) return QString();
  QString rest = Text.mid(at + 1);
  if (rest.endsWith(u'%')) rest.chop(1);
  const QString offset = AsciiLower(sign + rest);
  if (offset.size() <= 2) return QString();
  const QChar unit = offset.back();
  return QStringLiteral("dhmwy").contains(unit) ? offset : QString();
}

bool IsTodayText(const QString& S) {
  return SameText(S, QStringLiteral("TODAY")) || AsciiStartsWith(S, QStringLiteral("TODAY+")) ||
         AsciiStartsWith(S, QStringLiteral("TODAY-"));
}

TDateTime TodayTextToDate(const QString& S) {
  return IsTodayText(S) ? ApplyRelativeDate(DateOffsetOf(S), CurrentDateTime()) : CurrentDateTime();
}
