#pragma once

#include <QColor>
#include <QImage>

// The transformations of the "Transform Image" window.
enum class TImageTransformKind { Rotate, FlipHorizontal, FlipVertical };

// The codes it returns: a positive number of degrees counter-clockwise,
// one of the flips, or 0 for Cancel (360 clockwise also gives 0).
constexpr int kFlipHorizontalCode = -1007;
constexpr int kFlipVerticalCode = -1008;
constexpr int kCancelledTransform = 0;

// The code of Kind; for a rotation the rounded absolute value of 360 minus
// the clockwise Degrees (90 gives 270, -90 gives 450, 360 gives 0).
int TransformationCode(TImageTransformKind Kind, double Degrees);
// The background colour is asked only for rotations by angles that are not
// multiples of 90 degrees.
bool TransformNeedsBackground(TImageTransformKind Kind, double Degrees);
// Image transformed by Code: a smooth rotation counter-clockwise by Code
// degrees on a canvas that holds the whole turned picture, its uncovered
// corners in Background; a flip; Image as it is for 0 and other codes.
QImage ApplyTransformation(const QImage& Image, int Code, const QColor& Background);
