#include "gui/incoming/dlgStopConditions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"
#include "incoming/setup/StopConditionsRules.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupChecks.h"

namespace {
constexpr int kMaxStopDays = 9999;
}  // namespace

TdlgStopConditions::TdlgStopConditions(TdmML* DM, const QStringList& CustomFields,
                                       const TStopDeliveryConditions& Conditions, QWidget* Parent)
    : QDialog(Parent), fDM(DM), fFields(CustomFields) {
  setObjectName(QStringLiteral("TdlgStopConditions"));
  setWindowTitle(QStringLiteral("Stop Delivery Conditions"));
  chkDelayedStopGroup = new QCheckBox(QStringLiteral("They join a group:"), this);
  chkDelayedStopGroup->setObjectName(QStringLiteral("chkDelayedStopGroup"));
  cmbDelayedStopGroup = new TXjvCheckTreeViewComboBox(this);
  cmbDelayedStopGroup->setObjectName(QStringLiteral("cmbDelayedStopGroup"));
  chkDelayedStopField = new QCheckBox(QStringLiteral("Change in field:"), this);
  chkDelayedStopField->setObjectName(QStringLiteral("chkDelayedStopField"));
  cmbDelayedStopField = new QComboBox(this);
  cmbDelayedStopField->setObjectName(QStringLiteral("cmbDelayedStopField"));
  cmbDelayedStopField->addItems(fFields);
  edtDelayedStopField = new QLineEdit(this);
  edtDelayedStopField->setObjectName(QStringLiteral("edtDelayedStopField"));
  chkDelayedStopActivity = new QCheckBox(QStringLiteral("Activity in last:"), this);
  chkDelayedStopActivity->setObjectName(QStringLiteral("chkDelayedStopActivity"));
  spnDelayedStopActivity = new QSpinBox(this);
  spnDelayedStopActivity->setObjectName(QStringLiteral("spnDelayedStopActivity"));
  spnDelayedStopActivity->setRange(0, kMaxStopDays);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(chkDelayedStopGroup, 0, 0);
  grid->addWidget(cmbDelayedStopGroup, 0, 1, 1, 3);
  grid->addWidget(chkDelayedStopField, 1, 0);
  grid->addWidget(cmbDelayedStopField, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("is set to"), this), 1, 2);
  grid->addWidget(edtDelayedStopField, 1, 3);
  grid->addWidget(chkDelayedStopActivity, 2, 0);
  grid->addWidget(spnDelayedStopActivity, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("days"), this), 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Note: Sending is always stopped to a recipient if they unsubscribe"), this));
  layout->addWidget(new QLabel(QStringLiteral("Stop sending to a recipient if:"), this));
  layout->addLayout(grid);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));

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
