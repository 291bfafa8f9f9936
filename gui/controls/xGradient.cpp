#include "gui/controls/xGradient.h"

#include <QLinearGradient>
#include <QPainter>

bool GradientFillRect(const QRect& Rect, QPainter* DC, const QColor& Color1, bool Vertical, const QColor& Color2) {
  if (!DC) return false;
  QLinearGradient gradient(Rect.topLeft(), Vertical ? Rect.bottomLeft() : Rect.topRight());
  gradient.setColorAt(0, Color1);
  gradient.setColorAt(1, Color2);
  DC->fillRect(Rect, gradient);
  return true;
}
