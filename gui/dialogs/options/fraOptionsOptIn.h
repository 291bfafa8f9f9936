#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsOptIn;
}

// The "Double Opt-In" page: the two confirmations with their messages, the
// reminder and the deletion of unconfirmed requests.
class TfraOptionsOptIn : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsOptIn(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsOptIn() override;

  void ShowValues() override;
  void StoreValues() override;

private:
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsOptIn> ui;
};
