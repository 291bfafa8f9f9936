#include "gui/controls/XGradientScrollbox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "gui/controls/xGradient.h"

TXGradientScrollbox::TXGradientScrollbox(QWidget* Parent) : QScrollArea(Parent), fColor(palette().color(QPalette::Window)) {}

void TXGradientScrollbox::SetBackBitmap(const QPixmap& Value) {
  fBack = Value;
  viewport()->update();
}

void TXGradientScrollbox::SetColor(const QColor& Value) {
  fColor = Value;
  viewport()->update();
}

void TXGradientScrollbox::SetGradientColor(const QColor& Value) {
  fGradient = Value;
  viewport()->update();
}

QPoint TXGradientScrollbox::TileOrigin() const {
  if (fBack.isNull()) return QPoint();
  return QPoint(-(horizontalScrollBar()->value() % fBack.width()), -(verticalScrollBar()->value() % fBack.height()));
}

bool TXGradientScrollbox::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::Paint) {
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    if (!fBack.isNull()) {
      const QPoint origin = TileOrigin();
      for (int y = origin.y(); y < client.height(); y += fBack.height())
        for (int x = origin.x(); x < client.width(); x += fBack.width()) p.drawPixmap(x, y, fBack);
    } else if (fColor != fGradient) {
      GradientFillRect(client, &p, fColor, true, fGradient);
    }
  }
  return QScrollArea::viewportEvent(Event);
}
