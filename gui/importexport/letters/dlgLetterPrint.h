#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "gui/importexport/OfficePrinters.h"
#include "importexport/letters/LetterPrintRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPrinterList;

// What the letter print dialog reads and stores besides its own choices.
struct TLetterPrintContext {
  TPrinterAccess Printers = SystemPrinters();
  int PrintOrder = 0;                         // [Sending] PrintLabelsOrder
  std::function<void(int Order)> StorePrintOrder;  // called at once on a change
};

// "Print Letters": what to print (all, a range of recipients by number or
// full name, or test letters), the printer and the print order. The editor
// makes one on its first print and keeps it, with its choices, until it
// goes.
class TdlgLetterPrint : public QDialog {
  Q_OBJECT
public:
  explicit TdlgLetterPrint(TLetterPrintContext Context, QWidget* Owner = nullptr);
  ~TdlgLetterPrint() override;
  TdlgLetterPrint(const TdlgLetterPrint&) = delete;
  TdlgLetterPrint& operator=(const TdlgLetterPrint&) = delete;

  // Prepare, then shows the dialog modally; its result.
  int Execute(int RecipientCount, bool Labels, const QString& FullName);
  // The part of Execute before showing: the label texts; a new count resets
  // the range; FullName goes into each name box whose list is not on "Full
  // Name:".
  void Prepare(int RecipientCount, bool Labels, const QString& FullName);

  // The choices as they stand.
  TLetterPrintChoice Choice() const;
  TPrintExtent GetStartExtent() const { return ::GetStartExtent(Choice()); }
  TPrintExtent GetEndExtent() const { return ::GetEndExtent(Choice()); }
  bool IsTestPrint() const { return ::IsTestPrint(Choice()); }
  int GetTestCount() const { return ::GetTestCount(Choice()); }
  bool IsWholeRun() const { return ::IsWholeRun(Choice()); }
  // The chosen printer, with what "Properties..." set on it.
  QPrinter& Printer();

  // The enabled and visible states of the range controls.
  void UpdateControls();
  // OK: the range checks; closes with OK when they pass.
  void btnOKClick();
  // "Properties...": the page set-up, with Shift the print dialog.
  void btnPropertiesClick(bool WithShift);

  // Components.
  QGroupBox* grpWhatToPrint;
  QRadioButton* rdbPrintAll;
  QRadioButton* rdbPrintSelection;
  QRadioButton* rdbPrintTest;
  QSpinBox* spnTestCount;
  QPushButton* lblTestLetters;
  QLabel* lblFrom;
  QComboBox* cmbFrom;
  QLineEdit* edtFromName;
  QSpinBox* spnFromNumber;
  QLabel* lblTo;
  QComboBox* cmbTo;
  QLineEdit* edtToName;
  QSpinBox* spnToNumber;
  QGroupBox* grpPrinter;
  TPrinterList* lstPrinters;
  QPushButton* btnProperties;
  QGroupBox* grpOptions;
  QComboBox* cmbPrintOrder;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

private:
  void ResetRange(int Count);
  void PrinterChosen();

  TLetterPrintContext fContext;
  std::unique_ptr<QPrinter> fPrinter;
  int fCount = -1;  // the count the range was set up for; -1 before the first
};
