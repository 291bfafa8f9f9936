/*
 * Every pick of a colour, from the palette or from the colour dialog, ends in SetColor. It stores
 * the value, redraws the swatch and then emits ColorChanged, so a listener that calls Color()
 * already gets the new value.
 */
#include "gui/dialogs/ColorChoiceButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The palette of the drop-down.
const QRgb kPalette[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x800000, 0xFF0000, 0x808000, 0xFFFF00,
                         0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x000080, 0x0000FF, 0x800080, 0xFF00FF,
                         0x4848FF, 0x0000A0, 0x009D4F, 0x006F37};

QIcon Swatch(const QColor& Color, int Size) {
  QPixmap pixmap(Size * 2, Size);
  pixmap.fill(Color);
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  // drawRect draws its outline one pixel further than the size given, so a 24 by 12 pixmap needs
  // 23 and 11 to keep the right and bottom edges inside.
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

}  // namespace

TColorChoiceButton::TColorChoiceButton(QWidget* Parent) : QToolButton(Parent) {
  setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(this);
  for (QRgb rgb : kPalette) {
    const QColor color = QColor::fromRgb(rgb);
    QAction* item = menu->addAction(Swatch(color, 12), color.name());
    connect(item, &QAction::triggered, this, [this, color] { SetColor(color); });
  }
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("More Colors...")), &QAction::triggered, this, [this] {
    const QColor chosen = QColorDialog::getColor(fColor, this);
    if (chosen.isValid()) SetColor(chosen);
  });
  setMenu(menu);
  // In MenuButtonPopup mode the menu opens from the arrow part alone; this makes a click on the
  // swatch open it too.
  connect(this, &QToolButton::clicked, this, [this] { showMenu(); });
  ShowSwatch();
}

void TColorChoiceButton::SetColor(const QColor& Value) {
  // An equal colour sends no signal, so a listener may call SetColor back with the colour it got
  // without starting a loop.
  if (Value == fColor) return;
  fColor = Value;
  ShowSwatch();
  emit ColorChanged(fColor);
}

void TColorChoiceButton::ShowSwatch() {
  setIcon(Swatch(fColor, 16));
  setIconSize(QSize(32, 16));
  setToolTip(fColor.name());
}
