#include "messages/DateFormatText.h"

#include <QLocale>

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"

namespace {

QString Padded(int Value, int Width) { return QStringLiteral("%1").arg(Value, Width, 10, QLatin1Char('0')); }

// The first character of Format that is neither a letter nor a quote: the
// locale's separator in it, Fallback when there is none.
QChar SeparatorOf(const QString& Format, QChar Fallback) {
  for (const QChar c : Format)
    if (!c.isLetter() && c != u'\'' && c != u'"' && c != u' ') return c;
  return Fallback;
}

bool UsesTwelveHourClock(const QString& Format) {
  return AsciiIndexOf(Format, QStringLiteral("am/pm")) >= 0 || AsciiIndexOf(Format, QStringLiteral("a/p")) >= 0 ||
         AsciiIndexOf(Format, QStringLiteral("ampm")) >= 0;
}

}  // namespace

QString FormatDateTimeText(const QString& Format, TDateTime Value) {
  const QDateTime dt = DateTimeToQDateTime(Value);
  if (!dt.isValid()) return QString();
  const QDate date = dt.date();
  const QTime time = dt.time();
  const QLocale locale;
  const bool twelveHour = UsesTwelveHourClock(Format);
  QString out;
  QChar lastToken;
  const qsizetype n = Format.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = Format[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype close = Format.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? n : close;
      out += QStringView(Format).mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    const QChar token = AsciiLowerChar(c);
    if (token == u'a') {
      const QStringView rest = QStringView(Format).mid(i);
      const bool pm = time.hour() >= 12;
      if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
        const QString word = pm ? QStringLiteral("pm") : QStringLiteral("am");
        out += rest[0].isUpper() ? AsciiUpper(word) : word;
        i += 5;
      } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
        out += rest[0].isUpper() ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a');
        i += 3;
      } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
        out += pm ? locale.pmText() : locale.amText();
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    qsizetype run = 1;
    while (i + run < n && AsciiLowerChar(Format[i + run]) == token) ++run;
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    switch (token.unicode()) {
      case 'd':
        if (run <= 2) out += Padded(date.day(), int(run));
        else if (run == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (run == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (run == 5) out += locale.toString(date, ShortDateFormat());
        else out += locale.toString(date, QLocale::LongFormat);
        break;
      case 'm':
        if (lastToken == u'h' && run <= 2) out += Padded(time.minute(), int(run));
        else if (run <= 2) out += Padded(date.month(), int(run));
        else if (run == 3) out += locale.monthName(date.month(), QLocale::ShortFormat);
        else out += locale.monthName(date.month(), QLocale::LongFormat);
        break;
      case 'y':
        out += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        break;
      case 'h':
        out += Padded(twelveHour ? hour12 : time.hour(), run >= 2 ? 2 : 1);
        break;
      case 'n':
        out += Padded(time.minute(), run >= 2 ? 2 : 1);
        break;
      case 's':
        out += Padded(time.second(), run >= 2 ? 2 : 1);
        break;
      case 'z':
        out += Padded(time.msec(), run >= 3 ? 3 : 1);
        break;
      case 't':
        out += locale.toString(time, run >= 2 ? QLocale::LongFormat : QLocale::ShortFormat);
        break;
      case 'c':
        out += DateTimeToText(Value);
        break;
      case '/':
        out += QString(run, SeparatorOf(ShortDateFormat(), u'/'));
        break;
      case ':':
        out += QString(run, SeparatorOf(locale.timeFormat(QLocale::ShortFormat), u':'));
        break;
      default:
        out += QStringView(Format).mid(i, run);
        break;
    }
    if (token.isLetter()) lastToken = token;
    i += run;
  }
  return out;
}
