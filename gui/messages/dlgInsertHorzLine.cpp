/*
 * Copies the four values of a horizontal line into the window's controls and, after OK, back into
 * the caller's line.
 */
#include "gui/messages/dlgInsertHorzLine.h"

#include <QApplication>

#include "ui_dlgInsertHorzLine.h"

TdlgInsertHorzLine::TdlgInsertHorzLine(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgInsertHorzLine>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgInsertHorzLine"));
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Ui::TdlgInsertHorzLine is complete only here, and the unique_ptr needs that to delete it.
TdlgInsertHorzLine::~TdlgInsertHorzLine() = default;

void TdlgInsertHorzLine::SetLine(const THorizontalLine& Line) {
  ui->edtLineSize->setValue(Line.Size);  // clamped: a standard line (0) shows 1
  ui->edtLineWidth->setValue(Line.Width);
  ui->cmbLineColor->SetColor(Line.Color.isValid() ? Line.Color : QColor(0, 0, 0));
  // A style outside 0 to 2 falls back to the first entry: 5 selects 0.
  ui->cmbLineStyle->setCurrentIndex(Line.Style >= 0 && Line.Style <= 2 ? Line.Style : 0);
}

THorizontalLine TdlgInsertHorzLine::Line() const {
  const QColor color = ui->cmbLineColor->Color();
  return {ui->edtLineSize->value(), ui->edtLineWidth->value(), color.isValid() ? color : QColor(0, 0, 0),
          ui->cmbLineStyle->currentIndex()};
}

bool TdlgInsertHorzLine::Execute(THorizontalLine& Line, QWidget* Parent) {
  TdlgInsertHorzLine dialog(Parent ? Parent : QApplication::activeWindow());
  dialog.SetLine(Line);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The values come from the controls, so a line of Size 0 returns with 1 even if the user changed
  // nothing.
  Line = dialog.Line();
  return true;
}
