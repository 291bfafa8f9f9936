/*
 * Edits how messages are sent: recipients per message, the "To" address, the summary mail and the
 * sending profiles of the admin and automated roles. ShowValues leaves the first two and the
 * profiles to UpdateSendMethodDisplay and fills the rest itself; StoreValues reads everything
 * back. The profile list comes from a service and may be absent, in which case its controls are
 * disabled. fFilling silences ProfileComboChange while code changes the profile combos, and
 * UpdateInternalServerState afterwards tells the ISP limits values whether a chosen profile uses
 * the internal server.
 */
#include "gui/dialogs/options/fraOptionsSending.h"

#include "dialogs/options/OptionsModel.h"
#include "dialogs/options/SendingPageRules.h"
#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/AddressCombo.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/memberdb/GroupEditorDrawing.h"
#include "gui/sending/SendingProfileCombo.h"
#include "gui/sending/profiles/SendingProfileList.h"
#include "sending/SendingProfiles.h"
#include "ui_fraOptionsSending.h"

namespace {

const QString kToAddresses = QStringLiteral("ToAddresses.ddt");

// The sending method of the combo's chosen profile; 0 for the extra items.
int SendingMethodInComboOrZero(const QComboBox* Combo) {
  // Items that do not parse as a profile, such as the one for creating a new profile, give 0, as
  // does a combo without a selection.
  int id = 0, method = 0;
  QString name;
  if (Combo->currentIndex() < 0 || !ParseSendingProfileComboItem(Combo->currentData().toString(), id, method, name))
    return 0;
  return method;
}

}  // namespace

TfraOptionsSending::TfraOptionsSending(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsSending>()) {
  ui->setupUi(this);
  // The count offered when multiple recipients are chosen from separate messages.
  ui->spnEmailMultipleRecipientsCount->setValue(TSendingPageValues().RecipientsPerMessage);
  const TOptionsWindowServices& s = Context.Services;
  // These widgets just get their tooltip here, since UpdateEnabled disables them when there are no
  // profiles. The button for the other options is not touched by UpdateEnabled, so it is disabled
  // here for good.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->cmbAdminSendingProfile, ui->btnAdminSendingProfile,
                                                    ui->cmbAutomatedSendingProfile, ui->btnAutomatedSendingProfile,
                                                    ui->btnEditSendingProfiles, ui->chkAutomatedSendMethodEnabled})
    if (!s.SendingProfiles) w->setToolTip(QStringLiteral("Not available yet"));
  if (!s.ShowOtherSendingOptions) {
    ui->btnOtherSendingOptions->setEnabled(false);
    ui->btnOtherSendingOptions->setToolTip(QStringLiteral("Not available yet"));
  }
  // The page judges the choice by the single-recipient button alone, so its toggled signal covers
  // a change in either direction.
  connect(ui->rdbEmailSingleRecipients, &QRadioButton::toggled, this, &TfraOptionsSending::UpdateEnabled);
  connect(ui->edtEmailSendingSummary, &QLineEdit::textChanged, this, &TfraOptionsSending::UpdateEnabled);
  connect(ui->chkAutomatedSendMethodEnabled, &QCheckBox::clicked, this, [this] {
    UpdateEnabled();
    UpdateInternalServerState();
  });
  for (QComboBox* combo : {ui->cmbAdminSendingProfile, ui->cmbAutomatedSendingProfile}) {
    // The combo is the delegate's parent and deletes it, because setItemDelegate does not take
    // ownership.
    combo->setItemDelegate(new TSendingProfileItemDelegate(combo));
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { ProfileComboChange(combo); });
  }
  connect(ui->btnAdminSendingProfile, &QPushButton::clicked, this, [this] { EditProfileOf(ui->cmbAdminSendingProfile); });
  connect(ui->btnAutomatedSendingProfile, &QPushButton::clicked, this,
          [this] { EditProfileOf(ui->cmbAutomatedSendingProfile); });
  connect(ui->btnEditSendingProfiles, &QPushButton::clicked, this, &TfraOptionsSending::btnEditSendingProfilesClick);
  // activated is emitted for a user's choice and not when the index is set by code, so filling the
  // combo does not run this.
  connect(ui->cmbToAddress, &QComboBox::activated, this, [this] {
    EmailAddressComboChange(*ui->cmbToAddress, GetEmailAddressFromCombo(*ui->cmbToAddress),
                            AddressListFilePath(kToAddresses), true, true);
  });
  connect(ui->btnToAddress, &QPushButton::clicked, this, &TfraOptionsSending::btnToAddressClick);
  connect(ui->btnEmailSendingSummary, &QPushButton::clicked, this, &TfraOptionsSending::btnEmailSendingSummaryClick);
  connect(ui->btnOtherSendingOptions, &QPushButton::clicked, this, &TfraOptionsSending::btnOtherSendingOptionsClick);
}

