/*
 * Builds one delimited line by sending each cell through the single-cell function; separators go
 * only between cells, so an empty list gives an empty string.
 */
#include "importexport/export/writers/DelimitedTextWriter.h"

#include "foundation/CsvField.h"

QString DelimitedTextCell(const QString& Text, QChar Separator, bool QuoteAll) {
  return QuoteAll ? CsvField(Text) : CsvCell(Text, Separator);
}

QString DelimitedTextRow(const QStringList& Cells, QChar Separator, bool QuoteAll) {
  QString row;
  for (qsizetype i = 0; i < Cells.size(); ++i) {
    if (i > 0) row += Separator;
    row += DelimitedTextCell(Cells[i], Separator, QuoteAll);
  }
  return row;
}
