/*
 * Asks for the printer, orientation, heading and copies of a grid print and hands them to the
 * caller. ExecuteSimplePrint creates the dialog, puts in the heading, runs it and copies the
 * controls into its reference parameters. The dialog itself prints nothing; it reads the stored
 * print defaults when built and saves the orientation on OK.
 */
#include "gui/importexport/dlgSimplePrint.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/importexport/PrinterList.h"
#include "importexport/print/TablePrint.h"

TdlgSimplePrint::TdlgSimplePrint(const QString& SettingsIniFile, const TPrinterAccess& Printers, QWidget* Parent)
    : QDialog(Parent), fSettingsIniFile(SettingsIniFile) {
  setObjectName(QStringLiteral("dlgSimplePrint"));
  setWindowTitle(QStringLiteral("Print"));
  lstPrinters = new TPrinterList(this);
  lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
  rbPortrait = new QRadioButton(QStringLiteral("&Portrait"), this);
  rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
  rbLandscape = new QRadioButton(QStringLiteral("&Landscape"), this);
  rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
  edtHeading = new QLineEdit(this);
  edtHeading->setObjectName(QStringLiteral("edtHeading"));
  edtCopies = new QSpinBox(this);
  edtCopies->setObjectName(QStringLiteral("edtCopies"));
  edtCopies->setRange(1, kTablePrintMaxCopies);
  edtCopies->setValue(1);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationLayout = new QHBoxLayout(orientation);
  orientationLayout->addWidget(rbPortrait);
  orientationLayout->addWidget(rbLandscape);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Heading:"), edtHeading);
  form->addRow(QStringLiteral("&Copies:"), edtCopies);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstPrinters);
  layout->addWidget(orientation);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TdlgSimplePrint::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  lstPrinters->Fill(Printers);
  // A failed read is logged and leaves fDefaults at its initial values, from which the orientation
  // is then ticked.
  try {
    TMemIniFile ini(fSettingsIniFile);
    fDefaults = ReadPrintDefaults(ini);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgSimplePrint"), ExceptionMessage(e));
  }
  (fDefaults.PrintLayoutPortrait ? rbPortrait : rbLandscape)->setChecked(true);
}

// Only the orientation is taken over into fDefaults; heading, printer and copies stay in the
// controls for ExecuteSimplePrint to read. A failed save is logged and the dialog still closes as
// accepted.
void TdlgSimplePrint::btnOKClick() {
  fDefaults.PrintLayoutPortrait = rbPortrait->isChecked();
  try {
    TMemIniFile ini(fSettingsIniFile);
    WriteGridPrintDefaults(ini, fDefaults);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgSimplePrint"), ExceptionMessage(e));
  }
  accept();
}

bool ExecuteSimplePrint(QString& Heading, QString& PrinterName, bool& Gridlines, int& Copies, bool& Portrait,
                        QWidget* Parent, const TPrinterAccess& Printers, const QString& SettingsIniFile) {
  // An empty file name is replaced here, before the constructor reads the settings. The dialog
  // lives on the stack, so its controls can still be read after exec() returns.
  TdlgSimplePrint dialog(SettingsIniFile.isEmpty() ? GetSettingsIniFilename() : SettingsIniFile, Printers, Parent);
  dialog.edtHeading->setText(Heading);
  // Leaves before the first assignment, so on Cancel the caller's variables all keep their values.
  if (dialog.exec() != QDialog::Accepted) return false;
  Heading = dialog.edtHeading->text();
  PrinterName = dialog.lstPrinters->SelectedPrinter();
  // There is no control for grid lines, so the value comes from the stored defaults.
  Gridlines = dialog.Defaults().PrintGridlines;
  Copies = dialog.edtCopies->value();
  Portrait = dialog.rbPortrait->isChecked();
  return true;
}
