#pragma once

#include <QDialog>

#include "gui/incoming/WizardFrame.h"

#include "incoming/setup/AutoResponderRuleEditing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdmML;
class TRetrievalAccounts;
class TXjvCheckTreeViewComboBox;

// The pages of the rule wizard.
enum class TRuleWizardPage : int { Source = 0, Rules = 1, Other = 2 };

// "Auto-Responder Rule": the wizard of one auto-responder rule (where its
// messages are read, when it answers, with what and what else it does).
class TdlgAutoResponderEdit : public QDialog, public TWizardFrame {
  Q_OBJECT
public:
  TdlgAutoResponderEdit(TdmML* DM, TRetrievalAccounts& Accounts, const TAutoResponderRule& Rule,
                        QWidget* Parent = nullptr);

  TRuleWizardPage Page() const;
  void ShowPage(TRuleWizardPage Page);
  void btnNextClick();
  void btnPreviousClick();
  void btnFinishClick();
  void btnAccountClick();
  void btnDelayedMessagesClick();
  TAutoResponderForm Form() const;
  // The rule of the pages (after Finish: the one to save).
  TAutoResponderRule Rule() const { return AutoResponderRuleOf(Form()); }

  QWidget* tabSource;
  QComboBox* cmbAccount;
  QLineEdit* edtAccount;
  QPushButton* btnAccount;
  QRadioButton* rdbStandardEmail;
  QRadioButton* rdbWebFormEmail;
  QComboBox* cmbWebFormFormat;
  QPushButton* btnWebFormFormat;
  QWidget* tabRules;
  QCheckBox* chkAddress;
  QLineEdit* edtAddress;
  QCheckBox* chkSubjectText;
  QLineEdit* edtSubjectText;
  QCheckBox* chkBodyText;
  QLineEdit* edtBodyText;
  QCheckBox* chkExistInGroup;
  TXjvCheckTreeViewComboBox* cmbExistInGroup;
  QCheckBox* chkNotExistInGroup;
  TXjvCheckTreeViewComboBox* cmbNotExistInGroup;
  QCheckBox* chkMessageFromAccount;
  QComboBox* cmbMessageFromAccount;
  QWidget* tabOther;
  QLineEdit* edtRuleName;
  QLineEdit* edtMessageFile;
  QPushButton* btnEditMessage;
  QPushButton* btnDelayedMessages;
  QCheckBox* chkAddUserToGroup;
  TXjvCheckTreeViewComboBox* cmbGroup;
  QCheckBox* chkCustomReplyAddress;
  QComboBox* cmbCustomReplyAddress;
  QCheckBox* chkCcAddress;
  QComboBox* cmbCcAddress;

private:
  void BuildSourcePage();
  void BuildRulesPage();
  void BuildOtherPage();
  void Fill(const TAutoResponderRule& Rule);
  void UpdateEnabled();
  void ShowAccount();
  bool LeavePage(TRuleWizardPage Page);
  bool CheckGroups(QCheckBox* Box, TXjvCheckTreeViewComboBox* Combo);

  TdmML* fDM;
  TRetrievalAccounts& fAccounts;
  TRetrievalAccount fOwnAccount;  // the rule's own account
  QString fAutomatedSender;       // the automated profile's sender, shown when no reply address is set
};

// Opens the wizard on the rule of Section in the rules file: a new rule,
// a clone of SourceSection, or (IsNew false) the stored rule; on OK the
// rule is saved into Section. True when saved.
bool EditAutoResponderRule(QWidget* Owner, const QString& Section, const QString& SourceSection, bool IsNew);
