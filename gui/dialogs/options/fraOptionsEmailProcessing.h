#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsEmailProcessing;
}

// The "Email Processing" page, so far its "Web Form Messages": whether
// web-form submissions are processed, with which schema, its editor and
// the web-form wizard.
class TfraOptionsEmailProcessing : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsEmailProcessing() override;

  void ShowValues() override;
  void StoreValues() override;

private:
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsEmailProcessing> ui;
};
