/*
 * Computes label rectangles from a sheet definition in its own unit, and the factor from that unit
 * to points, which also gives the page size.
 */
#include "importexport/letters/LabelLayout.h"

#include <algorithm>

int LabelsPerSheet(const TLabelDef& Def) { return Def.Columns() * Def.Rows(); }

QRectF LabelCellRect(const TLabelDef& Def, int Index) {
  const int column = Index % Def.Columns();
  // On a 2 x 7 sheet index 5 gives column 1, row 2; index 14 wraps to row 0.
  const int row = (Index / Def.Columns()) % Def.Rows();
  const double w = Def.LabelWidth(), h = Def.LabelHeight();
  return QRectF(Def.Measure(TLabelMeasure::LeftMargin) + column * (w + Def.Measure(TLabelMeasure::HorzGap)),
                Def.Measure(TLabelMeasure::TopMargin) + row * (h + Def.Measure(TLabelMeasure::VertGap)), w, h);
}

QRectF LabelContentRect(const TLabelDef& Def, int Index) {
  const QRectF cell = LabelCellRect(Def, Index);
  // The padding is capped at half the shorter side, so the content rectangle shrinks to nothing at
  // most and does not turn inside out.
  const double p = std::min({Def.Measure(TLabelMeasure::Padding), cell.width() / 2, cell.height() / 2});
  return cell.adjusted(p, p, -p, -p);
}

double LabelPointsPerUnit(const TLabelDef& Def) { return Def.Inches() ? 72.0 : 72.0 / kCentimetresPerInch; }

QPageSize LabelSheetPageSize(const TLabelDef& Def) {
  const double k = LabelPointsPerUnit(Def);
  return QPageSize(QSizeF(Def.Measure(TLabelMeasure::SheetWidth) * k, Def.Measure(TLabelMeasure::SheetHeight) * k),
                   QPageSize::Point, QString(), QPageSize::ExactMatch);
}
