/*
 * Moves the double opt-in settings between the widgets and the OptIn values of the options model,
 * and opens the message editor for each of the two confirmations. ShowValues fills the widgets and
 * StoreValues reads them back, while UpdateEnabled derives what is usable from the boxes alone. A
 * click on a confirmation box stores the whole page at once, announces the change and, once the
 * options are loaded, opens that confirmation's message.
 */
#include "gui/dialogs/options/fraOptionsOptIn.h"

#include "dialogs/options/OptionsModel.h"
#include "gui/dialogs/options/OptionsPageControls.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "ui_fraOptionsOptIn.h"

namespace {
const QString kOptInEditorWindow = QStringLiteral("confirmation message editor");
}

TfraOptionsOptIn::TfraOptionsOptIn(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsOptIn>()) {
  ui->setupUi(this);
  const bool editors = bool(Context.Services.EditAutomaticMessage);
  const std::pair<QCheckBox*, QPushButton*> confirmations[] = {{ui->chkSubscribeDoubleOptIn, ui->btnEditSubscribeOptIn},
                                                               {ui->chkUnsubscribeDoubleOptOut, ui->btnEditUnsubscribeOptIn}};
  const QString names[] = {QStringLiteral("EditSubscribeDoubleOptInMessage"),
                           QStringLiteral("EditUnsubscribeDoubleOptInMessage")};
  for (int i = 0; i < 2; ++i) {
    auto [box, button] = confirmations[i];
    // Each pass has its own copy of the name, which the lambda captures by value because it runs
    // long after the loop has ended.
    const QString editor = names[i];
    OfferWhenAvailable(button, editors, kOptInEditorWindow);
    const auto open = [this, editor] {
      if (this->Context().Services.EditAutomaticMessage) this->Context().Services.EditAutomaticMessage(editor);
    };
    connect(button, &QPushButton::clicked, this, open);
    // The values are stored before the signal, so a listener that reads the model finds the new
    // switch. setChecked does not emit clicked, so ShowValues opens no editor.
    connect(box, &QCheckBox::clicked, this, [this, box, open] {
      UpdateEnabled();
      StoreValues();
      emit SwitchChanged();
      if (this->Context().Loaded() && box->isChecked()) open();
    });
  }
  for (QCheckBox* box : {ui->chkSendOptInsReminders, ui->chkDeleteOldOptIns})
    connect(box, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
}

TfraOptionsOptIn::~TfraOptionsOptIn() = default;

void TfraOptionsOptIn::ShowValues() {
  const TOptInPageValues& v = Context().Model.Values().OptIn;
  ui->chkSubscribeDoubleOptIn->setChecked(v.SubscribeDoubleOptIn);
  ui->chkUnsubscribeDoubleOptOut->setChecked(v.UnsubscribeDoubleOptOut);
  ui->chkSendOptInsReminders->setChecked(v.Reminders.On);
  ui->spnSendOptInsReminders->setValue(v.Reminders.Count);
  ui->chkDeleteOldOptIns->setChecked(v.DeleteOld.On);
  ui->spnDeleteOldOptIns->setValue(v.DeleteOld.Count);
  UpdateEnabled();
}

// The counts are stored even when their switch is off, so reminders switched off at 7 become
// {false, 7} and the 7 is shown again next time.
void TfraOptionsOptIn::StoreValues() {
  TOptInPageValues& v = Context().Model.Values().OptIn;
  v.SubscribeDoubleOptIn = ui->chkSubscribeDoubleOptIn->isChecked();
  v.UnsubscribeDoubleOptOut = ui->chkUnsubscribeDoubleOptOut->isChecked();
  v.Reminders = {ui->chkSendOptInsReminders->isChecked(), ui->spnSendOptInsReminders->value()};
  v.DeleteOld = {ui->chkDeleteOldOptIns->isChecked(), ui->spnDeleteOldOptIns->value()};
}

// Reminder and deletion need at least one confirmation, and each count also needs its own box.
// With subscribe and reminders checked and the other two boxes clear, the reminder count is
// enabled and the deletion count is disabled.
void TfraOptionsOptIn::UpdateEnabled() {
  const bool editors = bool(Context().Services.EditAutomaticMessage);
  ui->btnEditSubscribeOptIn->setEnabled(editors && ui->chkSubscribeDoubleOptIn->isChecked());
  ui->btnEditUnsubscribeOptIn->setEnabled(editors && ui->chkUnsubscribeDoubleOptOut->isChecked());
  const bool either = ui->chkSubscribeDoubleOptIn->isChecked() || ui->chkUnsubscribeDoubleOptOut->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ui->chkSendOptInsReminders, ui->lblRemindersDays,
                                                    ui->chkDeleteOldOptIns, ui->lblDeleteDays})
    w->setEnabled(either);
  ui->spnSendOptInsReminders->setEnabled(either && ui->chkSendOptInsReminders->isChecked());
  ui->spnDeleteOldOptIns->setEnabled(either && ui->chkDeleteOldOptIns->isChecked());
}
