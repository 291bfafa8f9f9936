/*
 * Keeps pictures at one common size, so lookup and drawing need just an index.
 */
#include "gui/controls/ImageList.h"

#include <QIcon>
#include <QPainter>

int TImageList::Add(const QPixmap& Image) {
  // The aspect ratio is not kept: a 32x16 picture is squeezed to 16x16 in a list of that size.
  fImages.append(Image.size() == fSize ? Image : Image.scaled(fSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return Count() - 1;
}

QPixmap TImageList::Image(int Index) const { return Index >= 0 && Index < Count() ? fImages[Index] : QPixmap(); }

void TImageList::Draw(QPainter* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  if (Enabled)
    Canvas->drawPixmap(X, Y, fImages[Index]);
  else
    Canvas->drawPixmap(X, Y, QIcon(fImages[Index]).pixmap(fSize, QIcon::Disabled));
}
