#include "gui/tasks/dlgSendScheduled.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/AddressListCombo.h"
#include "tasks/ScheduleMapping.h"
#include "tasks/SendRecipientsHost.h"

TServiceHook<bool(QWidget*, TStopDeliveryConditions&)> EditStopConditionsHook{"SetEditStopConditionsHook",
                                                                              "the stop-conditions dialog"};
void SetEditStopConditionsHook(std::function<bool(QWidget*, TStopDeliveryConditions&)> Hook) {
  EditStopConditionsHook.Set(std::move(Hook));
}

namespace {

const QString& kToList = kToAddressList;
const QString& kSenderList = kSenderAddressList;
const QString kPersonalizedText = QStringLiteral(
    "Your message contains personalization fields so a seperate message must be sent to each user.");
const QString kToWarning = QStringLiteral(
    "You have specified that each message should have multiple recipients, but have not specified a To address for "
    "your messages (which make the messages look more professional). Do you want to do this now?");

template <class T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
  auto* b = Named(new QPushButton(Text, Parent), Name);
  b->setAutoDefault(false);
  return b;
}

QWidget* Row(QWidget* Parent, std::initializer_list<QWidget*> Widgets) {
  auto* row = new QWidget(Parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : Widgets) layout->addWidget(w);
  layout->addStretch();
  return row;
}

TSmtpAddress AddressOfText(const QString& Text) {
  TSmtpAddress a;
  QString error;
  if (!CheckEnteredAddress(Text, a, error)) ClearSmtpAddress(a);
  return a;
}

}  // namespace

