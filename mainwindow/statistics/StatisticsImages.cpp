/*
 * Draws the statistics icons in code and decides which one a combo box row shows. The three
 * mapping functions turn an entry number into an image number, and StatisticsImage turns that
 * number into an icon, drawn on first request and then kept. TStatisticsComboDelegate joins the
 * two steps: it asks its function for the image of a row and puts the icon into the item's style
 * option.
 */
#include "mainwindow/statistics/StatisticsImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "memberdb/MemberDetail.h"
#include "memberdb/StatsGroupList.h"

namespace {

constexpr int kSize = 16;

// A person: head and shoulders in Fill, outlined darker; Hollow leaves it
// unfilled.
void DrawPerson(QPainter& P, const QPointF& At, double Scale, const QColor& Fill, bool Hollow) {
  // Restoring at the end undoes the shift and scale, so a badge, a padlock or a second person
  // drawn next starts from plain 16 x 16 coordinates.
  P.save();
  P.translate(At);
  // The pen is scaled too: at 0.65 the outline is 0.65 pixels wide.
  P.scale(Scale, Scale);
  P.setPen(QPen(Fill.darker(160), 1));
  P.setBrush(Hollow ? QBrush(Qt::white) : QBrush(Fill));
  P.drawEllipse(QRectF(4.5, 1.5, 6, 6));
  QPainterPath body;
  body.moveTo(1.5, 14.5);
  body.cubicTo(1.5, 8.5, 13.5, 8.5, 13.5, 14.5);
  body.closeSubpath();
  P.drawPath(body);
  P.restore();
}

// A small round badge at the lower right with a sign in white.
void DrawBadge(QPainter& P, const QColor& Colour, const QString& Sign) {
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawEllipse(QRectF(8.5, 8.5, 7, 7));
  // An empty sign leaves a plain disc. Any other sign gets the horizontal stroke, and "+" adds the
  // vertical one.
  if (Sign.isEmpty()) return;
  P.setPen(QPen(Qt::white, 1.4));
  if (Sign == QLatin1String("+")) P.drawLine(QPointF(12, 10), QPointF(12, 14));
  P.drawLine(QPointF(10, 12), QPointF(14, 12));
}

void DrawPadlock(QPainter& P) {
  P.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.2));
  P.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
  // the upper half of the ellipse. Its ends lie at y 9.5, the top edge of the body drawn next.
  P.drawArc(QRectF(9.5, 6.5, 5, 6), 0, 180 * 16);
  P.setBrush(QColor(0xe0, 0xa8, 0x20));
  P.drawRect(QRectF(8.5, 9.5, 7, 6));
}

