#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

class QComboBox;
class TdmML;
namespace Ui {
class TfraOptionsGroups;
}

// The "Groups" page: the group tree with its new, edit and delete
// commands, the sub-grouping switch, the default group and the four
// actions for unknown or missing groups.
class TfraOptionsGroups : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsGroups(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsGroups() override;

  void ShowValues() override;
  void StoreValues() override;
  void RefillGroupCombos() override;
  QList<TXjvCheckTreeViewComboBox*> GroupCombos() const override;

  void btnNewGroupClick();
  void btnEditGroupClick();
  void btnDeleteGroupClick();
  void chkAllowGroupNestingClick();
  // A group-action combo changed: the prompt rule, telling the user.
  void GroupActionChange();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TdmML* Database() const;
  // Loads the tree when it is empty or its root display differs from the
  // sub-grouping setting.
  void LoadTree(bool Force);
  static void FillActionCombo(QComboBox& Combo, const QList<int>& Codes, bool Unsubscribing);
  static void SelectCode(QComboBox& Combo, int Code);
  static int CodeOf(const QComboBox& Combo);
  // The default group's combo text, else "General" when the group is gone.
  void FallBackMissingGroups();

  std::unique_ptr<Ui::TfraOptionsGroups> ui;
  bool fShowing = false;  // ShowValues is filling the controls
};