TdlgSendScheduled::TdlgSendScheduled(TdmML& DM, QWidget* Parent) : QDialog(Parent), fDM(DM) {
  setObjectName(QStringLiteral("dlgSendScheduled"));
  setWindowTitle(QStringLiteral("Advanced Sending Options"));

  auto* when = Named(new QGroupBox(QStringLiteral("When"), this), "pnlWhen");
  rdbStartNow = Named(new QRadioButton(QStringLiteral("Send now"), when), "rdbStartNow");
  rdbStartDate = Named(new QRadioButton(QStringLiteral("Send on the date:"), when), "rdbStartDate");
  dtSendDate = Named(new QDateEdit(when), "dtSendDate");
  dtSendDate->setCalendarPopup(true);
  dtSendDate->setMinimumDate(DateTimeToQDateTime(CurrentDateTime()).date().addDays(-1));
  dtSendTime = Named(new QTimeEdit(when), "dtSendTime");
  dtSendTime->setDisplayFormat(QStringLiteral("HH:mm"));
  rdbStartManual = Named(new QRadioButton(QStringLiteral("Pause in Outbox until I start it"), when), "rdbStartManual");
  lnkBatchSending = Named(new QLabel(QStringLiteral("<a href=\"#\">Advanced...</a>"), when), "lnkBatchSending");
  auto* wl = new QVBoxLayout(when);
  wl->addWidget(rdbStartNow);
  wl->addWidget(Row(when, {rdbStartDate, dtSendDate, dtSendTime}));
  wl->addWidget(rdbStartManual);
  wl->addWidget(lnkBatchSending);

  pnlBatch = Named(new QGroupBox(QStringLiteral("After each batch:"), this), "pnlBatch");
  chkSendSome = Named(new QCheckBox(QStringLiteral("Send message in batches of"), pnlBatch), "chkSendSome");
  spnSendCount = Named(new QSpinBox(pnlBatch), "spnSendCount");
  spnSendCount->setRange(1, 1000000);
  spnSendCount->setSingleStep(100);
  rdbSendDelay = Named(new QRadioButton(QStringLiteral("Pause delivery for"), pnlBatch), "rdbSendDelay");
  spnSendDelay = Named(new QSpinBox(pnlBatch), "spnSendDelay");
  spnSendDelay->setRange(1, 10000);
  cmbSendDelay = Named(new QComboBox(pnlBatch), "cmbSendDelay");
  cmbSendDelay->addItems({QStringLiteral("minutes"), QStringLiteral("hours"), QStringLiteral("days")});
  rdbSendManual =
      Named(new QRadioButton(QStringLiteral("Pause delivery until I restart it"), pnlBatch), "rdbSendManual");
  auto* bl = new QVBoxLayout(pnlBatch);
  bl->addWidget(Row(pnlBatch, {chkSendSome, spnSendCount, new QLabel(QStringLiteral("recipients"), pnlBatch)}));
  bl->addWidget(Row(pnlBatch, {rdbSendDelay, spnSendDelay, cmbSendDelay}));
  bl->addWidget(rdbSendManual);

  auto* other = Named(new QGroupBox(QStringLiteral("Other"), this), "pnlOther");
  edtName = Named(new QLineEdit(other), "edtName");
  edtName->setMaxLength(50);
  edtStopConditions = Named(new QLineEdit(other), "edtStopConditions");
  edtStopConditions->setReadOnly(true);
  btnStopConditions = Button(other, "btnStopConditions", QStringLiteral("Specify..."));
  chkResend = Named(new QCheckBox(QStringLiteral("Resend this message every"), other), "chkResend");
  spnResendInterval = Named(new QSpinBox(other), "spnResendInterval");
  spnResendInterval->setRange(1, 1000000);
  cmbResendIntervalType = Named(new QComboBox(other), "cmbResendIntervalType");
  cmbResendIntervalType->addItems(
      {QStringLiteral("day(s)"), QStringLiteral("week(s)"), QStringLiteral("month(s)"), QStringLiteral("year(s)")});
  chkBuildRecipListWhenSend = Named(
      new QCheckBox(QStringLiteral("Build recipient list when sending starts"), other), "chkBuildRecipListWhenSend");
  auto* ol = new QFormLayout(other);
  ol->addRow(QStringLiteral("Task Name:"), edtName);
  ol->addRow(QStringLiteral("Skip sending to a recipient if:"), Row(other, {edtStopConditions, btnStopConditions}));
  ol->addRow(Row(other, {chkResend, spnResendInterval, cmbResendIntervalType}));
  ol->addRow(chkBuildRecipListWhenSend);

  pnlCreate = Named(new QWidget(this), "pnlCreate");
  cmbSendOrder = Named(new QComboBox(pnlCreate), "cmbSendOrder");
  cmbSendOrder->addItems({"Default", "Email", "Domain", "TLD", "First Name", "Last Name", "Company", "City", "State",
                          "Country", "Language", "Birthday", "Mobile Phone"});
  auto* note = new QLabel(QStringLiteral("Note:  Scheduled sending will not occur unless Quorvant is running.  Missed "
                                         "tasks will start when you next run QVT"),
                          pnlCreate);
  note->setWordWrap(true);
  auto* cl = new QFormLayout(pnlCreate);
  cl->addRow(QStringLiteral("Send order:"), cmbSendOrder);
  cl->addRow(note);

  pnlEdit = Named(new QWidget(this), "pnlEdit");
  spnRecipPerMessage = Named(new QSpinBox(pnlEdit), "spnRecipPerMessage");
  spnRecipPerMessage->setRange(1, 10000);
  cmbToAddress = Named(new QComboBox(pnlEdit), "cmbToAddress");
  btnToAddress = Button(pnlEdit, "btnToAddress", QStringLiteral("Specify..."));
  chkSenderAddress = Named(new QCheckBox(QStringLiteral("Override sender address:"), pnlEdit), "chkSenderAddress");
  cmbSenderAddress = Named(new QComboBox(pnlEdit), "cmbSenderAddress");
  btnSenderAddress = Button(pnlEdit, "btnSenderAddress", QStringLiteral("Specify..."));
  for (QComboBox* c : {cmbToAddress, cmbSenderAddress}) {
    c->setEditable(true);
    c->setMinimumContentsLength(30);
  }
  auto* el = new QFormLayout(pnlEdit);
  el->addRow(QStringLiteral("Recipients per Message:"), spnRecipPerMessage);
  el->addRow(QStringLiteral("Displayed To address:"), Row(pnlEdit, {cmbToAddress, btnToAddress}));
  el->addRow(chkSenderAddress, Row(pnlEdit, {cmbSenderAddress, btnSenderAddress}));

  btnOK = Button(this, "btnOK", QStringLiteral("Send"));
  btnOK->setDefault(true);
  btnCancel = Button(this, "btnCancel", QStringLiteral("Cancel"));
  btnHelp = Button(this, "btnHelp", QStringLiteral("Help"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);  // the height follows the visible panels
  main->addWidget(when);
  main->addWidget(pnlBatch);
  main->addWidget(other);
  main->addWidget(pnlCreate);
  main->addWidget(pnlEdit);
  main->addLayout(buttons);

  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rdbStartNow, rdbStartDate, rdbStartManual,
                                                                     chkSendSome, rdbSendDelay, rdbSendManual,
                                                                     chkResend, chkSenderAddress})
    connect(b, &QAbstractButton::toggled, this, [this] { UpdateEnabled(); });
  connect(spnSendDelay, &QSpinBox::valueChanged, this, [this] { rdbSendDelay->setChecked(true); });
  connect(cmbSendDelay, &QComboBox::currentIndexChanged, this, [this] { rdbSendDelay->setChecked(true); });
  connect(spnRecipPerMessage, &QSpinBox::valueChanged, this, [this] { UpdateEnabled(); });
  connect(lnkBatchSending, &QLabel::linkActivated, this, [this] { ShowBatchPanel(true); });
  connect(btnStopConditions, &QPushButton::clicked, this, [this] {
    TStopDeliveryConditions edited = fStops;
    if (EditStopConditionsHook.Provided() && EditStopConditionsHook(this, edited)) fStops = edited;
    RefreshStopConditions();
  });
  connect(btnToAddress, &QPushButton::clicked, this, [this] { AskDisplayedToAddress(this, *cmbToAddress); });
  connect(btnSenderAddress, &QPushButton::clicked, this, [this] { AskSenderOverride(this, *cmbSenderAddress); });
  ConnectAddressListEditing(this, *cmbToAddress, kToList);
  ConnectAddressListEditing(this, *cmbSenderAddress, kSenderList);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { AddToDebugLog(QStringLiteral("dlgSendScheduled"), QStringLiteral("Help: index47.htm")); });

  // The remembered defaults.
  TScheduleDefaults d;
  try {
    TMemIniFile ini(GetSettingsIniFilename());
    d = ReadScheduleDefaults(ini);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgSendScheduled"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  (d.WhenStart == ssStartOnDate ? rdbStartDate : d.WhenStart == ssStartManual ? rdbStartManual : rdbStartNow)
      ->setChecked(true);
  spnSendCount->setValue(d.SendCount);
  spnSendDelay->setValue(d.SendDelay);
  cmbSendDelay->setCurrentIndex(d.SendDelayType);
  (d.ManualStart ? rdbSendManual : rdbSendDelay)->setChecked(true);
  chkBuildRecipListWhenSend->setChecked(d.BuildRecipListWhenSend);
  chkSendSome->setChecked(!d.SendAll);
  const QDateTime now = DateTimeToQDateTime(CurrentDateTime());
  dtSendDate->setDate(now.date());
  dtSendTime->setTime(d.SendTime.isValid() ? d.SendTime : now.time());
  SetResendDays(0);
  ClearStopDeliveryConditions(fStops);
  SetMode(0);
}