void DrawMagnifier(QPainter& P) {
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
  P.setBrush(QColor(0xd8, 0xec, 0xff));
  P.drawEllipse(QRectF(2, 2, 8.5, 8.5));
  P.setPen(QPen(QColor(0x50, 0x30, 0x10), 2.6, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

void DrawPie(QPainter& P) {
  const QRectF r(1.5, 1.5, 13, 13);
  P.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  P.setBrush(QColor(0x3a, 0x7b, 0xd5));
  // The slices must add up to 360 degrees: this one runs from 90 to 340, the next from 340 through
  // 110 degrees to 450, which is 90 again.
  P.drawPie(r, 90 * 16, 250 * 16);
  P.setBrush(QColor(0xf0, 0xa0, 0x30));
  P.drawPie(r, 340 * 16, 110 * 16);
}

void DrawBars(QPainter& P) {
  P.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  const QColor colours[] = {QColor(0x3a, 0x7b, 0xd5), QColor(0x4c, 0xaf, 0x50), QColor(0xf0, 0xa0, 0x30)};
  const double heights[] = {7, 12, 9};
  for (int i = 0; i < 3; ++i) {
    P.setBrush(colours[i]);
    // Bars stand on y 15.5 and grow upwards. With a step of 4.5 and a width of 3.5 they start at x
    // 1.5, 6 and 10.5, one pixel apart.
    P.drawRect(QRectF(1.5 + i * 4.5, 15.5 - heights[i], 3.5, heights[i]));
  }
}

QPixmap Draw(int Image) {
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(0x3a, 0x7b, 0xd5), amber(0xe0, 0x9a, 0x20), grey(0x9a, 0x9a, 0x9a);
  switch (Image) {
    case siGroup: DrawPerson(p, {0, 0}, 1, blue, false); break;
    case siOlderGroup: DrawPerson(p, {0, 0}, 1, amber, false); break;
    case siDormantGroup: DrawPerson(p, {0, 0}, 1, grey, false); break;
    case siEmptyGroup: DrawPerson(p, {0, 0}, 1, grey, true); break;
    case siLockedGroup:
      DrawPerson(p, {0, 0}, 0.85, blue, false);
      DrawPadlock(p);
      break;
    case siAllGroups:
      // The amber person comes first so that the larger blue one overlaps it and appears in front.
      DrawPerson(p, {6, 0}, 0.65, amber, false);
      DrawPerson(p, {0, 3}, 0.8, blue, false);
      break;
    case siPopularGroups:
      DrawPerson(p, {0, 0}, 0.85, blue, false);
      DrawBadge(p, QColor(0x2e, 0x9d, 0x3a), QStringLiteral("+"));
      break;
    case siUnpopularGroups:
      DrawPerson(p, {0, 0}, 0.85, blue, false);
      DrawBadge(p, QColor(0xc6, 0x28, 0x28), QStringLiteral("-"));
      break;
    case siActiveGroups:
      DrawPerson(p, {0, 0}, 0.85, blue, false);
      DrawBadge(p, QColor(0x2e, 0x9d, 0x3a), QString());
      break;
    case siInactiveGroups:
      DrawPerson(p, {0, 0}, 0.85, grey, false);
      DrawBadge(p, QColor(0x70, 0x70, 0x70), QString());
      break;
    case siFind:
    case siFindGroup: DrawMagnifier(p); break;
    case siPieChart: DrawPie(p); break;
    case siBarChart: DrawBars(p); break;
    // An unknown number gives a null pixmap, which StatisticsImage turns into a null icon.
    default: return QPixmap();
  }
  return picture;
}

}  // namespace

int GroupFilterImage(int Entry, bool NoButtonGlyphs) {
  // Indexed by filter entry, so the order must follow the glf values. If glfCount grows without a
  // new image here, the added places hold 0.
  static const int images[glfCount] = {siAllGroups,       siGroup,          siOlderGroup,     siPopularGroups,
                                       siUnpopularGroups, siActiveGroups,   siInactiveGroups, siFindGroup};
  if (Entry < 0 || Entry >= glfCount) return siNone;
  // Without button glyphs only the first-choice and find entries keep a picture, and find uses
  // siFind instead of siFindGroup.
  if (NoButtonGlyphs) return Entry == glfAll ? siAllGroups : Entry == glfFindGroup ? siFind : siNone;
  return images[Entry];
}

int MemberDetailTypeImage(int Entry, bool Dropped) {
  const TMemberDetailType type = MemberDetailType(Entry);
  if (type.Chart == mdcNone) return siNone;
  const int image = type.Chart == mdcPie ? siPieChart : siBarChart;
  // Entries 0 and 6 count as headings and keep their icon in the dropped list. A pie entry 3 shows
  // siPieChart while the list is closed and siNone once it is dropped.
  const bool heading = Entry == 0 || Entry == 6;
  return heading || !Dropped ? image : siNone;
}

int GroupComboImage(int Entry) { return Entry < 0 ? siNone : Entry == 0 ? siAllGroups : siGroup; }

QIcon StatisticsImage(int Image) {
  // Shared by all callers without a lock, and QPixmap belongs to the GUI thread, so call this from
  // there only. Null icons are stored as well, so an unknown number is not tried again.
  static QHash<int, QIcon> drawn;
  const auto found = drawn.constFind(Image);
  if (found != drawn.constEnd()) return *found;
  const QPixmap picture = Draw(Image);
  const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
  drawn.insert(Image, icon);
  return icon;
}

TStatisticsComboDelegate::TStatisticsComboDelegate(std::function<int(int Row)> Image, QObject* Parent)
    : QStyledItemDelegate(Parent), fImage(std::move(Image)) {}

void TStatisticsComboDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
  // Must run first: the base class fills the option from the model, including its decoration, and
  // would overwrite the icon set below.
  QStyledItemDelegate::initStyleOption(Option, Index);
  // The row number itself is the entry, so the model's rows must keep the order the image function
  // expects. An empty function means no icons.
  const QIcon icon = fImage ? StatisticsImage(fImage(Index.row())) : QIcon();
  Option->icon = icon;
  // Clearing the flag also drops the space reserved for an icon, so the text moves to the left
  // edge.
  if (icon.isNull()) Option->features &= ~QStyleOptionViewItem::HasDecoration;
  else {
    Option->features |= QStyleOptionViewItem::HasDecoration;
    Option->decorationSize = QSize(16, 16);
  }
}
