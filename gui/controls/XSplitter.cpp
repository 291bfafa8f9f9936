/*
 * Turns mouse drags on a thin bar into a new size for the control beside it. StartSizing picks
 * that control and measures the room, MoveSizing turns each mouse position into an accepted size,
 * and StopSizing applies or drops it. A non-null fControl marks a drag in progress, and the moving
 * and ending steps do nothing without it. Positions are in parent coordinates throughout, so they
 * keep their meaning even if the bar itself moves.
 */
#include "gui/controls/XSplitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// True when sizes run along y, that is, when the bar lies across the parent's top or bottom.
bool Vertical(TAlign A) { return A == alTop || A == alBottom; }

}  // namespace

TXSplitter::TXSplitter(QWidget* Parent) : QWidget(Parent) {
  resize(3, 100);
  SetControlAlign(this, alLeft);
  setCursor(Qt::SplitHCursor);
}

void TXSplitter::SetAlign(TAlign Value) {
  SetControlAlign(this, Value);
  // Only a split cursor is replaced, so a different cursor set by the owner survives a change of
  // side.
  const Qt::CursorShape shape = cursor().shape();
  if (shape == Qt::SplitHCursor || shape == Qt::SplitVCursor)
    setCursor(Vertical(Value) ? Qt::SplitVCursor : Qt::SplitHCursor);
}

QWidget* TXSplitter::FindControl() const {
  if (ResizeControl) return ResizeControl;
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  const QRect g = geometry();
  // The probe lies one pixel outside the bar's leading corner, on the side of the control: an
  // alLeft bar at x = 100 looks at x = 99, an alRight bar covering 200..202 looks at x = 203.
  QPoint probe;
  switch (Align()) {
    case alTop: probe = QPoint(g.left(), g.top() - 1); break;
    case alBottom: probe = QPoint(g.left(), g.top() + g.height()); break;
    case alLeft: probe = QPoint(g.left() - 1, g.top()); break;
    case alRight: probe = QPoint(g.left() + g.width(), g.top()); break;
    default: return nullptr;
  }
  for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == this || w->isHidden() || !w->isEnabled() || w->isWindow()) continue;
    QRect r = w->geometry();
    // A control of no width or height is widened by a pixel toward the bar.
    if (r.width() == 0) {
      if (Align() == alRight) r.setLeft(r.left() - 1);
      r.setWidth(r.width() + 1);
    }
    if (r.height() == 0) {
      if (Align() == alBottom) r.setTop(r.top() - 1);
      r.setHeight(r.height() + 1);
    }
    if (r.contains(probe)) return w;
  }
  return nullptr;
}

bool TXSplitter::CanResize(int& NewSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, NewSize, accept);
  return accept;
}

// The handler runs before the snap, so a size it lowers to MinSize or less also becomes 0.
// ProposedSize never goes below MinSize, hence the <=: with MinSize 30, a drag to 12 arrives here
// as 30 and snaps to 0.
bool TXSplitter::DoCanResize(int& NewSize) {
  if (!CanResize(NewSize)) return false;
  if (AutoSnap && NewSize <= MinSize) NewSize = 0;
  return true;
}

// Offset is corrected by the same amount as the size, so the feedback line stops where the size
// does. For alLeft, width 100 and MinSize 30, a drag of -80 gives 20, clamped to 30, and Offset
// becomes -70.
int TXSplitter::ProposedSize(QPoint At, int& Offset) const {
  const bool vertical = Vertical(Align());
  Offset = vertical ? At.y() - fPress.y() : At.x() - fPress.x();
  const int size = vertical ? fControl->height() : fControl->width();
  const bool grows = Align() == alTop || Align() == alLeft;
  int result = grows ? size + Offset : size - Offset;
  // std::clamp needs an upper bound no lower than the lower one; the max keeps that true when the
  // parent has too little room.
  int clamped = std::clamp(result, MinSize, std::max(MinSize, fMaxSize));
  if (clamped != result) Offset += grows ? clamped - result : result - clamped;
  return clamped;
}

bool TXSplitter::StartSizing(QPoint At) {
  QWidget* parent = parentWidget();
  fControl = FindControl();
  if (!fControl || !parent) {
    fControl = nullptr;
    return false;
  }
  fPress = At;
  const bool vertical = Vertical(Align());
  int room = vertical ? parent->height() : parent->width();
  // Every counted control, the resized one included, is taken off the room, and its own size is
  // added back below. Parent 400, MinSize 30, control 100 and bar 3 give 267 + 100 = 367, which
  // leaves 30 pixels free.
  room -= MinSize;
  for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const TAlign a = ControlAlign(w);
    if (vertical && (a == alTop || a == alBottom)) room -= w->height();
    if (!vertical && (a == alLeft || a == alRight) && !w->isHidden()) room -= w->width();
  }
  fMaxSize = room + (vertical ? fControl->height() : fControl->width());
  // Needs fPress, fControl and fMaxSize set above. The offset starts at 0, so a control within the
  // limits proposes its present size.
  fNewSize = ProposedSize(At, fOffset);
  fOldSize = vertical ? fControl->height() : fControl->width();
  // Keys go to the focused control, not to the bar, so Escape can only be seen by filtering that
  // control's events.
  fKeyTarget = QApplication::focusWidget();
  if (fKeyTarget) fKeyTarget->installEventFilter(this);
  ShowFeedback();
  return true;
}

