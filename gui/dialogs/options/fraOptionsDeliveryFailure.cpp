/*
 * Sets how undeliverable reports and out-of-office messages are treated. A click on one of the
 * four boxes updates the enabled controls, stores the page and emits SwitchChanged, while a
 * changed spin box waits for the next StoreValues. The two subject lists are edited directly in
 * the model and are therefore absent from StoreValues.
 */
#include "gui/dialogs/options/fraOptionsDeliveryFailure.h"

#include "dialogs/options/OptionsModel.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "ui_fraOptionsDeliveryFailure.h"

namespace {
constexpr int kSubjectFlags = 0;  // entries kept as typed, sorted
const QString kSubjectNote = QStringLiteral("Note: Add each subject on a new line");
}

TfraOptionsDeliveryFailure::TfraOptionsDeliveryFailure(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsDeliveryFailure>()) {
  ui->setupUi(this);
  // The clicked signal is not sent by setChecked, so ShowValues cannot store a half-filled page.
  // Storing comes before SwitchChanged, so that listeners find the new switches in the model.
  for (QCheckBox* box : {ui->chkProcessUndeliverables, ui->chkUndeliverableMax_, ui->chkResetBounceMonths_,
                         ui->chkDeleteOutofOffice})
    connect(box, &QCheckBox::clicked, this, [this] {
      UpdateEnabled();
      StoreValues();
      emit SwitchChanged();
    });
  connect(ui->btnEditUndeliverableSubjects, &QPushButton::clicked, this, [this] {
    // Refers to the model's own list, so the list box is all that is left to update after an
    // accepted edit.
    QStringList& subjects = this->Context().Model.Values().DeliveryFailure.UndeliverableSubjects;
    if (EditEntryList(this, QStringLiteral("Edit Delivery Failure Subjects"), kSubjectFlags, subjects, kSubjectNote,
                      QStringLiteral("Messages with the following text in the subject will be processed as delivery "
                                     "failures:"))) {
      // addItems appends, so without the clear the old subjects would appear again beside the new
      // ones.
      ui->lbxUndeliverableSubjects->clear();
      ui->lbxUndeliverableSubjects->addItems(subjects);
    }
  });
  // The page does not display these subjects, so there is nothing to refresh and the editor's
  // result is ignored.
  connect(ui->btnEditOutOfOffice, &QPushButton::clicked, this, [this] {
    EditEntryList(this, QStringLiteral("Edit Out of Office Subjects"), kSubjectFlags,
                  this->Context().Model.Values().DeliveryFailure.OutOfOfficeSubjects, kSubjectNote,
                  QStringLiteral("Messages with the following text in the subject will be automatically deleted:"));
  });
}

TfraOptionsDeliveryFailure::~TfraOptionsDeliveryFailure() = default;

void TfraOptionsDeliveryFailure::ShowValues() {
  const TDeliveryFailurePageValues& v = Context().Model.Values().DeliveryFailure;
  ui->chkProcessUndeliverables->setChecked(v.ProcessUndeliverables);
  ui->lbxUndeliverableSubjects->clear();
  ui->lbxUndeliverableSubjects->addItems(v.UndeliverableSubjects);
  ui->chkUndeliverableMax_->setChecked(v.RemoveAtCount.On);
  ui->spnUndeliverableMax_->setValue(v.RemoveAtCount.Count);
  ui->chkResetBounceMonths_->setChecked(v.ResetAfterMonths.On);
  ui->spnResetBounceMonths_->setValue(v.ResetAfterMonths.Count);
  ui->spnHardBounceRatio->setValue(v.HardBounceRatio);
  ui->chkDeleteOutofOffice->setChecked(v.DeleteOutOfOffice);
  UpdateEnabled();
}

void TfraOptionsDeliveryFailure::StoreValues() {
  TDeliveryFailurePageValues& v = Context().Model.Values().DeliveryFailure;
  v.ProcessUndeliverables = ui->chkProcessUndeliverables->isChecked();
  // The switch and its number are stored as a pair, so turning the limit off keeps the number: an
  // unticked box beside a 5 is stored as off with count 5. The months below work the same way.
  v.RemoveAtCount = {ui->chkUndeliverableMax_->isChecked(), ui->spnUndeliverableMax_->value()};
  v.ResetAfterMonths = {ui->chkResetBounceMonths_->isChecked(), ui->spnResetBounceMonths_->value()};
  v.HardBounceRatio = ui->spnHardBounceRatio->value();
  v.DeleteOutOfOffice = ui->chkDeleteOutofOffice->isChecked();
}

// Unticking the processing box disables only the subject controls. The count, the months and the
// out-of-office button each follow a box of their own.
void TfraOptionsDeliveryFailure::UpdateEnabled() {
  const bool process = ui->chkProcessUndeliverables->isChecked();
  ui->lblUndeliverableSubjects->setEnabled(process);
  ui->lbxUndeliverableSubjects->setEnabled(process);
  ui->btnEditUndeliverableSubjects->setEnabled(process);
  ui->spnUndeliverableMax_->setEnabled(ui->chkUndeliverableMax_->isChecked());
  ui->spnResetBounceMonths_->setEnabled(ui->chkResetBounceMonths_->isChecked());
  ui->btnEditOutOfOffice->setEnabled(ui->chkDeleteOutofOffice->isChecked());
}
