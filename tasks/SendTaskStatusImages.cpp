#include "tasks/SendTaskStatusImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace {

constexpr int kStatuses[] = {0, 1, 5, 7, 9, 11};
constexpr int kKinds = 6;

void DrawMedium(QPainter& P, bool Sms) {
  P.setPen(QPen(QColor(70, 70, 70), 1));
  if (Sms) {
    P.setBrush(QColor(235, 235, 235));
    P.drawRoundedRect(QRectF(3.5, 0.5, 8, 14), 1.5, 1.5);
    P.setBrush(QColor(150, 200, 240));
    P.drawRect(QRectF(5.5, 2.5, 4, 7));
    return;
  }
  P.setBrush(QColor(250, 246, 225));
  P.drawRect(QRectF(0.5, 2.5, 13, 9));
  P.drawLine(QPointF(0.5, 2.5), QPointF(7, 8));
  P.drawLine(QPointF(13.5, 2.5), QPointF(7, 8));
}

// A round badge of Colour in the lower right corner, the pen set for its sign.
void Badge(QPainter& P, const QColor& Colour, qreal PenWidth) {
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawEllipse(QRectF(8, 8, 8, 8));
  P.setPen(QPen(Qt::white, PenWidth));
}

// The status mark in the lower right corner.
void DrawMark(QPainter& P, int Kind) {
  switch (Kind) {
    case 0:  // waiting (and archived): a clock
      Badge(P, QColor(120, 120, 120), 1.2);
      P.drawLine(QPointF(12, 12), QPointF(12, 9.5));
      P.drawLine(QPointF(12, 12), QPointF(14, 12));
      break;
    case 1: {  // sending: an arrow
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(30, 100, 220));
      QPainterPath arrow;
      arrow.moveTo(8, 10);
      arrow.lineTo(12, 10);
      arrow.lineTo(12, 8);
      arrow.lineTo(16, 12);
      arrow.lineTo(12, 16);
      arrow.lineTo(12, 14);
      arrow.lineTo(8, 14);
      arrow.closeSubpath();
      P.drawPath(arrow);
      break;
    }
    case 2:  // completed: a tick
      Badge(P, QColor(30, 150, 50), 1.5);
      P.drawPolyline(QPolygonF({QPointF(9.5, 12), QPointF(11.5, 14), QPointF(14.5, 9.5)}));
      break;
    case 3:  // cancelled: a bar
      Badge(P, QColor(230, 130, 0), 1.5);
      P.drawLine(QPointF(9.5, 12), QPointF(14.5, 12));
      break;
    case 4:  // error: a cross
      Badge(P, QColor(210, 30, 30), 1.5);
      P.drawLine(QPointF(10, 10), QPointF(14, 14));
      P.drawLine(QPointF(14, 10), QPointF(10, 14));
      break;
    default:  // paused: two bars
      Badge(P, QColor(220, 170, 0), 0);
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      P.drawRect(QRectF(10, 10, 1.5, 4));
      P.drawRect(QRectF(12.5, 10, 1.5, 4));
      break;
  }
}

QPixmap Draw(int ImageIndex) {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawMedium(p, ImageIndex >= kKinds);
  DrawMark(p, ImageIndex % kKinds);
  return image;
}

}  // namespace

int SendTaskStatusImageIndex(int Status, bool Sms) {
  if (Status == 13) Status = 0;
  for (int k = 0; k < kKinds; ++k)
    if (kStatuses[k] == Status) return k + (Sms ? kKinds : 0);
  return -1;
}

QPixmap SendTaskStatusImage(int ImageIndex) {
  if (ImageIndex < 0 || ImageIndex >= kSendTaskStatusImageCount) return QPixmap();
  static std::array<QPixmap, kSendTaskStatusImageCount> images;
  if (images[std::size_t(ImageIndex)].isNull()) images[std::size_t(ImageIndex)] = Draw(ImageIndex);
  return images[std::size_t(ImageIndex)];
}
