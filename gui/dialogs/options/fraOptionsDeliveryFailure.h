#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsDeliveryFailure;
}

// The "Delivery Failure" page: processing of undeliverable reports, the
// bounce counts and the out-of-office messages.
class TfraOptionsDeliveryFailure : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsDeliveryFailure(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsDeliveryFailure() override;

  void ShowValues() override;
  void StoreValues() override;

private:
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsDeliveryFailure> ui;
};
