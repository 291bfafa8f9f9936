/*
 * Collects the choices for printing the mailing list and starts the printing. The constructor
 * builds the window, then fills it from the printer list, the stored print defaults and the
 * context. On OK the choices are checked, saved to the settings file and passed to Print, which
 * turns them into export parameters. Contact sheets go from the export straight to an opened
 * printer; columns are exported to a workbook file that PrintExcelFile then prints. fDefaults
 * carries the stored values between these steps.
 */
#include "gui/importexport/dlgPrint.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/PrintExcelFile.h"
#include "gui/importexport/PrinterList.h"
#include "importexport/export/ExportDialogRules.h"
#include "importexport/export/MemberExportRow.h"
#include "importexport/export/dmExportData.h"
#include "importexport/print/PrintHeading.h"
#include "importexport/print/PrintMemberChoice.h"
#include "importexport/print/PrintWorkbookFile.h"
#include "importexport/print/TablePrint.h"
#include "platform/Clock.h"

namespace {

constexpr int kColumnsPrintWidth = 70;
constexpr int kWorkbookIndent = 5;

QRadioButton* Radio(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* r = new QRadioButton(Caption, Parent);
  r->setObjectName(Name);
  return r;
}

QPushButton* Button(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  // A push button in a dialog is auto-default otherwise, so Enter on a focused button would press
  // it instead of OK.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Context is moved into fContext by the initialiser, so the body must read fContext and not the
// emptied parameter.
TdlgPrint::TdlgPrint(TPrintDialogContext Context, QWidget* Parent) : QDialog(Parent), fContext(std::move(Context)) {
  setObjectName(QStringLiteral("dlgPrint"));
  setWindowTitle(QStringLiteral("Print Mailing List"));
  lstPrinters = new TPrinterList(this);
  lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
  rdbPrintSelected = Radio(QStringLiteral("rdbPrintSelected"), QStringLiteral("Print &selected members"), this);
  rdbPrintDisplayed = Radio(QStringLiteral("rdbPrintDisplayed"), QStringLiteral("Print &displayed members"), this);
  rdbPrintAll = Radio(QStringLiteral("rdbPrintAll"), QStringLiteral("Print &all mailing list"), this);
  edtHeading = new QLineEdit(this);
  edtHeading->setObjectName(QStringLiteral("edtHeading"));
  cbxFields = new QListWidget(this);
  cbxFields->setObjectName(QStringLiteral("cbxFields"));
  lnkSelectAll = Button(QStringLiteral("lnkSelectAll"), QStringLiteral("Select All"), this);
  lnkDeselectAll = Button(QStringLiteral("lnkDeselectAll"), QStringLiteral("Deselect All"), this);
  rdbColumns = Radio(QStringLiteral("rdbColumns"), QStringLiteral("C&olumns"), this);
  rdbContactSheets = Radio(QStringLiteral("rdbContactSheets"), QStringLiteral("Con&tact sheets"), this);
  rdbPortrait = Radio(QStringLiteral("rdbPortrait"), QStringLiteral("&Portrait"), this);
  rdbLandscape = Radio(QStringLiteral("rdbLandscape"), QStringLiteral("&Landscape"), this);
  edtCopies = new QSpinBox(this);
  edtCopies->setObjectName(QStringLiteral("edtCopies"));
  edtCopies->setRange(1, kTablePrintMaxCopies);
  edtOutput = new QTextEdit(this);
  edtOutput->setObjectName(QStringLiteral("edtOutput"));
  edtOutput->setVisible(false);
  btnProperties = Button(QStringLiteral("btnProperties"), QStringLiteral("P&roperties..."), this);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));

  auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerLayout = new QHBoxLayout(printerBox);
  printerLayout->addWidget(lstPrinters, 1);
  printerLayout->addWidget(btnProperties, 0, Qt::AlignTop);
  // Adding a radio button to a group box's layout makes the box its parent. Radio buttons exclude
  // each other among siblings, so members, output and orientation each keep a choice of their own;
  // left under the dialog, all seven would form one group.
  auto* membersBox = new QGroupBox(QStringLiteral("Members"), this);
  auto* membersLayout = new QVBoxLayout(membersBox);
  for (QRadioButton* r : {rdbPrintSelected, rdbPrintDisplayed, rdbPrintAll}) membersLayout->addWidget(r);
  auto* outputBox = new QGroupBox(QStringLiteral("Output"), this);
  auto* outputLayout = new QVBoxLayout(outputBox);
  outputLayout->addWidget(rdbColumns);
  outputLayout->addWidget(rdbContactSheets);
  auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationLayout = new QVBoxLayout(orientationBox);
  orientationLayout->addWidget(rdbPortrait);
  orientationLayout->addWidget(rdbLandscape);
  auto* fieldsBox = new QGroupBox(QStringLiteral("Fields"), this);
  auto* fieldsLayout = new QVBoxLayout(fieldsBox);
  fieldsLayout->addWidget(cbxFields);
  auto* links = new QHBoxLayout;
  links->addWidget(lnkSelectAll);
  links->addWidget(lnkDeselectAll);
  links->addStretch();
  fieldsLayout->addLayout(links);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Heading:"), edtHeading);
  form->addRow(QStringLiteral("&Copies:"), edtCopies);
  auto* left = new QVBoxLayout;
  left->addWidget(membersBox);
  left->addWidget(outputBox);
  left->addWidget(orientationBox);
  left->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addLayout(left);
  middle->addWidget(fieldsBox, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printerBox);
  layout->addLayout(form);
  layout->addLayout(middle, 1);
  layout->addWidget(edtOutput);
  layout->addWidget(buttons);

