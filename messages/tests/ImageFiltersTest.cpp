/*
 * Checks the picture filters on small pictures painted in memory, so no image file is needed.
 * Sample() paints two flat colours whose filtered values can be worked out by hand, and the tests
 * then read single pixels or compare whole images with the unchanged input.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "messages/ImageFilters.h"

namespace {

// A dull picture: a mid-grey-blue field with a lighter square in it.
QImage Sample() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(90, 100, 130));
  QPainter painter(&image);
  // The square covers x 10 to 29 and y 8 to 21. The pixels read below depend on this: (2, 2) is
  // field, (15, 15) is square, and x 9 and 10 lie on either side of its left edge.
  painter.fillRect(10, 8, 20, 14, QColor(150, 140, 120));
  return image;
}

TEST(ImageFilters, ColourFilters) {
  const QImage in = Sample();
  const QImage gray = GrayscaleImage(in);
  const QColor g = gray.pixelColor(2, 2);
  EXPECT_TRUE(g.red() == g.green() && g.green() == g.blue());

  const QColor s = SepiaImage(in).pixelColor(2, 2);
  EXPECT_GT(s.red(), s.blue()) << "sepia is a warm tint";

  const QImage fixed = AutoFixImage(in);
  // Red runs from 90 to 150 and green from 100 to 140, so the field gets 0 in both. Blue runs the
  // other way, 120 in the square and 130 in the field, so the field gets 255.
  EXPECT_EQ(fixed.pixelColor(2, 2), QColor(0, 0, 255)) << "each channel stretched to the full range";
  EXPECT_EQ(fixed.pixelColor(15, 15), QColor(255, 255, 0));

  // Sharpening raises the contrast across an edge.
  const QImage sharp = SharpenImage(in);
  EXPECT_LT(sharp.pixelColor(9, 15).red(), in.pixelColor(9, 15).red());
  EXPECT_GT(sharp.pixelColor(10, 15).red(), in.pixelColor(10, 15).red());
  EXPECT_EQ(sharp.pixelColor(20, 15), in.pixelColor(20, 15)) << "flat areas stay";
}

TEST(ImageFilters, ShadowOnWhite) {
  QImage in(20, 20, QImage::Format_ARGB32);
  in.fill(Qt::red);
  const QImage out = AddShadowImage(in);
  EXPECT_EQ(out.format(), QImage::Format_RGB32) << "alpha merged onto white";
  EXPECT_GT(out.width(), in.width());
  EXPECT_EQ(out.pixelColor(out.width() - 1, 0), QColor(Qt::white));
  // Neither the red picture nor bare white can pass here, as both have 255 in red.
  const QColor shadow = out.pixelColor(out.width() - 5, out.height() - 5);
  EXPECT_TRUE(shadow.red() < 255 && shadow.red() == shadow.blue()) << "grey shadow below right";
}

TEST(ImageFilters, AdjustmentsAndEffectsChangeThePicture) {
  const QImage in = Sample();
  struct Case {
    const char* Name;
    QImage Out;
  };
  const Case cases[] = {
      {"brightness", AdjustImageColors(in, {.Brightness = 30})},
      {"contrast", AdjustImageColors(in, {.Contrast = 50})},
      {"saturation", AdjustImageColors(in, {.Saturation = -100})},
      {"hue", AdjustImageColors(in, {.Hue = 120})},
      {"gamma", AdjustImageColors(in, {.Gamma = 2.0})},
      {"blur", ApplyPictureEffect(in, TPictureEffect::Blur, 3)},
      {"emboss", ApplyPictureEffect(in, TPictureEffect::Emboss, 0)},
      {"edges", ApplyPictureEffect(in, TPictureEffect::Edges, 0)},
      {"posterize", ApplyPictureEffect(in, TPictureEffect::Posterize, 2)},
      {"invert", ApplyPictureEffect(in, TPictureEffect::Invert, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Out.size(), in.size()) << c.Name;
    // Images of different formats compare as unequal, so without the conversion a filter that only
    // changed the format would pass.
    EXPECT_NE(c.Out, in.convertToFormat(c.Out.format())) << c.Name;
  }
  EXPECT_EQ(AdjustImageColors(in, {}), in) << "no adjustment leaves the picture";
  EXPECT_TRUE(GrayscaleImage(QImage()).isNull());
}

}  // namespace
