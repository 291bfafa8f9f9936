/*
 * Keeps one slot per statistics service and forwards calls to whatever function was installed
 * there. A provider registers through a Set...Hook function, and the matching call tests
 * Provided() before it invokes the slot. With an empty slot the call ends in NotAvailable, so a
 * provider has to be installed before its feature is used.
 */
#include "mainwindow/statistics/StatisticsHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<void(TXDataGrid*, const QString&, const TStatsGridCallbacks&)> gPrintGrid{
    "SetPrintGridViaExcelHook", "the grid print service"};
TServiceHook<void(TXDataGrid*, const QString&, const TStatsGridCallbacks&)> gSaveGrid{"SetSaveGridToFileHook",
                                                                                       "the grid save service"};
TServiceHook<bool(TfraStatistics&, const TGroupReportJob&)> gReportWriter{"SetGroupReportWriterHook",
                                                                          "the PDF report writer"};
TServiceHook<void(bool)> gReportSettings{"SetGroupReportSettingsHook", "the report settings dialog"};
TServiceHook<bool(QString&, QString&)> gPdfProperties{"SetPDFPropertiesHook", "the PDF properties dialog"};

// What lands in mid-sentence, so pass a lower-case phrase without a full stop: "the PDF
// properties" gives "Not available yet in this version: the PDF properties."
void NotAvailable(const QString& What) {
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("Not available yet in this version: ") + What + QStringLiteral("."));
}

}  // namespace

void SetPrintGridViaExcelHook(TStatsGridService Hook) { gPrintGrid.Set(std::move(Hook)); }
// Callbacks is passed on by reference, so a provider that goes on working after it returns needs
// its own copy.
void PrintGridViaExcel(TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
  if (gPrintGrid.Provided()) gPrintGrid(Grid, Title, Callbacks);
  else NotAvailable(QStringLiteral("printing the statistics grid"));
}

void SetSaveGridToFileHook(TStatsGridService Hook) { gSaveGrid.Set(std::move(Hook)); }
void SaveGridToFile(TXDataGrid* Grid, const QString& Title, const TStatsGridCallbacks& Callbacks) {
  if (gSaveGrid.Provided()) gSaveGrid(Grid, Title, Callbacks);
  else NotAvailable(QStringLiteral("saving the statistics grid to a file"));
}

void SetGroupReportWriterHook(std::function<bool(TfraStatistics&, const TGroupReportJob&)> Hook) {
  gReportWriter.Set(std::move(Hook));
}
// Lets a caller test for a writer without raising the message that WriteGroupReport shows.
bool HasGroupReportWriter() { return gReportWriter.Provided(); }
bool WriteGroupReport(TfraStatistics& Panel, const TGroupReportJob& Job) {
  if (gReportWriter.Provided()) return gReportWriter(Panel, Job);
  // A false result therefore has two sources, an empty slot or the writer itself, and only the
  // empty slot shows this message.
  NotAvailable(QStringLiteral("the PDF group reports"));
  return false;
}

void SetGroupReportSettingsHook(std::function<void(bool)> Hook) { gReportSettings.Set(std::move(Hook)); }
void ShowGroupReportSettings(bool ListReport) {
  if (gReportSettings.Provided()) gReportSettings(ListReport);
  else NotAvailable(QStringLiteral("the report settings"));
}

void SetPDFPropertiesHook(std::function<bool(QString&, QString&)> Hook) { gPdfProperties.Set(std::move(Hook)); }
bool EditPDFPropertiesDialog(QString& Author, QString& Title) {
  if (gPdfProperties.Provided()) return gPdfProperties(Author, Title);
  // Author and Title are still as the caller passed them here.
  NotAvailable(QStringLiteral("the PDF properties"));
  return false;
}
