/*
 * Turns a grid's rows into CSV, a workbook, an address list or an HTML table and writes the result
 * to disk. Each format builder walks the rows through ForEachRow and returns the complete bytes,
 * which WriteExport then stores. Builders that report progress can be stopped by a thrown
 * TExportAborted, which ExportGridToFile and WriteGridFile turn into false. These two also take
 * the grouping off and keep the grid in an update while the rows are read.
 */
#include "gui/controls/GridExport.h"

#include <QRegularExpression>

#include <functional>
#include <memory>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/GridDataSet.h"
#include "foundation/Hourglass.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/RecordSourceModel.h"
#include "importexport/export/writers/WorkbookWriter.h"
#include "platform/AtomicFile.h"

namespace {

// Thrown when the user cancels an export from the progress display.
struct TExportAborted {};

// Calls Visit for every row of the grid with its node. Over a data set the
// rows run through the data set from its first record (the current record
// follows and is put back afterwards), so paged grids export every record;
// otherwise through the grid's data rows in view order.
void ForEachRow(TXDataGrid* Grid, const std::function<void(const QModelIndex& Node)>& Visit) {
  if (TGridDataSet* ds = Grid->DataSet()) {
    // This model exists only for the walk and supplies the nodes, so Visit must not keep a node
    // after it returns.
    TRecordSourceModel all(ds);
    const int saved = ds->RecNo();
    try {
      for (int i = 0; i < all.rowCount(); ++i) {
        // The data set moves before Visit runs, so code that reads the current record sees the
        // same row as the node.
        ds->SetRecNo(i);
        Visit(all.index(i, 0));
      }
    } catch (...) {
      // A cancel thrown from within Visit comes through here too, so the user's current record is
      // put back before the exception travels on.
      ds->SetRecNo(saved);
      throw;
    }
    ds->SetRecNo(saved);
    return;
  }
  // A node with children is passed over but still stepped through, so the rows below it are
  // reached and only leaf rows are exported.
  for (QModelIndex node = Grid->FirstNode(); node.isValid(); node = Grid->indexBelow(node))
    if (!Grid->model()->hasChildren(node)) Visit(node);
}

// Gives the progress display its maximum. Without a data set this costs a full extra walk over the
// grid, counted by the same rule as the export itself.
int RowCountOf(TXDataGrid* Grid) {
  if (TGridDataSet* ds = Grid->DataSet()) return ds->RecordCount();
  int n = 0;
  ForEachRow(Grid, [&](const QModelIndex&) { ++n; });
  return n;
}

// Position is 0 for the header and then runs from 1 to Max. The hook returning false means cancel,
// which leaves the builder as an exception; with no hook set, an export cannot be cancelled.
void ReportProgress(const QString& What, int Max, int Position) {
  const auto& show = GridServices().ShowProgress;
  if (show && !show("Exporting to File", QString("Exporting record to file: %1").arg(What), true, Max, Position))
    throw TExportAborted{};
}

std::vector<TGridColumn*> CaptionedColumns(TXDataGrid* Grid) {
  std::vector<TGridColumn*> result;
  for (TGridColumn* c : Grid->ColumnsInOrder())
    if (!c->Caption.isEmpty()) result.push_back(c);
  return result;
}

// The Wanted filter is asked only about columns that have a caption, so it can drop columns but
// never bring in an uncaptioned one. The order is that of ColumnsInOrder.
std::vector<TGridColumn*> WantedColumns(TXDataGrid* Grid, const TGridFileColumns& Columns) {
  std::vector<TGridColumn*> result;
  for (TGridColumn* c : CaptionedColumns(Grid))
    if (!Columns.Wanted || Columns.Wanted(*c)) result.push_back(c);
  return result;
}

QString CaptionOf(const TGridColumn& Column, const TGridFileColumns& Columns) {
  return Columns.Caption ? Columns.Caption(Column) : Column.Caption;
}

// The hook receives the finished display text and replaces it entirely; returning its Text
// argument leaves the cell unchanged.
QString CellTextOf(TGridColumn& Column, const QModelIndex& Node, const TGridFileColumns& Columns) {
  const QString text = Column.DisplayText(Node);
  return Columns.CellText ? Columns.CellText(Column, Node, text) : text;
}

// The general layout uses the wanted columns and the Columns hooks. The summary layout ignores
// both and takes its fields from the separate column arguments, where a null column is left out.
QByteArray CsvFile(TXDataGrid* Grid, TGridColumn* EmailColumn, bool SummaryLayout, TGridColumn* ValueColumn,
                   TGridColumn* DateColumn, const TGridFileColumns& Columns = {}) {
  const int rows = RowCountOf(Grid);
  const std::vector<TGridColumn*> columns = WantedColumns(Grid, Columns);
  QStringList header;
  if (SummaryLayout) {
    for (TGridColumn* c : {DateColumn, EmailColumn, ValueColumn})
      if (c) header << c->Caption;
  } else {
    for (TGridColumn* c : columns) header << CaptionOf(*c, Columns);
  }
  ReportProgress("Header", rows, 0);
  QStringList lines{CsvLine(header)};
  int row = 0;
  ForEachRow(Grid, [&](const QModelIndex& node) {
    ++row;
    ReportProgress(QString("Record %1").arg(row), rows, row);
    QStringList fields;
    if (SummaryLayout) {
      if (DateColumn) fields << DateTimeToText(GetNodeDateTime(node, DateColumn->ModelColumn, 0));
      if (EmailColumn) fields << EmailColumn->DisplayText(node);
      const auto& history = GridServices().CurrentHistoryItemText;
      fields << (history ? history() : QString());
      if (ValueColumn) fields << ValueColumn->DisplayText(node);
    } else {
      for (TGridColumn* c : columns) fields << CellTextOf(*c, node, Columns);
    }
    lines << CsvLine(fields);
  });
  // The final line is ended as well, so even a grid without rows gives a header line with its line
  // break.
  return (lines.join("\r\n") + "\r\n").toUtf8();
}

// EmailColumn must not be null, whereas a null NameColumn simply gives bare addresses even with
// WithNames set.
QByteArray ListFile(TXDataGrid* Grid, TGridColumn* EmailColumn, TGridColumn* NameColumn, bool WithNames) {
  const int rows = RowCountOf(Grid);
  QStringList lines;
  int row = 0;
  ForEachRow(Grid, [&](const QModelIndex& node) {
    ++row;
    ReportProgress(QString("Record %1").arg(row), rows, row);
    const QString email = EmailColumn->DisplayText(node);
    const QString line = NameColumn && WithNames ? CombineNameAndEmail(email, NameColumn->DisplayText(node)) : email;
    // Rows with nothing to list leave no blank line, yet they have already counted in the
    // progress. If no row yields a line, the file is empty.
    if (!line.isEmpty()) lines << line;
  });
  return lines.isEmpty() ? QByteArray() : (lines.join('\n') + '\n').toUtf8();
}

QByteArray HtmlFile(TXDataGrid* Grid, const TGridFileColumns& Columns = {}) {
  const std::vector<TGridColumn*> columns = WantedColumns(Grid, Columns);
  QString html = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"></head>\n<body>\n<table border=\"1\">\n<tr>";
  // Captions and cell texts are escaped, so a value such as "a<b" shows as text and does not break
  // the table.
  for (TGridColumn* c : columns) html += "<th>" + EscapeHtmlText(CaptionOf(*c, Columns)) + "</th>";
  html += "</tr>\n";
  ForEachRow(Grid, [&](const QModelIndex& node) {
    html += "<tr>";
    for (TGridColumn* c : columns) html += "<td>" + EscapeHtmlText(CellTextOf(*c, node, Columns)) + "</td>";
    html += "</tr>\n";
  });
  html += "</table>\n</body>\n</html>\n";
  return html.toUtf8();
}

// Typed cells for workbooks: a plain decimal number is a number, every
// other text a string cell (never a formula).
TExportCell WorkbookCell(const QString& Value) {
  // "-12.5" becomes a number, while "1,234", "1e5" and "+7" stay text. The limit of 15 digits
  // before the point keeps long identifiers as text, since a double cannot hold every longer
  // integer exactly.
  static const QRegularExpression number("^-?[0-9]{1,15}(\\.[0-9]+)?$");
  // The original text goes along with the number, so the cell is given "1.50" as well as the value
  // 1.5.
  if (number.match(Value).hasMatch()) return TExportCell::OfNumber(Value.toDouble(), Value);
  return TExportCell::OfText(Value);
}

// The rows as a workbook of the export module's writers.
QByteArray WorkbookFile(TXDataGrid* Grid, TWorkbookFormat Format, const QString& Title, const TGridFileColumns& Columns) {
  const std::vector<TGridColumn*> columns = WantedColumns(Grid, Columns);
  const int rows = RowCountOf(Grid);
  // A sheet name holds none of the characters workbooks refuse there.
  static const QRegularExpression refused(QStringLiteral("[\\[\\]:*?/\\\\]"));
  QString sheet = Title;
  // "Sales: 2024/25" becomes "Sales 202425". A title that is empty, blank or made only of refused
  // characters falls back on "Export" below.
  sheet.remove(refused);
  std::unique_ptr<TWorkbookWriter> writer =
      CreateWorkbookWriter(Format, sheet.trimmed().isEmpty() ? QStringLiteral("Export") : sheet.trimmed(), QString());
  QStringList headings;
  for (TGridColumn* c : columns) headings << CaptionOf(*c, Columns);
  writer->AddHeadingRow(headings);
  ReportProgress("Header", rows, 0);
  int row = 0;
  ForEachRow(Grid, [&](const QModelIndex& node) {
    ++row;
    ReportProgress(QString("Record %1").arg(row), rows, row);
    TExportRow cells;
    for (TGridColumn* c : columns) cells << WorkbookCell(CellTextOf(*c, node, Columns));
    writer->AddRow(cells);
  });
  return writer->Finish();
}

// Data is built completely before this is called, so a cancel or an error while reading the rows
// never touches an existing file. A failed write becomes an EError for the caller to show or pass
// on.
void WriteExport(const QString& FileName, const QByteArray& Data) {
  if (!WriteFileAtomically(FileName, Data, false)) throw EError(QString("Cannot write the file %1").arg(FileName));
}

}  // namespace

