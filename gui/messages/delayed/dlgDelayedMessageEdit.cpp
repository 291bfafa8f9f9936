#include "gui/messages/delayed/dlgDelayedMessageEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/AddressValidation.h"
#include "messages/DelayedMessageTask.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/ackeditor/AckMessageEditors.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {

constexpr int kMaxCount = 1000000;
const QString kCampaigns = QStringLiteral("Campaigns");

}  // namespace

TdlgDelayedMessageEdit::TdlgDelayedMessageEdit(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgDelayedMessageEdit"));
  lblHeading = new QLabel(QStringLiteral("Automatically send a follow-up message"), this);
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  spnDelay = new QSpinBox(this);
  spnDelay->setRange(1, kMaxCount);
  spnDelay->setValue(1);
  cmbDelayType = new QComboBox(this);
  cmbDelayType->addItems({QStringLiteral("hour(s)"), QStringLiteral("day(s)"), QStringLiteral("week(s)"),
                          QStringLiteral("month(s)"), QStringLiteral("year(s)")});
  cmbDelayType->setCurrentIndex(duDays);
  lblSendDate = new QLabel(QStringLiteral("Calculating..."), this);
  lblSendDate->hide();
  chkResend = new QCheckBox(QStringLiteral("Then resend every"), this);
  spnResendInterval = new QSpinBox(this);
  spnResendInterval->setRange(1, kMaxCount);
  spnResendInterval->setValue(1);
  cmbResendIntervalType = new QComboBox(this);
  cmbResendIntervalType->addItems(
      {QStringLiteral("day(s)"), QStringLiteral("week(s)"), QStringLiteral("month(s)"), QStringLiteral("year(s)")});
  cmbResendIntervalType->setCurrentIndex(duMonths - 1);
  edtMessageFile = new QLineEdit(this);
  edtSubject = new QLineEdit(this);
  edtSubject->setReadOnly(true);
  btnEditMessage = new QPushButton(QStringLiteral("Edit..."), this);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  for (auto [w, name] : {std::pair<QWidget*, const char*>{spnDelay, "spnDelay"},
                         {cmbDelayType, "cmbDelayType"},
                         {lblSendDate, "lblSendDate"},
                         {chkResend, "chkResend"},
                         {spnResendInterval, "spnResendInterval"},
                         {cmbResendIntervalType, "cmbResendIntervalType"},
                         {edtMessageFile, "edtMessageFile"},
                         {edtSubject, "edtSubject"},
                         {btnEditMessage, "btnEditMessage"},
                         {btnOK, "btnOK"},
                         {btnCancel, "btnCancel"},
                         {lblHeading, "lblHeading"}})
    w->setObjectName(QLatin1String(name));

  auto* delayRow = new QHBoxLayout;
  delayRow->addWidget(new QLabel(QStringLiteral("Send message after "), this));
  delayRow->addWidget(spnDelay);
  delayRow->addWidget(cmbDelayType);
  delayRow->addWidget(lblSendDate);
  delayRow->addStretch();
  auto* resendRow = new QHBoxLayout;
  resendRow->addWidget(chkResend);
  resendRow->addWidget(spnResendInterval);
  resendRow->addWidget(cmbResendIntervalType);
  resendRow->addStretch();
  auto* files = new QGridLayout;
  files->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
  files->addWidget(edtMessageFile, 0, 1);
  files->addWidget(btnEditMessage, 0, 2);
  files->addWidget(new QLabel(QStringLiteral("Subject:"), this), 1, 0);
  files->addWidget(edtSubject, 1, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addLayout(delayRow);
  layout->addLayout(resendRow);
  layout->addLayout(files);
  layout->addStretch();
  layout->addLayout(buttons);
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

void TdlgDelayedMessageEdit::SetCampaignMode(bool Value) {
  spnDelay->setMinimum(Value ? 0 : 1);
  lblSendDate->setVisible(Value);
  UpdateSendDate();
}

void TdlgDelayedMessageEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  UpdateSendDate();
  UpdateSubject();
}

int TdlgDelayedMessageEdit::GetDelayHours() const {
  return DelayCountToHours(spnDelay->value(), cmbDelayType->currentIndex());
}

void TdlgDelayedMessageEdit::SetDelayHours(int Hours) {
  const int unit = GetDelayUnit(Hours);
  cmbDelayType->setCurrentIndex(unit);
  spnDelay->setValue(HoursToDelayCount(Hours, unit));
}

int TdlgDelayedMessageEdit::GetResendDays() const {
  if (!chkResend->isChecked()) return 0;
  return ResendCountToDays(spnResendInterval->value(), cmbResendIntervalType->currentIndex() + 1);
}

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
  spnResendInterval->setEnabled(chkResend->isChecked());
  cmbResendIntervalType->setEnabled(chkResend->isChecked());
}

