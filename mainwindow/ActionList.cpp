/*
 * Keeps one QAction per command definition and shows each as enabled only when the rules allow it
 * and there is work behind it. Work means a handler and, if one is set, a service check that
 * answers true. The rules' answer and the plain hint are stored as properties on the action, and
 * ShowState derives the visible state from them, so handlers, checks and rule changes may arrive
 * in any order. Triggering an action goes through Execute by name, which looks the handler up at
 * that moment.
 */
#include "mainwindow/ActionList.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "mainwindow/ActionDefinitions.h"

namespace {

const char* const kRuleEnabled = "qvtRuleEnabled";
const char* const kHint = "qvtHint";
const char* const kCategory = "qvtCategory";
const char* const kImage = "qvtImage";

// Strips all trailing dots from the caption: an empty hint with the caption "Open..." gives
// "Open".
QString DefaultHint(const TActionDefinition& D) {
  QString hint = QString::fromUtf8(D.Hint);
  if (hint.isEmpty()) {
    hint = QString::fromUtf8(D.Caption);
    while (hint.endsWith(u'.')) hint.chop(1);
  }
  return hint;
}

}  // namespace

TActionList::TActionList(QWidget* Window) : QObject(Window), fWindow(Window) {
  setObjectName(QStringLiteral("ActionList"));
  for (const TActionDefinition& d : ActionDefinitions()) {
    auto* action = new QAction(QString::fromUtf8(d.Caption), Window);
    const QString name = QString::fromUtf8(d.Name);
    action->setObjectName(name);
    action->setProperty(kHint, DefaultHint(d));
    action->setProperty(kCategory, QString::fromUtf8(d.Category));
    action->setProperty(kImage, d.Image);
    // Kept apart from the action's real enabled state, which also depends on HasWork; otherwise a
    // handler set later could not tell what the rules had answered.
    action->setProperty(kRuleEnabled, !ActionStartsDisabled(name));
    action->setData(-1);
    action->setShortcutContext(Qt::WindowShortcut);
    if (ActionStartsChecked(name)) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    action->setVisible(!ActionStartsHidden(name));
    connect(action, &QAction::triggered, this, [this, name] { Execute(name); });
    Window->addAction(action);
    fActions << action;
    fByName.insert(name, action);
    // No handler exists yet during construction, so each action starts disabled with the
    // not-available hint until SetHandler.
    ShowState(action);
  }
}

TActionList::~TActionList() = default;

QAction* TActionList::Action(const QString& Name) const { return fByName.value(Name); }

// The list keeps a bare pointer and does not own the item, so the item must live as long as Apply
// may name it.
void TActionList::RegisterItem(const QString& Name, QObject* Item) { fItems.insert(Name, Item); }

void TActionList::SetHandler(const QString& Name, std::function<void()> Handler) {
  if (Handler) fHandlers.insert(Name, std::move(Handler));
  else fHandlers.remove(Name);
  if (QAction* action = Action(Name)) ShowState(action);
}

bool TActionList::HasHandler(const QString& Name) const { return fHandlers.contains(Name); }

void TActionList::SetServiceCheck(const QString& Name, std::function<bool()> Provided) {
  if (Provided) fServiceChecks.insert(Name, std::move(Provided));
  else fServiceChecks.remove(Name);
  if (QAction* action = Action(Name)) ShowState(action);
}

bool TActionList::HasWork(const QString& Name) const {
  if (!HasHandler(Name)) return false;
  const auto check = fServiceChecks.constFind(Name);
  return check == fServiceChecks.constEnd() || (*check)();
}

void TActionList::RefreshServiceStates() {
  // A service coming or going sends no signal to this list, so call this after such a change;
  // ShowState asks the checks afresh.
  for (auto it = fServiceChecks.constBegin(); it != fServiceChecks.constEnd(); ++it)
    if (QAction* action = Action(it.key())) ShowState(action);
}

