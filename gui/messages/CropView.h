#pragma once

#include <QImage>
#include <QWidget>

#include "messages/CropSelection.h"

// The picture of the crop window on black, shrunk to fit (the wheel zooms),
// with a selection in picture pixels: dragging outside it draws a new one,
// dragging inside moves it, dragging a corner resizes it. The area outside
// the selection is greyed while GrayCrop is on.
class TCropView : public QWidget {
  Q_OBJECT
public:
  explicit TCropView(QWidget* Parent = nullptr);

  void SetImage(const QImage& Image);
  const QImage& Image() const { return fImage; }
  const TCropSelection& Selection() const { return fSelection; }
  void SetSelection(const TCropSelection& Selection);
  void SetGrayCrop(bool Gray);
  bool GrayCrop() const { return fGray; }
  double Zoom() const { return fZoom; }
  // The picture pixel under a point of the view, and back.
  QPoint ToPicture(const QPointF& Point) const;
  QPointF ToView(const QPoint& Point) const;

signals:
  // The selection changed (drawn, moved, resized or by keys).
  void SelectionChanging();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  enum class TDrag { None, Draw, Move, First, Second };
  void FitZoom();
  QRectF PictureRect() const;
  QImage fImage;
  TCropSelection fSelection;
  bool fGray = false;
  bool fFitted = true;  // the zoom follows the view's size until the wheel is used
  double fZoom = 1.0;
  TDrag fDrag = TDrag::None;
  QPoint fDragStart;  // picture pixel where the drag began
  TCropSelection fDragFrom;
};
