/*
 * Connects grid printing, grid saving and the member print dialog to the main window. The
 * statistics view and the address grids end in the same two grid routines and differ only in the
 * options built for them here. The printers for the statistics grids are one shared value that can
 * be replaced at run time. The installed handlers watch the window through a QPointer, which turns
 * null once the window is destroyed.
 */
#include "mainwindow/OfficeProgramServices.h"

#include <QPointer>

#include "foundation/SettingsFolder.h"
#include "gui/controls/DataGrid.h"
#include "gui/importexport/GridOfficeRoutines.h"
#include "gui/importexport/dlgPrint.h"
#include "importexport/DocumentConversionServices.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberExportProgramServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "memberdb/dmML.h"

namespace {

// The static inside the function is set up at first use, with the system's printers. Callers get a
// reference, so SetStatisticsGridPrinters can assign through it.
TPrinterAccess& StatisticsGridPrinters() {
  static TPrinterAccess printers = SystemPrinters();
  return printers;
}

// The statistics view's callbacks as the grid file's column choice.
TGridOutputOptions StatisticsGridOptions(const TStatsGridCallbacks& Callbacks, QWidget* Parent) {
  TGridOutputOptions options;
  options.Parent = Parent;
  options.Printers = StatisticsGridPrinters();
  // Calling an empty std::function throws, so a wrapper is set only for a callback that exists.
  // The wrapper keeps its own copy and does not depend on how long Callbacks lives.
  if (Callbacks.ColumnWanted)
    options.Columns.Wanted = [c = Callbacks.ColumnWanted](const TGridColumn& Column) {
      return c(Column.Name, Column.FieldName);
    };
  if (Callbacks.Caption)
    options.Columns.Caption = [c = Callbacks.Caption](const TGridColumn& Column) {
      return c(Column.Name, Column.FieldName, Column.Caption);
    };
  // The argument order changes here: the grid routine passes node then text, the callback expects
  // text then node.
  if (Callbacks.CellText)
    options.Columns.CellText = [c = Callbacks.CellText](const TGridColumn& Column, const QModelIndex& Node,
                                                         const QString& Text) {
      return c(Column.Name, Column.FieldName, Text, Node);
    };
  return options;
}

// Grid must not be null; both callers test it first.
TGridOutputOptions AddressGridOptions(TXDataGrid* Grid) {
  TGridOutputOptions options;
  options.EmailColumn = Grid->ColumnByName(QStringLiteral("colEmail"));
  options.NameColumn = Grid->ColumnByName(QStringLiteral("colName"));
  options.Parent = Grid->window();
  return options;
}

}  // namespace

void SetStatisticsGridPrinters(const TPrinterAccess& Printers) {
  // An access without an Open function counts as empty and brings the system's printers back.
  StatisticsGridPrinters() = Printers.Open ? Printers : SystemPrinters();
}

void SaveAddressGrid(TXDataGrid* Grid, const QString& FileStem) {
  if (Grid) SaveGridToFile(Grid, FileStem, AddressGridOptions(Grid));
}

void PrintAddressGrid(TXDataGrid* Grid, const QString& Heading) {
  if (Grid) PrintGridViaExcel(Grid, Heading, AddressGridOptions(Grid));
}

void InstallOfficeProgramServices(Tfrmmain& Window) {
  InstallDocumentConversionServices();
  QPointer<Tfrmmain> window(&Window);
  // The printers and columns are put together at each call, so a later change of printers takes
  // effect at the next print.
  SetPrintGridViaExcelHook([window](TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
    if (Grid) PrintGridViaExcel(Grid, Title, StatisticsGridOptions(Callbacks, window));
  });
  SetSaveGridToFileHook([window](TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
    if (Grid) SaveGridToFile(Grid, Title, StatisticsGridOptions(Callbacks, window));
  });
  Window.ActionList().SetHandler(QStringLiteral("actPrintDB"), [window] {
    // Without the window, the data module or an open database the command does nothing.
    if (!window || !dmML() || !dmML()->DatabaseOpen()) return;
    TdmML* db = dmML()->MemberDatabase();
    TPrintDialogContext context;
    context.Mode = window->GetCurrentMode();
    // The row count is the one the action state holds at this moment; the IDs themselves are
    // collected only when the dialog asks for them.
    context.SelectedRows = window->ActionState().Rows;
    context.SettingsIniFile = GetSettingsIniFilename();
    // The window is tested again because this runs later, from inside the dialog. False means that
    // no IDs were collected.
    context.CollectSelectedIDs = [window](QList<int>& IDs) {
      return window && CollectSelectedMemberIDs(*window, QStringLiteral("Print"), IDs);
    };
    context.Export = [window, db](const TExportDataParams& Params) {
      return window && RunMemberExport(*window, *db, Params);
    };
    // Goes with AfterDialogDisplay below; the two enclose the dialog.
    window->newformpreparation();
    ShowPrintMailingList(context, window);
    window->AfterDialogDisplay(true, false);
  });
}
