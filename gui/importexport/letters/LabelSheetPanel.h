#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "importexport/letters/LabelDef.h"
#include "importexport/letters/PaperSizes.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The label editor's sheet panel: the list of label definitions (the lines
// of "Labels.ddt"), the selected sheet's size, paper, margins, gaps, label
// size and counts, and the return address. Every change goes into the
// sheet definition and is then reported through OnSheetChanged.
class TLabelSheetPanel : public QWidget {
  Q_OBJECT
public:
  explicit TLabelSheetPanel(QWidget* Parent = nullptr);

  // The definition lines, one selected (SelectLabelDefLine's index).
  void SetLines(const QStringList& Lines, int Selected);
  QStringList Lines() const { return fLines; }
  // The sheet as the panel holds it, its caption the return address when
  // the box is ticked.
  const TLabelDef& Sheet() const { return fSheet; }
  // Fills the panel from Def (ShowLabelDef); reports no change.
  void ShowLabelDef(const TLabelDef& Def);
  bool UseInches() const { return fInches; }
  // Switches units: the sheet and the editors convert, and the selected
  // line is read again in the new unit.
  void SetUseInches(bool Inches);
  void SetReturnAddress(const QString& Text);
  QString ReturnAddress() const;

  // Reported after each change of the sheet (the single label is made from it).
  std::function<void()> OnSheetChanged;
  // Reported after the column or row count changed.
  std::function<void()> OnCountsChanged;

  // The panel events.
  void cmbLabelChange();
  void LabelControlChange(bool FromPaperList = false);
  void LabelSizeChange(bool Width);
  void spnRowCountChange();
  void cmbPaperSizeChange();
  void edtReturnAddressChange();
  void btnDeleteClick();

  // Components.
  QComboBox* cmbLabel;
  QPushButton* btnDelete;
  QComboBox* cmbPaperSize;
  QLabel* lblSheetWidth;
  QDoubleSpinBox* spnSheetWidth;
  QLabel* lblSheetHeight;
  QDoubleSpinBox* spnSheetHeight;
  QDoubleSpinBox* spnLeftMargin;
  QDoubleSpinBox* spnRightMargin;
  QDoubleSpinBox* spnTopMargin;
  QDoubleSpinBox* spnBottomMargin;
  QDoubleSpinBox* spnHorzGap;
  QDoubleSpinBox* spnVertGap;
  QDoubleSpinBox* spnLabelWidth;
  QDoubleSpinBox* spnLabelHeight;
  QSpinBox* spnColumnCount;
  QSpinBox* spnRowCount;
  QCheckBox* chkReturnAddress;
  QLineEdit* edtReturnAddress;

private:
  QList<QDoubleSpinBox*> MeasureEditors() const;
  void ShowLabelSize();
  void SelectPaper();
  void EnableSheetSize();
  void ApplyCaption();
  void Changed();
  void FillLabelList(int Selected);

  TLabelDef fSheet;
  QStringList fLines;
  QList<TPaperSize> fPapers;
  bool fInches = true;
  bool fUpdating = false;  // the panel is being filled: its change events do nothing
};
