#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "dialogs/options/OptionsPages.h"

class TOptionsModel;
struct TOptionsWindowServices;
class TXjvCheckTreeViewComboBox;

// What a page of the Options window shares with the window.
struct TOptionsPageContext {
  TOptionsModel& Model;
  const TOptionsWindowServices& Services;
  std::function<bool()> Loaded;  // the loading flag: user clicks act only once it is set
  // The groups changed (created, edited, deleted, sub-grouping): every
  // page refills its group combos.
  std::function<void()> GroupsChanged;
  // A group was renamed: every value naming the old name names the new one.
  std::function<void(const QString& OldName, const QString& NewName)> GroupRenamed;
};

// One page of the Options window over its part of the model. The window
// creates the pages of its page table, shows them in the fixed order and
// calls them at its stages; a page knows nothing of the other pages.
class TOptionsPageWidget : public QWidget {
  Q_OBJECT
public:
  TOptionsPageWidget(TOptionsPageContext& Context, QWidget* Parent) : QWidget(Parent), fContext(Context) {}

  // Fills the controls from the model's values (at showing, and again
  // after the OK checks corrected values).
  virtual void ShowValues() = 0;
  // Writes the controls into the model's values (before the OK checks).
  virtual void StoreValues() = 0;
  // Runs once the loading flag is set.
  virtual void PageLoaded() {}
  // Another page's switch changed the model's values.
  virtual void OtherSwitchChanged() {}
  // Refills the page's group combos, keeping their texts.
  virtual void RefillGroupCombos() {}
  // The group combos Ctrl+A selects all groups in.
  virtual QList<TXjvCheckTreeViewComboBox*> GroupCombos() const { return {}; }

signals:
  // A switch of the page changed (its values are stored): the page images follow.
  void SwitchChanged();

protected:
  TOptionsPageContext& Context() const { return fContext; }

private:
  TOptionsPageContext& fContext;
};