TdlgSendScheduled::~TdlgSendScheduled() = default;

void TdlgSendScheduled::SetMode(int Mode) {
  fEditMode = Mode == 1;
  pnlCreate->setVisible(!fEditMode);
  pnlEdit->setVisible(fEditMode);
  btnOK->setText(fEditMode ? QStringLiteral("OK") : QStringLiteral("Send"));
  btnOK->setIcon(fEditMode ? QIcon() : QIcon::fromTheme(QStringLiteral("mail-send")));
  UpdateEnabled();
  adjustSize();
}

void TdlgSendScheduled::EnableBuildListOption(bool Enabled) {
  fBuildListEnabled = Enabled;
  UpdateEnabled();
}

bool TdlgSendScheduled::IsBuildListOptionEnabled() const { return chkBuildRecipListWhenSend->isEnabled(); }

bool TdlgSendScheduled::BuildListWhenSending() const {
  return chkBuildRecipListWhenSend->isEnabled() && chkBuildRecipListWhenSend->isChecked() &&
         !rdbStartNow->isChecked();
}

void TdlgSendScheduled::UpdateEnabled() {
  const bool onDate = rdbStartDate->isChecked();
  dtSendDate->setEnabled(onDate);
  dtSendTime->setEnabled(onDate);
  const bool batches = chkSendSome->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{spnSendCount, rdbSendDelay, spnSendDelay, cmbSendDelay,
                                                     rdbSendManual})
    w->setEnabled(batches);
  spnResendInterval->setEnabled(chkResend->isChecked());
  cmbResendIntervalType->setEnabled(chkResend->isChecked());
  chkBuildRecipListWhenSend->setEnabled(fBuildListEnabled && !fEditMode);
  const bool several = spnRecipPerMessage->value() > 1;
  cmbToAddress->setEnabled(several);
  btnToAddress->setEnabled(several);
  const bool sender = chkSenderAddress->isEnabled() && chkSenderAddress->isChecked();
  cmbSenderAddress->setEnabled(sender);
  btnSenderAddress->setEnabled(sender);
}

