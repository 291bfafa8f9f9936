#include "gui/sending/sms/dlgOptionsSMS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/ShellRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/sending/sms/SmsTestSend.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/personalization/DialogButtonRow.h"
#include "sending/sms/SmsGatewayChecks.h"
#include "tasks/ScheduleMapping.h"
#include "tasks/SendTaskStates.h"

namespace {

const QString kOptionsTag = QStringLiteral("dlgOptionsSMS");
constexpr int kPerPostAtLoad = 30;  // the spin's value when a gateway takes one number a post
// The recommended gateway's sign-up page and the SMS guide: none is built in,
// so their links stay hidden.
const QString kRecommendedGatewayUrl;
const QString kSmsGuideUrl;

QLabel* Link(QWidget* Parent, const char* Name, const QString& Caption, const QString& Url) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Url.toHtmlEscaped(), Caption.toHtmlEscaped()));
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  l->setVisible(IsOpenableSignUpUrl(Url));
  QObject::connect(l, &QLabel::linkActivated, l, [l](const QString& A) {
    if (IsOpenableSignUpUrl(A)) ShellOpen(l->window(), A);
  });
  return l;
}

}  // namespace

TdlgOptionsSMS::TdlgOptionsSMS(bool ShowHostSettings, bool ShowStart, QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgOptionsSMS"));
  setWindowTitle(QStringLiteral("SMS Sending Options"));
  BuildForm(ShowHostSettings, ShowStart);
  MailSend = [] { return EditorMailSend(); };
  SetStart(kNextSendDueNow);
}

void TdlgOptionsSMS::BuildForm(bool ShowHostSettings, bool ShowStart) {
  auto* main = new QVBoxLayout(this);
  grpSendingOptions = new QGroupBox(QStringLiteral("Sending Options"), this);
  grpSendingOptions->setObjectName(QStringLiteral("grpSendingOptions"));
  auto* start = new QVBoxLayout(grpSendingOptions);
  rdbImmediately = new QRadioButton(QStringLiteral("Immediately"), grpSendingOptions);
  rdbImmediately->setObjectName(QStringLiteral("rdbImmediately"));
  rdbStartOn = new QRadioButton(QStringLiteral("Start on the date:"), grpSendingOptions);
  rdbStartOn->setObjectName(QStringLiteral("rdbStartOn"));
  dtpStartDate = new QDateEdit(grpSendingOptions);
  dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
  dtpStartDate->setCalendarPopup(true);
  dtpStartTime = new QTimeEdit(grpSendingOptions);
  dtpStartTime->setObjectName(QStringLiteral("dtpStartTime"));
  rdbOutbox = new QRadioButton(QStringLiteral("Pause delivery until I start the task in the Outbox"), grpSendingOptions);
  rdbOutbox->setObjectName(QStringLiteral("rdbOutbox"));
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(rdbStartOn);
  dateRow->addWidget(dtpStartDate);
  dateRow->addWidget(dtpStartTime);
  dateRow->addStretch();
  start->addWidget(rdbImmediately);
  start->addLayout(dateRow);
  start->addWidget(rdbOutbox);
  // Changing the date or time chooses it.
  connect(dtpStartDate, &QDateEdit::dateChanged, this, [this] { rdbStartOn->setChecked(true); });
  connect(dtpStartTime, &QTimeEdit::timeChanged, this, [this] { rdbStartOn->setChecked(true); });
  main->addWidget(grpSendingOptions);
  grpSendingOptions->setVisible(ShowStart);

  grpHost = new QGroupBox(QStringLiteral("SMS Sending Host"), this);
  grpHost->setObjectName(QStringLiteral("grpHost"));
  auto* form = new QFormLayout(grpHost);
  edtPostURL = new QLineEdit(grpHost);
  edtPostURL->setObjectName(QStringLiteral("edtPostURL"));
  form->addRow(QStringLiteral("SMS Service URL:"), edtPostURL);
  memPostParameters = new QPlainTextEdit(grpHost);
  memPostParameters->setObjectName(QStringLiteral("memPostParameters"));
  memPostParameters->setTabChangesFocus(true);
  form->addRow(QStringLiteral("SMS Sending Parameters:"), memPostParameters);
  lblParametersNote = new QLabel(QStringLiteral("Note: Your parameters must contain the fields %RECIPIENT% and %TEXT%"),
                                 grpHost);
  lblParametersNote->setObjectName(QStringLiteral("lblParametersNote"));
  form->addRow(QString(), lblParametersNote);
  cmbCountryPrefix = new QComboBox(grpHost);
  cmbCountryPrefix->setObjectName(QStringLiteral("cmbCountryPrefix"));
  form->addRow(QStringLiteral("Default Country Prefix:"), cmbCountryPrefix);
  auto* perPost = new QHBoxLayout;
  chkRecipientsPerPost = new QCheckBox(QStringLiteral("Send to "), grpHost);
  chkRecipientsPerPost->setObjectName(QStringLiteral("chkRecipientsPerPost"));
  spnRecipientsPerPost = new QSpinBox(grpHost);
  spnRecipientsPerPost->setObjectName(QStringLiteral("spnRecipientsPerPost"));
  spnRecipientsPerPost->setRange(1, 9999);
  spnRecipientsPerPost->setSingleStep(5);
  perPost->addWidget(chkRecipientsPerPost);
  perPost->addWidget(spnRecipientsPerPost);
  perPost->addWidget(new QLabel(QStringLiteral("recipients with each post"), grpHost));
  perPost->addStretch();
  form->addRow(QString(), perPost);
  connect(chkRecipientsPerPost, &QCheckBox::toggled, spnRecipientsPerPost, &QSpinBox::setEnabled);
  edtSender = new QLineEdit(grpHost);
  edtSender->setObjectName(QStringLiteral("edtSender"));
  form->addRow(QStringLiteral("Reply Phone Number:"), edtSender);
  chkIncludePlusPrefix = new QCheckBox(QStringLiteral("Include the \"+\" before international numbers"), grpHost);
  chkIncludePlusPrefix->setObjectName(QStringLiteral("chkIncludePlusPrefix"));
  form->addRow(QString(), chkIncludePlusPrefix);
  lnkRecommendedGateway = Link(grpHost, "lnkRecommendedGateway", QStringLiteral("Sign up for an SMS gateway"),
                               kRecommendedGatewayUrl);
  lnkSmsGuide = Link(grpHost, "lnkSmsGuide", QStringLiteral("SMS sending guide"), kSmsGuideUrl);
  form->addRow(QString(), lnkRecommendedGateway);
  form->addRow(QString(), lnkSmsGuide);
  auto* hostButtons = new QHBoxLayout;
  btnLoadSettings = new QPushButton(QStringLiteral("Load Settings"), grpHost);
  btnLoadSettings->setObjectName(QStringLiteral("btnLoadSettings"));
  btnSendTest = new QPushButton(QStringLiteral("Send Test SMS..."), grpHost);
  btnSendTest->setObjectName(QStringLiteral("btnSendTest"));
  hostButtons->addWidget(btnLoadSettings);
  hostButtons->addWidget(btnSendTest);
  hostButtons->addStretch();
  form->addRow(QString(), hostButtons);
  connect(memPostParameters, &QPlainTextEdit::textChanged, this, &TdlgOptionsSMS::UpdateSenderEnabled);
  connect(btnLoadSettings, &QPushButton::clicked, this, &TdlgOptionsSMS::LoadSettingsClick);
  connect(btnSendTest, &QPushButton::clicked, this, &TdlgOptionsSMS::SendTestClick);
  main->addWidget(grpHost);
  grpHost->setVisible(ShowHostSettings);

  const TDialogButtonRow row = AddDialogButtonRow(this, main);
  btnHelp = row.Help;
  btnOK = row.OK;
  btnCancel = row.Cancel;
  connect(btnOK, &QPushButton::clicked, this, &TdlgOptionsSMS::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgOptionsSMS::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("SMS.htm")); });
  UpdateSenderEnabled();
}

