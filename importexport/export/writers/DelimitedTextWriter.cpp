#include "importexport/export/writers/DelimitedTextWriter.h"

#include "foundation/CsvField.h"

QString DelimitedTextCell(const QString& Text, QChar Separator, bool QuoteAll) {
  if (QuoteAll) return CsvField(Text);
  const QString guarded = CsvFormulaGuard(Text);
  if (!CsvNeedsQuotes(guarded, Separator)) return guarded;
  return CsvField(Text);
}

QString DelimitedTextRow(const QStringList& Cells, QChar Separator, bool QuoteAll) {
  QString row;
  for (qsizetype i = 0; i < Cells.size(); ++i) {
    if (i > 0) row += Separator;
    row += DelimitedTextCell(Cells[i], Separator, QuoteAll);
  }
  return row;
}