void TdlgDelayedMessageEdit::UpdateSubject() {
  const QString file = edtMessageFile->text();
  edtSubject->setText(!file.isEmpty() && QFileInfo(file).isFile() ? GetMessageFileSubject(file) : QString());
}

void TdlgDelayedMessageEdit::UpdateSendDate() {
  if (lblSendDate->isHidden()) return;
  lblSendDate->setText(DelayedSendDateText(GetDelayHours(), CurrentDateTime()));
}

QString TdlgDelayedMessageEdit::ExistingMessageFile() const {
  const QString file = edtMessageFile->text().trimmed();
  if (file.isEmpty() || QFileInfo(file).isFile() || fFolder.isEmpty()) return file;
  const QString inFolder = QDir(fFolder).filePath(QFileInfo(file).fileName());
  return QFileInfo(inFolder).isFile() ? inFolder : file;
}

void TdlgDelayedMessageEdit::LoadTask(const QString& TaskFile, const QString& SubFolder, bool ShowErrors,
                                      bool Clone, const QString& Section) {
  const QString tag = QStringLiteral("LoadTask");
  int hours = 1, resend = 0;
  QString file;
  LoadDelayedMessageTask(TaskFile, Section, hours, ShowErrors, file, resend);
  if (!file.isEmpty() && !QFileInfo(file).isFile()) {
    const QString shared = QDir(GetGroupMessagesFolder(false)).filePath(QFileInfo(file).fileName());
    if (QFileInfo(shared).isFile()) file = shared;
  }
  const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
  if (Clone && exists) {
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

bool TdlgDelayedMessageEdit::SaveTask(const QString& TaskFile, const QString& Section) {
  return SaveDelayedMessageTask(TaskFile, Section, edtMessageFile->text(), GetDelayHours(), GetResendDays());
}

void TdlgDelayedMessageEdit::btnEditMessageClick() {
  const QString file = ExistingMessageFile();
  if (file.isEmpty()) return;
  if (!EditDelayedMessageFile(QStringLiteral("Edit Delayed ") + fKind, fKind + QStringLiteral(" Recipient"), file,
                              fGroupFields, this))
    return;
  edtMessageFile->setText(file);
  UpdateSubject();
}

void TdlgDelayedMessageEdit::btnOKClick() {
  const QString file = edtMessageFile->text();
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not created a message to send."),
                    TMessageButtons::OK, this);
    btnEditMessageClick();
    return;
  }
  accept();
}

bool PromptToEditDelayedMessage(QWidget* Owner, const QString& KindCaption, bool GroupFields,
                                const QString& CloneFrom, bool IsNew, const QString& Section,
                                const QString& SubFolder, const QString& TaskFile) {
  const QString tag = QStringLiteral("PromptToEditDelayedMessage");
  AddToDebugLog(tag, IsNew ? QStringLiteral("Start, New") : QStringLiteral("Start, edit: ") + TaskFile);
  TdlgDelayedMessageEdit d(Owner);
  d.SetKindCaption(KindCaption);
  d.SetGroupFields(GroupFields);
  if (SubFolder.compare(kCampaigns, Qt::CaseInsensitive) == 0) d.SetCampaignMode(true);
  d.edtMessageFile->setText(GetUniqueMessageFileName(SubFolder, Section));
  if (!IsNew) d.LoadTask(TaskFile, SubFolder, true, false, Section);
  else if (!CloneFrom.isEmpty()) d.LoadTask(TaskFile, SubFolder, false, true, CloneFrom);
  d.SetFolder(QDir(GetSettingsFolder()).filePath(SubFolder) + QLatin1Char('/'));
  if (d.exec() != QDialog::Accepted) return false;
  return d.SaveTask(TaskFile, Section);
}
