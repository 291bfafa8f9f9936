/*
 * Scales a picture to the fixed thumbnail height and paints it centred on a background of the
 * thumbnail's size.
 */
#include "messages/ThumbnailGeometry.h"

#include <QPainter>
#include <cmath>

#include "messages/ImageResampler.h"

QRect ThumbnailPlacement(QSize Source) {
  if (Source.width() <= 0 || Source.height() <= 0) return QRect();
  // A 100 x 50 picture becomes 60 wide and lands at x = -12, losing 12 pixels on each side; the
  // minimum of 1 keeps very tall pictures from vanishing.
  const int width = qMax(1, static_cast<int>(std::lround(double(Source.width()) * kThumbnailHeight / Source.height())));
  return QRect((kThumbnailWidth - width) / 2, 0, width, kThumbnailHeight);
}

QImage MakeThumbnail(const QImage& Picture, const QColor& Background) {
  QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
  thumbnail.fill(Background);
  const QRect place = ThumbnailPlacement(Picture.size());
  if (place.isEmpty()) return thumbnail;
  // Pictures with transparent areas show the background behind them.
  QImage flat(Picture.size(), QImage::Format_RGB32);
  flat.fill(Background);
  {
    // The block ends the painter before flat is read for scaling.
    QPainter painter(&flat);
    painter.drawImage(0, 0, Picture);
  }
  const QImage scaled = ResampleLanczos3(flat, place.width(), place.height());
  QPainter painter(&thumbnail);
  painter.drawImage(place.topLeft(), scaled);
  return thumbnail;
}
