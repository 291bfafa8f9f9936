#pragma once

#include <QDialog>

#include "gui/incoming/WizardFrame.h"

#include "incoming/RetrievalAccounts.h"
#include "incoming/setup/RetrievalAccountWizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfraPOPSettings;
class TLinkLabel;

// "Edit Retrieval Account": the wizard that makes or edits one retrieval
// account (source, folder or POP server, what becomes of the messages).
class TdlgRetrievalAccountEdit : public QDialog, public TWizardFrame {
  Q_OBJECT
public:
  TdlgRetrievalAccountEdit(TAccountPurpose Purpose, bool Editing, const TRetrievalAccount& Account,
                           TRetrievalAccounts& Accounts, TMailSoftware Software, QWidget* Parent = nullptr);

  TAccountWizardPage Page() const;
  void ShowPage(TAccountWizardPage Page);
  void btnNextClick();
  void btnPreviousClick();
  void btnFinishClick();
  void btnTestPOPClick();
  // The account as the pages stand.
  TRetrievalAccount Account() const;
  TAccountWizardChoices Choices() const;

  QWidget* tabRetrieval;
  QLabel* lblSourceQuestion;
  QRadioButton* rdbremPOP;
  QRadioButton* rdbremOLEorMAPI;
  QLabel* lblOLEorMAPINote;
  QWidget* tabOLFolder;
  QLabel* lblFolderQuestion;
  QComboBox* cmbOLFolder;
  QPushButton* btnOLFolderSelect;
  QPushButton* btnTestFolder;
  QCheckBox* chkOutlookShowErrors;
  QLabel* lblOutlookAdvice;
  TLinkLabel* lnkOutlookRules;
  QWidget* tabOutlookDisposal;
  QLineEdit* edtOutlookAccountName;
  QRadioButton* rdbOutlookAPAMarkAsRead;
  QRadioButton* rdbOutlookAPADelete;
  QRadioButton* rdbOutlookAPAMoveToFolder;
  QComboBox* cmbOutlookAPAFolder;
  QPushButton* btnOutlookAPASelect;
  QRadioButton* rdbOutlookUMADoNothing;
  QRadioButton* rdbOutlookUMAAddToErrors;
  QRadioButton* rdbOutlookUMAMoveToFolder;
  QComboBox* cmbOutlookUMAFolder;
  QPushButton* btnOutlookUMASelect;
  QWidget* tabPOP;
  TfraPOPSettings* POPSettings;
  QPushButton* btnTestPOP;
  QWidget* tabSendingOptions;
  QLineEdit* edtPOPAccountName;
  QRadioButton* rdbPopAPADelete;
  QRadioButton* rdbPopAPAForward;
  QLineEdit* edtPopAPAForward;
  QPushButton* btnPopAPASpecify;
  QCheckBox* chkPOPDontForwardBounces;
  QRadioButton* rdbPopUMADoNothing;
  QRadioButton* rdbPopUMAAddToErrors;
  QRadioButton* rdbPopUMAForward;
  QLineEdit* edtPopUMAForward;
  QPushButton* btnPopUMASpecify;

private:
  void BuildSourcePage();
  void BuildFolderPage();
  void BuildFolderOptionsPage();
  void BuildPopPage();
  void BuildPopOptionsPage();
  void Fill(const TRetrievalAccount& Account);
  void UpdateEnabled();
  bool LeavePage(TAccountWizardPage Page);
  bool DuplicateCheck();
  void ArriveAtOptions();
  void SelectFolder(QComboBox* Combo, const QString& Heading);
  void SpecifyAddresses(QLineEdit* Edit, const QString& Heading);
  bool UsesPop() const;

  TRetrievalAccountWizard fWizard;
  TRetrievalAccount fOriginal;
  TRetrievalAccounts& fAccounts;
  QButtonGroup* fOutlookAfter;
  QButtonGroup* fOutlookUnknown;
  QButtonGroup* fPopAfter;
  QButtonGroup* fPopUnknown;
};

// Makes a new account (from a cleared one) in the wizard; True on OK.
bool CreateRetrievalAccount(TAccountPurpose Purpose, TRetrievalAccount& Account, QWidget* Owner = nullptr);
// Runs the wizard on a copy of Account; on OK Account is replaced and True.
bool EditRetrievalAccount(TAccountPurpose Purpose, TRetrievalAccount& Account, bool Editing, QWidget* Owner = nullptr);
