#pragma once

#include <QImage>

// Colour and effect filters of the picture tools. Each takes a picture and
// returns a new RGB32 one (transparent areas merged onto white); a null
// picture gives a null picture.

// Stretches each colour channel so that its darkest and lightest 0.5 % of
// pixels reach 0 and 255.
QImage AutoFixImage(const QImage& Image);
// Conversion to grey.
QImage GrayscaleImage(const QImage& Image);
// Grey, then tinted: hue Hue degrees, saturation Saturation percent.
QImage SepiaImage(const QImage& Image, int Hue = 40, int Saturation = 40);
// Unsharp mask: the difference from a blur of Radius pixels, times Amount,
// added to the picture.
QImage SharpenImage(const QImage& Image, int Radius = 5, double Amount = 2);
// The picture on white with a soft grey shadow Offset pixels right and
// down, blurred by Softness pixels, of Opacity 0..255.
QImage AddShadowImage(const QImage& Image, int Offset = 3, int Softness = 3, int Opacity = 128);

// Colour adjustments of "Other...".
struct TColorAdjustments {
  int Brightness = 0;   // -100..100, added to each channel in percent of 255
  int Contrast = 0;     // -100..100, spread about the middle grey
  int Saturation = 0;   // -100..100
  int Hue = 0;          // -180..180 degrees
  double Gamma = 1.0;   // 0.1..5
};
QImage AdjustImageColors(const QImage& Image, const TColorAdjustments& Adjustments);

// Effects of "Other Effects...".
enum class TPictureEffect { Blur, Emboss, Edges, Posterize, Invert };
// Strength: blur radius in pixels, posterize levels per channel (2..64);
// ignored by the others.
QImage ApplyPictureEffect(const QImage& Image, TPictureEffect Effect, int Strength);

// A box blur of Radius pixels applied three times (close to a Gaussian).
QImage BlurImage(const QImage& Image, int Radius);
