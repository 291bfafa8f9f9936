#include "foundation/CsvField.h"

#include <QRegularExpression>

QString CsvFormulaGuard(const QString& Value) {
  static const QRegularExpression plainNumber("^[+-]?[0-9]+([.,][0-9]+)?$");
  if (!Value.isEmpty() && QStringLiteral("=+-@").contains(Value.front()) && !plainNumber.match(Value).hasMatch())
    return u'\'' + Value;
  return Value;
}

bool CsvNeedsQuotes(const QString& Value, QChar Separator) {
  for (const QChar c : Value)
    if (c == Separator || c == u'"' || c == u'\r' || c == u'\n') return true;
  return false;
}

QString CsvField(const QString& Value) {
  QString v = CsvFormulaGuard(Value);
  v.replace(u'"', QLatin1String("\"\""));
  return u'"' + v + u'"';
}

QString CsvCell(const QString& Value, QChar Separator) {
  const QString guarded = CsvFormulaGuard(Value);
  return CsvNeedsQuotes(guarded, Separator) ? CsvField(Value) : guarded;
}

QString CsvLine(const QStringList& Fields) {
  QStringList quoted;
  quoted.reserve(Fields.size());
  for (const QString& f : Fields) quoted << CsvField(f);
  return quoted.join(u',');
}