TSaveDialog& ExportGridDialog() {
  static TSaveDialog dialog;
  return dialog;
}

bool ExportGrid(TXDataGrid* Grid, TGridColumn* EmailColumn, TGridColumn* NameColumn, bool SummaryLayout,
                TGridColumn* ValueColumn, TGridColumn* DateColumn) {
  if (!Grid) return false;
  TSaveDialog& dlg = ExportGridDialog();
  // The order of the entries matters because the dialog's filter index is passed on: with an
  // e-mail column, entry 4 is "Email List Only", which ExportGridToFile tests by that number.
  // Without one, entry 3 is HTML and the list formats are not offered.
  dlg.Filter = EmailColumn ? "Comma Separated Text File (*.csv)|*.csv|Microsoft Excel 2003 Spreadsheet (*.xls)|*.xls|"
                             "Name and Email List (*.txt)|*.txt|Email List Only (*.txt)|*.txt|HTML File (*.html)|*.html"
                           : "Comma Separated Text File (*.csv)|*.csv|Microsoft Excel 2003 Spreadsheet (*.xls)|*.xls|"
                             "HTML File (*.html)|*.html";
  dlg.FileName = "Export.csv";
  dlg.DefaultExt = "csv";
  // Cancelling the dialog and declining to overwrite both end here, before the grid is touched.
  if (!dlg.Execute() || !ConfirmOverwrite(dlg.FileName)) return false;
  return ExportGridToFile(Grid, dlg.FileName, dlg.FilterIndex, EmailColumn, NameColumn, SummaryLayout, ValueColumn,
                          DateColumn);
}

