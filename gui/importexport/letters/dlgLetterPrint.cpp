/*
 * Lets the user choose which letters or labels to print, on which printer and in what order.
 * Changes to the option buttons and range lists run UpdateControls, which makes the range controls
 * fit the choice. Choice copies the controls into a plain value, and both the check behind OK and
 * the extent getters work from that copy. Execute goes through Prepare, which resets the range
 * only when the recipient count has changed, so the choices last from one print to the next. The
 * printer object is kept between calls and replaced when a different printer is selected.
 */
#include "gui/importexport/letters/dlgLetterPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/PrinterList.h"

namespace {

// Upper limit of the test count; ResetRange lowers it to the number of recipients when that is
// smaller.
constexpr int kMaxTestCount = 100000;

// Sets the object name and hands the widget back with its own type, so that creating, naming and
// storing fit into one expression.
template <class T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QLatin1String(Name));
  return Widget;
}

// The order of the items must follow TRecipientBound: Choice casts the list index straight to it,
// and UpdateControls compares the index with TRecipientBound::Name.
QComboBox* BoundList(const char* Name, const QString& Edge, QWidget* Parent) {
  auto* c = Named(new QComboBox(Parent), Name);
  c->addItems({Edge, QStringLiteral("Recipient Number:"), QStringLiteral("Full Name:")});
  return c;
}

}  // namespace

