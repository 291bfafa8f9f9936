#include "gui/dialogs/dlgReprocess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "messages/editor/EntryNavigator.h"
#include "tableengine/sql/LORNEXTable.h"
#include "ui_dlgReprocess.h"

namespace {

constexpr int kUnknownMessage = -111;
const int kActionValues[] = {raAdd, raRemove, raUpdate};

void SetComboText(QComboBox* Combo, const QString& Text, const QStringList& Items) {
  Combo->clear();
  Combo->addItems(Items);
  Combo->setEditText(Text);
}

}  // namespace

TdlgReprocess::TdlgReprocess(QWidget* Owner, TdmML& DM, TReprocessDialogHost Host)
    : QDialog(Owner), fDM(DM), fHost(std::move(Host)), ui(std::make_unique<Ui::TdlgReprocess>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgReprocess"));
  lblDate = ui->lblDate;
  lblError = ui->lblError;
  lblEmail = ui->lblEmail;
  lblGroup = ui->lblGroup;
  lblAction = ui->lblAction;
  memDetails = ui->memDetails;
  cmbAction = ui->cmbAction;
  cmbEmail = ui->cmbEmail;
  cmbGroup = ui->cmbGroup;
  cmbNewEmail = ui->cmbNewEmail;
  btnNewGroup = ui->btnNewGroup;
  btnok = ui->btnok;
  btnCancel = ui->btnCancel;
  btnPrior = ui->btnPrior;
  btnNext = ui->btnNext;
  btnDelete = ui->btnDelete;
  chkIgnoreRules = ui->chkIgnoreRules;
  chkSendAcknowledgement = ui->chkSendAcknowledgement;
  chkSendDoubleOptIn = ui->chkSendDoubleOptIn;
  grpDetails = ui->grpDetails;
  grpReprocess = ui->grpReprocess;
  cmbAction->setCurrentIndex(-1);
  cmbNewEmail->hide();
  // The labels share one column, so the action, e-mail, new e-mail and
  // group combos start at the same left edge.
  ui->layReprocess->setColumnStretch(1, 1);
  ui->layReprocess->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("New E-mail Address:")) + 8);

  connect(cmbAction, &QComboBox::currentIndexChanged, this, [this] { cmbActionChange(); });
  connect(cmbGroup, &QComboBox::editTextChanged, this, [this] { SetUpBoxes(); });
  connect(cmbEmail, &QComboBox::editTextChanged, this,
          [this](const QString& Text) { btnok->setEnabled(!Text.trimmed().isEmpty()); });
  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { btnNextClick(false); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(true); });
  connect(btnNewGroup, &QPushButton::clicked, this, [this] {
    if (!fHost.NewGroup) {
      AddToDebugLog(QStringLiteral("TdlgReprocess"), QStringLiteral("No new-group dialog"));
      return;
    }
    const QString name = fHost.NewGroup();
    if (!name.isEmpty()) cmbGroup->setEditText(name);
  });
}

TdlgReprocess::~TdlgReprocess() = default;

int TdlgReprocess::GetSelectedAction() const {
  const int i = cmbAction->currentIndex();
  return i >= 0 && i < 3 ? kActionValues[i] : raNone;
}

bool TdlgReprocess::LoadCurrentEntry() {
  try {
    TReprocessEntry entry;
    if (!LoadReprocessEntry(fDM, entry)) {
      AddToDebugLog(QStringLiteral("TdlgReprocess.LoadCurrentEntry"), QStringLiteral("No entry"));
      return false;
    }
    if (fGrid) {
      btnPrior->setEnabled(!fGrid->IsOnFirst());
      btnNext->setEnabled(!fGrid->IsOnLast());
    }
    fEntry = entry;
    lblDate->setText(DateTimeToText(entry.Date));
    const TReprocessForm form = ProposeReprocessForm(entry, GetDefaultGroupName(fDM), GetSelectedAction());
    {
      const QSignalBlocker block(cmbAction);
      for (int i = 0; i < 3; ++i)
        if (kActionValues[i] == form.Action) cmbAction->setCurrentIndex(i);
    }
    SetComboText(cmbEmail, form.Email, ReprocessEmailProposals(entry, false));
    SetComboText(cmbNewEmail, form.NewEmail, ReprocessEmailProposals(entry, true));
    cmbGroup->setEditText(form.Group);
    lblError->setText(GetFailureCodeText(entry.FailureCode));
    memDetails->setPlainText(GetFailureDescription(entry.FailureCode, entry.Email, entry.Group));
    memDetails->moveCursor(QTextCursor::Start);
    cmbActionChange();
    // The group refill of the action change keeps the proposed text.
    cmbGroup->setEditText(form.Group);
    btnok->setEnabled(!cmbEmail->currentText().trimmed().isEmpty());
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgReprocess.LoadCurrentEntry"), ExceptionMessage(E));
    return false;
  }
}

