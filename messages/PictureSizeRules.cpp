#include "messages/PictureSizeRules.h"

#include <cmath>

std::optional<QSize> ScaledPictureSize(QSize Shown, double Factor) {
  const int width = static_cast<int>(std::lround(Shown.width() * Factor));
  const int height = static_cast<int>(std::lround(Shown.height() * Factor));
  if (width < kMinPictureSide || height < kMinPictureSide) return std::nullopt;
  return QSize(width, height);
}

std::optional<QSize> FixedAspectSize(QSize Shown, QSize Natural) {
  if (Natural.width() <= 0 || Natural.height() <= 0 || Shown.width() <= 0 || Shown.height() <= 0) return std::nullopt;
  const double scale = qMin(double(Shown.width()) / Natural.width(), double(Shown.height()) / Natural.height());
  return QSize(qMax(1, static_cast<int>(std::floor(Natural.width() * scale + 1e-9))),
               qMax(1, static_cast<int>(std::floor(Natural.height() * scale + 1e-9))));
}
