#include "gui/controls/XFixedGroupBox.h"

#include <QPainter>

TXFixedGroupBox::TXFixedGroupBox(QWidget* Parent) : QFrame(Parent), fBorder(palette().color(QPalette::Dark)) {
  setFrameShape(QFrame::NoFrame);
}

void TXFixedGroupBox::SetBorderColor(const QColor& Value) {
  if (fBorder == Value) return;
  fBorder = Value;
  update();
}

void TXFixedGroupBox::SetColor(const QColor& Value) {
  fColor = Value;
  update();
}

void TXFixedGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(fBorder);
  p.setBrush(fColor);
  p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 2.5, 2.5);
}