void TdlgSendScheduled::ShowBatchPanel(bool Show) {
  pnlBatch->setVisible(Show);
  lnkBatchSending->setVisible(!Show);
  adjustSize();
}

void TdlgSendScheduled::RefreshStopConditions() { edtStopConditions->setText(DescribeStopDeliveryConditions(fStops)); }

void TdlgSendScheduled::showEvent(QShowEvent* Event) {
  ShowBatchPanel(chkSendSome->isChecked());
  RefreshStopConditions();
  QDialog::showEvent(Event);
}

void TdlgSendScheduled::SetResendDays(int Days) {
  const TResendPeriod p = ResendPeriodOfDays(Days);
  chkResend->setChecked(p.On);
  spnResendInterval->setValue(p.Count);
  cmbResendIntervalType->setCurrentIndex(p.Unit);
  UpdateEnabled();
}

int TdlgSendScheduled::GetResendDays() const {
  return ResendDaysOfPeriod({chkResend->isChecked(), spnResendInterval->value(), cmbResendIntervalType->currentIndex()});
}

TSmtpAddress TdlgSendScheduled::GetSenderOverride() const {
  if (!(chkSenderAddress->isEnabled() && chkSenderAddress->isChecked())) return TSmtpAddress();
  return AddressOfText(AddressListComboText(*cmbSenderAddress));
}

TSmtpAddress TdlgSendScheduled::GetDisplayedToAddress() const {
  return AddressOfText(AddressListComboText(*cmbToAddress));
}

void TdlgSendScheduled::LoadFromTask() {
  try {
    TLORNEXTable& t = *fDM.tblSendTasks;
    edtName->setText(t.FieldByName("TaskName")->AsString());
    ParseStopDeliveryConditions(t.FieldByName("StopConditions")->AsString(), fStops);
    SetResendDays(t.FieldByName("AutoResendDays")->AsInteger());
    const int start = StartChoiceOfTask(DateTimeField(t, "NextSend"), t.FieldByName("Status")->AsInteger(),
                                        CurrentDateTime());
    (start == ssStartManual ? rdbStartManual : start == ssStartOnDate ? rdbStartDate : rdbStartNow)->setChecked(true);
    if (start == ssStartOnDate) {
      const QDateTime next = DateTimeToQDateTime(DateTimeField(t, "NextSend"));
      dtSendDate->setDate(next.date());
      dtSendTime->setTime(next.time());
    }
    const int batch = t.FieldByName("SendCountPerBatch")->AsInteger();
    chkSendSome->setChecked(batch > 0);
    if (batch > 0) spnSendCount->setValue(batch);
    TSendingProfile profile;
    GetTaskSendingProfile(fDM, profile);
    chkSenderAddress->setEnabled(profile.CanSetCustomSender(false));
    const TSmtpAddress override = GetCurrentTaskSender(fDM);
    FillAddressListCombo(*cmbSenderAddress, kSenderList,
                         IsSmtpAddressEmpty(override) ? SendingProfiles().GetDefaultEmailAddress() : override);
    chkSenderAddress->setChecked(!IsSmtpAddressEmpty(override));
    fTaskRecipPerMessage = t.FieldByName("SendRecipPerMessage")->AsInteger();
    fTaskPersonalized = t.FieldByName("IsPersonalized")->AsBoolean();
    spnRecipPerMessage->setValue(qMax(1, fTaskRecipPerMessage));
    const QStringList to = GetCurrentTaskList(fDM, "SendCustomToRecip");
    TSmtpAddress firstTo;
    if (!to.isEmpty()) SetSmtpAddressText(firstTo, to.first());
    FillAddressListCombo(*cmbToAddress, kToList, firstTo);
    const TBatchPause pause = BatchPauseOfFrequency(t.FieldByName("Frequency")->AsInteger());
    if (!pause.Manual) {
      spnSendDelay->setValue(pause.Count);
      cmbSendDelay->setCurrentIndex(pause.Unit);
    }
    (pause.Manual ? rdbSendManual : rdbSendDelay)->setChecked(true);
    RefreshStopConditions();
    UpdateEnabled();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LoadFromTask"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error displaying Schedule settings!"), TMessageButtons::OK,
                    this);
  }
}