void TdlgReprocess::cmbActionChange() {
  const int action = GetSelectedAction();
  const bool update = action == raUpdate;
  cmbGroup->setVisible(!update);
  btnNewGroup->setVisible(!update);
  cmbNewEmail->setVisible(update);
  if (update) {
    lblGroup->setText(QStringLiteral("New E-mail Address:"));
    lblEmail->setText(QStringLiteral("Old E-mail Address:"));
  } else {
    if (lblEmail->text() == QLatin1String("Old E-mail Address:") && cmbNewEmail->currentText().contains(u'@'))
      cmbEmail->setEditText(cmbNewEmail->currentText());
    lblGroup->setText(QStringLiteral("Group:"));
    lblEmail->setText(QStringLiteral("E-mail:"));
    const QString text = cmbGroup->currentText();
    const QSignalBlocker block(cmbGroup);
    cmbGroup->clear();
    if (action == raRemove) cmbGroup->addItem(QLatin1String(AllGroupsCaption));
    cmbGroup->addItems(GetGroupNameList(fDM, false));
    cmbGroup->setEditText(text);
  }
  chkSendDoubleOptIn->setText(
      action == raAdd      ? QStringLiteral("Require contacts to confirm their subscription via email")
      : action == raRemove ? QStringLiteral("Require contacts to confirm their removal via email")
                           : QStringLiteral("Require contacts to confirm via email"));
  SetUpBoxes();
}

void TdlgReprocess::SetUpBoxes() {
  bool ack = false, optIn = false;
  const int action = GetSelectedAction();
  if (action != raNone && fHost.BoxesEnabled) fHost.BoxesEnabled(action, cmbGroup->currentText(), ack, optIn);
  if (action == raUpdate) optIn = false;
  chkSendAcknowledgement->setEnabled(ack);
  chkSendDoubleOptIn->setEnabled(optIn);
  if (!ack) chkSendAcknowledgement->setChecked(false);
  if (!optIn) chkSendDoubleOptIn->setChecked(false);
}

void TdlgReprocess::LoadRememberedChoices() {
  chkSendAcknowledgement->setChecked(chkSendAcknowledgement->isEnabled() && fHost.RememberedAck);
  chkSendDoubleOptIn->setChecked(chkSendDoubleOptIn->isEnabled() && fHost.RememberedOptIn);
}

void TdlgReprocess::PrepareForBatch() {
  LoadRememberedChoices();
  chkIgnoreRules->setChecked(true);
}

TReprocessForm TdlgReprocess::Form() const {
  TReprocessForm f;
  f.Action = GetSelectedAction();
  f.Email = cmbEmail->currentText().trimmed();
  f.NewEmail = cmbNewEmail->currentText().trimmed();
  f.Group = cmbGroup->currentText().trimmed();
  f.IgnoreRules = chkIgnoreRules->isChecked();
  f.SendAcknowledgement = chkSendAcknowledgement->isEnabled() && chkSendAcknowledgement->isChecked();
  f.DoubleOptIn = chkSendDoubleOptIn->isEnabled() && chkSendDoubleOptIn->isChecked();
  return f;
}

bool TdlgReprocess::ReprocessCurrentEntry(bool Interactive) {
  try {
    return ReprocessEntry(fDM, fEntry, Form(), Interactive, fHost.Reprocess);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("Tdlgreprocess.btnokClick"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, this);
    return false;
  }
}

bool TdlgReprocess::DeleteCurrentEntry() {
  try {
    if (fGrid) fGrid->SavePosition();
    fDM.tblErrors->Delete();
    if (fGrid) fGrid->RestorePosition();
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgReprocess.DeleteCurrentEntry"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Information, QStringLiteral("An error was encountered removing a member."),
                    TMessageButtons::OK, this);
    if (isVisible()) reject();
    return false;
  }
}

void TdlgReprocess::LoadOrClose() {
  if (!LoadCurrentEntry()) accept();
}

void TdlgReprocess::btnokClick() {
  if (fHost.Remember)
    fHost.Remember(chkSendAcknowledgement->isEnabled(), chkSendAcknowledgement->isChecked(),
                   chkSendDoubleOptIn->isEnabled(), chkSendDoubleOptIn->isChecked());
  bool ok = false;
  {
    const THourglass wait = ShowHourglass();
    ok = ReprocessCurrentEntry(true);
  }
  if (ok) LoadOrClose();
}

void TdlgReprocess::btnDeleteClick() {
  if (DeleteCurrentEntry()) LoadOrClose();
}

void TdlgReprocess::btnNextClick(bool Forward) {
  if (!fGrid) return;
  for (;;) {
    if (!(Forward ? fGrid->FocusNext() : fGrid->FocusPrior())) {
      reject();
      return;
    }
    TDataSet* row = fGrid->CurrentRecord();
    if (!row || row->FieldByName(QStringLiteral("Action"))->AsInteger() != kUnknownMessage) break;
  }
  if (!LoadCurrentEntry()) reject();
}

void TdlgReprocess::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (LoadCurrentEntry()) LoadRememberedChoices();
}

void TdlgReprocess::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (Event->key() == Qt::Key_A && (Event->modifiers() & Qt::ControlModifier) && cmbGroup->hasFocus()) {
    cmbGroup->setEditText(QLatin1String(AllGroupsCaption));
    return;
  }
  QDialog::keyPressEvent(Event);
}
