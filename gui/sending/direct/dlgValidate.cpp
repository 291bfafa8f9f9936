#include "gui/sending/direct/dlgValidate.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "foundation/IniFile.h"
#include "ui_dlgValidate.h"

TdlgValidate::TdlgValidate(const QString& SettingsIni, bool CurrentAvailable, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgValidate>()), fSettingsIni(SettingsIni),
      fCurrentAvailable(CurrentAvailable) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgValidate"));
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgValidate::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("index62.htm"));
  });
  connect(ui->cmbValidateMethod, &QComboBox::currentIndexChanged, this, &TdlgValidate::cmbValidateMethodChange);
}

TdlgValidate::~TdlgValidate() = default;

void TdlgValidate::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TdlgValidate::FormShow() {
  TValidateDefaults d;
  try {
    TIniFile ini(fSettingsIni);
    d = TValidateDefaults::Read(ini);
  } catch (const std::exception&) {
  }
  ui->cmbValidateMethod->setCurrentIndex(d.ValidateMethod);
  ui->spnThreadCount->setValue(d.ThreadCount);
  ui->spnTimeout->setValue(d.TimeOut);
  cmbValidateMethodChange();
  ui->rdbCurrent->setEnabled(fCurrentAvailable);
  if (!fCurrentAvailable) ui->rdbAllContacts->setChecked(true);
}

void TdlgValidate::cmbValidateMethodChange() {
  const bool threads = Options().ThreadCountEnabled();
  ui->spnThreadCount->setEnabled(threads);
  ui->lblThreadCount->setEnabled(threads);
}

TValidateDefaults TdlgValidate::Options() const {
  TValidateDefaults d;
  d.ValidateMethod = std::max(0, ui->cmbValidateMethod->currentIndex());
  d.ThreadCount = ui->spnThreadCount->value();
  d.TimeOut = ui->spnTimeout->value();
  return d;
}

TValidateMembers TdlgValidate::Members() const {
  if (ui->rdbCurrent->isChecked() && ui->rdbCurrent->isEnabled()) return TValidateMembers::Current;
  if (ui->rdbUnvalidated->isChecked()) return TValidateMembers::Unvalidated;
  return TValidateMembers::All;
}

void TdlgValidate::btnOKClick() {
  try {
    TIniFile ini(fSettingsIni);
    Options().Write(ini);
  } catch (const std::exception&) {
  }
  accept();
}
