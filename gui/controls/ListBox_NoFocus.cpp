/*
 * Hides the focus rectangle by giving the list a delegate that drops the focus flag before
 * painting.
 */
#include "gui/controls/ListBox_NoFocus.h"

#include <QStyledItemDelegate>

namespace {

class TNoFocusDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem opt = Option;
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(P, opt, Index);
  }
};

}  // namespace

// setItemDelegate takes no ownership, so the box is made the delegate's parent.
TListBox_NoFocus::TListBox_NoFocus(QWidget* Parent) : QListWidget(Parent) { setItemDelegate(new TNoFocusDelegate(this)); }
