/*
 * Lists Qt's standard page sizes in inches or centimetres behind a "Custom Size" entry and finds
 * the entry for given measurements. The list and the sides to match must be in the same unit.
 */
#include "importexport/letters/PaperSizes.h"

#include <QPageSize>
#include <QSizeF>

#include <cmath>

namespace {

constexpr double kMatchMillimetres = 0.5;

}  // namespace

QList<TPaperSize> FillPaperSizes(bool Inches) {
  QList<TPaperSize> sizes;
  sizes.append({QStringLiteral("Custom Size"), -1, 0, 0});
  for (int id = 0; id < QPageSize::LastPageSize; ++id) {
    const auto pageId = static_cast<QPageSize::PageSizeId>(id);
    if (pageId == QPageSize::Custom) continue;
    const QSizeF mm = QPageSize::size(pageId, QPageSize::Millimeter);
    if (mm.isEmpty()) continue;
    // Millimetres to inches or centimetres: 210 mm gives about 8.27 or 21.
    const double scale = Inches ? 1.0 / 25.4 : 0.1;
    sizes.append({QPageSize::name(pageId), id, mm.width() * scale, mm.height() * scale});
  }
  return sizes;
}

int MatchPaperSize(const QList<TPaperSize>& Sizes, double Width, double Height, bool Inches) {
  // Written as a negated '>' so that a NaN is refused as well.
  if (!(Width > 0) || !(Height > 0)) return 0;
  const double tolerance = Inches ? kMatchMillimetres / 25.4 : kMatchMillimetres / 10;
  // Starts past "Custom Size"; the first entry within tolerance on both sides wins.
  for (int i = 1; i < Sizes.size(); ++i)
    if (std::fabs(Sizes[i].Width - Width) <= tolerance && std::fabs(Sizes[i].Height - Height) <= tolerance) return i;
  return 0;
}
