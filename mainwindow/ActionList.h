#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "mainwindow/ActionAvailability.h"

class QAction;
class QWidget;

// The action list of the main window: one QAction per command (object name,
// caption, hint, image number, category and shortcut of its definition),
// owned by the window, and the thin layer that applies the availability
// rules to them. A command without its handler is shown disabled with a hint
// saying so; run from code it reports that it is not available.
class TActionList : public QObject {
  Q_OBJECT
public:
  // Makes every action as the window's child, in its starting state.
  // REQUIRES: Window is not null.
  explicit TActionList(QWidget* Window);
  ~TActionList() override;

  QAction* Action(const QString& Name) const;
  const QList<QAction*>& Actions() const { return fActions; }
  // Toolbars, separators and buttons the rules name besides the actions.
  void RegisterItem(const QString& Name, QObject* Item);

  // The work of a command (its Execute handler); an empty one removes it.
  void SetHandler(const QString& Name, std::function<void()> Handler);
  bool HasHandler(const QString& Name) const;
  // The service the handler hands its work to, when a lower layer provides
  // it; while Provided answers false the command shows as not available.
  void SetServiceCheck(const QString& Name, std::function<bool()> Provided);
  // A handler, and the service it needs is there.
  bool HasWork(const QString& Name) const;
  // Shows the commands with a service check as their services stand.
  void RefreshServiceStates();
  // Carries out the command: its handler, else an error box and a
  // debug-log line naming it.
  void Execute(const QString& Name);

  // Applies the rules' result. An action whose rules enable it is enabled
  // only with its handler; the rules' own answer stays readable as
  // RuleEnabled.
  void Apply(const TActionChanges& Changes);
  bool RuleEnabled(const QString& Name) const;
  // Gives each action with a handler its keyboard shortcut, unless another
  // action of the window holds that key already (that one keeps it).
  void BindShortcuts();

  // The tag a rule gave an action (the report operation); -1 none.
  int Tag(const QString& Name) const;

private:
  void ShowState(QAction* Action);

  QWidget* fWindow;
  QList<QAction*> fActions;
  QHash<QString, QAction*> fByName;
  QHash<QString, QObject*> fItems;
  QHash<QString, std::function<void()>> fHandlers;
  QHash<QString, std::function<bool()>> fServiceChecks;
};
