/*
 * Checks a picture's header size against a pixel limit before decoding it, and returns either the
 * image or a reason.
 */
#include "messages/BoundedImage.h"

#include <QImageReader>

TBoundedImage ReadBoundedImage(const QString& File, qint64 MaxPixels) {
  QImageReader reader(File);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) return {QImage(), QStringLiteral("The file is not a readable picture")};
  // Multiplied in 64 bits, since 100,000 x 100,000 would overflow an int.
  if (qint64(size.width()) * size.height() > MaxPixels)
    return {QImage(), QStringLiteral("The picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height())};
  QImage image = reader.read();
  if (image.isNull()) return {QImage(), reader.errorString()};
  return {image, QString()};
}