TfraOptionsSending::~TfraOptionsSending() = default;

// The service is asked anew on each call and the result may be null, so every caller tests it
// before use.
TSendingProfiles* TfraOptionsSending::Profiles() const {
  return Context().Services.SendingProfiles ? Context().Services.SendingProfiles() : nullptr;
}

// 1 selects single recipients and leaves the spin box alone, so its number is offered again if the
// user switches to multiple. 25 selects multiple recipients and sets the spin box to 25.
// UpdateEnabled is called explicitly because toggled is not emitted when the button already had
// that state.
void TfraOptionsSending::SetRecipientsPerMessage(int Count) {
  if (Count == 1)
    ui->rdbEmailSingleRecipients->setChecked(true);
  else {
    ui->rdbEmailMultipleRecipients->setChecked(true);
    ui->spnEmailMultipleRecipientsCount->setValue(Count);
  }
  UpdateEnabled();
}

int TfraOptionsSending::GetRecipientsPerMessage() const {
  return ui->rdbEmailSingleRecipients->isChecked() ? 1 : ui->spnEmailMultipleRecipientsCount->value();
}

void TfraOptionsSending::ShowValues() {
  const TSendingPageValues& s = Context().Model.Values().Sending;
  UpdateSendMethodDisplay();
  ui->spnAutoIndividualizeMaxRecipientCount->setValue(s.AutoIndividualizeMaxRecipientCount);
  ui->cmbDisplaySendingSummary_->setCurrentIndex(s.DisplaySendingSummary);
  ui->edtEmailSendingSummary->setText(s.EmailSendingSummary);
  ui->cmbSendingSummaryAttach->setCurrentIndex(s.EmailSendingSummaryAttachments);
  UpdateEnabled();
}

void TfraOptionsSending::StoreValues() {
  TSendingPageValues& s = Context().Model.Values().Sending;
  s.RecipientsPerMessage = GetRecipientsPerMessage();
  s.ToAddress = GetEmailAddressFromCombo(*ui->cmbToAddress);
  // The enabled state of the combo serves as the value, so UpdateEnabled must have run since the
  // recipients choice last changed. With single recipients the address is still stored, but marked
  // as disabled.
  s.ToAddressEnabled = ui->cmbToAddress->isEnabled();
  s.AutoIndividualizeMaxRecipientCount = ui->spnAutoIndividualizeMaxRecipientCount->value();
  s.DisplaySendingSummary = std::max(ui->cmbDisplaySendingSummary_->currentIndex(), 0);
  s.EmailSendingSummary = ui->edtEmailSendingSummary->text();
  s.EmailSendingSummaryAttachments = std::max(ui->cmbSendingSummaryAttach->currentIndex(), 0);
  // Without a profile list both profile IDs in the model keep their values, and ProfilesShown lets
  // a reader of the model tell that they were not on display.
  s.ProfilesShown = Profiles() != nullptr;
  if (s.ProfilesShown) {
    s.AdminProfileID = GetSelectedAdminSendingProfileID();
    // 0 stands for no separate automated profile, whatever the disabled combo still shows.
    s.AutomatedProfileID = ui->chkAutomatedSendMethodEnabled->isChecked()
                               ? GetSelectedSendingProfileIDInCombo(ui->cmbAutomatedSendingProfile)
                               : 0;
  }
}

