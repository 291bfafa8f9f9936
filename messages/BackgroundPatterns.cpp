/*
 * Draws the numbered patterns by repeating one cell over an image. A pattern number selects a
 * shape and its defaults from kPatterns, ValuesOf merges these with the caller's parameters,
 * PeriodOf turns the result into a cell size, and DrawCell paints one cell at the origin. Render
 * moves that origin from cell to cell, and Tile is Render over exactly one period. PeriodOf and
 * DrawCell have to agree on the geometry of each shape, or the repeats no longer join.
 */
#include "messages/BackgroundPatterns.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

enum class TShape {
  Plain, HLines, VLines, Grid, DiagDown, DiagUp, DiagGrid, Dots, Rings, Squares, SquareOutlines, Checks,
  Diamonds, DiamondOutlines, Plus, XCross, Waves, Zigzag, Bricks, Weave, Triangles, Dashes,
};

struct TPattern {
  TShape Shape;
  int Thickness, Spacing, Size;  // the defaults
};

// The position in this table is the pattern's number, so moving a row changes what existing
// numbers draw. A row missing at the end would compile and become Plain with zeros.
const TPattern kPatterns[TBackgroundPatterns::kCount] = {
    {TShape::Plain, 0, 0, 0},           {TShape::HLines, 1, 4, 0},          {TShape::HLines, 3, 9, 0},
    {TShape::VLines, 1, 4, 0},          {TShape::VLines, 3, 9, 0},          {TShape::Grid, 1, 7, 0},
    {TShape::Grid, 2, 14, 0},           {TShape::DiagDown, 1, 6, 0},        {TShape::DiagUp, 1, 6, 0},
    {TShape::DiagGrid, 1, 8, 0},        {TShape::Dots, 0, 6, 3},            {TShape::Dots, 0, 10, 8},
    {TShape::Rings, 2, 6, 12},          {TShape::Squares, 0, 4, 4},         {TShape::SquareOutlines, 1, 4, 10},
    {TShape::Checks, 0, 0, 8},          {TShape::Checks, 0, 0, 20},         {TShape::Diamonds, 0, 4, 10},
    {TShape::DiamondOutlines, 1, 4, 14}, {TShape::Plus, 2, 8, 10},          {TShape::XCross, 2, 8, 10},
    {TShape::Waves, 2, 8, 16},          {TShape::Zigzag, 2, 8, 16},         {TShape::Bricks, 1, 0, 16},
    {TShape::Weave, 2, 2, 12},          {TShape::Triangles, 0, 4, 12},      {TShape::Dashes, 2, 6, 8},
    {TShape::DiagDown, 4, 12, 0},       {TShape::DiagUp, 4, 12, 0},         {TShape::DiagGrid, 3, 16, 0},
    {TShape::Dots, 0, 4, 2},            {TShape::Rings, 1, 4, 6},           {TShape::SquareOutlines, 3, 8, 20},
    {TShape::Waves, 1, 4, 8},           {TShape::Zigzag, 1, 4, 8},          {TShape::Bricks, 2, 0, 30},
    {TShape::Weave, 1, 1, 8},           {TShape::Triangles, 0, 8, 20},      {TShape::Plus, 1, 4, 6},
    {TShape::Dashes, 1, 3, 4},
};

// The parameters in force: the defaults for -1, all within 0..1000.
struct TValues {
  int t, s, z;
};
// Any negative value takes the default, and larger ones stop at kMaxParameter. Pattern 2 (3, 9, 0)
// with only Spacing set to 20 gives t = 3, s = 20, z = 0; a Spacing of 5000 gives s = 1000.
TValues ValuesOf(const TPattern& P, const TBackgroundPatterns::TParameters& A) {
  auto pick = [](int Value, int Default) {
    return qBound(0, Value < 0 ? Default : Value, TBackgroundPatterns::kMaxParameter);
  };
  return {pick(A.Thickness, P.Thickness), pick(A.Spacing, P.Spacing), pick(A.Size, P.Size)};
}

