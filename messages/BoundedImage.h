#pragma once

#include <QImage>
#include <QString>

// Pictures read with a bound on their size: the size in the file's header
// is checked before anything is decoded, so a huge or broken picture is
// refused instead of exhausting memory.
struct TBoundedImage {
  QImage Image;   // null when refused
  QString Error;  // the reader's reason, '' when read
};

constexpr qint64 kMaxImagePixels = 50'000'000;  // e.g. 8,000 x 6,000

// File's picture, refused when its header gives no size, a size of more
// than MaxPixels, or when it does not decode.
TBoundedImage ReadBoundedImage(const QString& File, qint64 MaxPixels = kMaxImagePixels);
