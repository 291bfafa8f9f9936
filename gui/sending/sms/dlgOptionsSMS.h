#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "foundation/DateRoutines.h"
#include "sending/sms/SmsHostSettings.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class TdmMailSend;
namespace Ui {
class TdlgOptionsSMS;
}

// "SMS Sending Options": the start of an SMS task ("Sending Options") and
// the gateway settings ("SMS Sending Host"), each group shown or not. OK
// refuses settings the gateway cannot take; the caller stores them.
class TdlgOptionsSMS : public QDialog {
  Q_OBJECT
public:
  TdlgOptionsSMS(bool ShowHostSettings, bool ShowStart, QWidget* Owner = nullptr);
  ~TdlgOptionsSMS() override;

  // The gateway group from Settings (the prefix list is loaded here).
  void LoadSettings(const TSmsHostSettings& Settings);
  // Settings with the gateway group's values: URL, parameters (without
  // trailing empty lines), reply number, prefix entry, plus flag and
  // recipients a post; the rest as loaded.
  TSmsHostSettings DialogSettings() const;
  // The start group from a NextSend value, and back.
  void SetStart(TDateTime Value);
  TDateTime Start() const;

  // The OK checks of the gateway group; the refusal is shown. True when
  // the group is hidden or passes.
  bool CheckSettings();
  // Shows a host file's URL, parameters, plus flag and recipients a post;
  // then offers its sign-up page (http or https only).
  void LoadHostFile(const QString& FileName);
  // "Send Test SMS...": after the checks, the dialog's settings are the
  // program's for the test only.
  void SendTestClick();
  // The sending module of the test (default: the editor's).
  std::function<TdmMailSend*()> MailSend;

  void accept() override;

  // Components.
  QGroupBox* grpSendingOptions;
  QRadioButton* rdbImmediately;
  QRadioButton* rdbStartOn;
  QDateEdit* dtpStartDate;
  QTimeEdit* dtpStartTime;
  QRadioButton* rdbOutbox;
  QGroupBox* grpHost;
  QLineEdit* edtPostURL;
  QPlainTextEdit* memPostParameters;
  QLabel* lblParametersNote;
  QComboBox* cmbCountryPrefix;
  QCheckBox* chkRecipientsPerPost;
  QSpinBox* spnRecipientsPerPost;
  QLineEdit* edtSender;
  QCheckBox* chkIncludePlusPrefix;
  QLabel* lnkRecommendedGateway;
  QLabel* lnkSmsGuide;
  QPushButton* btnLoadSettings;
  QPushButton* btnSendTest;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

private:
  void BuildForm(bool ShowHostSettings, bool ShowStart);
  void LoadPrefixList();
  void UpdateSenderEnabled();
  void LoadSettingsClick();
  QStringList Parameters() const;

  std::unique_ptr<Ui::TdlgOptionsSMS> ui;  // the form's layout (dlgOptionsSMS.ui)
  TSmsHostSettings fLoaded;
  bool fPrefixesLoaded = false;
};