// No side is ever below 2, which matters because Render divides by both. Thickness and size are
// raised to at least 1 here just as in DrawCell, so the two work with the same numbers.
QSize PeriodOf(TShape Shape, const TValues& v) {
  const int t = qMax(1, v.t), s = v.s, z = qMax(1, v.z);
  switch (Shape) {
    case TShape::Plain: return {8, 8};
    case TShape::HLines: case TShape::VLines: case TShape::Grid:
    case TShape::DiagDown: case TShape::DiagUp: case TShape::DiagGrid: {
      const int p = qMax(2, t + s);
      return {p, p};
    }
    case TShape::Checks: return {2 * z, 2 * z};
    case TShape::Rings: case TShape::SquareOutlines: case TShape::DiamondOutlines: {
      // Half the pen lies outside the shape on each side, so the thickness counts once in full.
      // Pattern 12 (2, 6, 12) has rings 14 wide outside and a gap of 6, a period of 20.
      const int p = qMax(2, z + s + t);
      return {p, p};
    }
    // One full wave is 2 * z wide and z high from trough to crest; pattern 21 (2, 8, 16) gives a
    // cell of 32 x 26.
    case TShape::Waves: case TShape::Zigzag: return {qMax(2, 2 * z), qMax(2, z + s + t)};
    case TShape::Bricks: return {qMax(2, 2 * z), qMax(2, z)};
    // The cell holds four quarters with sides of z + s; pattern 24 (2, 2, 12) gives 28 x 28 with
    // quarters of 14.
    case TShape::Weave: return {qMax(2, 2 * (z + s)), qMax(2, 2 * (z + s))};
    case TShape::Dashes: return {qMax(2, z + s), qMax(2, t + s)};
    default: {
      const int p = qMax(2, z + s);
      return {p, p};
    }
  }
}

// Draws one period's shapes with the period's top left at the origin;
// shapes may reach into the neighbouring periods.
void DrawCell(QPainter& p, TShape Shape, const TValues& v, const QSize& Cell, const QColor& Color) {
  const double w = Cell.width(), h = Cell.height();
  const int t = qMax(1, v.t), z = qMax(1, v.z);
  const QPen pen(Color, t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Pen and brush start out off, and each shape turns on just the one it needs: the brush for
  // filled shapes, the pen for outlines and lines.
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::NoPen);
  auto fill = [&](const QRectF& r) { p.fillRect(r, Color); };
  const QPointF centre(w / 2, h / 2);
  switch (Shape) {
    case TShape::Plain: return;
    case TShape::HLines: fill(QRectF(0, 0, w, t)); return;
    case TShape::VLines: fill(QRectF(0, 0, t, h)); return;
    case TShape::Grid:
      fill(QRectF(0, 0, w, t));
      fill(QRectF(0, 0, t, h));
      return;
    case TShape::DiagDown: case TShape::DiagUp: case TShape::DiagGrid:
      p.setPen(pen);
      // The lines run from corner to corner, so the diagonal neighbour's line carries straight on.
      // The edges of a thick line spill over the corners and are completed by the cells around.
      if (Shape != TShape::DiagUp) p.drawLine(QPointF(0, 0), QPointF(w, h));
      if (Shape != TShape::DiagDown) p.drawLine(QPointF(0, h), QPointF(w, 0));
      return;
    case TShape::Dots:
      p.setBrush(Color);
      p.drawEllipse(centre, z / 2.0, z / 2.0);
      return;
    case TShape::Rings:
      p.setPen(pen);
      p.drawEllipse(centre, z / 2.0, z / 2.0);
      return;
    case TShape::Squares: fill(QRectF(centre.x() - z / 2.0, centre.y() - z / 2.0, z, z)); return;
    case TShape::SquareOutlines:
      p.setPen(pen);
      p.drawRect(QRectF(centre.x() - z / 2.0, centre.y() - z / 2.0, z, z));
      return;
    case TShape::Checks:
      fill(QRectF(0, 0, w / 2, h / 2));
      fill(QRectF(w / 2, h / 2, w / 2, h / 2));
      return;
    case TShape::Diamonds: case TShape::DiamondOutlines: {
      const double r = z / 2.0;
      const QPolygonF diamond({centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r),
                               centre + QPointF(-r, 0)});
      if (Shape == TShape::Diamonds) p.setBrush(Color);
      else p.setPen(pen);
      p.drawPolygon(diamond);
      return;
    }
    case TShape::Plus:
      fill(QRectF(centre.x() - z / 2.0, centre.y() - t / 2.0, z, t));
      fill(QRectF(centre.x() - t / 2.0, centre.y() - z / 2.0, t, z));
      return;
    case TShape::XCross: {
      const double r = z / 2.0;
      p.setPen(pen);
      p.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
      p.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
      return;
    }
    case TShape::Waves: case TShape::Zigzag: {
      const double a = z / 2.0;
      QPainterPath path;
      if (Shape == TShape::Waves) {
        path.moveTo(0, centre.y());
        // One sine period in 32 straight pieces. It starts and ends at the centre height, where
        // the next cell's wave takes over.
        for (int i = 1; i <= 32; ++i) {
          const double x = w * i / 32.0;
          path.lineTo(x, centre.y() + a * std::sin(2 * M_PI * x / w));
        }
      } else {
        // Starts and ends at the low point with the peak at half width, so neighbouring cells meet
        // at the same height.
        path.moveTo(0, centre.y() + a);
        path.lineTo(w / 2, centre.y() - a);
        path.lineTo(w, centre.y() + a);
      }
      p.setPen(pen);
      p.drawPath(path);
      return;
    }
    case TShape::Bricks:
      // Two courses per cell, with the upright joint at 0 in the upper one and at half the width
      // in the lower. Pattern 23 has a 32 x 16 cell: courses 8 high, joints at x = 0 and x = 16.
      fill(QRectF(0, 0, w, t));
      fill(QRectF(0, h / 2, w, t));
      fill(QRectF(0, 0, t, h / 2));
      fill(QRectF(w / 2, h / 2, t, h / 2));
      return;
    case TShape::Weave: {
      const double q = w / 2;  // each quarter holds two bars
      // With pattern 24, q = 14 and s = 2 give bars 6 thick and 12 long, placed at 0 and 7 within
      // the quarter. The minimum of 1 keeps bars visible when z is 1.
      const double bar = qMax(1.0, (q - v.s) / 2);
      for (int k = 0; k < 2; ++k) {
        fill(QRectF(0, k * q / 2, q - v.s, bar));                   // top left: across
        fill(QRectF(q, q + k * q / 2, q - v.s, bar));               // bottom right: across
        fill(QRectF(q + k * q / 2, 0, bar, q - v.s));               // top right: down
        fill(QRectF(k * q / 2, q, bar, q - v.s));                   // bottom left: down
      }
      return;
    }
    case TShape::Triangles: {
      const double r = z / 2.0;
      p.setBrush(Color);
      p.drawPolygon(QPolygonF({centre + QPointF(-r, r), centre + QPointF(0, -r), centre + QPointF(r, r)}));
      return;
    }
    case TShape::Dashes: fill(QRectF(0, 0, z, t)); return;
  }
}

}  // namespace

