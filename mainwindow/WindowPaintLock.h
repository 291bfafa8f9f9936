#pragma once

class QWidget;

// Suspends or resumes the painting of a window during a large change.
// Nothing happens unless the lock is switched on (the LockWindowPaint
// setting). The main window counts its locks: the first lock stops its
// painting, the last unlock resumes it with one full repaint. Any other
// window has a single lock: locking stops it, unlocking resumes it.
void SetWindowPaintLock(QWidget* Window, bool Lock);
// The LockWindowPaint setting and the window whose locks are counted.
void SetWindowPaintLockEnabled(bool Enabled);
void SetPaintLockMainWindow(QWidget* Window);
// The main window's current lock count.
int MainWindowPaintLockCount();
