#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsBlocking;
}

// The "Blocking" page: the blocked-address table (changed at once), the
// blocked countries and texts, unsubscriber blocking, the automatic import
// and the acknowledgements of blocked addresses.
class TfraOptionsBlocking : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsBlocking(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsBlocking() override;

  void ShowValues() override;
  void StoreValues() override;
  void OtherSwitchChanged() override;

  void btnEditBlockedTextClick();
  void btnSelectAutoImportClick();

private:
  void UpdateSummaries();
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsBlocking> ui;
};
