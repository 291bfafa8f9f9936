/*
 * Shows text styled as a hyperlink and, on a left click, opens the stored link before running the
 * caller's handler.
 */
#include "gui/controls/LinkLabel.h"

#include <QMouseEvent>

#include "foundation/Hourglass.h"
#include "foundation/ShellRoutines.h"

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {
  setCursor(Qt::PointingHandCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  setPalette(pal);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
}

void TLinkLabel::SetLink(const QString& Value) {
  fLink = Value;
  setToolTip(Value);
}

void TLinkLabel::Click() {
  {
    // The inner block ends the hourglass object's lifetime before OnClick runs.
    const THourglass wait = ShowHourglass();
    if (!fLink.isEmpty() && parentWidget()) ShellOpen(window(), fLink);
  }
  if (OnClick) OnClick(this);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  QLabel::mouseReleaseEvent(Event);
  // Releasing the button outside the label cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) Click();
}