bool ExportGridToFile(TXDataGrid* Grid, const QString& FileName, int FilterIndex, TGridColumn* EmailColumn,
                      TGridColumn* NameColumn, bool SummaryLayout, TGridColumn* ValueColumn,
                      TGridColumn* DateColumn) {
  if (!Grid) return false;
  const TGridServices& services = GridServices();
  bool result = false;
  const THourglass wait = ShowHourglass();
  Grid->BeginUpdate();
  const std::vector<TGridColumn*> groups = Grid->GroupColumns();
  TGridColumn* firstGroup = groups.empty() ? nullptr : groups.front();
  // Ungrouping comes before any builder runs, so the walk meets no group rows.
  if (firstGroup) GridUngroupAll(Grid);
  try {
    // The extension decides the format, not the chosen filter. An unlisted extension gives CSV
    // without an e-mail column and an address list with one, and FilterIndex matters only for that
    // list.
    if (IsFileExt(FileName, ".xls"))
      WriteExport(FileName, WorkbookFile(Grid, TWorkbookFormat::Xls, QString(), {}));
    else if (IsFileExt(FileName, ".xlsx"))
      WriteExport(FileName, WorkbookFile(Grid, TWorkbookFormat::Xlsx, QString(), {}));
    else if (IsFileExt(FileName, ".htm") || IsFileExt(FileName, ".html"))
      WriteExport(FileName, HtmlFile(Grid));
    else if (IsFileExt(FileName, ".csv") || !EmailColumn)
      WriteExport(FileName, CsvFile(Grid, EmailColumn, SummaryLayout, ValueColumn, DateColumn));
    else
      WriteExport(FileName, ListFile(Grid, EmailColumn, NameColumn, FilterIndex != 4));
    result = true;
  } catch (const TExportAborted&) {
    result = false;
  } catch (const std::exception& e) {
    if (services.ShowProgressError) services.ShowProgressError();
    ShowUserMessage(TMessageKind::Warning, "An error was encountered saving your file:\r\n\r\n" + ExceptionMessage(e));
  }
  if (firstGroup) firstGroup->GroupIndex = 0;
  // Both handlers fall through to this point, so the update ends and the progress display closes
  // after a success, a cancel or a reported error alike.
  Grid->EndUpdate();
  if (services.HideProgress) services.HideProgress();
  return result;
}

