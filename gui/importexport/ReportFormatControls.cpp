#include "gui/importexport/ReportFormatControls.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/ProgramSettings.h"

void ShowReportFormat(QSpinBox* Resolution, QComboBox* PageFormat, const TReportSettings& Settings) {
  Resolution->setValue(Settings.Resolution_DPI);
  PageFormat->setCurrentIndex(Settings.ReportFormatIsA4 ? 1 : 0);
}

void StoreReportFormat(const QSpinBox* Resolution, const QComboBox* PageFormat, TReportSettings& Settings) {
  Settings.Resolution_DPI = Resolution->value();
  Settings.ReportFormatIsA4 = PageFormat->currentText() == QLatin1String("A4");
}

QPushButton* SetUpReportDialogButtons(QDialog* Owner, QDialogButtonBox* Buttons, std::function<void()> Advanced) {
  QPushButton* advanced = Buttons->addButton(QStringLiteral("&Advanced..."), QDialogButtonBox::ActionRole);
  advanced->setObjectName(QStringLiteral("btnAdvanced"));
  advanced->setVisible(bool(Advanced));
  QObject::connect(advanced, &QPushButton::clicked, Owner, [Advanced] {
    if (Advanced) Advanced();
  });
  QObject::connect(Buttons, &QDialogButtonBox::accepted, Owner, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, Owner, &QDialog::reject);
  return advanced;
}
