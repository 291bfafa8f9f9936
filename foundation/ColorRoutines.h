#pragma once

#include <QColor>
#include <QString>

// A colour value: 0x00BBGGRR for a plain colour; 0xFF000000 + index for a
// system colour (clBtnFace ...); clNone and clDefault are special values.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour S names ("clRed", ASCII case ignored) or gives as a number
// ("$00FF0000", "0x...", decimal); Default when S is neither.
TColor StringToColorDef(const QString& S, TColor Default);
// The colour's name when it has one, else "$" and eight upper-case hex digits.
QString ColorToText(TColor Color);
// The plain colour of Color; an invalid QColor (none) for clNone, clDefault
// and the system colours.
QColor TColorToQColor(TColor Color);
// The TColor of a plain colour; clNone for an invalid QColor.
TColor QColorToTColor(const QColor& Color);
