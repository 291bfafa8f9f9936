#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsAutoEmails;
}

// The "Automatic Emails " page: the group messages menu, the seven
// automatic messages with their editors, the processing-summary language,
// the copy of failures and the automatic message responding.
class TfraOptionsAutoEmails : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsAutoEmails(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsAutoEmails() override;

  void ShowValues() override;
  void StoreValues() override;

  void lblEditGroupMessagesClick();
  void btnAutoRespondingClick();

private:
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsAutoEmails> ui;
};
