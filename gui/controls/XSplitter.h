#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>

#include "gui/controls/AlignLayout.h"

class QRubberBand;

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// A thin bar aligned to one side of its parent; dragging it resizes the
// neighbouring control on that side (or ResizeControl), within MinSize and
// the room the parent's other aligned controls leave, snapping to 0 at or
// below MinSize with AutoSnap. It can show a grab handle.
class TXSplitter : public QWidget {
  Q_OBJECT
public:
  explicit TXSplitter(QWidget* Parent = nullptr);

  TAlign Align() const { return ControlAlign(this); }
  void SetAlign(TAlign Value);
  bool AutoSnap = true;
  bool Beveled = false;
  bool ShowGrab = false;
  int MinSize = 30;
  TResizeStyle ResizeStyle = rsPattern;
  QWidget* ResizeControl = nullptr;  // none: the neighbour found by position
  QColor Color;                      // invalid: the parent's colour
  // May change the new size or refuse it.
  std::function<void(QObject* Sender, int& NewSize, bool& Accept)> OnCanResize;
  std::function<void(QObject* Sender)> OnMoved;
  std::function<void(QObject* Sender)> OnPaint;

  // The control a drag resizes, null when there is none.
  QWidget* FindControl() const;
  // The largest size of the control to resize (valid during a drag).
  int MaxSize() const { return fMaxSize; }
  bool Sizing() const { return fControl != nullptr; }

  // The drag in parent coordinates: starts (false without a control),
  // moves, and ends applying the size or (Cancel) leaving every size.
  bool StartSizing(QPoint At);
  void MoveSizing(QPoint At);
  void StopSizing(bool Apply);

protected:
  virtual bool CanResize(int& NewSize);
  virtual bool DoCanResize(int& NewSize);
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int ProposedSize(QPoint At, int& Offset) const;
  void ApplySize();
  void ShowFeedback();

  QWidget* fControl = nullptr;  // being resized
  QPoint fPress;
  int fMaxSize = 0;
  int fNewSize = 0;
  int fOldSize = -1;   // last applied
  int fOffset = 0;     // of the feedback line
  QRubberBand* fFeedback = nullptr;
  QWidget* fKeyTarget = nullptr;  // the focused control whose keys are watched
};
