/*
 * Edits a label sheet, with fSheet as the model behind the controls. A change in a control runs
 * its handler, which updates fSheet, shows the values that depend on it and reports through
 * OnSheetChanged. Writing to a control would fire the same signals, so fUpdating is set meanwhile
 * and the handlers return at once. The list of label types mirrors fLines and the paper list
 * mirrors fPapers, index for index. Measures are shown in inches or centimetres, as fInches says.
 */
#include "gui/importexport/letters/LabelSheetPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "importexport/letters/LabelDefFile.h"

namespace {

constexpr double kMaxMeasure = 999;

QDoubleSpinBox* MeasureEditor(const char* Name, QWidget* Parent) {
  auto* s = new QDoubleSpinBox(Parent);
  s->setObjectName(QLatin1String(Name));
  s->setDecimals(3);
  s->setRange(0, kMaxMeasure);
  s->setSingleStep(0.1);
  return s;
}

QSpinBox* CountEditor(const char* Name, QWidget* Parent) {
  auto* s = new QSpinBox(Parent);
  s->setObjectName(QLatin1String(Name));
  // Starting at 1 keeps a sheet from having no columns or rows.
  s->setRange(1, 255);
  return s;
}

}  // namespace

TLabelSheetPanel::TLabelSheetPanel(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("pnlLabel"));
  cmbLabel = new QComboBox(this);
  cmbLabel->setObjectName(QStringLiteral("cmbLabel"));
  btnDelete = new QPushButton(QStringLiteral("Delete"), this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  cmbPaperSize = new QComboBox(this);
  cmbPaperSize->setObjectName(QStringLiteral("cmbPaperSize"));
  spnSheetWidth = MeasureEditor("spnSheetWidth", this);
  spnSheetHeight = MeasureEditor("spnSheetHeight", this);
  spnLeftMargin = MeasureEditor("spnLeftMargin", this);
  spnRightMargin = MeasureEditor("spnRightMargin", this);
  spnTopMargin = MeasureEditor("spnTopMargin", this);
  spnBottomMargin = MeasureEditor("spnBottomMargin", this);
  spnHorzGap = MeasureEditor("spnHorzGap", this);
  spnVertGap = MeasureEditor("spnVertGap", this);
  spnLabelWidth = MeasureEditor("spnLabelWidth", this);
  spnLabelHeight = MeasureEditor("spnLabelHeight", this);
  spnColumnCount = CountEditor("spnColumnCount", this);
  spnRowCount = CountEditor("spnRowCount", this);
  chkReturnAddress = new QCheckBox(QStringLiteral("Include return address:"), this);
  chkReturnAddress->setObjectName(QStringLiteral("chkReturnAddress"));
  edtReturnAddress = new QLineEdit(this);
  edtReturnAddress->setObjectName(QStringLiteral("edtReturnAddress"));

  auto* top = new QHBoxLayout;
  top->addWidget(cmbLabel, 1);
  top->addWidget(btnDelete);
  auto* sheet = new QGroupBox(QStringLiteral("Sheet"), this);
  auto* sheetForm = new QFormLayout(sheet);
  sheetForm->addRow(QStringLiteral("Paper size:"), cmbPaperSize);
  lblSheetWidth = new QLabel(QStringLiteral("Width:"), sheet);
  lblSheetHeight = new QLabel(QStringLiteral("Height:"), sheet);
  sheetForm->addRow(lblSheetWidth, spnSheetWidth);
  sheetForm->addRow(lblSheetHeight, spnSheetHeight);
  sheetForm->addRow(QStringLiteral("Left margin:"), spnLeftMargin);
  sheetForm->addRow(QStringLiteral("Right margin:"), spnRightMargin);
  sheetForm->addRow(QStringLiteral("Top margin:"), spnTopMargin);
  sheetForm->addRow(QStringLiteral("Bottom margin:"), spnBottomMargin);
  auto* labels = new QGroupBox(QStringLiteral("Labels"), this);
  auto* labelForm = new QFormLayout(labels);
  labelForm->addRow(QStringLiteral("Label width:"), spnLabelWidth);
  labelForm->addRow(QStringLiteral("Label height:"), spnLabelHeight);
  labelForm->addRow(QStringLiteral("Labels across:"), spnColumnCount);
  labelForm->addRow(QStringLiteral("Labels down:"), spnRowCount);
  labelForm->addRow(QStringLiteral("Horizontal gap:"), spnHorzGap);
  labelForm->addRow(QStringLiteral("Vertical gap:"), spnVertGap);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(sheet);
  layout->addWidget(labels);
  layout->addWidget(chkReturnAddress);
  layout->addWidget(edtReturnAddress);
  layout->addStretch(1);

  connect(cmbLabel, &QComboBox::currentIndexChanged, this, [this] { cmbLabelChange(); });
  // These eight are measures of the sheet itself and share one handler; the label's width and
  // height follow from the sheet and so have their own.
  for (QDoubleSpinBox* s : {spnSheetWidth, spnSheetHeight, spnLeftMargin, spnRightMargin, spnTopMargin,
                            spnBottomMargin, spnHorzGap, spnVertGap})
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { LabelControlChange(); });
  connect(spnLabelWidth, &QDoubleSpinBox::valueChanged, this, [this] { LabelSizeChange(true); });
  connect(spnLabelHeight, &QDoubleSpinBox::valueChanged, this, [this] { LabelSizeChange(false); });
  connect(spnColumnCount, &QSpinBox::valueChanged, this, [this] { spnRowCountChange(); });
  connect(spnRowCount, &QSpinBox::valueChanged, this, [this] { spnRowCountChange(); });
  connect(cmbPaperSize, &QComboBox::currentIndexChanged, this, [this] { cmbPaperSizeChange(); });
  connect(edtReturnAddress, &QLineEdit::textChanged, this, [this] { edtReturnAddressChange(); });
  connect(chkReturnAddress, &QCheckBox::toggled, this, [this] {
    if (!fUpdating) ApplyCaption();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  // Comes last because it fills the paper list and shows the sheet, which needs the controls to
  // exist. The first call gets past the check for an unchanged unit because fPapers is still
  // empty.
  SetUseInches(true);
}

QList<QDoubleSpinBox*> TLabelSheetPanel::MeasureEditors() const {
  return {spnLeftMargin, spnRightMargin, spnTopMargin, spnBottomMargin, spnHorzGap,
          spnVertGap,    spnSheetWidth,  spnSheetHeight, spnLabelWidth,  spnLabelHeight};
}

// Clearing and filling the list changes its current index, which fUpdating hides from
// cmbLabelChange; callers run that themselves afterwards. The former flag is put back rather than
// false, so a nested call doesn't end the outer one's protection: ShowLabelSize inside
// ShowLabelDef finds true and restores true.
void TLabelSheetPanel::FillLabelList(int Selected) {
  const bool was = std::exchange(fUpdating, true);
  cmbLabel->clear();
  // Entries keep the order of fLines, because the current index is used directly to look up the
  // line.
  for (const QString& line : fLines) cmbLabel->addItem(GetLabelDefName(line));
  cmbLabel->setCurrentIndex(Selected);
  btnDelete->setEnabled(!fLines.isEmpty());
  fUpdating = was;
}

// Loads the selected definition and reports the change. With Selected at -1 no line is read and
// the sheet stays as it was.
void TLabelSheetPanel::SetLines(const QStringList& Lines, int Selected) {
  fLines = Lines;
  FillLabelList(Selected);
  cmbLabelChange();
}

// Makes Def the current sheet, converted to the unit in use before any value is shown. It doesn't
// report the change; callers do that where it is wanted.
void TLabelSheetPanel::ShowLabelDef(const TLabelDef& Def) {
  const bool was = std::exchange(fUpdating, true);
  fSheet = Def;
  fSheet.ConvertTo(fInches);
  spnSheetWidth->setValue(fSheet.Measure(TLabelMeasure::SheetWidth));
  spnSheetHeight->setValue(fSheet.Measure(TLabelMeasure::SheetHeight));
  spnLeftMargin->setValue(fSheet.Measure(TLabelMeasure::LeftMargin));
  spnRightMargin->setValue(fSheet.Measure(TLabelMeasure::RightMargin));
  spnTopMargin->setValue(fSheet.Measure(TLabelMeasure::TopMargin));
  spnBottomMargin->setValue(fSheet.Measure(TLabelMeasure::BottomMargin));
  spnHorzGap->setValue(fSheet.Measure(TLabelMeasure::HorzGap));
  spnVertGap->setValue(fSheet.Measure(TLabelMeasure::VertGap));
  spnColumnCount->setValue(fSheet.Columns());
  spnRowCount->setValue(fSheet.Rows());
  ShowLabelSize();
  SelectPaper();
  fUpdating = was;
}

void TLabelSheetPanel::ShowLabelSize() {
  const bool was = std::exchange(fUpdating, true);
  // The computed size may be negative, for instance -0.25, and is then shown as 0; fSheet isn't
  // altered.
  spnLabelWidth->setValue(std::max(0.0, fSheet.LabelWidth()));
  spnLabelHeight->setValue(std::max(0.0, fSheet.LabelHeight()));
  fUpdating = was;
}

// Finds the paper by its size, so typing a listed width and height selects that paper, and also
// locks or frees the size editors to match.
void TLabelSheetPanel::SelectPaper() {
  const bool was = std::exchange(fUpdating, true);
  cmbPaperSize->setCurrentIndex(MatchPaperSize(fPapers, fSheet.Measure(TLabelMeasure::SheetWidth),
                                               fSheet.Measure(TLabelMeasure::SheetHeight), fInches));
  EnableSheetSize();
  fUpdating = was;
}

void TLabelSheetPanel::EnableSheetSize() {
  // Entry 0 stands for a custom size and -1 for no selection; in both cases width and height can
  // be edited.
  const bool custom = cmbPaperSize->currentIndex() <= 0;
  for (QWidget* w : {static_cast<QWidget*>(spnSheetWidth), static_cast<QWidget*>(spnSheetHeight),
                     static_cast<QWidget*>(lblSheetWidth), static_cast<QWidget*>(lblSheetHeight)})
    w->setEnabled(custom);
}

void TLabelSheetPanel::Changed() {
  if (OnSheetChanged) OnSheetChanged();
}

void TLabelSheetPanel::cmbLabelChange() {
  if (fUpdating) return;
  const int i = cmbLabel->currentIndex();
  if (i < 0 || i >= fLines.size()) return;
  TLabelDef def = fSheet;
  ReadLabelDefLine(fLines[i], fInches, def);
  // Puts back the return address, which belongs to the user's input and must survive a change of
  // label type.
  def.Caption = fSheet.Caption;
  ShowLabelDef(def);
  Changed();
}

// Reads all eight measures whichever one changed. After a choice in the paper list SelectPaper is
// skipped, since matching by size again could move the user's pick to another entry.
void TLabelSheetPanel::LabelControlChange(bool FromPaperList) {
  if (fUpdating) return;
  const std::pair<TLabelMeasure, QDoubleSpinBox*> values[] = {
      {TLabelMeasure::SheetWidth, spnSheetWidth},   {TLabelMeasure::SheetHeight, spnSheetHeight},
      {TLabelMeasure::LeftMargin, spnLeftMargin},   {TLabelMeasure::RightMargin, spnRightMargin},
      {TLabelMeasure::TopMargin, spnTopMargin},     {TLabelMeasure::BottomMargin, spnBottomMargin},
      {TLabelMeasure::HorzGap, spnHorzGap},         {TLabelMeasure::VertGap, spnVertGap}};
  for (const auto& [which, editor] : values) fSheet.SetMeasure(which, editor->value());
  ShowLabelSize();
  if (!FromPaperList) SelectPaper();
  Changed();
}

// fSheet fits itself to the new label size, so the counts and gaps are shown again from it, while
// the size editors are left as typed. The change is reported only if the setter returned true.
void TLabelSheetPanel::LabelSizeChange(bool Width) {
  if (fUpdating) return;
  const bool changed = Width ? fSheet.SetLabelWidth(spnLabelWidth->value()) : fSheet.SetLabelHeight(spnLabelHeight->value());
  const bool was = std::exchange(fUpdating, true);
  spnColumnCount->setValue(fSheet.Columns());
  spnRowCount->setValue(fSheet.Rows());
  spnHorzGap->setValue(fSheet.Measure(TLabelMeasure::HorzGap));
  spnVertGap->setValue(fSheet.Measure(TLabelMeasure::VertGap));
  fUpdating = was;
  if (changed) Changed();
}

// Serves both counts and sets both each time. OnCountsChanged comes after the general report, when
// fSheet and the shown label size are already up to date.
void TLabelSheetPanel::spnRowCountChange() {
  if (fUpdating) return;
  fSheet.SetColumns(spnColumnCount->value());
  fSheet.SetRows(spnRowCount->value());
  ShowLabelSize();
  Changed();
  if (OnCountsChanged) OnCountsChanged();
}

void TLabelSheetPanel::cmbPaperSizeChange() {
  if (fUpdating) return;
  const int i = cmbPaperSize->currentIndex();
  // Must run before the return below: picking the custom entry keeps the current size but frees
  // its editors.
  EnableSheetSize();
  if (i <= 0 || i >= fPapers.size()) return;
  // Width and height are set under one guard and handled once. Otherwise going from 8.5 x 11 to 5
  // x 7 would first report a sheet of 5 x 11.
  const bool was = std::exchange(fUpdating, true);
  spnSheetWidth->setValue(fPapers[i].Width);
  spnSheetHeight->setValue(fPapers[i].Height);
  fUpdating = was;
  LabelControlChange(true);
}

void TLabelSheetPanel::edtReturnAddressChange() {
  if (fUpdating) return;
  if (!edtReturnAddress->text().isEmpty()) {
    // Keeps the tick from running ApplyCaption through its own signal, so one edit gives one
    // report.
    const QSignalBlocker block(chkReturnAddress);
    chkReturnAddress->setChecked(true);
  }
  ApplyCaption();
}

// Without the tick the caption is empty, but the text stays in the editor and returns when the box
// is ticked again.
void TLabelSheetPanel::ApplyCaption() {
  fSheet.Caption = chkReturnAddress->isChecked() ? edtReturnAddress->text() : QString();
  Changed();
}

// Sets text, tick and caption together without calling OnSheetChanged.
void TLabelSheetPanel::SetReturnAddress(const QString& Text) {
  const bool was = std::exchange(fUpdating, true);
  edtReturnAddress->setText(Text);
  chkReturnAddress->setChecked(!Text.isEmpty());
  fSheet.Caption = Text;
  fUpdating = was;
}

QString TLabelSheetPanel::ReturnAddress() const { return fSheet.Caption; }

void TLabelSheetPanel::btnDeleteClick() {
  const int i = cmbLabel->currentIndex();
  if (i < 0 || i >= fLines.size()) return;
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Delete the label type, %1?").arg(cmbLabel->currentText()),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  fLines.removeAt(i);
  // Selects the first remaining type, or none when the list is empty. In that case cmbLabelChange
  // returns early and the last sheet stays shown.
  FillLabelList(fLines.isEmpty() ? -1 : 0);
  cmbLabelChange();
}

void TLabelSheetPanel::SetUseInches(bool Inches) {
  const bool first = fPapers.isEmpty();
  if (!first && Inches == fInches) return;
  fInches = Inches;
  const bool was = std::exchange(fUpdating, true);
  // The paper sizes are fetched again because they are given in the chosen unit. Emptying the list
  // loses its selection, which ShowLabelDef restores through SelectPaper.
  fPapers = FillPaperSizes(Inches);
  cmbPaperSize->clear();
  for (const TPaperSize& p : fPapers) cmbPaperSize->addItem(p.Name, p.Id);
  const QString suffix = Inches ? QStringLiteral(" in") : QStringLiteral(" cm");
  for (QDoubleSpinBox* s : MeasureEditors()) s->setSuffix(suffix);
  fUpdating = was;
  // A selected label type is read again from its line for the new unit, which also reports the
  // change; without one the current sheet is just converted and shown, with no report.
  const int i = cmbLabel->currentIndex();
  if (i >= 0 && i < fLines.size()) {
    cmbLabelChange();
  } else {
    TLabelDef def = fSheet;
    ShowLabelDef(def);
  }
}
