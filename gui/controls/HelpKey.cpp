/*
 * Turns a plain F1 press into a click on the help button or help action of the window that got the
 * key, using one event filter on the application object.
 */
#include "gui/controls/HelpKey.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {

class THelpKeyFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget) return false;
    // findChildren also descends into dialogs owned by this window, so the window comparison keeps
    // F1 from clicking a button in one of those.
    for (QAbstractButton* button : widget->window()->findChildren<QAbstractButton*>(QStringLiteral("btnHelp")))
      if (button->isVisible() && button->isEnabled() && button->window() == widget->window()) {
        button->click();
        return true;
      }
    for (QAction* action : widget->window()->findChildren<QAction*>(QStringLiteral("actHelp")))
      if (action->isEnabled()) {
        action->trigger();
        return true;
      }
    return false;
  }
};

}  // namespace

void InstallHelpKey() {
  static THelpKeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  // The application owns the filter, and the static pointer turns further calls into no-ops.
  filter = new THelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}
