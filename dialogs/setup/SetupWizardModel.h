#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccount.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfileEditRules.h"

// The setup wizard's pages, in order.
enum class TSetupWizardPage {
  Intro,
  EmailSoftware,
  Retrieval,
  OutlookFolder,
  PopServer,
  Sending,
  SmtpServer,
  SendingOptions,
  Finish,
};
constexpr int kSetupWizardPageCount = 9;

// The e-mail software codes the wizard names (those of the EmailSoftware setting).
constexpr int kSoftwareNone = 0;
constexpr int kSoftwareOutlook = 1;
constexpr int kSoftwareNotChosen = 6;

// Retrieval choices: the account kinds, 0 fetching nothing.
constexpr int kRetrievalNone = 0;

// Sending choices: the profile's method codes (TProfileMethod).

// The radio buttons of the pages.
enum class TSoftwareButton { None, Outlook, Other };
enum class TRetrievalButton { None, EmailSoftware, Pop };
enum class TSendingButton { None, EmailSoftware, IspSmtp, InternalSmtp, Amazon };

// What the wizard opens with.
struct TSetupWizardStart {
  bool FirstRun = false;
  int EmailSoftwareSetting = kSoftwareNotChosen;
  int DetectedSoftware = kSoftwareNone;  // used while the setting is 6
  QStringList OtherSoftwareCodes;        // the other-software list's codes, in order
  TRetrievalAccount Account;             // the first enabled account, or a cleared one
  TSendingProfile Profile;               // the wizard's profile
  bool ToolbarRegistered = false;
  int MessageRecipientCount = 49;
  TSmtpAddress DefaultToAddress;
  bool UseApiForAmazonSending = false;
  // The program's address check (with the name); none: every address passes.
  std::function<bool(const TSmtpAddress&)> CheckEmailAddress;
};

// What Finish stores, applied by ApplySetupWizardResult.
struct TSetupWizardResult {
  TRetrievalAccount Account;
  bool StoreAccount = false;           // the retrieval choice is not 0
  bool SetErrorListGroupActions = false;  // a first run with POP retrieval
  TSendingProfile Profile;
  int EmailSoftware = kSoftwareNotChosen;
  bool EmailSoftwareChanged = false;
  bool Toolbar = false;  // applied only when the software is Outlook
  int MessageRecipientCount = 1;
  TSmtpAddress DefaultToAddress;
};

// The wizard without widgets: its choices and fields, which pages apply,
// the step caption, the checks of Next as questions, and Finish as a record.
class TSetupWizardModel {
public:
  explicit TSetupWizardModel(const TSetupWizardStart& Start);

  // Pages.
  TSetupWizardPage Page() const { return fPage; }
  bool Applies(TSetupWizardPage Page) const;
  // The next / previous page that applies; Page itself when there is none.
  TSetupWizardPage NextPage() const;
  TSetupWizardPage PreviousPage() const;
  // Moves on, after LeaveEmailSoftwarePage on that page; the checks are the caller's.
  void MoveNext();
  void MovePrevious();
  QString Caption() const;
  static QString Heading(TSetupWizardPage Page);
  bool PreviousEnabled() const;
  bool IsFinishPage() const { return fPage == TSetupWizardPage::Finish; }

  // Choices.
  TSoftwareButton SoftwareButton = TSoftwareButton::None;
  // The other-software item's code; -1 when no item is chosen.
  int OtherSoftware = -1;
  TRetrievalButton RetrievalButton = TRetrievalButton::None;
  TSendingButton SendingButton = TSendingButton::None;
  int GetEmailSoftwareChoice() const;
  int GetRetrievalChoice() const;
  int GetSendingChoice() const;

  // Fields.
  bool Toolbar = false;
  TOutlookFolder Folder;  // empty: keep the account's folder
  TPopSettings Pop;
  QString SmtpServer;
  int SmtpPort = 25;
  QString ReplyName, ReplyEmail;
  bool SeparateMessages = true;
  QString ToText;  // the "To" field in display form

  // Control states and captions that follow from the choices.
  bool ToolbarEnabled() const { return SoftwareButton == TSoftwareButton::Outlook; }
  bool SoftwareListEnabled() const { return SoftwareButton == TSoftwareButton::Other; }
  bool EmailSoftwareButtonsEnabled() const { return GetEmailSoftwareChoice() != kSoftwareNone; }
  bool ToControlsEnabled() const { return !SeparateMessages; }
  QString RetrievalSoftwareCaption() const;
  QString RetrievalSoftwareNote() const;
  QString SendingSoftwareCaption() const;
  QString SendingSoftwareNote() const;

  // Adjusts the retrieval and sending choices to the chosen software.
  void LeaveEmailSoftwarePage();
  // The questions Next asks on this page, in order; a No to any stays. On
  // the sending options page a given but failing "To" is first replaced by
  // the stored one when separate messages are chosen. The POP page's check
  // is the POP frame's.
  QStringList CheckNext();

  // "Suggest": the "To" text, or false when the reply e-mail is no address.
  bool SuggestToAddress(QString& Text) const;
  // The address "Specify..." starts from.
  TSmtpAddress SpecifyToStart() const;

  // A mail-client account's SMTP settings go into the wizard's profile and
  // its server and port onto the SMTP page.
  void TakeAccountSmtpSettings(const TSmtpSettings& Smtp);
  bool ProfileHasSmtpHost() const { return !fStart.Profile.SmtpSettings.Host.trimmed().isEmpty(); }

  // Cancel asks first while nothing was chosen yet.
  bool CancelAsks() const { return fStart.EmailSoftwareSetting == kSoftwareNotChosen; }

  TSetupWizardResult Finish() const;

  const TSetupWizardStart& Start() const { return fStart; }

private:
  bool CheckAddress(const TSmtpAddress& A) const;
  int SoftwareOfList() const;

  TSetupWizardStart fStart;
  TSetupWizardPage fPage = TSetupWizardPage::Intro;
};

// The texts of the wizard's questions and notes.
namespace SetupWizardText {
inline const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel the setup of Quorvant?");
inline const QString kNoSmtpServer = QStringLiteral(
    "You have not specified a valid SMTP server (You can fill it in later under File > Options, Sending). Are you "
    "sure you want to continue?");
inline const QString kPopAsSmtpServer = QStringLiteral(
    "You appear to have specified a POP (receiving) server rather than a SMTP (sending) server.  SMTP servers "
    "usually start with \"mail.\" or \"smtp.\". Are you sure you want to continue?");
inline const QString kNoEmail =
    QStringLiteral("You have not specified an email address. Are you sure you want to continue?");
inline const QString kInvalidEmail = QStringLiteral(
    "You do not appear to have specified a valid email address. Are you sure you want to continue?");
inline const QString kInvalidTo = QStringLiteral(
    "You do not appear to have specified a valid \"To\" email address. Are you sure you want to continue?");
inline const QString kSpecifyReplyFirst = QStringLiteral("Specify your Reply Email Address first");
inline const QString kSpecifyToMessage = QStringLiteral(
    "Specify the address that appears in the To field when you send messages to your mailing list:");
}  // namespace SetupWizardText