void TdlgOptionsSMS::LoadPrefixList() {
  if (fPrefixesLoaded) return;
  fPrefixesLoaded = true;
  bool ok = false;
  const QString file = ProgramDataFile(QStringLiteral("CountryCallingCodes.ddt"), false);
  const QStringList entries = file.isEmpty() ? QStringList() : ReadTextLines(file, &ok);
  if (!ok || entries.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Your International Calling Prefix file could not be loaded."),
                    TMessageButtons::OK, this);
    return;
  }
  cmbCountryPrefix->addItems(entries);
}

void TdlgOptionsSMS::LoadSettings(const TSmsHostSettings& Settings) {
  fLoaded = Settings;
  LoadPrefixList();
  edtPostURL->setText(Settings.PostURL);
  memPostParameters->setPlainText(Settings.PostParameters.join(QLatin1Char('\n')));
  edtSender->setText(Settings.Sender);
  chkIncludePlusPrefix->setChecked(Settings.IncludePlusPrefix);
  QStringList entries;
  for (int i = 0; i < cmbCountryPrefix->count(); ++i) entries << cmbCountryPrefix->itemText(i);
  if (!Settings.CountryPrefix.isEmpty() && !entries.contains(Settings.CountryPrefix)) {
    // A stored entry the list lacks is kept as it is.
    cmbCountryPrefix->addItem(Settings.CountryPrefix);
    entries << Settings.CountryPrefix;
  }
  cmbCountryPrefix->setCurrentIndex(DefaultCountryPrefixIndex(entries, Settings.CountryPrefix));
  chkRecipientsPerPost->setChecked(Settings.RecipientsPerPost > 1);
  spnRecipientsPerPost->setValue(Settings.RecipientsPerPost > 1 ? Settings.RecipientsPerPost : kPerPostAtLoad);
  spnRecipientsPerPost->setEnabled(chkRecipientsPerPost->isChecked());
  UpdateSenderEnabled();
}

QStringList TdlgOptionsSMS::Parameters() const {
  QString text = memPostParameters->toPlainText();
  text.remove(QLatin1Char('\r'));
  return StoredSmsParameters(text.split(QLatin1Char('\n')));
}

