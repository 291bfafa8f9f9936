#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

class TRetrievalAccounts;
namespace Ui {
class TfraOptionsEmailProcessing;
}

// The "Email Processing" page: the retrieval accounts (edited in place),
// the checking schedule, the folder processing tasks and the web-form
// messages.
class TfraOptionsEmailProcessing : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsEmailProcessing() override;

  void ShowValues() override;
  void StoreValues() override;

  void btnAddAccountClick();
  void btnEditAccountClick();
  void btnAccountUpClick();
  void btnAccountDownClick();
  void btnRemoveAccountClick();
  void btnFolderProcessingTasksClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TRetrievalAccounts* Accounts() const;
  void FillAccounts(int Selected);
  void AccountsChanged();
  // The selected account one place up (Step -1) or down (1), staying selected.
  void MoveAccount(int Step);
  void UpdateAccountButtons();
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsEmailProcessing> ui;
  bool fFilling = false;
};
