/*
 * Prints, saves and copies the rows of a data grid. Printing and saving both ask the user first,
 * then fill a TGridFileOptions and leave the writing to WriteGridFile; printing writes to a
 * temporary workbook and passes that to PrintExcelFile. Exceptions from the work end in
 * ShowFailure, and TProgressHidden takes the progress window down on the way out. The GridServices
 * hooks may be unset, so they are tested before use.
 */
#include "gui/importexport/GridOfficeRoutines.h"

#include <QItemSelectionModel>

#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/GridServices.h"
#include "gui/importexport/PrintExcelFile.h"
#include "gui/importexport/dlgSimplePrint.h"
#include "importexport/print/GridSaveFilters.h"
#include "importexport/print/PrintWorkbookFile.h"

namespace {

constexpr int kGridPrintColumnWidth = 70;

// Hides the progress window however a routine ends.
struct TProgressHidden {
  ~TProgressHidden() {
    if (GridServices().HideProgress) GridServices().HideProgress();
  }
};

// The progress window is switched to its error state before the message appears.
void ShowFailure(const QString& Text, const std::exception& E) {
  if (GridServices().ShowProgressError) GridServices().ShowProgressError();
  ShowUserMessage(TMessageKind::Warning, Text + ExceptionMessage(E));
}

}  // namespace

bool PrintGridViaExcel(TXDataGrid* Grid, const QString& Heading, const TGridOutputOptions& Options) {
  if (!Grid) return false;
  QString heading = Heading, printer;
  bool gridlines = true, portrait = false;
  int copies = 1;
  if (!ExecuteSimplePrint(heading, printer, gridlines, copies, portrait, Options.Parent, Options.Printers,
                          Options.SettingsIniFile))
    return false;
  // Declared after the dialog, so cancelling does not touch the progress window, and outside the
  // try, so the window is still there when ShowFailure marks the error.
  const TProgressHidden hidden;
  try {
    // Lives inside the try: the workbook object and the hourglass are both gone before the catch
    // block shows its message.
    const TPrintWorkbookFile workbook;
    const THourglass wait = ShowHourglass();
    TGridFileOptions file;
    file.Title = heading;
    file.Columns = Options.Columns;
    if (!WriteGridFile(Grid, workbook.FileName(), file)) return false;
    PrintExcelFile(workbook.FileName(), heading, printer, kGridPrintColumnWidth, true, true, gridlines, copies, portrait,
                   Options.Printers);
    return true;
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("An error was encountered printing your grid:\r\n\r\n"), e);
    return false;
  }
}

bool SaveGridToFile(TXDataGrid* Grid, const QString& FileStem, const TGridOutputOptions& Options) {
  if (!Grid) return false;
  const bool hasEmail = Options.EmailColumn != nullptr;
  TSaveDialog& dialog = ExportGridDialog();
  dialog.Filter = GridSaveFilter(hasEmail);
  // Filter entries are "caption|pattern" pairs and the index counts from 1: two entries have three
  // bars, and 3 / 2 + 1 = 2. An index left from a longer filter, such as one with the address
  // lists, goes back to 1.
  if (dialog.FilterIndex < 1 || dialog.FilterIndex > dialog.Filter.count(u'|') / 2 + 1) dialog.FilterIndex = 1;
  // Needs the corrected index, as the extension is taken from that filter entry.
  dialog.FileName = FileStem + GetSelectedFilterExt(dialog.Filter, dialog.FilterIndex);
  if (!RunSaveDialog(dialog) || !ConfirmOverwrite(dialog.FileName)) return false;
  const TProgressHidden hidden;
  try {
    const THourglass wait = ShowHourglass();
    TGridFileOptions file;
    file.Title = FileStem;
    file.Columns = Options.Columns;
    // The index means an entry of the filter set above, so hasEmail must be the same value in both
    // calls.
    switch (GridSaveContent(dialog.FileName, dialog.FilterIndex, hasEmail)) {
      case TGridSaveContent::AllColumns: break;
      case TGridSaveContent::EmailOnly:
        file.EmailColumn = Options.EmailColumn;
        file.EmailOnly = true;
        break;
      case TGridSaveContent::EmailAndName:
        file.EmailColumn = Options.EmailColumn;
        file.NameColumn = Options.NameColumn;
        break;
    }
    return WriteGridFile(Grid, dialog.FileName, file);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("An error was encountered saving your file:\r\n\r\n"), e);
    return false;
  }
}

void CopyGridAddressesToClipboard(TXDataGrid* Grid, TGridColumn* AddressColumn, TGridColumn* SecondColumn,
                                  bool WithValue) {
  if (!Grid || !AddressColumn || !Grid->selectionModel()) return;
  const TProgressHidden hidden;
  QList<QModelIndex> rows;
  // Group rows are left out first, so that the progress total counts only the rows to be copied.
  for (const QModelIndex& node : Grid->selectionModel()->selectedRows(0))
    if (!Grid->IsGroupRow(node)) rows << node;
  QStringList lines;
  Grid->BeginUpdate();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString address = AddressColumn->DisplayText(rows[i]);
    const auto& progress = GridServices().ShowProgress;
    // A false answer cancels before the current row is added. The break still reaches EndUpdate,
    // which must match BeginUpdate.
    if (progress && !progress(QStringLiteral("Copying Addresses"),
                              QStringLiteral("Copying address to clipboard: %1").arg(address), true, int(rows.size()),
                              int(i + 1)))
      break;
    QString line = address;
    // Without a SecondColumn, WithValue has no effect and the line is the address alone.
    if (SecondColumn && WithValue) line = address + QStringLiteral(": ") + SecondColumn->DisplayText(rows[i]);
    else if (SecondColumn) line = CombineNameAndEmail(address, SecondColumn->DisplayText(rows[i]));
    if (!line.isEmpty()) lines << line;
  }
  Grid->EndUpdate();
  SetClipboardText(lines.join(u'\n'));
}
