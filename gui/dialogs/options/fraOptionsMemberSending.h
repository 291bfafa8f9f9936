#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

class TRetrievalAccounts;
namespace Ui {
class TfraOptionsMemberSending;
}

// The "Member Sending" page: who may send to the list, from which account,
// which messages and how their destination group is found.
class TfraOptionsMemberSending : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsMemberSending(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsMemberSending() override;

  void ShowValues() override;
  void StoreValues() override;
  void PageLoaded() override;
  void RefillGroupCombos() override;
  QList<TXjvCheckTreeViewComboBox*> GroupCombos() const override;

  // The enabling rules and the account text, after every change.
  void UpdateMemberSendingControls();
  void chkMemberSendingEnabledClick();
  void btnMemberSendingAddressesClick();
  void btnMemberSendingAccountClick();
  void btnAdvancedMemberSendingClick();

protected:
  // Sub-grouping may have changed on the "Groups" page.
  void showEvent(QShowEvent* Event) override;

private:
  TRetrievalAccounts* Accounts() const;

  std::unique_ptr<Ui::TfraOptionsMemberSending> ui;
  bool fUpdating = false;
};
