#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

// The clip-art list's thumbnails: 36 x 30 pixels, the picture scaled to 30
// pixels high with its width in proportion, placed so that narrow pictures
// are centred and wide ones cut equally on both sides.
constexpr int kThumbnailWidth = 36;
constexpr int kThumbnailHeight = 30;

// Where a picture of Source size lands in the thumbnail (its x may be
// negative: the overhang is cut). An empty size gives an empty rectangle.
QRect ThumbnailPlacement(QSize Source);

// The thumbnail of Picture on Background; a null picture gives the plain
// background.
QImage MakeThumbnail(const QImage& Picture, const QColor& Background);
