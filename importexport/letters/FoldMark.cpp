/*
 * Works out where a letter's fold mark lies, in device pixels, without drawing it.
 */
#include "importexport/letters/FoldMark.h"

#include <algorithm>

#include "importexport/letters/LabelDef.h"

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kMarkLengthCm = 1.5;

}  // namespace

TFoldMark FoldMarkOnPage(double PageHeight, double LeftMargin, double Dpi) {
  TFoldMark m;
  m.Top = PageHeight / 3 - 360 * Dpi / kTwipsPerInch;
  const double full = kMarkLengthCm / kCentimetresPerInch * Dpi;
  // A margin under 36 twips would give a negative end, so it becomes 0.
  m.Right = std::max(0.0, LeftMargin < full ? LeftMargin - 36 * Dpi / kTwipsPerInch : full);
  m.PenWidth = std::max(1.0, Dpi / 72);
  return m;
}
