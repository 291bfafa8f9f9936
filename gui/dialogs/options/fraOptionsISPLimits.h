#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsISPLimits;
}

// The "ISP Limits" page: the count limit per period, staggering, the
// forbidden sending times, the internal-server exemption and strict limiting.
class TfraOptionsISPLimits : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsISPLimits(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsISPLimits() override;

  void ShowValues() override;
  void StoreValues() override;
  void PageLoaded() override;

  // The enabling rules and the throughput text, after every switch.
  void UpdateControls();
  void UpdateThroughputDescription();

protected:
  // The internal-server state may have changed on the "Sending Email" page.
  void showEvent(QShowEvent* Event) override;

private:
  // Whether the administrator's profile allows staggering.
  bool StaggerAllowed() const;

  std::unique_ptr<Ui::TfraOptionsISPLimits> ui;
  bool fStaggerAllowed = true;
};
