/*
 * Paints the picture in code on a fixed 420 by 180 pixmap: a plain background, then a bold title
 * and a smaller line under it, each centred across the full width.
 */
#include "gui/dialogs/SplashPicture.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

QPixmap SplashPicture() {
  QPixmap picture(420, 180);
  picture.fill(QColor(0x1f, 0x4e, 0x79));
  QPainter p(&picture);
  p.setPen(Qt::white);
  QFont title = QApplication::font();
  title.setPointSize(26);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 30, 420, 70), Qt::AlignCenter, QStringLiteral("Quorvant"));
  QFont sub = QApplication::font();
  sub.setPointSize(11);
  p.setFont(sub);
  p.drawText(QRect(0, 100, 420, 40), Qt::AlignCenter, QStringLiteral("Mailing List Management Software"));
  return picture;
}

void LoadSplashPicture(QPixmap& Picture) { Picture = SplashPicture(); }