bool WriteGridFile(TXDataGrid* Grid, const QString& FileName, const TGridFileOptions& Options) {
  if (!Grid) return false;
  Grid->BeginUpdate();
  const std::vector<TGridColumn*> groups = Grid->GroupColumns();
  TGridColumn* firstGroup = groups.empty() ? nullptr : groups.front();
  if (firstGroup) GridUngroupAll(Grid);
  // Undoes the changes to the grid in its destructor, because an EError leaves this function
  // uncaught; a plain return, a cancel and an exception all pass through it.
  struct TRestore {
    TXDataGrid* Grid;
    TGridColumn* Group;
    ~TRestore() {
      if (Group) Group->GroupIndex = 0;
      Grid->EndUpdate();
    }
  } restore{Grid, firstGroup};
  try {
    if (IsFileExt(FileName, ".xls") || IsFileExt(FileName, ".xlsx"))
      WriteExport(FileName, WorkbookFile(Grid, IsFileExt(FileName, ".xls") ? TWorkbookFormat::Xls : TWorkbookFormat::Xlsx,
                                         Options.Title, Options.Columns));
    else if (IsFileExt(FileName, ".htm") || IsFileExt(FileName, ".html"))
      WriteExport(FileName, HtmlFile(Grid, Options.Columns));
    else if (IsFileExt(FileName, ".txt") && Options.EmailColumn)
      WriteExport(FileName, ListFile(Grid, Options.EmailColumn, Options.NameColumn, !Options.EmailOnly));
    else
      WriteExport(FileName, CsvFile(Grid, nullptr, false, nullptr, nullptr, Options.Columns));
  } catch (const TExportAborted&) {
    return false;
  }
  return true;
}

// Calls the HTML builder directly. That builder reports no progress, so no cancel can arise here,
// and a null grid writes nothing.
void SaveGridAsHtml(TXDataGrid* Grid, const QString& FileName) {
  if (Grid) WriteExport(FileName, HtmlFile(Grid));
}
