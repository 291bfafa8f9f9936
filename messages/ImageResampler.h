#pragma once

#include <QImage>
#include <QString>

// Lanczos-3 resampling of pictures, and the rule that decides when a shown
// picture is made smaller.

// Image resampled to Width x Height (both at least 1) with a separable
// Lanczos-3 filter; the result is RGB32. A null image gives a null image.
QImage ResampleLanczos3(const QImage& Image, int Width, int Height);

// Whether a picture of ImageWidth x ImageHeight shown at Width x Height is
// resampled: always without OnlyIfLarger, else only when it is more than
// 1.5 times as wide and 1.5 times as high as shown.
bool ShouldResampleImage(int ImageWidth, int ImageHeight, int Width, int Height, bool OnlyIfLarger);
