/*
 * Sends what the current page shows to a printer, a file or the clipboard, and makes the PDF group
 * reports. The grid commands handle the group cloud first, as it has no grid, and otherwise pass
 * the current grid on, with GridCallbacks choosing columns, captions and cell text. Charts carry
 * no title on screen, so printing and saving take it from the titleText property.
 * CreateGroupReport settles the title and target file, has the report written and then opens or
 * mails it as Kind asks.
 */
#include "mainwindow/statistics/fraStatistics.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/GridExport.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/memberdb/StatsCharts.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "memberdb/dmML.h"

// Printing, export and copying of the view's charts, grids and group cloud,
// its menu, and the PDF group reports.

void TfraStatistics::PrintCurrentChart() {
  HighlightGroupSlice(QString());
  if (QChartView* view = GetCurrentChart())
    ShowChartPrintPreview(this, *view, true, view->chart()->property("titleText").toString());
}

// Page and time scale are copied into the callbacks, so an export keeps the values it began with.
// The group list's cell callback holds this instead, so the view must outlive it.
TStatsGridCallbacks TfraStatistics::GridCallbacks() const {
  const int page = GetCurrentPage(), scale = fSettings.Flags.TimeScale;
  TStatsGridCallbacks c;
  if (page == spGroups) {
    // The group list writes its fixed field set, the Send... choices as words.
    c.ColumnWanted = [](const QString&, const QString& Field) { return GroupExportFields().contains(Field); };
    c.Caption = [](const QString&, const QString&, const QString& GridCaption) { return GridCaption; };
    c.CellText = [this](const QString& Column, const QString& Field, const QString& Text, const QModelIndex& Node) {
      return GroupExportText(Column, Field, Text, Node);
    };
    return c;
  }
  c.ColumnWanted = [page, scale](const QString& Column, const QString& Field) {
    return StatsExportColumnWanted(page, scale, Column, Field);
  };
  c.Caption = [page, scale](const QString& Column, const QString& Field, const QString& GridCaption) {
    return StatsExportCaption(page, scale, Column, Field, GridCaption);
  };
  c.CellText = [](const QString& Column, const QString& Field, const QString& Text, const QModelIndex&) {
    return StatsExportCellText(Column, Field, Text);
  };
  return c;
}

QString TfraStatistics::GridTitle() const {
  switch (GetCurrentPage()) {
    case spGroups: return QStringLiteral("Groups");
    case spActivity: return QStringLiteral("Group Activity");
    // Also the answer for pages without a grid; the callers have made sure that there is one
    // before they ask for a title.
    default: return QStringLiteral("Sending Activity");
  }
}

void TfraStatistics::PrintCurrentGrid() {
  const int page = GetCurrentPage();
  if (page == spGroupCloud) {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) webGroupCloud->document()->print(&printer);
    return;
  }
  TXDataGrid* grid = GetCurrentGrid();
  if (!grid) return;
  // The older way gets the bare grid: the title, column choice and captions from GridCallbacks
  // apply only to the other branch.
  if (fSettings.UseOlderExcelExport) PrintGridAsHtml(this, grid);
  else
    PrintGridViaExcel(grid, GridTitle(), GridCallbacks());
}

void TfraStatistics::ExportCurrentGrid() {
  const int page = GetCurrentPage();
  if (page == spGroupCloud) {
    const QString name = SelectFileToSave(QStringLiteral("Save Group Cloud"), QStringLiteral("HTML File (*.html)|*.html"),
                                          true, QString(), QStringLiteral("GroupCloud.html"), QString());
    // An empty name means that the dialog was cancelled.
    if (!name.isEmpty()) SaveGroupCloudTo(name);
    return;
  }
  TXDataGrid* grid = GetCurrentGrid();
  if (!grid) return;
  if (fSettings.UseOlderExcelExport) ExportGrid(grid, nullptr, nullptr, false, nullptr, nullptr);
  else SaveGridToFile(grid, GridTitle(), GridCallbacks());
}

namespace {

// Writes Bytes to FileName through a temporary file in its folder; raises
// "Unable to save to ..." and leaves nothing behind when that fails.
void WriteWhole(const QString& FileName, const QByteArray& Bytes) {
  QSaveFile file(FileName);
  // The order matters: commit replaces the target only after all bytes are written. If an earlier
  // step fails, commit is not reached and an existing file keeps its old content.
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
    throw EError(QStringLiteral("Unable to save to ") + FileName);
}

}  // namespace

// Copies the bytes of the page already on disk, so the saved cloud is the one last generated.
// Raises EError when the source cannot be opened or the target cannot be written.
void TfraStatistics::SaveGroupCloudTo(const QString& FileName) {
  QFile source(GroupCloudFile());
  if (!source.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("Unable to save to ") + FileName);
  WriteWhole(FileName, source.readAll());
}

void TfraStatistics::SaveCurrentChartTo(const QString& FileName) {
  QChartView* view = GetCurrentChart();
  if (!view) return;
  QChart* chart = view->chart();
  // The title is put on just for the picture. Both ways out clear it again, since it would
  // otherwise remain on the screen after a failed save.
  chart->setTitle(chart->property("titleText").toString());
  try {
    SaveChartPictureTo(*view, FileName);
  } catch (...) {
    chart->setTitle(QString());
    throw;
  }
  chart->setTitle(QString());
}

