#pragma once

#include <QString>

#include "incoming/RetrievalAccount.h"

// The pages of the retrieval-account wizard, in page order.
enum class TAccountWizardPage : int { Retrieval = 0, OLFolder = 1, OutlookDisposal = 2, POP = 3, SendingOptions = 4 };
// Why the account is made: list mail, members' messages, auto-responder rules.
enum class TAccountPurpose : int { Ordinary = 0, MemberSending = 1, AutoResponder = 2 };

// The configured e-mail software as the wizard sees it.
enum class TMailSoftware { None, Outlook, Other };
TMailSoftware MailSoftwareOf(int EmailSoftware);
// The configured e-mail software of the program.
TMailSoftware CurrentMailSoftware();

inline constexpr int kAccountWizardSteps = 3;

// What the wizard's pages hold when Finish is pressed.
struct TAccountWizardChoices {
  bool Pop = true;  // POP server rather than the e-mail software
  TOutlookFolder Folder;  // the folder checked
  TPopSettings PopSettings;
  int AfterAction = 1;
  TOutlookFolder AfterFolder;
  QString AfterForward;
  int UnknownAction = 0;
  TOutlookFolder UnknownFolder;
  QString UnknownForward;
  QString Name;  // the account name of the option page in use
};

// Page and step texts and the page order of the wizard.
class TRetrievalAccountWizard {
public:
  TRetrievalAccountWizard(TAccountPurpose Purpose, bool Editing, TMailSoftware Software);

  // Step 1 the source, 2 the folder or POP page, 3 the option pages.
  static int StepOf(TAccountWizardPage Page);
  // "Create Retrieval Account (Step 2 of 3)" or the edit form.
  QString Caption(TAccountWizardPage Page) const;
  QString Heading(TAccountWizardPage Page) const;
  // The question of the first page, by purpose.
  QString SourceQuestion() const;
  // The e-mail software choice's caption and note.
  QString MailClientChoiceCaption() const;
  QString MailClientChoiceNote() const;
  QString FolderQuestion() const;
  bool IsOutlook() const { return fSoftware == TMailSoftware::Outlook; }
  bool HasMailSoftware() const { return fSoftware != TMailSoftware::None; }

  TAccountWizardPage Next(TAccountWizardPage Page, bool Pop) const;
  TAccountWizardPage Previous(TAccountWizardPage Page, bool Pop) const;
  static bool IsLastPage(TAccountWizardPage Page);

  // The source choice an account opens with.
  bool OpensAsPop(const TRetrievalAccount& Account) const;
  // The page the wizard opens on for Account.
  TAccountWizardPage OpeningPage(const TRetrievalAccount& Account) const;
  // The account type of a choice: 2 POP, 1 Outlook, else 3.
  int ChosenAccountType(bool Pop) const;

  // The radio choice shown for a stored action: a value without its button
  // on the page (or a move without Outlook) falls back to "Delete it" after
  // processing and to the do-nothing choice for other messages; with the
  // Inbox as the folder checked, other messages are always ignored.
  int ShownAfterAction(int Stored, bool Pop) const;
  int ShownUnknownAction(int Stored, bool Pop, bool FolderIsInbox) const;

  // The Finish checks of the option page in use; questions through the
  // user-message routine. False keeps the wizard open.
  bool CheckFinish(const TAccountWizardChoices& Choices) const;
  // The account of the choices, keeping the ID (and enabled state) of Original.
  TRetrievalAccount Result(const TAccountWizardChoices& Choices, const TRetrievalAccount& Original) const;

private:
  TAccountPurpose fPurpose;
  bool fEditing;
  TMailSoftware fSoftware;
};
