#include "messages/PersonalizationDates.h"

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/TextRoutines.h"
#include "foundation/TrimRoutines.h"
#include "messages/DateFormatText.h"
#include "messages/PersonalizationFields.h"

namespace {

// Date code constants: each part stays within two hexadecimal digits for
// every date from year 0 to 9999.
constexpr int kCheckModulus = 251;
constexpr int kYearFactor = 2, kYearAddend = 7;
constexpr int kMonthFactor = 13, kMonthAddend = 5;
constexpr int kDayFactor = 7, kDayAddend = 11;

QString Hex2(int Value) { return QStringLiteral("%1").arg(Value, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

QString ExtractDateOffset(const QString& Placeholder) {
  int kind = 0;
  if (!GetDatePlaceholderKind(Placeholder, kind) && !IsDateValueField(Placeholder) && !IsTodayText(Placeholder))
    return QString();
  return DateOffsetOf(Placeholder);
}

QString RemoveDateOffset(const QString& Placeholder) {
  const QString offset = ExtractDateOffset(Placeholder);
  return offset.isEmpty() ? Placeholder : DeleteText(Placeholder, offset);
}

QString FormatPersonalizationDate(const QString& Format, const QString& CurrentYearText, const QString& Offset,
                                  TDateTime Value) {
  TDateTime date = Value >= 1 ? Value : CurrentDateTime();
  if (Value >= 0) date = ApplyRelativeDate(Offset, date);
  const QString standard = DateTimeToText(date);
  if (Value < 0 || Format.isEmpty()) return standard;
  QString format = Format;
  if (!CurrentYearText.isEmpty() && GetYear(date) == GetCurrentYear()) {
    const QString year = CurrentYearText == u'-' ? QString() : u'"' + CurrentYearText + u'"';
    const QString yearPart = AsciiIndexOf(format, QStringLiteral("yyyy")) >= 0 ? QStringLiteral("yyyy") : QStringLiteral("yy");
    format = AsciiReplaceAll(format, yearPart, year);
  }
  const QString text = FormatDateTimeText(format, date);
  return text.isEmpty() && !format.isEmpty() ? standard : TrimStr(text);
}

QString MakeDateCode(const QString& Offset, TDateTime Value) {
  const TDateTime date = ApplyRelativeDate(Offset, Value >= 1 ? Value : CurrentDateTime());
  const QDate d = DateOfDateTime(date);
  const int year = d.year(), month = d.month(), day = d.day();
  const QString code = Hex2((year + month + day) % kCheckModulus) + Hex2((year % 100) * kYearFactor + kYearAddend) +
                       Hex2(month * kMonthFactor + kMonthAddend) + Hex2(day * kDayFactor + kDayAddend);
  if (code.size() != 8) throw EError(QStringLiteral("Unexpected date code: ") + code);
  return code;
}
