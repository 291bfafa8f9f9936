/*
 * Docks widgets against the sides of a rectangle. The alignment is kept as a property on the
 * widget itself, so it may be set before or after the widget joins a layout, and setGeometry reads
 * it afresh on each pass. A pass cuts each docked widget's strip off the free rectangle, so the
 * order of adding decides who gets the corners.
 */
#include "gui/controls/AlignLayout.h"

#include <QWidget>

namespace {
constexpr const char* kAlignProperty = "qvtAlign";
}

TAlign ControlAlign(const QWidget* Control) {
  // A widget without the property yields an invalid variant, which converts to 0, the value of
  // alNone.
  return Control ? TAlign(Control->property(kAlignProperty).toInt()) : alNone;
}

void SetControlAlign(QWidget* Control, TAlign Align) {
  if (!Control) return;
  Control->setProperty(kAlignProperty, int(Align));
  // The property change tells the layout nothing by itself, so it is asked to lay out again.
  if (QWidget* parent = Control->parentWidget(); parent && parent->layout()) parent->layout()->invalidate();
}

TAlignLayout::TAlignLayout(QWidget* Parent) : QLayout(Parent) { setContentsMargins(0, 0, 0, 0); }

// Deleting a layout item leaves its widget alone; the widget belongs to its parent.
TAlignLayout::~TAlignLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TAlignLayout::AddControl(QWidget* Control, TAlign Align) {
  SetControlAlign(Control, Align);
  addWidget(Control);
}

void TAlignLayout::addItem(QLayoutItem* Item) { fItems.append(Item); }

QLayoutItem* TAlignLayout::itemAt(int Index) const { return Index >= 0 && Index < fItems.size() ? fItems[Index] : nullptr; }

QLayoutItem* TAlignLayout::takeAt(int Index) {
  return Index >= 0 && Index < fItems.size() ? fItems.takeAt(Index) : nullptr;
}

QSize TAlignLayout::sizeHint() const { return QSize(200, 200); }

void TAlignLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  QRect free = Rect;
  QList<QWidget*> clients;
  for (QLayoutItem* item : fItems) {
    QWidget* w = item->widget();
    if (!w || w->isHidden()) continue;
    switch (ControlAlign(w)) {
      case alTop:
        w->setGeometry(free.left(), free.top(), free.width(), w->height());
        free.setTop(free.top() + w->height());
        break;
      case alBottom:
        // QRect's bottom is top + height - 1, hence the + 1. With top 0 and height 100, bottom is
        // 99: a widget 20 high starts at 80 and leaves a new bottom of 79.
        w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
        free.setBottom(free.bottom() - w->height());
        break;
      case alLeft:
        w->setGeometry(free.left(), free.top(), w->width(), free.height());
        free.setLeft(free.left() + w->width());
        break;
      case alRight:
        w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height());
        free.setRight(free.right() - w->width());
        break;
      case alClient:
        // Clients wait for the end of the loop, so one added before a docked widget still gets
        // only the remainder. Several clients share the same rectangle.
        clients.append(w);
        break;
      case alNone:
        break;
    }
  }
  for (QWidget* w : clients) w->setGeometry(free);
}
