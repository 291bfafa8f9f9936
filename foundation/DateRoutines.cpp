#include "foundation/DateRoutines.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <typeinfo>

#include "foundation/Exceptions.h"
#include "foundation/LocalTimeOffset.h"
#include "platform/Clock.h"

namespace {

constexpr qint64 kMsPerDay = 86400000;
const QDate kEpoch(1899, 12, 30);

// Day number and milliseconds into that day of a value; false when the value
// is not a usable date-time.
bool SplitValue(TDateTime value, qint64& day, qint64& ms) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return false;
  const double whole = std::trunc(value);
  day = static_cast<qint64>(whole);
  ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    ++day;
  }
  return true;
}

// The value as a QDateTime on a clock without daylight saving, so that
// calendar arithmetic keeps the time of day.
QDateTime ToPlainDateTime(TDateTime value) {
  return QDateTime(DateOfDateTime(value), TimeOfDateTime(value), Qt::UTC);
}

TDateTime FromPlainDateTime(const QDateTime& dt) { return EncodeDateTime(dt.date(), dt.time()); }

bool HasTimeOfDay(TDateTime value) {
  qint64 day = 0, ms = 0;
  return SplitValue(value, day, ms) && ms != 0;
}

// A time format without its am/pm marker and without surrounding blanks.
QString StripAmPm(const QString& format) {
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == 'a' || c == 'A')) {
      if (i + 1 < format.size() && (format[i + 1] == 'p' || format[i + 1] == 'P')) ++i;
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

QString PluralUnit(int n, const char* unit) {
  return QString::number(n) + ' ' + QLatin1String(unit) + (n > 1 ? "s" : "");
}

}  // namespace

QDateTime DateTimeToQDateTime(TDateTime value) {
  const QDate date = DateOfDateTime(value);
  if (!date.isValid()) return QDateTime();
  return QDateTime(date, TimeOfDateTime(value));
}

TDateTime QDateTimeToDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  // A local date-time holds its fields; any other is converted through the
  // cached offset instead of the C library's local time.
  if (dt.timeSpec() == Qt::LocalTime) return EncodeDateTime(dt.date(), dt.time());
  return EpochMSecsToDateTime(dt.toMSecsSinceEpoch());
}

TDateTime EncodeDateTime(const QDate& date, const QTime& time) {
  if (!date.isValid()) return 0;
  const qint64 day = kEpoch.daysTo(date);
  const double fraction = time.isValid() ? double(time.msecsSinceStartOfDay()) / kMsPerDay : 0.0;
  return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

QDate DateOfDateTime(TDateTime value) {
  qint64 day = 0, ms = 0;
  if (!SplitValue(value, day, ms)) return QDate();
  return kEpoch.addDays(day);
}

QTime TimeOfDateTime(TDateTime value) {
  qint64 day = 0, ms = 0;
  if (!SplitValue(value, day, ms)) return QTime(0, 0);
  return QTime::fromMSecsSinceStartOfDay(int(ms));
}

TDateTime CurrentDateTime() {
  const TClock& clock = GetClock();
  // The system's clock is read as an instant, which needs no local QDateTime.
  if (typeid(clock) == typeid(TSystemClock)) return EpochMSecsToDateTime(QDateTime::currentMSecsSinceEpoch());
  return QDateTimeToDateTime(clock.Now());
}

TDateTime CurrentDate() { return std::floor(CurrentDateTime()); }

int GetCurrentMonth() { return GetClock().Now().date().month(); }

int GetCurrentYear() { return GetClock().Now().date().year(); }

int GetYear(TDateTime date) { return DateOfDateTime(date).year(); }

int GetMonthDay(TDateTime date) {
  if (date < 1) return 0;
  const QDate d = DateOfDateTime(date);
  return d.month() * 100 + d.day();
}

int GetYearMonth(TDateTime date) {
  const QDate d = DateOfDateTime(date);
  return d.year() * 100 + d.month();
}

int GetYearQuarter(TDateTime date) {
  const QDate d = DateOfDateTime(date);
  return d.year() * 100 + (d.month() - 1) / 3 + 1;
}

int GetYearWeek(TDateTime date) {
  int weekYear = 0;
  const int week = DateOfDateTime(date).weekNumber(&weekYear);
  return weekYear * 100 + week;
}

QString FormatYearMonth(int yearMonth) {
  static const char* const kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                        "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
  const QString text = QString::number(yearMonth);
  const QString year = text.left(4);
  const int month = text.mid(4).toInt();
  if (month >= 1 && month <= 12) return QLatin1String(kMonths[month - 1]) + year;
  return QString::number(month) + ' ' + year;
}

QString FormatYearQuarter(int yearQuarter) {
  const QString text = QString::number(yearQuarter);
  return 'Q' + text.mid(5) + ' ' + text.left(4);
}

QString DaysToPeriodText(int days) {
  if (days % 365 == 0) return PluralUnit(days / 365, "year");
  if (days % 30 == 0) return PluralUnit(days / 30, "month");
  if (days % 7 != 0) return PluralUnit(days, "day");
  return PluralUnit(days / 7, "week");
}

QString MinutesToPeriodText(int minutes) {
  QString text;
  if (minutes % 1440 != 0) {
    text = minutes % 60 != 0 ? QString::number(minutes) + " minutes"
                             : QString::number(minutes / 60) + " hours";
  } else {
    const int days = minutes / 1440;
    if (days % 30 == 0)
      text = QString::number(minutes / 43200) + " months";
    else if (days % 7 != 0)
      text = QString::number(days) + " days";
    else
      text = QString::number(minutes / 10080) + " weeks";
  }
  if (text == "1 days") return QStringLiteral("day");
  if (text == "1 hours") return QStringLiteral("hour");
  if (text == "1 minutes") return QStringLiteral("minute");
  return text;
}

QString ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  static const QRegularExpression kTwoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
  return format.replace(kTwoDigitYear, QStringLiteral("yyyy"));
}

QString DateToShortText(TDateTime date) { return QLocale().toString(DateOfDateTime(date), ShortDateFormat()); }

QString DateTimeToFriendlyText(bool sayToday, bool withPrepositions, TDateTime value) {
  const bool hasTime = HasTimeOfDay(value);
  const QString time = hasTime ? QLocale().toString(TimeOfDateTime(value), QLocale::ShortFormat) : QString();
  const bool prepositions = withPrepositions && hasTime;
  const QString at = prepositions ? QStringLiteral("at ") : QString();
  const QString timeFirst = hasTime ? time + ' ' : QString();
  const QDate date = DateOfDateTime(value);
  const QDate today = GetClock().Now().date();
  if (date == today) return sayToday || !hasTime ? at + timeFirst + "today" : at + time;
  if (date == today.addDays(1)) return at + timeFirst + "tomorrow";
  if (date == today.addDays(-1)) return at + timeFirst + "yesterday";
  return (prepositions ? QStringLiteral("on ") : QString()) + DateToShortText(value);
}

QString DateToIsoText(TDateTime date) {
  return DateOfDateTime(date).toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateTimeToIsoText(TDateTime value) {
  const QTime t = TimeOfDateTime(value);
  const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  return DateToIsoText(value) + QStringLiteral(" %1:%2:%3 %4")
                                    .arg(hour12, 2, 10, QChar('0'))
                                    .arg(t.minute(), 2, 10, QChar('0'))
                                    .arg(t.second(), 2, 10, QChar('0'))
                                    .arg(t.hour() < 12 ? "am" : "pm");
}

TDateTime IsoTextToDateTime(const QString& s) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
  const auto m = re.match(s);
  const auto fail = [&]() { return EError(QStringLiteral("'%1' is not a valid date and time").arg(s)); };
  if (!m.hasMatch()) throw fail();
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) throw fail();
  QTime time(0, 0);
  if (m.capturedLength(4) > 0) {
    int hour = m.captured(4).toInt();
    const QString ampm = m.captured(7).toLower();
    if (!ampm.isEmpty()) {
      if (hour < 1 || hour > 12) throw fail();
      hour = hour % 12 + (ampm == "pm" ? 12 : 0);
    }
    time = QTime(hour, m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid()) throw fail();
  }
  return EncodeDateTime(date, time);
}

