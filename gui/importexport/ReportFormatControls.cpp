#include "gui/importexport/ReportFormatControls.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QSpinBox>

#include "foundation/ProgramSettings.h"

TReportFormatControls::TReportFormatControls(QWidget* Owner, QFormLayout& Form, const TReportSettings& Settings)
    : edtResolution(new QSpinBox(Owner)), cmbPageFormat(new QComboBox(Owner)) {
  edtResolution->setObjectName(QStringLiteral("edtResolution"));
  edtResolution->setRange(10, 10000);
  edtResolution->setValue(Settings.Resolution_DPI);
  cmbPageFormat->setObjectName(QStringLiteral("cmbPageFormat"));
  cmbPageFormat->addItems({QStringLiteral("Letter"), QStringLiteral("A4")});
  cmbPageFormat->setCurrentIndex(Settings.ReportFormatIsA4 ? 1 : 0);
  Form.addRow(QStringLiteral("&Resolution (DPI):"), edtResolution);
  Form.addRow(QStringLiteral("&Page Format:"), cmbPageFormat);
}

void TReportFormatControls::Store(TReportSettings& Settings) const {
  Settings.Resolution_DPI = edtResolution->value();
  Settings.ReportFormatIsA4 = cmbPageFormat->currentText() == QLatin1String("A4");
}

QSpinBox* NewReportCountBox(QWidget* Owner, const char* Name, int Count) {
  auto* box = new QSpinBox(Owner);
  box->setObjectName(QString::fromLatin1(Name));
  box->setRange(1, 10000000);
  box->setValue(Count > 0 ? Count : 200);
  return box;
}

QDialogButtonBox* NewReportDialogButtons(QDialog* Owner, std::function<void()> Advanced, QPushButton*& AdvancedButton) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Owner);
  buttons->setObjectName(QStringLiteral("btnButtons"));
  AdvancedButton = buttons->addButton(QStringLiteral("&Advanced..."), QDialogButtonBox::ActionRole);
  AdvancedButton->setObjectName(QStringLiteral("btnAdvanced"));
  AdvancedButton->setVisible(bool(Advanced));
  QObject::connect(AdvancedButton, &QPushButton::clicked, Owner, [Advanced] {
    if (Advanced) Advanced();
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, Owner, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, Owner, &QDialog::reject);
  return buttons;
}