// Rebuilds the items of both profile combos. The guard keeps the index changes this causes away
// from ProfileComboChange. A standard exception is logged and reported here, so the flag is
// cleared on that path too. On return it is always false when profiles exist, so a caller that
// goes on changing the combos has to set it again.
void TfraOptionsSending::RefreshSendingProfileCombos() {
  TSendingProfiles* profiles = Profiles();
  if (!profiles) return;
  fFilling = true;
  try {
    for (QComboBox* combo : {ui->cmbAdminSendingProfile, ui->cmbAutomatedSendingProfile})
      AddSendingProfilesToCombo(*profiles, combo, true, -1);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("RefreshSendingProfileCombos"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered reading your sending profiles"),
                    TMessageButtons::OK, this);
  }
  fFilling = false;
}

// A failure to read the combo is logged and gives -1, which StoreValues then puts into the model
// as the admin profile ID.
int TfraOptionsSending::GetSelectedAdminSendingProfileID() const {
  try {
    return GetSelectedSendingProfileIDInCombo(ui->cmbAdminSendingProfile);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetSelectedAdminSendingProfileID"),
                  QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return -1;
  }
}

// Works in a fixed order: the combos are filled before the role profiles can be selected in them,
// and the enabling and the internal server state come last because they read the finished widgets.
void TfraOptionsSending::UpdateSendMethodDisplay() {
  const QString tag = QStringLiteral("UpdateSendMethodDisplay");
  AddToDebugLog(tag, QStringLiteral("Start"));
  try {
    const TSendingPageValues& s = Context().Model.Values().Sending;
    TSendingProfiles* profiles = Profiles();
    RefreshSendingProfileCombos();
    if (profiles) {
      // The box needs both a role that is set and a positive ID. A role set to 0 therefore shows
      // as unchecked, which matches the 0 that StoreValues writes for an unchecked box.
      const int automated = profiles->GetRoleProfileID(kAutomatedRole);
      ui->chkAutomatedSendMethodEnabled->setChecked(profiles->IsRoleProfileSet(kAutomatedRole) && automated > 0);
    }
    FillEmailAddressCombo(*ui->cmbToAddress, s.ToAddress, AddressListFilePath(kToAddresses), true, true);
    SetRecipientsPerMessage(s.RecipientsPerMessage);
    if (profiles) {
      // Set again because RefreshSendingProfileCombos cleared it above. Without it, selecting each
      // role profile would run ProfileComboChange while the other combo is not yet set.
      fFilling = true;
      SetSelectedSendingProfileIDInCombo(ui->cmbAdminSendingProfile, profiles->GetRoleProfileID(kAdminRole));
      SetSelectedSendingProfileIDInCombo(ui->cmbAutomatedSendingProfile, profiles->GetRoleProfileID(kAutomatedRole));
      fFilling = false;
    }
    UpdateEnabled();
    UpdateInternalServerState();
  } catch (const std::exception& e) {
    // An exception between the two assignments above would otherwise leave the flag set, and
    // ProfileComboChange would from then on ignore the user's choices.
    fFilling = false;
    AddToDebugLog(tag, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered reading your sending options"),
                    TMessageButtons::OK, this);
  }
}

// The automated combo counts just while its box is checked. If the admin profile uses another
// method and the automated one uses the internal server, the result is true with the box checked
// and false with it clear. The value goes straight into the model without waiting for StoreValues.
void TfraOptionsSending::UpdateInternalServerState() {
  bool internal = SendingMethodInComboOrZero(ui->cmbAdminSendingProfile) == kInternalServerSendingMethod;
  if (ui->chkAutomatedSendMethodEnabled->isChecked())
    internal = internal || SendingMethodInComboOrZero(ui->cmbAutomatedSendingProfile) == kInternalServerSendingMethod;
  Context().Model.Values().ISPLimits.InternalServerChosen = internal;
}

void TfraOptionsSending::UpdateEnabled() {
  const bool multiple = !ui->rdbEmailSingleRecipients->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ui->spnEmailMultipleRecipientsCount,
                                                    ui->lblEmailMultipleRecipientsCount, ui->lblToAddress,
                                                    ui->cmbToAddress, ui->btnToAddress})
    w->setEnabled(multiple);
  // Text made up of spaces counts as no address, so the attachment choice stays disabled for it.
  const bool summary = !ui->edtEmailSendingSummary->text().trimmed().isEmpty();
  ui->lblSendingSummaryAttach->setEnabled(summary);
  ui->cmbSendingSummaryAttach->setEnabled(summary);
  const bool profiles = Profiles() != nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblAdminSendingProfile, ui->cmbAdminSendingProfile,
                                                    ui->btnAdminSendingProfile, ui->btnEditSendingProfiles,
                                                    ui->chkAutomatedSendMethodEnabled})
    w->setEnabled(profiles);
  // The automated combo and its button need both a profile list and the checked box, whereas the
  // box itself needs just the list.
  const bool automated = profiles && ui->chkAutomatedSendMethodEnabled->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblAutomatedSendingProfile, ui->cmbAutomatedSendingProfile,
                                                    ui->btnAutomatedSendingProfile})
    w->setEnabled(automated);
}

