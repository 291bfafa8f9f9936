/*
 * Holds the wizard's state and derives everything else from it on demand: the button choices are
 * turned into stored codes, the codes decide which pages apply, and the applying pages give the
 * navigation and the step caption. The constructor fills the choices and fields from the start
 * record, which is kept as the baseline for what counts as changed. Callers edit the public
 * members, ask CheckNext for questions and then call MoveNext; Finish only reads the state and may
 * be called on any page.
 */
#include "dialogs/setup/SetupWizardModel.h"

#include "foundation/MailRoutines.h"

namespace {

// The enumerators count up from 0 without gaps, so a page's value is also its place in the walk;
// reordering them reorders the wizard.
TSetupWizardPage PageAt(int Index) { return TSetupWizardPage(Index); }
int IndexOf(TSetupWizardPage Page) { return int(Page); }

// The software the wizard opens with: the setting, or the detected one while nothing is chosen.
int OpeningSoftware(const TSetupWizardStart& S) {
  // With the setting at 6 and software 1 detected this gives 1; with the setting at 4 the detected
  // code is ignored.
  return S.EmailSoftwareSetting == kSoftwareNotChosen ? S.DetectedSoftware : S.EmailSoftwareSetting;
}

// The codes between Outlook (1) and "not chosen" (6), so neither 0 nor 6 can pass for an item of
// the list.
bool IsOtherSoftwareCode(int Code) { return Code >= 2 && Code <= 5; }

}  // namespace

// Translates the stored codes back into buttons. The get-choice methods do the reverse, so a code
// added on one side needs its counterpart on the other.
TSetupWizardModel::TSetupWizardModel(const TSetupWizardStart& Start) : fStart(Start) {
  fPage = Start.FirstRun ? TSetupWizardPage::Intro : TSetupWizardPage::EmailSoftware;

  const int software = OpeningSoftware(Start);
  if (software == kSoftwareOutlook) {
    SoftwareButton = TSoftwareButton::Outlook;
  } else if (software == kSoftwareNone) {
    SoftwareButton = TSoftwareButton::None;
  } else {
    SoftwareButton = TSoftwareButton::Other;
    // A code the list lacks leaves -1 here, and SoftwareOfList then falls back on the opening
    // code.
    OtherSoftware = Start.OtherSoftwareCodes.contains(QString::number(software)) ? software : -1;
  }
  Toolbar = Start.ToolbarRegistered;

  const int type = Start.Account.GetAccountType();
  // Every kind other than none and POP shares one button; whether it means Outlook or other
  // software is settled later by GetRetrievalChoice.
  RetrievalButton = type == kRetrievalNone ? TRetrievalButton::None
                    : type == kPopAccount  ? TRetrievalButton::Pop
                                           : TRetrievalButton::EmailSoftware;
  Pop = Start.Account.Pop;

  const TSendingProfile& p = Start.Profile;
  switch (p.SendingMethod) {
    case pmNone: SendingButton = TSendingButton::None; break;
    case pmSmtp: SendingButton = TSendingButton::IspSmtp; break;
    case pmInternalServer: SendingButton = TSendingButton::InternalSmtp; break;
    // Both Amazon methods open on the same button; which of them is stored again depends on
    // UseApiForAmazonSending, not on the method read here.
    case pmAmazonApi:
    case pmAmazonSmtp: SendingButton = TSendingButton::Amazon; break;
    default: SendingButton = TSendingButton::EmailSoftware; break;
  }
  ReplyName = p.SenderAddress.Name;
  ReplyEmail = p.SenderAddress.Email;
  SmtpServer = p.SmtpSettings.Host;
  // A port of 0 or less counts as unset and shows as 25.
  SmtpPort = p.SmtpSettings.Port > 0 ? p.SmtpSettings.Port : 25;

  // One recipient per message is how separate messages are stored, so a count of 49 opens with the
  // option off.
  SeparateMessages = Start.MessageRecipientCount == 1;
  ToText = GetSmtpAddressText(Start.DefaultToAddress);
}

int TSetupWizardModel::SoftwareOfList() const {
  if (OtherSoftware >= 0) return OtherSoftware;
  // No item chosen: a stored code the list does not hold stays the choice.
  const int opening = OpeningSoftware(fStart);
  // For example, a stored 3 with a list of 2, 4 and 5 stays 3 until the user picks an item.
  if (IsOtherSoftwareCode(opening)) return opening;
  // Reached when the opening code is not one of the list's, such as Outlook switched to other
  // software without picking an item: the first entry is taken, or none if the list is empty.
  return fStart.OtherSoftwareCodes.isEmpty() ? kSoftwareNone : fStart.OtherSoftwareCodes.first().toInt();
}

