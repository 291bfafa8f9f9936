#pragma once

#include <QDialog>

#include <functional>

#include "dialogs/setup/SetupWizardModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TLinkLabel;
class TRetrievalAccounts;
class TfraPOPSettings;

// "Setup Wizard": the e-mail software, the retrieval, the sending method,
// the SMTP server, the sender and the batching of recipients, one page at a
// time (TSetupWizardModel decides which pages apply and what Next asks).
class TdlgSetupWizard : public QDialog {
  Q_OBJECT
public:
  // Accounts gives the POP frame its list-wide time-out; ForumAddress is the
  // finish page's community link ('' hides it).
  TdlgSetupWizard(const TSetupWizardStart& Start, const TRetrievalAccounts& Accounts, const QString& ForumAddress,
                  QWidget* Parent = nullptr);
  ~TdlgSetupWizard() override;

  TSetupWizardModel& Model() { return fModel; }
  // Stores Finish's record; false keeps the wizard open.
  std::function<bool(const TSetupWizardResult&)> OnFinish;

  void reject() override;

  // The pages (their object names tsIntro ... tsFinish) and the controls.
  QStackedWidget* pgcWizard;
  QLabel* lblHeading;
  QRadioButton *rbSoftwareNone, *rbSoftwareOutlook, *rbSoftwareOther;
  QListWidget* lstEmailSoftware;
  QCheckBox* chkToolbar;
  QRadioButton *rbRetrieveNone, *rbRetrieveSoftware, *rbRetrievePop;
  QLabel* lblRetrieveSoftwareNote;
  QComboBox* cmbOutlookFolder;
  QPushButton *btnSelectFolder, *btnTestFolder;
  TLinkLabel* lnkOutlookRules;
  TfraPOPSettings* fraPOPSettings;
  QPushButton* btnTestAccount;
  QRadioButton *rbSendNone, *rbSendSoftware, *rbSendIsp, *rbSendInternal, *rbSendAmazon;
  QLabel* lblSendSoftwareNote;
  QLineEdit* edtSmtpServer;
  QSpinBox* spnSmtpPort;
  TLinkLabel* lnkSmtpSettings;
  TLinkLabel* lnkRetrieveFromAccount;
  QMenu* mnuAccounts;
  QLineEdit *edtName, *edtEmail;
  QRadioButton *rbSeparate, *rbHidden;
  QLineEdit* edtTo;
  QPushButton *btnSuggest, *btnSpecify;
  QPushButton* btnQuickStart;
  TLinkLabel* lnkCommunity;
  QPushButton *btnHelp, *btnPrevious, *btnNext, *btnFinish, *btnCancel;

private:
  void BuildPages(const QString& ForumAddress);
  void FillAccountMenu();
  void ReadControls();
  void WriteControls();
  void UpdateEnabled();
  void ShowPage();
  bool CheckPage();
  void btnNextClick();
  void btnPreviousClick();
  void btnFinishClick();
  void btnTestAccountClick();
  void btnSuggestClick();
  void btnSpecifyClick();
  void AccountPicked(const QString& Account);

  TSetupWizardModel fModel;
  bool fFilling = false;  // WriteControls is setting the controls
};
