#include "mainwindow/TileIcons.h"

#include <QPainter>

QPixmap LetterTile(const QColor& Color, const QString& Letter, int Inset, int Radius, int FontPixels) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Color);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(Inset, Inset, 32 - 2 * Inset, 32 - 2 * Inset, Radius, Radius);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(FontPixels);
  p.setFont(f);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, Letter);
  return picture;
}