int TSetupWizardModel::GetEmailSoftwareChoice() const {
  switch (SoftwareButton) {
    case TSoftwareButton::None: return kSoftwareNone;
    case TSoftwareButton::Outlook: return kSoftwareOutlook;
    case TSoftwareButton::Other: return SoftwareOfList();
  }
  // The switch covers every enumerator; this return serves a value outside them.
  return kSoftwareNone;
}

int TSetupWizardModel::GetRetrievalChoice() const {
  switch (RetrievalButton) {
    case TRetrievalButton::None: return kRetrievalNone;
    case TRetrievalButton::Pop: return kPopAccount;
    case TRetrievalButton::EmailSoftware:
      // The button stores no software of its own, so changing the software also changes this code
      // without touching RetrievalButton.
      return GetEmailSoftwareChoice() == kSoftwareOutlook ? kOutlookAccount : kEmailSoftwareAccount;
  }
  return kRetrievalNone;
}

int TSetupWizardModel::GetSendingChoice() const {
  switch (SendingButton) {
    case TSendingButton::None: return pmNone;
    case TSendingButton::InternalSmtp: return pmInternalServer;
    case TSendingButton::IspSmtp: return pmSmtp;
    case TSendingButton::Amazon: return fStart.UseApiForAmazonSending ? pmAmazonApi : pmAmazonSmtp;
    case TSendingButton::EmailSoftware:
      return GetEmailSoftwareChoice() == kSoftwareOutlook ? pmOutlook : pmDefaultSoftware;
  }
  return pmNone;
}

// Reads the current choices each time, so the set of pages can grow or shrink while the user is on
// a page.
bool TSetupWizardModel::Applies(TSetupWizardPage Page) const {
  switch (Page) {
    case TSetupWizardPage::Intro: return fStart.FirstRun;
    case TSetupWizardPage::Retrieval:
      // On a first run with Outlook the folder page follows directly, as retrieval from Outlook is
      // already selected; a later opening shows this page regardless.
      return !(fStart.FirstRun && GetEmailSoftwareChoice() == kSoftwareOutlook &&
               GetRetrievalChoice() == kOutlookAccount);
    case TSetupWizardPage::OutlookFolder: return GetRetrievalChoice() == kOutlookAccount;
    case TSetupWizardPage::PopServer: return GetRetrievalChoice() == kPopAccount;
    case TSetupWizardPage::SmtpServer: return GetSendingChoice() == pmSmtp;
    case TSetupWizardPage::SendingOptions: return GetSendingChoice() != pmNone;
    default: return true;
  }
}

TSetupWizardPage TSetupWizardModel::NextPage() const {
  for (int i = IndexOf(fPage) + 1; i < kSetupWizardPageCount; ++i)
    if (Applies(PageAt(i))) return PageAt(i);
  return fPage;
}

TSetupWizardPage TSetupWizardModel::PreviousPage() const {
  for (int i = IndexOf(fPage) - 1; i >= 0; --i)
    if (Applies(PageAt(i))) return PageAt(i);
  return fPage;
}

void TSetupWizardModel::MoveNext() {
  // Has to run before NextPage, because the adjusted buttons decide which pages apply. With no
  // software chosen on a first run, sending becomes SMTP and the SMTP page joins the walk.
  if (fPage == TSetupWizardPage::EmailSoftware) LeaveEmailSoftwarePage();
  fPage = NextPage();
}

void TSetupWizardModel::MovePrevious() { fPage = PreviousPage(); }

// Counts the applying pages from the software page on, leaving the welcome page out. With POP and
// SMTP chosen only the Outlook folder page drops out, so the POP page reads "Step 3 of 7". The
// total follows the current choices and may differ from one page to the next.
QString TSetupWizardModel::Caption() const {
  if (fPage == TSetupWizardPage::Intro) return QStringLiteral("Welcome to Quorvant");
  int step = 0, count = 0;
  for (int i = IndexOf(TSetupWizardPage::EmailSoftware); i < kSetupWizardPageCount; ++i) {
    if (!Applies(PageAt(i))) continue;
    ++count;
    if (i <= IndexOf(fPage)) ++step;
  }
  return QStringLiteral("Quorvant Setup Wizard (Step %1 of %2)").arg(step).arg(count);
}