TBackgroundPatterns::TParameters TBackgroundPatterns::Defaults(int Index) {
  if (Index < 0 || Index >= kCount) return {};
  const TPattern& p = kPatterns[Index];
  return {p.Thickness, p.Spacing, p.Size};
}

QSize TBackgroundPatterns::Period(int Index, const TParameters& Parameters) {
  // The invalid size counts as empty, which is how Tile ends up with a null image for an unknown
  // number.
  if (Index < 0 || Index >= kCount) return QSize();
  const TPattern& pattern = kPatterns[Index];
  return PeriodOf(pattern.Shape, ValuesOf(pattern, Parameters));
}

QImage TBackgroundPatterns::Render(int Index, const QColor& Color, const QColor& Background,
                                   const TParameters& Parameters, const QSize& Area) {
  if (Index < 0 || Index >= kCount || Area.isEmpty()) return QImage();
  const TPattern& pattern = kPatterns[Index];
  const TValues values = ValuesOf(pattern, Parameters);
  const QSize cell = PeriodOf(pattern.Shape, values);
  QImage image(Area, QImage::Format_RGB32);
  // An invalid background becomes white and an invalid main colour black; the image is filled
  // first because the cells paint only their shapes.
  image.fill(Background.isValid() ? Background : QColor(Qt::white));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Every period that can reach the area is drawn, one more on each side.
  const int columns = Area.width() / cell.width() + 1, rows = Area.height() / cell.height() + 1;
  // An area 64 wide with cells of 20 has columns = 4, so x runs from -1 to 4 and covers -20 to
  // 100. Even a single tile needs its neighbours drawn, since their shapes may reach into it.
  for (int y = -1; y <= rows; ++y)
    for (int x = -1; x <= columns; ++x) {
      // Without save and restore the translations would add up from cell to cell, and pen and
      // brush would carry over.
      painter.save();
      painter.translate(x * cell.width(), y * cell.height());
      DrawCell(painter, pattern.Shape, values, cell, Color.isValid() ? Color : QColor(Qt::black));
      painter.restore();
    }
  return image;
}

QImage TBackgroundPatterns::Tile(int Index, const QColor& Color, const QColor& Background,
                                 const TParameters& Parameters) {
  return Render(Index, Color, Background, Parameters, Period(Index, Parameters));
}
