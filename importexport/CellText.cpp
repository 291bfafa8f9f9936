#include "importexport/CellText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

QString NumberCellText(double Value) {
  if (!std::isfinite(Value)) return QString();
  if (Value == std::floor(Value) && std::fabs(Value) < 1e15) return QString::number(qint64(Value));
  return QString::number(Value, 'g', 15);
}

QString SerialDateCellText(double Days, TCellDateKind Kind) {
  // Day 2,958,465 is 9999-12-31; day -693,593 is 0001-01-01.
  if (!std::isfinite(Days) || Days < -693593 || Days >= 2958466) return NumberCellText(Days);
  qint64 day = qint64(std::floor(Days));
  qint64 seconds = std::llround((Days - double(day)) * 86400.0);
  if (seconds >= 86400) {
    ++day;
    seconds -= 86400;
  }
  const QDate date = QDate(1899, 12, 30).addDays(day);
  const QTime time = QTime(0, 0).addSecs(int(seconds));
  switch (Kind) {
    case TCellDateKind::Date: return date.toString(QStringLiteral("yyyy-MM-dd"));
    case TCellDateKind::Time: return time.toString(QStringLiteral("HH:mm:ss"));
    case TCellDateKind::DateTime:
      return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    case TCellDateKind::None: break;
  }
  return NumberCellText(Days);
}

QString BooleanCellText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

TCellDateKind DateKindOfFormatCode(const QString& Code) {
  QString plain;
  bool quoted = false;
  for (qsizetype i = 0; i < Code.size(); ++i) {
    const QChar c = Code[i];
    if (quoted) {
      if (c == u'"') quoted = false;
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;  // the next character is shown as it is (or is padding)
    } else if (c == u'[') {
      const qsizetype end = Code.indexOf(u']', i);
      if (end < 0) break;
      const QString inner = Code.mid(i + 1, end - i - 1).toLower();
      // Elapsed hours, minutes and seconds count as time; colours,
      // conditions and locales do not.
      if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's')) plain += u'h';
      i = end;
    } else if (c == u';') {
      break;  // the first section decides
    } else {
      plain += c.toLower();
    }
  }
  const bool date = plain.contains(u'y') || plain.contains(u'd');
  const bool time = plain.contains(u'h') || plain.contains(u's') || plain.contains(QStringLiteral("am/pm"));
  if (date && time) return TCellDateKind::DateTime;
  if (date) return TCellDateKind::Date;
  if (time) return TCellDateKind::Time;
  // "mmm" or "mm-yy" alone: a month is a date.
  if (plain.contains(u'm') && !plain.contains(QStringLiteral("general"))) return TCellDateKind::Date;
  return TCellDateKind::None;
}

QString IsoDateCellText(const QString& Iso) {
  const QString text = Iso.trimmed();
  if (text.size() == 10) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : Iso;
  }
  const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!dt.isValid()) return Iso;
  return dt.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

QString IsoDurationCellText(const QString& Duration) {
  static const QRegularExpression kDuration(
      QStringLiteral("^P(?:(\\d{1,6})D)?T(?:(\\d{1,6})H)?(?:(\\d{1,6})M)?(?:(\\d{1,6})(?:[.,]\\d+)?S)?$"));
  const QRegularExpressionMatch m = kDuration.match(Duration.trimmed());
  if (!m.hasMatch()) return Duration;
  const qint64 seconds = m.captured(1).toLongLong() * 86400 + m.captured(2).toLongLong() * 3600 +
                         m.captured(3).toLongLong() * 60 + m.captured(4).toLongLong();
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