// Choosing the item for a new profile has the profile created and then rebuilds both combos, so
// that the new one is listed in each. Both selections are read before the rebuild and set again
// after it. An ordinary choice skips all this and goes straight to the internal server state.
void TfraOptionsSending::ProfileComboChange(QComboBox* Combo) {
  if (fFilling) return;
  if (Combo->currentText() == QString::fromLatin1(kNewSendingProfileItem)) {
    fFilling = true;
    CheckNewSendingProfileInCombo(Combo);
    const int chosen = GetSelectedSendingProfileIDInCombo(Combo);
    const int other = GetSelectedSendingProfileIDInCombo(
        Combo == ui->cmbAdminSendingProfile ? ui->cmbAutomatedSendingProfile : ui->cmbAdminSendingProfile);
    fFilling = false;
    RefreshSendingProfileCombos();
    // RefreshSendingProfileCombos leaves the flag false, so it has to be set again before the
    // selections are restored.
    fFilling = true;
    SetSelectedSendingProfileIDInCombo(Combo, chosen);
    SetSelectedSendingProfileIDInCombo(
        Combo == ui->cmbAdminSendingProfile ? ui->cmbAutomatedSendingProfile : ui->cmbAdminSendingProfile, other);
    fFilling = false;
  }
  UpdateInternalServerState();
}

void TfraOptionsSending::EditProfileOf(QComboBox* Combo) {
  TSendingProfiles* profiles = Profiles();
  const int id = GetSelectedSendingProfileIDInCombo(Combo);
  // The extra items and an empty selection have no positive ID, so there is no profile to edit.
  if (!profiles || id <= 0) return;
  profiles->EditProfile(id);
  RefreshSendingProfileCombos();
  // Editing may have changed the profile's sending method, so the state is worked out again from
  // the refreshed items.
  UpdateInternalServerState();
}

void TfraOptionsSending::btnEditSendingProfilesClick() {
  if (!Profiles()) return;
  PromptToEditSendingProfiles();
  RefreshSendingProfileCombos();
  UpdateInternalServerState();
}

// The default address of the profiles is offered together with a fixed name. Without a profile
// list the address part is empty and just the name is suggested.
void TfraOptionsSending::btnToAddressClick() {
  TSendingProfiles* profiles = Profiles();
  TSmtpAddress fallback{QStringLiteral("Mailing List Recipients"),
                        profiles ? profiles->GetDefaultEmailAddress().Email : QString()};
  AskEmailAddressForCombo(this, *ui->cmbToAddress,
                          QStringLiteral("Specify the address that appears in the To field when you send messages to "
                                         "your mailing list:"),
                          AddressListFilePath(kToAddresses), fallback);
}

void TfraOptionsSending::btnEmailSendingSummaryClick() {
  QString result;
  // The text is replaced just when the dialog returns true. setText then emits textChanged, which
  // runs UpdateEnabled and so adjusts the attachment choice.
  if (AskEmailAddressListText(this, ui->edtEmailSendingSummary->text(),
                              QStringLiteral("Specify email addresses to deliver your sending task summary messages:"),
                              false, true, false, false, result))
    ui->edtEmailSendingSummary->setText(result);
}

void TfraOptionsSending::btnOtherSendingOptionsClick() {
  if (!Context().Services.ShowOtherSendingOptions) return;
  // The recipients count is taken from the widgets, so a choice not yet stored is passed on, while
  // the reminder setting comes from the options as they were loaded.
  Context().Services.ShowOtherSendingOptions(GetRecipientsPerMessage(),
                                             Context().Model.Loaded().Automated.SendReminderForUnassignedGroups);
}