TdlgLetterPrint::TdlgLetterPrint(TLetterPrintContext Context, QWidget* Owner)
    : QDialog(Owner), fContext(std::move(Context)) {
  setObjectName(QStringLiteral("dlgLetterPrint"));
  setWindowTitle(QStringLiteral("Print Letters"));
  grpWhatToPrint = Named(new QGroupBox(QStringLiteral("What to Print"), this), "grpWhatToPrint");
  rdbPrintAll = Named(new QRadioButton(QStringLiteral("Print all letters"), grpWhatToPrint), "rdbPrintAll");
  rdbPrintSelection = Named(new QRadioButton(QStringLiteral("Print a selection"), grpWhatToPrint), "rdbPrintSelection");
  rdbPrintTest = Named(new QRadioButton(QStringLiteral("Print"), grpWhatToPrint), "rdbPrintTest");
  spnTestCount = Named(new QSpinBox(grpWhatToPrint), "spnTestCount");
  spnTestCount->setRange(1, kMaxTestCount);
  spnTestCount->setValue(5);
  // A flat button that looks like the end of the phrase "Print 5 test letters". Clicking it
  // selects the test option.
  lblTestLetters = Named(new QPushButton(QStringLiteral("test letters"), grpWhatToPrint), "lblTestLetters");
  lblTestLetters->setFlat(true);
  lblTestLetters->setCursor(Qt::PointingHandCursor);
  lblFrom = new QLabel(QStringLiteral("From recipient:"), grpWhatToPrint);
  cmbFrom = BoundList("cmbFrom", QStringLiteral("First Recipient"), grpWhatToPrint);
  edtFromName = Named(new QLineEdit(grpWhatToPrint), "edtFromName");
  edtFromName->setToolTip(QStringLiteral("The exact full name from which to start printing"));
  spnFromNumber = Named(new QSpinBox(grpWhatToPrint), "spnFromNumber");
  lblTo = new QLabel(QStringLiteral("To recipient:"), grpWhatToPrint);
  cmbTo = BoundList("cmbTo", QStringLiteral("Last Recipient"), grpWhatToPrint);
  edtToName = Named(new QLineEdit(grpWhatToPrint), "edtToName");
  spnToNumber = Named(new QSpinBox(grpWhatToPrint), "spnToNumber");
  lblFrom->setBuddy(cmbFrom);
  lblTo->setBuddy(cmbTo);

  auto* what = new QGridLayout(grpWhatToPrint);
  what->addWidget(rdbPrintAll, 0, 0, 1, 4);
  what->addWidget(rdbPrintSelection, 1, 0, 1, 4);
  what->addWidget(lblFrom, 2, 1);
  what->addWidget(cmbFrom, 2, 2);
  what->addWidget(edtFromName, 2, 3);
  // Shares its grid cell with the name box above, as the two boxes in the next row do.
  // UpdateControls shows one of each pair, so the layout does not shift.
  what->addWidget(spnFromNumber, 2, 3);
  what->addWidget(lblTo, 3, 1);
  what->addWidget(cmbTo, 3, 2);
  what->addWidget(edtToName, 3, 3);
  what->addWidget(spnToNumber, 3, 3);
  auto* test = new QHBoxLayout;
  test->addWidget(rdbPrintTest);
  test->addWidget(spnTestCount);
  test->addWidget(lblTestLetters);
  test->addStretch(1);
  what->addLayout(test, 4, 0, 1, 4);
  what->setColumnMinimumWidth(0, 16);
  what->setColumnStretch(3, 1);

  grpPrinter = Named(new QGroupBox(QStringLiteral("Printer"), this), "grpPrinter");
  lstPrinters = Named(new TPrinterList(grpPrinter), "lstPrinters");
  lstPrinters->setMaximumHeight(90);
  btnProperties = Named(new QPushButton(QStringLiteral("P&roperties..."), grpPrinter), "btnProperties");
  auto* printer = new QHBoxLayout(grpPrinter);
  printer->addWidget(lstPrinters, 1);
  printer->addWidget(btnProperties, 0, Qt::AlignTop);

  grpOptions = Named(new QGroupBox(QStringLiteral("Options"), this), "grpOptions");
  cmbPrintOrder = Named(new QComboBox(grpOptions), "cmbPrintOrder");
  cmbPrintOrder->addItems(PrintOrderItems());
  auto* options = new QFormLayout(grpOptions);
  options->addRow(QStringLiteral("Print order:"), cmbPrintOrder);

  auto* buttons = new QDialogButtonBox(this);
  btnOK = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "btnOK");
  btnOK->setDefault(true);
  btnCancel = Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "btnCancel");
  btnHelp = Named(buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole), "btnHelp");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpWhatToPrint);
  layout->addWidget(grpPrinter);
  layout->addWidget(grpOptions);
  layout->addWidget(buttons);

  // Changing the option toggles two buttons, one off and one on. Reacting to the one that goes on
  // updates the controls once.
  for (QRadioButton* r : {rdbPrintAll, rdbPrintSelection, rdbPrintTest})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      if (On) UpdateControls();
    });
  for (QComboBox* c : {cmbFrom, cmbTo})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  connect(lblTestLetters, &QPushButton::clicked, this, [this] { rdbPrintTest->setChecked(true); });
  connect(btnOK, &QPushButton::clicked, this, &TdlgLetterPrint::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("Printing_Letters_and_Labels.htm")); });
  connect(btnProperties, &QPushButton::clicked, this,
          [this] { btnPropertiesClick(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  connect(lstPrinters, &QListWidget::currentRowChanged, this, [this] { PrinterChosen(); });
  // The order is stored as soon as it is picked, so it stays even if the dialog is then cancelled.
  // The callback is optional.
  connect(cmbPrintOrder, &QComboBox::currentIndexChanged, this, [this](int Order) {
    fContext.PrintOrder = Order;
    if (fContext.StorePrintOrder) fContext.StorePrintOrder(Order);
  });

  // Filled after the connections are made, so that a row selected while filling reaches
  // PrinterChosen.
  lstPrinters->Fill(fContext.Printers);
  rdbPrintAll->setChecked(true);
  UpdateControls();
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to delete it.
TdlgLetterPrint::~TdlgLetterPrint() = default;

// Puts the range back to all recipients for a new count. The spin boxes need at least 1, so a
// count of 0 gives them the range 1 to 1, while fCount keeps the 0 that Choice reports.
void TdlgLetterPrint::ResetRange(int Count) {
  const int max = std::max(1, Count);
  // Blocked so that the lists do not each run UpdateControls while the range is half set; it runs
  // at the end.
  const QSignalBlocker a(cmbFrom), b(cmbTo);
  cmbFrom->setCurrentIndex(0);
  cmbTo->setCurrentIndex(0);
  spnFromNumber->setRange(1, max);
  spnToNumber->setRange(1, max);
  spnFromNumber->setValue(1);
  spnToNumber->setValue(max);
  // With 3 recipients the maximum becomes 3 and a test count of 5 drops to 3; with 250000 it stays
  // at 100000.
  spnTestCount->setMaximum(std::min(max, kMaxTestCount));
  rdbPrintAll->setChecked(true);
  fCount = Count;
  UpdateControls();
}

// Enabling depends on the "Print a selection" option, and visibility on the two lists. The right
// box is therefore already in place, greyed out, before the option is chosen.
void TdlgLetterPrint::UpdateControls() {
  const bool selection = rdbPrintSelection->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblFrom), static_cast<QWidget*>(cmbFrom), static_cast<QWidget*>(lblTo),
                     static_cast<QWidget*>(cmbTo), static_cast<QWidget*>(edtFromName),
                     static_cast<QWidget*>(spnFromNumber), static_cast<QWidget*>(edtToName),
                     static_cast<QWidget*>(spnToNumber)})
    w->setEnabled(selection);
  edtFromName->setVisible(cmbFrom->currentIndex() == static_cast<int>(TRecipientBound::Name));
  spnFromNumber->setVisible(cmbFrom->currentIndex() != static_cast<int>(TRecipientBound::Name));
  edtToName->setVisible(cmbTo->currentIndex() == static_cast<int>(TRecipientBound::Name));
  spnToNumber->setVisible(cmbTo->currentIndex() != static_cast<int>(TRecipientBound::Name));
  spnTestCount->setEnabled(rdbPrintTest->isChecked());
}

