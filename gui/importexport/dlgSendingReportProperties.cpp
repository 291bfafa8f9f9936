/*
 * Edits the row counts of four report sections together with the page format. The constructor
 * copies the settings into the form, and only accept() writes them back, so Cancel leaves them
 * untouched. The settings are held by reference and must outlive the dialog.
 */
#include "gui/importexport/dlgSendingReportProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/ReportFormatControls.h"
#include "ui_dlgSendingReportProperties.h"
#include "importexport/reports/ReportSettingsRules.h"

namespace {

// The order must match the checks, boxes and labels arrays in the constructor, because one index
// picks the setting and its controls.
int TReportSettings::*const kSectionCounts[4] = {
    &TReportSettings::Sending_RecipientsCount, &TReportSettings::Sending_RespondentsCount,
    &TReportSettings::Sending_UnsubscribersCount, &TReportSettings::Sending_UndeliverablesCount};

}  // namespace

TdlgSendingReportProperties::TdlgSendingReportProperties(QWidget* Parent, TReportSettings& Settings,
                                                         std::function<void()> Advanced)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgSendingReportProperties>()), fSettings(Settings) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgSendingReportProperties"));
  QCheckBox* checks[4] = {ui->chkRecipients, ui->chkRespondents, ui->chkUnsubscribers, ui->chkUndeliverables};
  QSpinBox* boxes[4] = {ui->edtRecipients, ui->edtRespondents, ui->edtUnsubscribers, ui->edtUndeliverables};
  QLabel* labels[4] = {ui->lblRecipients, ui->lblRespondents, ui->lblUnsubscribers, ui->lblUndeliverables};
  for (int i = 0; i < 4; ++i) {
    chkSection[i] = checks[i];
    edtSection[i] = boxes[i];
    lblSection[i] = labels[i];
    const int count = Settings.*kSectionCounts[i];
    chkSection[i]->setChecked(count > 0);
    // A count of 0 stands for a section that is off; the box then keeps the form's own value. A
    // count of 50 ticks the section and shows 50.
    if (count > 0) edtSection[i]->setValue(count);
    const auto enable = [this, i](bool On) {
      edtSection[i]->setEnabled(On);
      lblSection[i]->setEnabled(On);
    };
    // Set by hand once, because toggled is connected only afterwards and reports nothing but later
    // changes.
    enable(count > 0);
    connect(chkSection[i], &QCheckBox::toggled, this, enable);
  }
  ShowReportFormat(ui->edtResolution, ui->cmbPageFormat, Settings);
  btnButtons = ui->btnButtons;
  btnAdvanced = SetUpReportDialogButtons(this, btnButtons, std::move(Advanced));
}

TdlgSendingReportProperties::~TdlgSendingReportProperties() = default;

void TdlgSendingReportProperties::accept() {
  for (int i = 0; i < 4; ++i)
    fSettings.*kSectionCounts[i] = StoredReportCount(chkSection[i]->isChecked(), edtSection[i]->cleanText());
  StoreReportFormat(ui->edtResolution, ui->cmbPageFormat, fSettings);
  QDialog::accept();
}
