/*
 * Places, sizes, focuses and styles widgets, and reads screen and keyboard state through Qt.
 * RestoreFormSize sets a size and leaves the placing to CenterFormOnWorkArea, which gets its space
 * from GetWorkArea. The routines that take a widget do nothing when it is null.
 */
#include "gui/controls/WindowRoutines.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QRect GetWorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QRect();
  const QRect area = screen->availableGeometry();
  if (area.isValid() && area.y() + area.height() >= 10) return area;
  return QRect(QPoint(0, 0), screen->size());
}

void CenterFormOnWorkArea(QWidget* Form) {
  if (!Form) return;
  const QRect area = GetWorkArea();
  if (area.isEmpty()) return;
  // The frame's extra size, so the whole window fits the work area.
  const QSize frame = Form->frameGeometry().size() - Form->geometry().size();
  QSize outer = Form->frameGeometry().size();
  if (outer.width() > area.width() || outer.height() > area.height()) {
    // Each side is limited separately. resize takes the size without the frame, so that is
    // subtracted: 1200 x 600 in an area of 1000 x 700 becomes 1000 x 600, and a frame of 16 x 39
    // leaves 984 x 561.
    outer = outer.boundedTo(area.size());
    Form->resize(outer - frame);
  }
  Form->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void RestoreFormSize(QWidget* Form, const QSize& Size, int MinWidth, int MinHeight) {
  if (!Form) return;
  QSize size = Form->size();
  // Width and height are judged separately; one below its minimum keeps the form's present value.
  if (Size.width() >= MinWidth) size.setWidth(Size.width());
  if (Size.height() >= MinHeight) size.setHeight(Size.height());
  Form->resize(size);
  CenterFormOnWorkArea(Form);
}

bool ForceForegroundWindow(QWidget* Wnd) {
  if (!Wnd) return false;
  if (Wnd->isMinimized()) Wnd->showNormal();
  if (Wnd->isActiveWindow()) return true;
  Wnd->raise();
  Wnd->activateWindow();
  // The window system may refuse or delay activation, so this reports the state at this moment.
  return Wnd->isActiveWindow();
}

void SetRedraw(QWidget* Wnd, bool Enable) {
  if (!Wnd) return;
  Wnd->setUpdatesEnabled(Enable);
  if (Enable) Wnd->repaint();
}

void SafeSetFocus(QWidget* Control) {
  // isVisible is also false when a parent is hidden.
  if (Control && Control->isEnabled() && Control->isVisible()) Control->setFocus();
}

void FocusAndSelectAll(QLineEdit* Edit) {
  if (!Edit) return;
  Edit->setFocus();
  Edit->selectAll();
}

void SetFontProps(QWidget* Widget, int Size, const QString& Name, const QColor& Color, bool Bold, bool Italic,
                  bool Underline) {
  if (!Widget) return;
  QFont font = Widget->font();
  // A Size of 0 or less keeps the present size.
  if (Size > 0) font.setPointSize(Size);
  font.setFamily(Name);
  font.setBold(Bold);
  font.setItalic(Italic);
  font.setUnderline(Underline);
  font.setStrikeOut(false);
  Widget->setFont(font);
  QPalette palette = Widget->palette();
  // Labels, edit boxes and buttons take their text colour from different palette roles, so all
  // three are set.
  palette.setColor(QPalette::WindowText, Color);
  palette.setColor(QPalette::Text, Color);
  palette.setColor(QPalette::ButtonText, Color);
  Widget->setPalette(palette);
}

int ScaleByDPI(int Value) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  // At 120 dots per inch 10 becomes 12, and 5 becomes 6 from 6.25.
  return static_cast<int>(Value * dpi / 96.0);
}

int GetScrollBarWidth() {
  const QStyle* style = QApplication::style();
  return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
}

// This asks the system for the keys' present state, not the state at the last event.
bool IsShiftDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

bool IsCtrlDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool IsAltDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }
