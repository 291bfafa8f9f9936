#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

class QComboBox;
class TSendingProfiles;
namespace Ui {
class TfraOptionsSending;
}

// The "Sending Email" page: separate or batched messages, the displayed To
// address, sending summaries and the profiles for the administrator's and
// for automated mail.
class TfraOptionsSending : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsSending(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsSending() override;

  void ShowValues() override;
  void StoreValues() override;

  // 1 selects separate messages, any other count multiple recipients.
  void SetRecipientsPerMessage(int Count);
  int GetRecipientsPerMessage() const;
  // Refills both profile combos; a failure is logged and shown.
  void RefreshSendingProfileCombos();
  // The administrator combo's profile ID; -1 for none.
  int GetSelectedAdminSendingProfileID() const;
  // The combos, the automated box, the To address and the recipients.
  void UpdateSendMethodDisplay();
  // Whether a chosen profile sends through the internal SMTP server.
  void UpdateInternalServerState();
  void UpdateEnabled();
  void ProfileComboChange(QComboBox* Combo);
  void EditProfileOf(QComboBox* Combo);
  void btnEditSendingProfilesClick();
  void btnToAddressClick();
  void btnEmailSendingSummaryClick();
  void btnOtherSendingOptionsClick();

private:
  TSendingProfiles* Profiles() const;

  std::unique_ptr<Ui::TfraOptionsSending> ui;
  bool fFilling = false;  // the combos are being refilled
};
