/*
 * Edits one delayed message task: when it is sent, whether it is sent again, and which message
 * file it uses. PromptToEditDelayedMessage drives the dialog: it proposes a new file name, loads
 * or clones a task, runs the window and saves the task only after OK. Delays are kept as hours and
 * resend intervals as days, and are turned into a count and a unit only for the controls. The path
 * in edtMessageFile ties the steps together, as loading, the message editor, the OK check and
 * saving all go through it.
 */
#include "gui/messages/delayed/dlgDelayedMessageEdit.h"

#include "ui_dlgDelayedMessageEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/AddressValidation.h"
#include "messages/DelayedMessageTask.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {

// Tasks in this subfolder, matched without regard to case, switch the dialog to campaign mode.
const QString kCampaigns = QStringLiteral("Campaigns");

}  // namespace

// The starting values are set before the signals are connected, so none of the handlers runs
// during set-up.
TdlgDelayedMessageEdit::TdlgDelayedMessageEdit(QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgDelayedMessageEdit>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgDelayedMessageEdit"));
  lblHeading = ui->lblHeading;
  spnDelay = ui->spnDelay;
  cmbDelayType = ui->cmbDelayType;
  lblSendDate = ui->lblSendDate;
  chkResend = ui->chkResend;
  spnResendInterval = ui->spnResendInterval;
  cmbResendIntervalType = ui->cmbResendIntervalType;
  edtMessageFile = ui->edtMessageFile;
  edtSubject = ui->edtSubject;
  btnEditMessage = ui->btnEditMessage;
  btnOK = ui->btnOK;
  btnCancel = ui->btnCancel;
  cmbDelayType->setCurrentIndex(duDays);
  lblSendDate->hide();
  SetKindCaption(QString());
  SetResendDays(0);

  connect(chkResend, &QCheckBox::toggled, this, [this](bool On) {
    spnResendInterval->setEnabled(On);
    cmbResendIntervalType->setEnabled(On);
  });
  connect(spnDelay, &QSpinBox::valueChanged, this, [this] { UpdateSendDate(); });
  connect(cmbDelayType, &QComboBox::currentIndexChanged, this, [this] { UpdateSendDate(); });
  connect(btnEditMessage, &QPushButton::clicked, this, [this] { btnEditMessageClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgDelayedMessageEdit::SetKindCaption(const QString& Caption) {
  fKind = Caption.isEmpty() ? QStringLiteral("Delayed Message") : Caption;
  setWindowTitle(QStringLiteral("Create Delayed ") + fKind);
}

// Campaigns may use a delay of 0, other tasks at least 1. Call it before loading a task: with the
// minimum still at 1, the spin box would turn a stored 0 into 1.
void TdlgDelayedMessageEdit::SetCampaignMode(bool Value) {
  spnDelay->setMinimum(Value ? 0 : 1);
  lblSendDate->setVisible(Value);
  UpdateSendDate();
}

// Setting the file name does not refresh the subject by itself, so the values put in before the
// window opened are brought up to date here.
void TdlgDelayedMessageEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  UpdateSendDate();
  UpdateSubject();
}

int TdlgDelayedMessageEdit::GetDelayHours() const {
  return DelayCountToHours(spnDelay->value(), cmbDelayType->currentIndex());
}

// The unit is chosen first and the count worked out for it, so both controls must be set together
// to give back the same hours.
void TdlgDelayedMessageEdit::SetDelayHours(int Hours) {
  const int unit = GetDelayUnit(Hours);
  cmbDelayType->setCurrentIndex(unit);
  spnDelay->setValue(HoursToDelayCount(Hours, unit));
}

int TdlgDelayedMessageEdit::GetResendDays() const {
  if (!chkResend->isChecked()) return 0;
  // The resend list begins at unit 1, so its index is one below the unit; SetResendDays subtracts
  // the same 1.
  return ResendCountToDays(spnResendInterval->value(), cmbResendIntervalType->currentIndex() + 1);
}

// 0 means no resend: the box is cleared and the disabled controls are left at 1 month, ready for
// when it is ticked.
void TdlgDelayedMessageEdit::SetResendDays(int Days) {
  chkResend->setChecked(Days > 0);
  if (Days != 0) {
    const int unit = DaysToDelayUnit(Days);
    cmbResendIntervalType->setCurrentIndex(unit - 1);
    spnResendInterval->setValue(DaysToDelayCount(Days, unit));
  } else {
    cmbResendIntervalType->setCurrentIndex(duMonths - 1);
    spnResendInterval->setValue(1);
  }
  // Set directly because toggled fires only on a change, and the constructor calls this before
  // that signal is connected.
  spnResendInterval->setEnabled(chkResend->isChecked());
  cmbResendIntervalType->setEnabled(chkResend->isChecked());
}

void TdlgDelayedMessageEdit::UpdateSubject() {
  const QString file = edtMessageFile->text();
  edtSubject->setText(!file.isEmpty() && QFileInfo(file).isFile() ? GetMessageFileSubject(file) : QString());
}

void TdlgDelayedMessageEdit::UpdateSendDate() {
  // isHidden tells whether the label itself was hidden. isVisible would also be false while the
  // dialog is not yet open, and the date would be skipped then.
  if (lblSendDate->isHidden()) return;
  lblSendDate->setText(DelayedSendDateText(GetDelayHours(), CurrentDateTime()));
}

// Falls back to a file of the same name in fFolder when the path leads nowhere, so old/a.qvt can
// become a.qvt in that folder. If neither exists, the path is returned as typed, for a message
// still to be created.
QString TdlgDelayedMessageEdit::ExistingMessageFile() const {
  const QString file = edtMessageFile->text().trimmed();
  if (file.isEmpty() || QFileInfo(file).isFile() || fFolder.isEmpty()) return file;
  const QString inFolder = QDir(fFolder).filePath(QFileInfo(file).fileName());
  return QFileInfo(inFolder).isFile() ? inFolder : file;
}

// Ends in one of three ways: a clone copies the message and points at the copy, an edit points at
// the file itself, and a missing file leads to a new unique name. When cloning, Section is the
// section to copy from.
void TdlgDelayedMessageEdit::LoadTask(const QString& TaskFile, const QString& SubFolder, bool ShowErrors,
                                      bool Clone, const QString& Section) {
  const QString tag = QStringLiteral("LoadTask");
  int hours = 1, resend = 0;
  QString file;
  LoadDelayedMessageTask(TaskFile, Section, hours, ShowErrors, file, resend);
  // A stored path that no longer exists is tried once more by its file name in the group messages
  // folder.
  if (!file.isEmpty() && !QFileInfo(file).isFile()) {
    const QString shared = QDir(GetGroupMessagesFolder(false)).filePath(QFileInfo(file).fileName());
    if (QFileInfo(shared).isFile()) file = shared;
  }
  const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
  if (Clone && exists) {
    // A name already in the field wins. The prompt fills it from the new section, while a name
    // made here would come from the section being cloned.
    QString target = edtMessageFile->text();
    if (target.isEmpty()) target = GetUniqueMessageFileName(SubFolder, Section);
    AddToDebugLog(tag, QStringLiteral("Clone to: ") + target);
    if (!QFile::copy(file, target)) AddToDebugLog(tag, QStringLiteral("Copy failed: ") + file);
    edtMessageFile->setText(target);
  } else if (exists) {
    edtMessageFile->setText(file);
    AddToDebugLog(tag, QStringLiteral("Edit: ") + file);
  } else {
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Cannot find file: ") + file, TMessageButtons::OK, this);
    const QString target = GetUniqueMessageFileName(SubFolder, Section);
    edtMessageFile->setText(target);
    AddToDebugLog(tag, QStringLiteral("New to: ") + target);
  }
  SetDelayHours(hours);
  SetResendDays(resend);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the generated
// header is included in this file.
TdlgDelayedMessageEdit::~TdlgDelayedMessageEdit() = default;

bool TdlgDelayedMessageEdit::SaveTask(const QString& TaskFile, const QString& Section) {
  return SaveDelayedMessageTask(TaskFile, Section, edtMessageFile->text(), GetDelayHours(), GetResendDays());
}

void TdlgDelayedMessageEdit::btnEditMessageClick() {
  const QString file = ExistingMessageFile();
  if (file.isEmpty()) return;
  if (!EditDelayedMessageFile(QStringLiteral("Edit Delayed ") + fKind, fKind + QStringLiteral(" Recipient"), file,
                              fGroupFields, this))
    return;
  // The path may have been found in fFolder, so the one really edited is written back for OK and
  // SaveTask to use.
  edtMessageFile->setText(file);
  UpdateSubject();
}

void TdlgDelayedMessageEdit::btnOKClick() {
  const QString file = edtMessageFile->text();
  // The field normally holds a proposed name before any file exists, so a filled field is not
  // enough. The message editor is opened instead, and OK has to be pressed again afterwards.
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not created a message to send."),
                    TMessageButtons::OK, this);
    btnEditMessageClick();
    return;
  }
  accept();
}

// Returns true only when the user pressed OK and the task was saved; Cancel returns false without
// writing the task.
bool PromptToEditDelayedMessage(QWidget* Owner, const QString& KindCaption, bool GroupFields,
                                const QString& CloneFrom, bool IsNew, const QString& Section,
                                const QString& SubFolder, const QString& TaskFile) {
  const QString tag = QStringLiteral("PromptToEditDelayedMessage");
  AddToDebugLog(tag, IsNew ? QStringLiteral("Start, New") : QStringLiteral("Start, edit: ") + TaskFile);
  TdlgDelayedMessageEdit d(Owner);
  d.SetKindCaption(KindCaption);
  d.SetGroupFields(GroupFields);
  if (SubFolder.compare(kCampaigns, Qt::CaseInsensitive) == 0) d.SetCampaignMode(true);
  // Must come before LoadTask, which uses this name as the target of a clone. For a new task
  // without a clone it stays as the proposal.
  d.edtMessageFile->setText(GetUniqueMessageFileName(SubFolder, Section));
  if (!IsNew) d.LoadTask(TaskFile, SubFolder, true, false, Section);
  else if (!CloneFrom.isEmpty()) d.LoadTask(TaskFile, SubFolder, false, true, CloneFrom);
  d.SetFolder(QDir(GetSettingsFolder()).filePath(SubFolder) + QLatin1Char('/'));
  if (d.exec() != QDialog::Accepted) return false;
  return d.SaveTask(TaskFile, Section);
}
