#pragma once

#include <QString>
#include <vector>

#include "messages/ImageFilters.h"

// The controls of the two picture preview dialogs, "Other..." (colour
// adjustments) and "Other Effects...", and how their values reach the
// filters of ImageFilters.h.

// The colour adjustments, one slider each.
enum class TColorAdjustment { Brightness, Contrast, Saturation, Hue, Gamma };
struct TColorAdjustmentChoice {
  TColorAdjustment Adjustment;
  const char* Name;  // the slider's object name
  QString Caption;
  int Minimum;
  int Maximum;
  int Neutral;  // the value that leaves the picture as it is
};
// In the dialog's order; gamma in hundredths.
const std::vector<TColorAdjustmentChoice>& ColorAdjustmentChoices();
// Sets Which in Adjustments from its slider's Value.
void SetColorAdjustment(TColorAdjustments& Adjustments, TColorAdjustment Which, int Value);
// A slider's value as shown beside it: "+20", "-5", "0", gamma "1.50".
QString ColorAdjustmentValueText(TColorAdjustment Which, int Value);

// The effects, in the dialog's list order.
struct TPictureEffectChoice {
  TPictureEffect Effect;
  QString Caption;
  QString StrengthCaption;  // '' when the effect has no strength
  int MinStrength = 0;
  int MaxStrength = 0;
  int DefaultStrength = 0;
  bool HasStrength() const { return !StrengthCaption.isEmpty(); }
};
const std::vector<TPictureEffectChoice>& PictureEffectChoices();
// The strength that gives a copy of the picture scaled by Scale (0..1]
// the look Strength gives the full picture: a blur radius shrinks with the
// copy (to at least 1), other strengths stay as they are.
int ScaledEffectStrength(TPictureEffect Effect, int Strength, double Scale);