// Size and offset stay in locals until accepted; after a refusal, release applies the last
// accepted size.
void TXSplitter::MoveSizing(QPoint At) {
  if (!fControl) return;
  int offset = 0;
  int size = ProposedSize(At, offset);
  if (!DoCanResize(size)) return;
  fNewSize = size;
  fOffset = offset;
  if (ResizeStyle == rsUpdate) ApplySize();
  ShowFeedback();
}

void TXSplitter::ShowFeedback() {
  if (ResizeStyle != rsLine && ResizeStyle != rsPattern) return;
  // Made on first use as a child of the parent, so it can be drawn beyond the bar, and kept hidden
  // for later drags.
  if (!fFeedback) fFeedback = new QRubberBand(QRubberBand::Line, parentWidget());
  const QRect line = Vertical(Align()) ? geometry().translated(0, fOffset) : geometry().translated(fOffset, 0);
  fFeedback->setGeometry(line);
  fFeedback->show();
}

// An unchanged size returns early, without a layout pass or OnMoved. For alBottom and alRight the
// far edge stays put: left 300, width 100 and a new width of 150 give left 250, with the right
// edge still at 400.
void TXSplitter::ApplySize() {
  if (!fControl || fNewSize == fOldSize) return;
  const QRect r = fControl->geometry();
  switch (Align()) {
    case alTop: fControl->setGeometry(r.left(), r.top(), r.width(), fNewSize); break;
    case alBottom: fControl->setGeometry(r.left(), r.top() + r.height() - fNewSize, r.width(), fNewSize); break;
    case alLeft: fControl->setGeometry(r.left(), r.top(), fNewSize, r.height()); break;
    case alRight: fControl->setGeometry(r.left() + r.width() - fNewSize, r.top(), fNewSize, r.height()); break;
    default: break;
  }
  if (QWidget* parent = parentWidget(); parent && parent->layout()) {
    parent->layout()->invalidate();
    parent->layout()->activate();
  }
  update();
  if (OnMoved) OnMoved(this);
  fOldSize = fNewSize;
}

// Safe to call twice: after Escape has ended a drag, the button's release finds fControl null and
// returns. ApplySize must come before fControl is cleared, and OnMoved runs last, when Sizing() is
// already false.
void TXSplitter::StopSizing(bool Apply) {
  if (!fControl) return;
  if (Apply) ApplySize();
  if (fFeedback) fFeedback->hide();
  if (fKeyTarget) fKeyTarget->removeEventFilter(this);
  fKeyTarget = nullptr;
  fControl = nullptr;
  if (OnMoved) OnMoved(this);
}

bool TXSplitter::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fKeyTarget && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
    StopSizing(false);
    // Swallows Escape, so the focused control does not act on it too.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TXSplitter::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) StartSizing(mapToParent(Event->position().toPoint()));
}

void TXSplitter::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() & Qt::LeftButton) MoveSizing(mapToParent(Event->position().toPoint()));
}

void TXSplitter::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) StopSizing(true);
}

void TXSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor color = Color.isValid() ? Color : palette().color(QPalette::Window);
  const QRect r = rect();
  p.fillRect(r, color);
  const bool vertical = Vertical(Align());
  if (ShowGrab) {
    // Eight 2 x 2 dots 3 pixels apart along the bar, from 6 pixels before the centre.
    const QColor shadow = palette().color(QPalette::Dark);
    const QPoint c = r.center();
    for (int i = 0; i < 8; ++i) {
      const QPoint at = vertical ? QPoint(c.x() - 6 + 3 * i, c.y()) : QPoint(c.x(), c.y() - 6 + 3 * i);
      p.fillRect(QRect(at, QSize(2, 2)), palette().color(QPalette::Light));
      p.fillRect(QRect(at, QSize(1, 1)), shadow);
    }
  } else if (Beveled) {
    // The frame reaches 2 pixels past both ends of the bar, where it is clipped, so only its long
    // edges show.
    const QRect b = vertical ? r.adjusted(-2, 1, 2, -1) : r.adjusted(1, -2, -1, 2);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(b.translated(1, 1).adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(b.adjusted(0, 0, -1, -1));
  }
  if (OnPaint) OnPaint(this);
}
