#pragma once

#include <QString>
#include <QStringList>

// The CSV cell rule of every export (RFC 4180 with a formula guard).

// A value that begins with "=", "+", "-" or "@" and is not a plain number
// gets a leading "'" so that a spreadsheet shows it instead of running it.
QString CsvFormulaGuard(const QString& Value);
// True when Value must be quoted in a file separated by Separator: it holds
// the separator, a double quote, CR or LF.
bool CsvNeedsQuotes(const QString& Value, QChar Separator);
// One CSV field (RFC 4180): always quoted, quotes inside doubled, guarded.
QString CsvField(const QString& Value);
// One cell of a file separated by Separator: guarded, and quoted only when
// it must be (see CsvNeedsQuotes).
QString CsvCell(const QString& Value, QChar Separator);
// The fields joined by ",".
QString CsvLine(const QStringList& Fields);
