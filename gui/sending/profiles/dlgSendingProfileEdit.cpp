#include "gui/sending/profiles/dlgSendingProfileEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ShellRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/sending/SendingProfileCombo.h"
#include "gui/sending/fraAmazonSettings.h"
#include "gui/sending/SignatureCombo.h"
#include "gui/sending/profiles/DialogParts.h"
#include "gui/sending/profiles/SignatureWindows.h"
#include "outlook/OutlookAccounts.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

namespace {

constexpr int kMinTimeOut = 10;
constexpr int kMaxTimeOut = 1200;
constexpr int kMaxConnections = 200;
constexpr int kMaxRetries = 100;
constexpr int kCopyNameLength = 30;
const char* const kLogTag = "SendingProfileEdit";

QSpinBox* Spin(const char* Name, int Min, int Max, int Value) {
  auto* s = new QSpinBox;
  s->setObjectName(QString::fromLatin1(Name));
  s->setRange(Min, Max);
  s->setValue(Value);
  return s;
}

template <class T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

QLineEdit* PasswordField(const char* Name) {
  // Masked for good: the text is never shown in clear.
  auto* e = Named(new QLineEdit, Name);
  e->setEchoMode(QLineEdit::Password);
  e->setContextMenuPolicy(Qt::NoContextMenu);
  return e;
}

// A form at the top of Page, the space below it left empty.
QFormLayout* TopForm(QWidget* Page) {
  auto* column = new QVBoxLayout(Page);
  auto* form = new QFormLayout;
  column->addLayout(form);
  column->addStretch();
  return form;
}

QComboBox* EncryptionCombo(const char* Name) {
  auto* c = Named(new QComboBox, Name);
  c->addItems({QStringLiteral("None"), QStringLiteral("SSL"), QStringLiteral("TLS"), QStringLiteral("Auto")});
  return c;
}

QString CutName(const QString& Name) {
  return Name.size() > kCopyNameLength ? Name.left(kCopyNameLength - 3) + QStringLiteral("...") : Name;
}

// Opens the test-sender panel on a double click or a Ctrl click.
class TTestSenderOpener : public QObject {
public:
  TTestSenderOpener(QWidget* Panel, std::function<void()> Changed, QObject* Parent)
      : QObject(Parent), fPanel(Panel), fChanged(std::move(Changed)) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const bool dbl = Event->type() == QEvent::MouseButtonDblClick;
    const bool ctrlClick = Event->type() == QEvent::MouseButtonPress &&
                           (static_cast<QMouseEvent*>(Event)->modifiers() & Qt::ControlModifier);
    if (dbl || ctrlClick) {
      fPanel->setVisible(true);
      fChanged();
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  QWidget* fPanel;
  std::function<void()> fChanged;
};

}  // namespace

TdlgSendingProfileEdit::TdlgSendingProfileEdit(bool Wizard, const TProfileEditorSettings& Settings, QWidget* Owner)
    : QDialog(Owner), fWizard(Wizard), fSettings(Settings) {
  fAmazonLimits.RecipientsPerSecond = Settings.AmazonMaxRecipPerSecond;
  fAmazonLimits.RecipientsPerDay = Settings.AmazonMaxRecipientsPerDay;
  setObjectName(QStringLiteral("dlgSendingProfileEdit"));
  setWindowTitle(Wizard ? QStringLiteral("Create Sending Profile") : QStringLiteral("Edit Sending Profile"));
  auto* layout = new QVBoxLayout(this);
  lblHeading = Named(new QLabel, "lblHeading");
  QFont headingFont = lblHeading->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
  lblHeading->setFont(headingFont);
  layout->addWidget(lblHeading);

  pgcPages = Named(new QTabWidget, "pgcPages");
  pgcPages->addTab(BuildDetailsPage(), PageTabCaption(TProfilePage::Details));
  pgcPages->addTab(BuildMethodPage(), PageTabCaption(TProfilePage::Method));
  pgcPages->addTab(BuildSmtpPage(), PageTabCaption(TProfilePage::Smtp));
  pgcPages->addTab(BuildServerPage(), PageTabCaption(TProfilePage::InternalServer));
  pgcPages->addTab(BuildAmazonApiPage(), PageTabCaption(TProfilePage::AmazonApi));
  pgcPages->addTab(BuildAmazonSmtpPage(), PageTabCaption(TProfilePage::AmazonSmtp));
  if (fWizard) pgcPages->tabBar()->hide();
  layout->addWidget(pgcPages, 1);

  auto* buttons = new QHBoxLayout;
  btnHelp = Named(new QPushButton(QStringLiteral("Help")), "btnHelp");
  btnSendTest = Named(new QPushButton(QStringLiteral("Send Test Email...")), "btnSendTest");
  btnCopySettings = Named(new QPushButton(QStringLiteral("Copy settings from another profile")), "btnCopySettings");
  btnPrevious = Named(new QPushButton(QStringLiteral("< Previous")), "btnPrevious");
  btnNext = Named(new QPushButton(QStringLiteral("Next >")), "btnNext");
  btnFinish = Named(new QPushButton(QStringLiteral("Finish")), "btnFinish");
  btnOK = Named(new QPushButton(QStringLiteral("OK")), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
  buttons->addWidget(btnHelp);
  buttons->addWidget(btnSendTest);
  buttons->addWidget(btnCopySettings);
  buttons->addStretch();
  for (QPushButton* b : {btnPrevious, btnNext, btnFinish, btnOK, btnCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  btnPrevious->setVisible(fWizard);
  btnNext->setVisible(fWizard);
  btnFinish->setVisible(fWizard);
  btnOK->setVisible(!fWizard);
  (fWizard ? btnNext : btnOK)->setDefault(true);
  for (QSpinBox* s : {spnSMTPTimeOut, spnConnectTimeOut, spnSendTimeOut, spnAmazonSMTPTimeOut})
    s->setSuffix(QStringLiteral(" seconds"));

  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index22.htm")); });
  connect(btnSendTest, &QPushButton::clicked, this, &TdlgSendingProfileEdit::SendTestClick);
  connect(btnPrevious, &QPushButton::clicked, this, [this] { Step(TProfileStep::Back); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Step(TProfileStep::Forward); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { Step(TProfileStep::Forward); });
  connect(btnOK, &QPushButton::clicked, this, &TdlgSendingProfileEdit::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCopySettings, &QPushButton::clicked, this, [this] {
    if (QMenu* menu = ActiveCopyMenu(); menu && !menu->isEmpty())
      menu->popup(btnCopySettings->mapToGlobal(QPoint(0, btnCopySettings->height())));
  });
  connect(pgcPages, &QTabWidget::currentChanged, this, [this] {
    if (ActivePage() == TProfilePage::AmazonApi) fraAmazonSettings->SetSenderAddress(SenderAddress());
    UpdateControls();
  });

  // Opening: the Outlook accounts, the copy menus, the defaults of the
  // Amazon SMTP page and the final-attempt profiles.
  const bool outlook = GetEmailSoftware() == 1;
  pnlOutlook->setVisible(outlook);
  pnlMAPI->setVisible(!outlook);
  if (outlook) {
    QStringList accounts;
    if (GetListOfOutlookAccounts(accounts, true) && !accounts.isEmpty()) {
      cmbOutlookSendingAccount->addItems(accounts);
      cmbOutlookSendingAccount->setCurrentIndex(0);
    } else {
      cmbOutlookSendingAccount->addItem(QStringLiteral("Outlook 2007/2010 Only"));
      cmbOutlookSendingAccount->setEnabled(false);
    }
  } else {
    cmbOutlookSendingAccount->addItem(kDefaultOutlookAccountEntry);
  }
  BuildCopyMenus();
  TAmazonSmtpPageValues amazon;
  ResetAmazonSmtpPage(amazon);
  DisplayAmazonSmtpPage(AmazonSmtpSettingsFromPage(amazon), true);
  FillFinalAttemptCombo();
  pnlTestSender->setVisible(fSettings.EnableTestSender);
  chkPersistentConnections->setChecked(fSettings.PersistentMultiSMTPSend);
  SetActivePage(fWizard ? TProfilePage::Method : TProfilePage::Details);
}

TdlgSendingProfileEdit::~TdlgSendingProfileEdit() = default;

QWidget* TdlgSendingProfileEdit::BuildDetailsPage() {
  auto* page = Named(new QWidget, "tabDetails");
  QFormLayout* form = TopForm(page);
  edtProfileName = Named(new QLineEdit, "edtProfileName");
  form->addRow(QStringLiteral("Profile Name:"), edtProfileName);
  lblSpecifyAddress = Named(new QLabel(QStringLiteral("Specify your name and email address:")), "lblSpecifyAddress");
  chkCustomOutlookAddress =
      Named(new QCheckBox(QStringLiteral("Override my Outlook address with the following:")), "chkCustomOutlookAddress");
  form->addRow(lblSpecifyAddress);
  form->addRow(chkCustomOutlookAddress);
  edtEmailName = Named(new QLineEdit, "edtEmailName");
  edtEmailAddress = Named(new QLineEdit, "edtEmailAddress");
  form->addRow(QStringLiteral("Name:"), edtEmailName);
  form->addRow(QStringLiteral("E-mail:"), edtEmailAddress);
  lblAddressNote = Named(new QLabel, "lblAddressNote");
  form->addRow(lblAddressNote);
  lblAmazonVerifyNote = Named(new QLabel, "lblAmazonVerifyNote");
  const QString page_ = AmazonSesEndpoint().InformationPage;
  lblAmazonVerifyNote->setText(QStringLiteral("Note: You must use an email address you have verified at: <a href=\"%1\">%2</a>")
                                   .arg(page_.toHtmlEscaped(), page_.toHtmlEscaped()));
  lblAmazonVerifyNote->setTextFormat(Qt::RichText);
  connect(lblAmazonVerifyNote, &QLabel::linkActivated, this, [this](const QString& Url) { ShellOpen(this, Url); });
  form->addRow(lblAmazonVerifyNote);

  auto* signatureRow = new QHBoxLayout;
  cmbSignature = Named(new QComboBox, "cmbSignature");
  btnEditSignature = Named(new QPushButton(QStringLiteral("Edit...")), "btnEditSignature");
  btnEditAllSignatures = Named(new QPushButton(QStringLiteral("Edit All...")), "btnEditAllSignatures");
  signatureRow->addWidget(cmbSignature, 1);
  signatureRow->addWidget(btnEditSignature);
  signatureRow->addWidget(btnEditAllSignatures);
  form->addRow(QStringLiteral("Signature:"), signatureRow);
  memSignaturePreview = Named(new QPlainTextEdit, "memSignaturePreview");
  memSignaturePreview->setReadOnly(true);
  memSignaturePreview->setMaximumHeight(80);
  form->addRow(memSignaturePreview);

  grpOutlookOptions = Named(new QGroupBox(QStringLiteral("Outlook Options")), "grpOutlookOptions");
  auto* outlook = new QFormLayout(grpOutlookOptions);
  cmbOutlookSendingAccount = Named(new QComboBox, "cmbOutlookSendingAccount");
  outlook->addRow(QStringLiteral("Send using the Outlook account:"), cmbOutlookSendingAccount);
  btnOutlookOptions = Named(new QPushButton(QStringLiteral("General Outlook Options...")), "btnOutlookOptions");
  outlook->addRow(btnOutlookOptions);
  form->addRow(grpOutlookOptions);

  connect(edtProfileName, &QLineEdit::textEdited, this, [this] { fDefaultName = false; });
  for (QLineEdit* e : {edtEmailName, edtEmailAddress})
    connect(e, &QLineEdit::textEdited, this, [this] { UpdateControls(); });
  connect(chkCustomOutlookAddress, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(cmbSignature, &QComboBox::activated, this, [this] { SignatureChosen(); });
  connect(btnEditSignature, &QPushButton::clicked, this, [this] {
    if (fSelectedSignature <= 0) return;
    const int id = EditSendingSignature(fSelectedSignature);
    if (id > 0) FillSignatures(id);
  });
  connect(btnEditAllSignatures, &QPushButton::clicked, this, [this] {
    EditSignatureList(this);
    FillSignatures(fSelectedSignature);
  });
  connect(btnOutlookOptions, &QPushButton::clicked, this, [this] {
    if (ProfileEditorServices().ShowOutlookOptions) ProfileEditorServices().ShowOutlookOptions(this);
  });
  return page;
}

QWidget* TdlgSendingProfileEdit::BuildMethodPage() {
  auto* page = Named(new QWidget, "tabMethod");
  auto* layout = new QVBoxLayout(page);
  lblHowToSend = Named(new QLabel(QStringLiteral("How do you want to send your messages?")), "lblHowToSend");
  layout->addWidget(lblHowToSend);
  fMethods = new QButtonGroup(this);
  const auto panel = [&](const char* Name, QRadioButton*& Button, const char* ButtonName, const QString& Text) {
    auto* p = Named(new QWidget, Name);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    Button = Named(new QRadioButton(Text), ButtonName);
    l->addWidget(Button);
    fMethods->addButton(Button);
    layout->addWidget(p);
    return p;
  };
  pnlMAPI = panel("pnlMAPI", rdbMAPI, "rdbMAPI", QStringLiteral("Send with my default e-mail software (using MAPI)"));
  pnlOutlook = panel("pnlOutlook", rdbOutlook, "rdbOutlook", QStringLiteral("Send with Microsoft Outlook"));
  panel("pnlSMTP", rdbSMTP, "rdbSMTP", QStringLiteral("Send via a Mail Server (using SMTP)"));
  panel("pnlAmazon", rdbAmazon, "rdbAmazon", QStringLiteral("Send via Amazon's Simple Email Service"));
  panel("pnlInternalServer", rdbInternalServer, "rdbInternalServer",
        QStringLiteral("Send directly to recipients (using QVT's Internal SMTP Server)"));
  pnlTestSender = panel("pnlTestSender", rdbTestSender, "rdbTestSender", QStringLiteral("Test Sending Only"));
  layout->addStretch();
  lblHowToSend->installEventFilter(new TTestSenderOpener(pnlTestSender, [this] { UpdateControls(); }, this));
  connect(fMethods, &QButtonGroup::buttonClicked, this, [this] { UpdateControls(); });
  return page;
}

QWidget* TdlgSendingProfileEdit::BuildSmtpPage() {
  auto* page = Named(new QWidget, "tabSMTP");
  QFormLayout* form = TopForm(page);
  edtSMTPHost = Named(new QLineEdit, "edtSMTPHost");
  form->addRow(QStringLiteral("SMTP Server:"), edtSMTPHost);
  form->addRow(new QLabel(
      QStringLiteral("Several servers can be given separated by commas, with their user names and passwords "
                     "separated by commas in the same order.")));
  edtSMTPPort = Spin("edtSMTPPort", 1, 65535, 25);
  form->addRow(QStringLiteral("Port:"), edtSMTPPort);
  spnSMTPTimeOut = Spin("spnSMTPTimeOut", kMinTimeOut, kMaxTimeOut, 60);
  form->addRow(QStringLiteral("Time Out:"), spnSMTPTimeOut);
  cmbSMTPEncryption = EncryptionCombo("cmbSMTPEncryption");
  form->addRow(QStringLiteral("Encryption:"), cmbSMTPEncryption);
  auto* auth = Named(new QGroupBox(QStringLiteral("Authentication")), "grpAuthentication");
  auto* authLayout = new QFormLayout(auth);
  rdbAuthNone = Named(new QRadioButton(QStringLiteral("None")), "rdbAuthNone");
  rdbAuthLogon = Named(new QRadioButton(QStringLiteral("Log on")), "rdbAuthLogon");
  rdbAuthPOP = Named(new QRadioButton(QStringLiteral("Connect to POP mail account")), "rdbAuthPOP");
  rdbAuthNone->setChecked(true);
  authLayout->addRow(rdbAuthNone);
  authLayout->addRow(rdbAuthLogon);
  edtSMTPUsername = Named(new QLineEdit, "edtSMTPUsername");
  edtSMTPPassword = PasswordField("edtSMTPPassword");
  lblSMTPPassword = Named(new QLabel(QStringLiteral("Password:")), "lblSMTPPassword");
  authLayout->addRow(QStringLiteral("User Name:"), edtSMTPUsername);
  authLayout->addRow(lblSMTPPassword, edtSMTPPassword);
  authLayout->addRow(rdbAuthPOP);
  btnPOPSettings = Named(new QPushButton(QStringLiteral("Specify POP Settings...")), "btnPOPSettings");
  authLayout->addRow(btnPOPSettings);
  form->addRow(auth);
  chkMultipleConnections = Named(
      new QCheckBox(QStringLiteral("Speed up sending with multiple simultaneous connections:")), "chkMultipleConnections");
  spnConnectionCount = Spin("spnConnectionCount", 1, kMaxConnections, 5);
  form->addRow(chkMultipleConnections, spnConnectionCount);
  chkPersistentConnections =
      Named(new QCheckBox(QStringLiteral("Minimize reconnections for faster delivery")), "chkPersistentConnections");
  form->addRow(chkPersistentConnections);
  auto* lnkFindSettings = Named(new QLabel(QStringLiteral("<a href=\"help\">How do I find my settings?</a>")),
                                "lnkFindSettings");
  connect(lnkFindSettings, &QLabel::linkActivated, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index64.htm")); });
  btnSendTestSMTP = Named(new QPushButton(QStringLiteral("Send Test Email...")), "btnSendTestSMTP");
  auto* row = new QHBoxLayout;
  row->addWidget(lnkFindSettings);
  row->addStretch();
  row->addWidget(btnSendTestSMTP);
  form->addRow(row);

  for (QRadioButton* r : {rdbAuthNone, rdbAuthLogon, rdbAuthPOP})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  connect(edtSMTPHost, &QLineEdit::textEdited, this, [this] { UpdateControls(); });
  connect(chkMultipleConnections, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(cmbSMTPEncryption, &QComboBox::activated, this, [this] { EncryptionChosen(); });
  connect(btnSendTestSMTP, &QPushButton::clicked, this, &TdlgSendingProfileEdit::SendTestClick);
  connect(btnPOPSettings, &QPushButton::clicked, this, [this] {
    const auto& edit = ProfileEditorServices().EditPopServerDetails;
    if (!edit) return;
    TPopSettings pop = fPopSettings;
    if (edit(this, pop)) fPopSettings = pop;
  });
  if (!ProfileEditorServices().EditPopServerDetails)
    btnPOPSettings->setToolTip(QStringLiteral("The POP server settings dialog is not available yet."));
  return page;
}

QWidget* TdlgSendingProfileEdit::BuildServerPage() {
  auto* page = Named(new QWidget, "tabServer");
  QFormLayout* form = TopForm(page);
  spnDeliveries = Spin("spnDeliveries", 1, kMaxConnections, 5);
  form->addRow(QStringLiteral("Number of simultaneous deliveries:"), spnDeliveries);
  auto* helo = Named(new QGroupBox(QStringLiteral("Identify Server As:")), "grpHeloName");
  auto* heloLayout = new QFormLayout(helo);
  // The announced name defaults to this machine's host name, never a login name.
  rdbHeloDefault = Named(new QRadioButton(QStringLiteral("This Computer's Host Name")), "rdbHeloDefault");
  rdbHeloCustom = Named(new QRadioButton(QStringLiteral("Custom Name:")), "rdbHeloCustom");
  edtHeloName = Named(new QLineEdit, "edtHeloName");
  rdbHeloDefault->setChecked(true);
  heloLayout->addRow(rdbHeloDefault);
  heloLayout->addRow(rdbHeloCustom, edtHeloName);
  form->addRow(helo);
  auto* retry = new QHBoxLayout;
  spnRetryCount = Spin("spnRetryCount", 0, kMaxRetries, 1);
  retry->addWidget(new QLabel(QStringLiteral("Retry each address")));
  retry->addWidget(spnRetryCount);
  retry->addWidget(new QLabel(QStringLiteral("time(s) if sending fails")));
  retry->addStretch();
  form->addRow(retry);
  auto* fallback = new QHBoxLayout;
  chkFinalAttempt = Named(new QCheckBox(QStringLiteral("On the final attempt send via")), "chkFinalAttempt");
  cmbFinalAttemptProfile = Named(new QComboBox, "cmbFinalAttemptProfile");
  btnFinalAttemptSettings = Named(new QPushButton(QStringLiteral("Settings...")), "btnFinalAttemptSettings");
  fallback->addWidget(chkFinalAttempt);
  fallback->addWidget(cmbFinalAttemptProfile, 1);
  fallback->addWidget(btnFinalAttemptSettings);
  form->addRow(fallback);
  chkProcessUndeliverable = Named(new QCheckBox(QStringLiteral("Update member's undeliverable count if sending fails")),
                                  "chkProcessUndeliverable");
  form->addRow(chkProcessUndeliverable);
  chkCustomDns = Named(new QCheckBox(QStringLiteral("Override the default DNS Server:")), "chkCustomDns");
  edtDnsServer = Named(new QLineEdit, "edtDnsServer");
  form->addRow(chkCustomDns, edtDnsServer);
  spnConnectTimeOut = Spin("spnConnectTimeOut", kMinTimeOut, kMaxTimeOut, 60);
  spnSendTimeOut = Spin("spnSendTimeOut", kMinTimeOut, kMaxTimeOut, 60);
  form->addRow(QStringLiteral("Give up connecting after:"), spnConnectTimeOut);
  form->addRow(QStringLiteral("Give up sending after:"), spnSendTimeOut);

  connect(edtHeloName, &QLineEdit::textEdited, this, [this](const QString& Text) {
    if (!Text.trimmed().isEmpty()) rdbHeloCustom->setChecked(true);
  });
  connect(edtDnsServer, &QLineEdit::textEdited, this, [this](const QString& Text) {
    if (!Text.trimmed().isEmpty()) chkCustomDns->setChecked(true);
  });
  connect(spnRetryCount, &QSpinBox::valueChanged, this, [this] { UpdateControls(); });
  connect(chkFinalAttempt, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(cmbFinalAttemptProfile, &QComboBox::activated, this, [this] {
    CheckNewSendingProfileInCombo(cmbFinalAttemptProfile);
    UpdateControls();
  });
  connect(btnFinalAttemptSettings, &QPushButton::clicked, this, [this] {
    const int id = GetSendingProfileIDInComboOrZero(cmbFinalAttemptProfile);
    if (id > 0 && SendingProfiles().EditProfile(id)) FillFinalAttemptCombo();
  });
  return page;
}

QWidget* TdlgSendingProfileEdit::BuildAmazonApiPage() {
  auto* page = Named(new QWidget, "tabAmazonApi");
  auto* layout = new QVBoxLayout(page);
  auto* old = Named(new QLabel(QStringLiteral("This is the older Amazon API. You should switch to Amazon SMTP  delivery")),
                    "lblOldAmazonApi");
  lnkSwitchToSmtp = Named(new QLabel(QStringLiteral("<a href=\"smtp\">Switch to Amazon SMTP</a>")), "lnkSwitchToSmtp");
  layout->addWidget(old);
  layout->addWidget(lnkSwitchToSmtp);
  fraAmazonSettings = Named(new TfraAmazonSettings(fAmazonLimits), "fraAmazonSettings");
  layout->addWidget(fraAmazonSettings);
  layout->addStretch();
  // "Verify Address..." asks for the reply address first when none is given.
  disconnect(fraAmazonSettings->btnVerifyAddress, &QPushButton::clicked, fraAmazonSettings, nullptr);
  connect(fraAmazonSettings->btnVerifyAddress, &QPushButton::clicked, this, [this] {
    if (GetSmtpAddressEmail(SenderAddress()).isEmpty()) {
      QString address;
      if (!AskEmailAddressForProfile(QStringLiteral("Specify your reply address:"), address) ||
          address.trimmed().isEmpty())
        return;
      edtEmailAddress->setText(address.trimmed());
    }
    fraAmazonSettings->SetSenderAddress(SenderAddress());
    fraAmazonSettings->btnVerifyAddressClick();
  });
  connect(lnkSwitchToSmtp, &QLabel::linkActivated, this, [this] {
    fSettings.UseApiForAmazonSending = false;
    SetActivePage(TProfilePage::AmazonSmtp);
  });
  return page;
}

QWidget* TdlgSendingProfileEdit::BuildAmazonSmtpPage() {
  auto* page = Named(new QWidget, "tabAmazonSMTP");
  QFormLayout* form = TopForm(page);
  edtAmazonSMTPUsername = Named(new QLineEdit, "edtAmazonSMTPUsername");
  edtAmazonSMTPPassword = PasswordField("edtAmazonSMTPPassword");
  edtAmazonSMTPHost = Named(new QLineEdit, "edtAmazonSMTPHost");
  edtAmazonSMTPPort = Spin("edtAmazonSMTPPort", 1, 65535, 587);
  spnAmazonSMTPTimeOut = Spin("spnAmazonSMTPTimeOut", kMinTimeOut, kMaxTimeOut, 60);
  cmbAmazonSMTPEncryption = EncryptionCombo("cmbAmazonSMTPEncryption");
  btnAmazonReset = Named(new QPushButton(QStringLiteral("Reset to Default")), "btnAmazonReset");
  edtConfigurationSet = Named(new QLineEdit, "edtConfigurationSet");
  edtMessageTags = Named(new QLineEdit, "edtMessageTags");
  const QString hint = QStringLiteral(
      "Letters and digits; %TASKID% stands for the sending task's ID. Tags take the form "
      "\"tagName1=tagValue1, tagName2=tagValue\".");
  edtConfigurationSet->setToolTip(hint);
  edtMessageTags->setToolTip(hint);
  form->addRow(QStringLiteral("SMTP Username:"), edtAmazonSMTPUsername);
  form->addRow(QStringLiteral("SMTP Password:"), edtAmazonSMTPPassword);
  form->addRow(QStringLiteral("SMTP Server:"), edtAmazonSMTPHost);
  form->addRow(QStringLiteral("Port:"), edtAmazonSMTPPort);
  form->addRow(QStringLiteral("Time Out:"), spnAmazonSMTPTimeOut);
  form->addRow(QStringLiteral("Encryption:"), cmbAmazonSMTPEncryption);
  form->addRow(btnAmazonReset);
  form->addRow(QStringLiteral("Configuration Set:"), edtConfigurationSet);
  form->addRow(QStringLiteral("Message Tags:"), edtMessageTags);
  connect(btnAmazonReset, &QPushButton::clicked, this, [this] {
    TAmazonSmtpPageValues v;
    ResetAmazonSmtpPage(v);
    edtAmazonSMTPHost->setText(v.Host);
    edtAmazonSMTPPort->setValue(v.Port);
    spnAmazonSMTPTimeOut->setValue(v.TimeOut);
    cmbAmazonSMTPEncryption->setCurrentIndex(EncryptionIndexOfSslMethod(v.SSLMethod));
  });
  return page;
}

void TdlgSendingProfileEdit::BuildCopyMenus() {
  fProfileMenu = new QMenu(this);
  fProfileMenu->setObjectName(QStringLiteral("pmnCopyProfile"));
  fProfileAccountMenu = new QMenu(this);
  fProfileAccountMenu->setObjectName(QStringLiteral("pmnCopyProfileOrAccount"));
  try {
    QStringList items;
    LoadProfilesFromIni(SendingProfiles().GetProfilesIniFilename(), &items, -1, nullptr, nullptr);
    for (const QString& item : items) {
      int id = 0, method = 0;
      QString name;
      if (!ParseSendingProfileComboItem(item, id, method, name)) continue;
      const QString text = QStringLiteral("Copy settings from: %1").arg(CutName(name));
      for (QMenu* menu : {fProfileMenu, fProfileAccountMenu}) {
        QAction* a = menu->addAction(text);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] {
          try {
            CopyFromProfile(id);
          } catch (const std::exception& e) {
            ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()), TMessageButtons::OK, this);
          }
        });
      }
    }
    QStringList accounts;
    if (GetListOfOutlookAccountNames(accounts) && !accounts.isEmpty()) {
      fFirstOutlookAccount = accounts.first();
      fProfileAccountMenu->addSeparator();
      for (const QString& account : accounts)
        connect(fProfileAccountMenu->addAction(QStringLiteral("Copy from Outlook account: %1").arg(account)),
                &QAction::triggered, this, [this, account] { CopyFromOutlookAccount(account); });
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QString::fromLatin1(kLogTag), QStringLiteral("Copy menus: ") + QString::fromUtf8(e.what()));
  }
}

void TdlgSendingProfileEdit::FillFinalAttemptCombo() {
  // A profile that itself uses the internal server cannot be the fallback.
  AddSendingProfilesToCombo(SendingProfiles(), cmbFinalAttemptProfile, true, pmInternalServer);
}

void TdlgSendingProfileEdit::FillSignatures(int ID) {
  QString text;
  FillSignatureList(cmbSignature, ID, true, &text);
  fSelectedSignature = GetSelectedSignatureIDInCombo(cmbSignature);
  memSignaturePreview->setPlainText(fSelectedSignature > 0 ? text : QString());
  UpdateControls();
}

void TdlgSendingProfileEdit::SignatureChosen() {
  if (cmbSignature->currentText() == QString::fromLatin1(kNewSignatureItem)) {
    // The previous selection comes back when the new signature is cancelled.
    int indexOrID = 0;
    for (int i = 0; i < cmbSignature->count(); ++i) {
      int id = 0;
      QString name;
      if (ParseSignatureComboItem(cmbSignature->itemData(i).toString(), id, name) && id == fSelectedSignature)
        indexOrID = i;
    }
    if (CheckNewSignatureInCombo(cmbSignature, indexOrID)) {
      FillSignatures(indexOrID);
      return;
    }
  }
  FillSignatures(GetSelectedSignatureIDInCombo(cmbSignature));
}

void TdlgSendingProfileEdit::EncryptionChosen() {
  if (!fShown) return;
  edtSMTPPort->setValue(
      PortAfterEncryptionChange(edtSMTPPort->value(), SslMethodOfEncryptionIndex(cmbSMTPEncryption->currentIndex())));
  UpdateControls();
}

void TdlgSendingProfileEdit::CopyFromOutlookAccount(const QString& Account) {
  TSmtpSettings s;
  GetOutlookAccountSmtpSettings(Account, true, s);
  DisplaySmtpPage(s);
  UpdateControls();
}

void TdlgSendingProfileEdit::CopyFromProfile(int ID) {
  TSendingProfile p;
  if (!SendingProfiles().LoadProfile(ID, p)) throw EError(QStringLiteral("Profile not found!"));
  DisplayProfile(p, false);
}

QMenu* TdlgSendingProfileEdit::ActiveCopyMenu() const {
  return ActivePage() == TProfilePage::Smtp ? fProfileAccountMenu : fProfileMenu;
}

void TdlgSendingProfileEdit::DisplaySmtpPage(const TSmtpSettings& S) {
  const TSmtpPageValues v = SmtpPageFromSettings(S);
  edtSMTPHost->setText(v.Host);
  edtSMTPPort->setValue(v.Port);
  spnSMTPTimeOut->setValue(std::clamp(v.TimeOut, kMinTimeOut, kMaxTimeOut));
  (v.Authentication == 1 ? rdbAuthLogon : v.Authentication == 2 ? rdbAuthPOP : rdbAuthNone)->setChecked(true);
  edtSMTPUsername->setText(v.Username);
  edtSMTPPassword->setText(v.Password);
  cmbSMTPEncryption->setCurrentIndex(EncryptionIndexOfSslMethod(v.SSLMethod));
  chkMultipleConnections->setChecked(v.MultipleConnections);
  spnConnectionCount->setValue(v.ConnectionCount);
  fPopSettings = v.AuthPOP;
}

void TdlgSendingProfileEdit::DisplayAmazonSmtpPage(const TSmtpSettings& S, bool UseDefaults) {
  edtAmazonSMTPHost->setText(S.Host.trimmed().isEmpty() ? GetAmazonSesSmtpHost() : S.Host);
  edtAmazonSMTPPort->setValue(S.Port > 0 ? S.Port : 587);
  spnAmazonSMTPTimeOut->setValue(std::clamp(S.TimeOut, kMinTimeOut, kMaxTimeOut));
  cmbAmazonSMTPEncryption->setCurrentIndex(EncryptionIndexOfSslMethod(S.SSLMethod));
  if (!UseDefaults) {
    edtAmazonSMTPUsername->setText(S.Username);
    edtAmazonSMTPPassword->setText(S.Password);
  }
  edtConfigurationSet->setText(fSettings.AmazonHeaderConfigurationSet);
  edtMessageTags->setText(fSettings.AmazonHeaderMessageTags);
}

void TdlgSendingProfileEdit::DisplayServerPage(const TInternalSMTPServerSettings& S) {
  spnDeliveries->setValue(S.ConnectionCount);
  if (S.HeloName.trimmed().isEmpty()) {
    rdbHeloDefault->setChecked(true);
    edtHeloName->setText(SuggestedHeloName(SendingProfiles().GetSenderAddress(kAutomatedRole)));
  } else {
    rdbHeloCustom->setChecked(true);
    edtHeloName->setText(S.HeloName);
  }
  spnRetryCount->setValue(S.MaxSendAttempts);
  chkFinalAttempt->setChecked(S.ProfileForLastSendAttempt > 0);
  if (S.ProfileForLastSendAttempt > 0) SetSelectedSendingProfileIDInCombo(cmbFinalAttemptProfile, S.ProfileForLastSendAttempt);
  chkProcessUndeliverable->setChecked(S.ProcessUndeliverable);
  chkCustomDns->setChecked(!S.DnsServer.trimmed().isEmpty());
  edtDnsServer->setText(S.DnsServer);
  spnConnectTimeOut->setValue(std::clamp(S.ConnectTimeOut, kMinTimeOut, kMaxTimeOut));
  spnSendTimeOut->setValue(std::clamp(S.SendTimeOut, kMinTimeOut, kMaxTimeOut));
}

void TdlgSendingProfileEdit::DisplayProfile(const TSendingProfile& Profile, bool Full) {
  fLoading = true;
  // The keys as typed so far, kept where the copied profile does not replace them.
  if (!Full) fraAmazonSettings->GetApiSettings(fAmazonApi);
  const TProfilePage page = ActivePage();
  if (Full) {
    fProfileID = Profile.ID;
    fDefaultName = Profile.IsDefaultName();
    edtProfileName->setText(Profile.GetName());
    fAmazonApi = Profile.AmazonApiSettings;
  }
  if (Full || page == TProfilePage::Details || edtEmailAddress->text().trimmed().isEmpty()) {
    edtEmailName->setText(Profile.SenderAddress.Name);
    edtEmailAddress->setText(GetSmtpAddressEmail(Profile.SenderAddress));
  }
  if (Full || page == TProfilePage::Details || fSelectedSignature <= 0) {
    chkCustomOutlookAddress->setChecked(Profile.Outlook_OverrideSenderAddress);
    const int index = Profile.Outlook_SendUsingAccount.isEmpty()
                          ? 0
                          : cmbOutlookSendingAccount->findText(Profile.Outlook_SendUsingAccount);
    AddToDebugLog(QString::fromLatin1(kLogTag), QStringLiteral("SendUsingAccount: ") + Profile.Outlook_SendUsingAccount);
    if (index < 0)
      AddToDebugLog(QString::fromLatin1(kLogTag), QStringLiteral("\"%1\" not found in \"%2\"")
                                                      .arg(Profile.Outlook_SendUsingAccount,
                                                           QStringLiteral("Outlook accounts")));
    cmbOutlookSendingAccount->setCurrentIndex(std::max(0, index));
    FillSignatures(Profile.Signature);
  }
  const bool amazonHost = IsAmazonSmtpHost(Profile.SmtpSettings.Host);
  if (Full || page == TProfilePage::Method || GetSelectedMethod() == pmNone) {
    const int shown = MethodShownForProfile(Profile.GetSendingMethod(), Profile.SmtpSettings.Host);
    if (shown == pmAmazonApi) fSettings.UseApiForAmazonSending = true;
    if (shown == pmAmazonSmtp) fSettings.UseApiForAmazonSending = false;
    SelectMethod(shown);
  }
  const bool onAmazonPage = amazonHost || Profile.SendingMethod == pmAmazonSmtp;
  if (!onAmazonPage && (Full || page == TProfilePage::Smtp || edtSMTPHost->text().trimmed().isEmpty()))
    DisplaySmtpPage(Profile.SmtpSettings);
  if (!Full && (page == TProfilePage::AmazonApi || fAmazonApi.AccessKeyId.isEmpty()))
    fAmazonApi = Profile.AmazonApiSettings;
  fraAmazonSettings->SetApiSettings(fAmazonApi);
  fraAmazonSettings->SetSenderAddress(SenderAddress());
  if (onAmazonPage &&
      (Full || page == TProfilePage::AmazonSmtp || edtAmazonSMTPUsername->text().trimmed().isEmpty()))
    DisplayAmazonSmtpPage(Profile.SmtpSettings, false);
  if (Full || page == TProfilePage::InternalServer) DisplayServerPage(Profile.InternalServerSettings);
  fLoading = false;
  UpdateControls();
}

TSmtpAddress TdlgSendingProfileEdit::SenderAddress() const {
  return MakeSmtpAddress(edtEmailAddress->text().trimmed(), edtEmailName->text().trimmed(), false);
}

void TdlgSendingProfileEdit::CollectProfile(TSendingProfile& Profile) {
  Profile = TSendingProfile();
  Profile.ID = fProfileID;
  Profile.ProfileName = StoredProfileName(fDefaultName, edtProfileName->text());
  Profile.SendingMethod = quint8(GetSelectedMethod());
  Profile.Signature = std::max(0, fSelectedSignature);
  const int account = cmbOutlookSendingAccount->currentIndex();
  const QString accountName =
      cmbOutlookSendingAccount->isEnabled() && account > 0 ? cmbOutlookSendingAccount->currentText() : QString();
  AddToDebugLog(QString::fromLatin1(kLogTag), QStringLiteral("OutlookSendingAccount.Index: %1").arg(account));
  Profile.SetOutlookSettings(chkCustomOutlookAddress->isChecked(), accountName);
  if (Profile.SendingMethod == pmAmazonSmtp) {
    TAmazonSmtpPageValues v;
    v.Host = edtAmazonSMTPHost->text();
    v.Username = edtAmazonSMTPUsername->text().trimmed();
    v.Password = edtAmazonSMTPPassword->text();
    v.Port = edtAmazonSMTPPort->value();
    v.TimeOut = spnAmazonSMTPTimeOut->value();
    v.SSLMethod = SslMethodOfEncryptionIndex(cmbAmazonSMTPEncryption->currentIndex());
    Profile.SmtpSettings = AmazonSmtpSettingsFromPage(v);
  } else {
    TSmtpPageValues v;
    v.Host = edtSMTPHost->text();
    v.Port = edtSMTPPort->value();
    v.TimeOut = spnSMTPTimeOut->value();
    v.Authentication = rdbAuthLogon->isChecked() ? 1 : rdbAuthPOP->isChecked() ? 2 : 0;
    v.Username = edtSMTPUsername->text().trimmed();
    v.Password = edtSMTPPassword->text();
    v.SSLMethod = SslMethodOfEncryptionIndex(cmbSMTPEncryption->currentIndex());
    v.MultipleConnections = chkMultipleConnections->isChecked();
    v.ConnectionCount = spnConnectionCount->value();
    v.AuthPOP = fPopSettings;
    Profile.SmtpSettings = SmtpSettingsFromPage(v);
  }
  TInternalSMTPServerSettings& s = Profile.InternalServerSettings;
  s.ConnectionCount = spnDeliveries->value();
  s.HeloName = HeloNameFromPage(rdbHeloCustom->isChecked(), edtHeloName->text());
  s.MaxSendAttempts = spnRetryCount->value();
  s.ProfileForLastSendAttempt =
      chkFinalAttempt->isChecked() ? GetSendingProfileIDInComboOrZero(cmbFinalAttemptProfile) : 0;
  s.ProcessUndeliverable = chkProcessUndeliverable->isChecked();
  s.DnsServer = chkCustomDns->isChecked() ? edtDnsServer->text().trimmed() : QString();
  s.ConnectTimeOut = spnConnectTimeOut->value();
  s.SendTimeOut = spnSendTimeOut->value();
  fraAmazonSettings->GetApiSettings(fAmazonApi);
  Profile.AmazonApiSettings = fAmazonApi;
  Profile.SenderAddress = SenderAddress();
}

TProfileEditorSettings TdlgSendingProfileEdit::Settings() const {
  TProfileEditorSettings s = fSettings;
  s.PersistentMultiSMTPSend = chkPersistentConnections->isChecked();
  s.AmazonMaxRecipPerSecond = fAmazonLimits.RecipientsPerSecond;
  s.AmazonMaxRecipientsPerDay = fAmazonLimits.RecipientsPerDay;
  if (GetSelectedMethod() == pmAmazonSmtp) {
    s.AmazonHeaderConfigurationSet = edtConfigurationSet->text().trimmed();
    s.AmazonHeaderMessageTags = edtMessageTags->text().trimmed();
  }
  return s;
}

int TdlgSendingProfileEdit::GetSelectedMethod() const {
  TMethodButtons b;
  b.MapiChecked = rdbMAPI->isChecked(), b.MapiEnabled = rdbMAPI->isEnabled();
  b.OutlookChecked = rdbOutlook->isChecked(), b.OutlookEnabled = rdbOutlook->isEnabled();
  b.OutlookPanelShown = !pnlOutlook->isHidden();
  b.SmtpChecked = rdbSMTP->isChecked(), b.SmtpEnabled = rdbSMTP->isEnabled();
  b.AmazonChecked = rdbAmazon->isChecked(), b.AmazonEnabled = rdbAmazon->isEnabled();
  b.InternalChecked = rdbInternalServer->isChecked(), b.InternalEnabled = rdbInternalServer->isEnabled();
  b.TestPanelVisible = !pnlTestSender->isHidden(), b.TestChecked = rdbTestSender->isChecked();
  return ::GetSelectedMethod(b, fSettings.UseApiForAmazonSending);
}

void TdlgSendingProfileEdit::SelectMethod(int Method) {
  switch (Method) {
    case pmOutlook: rdbOutlook->setChecked(true); break;
    case pmSmtp: rdbSMTP->setChecked(true); break;
    case pmInternalServer: rdbInternalServer->setChecked(true); break;
    case pmAmazonApi:
    case pmAmazonSmtp: rdbAmazon->setChecked(true); break;
    case pmTestSender:
      pnlTestSender->setVisible(true);
      rdbTestSender->setChecked(true);
      break;
    default: rdbMAPI->setChecked(true); break;
  }
}

TProfilePage TdlgSendingProfileEdit::ActivePage() const { return TProfilePage(pgcPages->currentIndex()); }

void TdlgSendingProfileEdit::SetActivePage(TProfilePage Page) {
  if (!fWizard) pgcPages->setTabVisible(int(Page), true);
  pgcPages->setCurrentIndex(int(Page));
  UpdateControls();
}

void TdlgSendingProfileEdit::UpdateControls() {
  if (fLoading) return;
  const int method = GetSelectedMethod();
  const TProfilePage page = ActivePage();
  for (int i = 0; i < kProfilePageCount; ++i)
    pgcPages->setTabVisible(i, fWizard ? i == int(page) : (PageTabShown(TProfilePage(i), method) || i == int(page)));
  lblHeading->setText(PageHeading(page, fWizard));
  grpOutlookOptions->setVisible(method == pmOutlook);
  const bool canTest = !(method == pmSmtp && edtSMTPHost->text().trimmed().isEmpty());
  btnSendTest->setEnabled(canTest);
  btnSendTestSMTP->setEnabled(canTest);
  btnPrevious->setEnabled(page != TProfilePage::Method);
  btnFinish->setVisible(fWizard && page == TProfilePage::Details);
  btnNext->setVisible(fWizard && page != TProfilePage::Details);

  chkFinalAttempt->setEnabled(spnRetryCount->value() > 0);
  const bool fallback = chkFinalAttempt->isEnabled() && chkFinalAttempt->isChecked();
  cmbFinalAttemptProfile->setEnabled(fallback);
  btnFinalAttemptSettings->setEnabled(fallback);

  const bool outlook = method == pmOutlook;
  const bool extended = UsesExtendedMapi();
  chkCustomOutlookAddress->setVisible(outlook);
  lblSpecifyAddress->setVisible(!outlook);
  chkCustomOutlookAddress->setEnabled(extended);
  const bool senderEditable = !outlook || (extended && chkCustomOutlookAddress->isChecked());
  edtEmailName->setEnabled(senderEditable);
  edtEmailAddress->setEnabled(senderEditable);
  if (extended) {
    lblAddressNote->setText(QStringLiteral("Note: Your custom address is not shown until your message is received"));
    lblAddressNote->setVisible(outlook && chkCustomOutlookAddress->isChecked());
    lblAddressNote->setEnabled(true);
  } else {
    lblAddressNote->setText(QStringLiteral("Note: Custom addresses are not supported with Outlook 64 bit"));
    lblAddressNote->setVisible(outlook);
    lblAddressNote->setEnabled(false);
  }
  lblAmazonVerifyNote->setVisible(method == pmAmazonSmtp);
  btnEditSignature->setEnabled(fSelectedSignature > 0);
  QMenu* menu = ActiveCopyMenu();
  btnCopySettings->setEnabled(menu && !menu->isEmpty());

  edtSMTPUsername->setEnabled(rdbAuthLogon->isChecked());
  edtSMTPPassword->setEnabled(rdbAuthLogon->isChecked());
  btnPOPSettings->setEnabled(rdbAuthPOP->isChecked() && bool(ProfileEditorServices().EditPopServerDetails));
  // Several connections work with any encryption: each keeps the profile's TLS.
  spnConnectionCount->setEnabled(chkMultipleConnections->isChecked());
  chkPersistentConnections->setEnabled(chkMultipleConnections->isChecked());

  if (fDefaultName) {
    // The shown name follows what the default name is made of.
    TSendingProfile p;
    p.SendingMethod = quint8(method);
    p.SenderAddress = SenderAddress();
    p.Outlook_OverrideSenderAddress = chkCustomOutlookAddress->isChecked();
    p.Outlook_SendUsingAccount = cmbOutlookSendingAccount->currentIndex() > 0 ? cmbOutlookSendingAccount->currentText()
                                                                              : QString();
    edtProfileName->setText(p.GetDefaultName());
  }
}

TProfileCheckInput TdlgSendingProfileEdit::CheckInput() const {
  TProfileCheckInput in;
  in.AddressFieldEnabled = edtEmailAddress->isEnabled();
  in.Address = SenderAddress();
  in.Method = GetSelectedMethod();
  in.SmtpHost = edtSMTPHost->text();
  in.AmazonSmtpHost = edtAmazonSMTPHost->text();
  in.AmazonSmtpUsername = edtAmazonSMTPUsername->text();
  in.AmazonSmtpPassword = edtAmazonSMTPPassword->text();
  in.FallbackChosen = chkFinalAttempt->isChecked();
  int id = 0, method = 0;
  QString name;
  if (ParseSendingProfileComboItem(cmbFinalAttemptProfile->currentData().toString(), id, method, name))
    in.FallbackMethod = method;
  in.CustomHeloChosen = rdbHeloCustom->isChecked();
  in.HeloName = edtHeloName->text();
  in.CheckAmazonApi = [this] { return fraAmazonSettings->ValidateApiSettings(true); };
  return in;
}

void TdlgSendingProfileEdit::Step(TProfileStep Direction) {
  const TProfilePage page = ActivePage();
  if (Direction == TProfileStep::Forward && !CheckProfilePage(page, CheckInput())) return;
  bool finished = false;
  const TProfilePage target = StepTarget(page, GetSelectedMethod(), Direction, finished);
  if (finished) {
    QDialog::accept();
    return;
  }
  SetActivePage(target);
}

void TdlgSendingProfileEdit::accept() {
  if (fWizard) {
    Step(TProfileStep::Forward);
    return;
  }
  TProfilePage failed = TProfilePage::Details;
  if (!CheckProfileForOK(CheckInput(), failed)) {
    SetActivePage(failed);
    return;
  }
  QDialog::accept();
}

void TdlgSendingProfileEdit::SendTestClick() {
  TSendingProfile profile;
  CollectProfile(profile);
  SendProfileTestEmail(this, profile);
}

void TdlgSendingProfileEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  try {
    if (edtSMTPHost->text().trimmed().isEmpty() && !fFirstOutlookAccount.isEmpty()) {
      TSmtpSettings s;
      GetOutlookAccountSmtpSettings(fFirstOutlookAccount, false, s);
      if (!s.Host.isEmpty()) DisplaySmtpPage(s);
    }
    if (fSettings.EnableTestSender) pnlTestSender->setVisible(true);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered displaying your SMTP settings: ") +
                        QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
  fShown = true;
  UpdateControls();
}
