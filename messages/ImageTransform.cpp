/*
 * Encodes a chosen transformation as one integer and carries such a code out on a picture. The
 * flips have negative codes, so a rotation, coded as an absolute value, cannot be mistaken for
 * one.
 */
#include "messages/ImageTransform.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

int TransformationCode(TImageTransformKind Kind, double Degrees) {
  switch (Kind) {
    case TImageTransformKind::FlipHorizontal: return kFlipHorizontalCode;
    case TImageTransformKind::FlipVertical: return kFlipVerticalCode;
    default: return int(std::lround(std::fabs(360.0 - Degrees)));
  }
}

bool TransformNeedsBackground(TImageTransformKind Kind, double Degrees) {
  // For -90 fmod gives -0.0, which equals 0.0, so negative right angles count as multiples too.
  return Kind == TImageTransformKind::Rotate && std::fmod(Degrees, 90.0) != 0.0;
}

QImage ApplyTransformation(const QImage& Image, int Code, const QColor& Background) {
  if (Image.isNull()) return Image;
  if (Code == kFlipHorizontalCode) return Image.mirrored(true, false);
  if (Code == kFlipVerticalCode) return Image.mirrored(false, true);
  if (Code <= 0 || Code % 360 == 0) return Image;
  QTransform turn;
  turn.rotate(-Code);  // counter-clockwise on the screen
  const QRect bounds = turn.mapRect(QRectF(Image.rect())).toAlignedRect();
  QImage out(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Background.isValid() ? Background : QColor(Qt::white));
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  // The origin moves to the canvas centre before the turn, and the picture is drawn half its size
  // back, so it turns about its own centre.
  painter.translate(out.width() / 2.0, out.height() / 2.0);
  painter.rotate(-Code);
  painter.drawImage(QPointF(-Image.width() / 2.0, -Image.height() / 2.0), Image);
  painter.end();
  return out;
}