QString TSetupWizardModel::Heading(TSetupWizardPage Page) {
  switch (Page) {
    case TSetupWizardPage::Intro: return QStringLiteral("Welcome To Quorvant");
    case TSetupWizardPage::EmailSoftware: return QStringLiteral("E-mail Software Integration");
    case TSetupWizardPage::Retrieval: return QStringLiteral("Mailing List Message Retrieval");
    case TSetupWizardPage::OutlookFolder: return QStringLiteral("Mailing List Folder in Outlook");
    case TSetupWizardPage::PopServer: return QStringLiteral("POP Server Settings");
    case TSetupWizardPage::Sending: return QStringLiteral("Sending Messages");
    case TSetupWizardPage::SmtpServer: return QStringLiteral("SMTP Server Settings");
    case TSetupWizardPage::SendingOptions: return QStringLiteral("Sending Options");
    case TSetupWizardPage::Finish: return QStringLiteral("Finish");
  }
  return QString();
}

bool TSetupWizardModel::PreviousEnabled() const {
  // The first page is Intro on a first run and the software page otherwise, matching the page set
  // by the constructor.
  return IndexOf(fPage) > (fStart.FirstRun ? 0 : IndexOf(TSetupWizardPage::EmailSoftware));
}

QString TSetupWizardModel::RetrievalSoftwareCaption() const {
  return GetEmailSoftwareChoice() == kSoftwareOutlook ? QStringLiteral("From Microsoft Outlook (Recommended)")
                                                      : QStringLiteral("From my E-mail Software (Recommended)");
}

QString TSetupWizardModel::RetrievalSoftwareNote() const {
  return GetEmailSoftwareChoice() == kSoftwareOutlook
             ? QStringLiteral("Quorvant will automatically process any relevant messages in an Outlook message folder")
             : QStringLiteral("Quorvant will automatically process any relevant messages in your Inbox");
}

QString TSetupWizardModel::SendingSoftwareCaption() const {
  return GetEmailSoftwareChoice() == kSoftwareOutlook ? QStringLiteral("Using Microsoft Outlook (Recommended)")
                                                      : QStringLiteral("Using my E-mail Software (Recommended)");
}

QString TSetupWizardModel::SendingSoftwareNote() const {
  return GetEmailSoftwareChoice() == kSoftwareOutlook
             ? QStringLiteral("Quorvant will send messages from the Outlook Outbox")
             : QStringLiteral("Quorvant will send messages from the Outbox of your e-mail software");
}

// "Changed" is measured against the stored setting, not against an earlier visit to the page. On a
// first run the setting is normally still 6, so any choice counts as changed.
void TSetupWizardModel::LeaveEmailSoftwarePage() {
  const int software = GetEmailSoftwareChoice();
  const bool changed = software != fStart.EmailSoftwareSetting;
  if (software != kSoftwareNone) {
    // The same software as stored leaves a deliberate "none" for retrieval or sending alone.
    if (!changed) return;
    if (RetrievalButton == TRetrievalButton::None) RetrievalButton = TRetrievalButton::EmailSoftware;
    if (SendingButton == TSendingButton::None) SendingButton = TSendingButton::EmailSoftware;
    return;
  }
  // Without e-mail software its buttons cannot stay selected. POP retrieval survives, but a change
  // to no software moves any sending choice to SMTP, the internal server and Amazon included; if
  // none was already stored, only the e-mail software button is replaced.
  if (RetrievalButton == TRetrievalButton::EmailSoftware) RetrievalButton = TRetrievalButton::None;
  if (changed || SendingButton == TSendingButton::EmailSoftware) SendingButton = TSendingButton::IspSmtp;
}

bool TSetupWizardModel::CheckAddress(const TSmtpAddress& A) const {
  return !fStart.CheckEmailAddress || fStart.CheckEmailAddress(A);
}

// Not const, because the sending options page may rewrite ToText. It never changes the page;
// moving on is left to the caller.
QStringList TSetupWizardModel::CheckNext() {
  QStringList questions;
  using namespace SetupWizardText;
  switch (fPage) {
    case TSetupWizardPage::SmtpServer: {
      const QString server = SmtpServer.trimmed();
      // At most one question is asked about the server. The dot in the prefix matters:
      // "pop.example.org" is questioned, "popular.example.org" is not.
      if (server.isEmpty())
        questions << kNoSmtpServer;
      else if (server.startsWith(QStringLiteral("POP."), Qt::CaseInsensitive))
        questions << kPopAsSmtpServer;
      break;
    }
    case TSetupWizardPage::SendingOptions: {
      const QString email = ReplyEmail.trimmed();
      if (email.isEmpty())
        questions << kNoEmail;
      else if (!CheckAddress(TSmtpAddress{ReplyName.trimmed(), email}))
        questions << kInvalidEmail;
      TSmtpAddress to;
      SetSmtpAddressText(to, ToText.trimmed());
      // An empty "To" raises no question. The stored address that replaces a failing one is not
      // checked in turn.
      if (IsSmtpAddressAssigned(to) && !CheckAddress(to)) {
        if (SeparateMessages)
          ToText = GetSmtpAddressText(fStart.DefaultToAddress);
        else
          questions << kInvalidTo;
      }
      break;
    }
    default: break;
  }
  return questions;
}

