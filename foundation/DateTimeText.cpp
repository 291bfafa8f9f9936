#include "foundation/DateTimeText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The locale's long time format without its time-zone part (the last
// locale's answer kept: texts of many rows are made one after another).
QString LongTimeFormat(const QLocale& loc) {
  static const QRegularExpression kTimeZone(QStringLiteral("\\s*t+\\s*"));
  thread_local QString raw, stripped;
  const QString f = loc.timeFormat(QLocale::LongFormat);
  if (f != raw || stripped.isEmpty()) {
    raw = f;
    stripped = QString(f).remove(kTimeZone).trimmed();
  }
  return stripped;
}

}  // namespace

// The value's own fields: no local date-time is made, which would ask the
// C library's time zone for each value.
QString DateTimeToText(TDateTime Value) {
  const QDate date = DateOfDateTime(Value);
  if (!date.isValid()) return QString();
  const QTime time = TimeOfDateTime(Value);
  const QLocale loc;
  QString r = loc.toString(date, ShortDateFormat());
  if (time.msecsSinceStartOfDay() != 0) r += u' ' + loc.toString(time, LongTimeFormat(loc));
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
