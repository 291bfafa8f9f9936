#include "gui/importexport/dlgSendingReportProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/ReportFormatControls.h"
#include "importexport/reports/ReportSettingsRules.h"

namespace {

struct TSectionControl {
  const char* Caption;
  const char* Check;
  const char* Box;
  const char* Label;
  int TReportSettings::*Count;
};
const TSectionControl kSections[4] = {
    {"&Recipients", "chkRecipients", "edtRecipients", "lblRecipients", &TReportSettings::Sending_RecipientsCount},
    {"R&espondents", "chkRespondents", "edtRespondents", "lblRespondents", &TReportSettings::Sending_RespondentsCount},
    {"&Unsubscribers", "chkUnsubscribers", "edtUnsubscribers", "lblUnsubscribers",
     &TReportSettings::Sending_UnsubscribersCount},
    {"U&ndeliverables", "chkUndeliverables", "edtUndeliverables", "lblUndeliverables",
     &TReportSettings::Sending_UndeliverablesCount},
};

}  // namespace

TdlgSendingReportProperties::TdlgSendingReportProperties(QWidget* Parent, TReportSettings& Settings,
                                                         std::function<void()> Advanced)
    : QDialog(Parent), fSettings(Settings) {
  setObjectName(QStringLiteral("dlgSendingReportProperties"));
  setWindowTitle(QStringLiteral("Sending Report Settings"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    const TSectionControl& c = kSections[i];
    const int count = Settings.*c.Count;
    chkSection[i] = new QCheckBox(QString::fromLatin1(c.Caption), this);
    chkSection[i]->setObjectName(QString::fromLatin1(c.Check));
    chkSection[i]->setChecked(count > 0);
    edtSection[i] = NewReportCountBox(this, c.Box, count);
    lblSection[i] = new QLabel(QStringLiteral("items at most"), this);
    lblSection[i]->setObjectName(QString::fromLatin1(c.Label));
    grid->addWidget(chkSection[i], i, 0);
    grid->addWidget(edtSection[i], i, 1);
    grid->addWidget(lblSection[i], i, 2);
    const auto enable = [this, i](bool On) {
      edtSection[i]->setEnabled(On);
      lblSection[i]->setEnabled(On);
    };
    enable(count > 0);
    connect(chkSection[i], &QCheckBox::toggled, this, enable);
  }
  layout->addLayout(grid);
  auto* form = new QFormLayout;
  fFormat = new TReportFormatControls(this, *form, Settings);
  layout->addLayout(form);
  btnButtons = NewReportDialogButtons(this, std::move(Advanced), btnAdvanced);
  layout->addWidget(btnButtons);
}

TdlgSendingReportProperties::~TdlgSendingReportProperties() { delete fFormat; }

void TdlgSendingReportProperties::accept() {
  for (int i = 0; i < 4; ++i)
    fSettings.*kSections[i].Count = StoredReportCount(chkSection[i]->isChecked(), edtSection[i]->cleanText());
  fFormat->Store(fSettings);
  QDialog::accept();
}
