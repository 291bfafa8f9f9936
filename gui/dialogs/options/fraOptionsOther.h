#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsOther;
}

// The "Other" page: the e-mail software, the interface, message tracking
// and SMS sending.
class TfraOptionsOther : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsOther(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsOther() override;

  void ShowValues() override;
  void StoreValues() override;
  void RefillGroupCombos() override;
  QList<TXjvCheckTreeViewComboBox*> GroupCombos() const override;

  // After loading each applies at once.
  void cmbEmailSoftwareChange();
  void chkShowGlyphsClick();
  void chkRequestReadReceiptsClick();
  void cmbResponseMethodChange();
  void chkSMSSendingClick();
  void btnEmailSoftwareWizardClick();

private:
  // The code shown, -1 for none.
  int SelectedSoftware() const;
  void SelectSoftware(int Code);
  void UpdateEnabled();

  std::unique_ptr<Ui::TfraOptionsOther> ui;
  bool fShowing = false;
};
