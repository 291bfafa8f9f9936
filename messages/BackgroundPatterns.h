#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The 40 generated patterns of the message background window. Each is a
// shape drawn in the main colour on the background colour, repeated over a
// period; a tile is one period and tiles laid side by side continue the
// pattern without a seam. Thickness is the width of lines and outlines,
// Spacing the gap between repeats, Size the size of a shape (0 to 1000;
// -1 takes the pattern's default; some patterns use only some of them).
//
//  0 the plain background colour    20 diagonal crosses
//  1 fine horizontal lines          21 waves
//  2 wide horizontal lines          22 zigzag
//  3 fine vertical lines            23 bricks
//  4 wide vertical lines            24 basket weave
//  5 fine grid                      25 triangles
//  6 wide grid                      26 dashes
//  7 diagonal lines (down)          27 wide diagonal lines (down)
//  8 diagonal lines (up)            28 wide diagonal lines (up)
//  9 diagonal grid                  29 wide diagonal grid
// 10 dots                           30 fine dots
// 11 large dots                     31 small rings
// 12 rings                          32 large squares (outlined)
// 13 squares                        33 fine waves
// 14 squares (outlined)             34 fine zigzag
// 15 checks                         35 large bricks
// 16 large checks                   36 fine basket weave
// 17 diamonds                       37 large triangles
// 18 diamonds (outlined)            38 small plus signs
// 19 plus signs                     39 fine dashes
struct TPatternParameters {
  int Thickness = -1;
  int Spacing = -1;
  int Size = -1;
};

class TBackgroundPatterns {
public:
  static constexpr int kCount = 40;
  static constexpr int kMaxParameter = 1000;
  using TParameters = TPatternParameters;

  // The pattern's own thickness, spacing and size.
  static TParameters Defaults(int Index);
  // The period of pattern Index with Parameters (the size of its tile).
  static QSize Period(int Index, const TParameters& Parameters = {});
  // One tile of pattern Index; a null image for an index out of range.
  static QImage Tile(int Index, const QColor& Color, const QColor& Background, const TParameters& Parameters = {});
  // The pattern over Area, as tiles laid from the top left corner cover it.
  static QImage Render(int Index, const QColor& Color, const QColor& Background, const TParameters& Parameters,
                       const QSize& Area);
};
