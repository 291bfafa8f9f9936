#include "gui/incoming/dlgStopConditions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/memberdb/GroupTree.h"
#include "incoming/setup/StopConditionsRules.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupChecks.h"
#include "ui_dlgStopConditions.h"

TdlgStopConditions::~TdlgStopConditions() = default;

TdlgStopConditions::TdlgStopConditions(TdmML* DM, const QStringList& CustomFields,
                                       const TStopDeliveryConditions& Conditions, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgStopConditions>()), fDM(DM), fFields(CustomFields) {
  ui->setupUi(this);
  chkDelayedStopGroup = ui->chkDelayedStopGroup;
  cmbDelayedStopGroup = ui->cmbDelayedStopGroup;
  chkDelayedStopField = ui->chkDelayedStopField;
  cmbDelayedStopField = ui->cmbDelayedStopField;
  edtDelayedStopField = ui->edtDelayedStopField;
  chkDelayedStopActivity = ui->chkDelayedStopActivity;
  spnDelayedStopActivity = ui->spnDelayedStopActivity;
  btnOK = ui->btnOK;
  btnCancel = ui->btnCancel;
  cmbDelayedStopField->addItems(fFields);

  if (fDM) InitGroupsTreeComboFromTable(*fDM, *cmbDelayedStopGroup, false, true);
  const TStopConditionsForm f = StopConditionsFormOf(Conditions, fFields);
  chkDelayedStopGroup->setChecked(f.GroupTicked);
  cmbDelayedStopGroup->SetText(f.Group);
  chkDelayedStopField->setChecked(f.FieldTicked);
  cmbDelayedStopField->setCurrentIndex(f.FieldIndex);
  edtDelayedStopField->setText(f.Value);
  chkDelayedStopActivity->setChecked(f.ActivityTicked);
  spnDelayedStopActivity->setValue(f.Days);
  UpdateEnabled();

  for (QCheckBox* box : {chkDelayedStopGroup, chkDelayedStopField, chkDelayedStopActivity})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgStopConditions::UpdateEnabled() {
  cmbDelayedStopGroup->setEnabled(chkDelayedStopGroup->isChecked());
  const bool field = chkDelayedStopField->isChecked() && !fFields.isEmpty();
  chkDelayedStopField->setEnabled(!fFields.isEmpty());
  cmbDelayedStopField->setEnabled(field);
  edtDelayedStopField->setEnabled(field);
  spnDelayedStopActivity->setEnabled(chkDelayedStopActivity->isChecked());
}

TStopDeliveryConditions TdlgStopConditions::Conditions() const {
  TStopConditionsForm f;
  f.GroupTicked = chkDelayedStopGroup->isChecked();
  f.Group = cmbDelayedStopGroup->Text();
  f.FieldTicked = chkDelayedStopField->isChecked();
  f.FieldIndex = cmbDelayedStopField->currentIndex();
  f.Value = edtDelayedStopField->text();
  f.ActivityTicked = chkDelayedStopActivity->isChecked();
  f.Days = spnDelayedStopActivity->value();
  return StopConditionsOf(f, fFields);
}

void TdlgStopConditions::btnOKClick() {
  if (chkDelayedStopGroup->isChecked() && !cmbDelayedStopGroup->Text().trimmed().isEmpty()) {
    if (!fDM) {
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("No member database is open to check the group."));
      return;
    }
    QString groups = cmbDelayedStopGroup->Text();
    if (!CheckGroupSupported_GroupsText(*fDM, groups, false, true, true)) return;
    cmbDelayedStopGroup->SetText(groups);
  }
  TStopConditionsForm f;
  f.FieldTicked = chkDelayedStopField->isChecked();
  f.FieldIndex = cmbDelayedStopField->currentIndex();
  f.Value = edtDelayedStopField->text();
  const QString problem = StopConditionsProblem(f, fFields);
  if (!problem.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, problem, TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool EditStopDeliveryConditions(TStopDeliveryConditions& Conditions, QWidget* Owner) {
  TdmML* dm = SetupDatabase();
  const QStringList fields = dm ? LoadCustomFieldNames(*dm) : QStringList();
  TdlgStopConditions dialog(dm, fields, Conditions, Owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  Conditions = dialog.Conditions();
  return true;
}
