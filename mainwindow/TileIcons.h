#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// A 32-pixel picture: a rounded tile of Color, Inset pixels in from the
// edges, with Letter in white bold type of FontPixels in its middle.
QPixmap LetterTile(const QColor& Color, const QString& Letter, int Inset, int Radius, int FontPixels);
