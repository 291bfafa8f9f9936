#include "foundation/DateTimeText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The locale's long time format without its time-zone part.
QString LongTimeFormat(const QLocale& loc) {
  QString f = loc.timeFormat(QLocale::LongFormat);
  f.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
  return f.trimmed();
}

}  // namespace

QString DateTimeToText(TDateTime Value) {
  const QDateTime dt = DateTimeToQDateTime(Value);
  if (!dt.isValid()) return QString();
  const QLocale loc;
  QString r = loc.toString(dt.date(), ShortDateFormat());
  if (dt.time().msecsSinceStartOfDay() != 0) r += u' ' + loc.toString(dt.time(), LongTimeFormat(loc));
  return r;
}

TDateTime StrToDateTimeDefault(const QString& S, TDateTime Default) {
  const QString text = S.trimmed();
  if (text.isEmpty()) return Default;
  const QLocale loc;
  const QString dateFormat = ShortDateFormat();
  QDateTime dt = loc.toDateTime(text, dateFormat + u' ' + LongTimeFormat(loc));
  if (!dt.isValid()) {
    const QString shortTime = loc.timeFormat(QLocale::ShortFormat);
    dt = loc.toDateTime(text, dateFormat + u' ' + shortTime);
  }
  if (!dt.isValid()) {
    const QDate d = loc.toDate(text, dateFormat);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  if (!dt.isValid()) return Default;
  const TDateTime v = QDateTimeToDateTime(dt);
  return v > 111000 ? Default : v;
}