TDateTime IsoTextToDateTimeDef(const QString& s, TDateTime defaultValue) {
  if (s.trimmed().isEmpty()) return defaultValue;
  try {
    return IsoTextToDateTime(s);
  } catch (const EError&) {
    return defaultValue;
  }
}

bool IsInSchedule(const QString& dayMask, TDateTime value, TDateTime startTime, TDateTime endTime) {
  const int start = TimeOfDateTime(startTime).msecsSinceStartOfDay();
  const int end = TimeOfDateTime(endTime).msecsSinceStartOfDay();
  const int t = TimeOfDateTime(value).msecsSinceStartOfDay();
  QDate day = DateOfDateTime(value);
  if (start > end) {
    if (t > end && t < start) return false;
    if (t < start) day = day.addDays(-1);  // the part of the window after midnight
  } else if (t < start || t > end) {
    return false;
  }
  if (dayMask.size() != 7) return true;
  return dayMask[day.dayOfWeek() - 1] != '0';
}

TDateTime ApplyRelativeDate(const QString& offset, TDateTime base) {
  if (offset.isEmpty()) return base;
  bool ok = false;
  const qint64 number = offset.mid(1, offset.size() - 2).toLongLong(&ok);
  if (!ok || offset.size() < 3) return base;
  const qint64 n = offset[0] == '+' ? number : -number;
  const QDateTime dt = ToPlainDateTime(base);
  if (!dt.isValid()) return base;
  switch (offset.back().toLower().unicode()) {
    case 'h': return FromPlainDateTime(dt.addSecs(n * 3600));
    case 'd': return FromPlainDateTime(dt.addDays(n));
    case 'w': return FromPlainDateTime(dt.addDays(n * 7));
    case 'm': return FromPlainDateTime(dt.addMonths(int(n)));
    case 'y': return FromPlainDateTime(dt.addYears(int(n)));
    default: return base;
  }
}

TDateTime DateOrNow(TDateTime value, TDateTime fallback) {
  if (value >= 1) return value;
  if (fallback >= 1) return fallback;
  return CurrentDateTime();
}

TDateTime DateOnlyOrNow(TDateTime value, TDateTime fallback) {
  return std::floor(DateOrNow(value, fallback));
}

QString DateTimeToStyledText(int style, int cleanup, const QString& separator, TDateTime value,
                             bool longTime) {
  const QLocale locale;
  QString timeFormat = locale.timeFormat(longTime ? QLocale::LongFormat : QLocale::ShortFormat);
  if (cleanup != 0) timeFormat = StripAmPm(timeFormat);
  const QDate date = DateOfDateTime(value);
  const QString time = locale.toString(TimeOfDateTime(value), timeFormat);
  const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
  QString text;
  switch (style) {
    case 1: text = DateToShortText(value); break;
    case 2: text = DateToShortText(value) + separator + time; break;
    case 3: text = locale.toString(date, QLocale::LongFormat); break;
    case 4: text = locale.toString(date, QLocale::LongFormat) + separator + time; break;
    case 5: text = iso; break;
    case 6:
      text = iso + separator +
             TimeOfDateTime(value).toString(longTime ? QStringLiteral("hh-mm-ss") : QStringLiteral("hh-mm"));
      break;
    case 10: text = time; break;
    case 11: text = locale.toString(date, QStringLiteral("dddd")); break;
    case 12: text = QString::number(date.day()); break;
    case 13: text = locale.toString(date, QStringLiteral("MMMM")); break;
    case 14: text = QString::number(date.month()); break;
    case 15: text = QStringLiteral("%1").arg(date.year(), 4, 10, QChar('0')); break;
    default: return QString();
  }
  if (cleanup == 1) {
    for (const char c : {':', '\\', '/'}) text.replace(QChar(c), QChar('-'));
  } else if (cleanup == 2) {
    for (const char c : {':', '\\', '/'}) text.remove(QChar(c));
  }
  return text;
}
