/*
 * Reads one table of a row source in two passes: Open counts it to learn the columns, widths and
 * record count, then restarts it so that NextRecord can stream the records. The public readers
 * call Open themselves, so they may be called in any order. Both passes draw rows from
 * NextNonEmpty, which trims them, skips empty ones and keeps the caps; its totals must be zeroed
 * before each pass.
 */
#include "importexport/GridImportReader.h"

#include <algorithm>

#include "foundation/Exceptions.h"

// A row without cells counts as empty too.
bool IsEmptyRow(const QStringList& Cells) {
  return std::all_of(Cells.begin(), Cells.end(), [](const QString& c) { return c.isEmpty(); });
}

qsizetype FilledWidth(const QStringList& Cells) {
  qsizetype width = Cells.size();
  while (width > 0 && Cells[width - 1].isEmpty()) --width;
  return width;
}

void CheckTableCells(qint64 Cells) {
  if (Cells > TImportRowSource::kMaxCells)
    throw EError(QStringLiteral("The table is too large to import: it stands for more than %L1 cells.")
                     .arg(TImportRowSource::kMaxCells));
}

void CheckTableText(qint64 Characters) {
  if (Characters > TImportRowSource::kMaxText)
    throw EError(QStringLiteral("The table is too large to import: its cells stand for more than %L1 characters.")
                     .arg(TImportRowSource::kMaxText));
}

TGridImportReader::TGridImportReader(std::unique_ptr<TImportRowSource> Source, int Table, bool HasHeaderRow,
                                     bool NamesFromFirstRow)
    : fSource(std::move(Source)), fTable(Table), fHasHeaderRow(HasHeaderRow), fNamesFromFirstRow(NamesFromFirstRow) {}

bool TGridImportReader::NextNonEmpty(QStringList& Cells, int& Row) {
  while (fSource->NextRow(Cells, Row)) {
    if (Cells.size() > TImportRowSource::kMaxColumns) Cells.resize(TImportRowSource::kMaxColumns);
    while (!Cells.isEmpty() && Cells.last().isEmpty()) Cells.removeLast();
    if (Cells.isEmpty()) continue;
    // Every record is given a value for every column.
    fWidest = std::max(fWidest, Cells.size());
    // A wide row raises the cost of the rows before it as well: after 999 narrow rows, one of 1000
    // cells brings the total to 1,000,000.
    CheckTableCells(qint64(fWidest) * ++fRows);
    for (const QString& c : Cells) fText += c.size();
    CheckTableText(fText);
    return true;
  }
  return false;
}

bool TGridImportReader::Count(int Index) {
  fSource->StartTable(Index);
  fColumns.clear();
  fRecordCount = 0;
  fRows = 0;
  fWidest = 0;
  fText = 0;
  QStringList cells;
  int row = 0;
  bool header = fHasHeaderRow, first = true, any = false;
  QList<int> widths;
  QStringList names;
  while (NextNonEmpty(cells, row)) {
    any = true;
    if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
    if (first && fNamesFromFirstRow) names = cells;
    first = false;
    // The header row widens the column list but leaves the loop before the widths and the record
    // count. Names taken by fNamesFromFirstRow alone come from a row that is still counted as
    // data.
    if (header) {
      names = cells;
      header = false;
      continue;
    }
    // Widths are UTF-8 bytes, not characters, so "é" counts 2.
    for (qsizetype i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], int(cells[i].toUtf8().size()));
    ++fRecordCount;
  }
  for (qsizetype i = 0; i < widths.size(); ++i) {
    TImportColumn c;
    // Columns past the end of the naming row get an empty name.
    c.Name = names.value(i).trimmed();
    c.Size = widths[i];
    fColumns << c;
  }
  return any;
}

void TGridImportReader::Open() {
  if (fOpened) return;
  bool any = false;
  if (fTable >= 0) {
    any = Count(fTable);
  } else {
    const int tables = fSource->TableCount();
    int first = -1;
    // Each Count overwrites the columns and totals, so the loop stops while they still describe
    // the chosen table. The fallback to a table with only a header has to count it again.
    for (int t = 0; t < tables; ++t) {
      if (!Count(t)) continue;
      if (first < 0) first = t;
      if (fRecordCount > 0) {
        fTable = t;
        break;
      }
    }
    // No table with a data row: the first with any value (its header alone).
    if (fTable < 0 && first >= 0) Count(fTable = first);
    any = fTable >= 0;
  }
  // Thrown before fOpened is set, so a later call counts again instead of reading an unopened
  // table.
  if (!any) throw EError(QStringLiteral("No Data"));
  fOpened = true;
  fSource->StartTable(fTable);
  fRows = 0;
  fWidest = 0;
  fText = 0;
  fHeaderPending = fHasHeaderRow;
  fRecordIndex = -1;
}

QList<TImportColumn> TGridImportReader::Columns() {
  Open();
  return fColumns;
}

int TGridImportReader::RecordCount() {
  Open();
  return fRecordCount;
}

bool TGridImportReader::NextRecord(QStringList& Values) {
  Open();
  int row = 0;
  if (fHeaderPending) {
    fHeaderPending = false;
    if (!NextNonEmpty(Values, row)) return false;
  }
  if (!NextNonEmpty(Values, row)) return false;
  // This is the row's place in the table, with the header and skipped rows counted: after a header
  // at 0 and an empty row, the first record has index 2.
  fRecordIndex = row;
  while (Values.size() < fColumns.size()) Values << QString();
  return true;
}
