/*
 * Paints the small pictures of the group editor at run time and draws the rows of its
 * sending-profile combo. An image number of the group history becomes a trend arrow or a dot. The
 * combo delegate parses a row's user data, takes the sender text from its own cache and passes a
 * lettered tile as the icon to the current style. Dots and tiles both take their colour from
 * GetChartColor.
 */
#include "gui/memberdb/GroupEditorDrawing.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/StatsChartData.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"

namespace {

constexpr int kImageSize = 16;
constexpr int kRisingImage = 123;
constexpr int kFallingImage = 124;

QPixmap Arrow(bool Up) {
  QPixmap pixmap(kImageSize, kImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Up ? QColor(0x17, 0xA2, 0x00) : QColor(0xFF, 0x1C, 0x1C));
  QPainterPath path;
  // The outline starts at the tip (8, 2). The flip below maps y to 16 - y and leaves x alone, so
  // the falling arrow has its tip at (8, 14).
  path.moveTo(8, 2);
  path.lineTo(14, 9);
  path.lineTo(10.5, 9);
  path.lineTo(10.5, 14);
  path.lineTo(5.5, 14);
  path.lineTo(5.5, 9);
  path.lineTo(2, 9);
  path.closeSubpath();
  // The falling arrow is the rising one upside down.
  if (!Up) path = QTransform(1, 0, 0, -1, 0, kImageSize).map(path);
  p.drawPath(path);
  return pixmap;
}

QPixmap Dot(const QColor& Color) {
  QPixmap pixmap(kImageSize, kImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Color.darker(140), 1));
  p.setBrush(Color);
  // The 1-pixel pen is centred on 3.5 and so fills the pixel from 3 to 4, with 3 clear pixels on
  // each side.
  p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
  return pixmap;
}

QPixmap MethodTile(int Method, int Size) {
  QPixmap pixmap(Size, Size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(GetChartColor(Method + 3));
  p.drawRoundedRect(QRectF(0.5, 0.5, Size - 1, Size - 1), 3, 3);
  const QString name = GetSendingMethodName(Method, QStringLiteral("?"));
  QFont font = QApplication::font();
  font.setBold(true);
  // A 16-pixel tile gets a 10-pixel letter. The floor of 6 keeps the size positive, which
  // setPixelSize needs, when a row is very low.
  font.setPixelSize(std::max(Size - 6, 6));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, name.left(1).toUpper());
  return pixmap;
}

}  // namespace

QPixmap GroupHistoryImage(int ImageIndex) {
  if (ImageIndex < 0) return QPixmap();
  if (ImageIndex == kRisingImage) return Arrow(true);
  if (ImageIndex == kFallingImage) return Arrow(false);
  return Dot(GetChartColor(ImageIndex));
}

TSendingProfileItemDelegate::TSendingProfileItemDelegate(QComboBox* Combo) : QStyledItemDelegate(Combo), fCombo(Combo) {}

QString TSendingProfileItemDelegate::SenderText(int ProfileID) const {
  const auto found = fSenders.constFind(ProfileID);
  if (found != fSenders.constEnd()) return *found;
  TSendingProfile profile;
  // A profile that does not load is cached as an empty text as well, so repeated painting does not
  // load it again.
  const QString text = SendingProfiles().LoadProfile(ProfileID, profile) ? GetSmtpAddressText(profile.SenderAddress)
                                                                         : QString();
  fSenders.insert(ProfileID, text);
  return text;
}

void TSendingProfileItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                        const QModelIndex& Index) const {
  int id = 0, method = 0;
  QString name;
  if (!ParseSendingProfileComboItem(Index.data(Qt::UserRole).toString(), id, method, name)) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  option.text = SendingProfileComboItemText(fCombo, Index.row(), SenderText(id));
  // Leaves a pixel above and below: a row 16 high gets a 14-pixel tile, one of 18 or more the full
  // 16.
  const int size = std::min(option.rect.height() - 2, kImageSize);
  option.icon = QIcon(MethodTile(method, size));
  option.decorationSize = QSize(size, size);
  option.features |= QStyleOptionViewItem::HasDecoration;
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, option.widget);
}

QSize TSendingProfileItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  // With at least 20 pixels of height, paint gets min(18, 16) and draws the tile at full size.
  size.setHeight(std::max(size.height(), kImageSize + 4));
  return size;
}