// True means that a file was chosen and written. No chart or a cancelled dialog gives false, and a
// failed save leaves as an exception.
bool TfraStatistics::ExportCurrentChart() {
  HighlightGroupSlice(QString());
  if (!GetCurrentChart()) return false;
  const QString name = SelectFileToSave(QStringLiteral("Save Chart"),
                                        QStringLiteral("PNG image (*.png)|*.png|JPEG image (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp"),
                                        true, QString(), QString(), QString());
  if (name.isEmpty()) return false;
  SaveCurrentChartTo(name);
  return true;
}

void TfraStatistics::tbpCopyClick() {
  QChartView* view = GetCurrentChart();
  if (!view) return;
  QPixmap picture(view->size());
  // A new pixmap has undefined content, so it is filled before the view is drawn over it.
  picture.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is read; a pixmap should not be
    // converted while it is still being painted on.
    QPainter painter(&picture);
    view->render(&painter);
  }
  QApplication::clipboard()->setImage(picture.toImage());
}

// Prepares the shared menu each time it opens: group commands show only on the group list, and the
// other items follow the state of the main actions.
void TfraStatistics::ShowPopup(QWidget* Source, const QPoint& Pos) {
  const bool groups = GetCurrentPage() == spGroups;
  for (const char* name : {"pitEditGroup", "pitDeleteGroup", "pitNewGroup"})
    if (QAction* item = popGridAndChart->findChild<QAction*>(QLatin1String(name))) item->setVisible(groups);
  for (QAction* item : popGridAndChart->actions()) {
    // The item's name leads to its action: "pitEditGroup" loses "pit" and becomes "actEditGroup".
    // Renaming one means renaming the other; an item with no such action keeps its state.
    const QString source = QStringLiteral("act") + item->objectName().mid(3);
    if (QAction* a = fHost.Action && item != pitCopy ? fHost.Action(source) : nullptr) item->setEnabled(a->isEnabled());
  }
  // Copying takes the current chart, so it is offered only when the menu was opened on a chart
  // view.
  pitCopy->setEnabled(GetCurrentChart() && qobject_cast<QChartView*>(Source));
  popGridAndChart->popup(Source->mapToGlobal(Pos));
}

// ---------------------------------------------------------------- reports

void TfraStatistics::EditPDFProperties() {
  // The dialog edits copies, so cancelling leaves the stored author and title as they were.
  QString author = ReportAuthor(), title = ReportTitle();
  if (EditPDFPropertiesDialog(author, title)) {
    ReportAuthor() = author;
    ReportTitle() = title;
  }
}

// Kind 10 only shows the settings, 0 asks where to save, 5 opens the finished file and 2 mails it;
// another value just writes it. An empty GroupName means the whole database.
void TfraStatistics::CreateGroupReport(const QString& GroupName, int Kind) {
  // The title is rebuilt only for another group or when empty, so one typed in EditPDFProperties
  // survives repeated reports on the same group.
  if (ReportTitle().isEmpty() || GroupName != ReportGroup()) {
    ReportGroup() = GroupName;
    TdmML* db = Database();
    ReportTitle() = GroupReportTitle(GroupName, db ? db->DatabaseProperties.DatabaseName : QString());
  }
  if (Kind == 10) {
    ShowGroupReportSettings(GroupName.isEmpty());
    return;
  }
  if (!HasGroupReportWriter()) {
    WriteGroupReport(*this, {});  // tells the user it is not available
    return;
  }
  // The report is made in a fresh private folder, so it never meets a file
  // of someone else's.
  QTemporaryDir folder(GetTempFolder() + QStringLiteral("report-XXXXXX"));
  if (!folder.isValid()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to create a folder for the report."));
    return;
  }
  // The file must outlast this function, because it may be opened or mailed afterwards, so the
  // folder is not removed automatically.
  folder.setAutoRemove(false);
  QString fileName = GroupReportFileName(folder.path() + QLatin1Char('/'), GroupName, CurrentDateTime());
  if (Kind == 0) {
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Save Report");
    dialog.Filter = QStringLiteral("Adobe Acrobat (*.pdf)|*.pdf");
    dialog.DefaultExt = QStringLiteral("pdf");
    dialog.FileName = QFileInfo(fileName).fileName();
    const bool chosen = RunSaveDialog(dialog);
    // The dialog only needed the suggested file name. The user's own path replaces the folder,
    // which must be deleted by hand now that automatic removal is off.
    QDir(folder.path()).removeRecursively();
    if (!chosen || (QFileInfo::exists(dialog.FileName) && !ConfirmOverwrite(dialog.FileName))) return;
    fileName = dialog.FileName;
  }
  // A report that was not written is neither opened nor mailed.
  if (!WriteGroupReport(*this, {fileName, GroupName, ReportAuthor(), ReportTitle()})) return;
  if (Kind == 5 && fHost.OpenFile) fHost.OpenFile(fileName);
  else if (Kind == 2 && fHost.EmailFile) fHost.EmailFile(fileName, ReportTitle());
}
