#pragma once

#include <QDialog>
#include <QString>

#include "gui/importexport/OfficePrinters.h"
#include "importexport/print/PrintDefaults.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPrinterList;

// "Print": the small print dialog of grids: the printer, the orientation,
// the heading and the copies. [Print_Defaults] of SettingsIniFile gives the
// orientation; OK writes PrintLayoutPortrait and PrintGridlines back
// (errors reading or writing the settings are ignored).
class TdlgSimplePrint : public QDialog {
  Q_OBJECT
public:
  TdlgSimplePrint(const QString& SettingsIniFile, const TPrinterAccess& Printers, QWidget* Parent);

  void btnOKClick();

  TPrinterList* lstPrinters;
  QRadioButton* rbPortrait;
  QRadioButton* rbLandscape;
  QLineEdit* edtHeading;
  QSpinBox* edtCopies;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // The settings as read (PrintGridlines is handed on unchanged).
  const TPrintDefaults& Defaults() const { return fDefaults; }

private:
  QString fSettingsIniFile;
  TPrintDefaults fDefaults;
};

// Shows the dialog with Heading; on OK true with the heading, the chosen
// printer's name, the remembered grid-lines value, the copies and the
// orientation. SettingsIniFile '' is the program's "Settings.ini".
bool ExecuteSimplePrint(QString& Heading, QString& PrinterName, bool& Gridlines, int& Copies, bool& Portrait,
                        QWidget* Parent = nullptr, const TPrinterAccess& Printers = SystemPrinters(),
                        const QString& SettingsIniFile = QString());
