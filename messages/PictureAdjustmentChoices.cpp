#include "messages/PictureAdjustmentChoices.h"

#include <QtGlobal>
#include <cmath>

const std::vector<TColorAdjustmentChoice>& ColorAdjustmentChoices() {
  static const std::vector<TColorAdjustmentChoice> choices = {
      {TColorAdjustment::Brightness, "trkBrightness", QStringLiteral("&Brightness:"), -100, 100, 0},
      {TColorAdjustment::Contrast, "trkContrast", QStringLiteral("&Contrast:"), -100, 100, 0},
      {TColorAdjustment::Saturation, "trkSaturation", QStringLiteral("&Saturation:"), -100, 100, 0},
      {TColorAdjustment::Hue, "trkHue", QStringLiteral("&Hue:"), -180, 180, 0},
      {TColorAdjustment::Gamma, "trkGamma", QStringLiteral("&Gamma:"), 10, 500, 100},
  };
  return choices;
}

void SetColorAdjustment(TColorAdjustments& Adjustments, TColorAdjustment Which, int Value) {
  switch (Which) {
    case TColorAdjustment::Brightness: Adjustments.Brightness = qBound(-100, Value, 100); break;
    case TColorAdjustment::Contrast: Adjustments.Contrast = qBound(-100, Value, 100); break;
    case TColorAdjustment::Saturation: Adjustments.Saturation = qBound(-100, Value, 100); break;
    case TColorAdjustment::Hue: Adjustments.Hue = qBound(-180, Value, 180); break;
    case TColorAdjustment::Gamma: Adjustments.Gamma = qBound(10, Value, 500) / 100.0; break;
  }
}

QString ColorAdjustmentValueText(TColorAdjustment Which, int Value) {
  if (Which == TColorAdjustment::Gamma) return QString::number(Value / 100.0, 'f', 2);
  return Value > 0 ? QStringLiteral("+") + QString::number(Value) : QString::number(Value);
}

const std::vector<TPictureEffectChoice>& PictureEffectChoices() {
  static const std::vector<TPictureEffectChoice> choices = {
      {TPictureEffect::Blur, QStringLiteral("Blur"), QStringLiteral("&Radius:"), 1, 20, 2},
      {TPictureEffect::Emboss, QStringLiteral("Emboss"), {}},
      {TPictureEffect::Edges, QStringLiteral("Edges"), {}},
      {TPictureEffect::Posterize, QStringLiteral("Posterize"), QStringLiteral("&Levels:"), 2, 16, 4},
      {TPictureEffect::Invert, QStringLiteral("Invert"), {}},
  };
  return choices;
}

int ScaledEffectStrength(TPictureEffect Effect, int Strength, double Scale) {
  if (Effect != TPictureEffect::Blur) return Strength;
  return qMax(1, static_cast<int>(std::lround(Strength * qBound(0.0, Scale, 1.0))));
}
