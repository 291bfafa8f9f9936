#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

#include "gui/importexport/OfficePrinters.h"
#include "importexport/print/PrintDefaults.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QLineEdit;
class QTextEdit;
class TPrinterList;
struct TExportDataParams;

// What the mailing-list print dialog takes from the main window.
struct TPrintDialogContext {
  int Mode = 0;             // the window's view (GetCurrentMode)
  int SelectedRows = 0;     // selected rows of the member grid
  QString SettingsIniFile;  // Settings.ini
  TPrinterAccess Printers = SystemPrinters();
  // The selected members' IDs through the batch operation; false: none.
  std::function<bool(QList<int>& IDs)> CollectSelectedIDs;
  // Runs the member export; its result.
  std::function<bool(const TExportDataParams& Params)> Export;
};

// "Print Mailing List": the printer, which members (selected, displayed or
// all), the fields, the heading ("%Date%" stands for the date and time),
// the output (columns or contact sheets), orientation and copies. Contact
// sheets are printed by the export module directly; columns go through a
// temporary workbook and PrintExcelFile. [Print_Defaults] keeps the choices.
class TdlgPrint : public QDialog {
  Q_OBJECT
public:
  TdlgPrint(TPrintDialogContext Context, QWidget* Parent);

  void btnOKClick();
  void btnPropertiesClick(bool WithShift);
  void lnkSelectAllClick(bool Check);

  TPrinterList* lstPrinters;
  QRadioButton* rdbPrintSelected;
  QRadioButton* rdbPrintDisplayed;
  QRadioButton* rdbPrintAll;
  QLineEdit* edtHeading;
  QListWidget* cbxFields;
  QPushButton* lnkSelectAll;
  QPushButton* lnkDeselectAll;
  QRadioButton* rdbColumns;
  QRadioButton* rdbContactSheets;
  QRadioButton* rdbPortrait;
  QRadioButton* rdbLandscape;
  QSpinBox* edtCopies;
  QTextEdit* edtOutput;  // hidden: the contact sheets' page text
  QPushButton* btnProperties;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  // The date text put into the heading at showing.
  const QString& DateText() const { return fDateText; }

private:
  void Print(const TPrintDefaults& Settings, QList<bool> Checks);

  TPrintDialogContext fContext;
  TPrintDefaults fDefaults;
  QString fDateText;
};

// Creates the dialog, shows it modally over Parent and frees it.
void ShowPrintMailingList(const TPrintDialogContext& Context, QWidget* Parent);
