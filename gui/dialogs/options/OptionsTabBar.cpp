/*
 * Gives every tab one fixed size and paints it in two steps: the style draws the shape, then the
 * image and caption are drawn by hand, because tabs on the left side would otherwise have their
 * text turned sideways.
 */
#include "gui/dialogs/options/OptionsTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

QSize TOptionsTabBar::tabSizeHint(int) const { return QSize(142, 35); }

void TOptionsTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    QStyleOptionTab tab;
    initStyleOption(&tab, i);
    painter.drawControl(QStyle::CE_TabBarTabShape, tab);
    // The caption across the tab, after its image.
    QRect r = tabRect(i).adjusted(8, 0, -4, 0);
    if (!tab.icon.isNull()) {
      const QSize size(16, 16);
      painter.drawPixmap(QRect(QPoint(r.left(), r.center().y() - size.height() / 2), size),
                         tab.icon.pixmap(size));
      // With an image the caption starts 30 pixels into the tab: 8 of margin, 16 of image and 6 of
      // gap. Without one it starts at 8.
      r.setLeft(r.left() + size.width() + 6);
    }
    painter.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, tab.text);
  }
}