  // OK is not tied to accept() directly: btnOKClick decides, so the window can stay open when no
  // field is ticked.
  connect(btnOK, &QPushButton::clicked, this, &TdlgPrint::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index14.htm")); });
  // The Shift key is read at the moment of the click: held, it opens the print dialog, otherwise
  // the page setup.
  connect(btnProperties, &QPushButton::clicked, this,
          [this] { btnPropertiesClick(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  connect(lnkSelectAll, &QPushButton::clicked, this, [this] { lnkSelectAllClick(true); });
  connect(lnkDeselectAll, &QPushButton::clicked, this, [this] { lnkSelectAllClick(false); });

  // Showing: printers, the member choice, the stored settings.
  lstPrinters->Fill(fContext.Printers);
  // If the settings can't be read, the error is logged and fDefaults keeps its initial values, so
  // the window still opens.
  try {
    TMemIniFile ini(fContext.SettingsIniFile);
    fDefaults = ReadPrintDefaults(ini);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgPrint"), ExceptionMessage(e));
  }
  // The selected rows, the view and the stored preference decide which choices are enabled and
  // which one is ticked; when it is neither selected nor displayed, all members is ticked.
  const TPrintMemberState members =
      PrintMemberChoice(fContext.SelectedRows, IsPrintMemberView(fContext.Mode), fDefaults.DefaultExportDisplayed);
  rdbPrintSelected->setEnabled(members.SelectedEnabled);
  rdbPrintDisplayed->setEnabled(members.DisplayedEnabled);
  (members.Choice == TPrintMembers::Selected    ? rdbPrintSelected
   : members.Choice == TPrintMembers::Displayed ? rdbPrintDisplayed
                                                : rdbPrintAll)
      ->setChecked(true);
  // Kept for the whole life of the window: the same text goes to StoreHeadingDate on OK, and a
  // second look at the clock could give a text that no longer occurs in the heading.
  fDateText = PrintDateText(GetClock().Now());
  edtHeading->setText(ShowHeadingDate(fDefaults.DefaultHeader, fDateText));
  const QStringList& fields = ExportFieldEntries();
  const QList<bool> checks = ExportFieldStatesFromText(fDefaults.DefaultExportFields, int(fields.size()));
  for (qsizetype i = 0; i < fields.size(); ++i) {
    auto* item = new QListWidgetItem(fields[i], cbxFields);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // value(i) gives false past the end of the list, so a field without a stored state starts
    // unticked.
    item->setCheckState(checks.value(i) ? Qt::Checked : Qt::Unchecked);
  }
  (fDefaults.OutputType == potColumns ? rdbColumns : rdbContactSheets)->setChecked(true);
  (fDefaults.PrintLayoutPortrait ? rdbPortrait : rdbLandscape)->setChecked(true);
  edtCopies->setValue(1);
}

void TdlgPrint::lnkSelectAllClick(bool Check) {
  for (int i = 0; i < cbxFields->count(); ++i) cbxFields->item(i)->setCheckState(Check ? Qt::Checked : Qt::Unchecked);
}

// Works on a printer object opened for the selected name, or on a default QPrinter when none can
// be opened. Afterwards the list follows the name the printer then has; an empty name keeps the
// former selection.
void TdlgPrint::btnPropertiesClick(bool WithShift) {
  const QString name = lstPrinters->SelectedPrinter();
  std::unique_ptr<QPrinter> printer = fContext.Printers.Open ? fContext.Printers.Open(name) : nullptr;
  if (!printer) printer = std::make_unique<QPrinter>();
  if (WithShift) {
    QPrintDialog dialog(printer.get(), this);
    dialog.exec();
  } else {
    QPageSetupDialog dialog(printer.get(), this);
    dialog.exec();
  }
  lstPrinters->SelectPrinter(printer->printerName().isEmpty() ? name : printer->printerName());
}

// Saving comes before printing, so the choices are kept even when Print gives up early; a failed
// save is logged and does not stop the printing.
void TdlgPrint::btnOKClick() {
  QList<bool> checks;
  for (int i = 0; i < cbxFields->count(); ++i) checks << (cbxFields->item(i)->checkState() == Qt::Checked);
  if (!checks.contains(true)) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified any fields to print."),
                    TMessageButtons::OK, this);
    return;
  }
  // Starting from a copy of fDefaults keeps the settings that have no control here, such as
  // PrintGridlines and ContactPrintIndent, which Print reads later.
  TPrintDefaults settings = fDefaults;
  settings.DefaultHeader = StoreHeadingDate(edtHeading->text(), fDateText);
  // Selected has no stored form here, so it leaves the flag alone: with true stored, OK on
  // selected keeps true, on displayed writes true and on all writes false.
  if (!rdbPrintSelected->isChecked()) settings.DefaultExportDisplayed = rdbPrintDisplayed->isChecked();
  settings.DefaultExportFields = ExportFieldStatesText(checks);
  settings.OutputType = rdbColumns->isChecked() ? potColumns : potContactSheets;
  settings.PrintLayoutPortrait = rdbPortrait->isChecked();
  try {
    TMemIniFile ini(fContext.SettingsIniFile);
    WritePrintDefaults(ini, settings);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgPrint"), ExceptionMessage(e));
  }
  fDefaults = settings;
  Print(settings, checks);
  accept();
}

// Passes on one member choice: displayed sets KeepDisplayed, selected sends a list of IDs, and all
// does neither.
void TdlgPrint::Print(const TPrintDefaults& Settings, QList<bool> Checks) {
  TExportDataParams params;
  params.Title = edtHeading->text();
  params.Delimiter = QStringLiteral("\t");
  params.Fields = PrintFieldMask(Checks);
  params.KeepDisplayed = rdbPrintDisplayed->isChecked();
  if (rdbPrintSelected->isChecked()) {
    params.UseMemberIDs = true;
    // The callback is tested first, as calling an empty std::function throws. When it returns
    // false, nothing is printed.
    if (!fContext.CollectSelectedIDs || !fContext.CollectSelectedIDs(params.MemberIDs)) return;
  }
  if (!fContext.Export) {
    AddToDebugLog(QStringLiteral("TdlgPrint"), QStringLiteral("No member export is connected"));
    return;
  }
  const QString printerName = lstPrinters->SelectedPrinter();
  const bool portrait = rdbPortrait->isChecked();
  const int copies = edtCopies->value();
  if (Settings.OutputType == potContactSheets) {
    // Unlike the properties button, there is no fallback to a default printer: a name that can't
    // be opened ends the printing with a log entry.
    std::unique_ptr<QPrinter> printer = fContext.Printers.Open ? fContext.Printers.Open(printerName) : nullptr;
    if (!printer) {
      AddToDebugLog(QStringLiteral("TdlgPrint"), QStringLiteral("The printer \"%1\" does not exist").arg(printerName));
      return;
    }
    printer->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    params.ContactSheet = true;
    params.Indent = Settings.ContactPrintIndent;
    params.Copies = copies;
    // The document belongs to the hidden editor and the printer to this block, so the export has
    // to be done with the printer when it returns.
    params.Output = edtOutput->document();
    params.Printer = printer.get();
    fContext.Export(params);
    return;
  }
  try {
    // Stays in scope over both steps, since the export and PrintExcelFile work on the same file
    // name.
    const TPrintWorkbookFile workbook;
    params.FileName = workbook.FileName();
    params.Indent = kWorkbookIndent;
    // Copies are made when the workbook is printed: for 3 copies the export still gets 1 and
    // PrintExcelFile gets the 3.
    params.Copies = 1;
    if (fContext.Export(params))
      PrintExcelFile(workbook.FileName(), edtHeading->text(), printerName, kColumnsPrintWidth, true, true,
                     Settings.PrintGridlines, copies, portrait, fContext.Printers);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TdlgPrint"), ExceptionMessage(e));
  }
}

void ShowPrintMailingList(const TPrintDialogContext& Context, QWidget* Parent) {
  TdlgPrint dialog(Context, Parent);
  dialog.exec();
}
