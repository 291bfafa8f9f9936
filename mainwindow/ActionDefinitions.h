#pragma once

#include <QList>
#include <QString>

// The commands of the main window: one definition per action of the action
// list, in its category, with its caption, hint and image number.
struct TActionDefinition {
  const char* Name;
  const char* Category;
  const char* Caption;
  const char* Hint;  // '' : the caption without its trailing dots
  int Image;         // -1 : none
};

// Every action, by category.
const QList<TActionDefinition>& ActionDefinitions();
// The Part's keyboard shortcuts, as portable key texts ("Ctrl+O"), by
// action; '' for an action without one.
QString ActionShortcutText(const QString& Name);
// Actions hidden, disabled or checked when the window is created.
bool ActionStartsHidden(const QString& Name);
bool ActionStartsDisabled(const QString& Name);
bool ActionStartsChecked(const QString& Name);