bool TSetupWizardModel::SuggestToAddress(QString& Text) const {
  // Text is left untouched when this returns false.
  if (!IsEmailLike(ReplyEmail.trimmed())) return false;
  Text = GetSmtpAddressText(TSmtpAddress{QStringLiteral("Mailing List Members"), ReplyEmail.trimmed()});
  return true;
}

TSmtpAddress TSetupWizardModel::SpecifyToStart() const {
  TSmtpAddress a;
  if (!ToText.trimmed().isEmpty())
    SetSmtpAddressText(a, ToText.trimmed());
  else
    a = TSmtpAddress{QStringLiteral("Mailing List Recipients"), ReplyEmail.trimmed()};
  return a;
}

void TSetupWizardModel::TakeAccountSmtpSettings(const TSmtpSettings& Smtp) {
  // The whole record is kept, since Finish starts from this profile and overwrites just the host
  // and port; the other SMTP fields reach the result through here.
  fStart.Profile.SmtpSettings = Smtp;
  SmtpServer = Smtp.Host;
  SmtpPort = Smtp.Port > 0 ? Smtp.Port : 25;
}

TSetupWizardResult TSetupWizardModel::Finish() const {
  TSetupWizardResult r;
  const int retrieval = GetRetrievalChoice();
  r.Account = fStart.Account;
  r.Account.AccountType = retrieval;
  r.Account.Enabled = true;
  // An empty Folder means none was picked, so the account's own folder stays in the copy.
  if (retrieval == kOutlookAccount && !Folder.IsEmpty()) r.Account.OutlookFolder = Folder;
  if (retrieval == kPopAccount) {
    r.Account.Pop = Pop;
    // Only set inside the POP branch, so a first run with another retrieval kind leaves the
    // group-mismatch settings alone.
    r.SetErrorListGroupActions = fStart.FirstRun;
  }
  r.StoreAccount = retrieval != kRetrievalNone;

  const int sending = GetSendingChoice();
  const TSmtpAddress reply{ReplyName.trimmed(), ReplyEmail.trimmed()};
  r.Profile = fStart.Profile;
  // A reference into r.Profile, so the comparisons below must come before SenderAddress,
  // SendingMethod and the host are overwritten; afterwards they would compare the new values with
  // themselves.
  const TSmtpAddress& sender = r.Profile.SenderAddress;
  const bool senderChanged = reply.Email.compare(sender.Email.trimmed(), Qt::CaseInsensitive) != 0 ||
                             reply.Name != sender.Name.trimmed();
  // The host counts only if the stored profile already sent by SMTP; a switch to SMTP is caught by
  // the method comparison.
  const bool serverChanged =
      r.Profile.SendingMethod == pmSmtp && SmtpServer.trimmed() != r.Profile.SmtpSettings.Host;
  // A name given to the old sender, method or server is dropped, so that it does not label a
  // different setup.
  if (senderChanged || sending != r.Profile.SendingMethod || serverChanged) r.Profile.ProfileName.clear();
  r.Profile.SenderAddress = reply;
  r.Profile.SendingMethod = quint8(sending);
  // With any other method the stored host and port stay in the profile, and edits on the SMTP page
  // are not taken over.
  if (sending == pmSmtp) {
    r.Profile.SmtpSettings.Host = SmtpServer.trimmed();
    r.Profile.SmtpSettings.Port = SmtpPort;
  }

  r.EmailSoftware = GetEmailSoftwareChoice();
  r.EmailSoftwareChanged = r.EmailSoftware != fStart.EmailSoftwareSetting;
  r.Toolbar = Toolbar;

  // One stands for separate messages, so turning them off needs a count of at least 2: a stored 49
  // is kept, while 0 or 1 becomes 50.
  if (SeparateMessages)
    r.MessageRecipientCount = 1;
  else
    r.MessageRecipientCount = fStart.MessageRecipientCount >= 2 ? fStart.MessageRecipientCount : 50;
  SetSmtpAddressText(r.DefaultToAddress, ToText.trimmed());
  return r;
}
