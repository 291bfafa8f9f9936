#pragma once

#include <QString>
#include <QStringList>

// Cells and rows of comma-separated and delimited text files. Every cell
// goes through the formula guard of CsvFormulaGuard; QuoteAll (the CSV rule
// of a comma file with more than one field) quotes every cell, otherwise a
// cell is quoted only when it holds the separator, a quote or a line break
// (RFC 4180). Quotes inside a quoted cell are doubled.

QString DelimitedTextCell(const QString& Text, QChar Separator, bool QuoteAll);
// The cells joined by Separator, without a line end.
QString DelimitedTextRow(const QStringList& Cells, QChar Separator, bool QuoteAll);