bool TdlgSendScheduled::btnOKClick() {
  if (fEditMode && fTaskPersonalized && spnRecipPerMessage->value() != fTaskRecipPerMessage &&
      spnRecipPerMessage->value() > 1) {
    spnRecipPerMessage->setValue(1);
    ShowUserMessage(TMessageKind::Information, kPersonalizedText, TMessageButtons::OK, this);
    return false;
  }
  TSendRecipientsHost& host = SendRecipientsHost();
  if (fEditMode && cmbToAddress->isEnabled()) {
    const QString to = AddressListComboText(*cmbToAddress);
    TSmtpAddress a;
    QString error;
    if (to.trimmed().isEmpty()) {
      if (CheckScheduleOK(false, 0, 0, false, true, false, host.DontShowToAddressWarning()) ==
              TScheduleOKCheck::AskForToAddress &&
          ShowUserMessage(TMessageKind::Warning, kToWarning, TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
        return false;
    } else if (!CheckEnteredAddress(to, a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
  }
  if (fEditMode && chkSenderAddress->isEnabled() && chkSenderAddress->isChecked()) {
    TSmtpAddress a;
    QString error;
    if (!CheckEnteredAddress(AddressListComboText(*cmbSenderAddress), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
  }
  accept();
  return true;
}

bool TdlgSendScheduled::SaveToTask() {
  TLORNEXTable& t = *fDM.tblSendTasks;
  const QString refusal = ScheduleSaveRefusal(t.FieldByName("Status")->AsInteger());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, refusal, TMessageButtons::OK, this);
    return false;
  }
  try {
    const int start = rdbStartManual->isChecked() ? ssStartManual
                      : rdbStartDate->isChecked() ? ssStartOnDate
                                                  : ssStartNow;
    const TDateTime date = QDateTimeToDateTime(QDateTime(dtSendDate->date(), dtSendTime->time()));
    const int sent = t.FieldByName("RecipientSent")->AsInteger();
    t.Edit();
    SetTextField(t, "TaskName", edtName->text().left(50));
    SetDateTimeField(t, "NextSend", NextSendOfStart(start, date));
    t.FieldByName("Frequency")
        ->SetAsInteger(FrequencyOfBatchPause(
            {rdbSendManual->isChecked(), spnSendDelay->value(), cmbSendDelay->currentIndex()}));
    t.FieldByName("SendCountPerBatch")->SetAsInteger(chkSendSome->isChecked() ? spnSendCount->value() : 0);
    if (fEditMode) {
      if (chkSenderAddress->isEnabled()) SetTaskSenderOverride(fDM, GetSenderOverride());
      const int perMessage = spnRecipPerMessage->value();
      if (perMessage != t.FieldByName("SendRecipPerMessage")->AsInteger()) {
        const TSmtpAddress to = GetDisplayedToAddress();
        SetTextField(t, "SendCustomToRecip",
                     perMessage > 1 && IsSmtpAddressValid(to) ? GetSmtpAddressText(to) : QString());
        t.FieldByName("SendRecipPerMessage")->SetAsInteger(perMessage);
      }
    }
    t.FieldByName("Status")->SetAsInteger(StatusOfStart(start, sent));
    SetTextField(t, "StopConditions", StopDeliveryConditionsToText(fStops));
    t.FieldByName("AutoResendDays")->SetAsInteger(GetResendDays());
    t.Post();
    return true;
  } catch (const std::exception& e) {
    if (t.State() == dsEdit) t.Cancel();
    AddToDebugLog(QStringLiteral("SaveToTask"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

void TdlgSendScheduled::WriteDefaults() {
  try {
    TMemIniFile ini(GetSettingsIniFilename());
    TScheduleDefaults d;
    d.WhenStart = rdbStartManual->isChecked() ? ssStartManual : rdbStartDate->isChecked() ? ssStartOnDate : ssStartNow;
    d.SendAll = !chkSendSome->isChecked();
    d.ManualStart = rdbSendManual->isChecked();
    d.SendCount = spnSendCount->value();
    d.SendDelay = spnSendDelay->value();
    d.SendDelayType = cmbSendDelay->currentIndex();
    d.BuildRecipListWhenSend = chkBuildRecipListWhenSend->isChecked();
    d.SendTime = dtSendTime->time();
    WriteScheduleDefaults(ini, d);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("dlgSendScheduled"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

void TdlgSendScheduled::done(int Result) {
  WriteDefaults();
  QDialog::done(Result);
}

bool ShowSendScheduleDialog(TdmML& DM, QWidget* Owner) {
  TdlgSendScheduled dialog(DM, Owner);
  dialog.SetMode(1);
  dialog.LoadFromTask();
  if (dialog.exec() != QDialog::Accepted) return false;
  return dialog.SaveToTask();
}
