#include "foundation/NumberRoutines.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

QString IntToStrSep(qint64 N) {
  QLocale loc;
  loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
  return loc.toString(N);
}

QString IntToStrSigned(qint64 N) { return N >= 0 ? u'+' + IntToStrSep(N) : IntToStrSep(N); }

QString FloatToStrFixed(int Decimals, bool TrimZeros, double Value) {
  QLocale loc;
  loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
  QString r = loc.toString(Value, 'f', Decimals < 0 ? 0 : Decimals);
  if (TrimZeros && r.contains(u'.'))
    while (r.endsWith(u'0')) r.chop(1);
  if (r.endsWith(u'.')) r.chop(1);
  return r;
}

qint64 RoundHalfEven(double X) {
  if (std::isnan(X)) return 0;
  const double r = std::nearbyint(X);  // the default rounding mode: halves to even
  if (r >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(r);
}

qint64 PercentOf(double Value, double Percent) { return RoundHalfEven(Value * Percent / 100.0); }

int CalcPercent(qint64 Part, qint64 Total, bool AvoidExtremes) {
  if (Total == 0) return 0;
  qint64 r = RoundHalfEven(double(Part) / double(Total) * 100.0);
  if (AvoidExtremes) {
    if (r == 100 && Part < Total) r = 99;
    if (r == 0 && Part > 0) r = 1;
  }
  return static_cast<int>(std::clamp<qint64>(r, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
}

qint64 RoundUp(double X) { return RoundHalfEven(std::ceil(X)); }

int EnsureRangeInt(int Value, int Min, int Max) {
  if (Value > Max) return Max;
  return Value > Min ? Value : Min;
}

bool IsIntegerText(const QString& S) {
  bool ok = false;
  S.toInt(&ok);
  return ok;
}

int StrToIntDefault(const QString& S, int Default) {
  bool ok = false;
  const int v = S.toInt(&ok);
  return ok ? v : Default;
}

double StrToFloatDefault(const QString& S, double Default) {
  bool ok = false;
  const double v = QLocale().toDouble(S.trimmed(), &ok);
  return ok ? v : Default;
}
