#pragma once

#include <QModelIndex>
#include <QString>

#include <functional>

class QWidget;
class TXDataGrid;
class TfraStatistics;

// Services of the statistics view that later subsystems provide: the grid
// print and save services of the export module, and the PDF report writer.
// Without a provider each tells the user it is not available yet and
// changes nothing.

// The three callbacks of a grid print or save: which columns are written,
// their captions and their cell texts. Column is the grid column's name
// ('' for a plain field), Field its field; CellText gets the shown text and
// the row's node of the grid.
struct TStatsGridCallbacks {
  std::function<bool(const QString& Column, const QString& Field)> ColumnWanted;
  std::function<QString(const QString& Column, const QString& Field, const QString& GridCaption)> Caption;
  std::function<QString(const QString& Column, const QString& Field, const QString& Text, const QModelIndex& Node)>
      CellText;
};
using TStatsGridService = std::function<void(TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks&)>;

void SetPrintGridViaExcelHook(TStatsGridService Hook);
void PrintGridViaExcel(TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks);
void SetSaveGridToFileHook(TStatsGridService Hook);
void SaveGridToFile(TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks);

// One PDF report to write from a panel.
struct TGroupReportJob {
  QString FileName;
  QString GroupName;  // '' the whole list
  QString Author;
  QString Title;
};
// Writes the report; true when the file was made.
void SetGroupReportWriterHook(std::function<bool(TfraStatistics& Panel, const TGroupReportJob& Job)> Hook);
bool HasGroupReportWriter();
bool WriteGroupReport(TfraStatistics& Panel, const TGroupReportJob& Job);
// The report settings dialog (of the list report when ListReport).
void SetGroupReportSettingsHook(std::function<void(bool ListReport)> Hook);
void ShowGroupReportSettings(bool ListReport);
// The PDF properties dialog starting with Author and Title; true when
// confirmed, with the values entered.
void SetPDFPropertiesHook(std::function<bool(QString& Author, QString& Title)> Hook);
bool EditPDFPropertiesDialog(QString& Author, QString& Title);
