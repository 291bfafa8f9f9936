#include "gui/messages/CropView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <QWheelEvent>

namespace {
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 8.0;
constexpr double kGrip = 6.0;  // view pixels around a corner that grab it
}  // namespace

TCropView::TCropView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("CropView"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  setMinimumSize(200, 150);
}

void TCropView::SetImage(const QImage& Image) {
  fImage = Image;
  fSelection = TCropSelection();
  fFitted = true;
  FitZoom();
  update();
}

void TCropView::SetSelection(const TCropSelection& Selection) {
  fSelection = Selection;
  update();
  emit SelectionChanging();
}

void TCropView::SetGrayCrop(bool Gray) {
  fGray = Gray;
  update();
}

void TCropView::FitZoom() {
  if (fImage.isNull() || !fFitted) return;
  // Large pictures are shrunk to fit; smaller ones are shown at their size.
  fZoom = qMin(1.0, qMin(double(width()) / fImage.width(), double(height()) / fImage.height()));
  fZoom = qBound(kMinZoom, fZoom, kMaxZoom);
}

QRectF TCropView::PictureRect() const {
  const QSizeF size(fImage.width() * fZoom, fImage.height() * fZoom);
  return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPoint TCropView::ToPicture(const QPointF& Point) const {
  const QPointF p = (Point - PictureRect().topLeft()) / fZoom;
  return QPoint(qBound(0, qFloor(p.x()), fImage.width()), qBound(0, qFloor(p.y()), fImage.height()));
}

QPointF TCropView::ToView(const QPoint& Point) const { return PictureRect().topLeft() + QPointF(Point) * fZoom; }

void TCropView::resizeEvent(QResizeEvent*) { FitZoom(); }

void TCropView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (fImage.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF picture = PictureRect();
  painter.drawImage(picture, fImage);
  if (!fSelection.Exists) return;
  const QRect s = fSelection.Normalized();
  const QRectF selected(ToView(s.topLeft()), ToView(s.topLeft() + QPoint(s.width(), s.height())));
  if (fGray) {
    QPainterPath outside;
    outside.addRect(picture);
    QPainterPath inside;
    inside.addRect(selected);
    painter.fillPath(outside.subtracted(inside), QColor(128, 128, 128, 160));
  }
  painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
  painter.drawRect(selected);
}

void TCropView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || fImage.isNull()) return;
  setFocus();
  const QPointF at = Event->position();
  fDragStart = ToPicture(at);
  fDragFrom = fSelection;
  fDrag = TDrag::Draw;
  if (fSelection.Exists) {
    if (QLineF(at, ToView(fSelection.First)).length() <= kGrip) fDrag = TDrag::First;
    else if (QLineF(at, ToView(fSelection.Second)).length() <= kGrip) fDrag = TDrag::Second;
    else if (fSelection.Normalized().contains(fDragStart)) fDrag = TDrag::Move;
  }
  if (fDrag == TDrag::Draw) {
    fSelection.Exists = true;
    fSelection.First = fSelection.Second = fDragStart;
    update();
    emit SelectionChanging();
  }
}

void TCropView::mouseMoveEvent(QMouseEvent* Event) {
  if (fDrag == TDrag::None) return;
  const QPoint at = ToPicture(Event->position());
  switch (fDrag) {
    case TDrag::Draw: fSelection.Second = at; break;
    case TDrag::First: fSelection.First = at; break;
    case TDrag::Second: fSelection.Second = at; break;
    case TDrag::Move: {
      const QRect from = fDragFrom.Normalized();
      QPoint shift = at - fDragStart;
      // The moved selection stays on the picture.
      shift.setX(qBound(-from.left(), shift.x(), fImage.width() - from.right() - 1));
      shift.setY(qBound(-from.top(), shift.y(), fImage.height() - from.bottom() - 1));
      fSelection.First = fDragFrom.First + shift;
      fSelection.Second = fDragFrom.Second + shift;
      break;
    }
    default: break;
  }
  update();
  emit SelectionChanging();
}

void TCropView::mouseReleaseEvent(QMouseEvent*) { fDrag = TDrag::None; }

void TCropView::wheelEvent(QWheelEvent* Event) {
  if (fImage.isNull()) return;
  fFitted = false;
  const double steps = Event->angleDelta().y() / 120.0;
  fZoom = qBound(kMinZoom, fZoom * std::pow(1.25, steps), kMaxZoom);
  update();
}

void TCropView::keyReleaseEvent(QKeyEvent* Event) {
  if (fSelection.KeyUp(Event->key(), Event->modifiers())) {
    update();
    emit SelectionChanging();
    return;
  }
  QWidget::keyReleaseEvent(Event);
}
