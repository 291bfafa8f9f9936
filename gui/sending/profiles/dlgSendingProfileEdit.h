#pragma once

#include <QDialog>

#include "foundation/ServerSettings.h"
#include "gui/sending/profiles/SendingProfileEditorServices.h"
#include "sending/SendingProfile.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfileEditRules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TfraAmazonSettings;

// "Create Sending Profile" (wizard mode: the pages reached by Previous,
// Next and Finish) and "Edit Sending Profile" (dialog mode: the pages as
// tabs, OK and Cancel) over one sending profile. The dialog changes only
// its own copy; CollectProfile gives the result.
class TdlgSendingProfileEdit : public QDialog {
  Q_OBJECT
public:
  TdlgSendingProfileEdit(bool Wizard, const TProfileEditorSettings& Settings, QWidget* Owner = nullptr);
  ~TdlgSendingProfileEdit() override;

  // Shows Profile; with Full = False (the copy menus) each part only where
  // its page is active or the part is still empty.
  void DisplayProfile(const TSendingProfile& Profile, bool Full);
  // The record of the controls.
  void CollectProfile(TSendingProfile& Profile);
  int GetSelectedMethod() const;
  void SelectMethod(int Method);
  void UpdateControls();

  TProfilePage ActivePage() const;
  void SetActivePage(TProfilePage Page);
  // Previous, Next and Finish: checks the page going forward, then moves.
  void Step(TProfileStep Direction);
  // "Send Test Email...": the dialog collected into a temporary record.
  void SendTestClick();
  // The copy menu item of the profile with ID; raises EError "Profile not
  // found!" when it cannot be read.
  void CopyFromProfile(int ID);
  // The copy menu in use on the active page.
  QMenu* ActiveCopyMenu() const;
  // The settings as the dialog leaves them (stored by the caller on OK).
  TProfileEditorSettings Settings() const;
  bool DefaultNameFlag() const { return fDefaultName; }
  // The kept POP settings of authentication 2.
  TPopSettings PopSettings() const { return fPopSettings; }
  void SetPopSettings(const TPopSettings& Settings) { fPopSettings = Settings; }

  void accept() override;

  // Components.
  QLabel* lblHeading;
  QTabWidget* pgcPages;
  QPushButton* btnPrevious;
  QPushButton* btnNext;
  QPushButton* btnFinish;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QPushButton* btnSendTest;
  QPushButton* btnCopySettings;
  // Details.
  QLineEdit* edtProfileName;
  QLabel* lblSpecifyAddress;
  QCheckBox* chkCustomOutlookAddress;
  QLineEdit* edtEmailName;
  QLineEdit* edtEmailAddress;
  QLabel* lblAddressNote;
  QLabel* lblAmazonVerifyNote;
  QComboBox* cmbSignature;
  QPushButton* btnEditSignature;
  QPushButton* btnEditAllSignatures;
  QPlainTextEdit* memSignaturePreview;
  QGroupBox* grpOutlookOptions;
  QComboBox* cmbOutlookSendingAccount;
  QPushButton* btnOutlookOptions;
  // Sending Method.
  QLabel* lblHowToSend;
  QWidget* pnlMAPI;
  QWidget* pnlOutlook;
  QWidget* pnlTestSender;
  QRadioButton* rdbMAPI;
  QRadioButton* rdbOutlook;
  QRadioButton* rdbSMTP;
  QRadioButton* rdbAmazon;
  QRadioButton* rdbInternalServer;
  QRadioButton* rdbTestSender;
  // SMTP Settings.
  QLineEdit* edtSMTPHost;
  QSpinBox* edtSMTPPort;
  QSpinBox* spnSMTPTimeOut;
  QRadioButton* rdbAuthNone;
  QRadioButton* rdbAuthLogon;
  QRadioButton* rdbAuthPOP;
  QLineEdit* edtSMTPUsername;
  QLabel* lblSMTPPassword;
  QLineEdit* edtSMTPPassword;
  QPushButton* btnPOPSettings;
  QComboBox* cmbSMTPEncryption;
  QCheckBox* chkMultipleConnections;
  QSpinBox* spnConnectionCount;
  QCheckBox* chkPersistentConnections;
  QPushButton* btnSendTestSMTP;
  // Server Settings.
  QSpinBox* spnDeliveries;
  QRadioButton* rdbHeloDefault;
  QRadioButton* rdbHeloCustom;
  QLineEdit* edtHeloName;
  QSpinBox* spnRetryCount;
  QCheckBox* chkFinalAttempt;
  QComboBox* cmbFinalAttemptProfile;
  QPushButton* btnFinalAttemptSettings;
  QCheckBox* chkProcessUndeliverable;
  QCheckBox* chkCustomDns;
  QLineEdit* edtDnsServer;
  QSpinBox* spnConnectTimeOut;
  QSpinBox* spnSendTimeOut;
  // Amazon Settings (query interface): keys, verified address and limits.
  TfraAmazonSettings* fraAmazonSettings;
  QLabel* lnkSwitchToSmtp;
  // Amazon Settings (SMTP).
  QLineEdit* edtAmazonSMTPUsername;
  QLineEdit* edtAmazonSMTPPassword;
  QLineEdit* edtAmazonSMTPHost;
  QSpinBox* edtAmazonSMTPPort;
  QSpinBox* spnAmazonSMTPTimeOut;
  QComboBox* cmbAmazonSMTPEncryption;
  QPushButton* btnAmazonReset;
  QLineEdit* edtConfigurationSet;
  QLineEdit* edtMessageTags;

private:
  QWidget* BuildDetailsPage();
  QWidget* BuildMethodPage();
  QWidget* BuildSmtpPage();
  QWidget* BuildServerPage();
  QWidget* BuildAmazonApiPage();
  QWidget* BuildAmazonSmtpPage();
  void BuildCopyMenus();
  void FillFinalAttemptCombo();
  void FillSignatures(int ID);
  void SignatureChosen();
  void EncryptionChosen();
  void CopyFromOutlookAccount(const QString& Account);
  void DisplaySmtpPage(const TSmtpSettings& S);
  void DisplayAmazonSmtpPage(const TSmtpSettings& S, bool UseDefaults);
  void DisplayServerPage(const TInternalSMTPServerSettings& S);
  TProfileCheckInput CheckInput() const;
  TSmtpAddress SenderAddress() const;
  void showEvent(QShowEvent* Event) override;

  bool fWizard;
  TProfileEditorSettings fSettings;
  int fProfileID = 0;
  bool fDefaultName = false;
  bool fLoading = false;     // set while controls are filled by the dialog
  bool fShown = false;       // port switching acts only after the first show
  int fSelectedSignature = 0;
  TPopSettings fPopSettings;
  TAmazonApiSettings fAmazonApi;  // the frame's keys as last shown or collected
  TAmazonLimits fAmazonLimits;    // the program-wide limits the frame edits
  QString fFirstOutlookAccount;
  QButtonGroup* fMethods;
  QMenu* fProfileMenu;        // profiles only
  QMenu* fProfileAccountMenu; // profiles and mail-client accounts (SMTP page)
};
