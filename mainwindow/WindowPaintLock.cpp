/*
 * Holds one switch, one registered window and its lock count for the whole program; registering a
 * window sets the count back to 0.
 */
#include "mainwindow/WindowPaintLock.h"

#include <QPointer>
#include <QWidget>

namespace {

bool gEnabled = false;
QPointer<QWidget> gMainWindow;
int gMainLocks = 0;

}  // namespace

void SetWindowPaintLockEnabled(bool Enabled) { gEnabled = Enabled; }

void SetPaintLockMainWindow(QWidget* Window) {
  gMainWindow = Window;
  gMainLocks = 0;
}

int MainWindowPaintLockCount() { return gMainLocks; }

void SetWindowPaintLock(QWidget* Window, bool Lock) {
  if (!gEnabled || !Window) return;
  if (Window == gMainWindow) {
    // After two locks the first unlock leaves painting off and the second repaints; an unlock at 0
    // does nothing.
    if (Lock) {
      if (gMainLocks == 0) Window->setUpdatesEnabled(false);
      ++gMainLocks;
    } else if (gMainLocks > 0 && --gMainLocks == 0) {
      Window->setUpdatesEnabled(true);
      Window->repaint();
    }
    return;
  }
  Window->setUpdatesEnabled(!Lock);
  if (!Lock) Window->update();
}
