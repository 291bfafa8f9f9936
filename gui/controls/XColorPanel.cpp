/*
 * Keeps the panel's colour in the palette's Window role, which the automatic background fill
 * paints.
 */
#include "gui/controls/XColorPanel.h"

TXColorPanel::TXColorPanel(QWidget* Parent) : QFrame(Parent) { setAutoFillBackground(true); }

QColor TXColorPanel::Color() const { return palette().color(QPalette::Window); }

void TXColorPanel::SetColor(const QColor& Value) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Value);
  setPalette(pal);
}