void TActionList::Execute(const QString& Name) {
  const auto handler = fHandlers.constFind(Name);
  // The rules are not consulted here: a call from code runs the handler even when RuleEnabled is
  // false.
  if (handler != fHandlers.constEnd() && HasWork(Name)) {
    // A copy: the handler may replace itself.
    const std::function<void()> work = *handler;
    work();
    return;
  }
  QAction* action = Action(Name);
  const QString caption = action ? action->text() : Name;
  AddToDebugLog(QStringLiteral("ActionList"), QStringLiteral("Not available yet: ") + Name);
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("The command \"%1\" is not available in this version yet.").arg(caption),
                  TMessageButtons::OK, fWindow);
}

void TActionList::ShowState(QAction* Action) {
  const bool handled = HasWork(Action->objectName());
  Action->setEnabled(handled && Action->property(kRuleEnabled).toBool());
  QString hint = Action->property(kHint).toString();
  // The suffix goes only into the shown text, not into the stored kHint property, so repeated
  // calls do not pile it up.
  if (!handled) hint += QStringLiteral(" (not available yet)");
  Action->setToolTip(hint);
  Action->setStatusTip(hint);
}

void TActionList::Apply(const TActionChanges& Changes) {
  for (const auto& [name, change] : Changes) {
    if (QAction* action = Action(name)) {
      if (change.Visible && action->isVisible() != *change.Visible) action->setVisible(*change.Visible);
      if (change.Checked) {
        if (!action->isCheckable()) action->setCheckable(true);
        if (action->isChecked() != *change.Checked) action->setChecked(*change.Checked);
      }
      if (change.Caption && action->text() != *change.Caption) action->setText(*change.Caption);
      if (change.Tag) action->setData(*change.Tag);
      const bool hintChanged = change.Hint && action->property(kHint).toString() != *change.Hint;
      if (hintChanged) action->setProperty(kHint, *change.Hint);
      const bool enabledChanged = change.Enabled && action->property(kRuleEnabled).toBool() != *change.Enabled;
      if (enabledChanged) action->setProperty(kRuleEnabled, *change.Enabled);
      if (hintChanged || enabledChanged) ShowState(action);
      continue;
    }
    // An action wins over a registered item of the same name. A name known to neither gives null,
    // both casts fail and the change is skipped; a widget takes only Visible and Enabled.
    QObject* item = fItems.value(name);
    if (auto* widget = qobject_cast<QWidget*>(item)) {
      if (change.Visible) widget->setVisible(*change.Visible);
      if (change.Enabled) widget->setEnabled(*change.Enabled);
    } else if (auto* other = qobject_cast<QAction*>(item)) {
      if (change.Visible) other->setVisible(*change.Visible);
      if (change.Enabled) other->setEnabled(*change.Enabled);
      if (change.Caption) other->setText(*change.Caption);
    }
  }
}

bool TActionList::RuleEnabled(const QString& Name) const {
  QAction* action = Action(Name);
  return action && action->property(kRuleEnabled).toBool();
}

void TActionList::BindShortcuts() {
  for (QAction* action : fActions) {
    const QString text = ActionShortcutText(action->objectName());
    // Handlers must be set before this runs, since a command without one gets no key.
    if (text.isEmpty() || !HasHandler(action->objectName())) continue;
    const QKeySequence keys(text, QKeySequence::PortableText);
    if (action->shortcut() == keys) continue;
    QAction* holder = nullptr;
    // Two enabled actions with the same key in one window make it ambiguous in Qt and neither
    // fires, so the earlier holder keeps it.
    for (QAction* other : fWindow->actions())
      if (other != action && other->shortcut() == keys) holder = other;
    if (holder) {
      AddToDebugLog(QStringLiteral("BindShortcuts"),
                    QStringLiteral("%1 keeps %2 of %3").arg(holder->objectName(), text, action->objectName()), false);
      continue;
    }
    action->setShortcut(keys);
  }
}

int TActionList::Tag(const QString& Name) const {
  QAction* action = Action(Name);
  return action ? action->data().toInt() : -1;
}
