/*
 * Checks the rules between the picture sliders and the image code: slider integers are clamped and
 * converted into a TColorAdjustments, neutral sliders must leave a picture untouched, and effect
 * strengths are scaled to suit a smaller preview.
 */
#include <gtest/gtest.h>

#include "messages/PictureAdjustmentChoices.h"

namespace {

TEST(PictureAdjustmentChoices, EachSliderSetsItsOwnAdjustmentWithinItsRange) {
  struct Case {
    TColorAdjustment Which;
    int Value;
    TColorAdjustments Expected;
  };
  // Values beyond a range stop at its end: saturation 250 becomes 100, hue -200 becomes -180.
  // Gamma sliders count in hundredths, so 150 gives 1.5, and 0 is raised to 0.1.
  const Case cases[] = {
      {TColorAdjustment::Brightness, 40, {.Brightness = 40}},
      {TColorAdjustment::Contrast, -30, {.Contrast = -30}},
      {TColorAdjustment::Saturation, 250, {.Saturation = 100}},
      {TColorAdjustment::Hue, -200, {.Hue = -180}},
      {TColorAdjustment::Gamma, 150, {.Gamma = 1.5}},
      {TColorAdjustment::Gamma, 0, {.Gamma = 0.1}},
  };
  for (const Case& c : cases) {
    // A fresh value for each case, so that comparing all five members also catches a write to the
    // wrong one.
    TColorAdjustments a;
    SetColorAdjustment(a, c.Which, c.Value);
    EXPECT_EQ(a.Brightness, c.Expected.Brightness) << c.Value;
    EXPECT_EQ(a.Contrast, c.Expected.Contrast) << c.Value;
    EXPECT_EQ(a.Saturation, c.Expected.Saturation) << c.Value;
    EXPECT_EQ(a.Hue, c.Expected.Hue) << c.Value;
    EXPECT_DOUBLE_EQ(a.Gamma, c.Expected.Gamma) << c.Value;
  }
}

TEST(PictureAdjustmentChoices, NeutralSlidersLeaveThePictureAndValuesReadAsShown) {
  TColorAdjustments a;
  for (const TColorAdjustmentChoice& c : ColorAdjustmentChoices()) {
    EXPECT_TRUE(c.Minimum < c.Neutral && c.Neutral < c.Maximum) << c.Name;
    // The neutral values gather in one object, which then has to act as no change at all on the
    // picture below.
    SetColorAdjustment(a, c.Adjustment, c.Neutral);
  }
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  EXPECT_EQ(AdjustImageColors(picture, a), picture);
  EXPECT_EQ(ColorAdjustmentValueText(TColorAdjustment::Brightness, 20), "+20");
  EXPECT_EQ(ColorAdjustmentValueText(TColorAdjustment::Hue, -5), "-5");
  EXPECT_EQ(ColorAdjustmentValueText(TColorAdjustment::Contrast, 0), "0");
  EXPECT_EQ(ColorAdjustmentValueText(TColorAdjustment::Gamma, 150), "1.50");
}

TEST(PictureAdjustmentChoices, EffectStrengthsAndTheirScaleOnAPreview) {
  for (const TPictureEffectChoice& c : PictureEffectChoices()) {
    if (!c.HasStrength()) continue;
    EXPECT_TRUE(c.MinStrength <= c.DefaultStrength && c.DefaultStrength <= c.MaxStrength) << c.Caption.toStdString();
  }
  // Blur follows the preview scale: 10 * 0.25 = 2.5 gives 3, and 2 * 0.1 = 0.2 is held at 1.
  EXPECT_EQ(ScaledEffectStrength(TPictureEffect::Blur, 10, 0.25), 3);
  EXPECT_EQ(ScaledEffectStrength(TPictureEffect::Blur, 2, 0.1), 1) << "a blur stays a blur";
  EXPECT_EQ(ScaledEffectStrength(TPictureEffect::Blur, 8, 1.0), 8);
  EXPECT_EQ(ScaledEffectStrength(TPictureEffect::Posterize, 4, 0.25), 4) << "levels do not depend on size";
}

}  // namespace
