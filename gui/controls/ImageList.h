#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

class QPainter;

// A list of same-sized pictures addressed by index, as forms share them
// between buttons, trees and lists.
class TImageList {
public:
  explicit TImageList(QSize Size = QSize(16, 16)) : fSize(Size) {}

  int Width() const { return fSize.width(); }
  int Height() const { return fSize.height(); }
  int Count() const { return int(fImages.size()); }
  // Appends Image scaled to the list's size; its index.
  int Add(const QPixmap& Image);
  // The picture at Index; a null pixmap outside the list.
  QPixmap Image(int Index) const;
  // Draws picture Index at (X, Y), greyed when not Enabled; nothing outside
  // the list.
  void Draw(QPainter* Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
  QSize fSize;
  QList<QPixmap> fImages;
};
