#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Fills Rect with a two-colour linear gradient from Color1 to Color2, top to
// bottom when Vertical, else left to right; false (nothing drawn) without a
// painter.
bool GradientFillRect(const QRect& Rect, QPainter* DC, const QColor& Color1, bool Vertical, const QColor& Color2);
