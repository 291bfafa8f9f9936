// Writes the program's clip art into FOLDER/ClipArt: simple drawings of the
// project's own, one subfolder per category, PNG with transparency.
//
// usage: qvt_clipart FOLDER
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The drawings use coordinates of this 128 by 128 square directly, so a different value would crop
// them or leave a margin instead of scaling them.
constexpr int kSide = 128;  // every picture is square

using TDrawing = std::function<void(QPainter&)>;

// Category becomes the subfolder and Name the file name, so each pair must be unique, or the later
// picture replaces the earlier one.
struct TClipArt {
  const char* Category;
  const char* Name;  // "_" shows as a blank in the picker
  TDrawing Draw;
};

// Places Points * 2 corners at equal angles, outer and inner in turn. Since y grows downwards, the
// start angle of -90 degrees puts the first tip at the top. With 5 points the step is 36 degrees:
// outer at -90, inner at -54, outer at -18.
QPainterPath Star(QPointF Centre, double Outer, double Inner, int Points) {
  QPainterPath path;
  for (int i = 0; i < Points * 2; ++i) {
    const double r = i % 2 ? Inner : Outer, a = M_PI * i / Points - M_PI / 2;
    const QPointF p(Centre.x() + r * std::cos(a), Centre.y() + r * std::sin(a));
    // Without the initial move the path would begin with a line from (0, 0).
    if (i == 0) path.moveTo(p);
    else path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// Sets both pen and brush. Drawings that later change only the brush keep this dark outline.
void Outline(QPainter& P, QColor Fill) {
  P.setPen(QPen(QColor(40, 40, 40), 3));
  P.setBrush(Fill);
}

// Shapes drawn later cover earlier ones, so the order of calls within a drawing matters.
const TClipArt kClipArt[] = {
    {"Animals", "Cat",
     [](QPainter& p) {
       Outline(p, QColor(240, 160, 70));
       // The ears come before the head, which hides their lower corners.
       p.drawPolygon(QPolygonF({{30, 50}, {38, 14}, {58, 40}}));
       p.drawPolygon(QPolygonF({{98, 50}, {90, 14}, {70, 40}}));
       p.drawEllipse(QPointF(64, 70), 42, 38);
       p.setBrush(QColor(60, 160, 60));
       p.drawEllipse(QPointF(48, 64), 6, 8);
       p.drawEllipse(QPointF(80, 64), 6, 8);
       p.setBrush(QColor(230, 110, 130));
       p.drawPolygon(QPolygonF({{58, 80}, {70, 80}, {64, 88}}));
     }},
    {"Animals", "Fish",
     [](QPainter& p) {
       Outline(p, QColor(80, 150, 230));
       // The body, reaching x 106, covers the tip of the tail at x 92.
       p.drawPolygon(QPolygonF({{92, 64}, {122, 38}, {122, 90}}));
       p.drawEllipse(QPointF(58, 64), 48, 30);
       p.setBrush(Qt::white);
       p.drawEllipse(QPointF(34, 58), 7, 7);
     }},
    {"Animals", "Little_Bird",
     [](QPainter& p) {
       Outline(p, QColor(250, 210, 60));
       p.drawEllipse(QPointF(60, 74), 40, 32);
       p.drawEllipse(QPointF(82, 44), 22, 22);
       p.setBrush(QColor(240, 120, 40));
       p.drawPolygon(QPolygonF({{102, 40}, {122, 46}, {102, 52}}));
       p.setBrush(Qt::black);
       p.drawEllipse(QPointF(88, 40), 3, 3);
     }},
    {"Food", "Apple",
     [](QPainter& p) {
       Outline(p, QColor(210, 40, 40));
       p.drawEllipse(QPointF(64, 74), 44, 42);
       p.setBrush(QColor(90, 170, 60));
       p.drawEllipse(QPointF(78, 24), 16, 8);
       // Replaces the outline pen, so the stem has to be drawn last.
       p.setPen(QPen(QColor(110, 70, 30), 5));
       p.drawLine(QPointF(64, 34), QPointF(60, 16));
     }},
    {"Food", "Cherries",
     [](QPainter& p) {
       // The stems are drawn first so that the fruits cover their lower ends; Outline then
       // restores the usual pen.
       p.setPen(QPen(QColor(60, 120, 40), 4));
       p.drawLine(QPointF(40, 84), QPointF(70, 20));
       p.drawLine(QPointF(88, 88), QPointF(70, 20));
       Outline(p, QColor(190, 20, 50));
       p.drawEllipse(QPointF(40, 92), 22, 22);
       p.drawEllipse(QPointF(88, 96), 22, 22);
     }},
    {"Food", "Ice_Cream",
     [](QPainter& p) {
       Outline(p, QColor(220, 170, 100));
       // The cone's top edge at y 60 disappears under the scoop, which reaches down to y 76.
       p.drawPolygon(QPolygonF({{36, 60}, {92, 60}, {64, 124}}));
       p.setBrush(QColor(250, 190, 210));
       p.drawEllipse(QPointF(64, 46), 32, 30);
     }},
    {"Shapes", "Star",
     [](QPainter& p) {
       Outline(p, QColor(250, 200, 40));
       p.drawPath(Star({64, 68}, 58, 24, 5));
     }},
    {"Shapes", "Heart",
     [](QPainter& p) {
       Outline(p, QColor(230, 50, 90));
       QPainterPath heart;
       heart.moveTo(64, 116);
       // The two curves mirror each other about x 64: control points -10 and 138 are both 74 away,
       // 24 and 104 both 40. Some lie outside the picture, but the curve only bends towards them.
       heart.cubicTo(-10, 60, 24, -6, 64, 34);
       heart.cubicTo(104, -6, 138, 60, 64, 116);
       p.drawPath(heart);
     }},
    {"Shapes", "Sun",
     [](QPainter& p) {
       Outline(p, QColor(255, 170, 30));
       p.drawPath(Star({64, 64}, 60, 40, 12));
       p.setBrush(QColor(255, 220, 60));
       // The radius 32 is below the star's inner 40, so an orange ring stays visible around the
       // disc.
       p.drawEllipse(QPointF(64, 64), 32, 32);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qvt_clipart FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/ClipArt/");
  for (const TClipArt& c : kClipArt) {
    const QString folder = root + QLatin1String(c.Category);
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
      return 1;
    }
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background must be filled before painting.
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      c.Draw(painter);
    }
    const QString file = folder + u'/' + QLatin1String(c.Name) + QStringLiteral(".png");
    // QSaveFile replaces the target only on commit, so a failed encode or write leaves an earlier
    // picture intact. Pictures already written in this run stay.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
