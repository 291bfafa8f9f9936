#include "incoming/setup/RetrievalAccountWizard.h"

#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "incoming/setup/SetupQuestions.h"
#include "sending/SendingHooks.h"

namespace {
constexpr int kLeave = 0;
constexpr int kDelete = 1;
constexpr int kMove = 2;
constexpr int kForward = 3;
constexpr int kMarkRead = 4;
constexpr int kAddToErrors = 1;
}  // namespace

TMailSoftware MailSoftwareOf(int EmailSoftware) {
  if (EmailSoftware == 1) return TMailSoftware::Outlook;
  if (EmailSoftware >= 2 && EmailSoftware <= 5) return TMailSoftware::Other;
  return TMailSoftware::None;
}

TMailSoftware CurrentMailSoftware() { return MailSoftwareOf(GetEmailSoftware()); }

TRetrievalAccountWizard::TRetrievalAccountWizard(TAccountPurpose Purpose, bool Editing, TMailSoftware Software)
    : fPurpose(Purpose), fEditing(Editing), fSoftware(Software) {}

int TRetrievalAccountWizard::StepOf(TAccountWizardPage Page) {
  switch (Page) {
    case TAccountWizardPage::Retrieval: return 1;
    case TAccountWizardPage::OLFolder:
    case TAccountWizardPage::POP: return 2;
    case TAccountWizardPage::OutlookDisposal:
    case TAccountWizardPage::SendingOptions: return 3;
  }
  return 1;
}

QString TRetrievalAccountWizard::Caption(TAccountWizardPage Page) const {
  const QString format = fEditing ? QStringLiteral("Edit Retrieval Account (Step %1 of %2)")
                                  : QStringLiteral("Create Retrieval Account (Step %1 of %2)");
  return format.arg(StepOf(Page)).arg(kAccountWizardSteps);
}

QString TRetrievalAccountWizard::Heading(TAccountWizardPage Page) const {
  switch (Page) {
    case TAccountWizardPage::Retrieval:
      return fEditing ? QStringLiteral("Edit Retrieval Account") : QStringLiteral("Create Retrieval Account");
    case TAccountWizardPage::OLFolder:
      return IsOutlook() ? QStringLiteral("Outlook Retrieval Folder") : QStringLiteral("Email Software Retrieval Folder");
    case TAccountWizardPage::POP: return QStringLiteral("POP Server Settings");
    case TAccountWizardPage::OutlookDisposal:
    case TAccountWizardPage::SendingOptions: return QStringLiteral("Message Processing Options");
  }
  return QString();
}

QString TRetrievalAccountWizard::SourceQuestion() const {
  switch (fPurpose) {
    case TAccountPurpose::MemberSending:
      return QStringLiteral("Where should Quorvant retrieve members' messages for forwarding to your mailing list?");
    case TAccountPurpose::AutoResponder:
      return QStringLiteral("Where should Quorvant check for messages that match your auto-responding rules?");
    case TAccountPurpose::Ordinary: break;
  }
  return QStringLiteral("Where should Quorvant retrieve mailing list messages such as Subscribe or Unsubscribe requests "
                        "and undeliverable messages?");
}

QString TRetrievalAccountWizard::MailClientChoiceCaption() const {
  return IsOutlook() ? QStringLiteral("From Microsoft Outlook") : QStringLiteral("From my E-mail Software");
}

QString TRetrievalAccountWizard::MailClientChoiceNote() const {
  return IsOutlook() ? QStringLiteral("Quorvant will automatically process relevant messages in an Outlook message folder")
                     : QStringLiteral("Quorvant will automatically process relevant messages in your Inbox");
}

QString TRetrievalAccountWizard::FolderQuestion() const {
  return IsOutlook() ? QStringLiteral("Which Outlook folder should be checked for mailing list messages:")
                     : QStringLiteral("Which Email folder should be checked for mailing list messages:");
}

TAccountWizardPage TRetrievalAccountWizard::Next(TAccountWizardPage Page, bool Pop) const {
  switch (Page) {
    case TAccountWizardPage::Retrieval: return Pop ? TAccountWizardPage::POP : TAccountWizardPage::OLFolder;
    case TAccountWizardPage::OLFolder: return TAccountWizardPage::OutlookDisposal;
    case TAccountWizardPage::POP: return TAccountWizardPage::SendingOptions;
    default: return Page;
  }
}

TAccountWizardPage TRetrievalAccountWizard::Previous(TAccountWizardPage Page, bool Pop) const {
  switch (Page) {
    case TAccountWizardPage::OLFolder:
    case TAccountWizardPage::POP: return TAccountWizardPage::Retrieval;
    case TAccountWizardPage::OutlookDisposal: return TAccountWizardPage::OLFolder;
    case TAccountWizardPage::SendingOptions: return TAccountWizardPage::POP;
    case TAccountWizardPage::Retrieval: break;
  }
  (void)Pop;
  return TAccountWizardPage::Retrieval;
}