TSmsHostSettings TdlgOptionsSMS::DialogSettings() const {
  TSmsHostSettings s = fLoaded;
  s.PostURL = edtPostURL->text().trimmed();
  s.PostParameters = Parameters();
  s.Sender = edtSender->text().trimmed();
  s.CountryPrefix = cmbCountryPrefix->currentText();
  s.IncludePlusPrefix = chkIncludePlusPrefix->isChecked();
  s.RecipientsPerPost = chkRecipientsPerPost->isChecked() ? spnRecipientsPerPost->value() : 1;
  return s;
}

void TdlgOptionsSMS::SetStart(TDateTime Value) {
  const TDateTime now = CurrentDateTime();
  const QDateTime shown = DateTimeToQDateTime(StartChoiceOfTask(Value, 0, now) == ssStartOnDate ? Value : now);
  dtpStartDate->setMinimumDate(DateOfDateTime(now).addDays(-1));
  {
    const QSignalBlocker d(dtpStartDate), t(dtpStartTime);
    dtpStartDate->setDate(shown.date());
    dtpStartTime->setTime(shown.time());
  }
  switch (StartChoiceOfTask(Value, 0, now)) {
    case ssStartManual: rdbOutbox->setChecked(true); break;
    case ssStartOnDate: rdbStartOn->setChecked(true); break;
    default: rdbImmediately->setChecked(true); break;
  }
}

TDateTime TdlgOptionsSMS::Start() const {
  const int choice = rdbOutbox->isChecked() ? ssStartManual : rdbStartOn->isChecked() ? ssStartOnDate : ssStartNow;
  return NextSendOfStart(choice, EncodeDateTime(dtpStartDate->date(), dtpStartTime->time()));
}

void TdlgOptionsSMS::UpdateSenderEnabled() {
  edtSender->setEnabled(SmsTemplateHasField(Parameters(), QStringLiteral("%Sender%")));
}

bool TdlgOptionsSMS::CheckSettings() {
  if (grpHost->isHidden()) return true;
  const TSmsSettingsRefusal refusal = CheckSmsHostSettings(edtPostURL->text(), Parameters(), edtSender->text());
  if (refusal == TSmsSettingsRefusal::None) return true;
  ShowUserMessage(TMessageKind::Error, SmsSettingsRefusalText(refusal), TMessageButtons::OK, this);
  QWidget* focus = refusal == TSmsSettingsRefusal::NoFields        ? static_cast<QWidget*>(memPostParameters)
                   : refusal == TSmsSettingsRefusal::NoPhoneNumber ? static_cast<QWidget*>(edtSender)
                                                                   : static_cast<QWidget*>(edtPostURL);
  focus->setFocus();
  return false;
}

void TdlgOptionsSMS::accept() {
  if (CheckSettings()) QDialog::accept();
}

void TdlgOptionsSMS::LoadSettingsClick() {
  const QString folder = ProgramDataFolderOf(QStringLiteral("SMSHosts")) + QStringLiteral("SMSHosts/");
  const QString file =
      SelectFileToOpen(QStringLiteral("Select an SMS Host"),
                       QStringLiteral("SMS Host Configuration (*.xsms)|*.xsms|All Files (*.*)|*.*"), folder, QString());
  if (!file.isEmpty()) LoadHostFile(file);
}

void TdlgOptionsSMS::LoadHostFile(const QString& FileName) {
  TSmsHostSettings host;
  if (!host.LoadFromHostFile(FileName)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The SMS host file could not be loaded: ") + FileName,
                    TMessageButtons::OK, this);
    return;
  }
  edtPostURL->setText(host.PostURL);
  memPostParameters->setPlainText(host.PostParameters.join(QLatin1Char('\n')));
  chkIncludePlusPrefix->setChecked(host.IncludePlusPrefix);
  chkRecipientsPerPost->setChecked(host.RecipientsPerPost > 1);
  spnRecipientsPerPost->setValue(host.RecipientsPerPost > 1 ? host.RecipientsPerPost : kPerPostAtLoad);
  if (host.SignUpURL.trimmed().isEmpty()) return;
  if (!IsOpenableSignUpUrl(host.SignUpURL)) {
    AddToDebugLog(kOptionsTag, QStringLiteral("Sign-up page not opened (not an http or https address)"));
    return;
  }
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Do you want to go to the sign up page for %1?")
                          .arg(QFileInfo(FileName).completeBaseName()),
                      TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
    ShellOpen(this, host.SignUpURL.trimmed());
}

void TdlgOptionsSMS::SendTestClick() {
  if (!CheckSettings()) return;
  TdmMailSend* mail = MailSend ? MailSend() : nullptr;
  if (!mail) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Test sending is not available."), TMessageButtons::OK, this);
    return;
  }
  // The program's settings come back however the test ends.
  const TSmsTestSettingsScope scope(SmsHostSettings(), DialogSettings());
  try {
    SendTestSms(this, *mail, QStringLiteral("This is a test SMS message sent from Quorvant"),
                QStringLiteral("Test Message"));
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, this);
  }
}
