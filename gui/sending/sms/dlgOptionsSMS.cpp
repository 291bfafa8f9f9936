#include "gui/sending/sms/dlgOptionsSMS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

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
#include "sending/sms/SmsGatewayChecks.h"
#include "tasks/ScheduleMapping.h"
#include "tasks/SendTaskStates.h"
#include "ui_dlgOptionsSMS.h"

namespace {

const QString kOptionsTag = QStringLiteral("dlgOptionsSMS");
constexpr int kPerPostAtLoad = 30;  // the spin's value when a gateway takes one number a post
// The recommended gateway's sign-up page and the SMS guide: none is built in,
// so their links stay hidden.
const QString kRecommendedGatewayUrl;
const QString kSmsGuideUrl;

// A link shown only for a web address, opened through the desktop.
void SetLink(QLabel* Label, const QString& Caption, const QString& Url) {
  Label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Url.toHtmlEscaped(), Caption.toHtmlEscaped()));
  Label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  Label->setVisible(IsOpenableSignUpUrl(Url));
  QObject::connect(Label, &QLabel::linkActivated, Label, [Label](const QString& A) {
    if (IsOpenableSignUpUrl(A)) ShellOpen(Label->window(), A);
  });
}

}  // namespace

TdlgOptionsSMS::TdlgOptionsSMS(bool ShowHostSettings, bool ShowStart, QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgOptionsSMS>()) {
  BuildForm(ShowHostSettings, ShowStart);
  MailSend = [] { return EditorMailSend(); };
  SetStart(kNextSendDueNow);
}

TdlgOptionsSMS::~TdlgOptionsSMS() = default;

void TdlgOptionsSMS::BuildForm(bool ShowHostSettings, bool ShowStart) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgOptionsSMS"));
  grpSendingOptions = ui->grpSendingOptions;
  rdbImmediately = ui->rdbImmediately;
  rdbStartOn = ui->rdbStartOn;
  dtpStartDate = ui->dtpStartDate;
  dtpStartTime = ui->dtpStartTime;
  rdbOutbox = ui->rdbOutbox;
  grpHost = ui->grpHost;
  edtPostURL = ui->edtPostURL;
  memPostParameters = ui->memPostParameters;
  lblParametersNote = ui->lblParametersNote;
  cmbCountryPrefix = ui->cmbCountryPrefix;
  chkRecipientsPerPost = ui->chkRecipientsPerPost;
  spnRecipientsPerPost = ui->spnRecipientsPerPost;
  edtSender = ui->edtSender;
  chkIncludePlusPrefix = ui->chkIncludePlusPrefix;
  lnkRecommendedGateway = ui->lnkRecommendedGateway;
  lnkSmsGuide = ui->lnkSmsGuide;
  btnLoadSettings = ui->btnLoadSettings;
  btnSendTest = ui->btnSendTest;
  btnOK = ui->btnOK;
  btnCancel = ui->btnCancel;
  btnHelp = ui->btnHelp;
  SetLink(lnkRecommendedGateway, QStringLiteral("Sign up for an SMS gateway"), kRecommendedGatewayUrl);
  SetLink(lnkSmsGuide, QStringLiteral("SMS sending guide"), kSmsGuideUrl);
  grpSendingOptions->setVisible(ShowStart);
  grpHost->setVisible(ShowHostSettings);
  // Changing the date or time chooses it.
  connect(dtpStartDate, &QDateEdit::dateChanged, this, [this] { rdbStartOn->setChecked(true); });
  connect(dtpStartTime, &QTimeEdit::timeChanged, this, [this] { rdbStartOn->setChecked(true); });
  connect(chkRecipientsPerPost, &QCheckBox::toggled, spnRecipientsPerPost, &QSpinBox::setEnabled);
  connect(memPostParameters, &QPlainTextEdit::textChanged, this, &TdlgOptionsSMS::UpdateSenderEnabled);
  connect(btnLoadSettings, &QPushButton::clicked, this, &TdlgOptionsSMS::LoadSettingsClick);
  connect(btnSendTest, &QPushButton::clicked, this, &TdlgOptionsSMS::SendTestClick);
  connect(btnOK, &QPushButton::clicked, this, &TdlgOptionsSMS::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgOptionsSMS::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("SMS.htm")); });
  UpdateSenderEnabled();
  adjustSize();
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