bool TRetrievalAccountWizard::IsLastPage(TAccountWizardPage Page) { return StepOf(Page) == kAccountWizardSteps; }

bool TRetrievalAccountWizard::OpensAsPop(const TRetrievalAccount& Account) const {
  return !HasMailSoftware() || Account.GetAccountType() == kPopAccount;
}

TAccountWizardPage TRetrievalAccountWizard::OpeningPage(const TRetrievalAccount& Account) const {
  if (!fEditing) return TAccountWizardPage::Retrieval;
  const bool pop = OpensAsPop(Account);
  if (pop) return Account.Pop.Host.isEmpty() ? TAccountWizardPage::Retrieval : TAccountWizardPage::POP;
  return Account.OutlookFolder.IsEmpty() ? TAccountWizardPage::Retrieval : TAccountWizardPage::OLFolder;
}

int TRetrievalAccountWizard::ChosenAccountType(bool Pop) const {
  if (Pop) return kPopAccount;
  return IsOutlook() ? kOutlookAccount : kEmailSoftwareAccount;
}

int TRetrievalAccountWizard::ShownAfterAction(int Stored, bool Pop) const {
  if (Pop) return Stored == kForward ? kForward : kDelete;
  if (Stored == kMarkRead || (Stored == kMove && IsOutlook())) return Stored;
  return kDelete;
}

int TRetrievalAccountWizard::ShownUnknownAction(int Stored, bool Pop, bool FolderIsInbox) const {
  if (Pop) return (Stored == kAddToErrors || Stored == kForward) ? Stored : kLeave;
  if (FolderIsInbox) return kLeave;
  if (Stored == kAddToErrors || (Stored == kMove && IsOutlook())) return Stored;
  return kLeave;
}

bool TRetrievalAccountWizard::CheckFinish(const TAccountWizardChoices& Choices) const {
  if (Choices.Pop) {
    const QString after = Choices.AfterForward.trimmed();
    const QString unknown = Choices.UnknownForward.trimmed();
    if (Choices.AfterAction == kForward && after.isEmpty())
      return RefuseWith(QStringLiteral("You have not specified an address for forwarding of your messages after processing"));
    if (Choices.UnknownAction == kForward && unknown.isEmpty())
      return RefuseWith(QStringLiteral("You have not specified an address for forwarding of non-mailing list messages"));
    if (Choices.AfterAction == kForward && !IsEmailLike(after) &&
        !UserConfirms(QStringLiteral("The forwarding address that you specified, %1, does not appear to be valid. Are you "
                                  "sure you want to continue?")
                       .arg(after)))
      return false;
    if (Choices.UnknownAction == kForward && !IsEmailLike(unknown) &&
        !UserConfirms(QStringLiteral("The non-mailing list message forwarding address that you specified, %1, does not "
                                  "appear to be valid. Are you sure you want to continue?")
                       .arg(unknown)))
      return false;
    return true;
  }
  if (!IsOutlook()) return true;
  if (Choices.AfterAction == kMove) {
    if (Choices.AfterFolder.IsEmpty())
      return RefuseWith(QStringLiteral("You have not specified a destination folder for your mailing list messages"));
    if (TOutlookFolder::SameAs(Choices.AfterFolder, Choices.Folder))
      return RefuseWith(QStringLiteral("You have specified the same source and destination folder for mailing list message "
                                    "checking!"));
  }
  if (Choices.UnknownAction == kMove) {
    if (Choices.UnknownFolder.IsEmpty())
      return RefuseWith(QStringLiteral("You have not specified a destination folder for your non-mailing list messages"));
    if (TOutlookFolder::SameAs(Choices.UnknownFolder, Choices.Folder))
      return RefuseWith(QStringLiteral("You have specified the same source and destination folder for non-mailing list "
                                    "messages!"));
  }
  return true;
}

TRetrievalAccount TRetrievalAccountWizard::Result(const TAccountWizardChoices& Choices,
                                                  const TRetrievalAccount& Original) const {
  TRetrievalAccount account;
  account.Clear();
  account.ID = Original.ID;
  account.Enabled = Original.Enabled;
  account.AccountType = ChosenAccountType(Choices.Pop);
  account.OutlookFolder = Choices.Folder;
  account.Pop = Choices.PopSettings;
  account.Pop.Host = account.Pop.Host.trimmed();
  account.AfterProcessingAction = Choices.AfterAction;
  account.AfterProcessingFolder = Choices.AfterFolder;
  account.AfterProcessingForwardEmail = Choices.AfterForward.trimmed();
  account.UnknownMessageAction = Choices.UnknownAction;
  account.UnknownMessageMoveFolder = Choices.UnknownFolder;
  account.UnknownMessageForwardEmail = Choices.UnknownForward.trimmed();
  account.SetName(Choices.Name.trimmed());
  if (account.ID != Original.ID) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Account ID mismatch.  Fixing..."));
    account.ID = Original.ID;
  }
  return account;
}
