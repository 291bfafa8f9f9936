#pragma once

#include <QSize>
#include <optional>

// The sizing rules of the picture tools.

constexpr int kMinPictureSide = 10;        // smallest side a scaled picture may get
constexpr double kEnlargeFactor = 1.1;     // one step of Enlarge
constexpr double kReduceFactor = 1 / 1.1; // one step of Reduce
constexpr double kEnlargeFastFactor = 2;   // Ctrl+Shift with keypad plus
constexpr double kReduceFastFactor = 0.5;  // Ctrl+Shift with keypad minus

// Shown multiplied by Factor and rounded; nothing when either side would be
// below the minimum.
std::optional<QSize> ScaledPictureSize(QSize Shown, double Factor);

// The largest size of Natural's aspect ratio that fits Shown; nothing when
// Natural's width is not above 0 or a side of Shown is not above 0.
std::optional<QSize> FixedAspectSize(QSize Shown, QSize Natural);