void TdlgLetterPrint::Prepare(int RecipientCount, bool Labels, const QString& FullName) {
  setWindowTitle(Labels ? QStringLiteral("Print Labels") : QStringLiteral("Print Letters"));
  rdbPrintAll->setText(Labels ? QStringLiteral("Print all labels") : QStringLiteral("Print all letters"));
  lblTestLetters->setText(Labels ? QStringLiteral("test label pages") : QStringLiteral("test letters"));
  // fCount starts at -1, so the first call sets up the range. A reset also moves both lists to
  // their first entry, which is why the names are filled in after it.
  if (RecipientCount != fCount) ResetRange(RecipientCount);
  // A name box in use keeps what the user typed; otherwise it gets the given name as a suggestion.
  if (cmbFrom->currentIndex() != static_cast<int>(TRecipientBound::Name)) edtFromName->setText(FullName);
  if (cmbTo->currentIndex() != static_cast<int>(TRecipientBound::Name)) edtToName->setText(FullName);
  // Showing the stored order is not a choice by the user, so it must not be sent to
  // StorePrintOrder again.
  const QSignalBlocker block(cmbPrintOrder);
  // A stored value outside the list moves to the nearest end; -1, for example, selects the first
  // entry.
  cmbPrintOrder->setCurrentIndex(std::clamp(fContext.PrintOrder, 0, cmbPrintOrder->count() - 1));
  UpdateControls();
}

int TdlgLetterPrint::Execute(int RecipientCount, bool Labels, const QString& FullName) {
  Prepare(RecipientCount, Labels, FullName);
  return exec();
}

// Reads all controls, including hidden and disabled ones, so What tells whether the range or the
// test count matters. A list without a selection has index -1 and counts as its first entry.
TLetterPrintChoice TdlgLetterPrint::Choice() const {
  TLetterPrintChoice c;
  c.What = rdbPrintTest->isChecked()        ? TLetterPrintWhat::Test
           : rdbPrintSelection->isChecked() ? TLetterPrintWhat::Selection
                                            : TLetterPrintWhat::All;
  c.From = static_cast<TRecipientBound>(std::max(0, cmbFrom->currentIndex()));
  c.FromNumber = spnFromNumber->value();
  c.FromName = edtFromName->text();
  c.To = static_cast<TRecipientBound>(std::max(0, cmbTo->currentIndex()));
  c.ToNumber = spnToNumber->value();
  c.ToName = edtToName->text();
  c.TestCount = spnTestCount->value();
  c.RecipientCount = fCount;
  return c;
}

void TdlgLetterPrint::btnOKClick() {
  // An empty text means that the choices are acceptable. Any other text is shown and the dialog
  // stays open for a correction.
  const QString problem = LetterPrintCheck(Choice());
  if (!problem.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, problem, TMessageButtons::OK, this);
    return;
  }
  accept();
}

// The dialog owns the printer. The reference is good until a different printer is chosen, because
// PrinterChosen then replaces the object.
QPrinter& TdlgLetterPrint::Printer() {
  if (!fPrinter) PrinterChosen();
  return *fPrinter;
}

void TdlgLetterPrint::PrinterChosen() {
  const QString name = lstPrinters->SelectedPrinter();
  // Choosing the same printer again keeps the object, and with it what was set through the
  // properties button.
  if (fPrinter && fPrinter->printerName() == name) return;
  // Opening can be unavailable or give nothing; a default QPrinter then takes its place, so
  // fPrinter is set whenever this returns.
  std::unique_ptr<QPrinter> printer = fContext.Printers.Open ? fContext.Printers.Open(name) : nullptr;
  fPrinter = printer ? std::move(printer) : std::make_unique<QPrinter>();
}

void TdlgLetterPrint::btnPropertiesClick(bool WithShift) {
  QPrinter& printer = Printer();
  if (WithShift) {
    QPrintDialog dialog(&printer, this);
    dialog.exec();
  } else {
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
  }
  // The dialogs work directly on the kept printer and may have switched it to another one, so the
  // list follows. If that moves the row, PrinterChosen finds the same name and keeps the object.
  if (!printer.printerName().isEmpty()) lstPrinters->SelectPrinter(printer.printerName());
}
