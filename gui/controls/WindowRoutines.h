#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QColor;
class QLineEdit;
class QWidget;

// Small window services used by every form. Main thread only.

// The desktop work area (the screen without panels); the whole screen when
// the answer is implausible (bottom edge above 10 pixels), empty without one.
QRect GetWorkArea();
// Shrinks Form to the work area when it is larger, then centres it there.
void CenterFormOnWorkArea(QWidget* Form);
// Applies a stored width / height when at least MinWidth / MinHeight, then
// centres the form on the work area.
void RestoreFormSize(QWidget* Form, const QSize& Size, int MinWidth, int MinHeight);
// Restores a minimised window and brings it to the front; True when it is
// the active window afterwards.
bool ForceForegroundWindow(QWidget* Wnd);
// Switches the window's painting off or on; switching on repaints the window
// with all its children at once.
void SetRedraw(QWidget* Wnd, bool Enable);
// Focuses the control when it exists, is enabled and is showing.
void SafeSetFocus(QWidget* Control);
// Focuses the edit box and selects its whole text.
void FocusAndSelectAll(QLineEdit* Edit);
// Sets the widget's font size (points), name and text colour, clears every
// style and then sets bold, italic and underline as given.
void SetFontProps(QWidget* Widget, int Size, const QString& Name, const QColor& Color, bool Bold, bool Italic,
                  bool Underline);
// Value scaled from 96 to the screen's pixels per inch, the fraction cut off.
int ScaleByDPI(int Value);
// The width of a vertical scroll bar in the current style.
int GetScrollBarWidth();
// Whether the key is held down now.
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
