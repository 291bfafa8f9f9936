/*
 * Leads the user through setting up one retrieval account, on a POP server or in a mail client's
 * folder. The constructor builds five pages, fills them and opens the one that fWizard picks;
 * fWizard also supplies the page sequence and the final result. Next checks the current page
 * first, Previous does not, and arriving at the last page fills in missing defaults. The answers
 * live in the controls: Choices reads them and Account turns them into a TRetrievalAccount when
 * needed. Finish saves the shared options, and EditRetrievalAccount hands the account to the
 * caller.
 */
#include "gui/incoming/dlgRetrievalAccountEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/NamedWidget.h"
#include "gui/incoming/WizardFrame.h"
#include "gui/incoming/fraPOPSettings.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "incoming/setup/SetupQuestions.h"
#include "outlook/OutlookRoutines.h"

namespace {
using TAccountPage = TAccountWizardPage;
// These serve as button IDs in the QButtonGroups and as the action numbers exchanged with fWizard,
// so both sides must agree on them. Value 1 has two meanings: kDelete in the groups for processed
// messages, kAddToErrors in those for unknown messages.
constexpr int kLeave = 0, kDelete = 1, kMove = 2, kForward = 3, kMarkRead = 4, kAddToErrors = 1;


QString MailFolderList() { return OutlookFolderListFile(false); }
}  // namespace

// The order of the steps matters. The frame comes first because the pages are added to its
// pgcMain. The pages must be added in the order of TAccountWizardPage because Page casts the index
// back to it, and Fill needs the controls of all five.
TdlgRetrievalAccountEdit::TdlgRetrievalAccountEdit(TAccountPurpose Purpose, bool Editing,
                                                   const TRetrievalAccount& Account, TRetrievalAccounts& Accounts,
                                                   TMailSoftware Software, QWidget* Parent)
    : QDialog(Parent), fWizard(Purpose, Editing, Software), fOriginal(Account), fAccounts(Accounts) {
  setObjectName(QStringLiteral("TdlgRetrievalAccountEdit"));
  static_cast<TWizardFrame&>(*this) = BuildWizardFrame(*this);
  BuildSourcePage();
  BuildFolderPage();
  BuildFolderOptionsPage();
  BuildPopPage();
  BuildPopOptionsPage();

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index18.htm#Creating_Retrieval_Account")); });

  Fill(Account);
  ShowPage(fWizard.OpeningPage(Account));
}

void TdlgRetrievalAccountEdit::BuildSourcePage() {
  tabRetrieval = Named(new QWidget, "tabRetrieval");
  lblSourceQuestion = Named(new QLabel(fWizard.SourceQuestion(), tabRetrieval), "lblSourceQuestion");
  lblSourceQuestion->setWordWrap(true);
  // Both radio buttons share one parent, so Qt makes them exclusive without a button group and
  // UsesPop needs to read only one of them.
  rdbremPOP = Named(new QRadioButton(QStringLiteral("Directly from a POP Server"), tabRetrieval), "rdbremPOP");
  rdbremOLEorMAPI = Named(new QRadioButton(fWizard.MailClientChoiceCaption(), tabRetrieval), "rdbremOLEorMAPI");
  lblOLEorMAPINote = Named(new QLabel(fWizard.MailClientChoiceNote(), tabRetrieval), "lblOLEorMAPINote");
  rdbremOLEorMAPI->setEnabled(fWizard.HasMailSoftware());
  auto* l = new QVBoxLayout(tabRetrieval);
  l->addWidget(lblSourceQuestion);
  l->addWidget(rdbremPOP);
  l->addWidget(rdbremOLEorMAPI);
  l->addWidget(lblOLEorMAPINote);
  l->addStretch();
  pgcMain->addWidget(tabRetrieval);
}

void TdlgRetrievalAccountEdit::BuildFolderPage() {
  tabOLFolder = Named(new QWidget, "tabOLFolder");
  lblFolderQuestion = Named(new QLabel(fWizard.FolderQuestion(), tabOLFolder), "lblFolderQuestion");
  cmbOLFolder = Named(new QComboBox(tabOLFolder), "cmbOLFolder");
  SetUpOutlookFolderCombo(cmbOLFolder);
  btnOLFolderSelect = Named(new QPushButton(QStringLiteral("Select..."), tabOLFolder), "btnOLFolderSelect");
  btnTestFolder = Named(new QPushButton(QStringLiteral("Test Folder..."), tabOLFolder), "btnTestFolder");
  chkOutlookShowErrors =
      Named(new QCheckBox(QStringLiteral("Show Outlook connection errors"), tabOLFolder), "chkOutlookShowErrors");
  lblOutlookAdvice = Named(new QLabel(QStringLiteral("Tip: set up a rule in Outlook that moves your mailing list "
                                                     "messages into the folder checked here."),
                                      tabOLFolder),
                           "lblOutlookAdvice");
  lblOutlookAdvice->setWordWrap(true);
  lnkOutlookRules = Named(new TLinkLabel(tabOLFolder), "lnkOutlookRules");
  lnkOutlookRules->setText(QStringLiteral("<a href=\"#\">Setting rules in Outlook</a>"));
  lnkOutlookRules->OnClick = [](QObject*) { DialogHostServices::ShowHelpTopic(QStringLiteral("index73.htm")); };
  for (QWidget* w : std::initializer_list<QWidget*>{btnTestFolder, chkOutlookShowErrors, lblOutlookAdvice, lnkOutlookRules})
    w->setVisible(fWizard.IsOutlook());
  auto* row = new QHBoxLayout;
  row->addWidget(cmbOLFolder, 1);
  row->addWidget(btnOLFolderSelect);
  row->addWidget(btnTestFolder);
  auto* l = new QVBoxLayout(tabOLFolder);
  l->addWidget(lblFolderQuestion);
  l->addLayout(row);
  l->addWidget(chkOutlookShowErrors);
  l->addWidget(lblOutlookAdvice);
  l->addWidget(lnkOutlookRules);
  l->addStretch();
  pgcMain->addWidget(tabOLFolder);
  connect(btnOLFolderSelect, &QPushButton::clicked, this, [this] {
    // Other mail software is held to the Inbox, so Select explains that instead of opening the
    // folder list.
    if (!fWizard.IsOutlook()) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("Your email software only permits access to the Inbox."),
                      TMessageButtons::OK, this);
      return;
    }
    // The name may have been derived from the old folder, so a new pick clears it and
    // ArriveAtOptions suggests a fresh one. A name typed by hand is lost too.
    if (SelectOutlookFolderForCombo(this, QStringLiteral("Select the Outlook folder to check for mailing list messages:"),
                                    cmbOLFolder, MailFolderList()))
      edtOutlookAccountName->clear();
  });
  connect(btnTestFolder, &QPushButton::clicked, this,
          [this] { TestOutlookFolder(GetOutlookFolderFromCombo(cmbOLFolder), true); });
}

void TdlgRetrievalAccountEdit::BuildFolderOptionsPage() {
  tabOutlookDisposal = Named(new QWidget, "tabOutlookDisposal");
  QWidget* p = tabOutlookDisposal;
  edtOutlookAccountName = Named(new QLineEdit(p), "edtOutlookAccountName");
  rdbOutlookAPAMarkAsRead = Named(new QRadioButton(QStringLiteral("Mark it as read"), p), "rdbOutlookAPAMarkAsRead");
  rdbOutlookAPADelete = Named(new QRadioButton(QStringLiteral("Delete it"), p), "rdbOutlookAPADelete");
  rdbOutlookAPAMoveToFolder =
      Named(new QRadioButton(QStringLiteral("Move it to folder:"), p), "rdbOutlookAPAMoveToFolder");
  cmbOutlookAPAFolder = Named(new QComboBox(p), "cmbOutlookAPAFolder");
  btnOutlookAPASelect = Named(new QPushButton(QStringLiteral("Select..."), p), "btnOutlookAPASelect");
  rdbOutlookUMADoNothing = Named(new QRadioButton(QStringLiteral("Ignore it"), p), "rdbOutlookUMADoNothing");
  rdbOutlookUMAAddToErrors =
      Named(new QRadioButton(QStringLiteral("Move it to the Errors list"), p), "rdbOutlookUMAAddToErrors");
  rdbOutlookUMAMoveToFolder =
      Named(new QRadioButton(QStringLiteral("Move it to folder:"), p), "rdbOutlookUMAMoveToFolder");
  cmbOutlookUMAFolder = Named(new QComboBox(p), "cmbOutlookUMAFolder");
  btnOutlookUMASelect = Named(new QPushButton(QStringLiteral("Select..."), p), "btnOutlookUMASelect");
  SetUpOutlookFolderCombo(cmbOutlookAPAFolder);
  SetUpOutlookFolderCombo(cmbOutlookUMAFolder);
  // All six radio buttons have the same parent, so without these two groups Qt would allow one
  // choice among them all instead of one per question. The IDs given here come back from checkedId
  // in Choices.
  fOutlookAfter = new QButtonGroup(p);
  fOutlookAfter->addButton(rdbOutlookAPAMarkAsRead, kMarkRead);
  fOutlookAfter->addButton(rdbOutlookAPADelete, kDelete);
  fOutlookAfter->addButton(rdbOutlookAPAMoveToFolder, kMove);
  fOutlookUnknown = new QButtonGroup(p);
  fOutlookUnknown->addButton(rdbOutlookUMADoNothing, kLeave);
  fOutlookUnknown->addButton(rdbOutlookUMAAddToErrors, kAddToErrors);
  fOutlookUnknown->addButton(rdbOutlookUMAMoveToFolder, kMove);
  // Moving a message needs Outlook's folders, so other mail software keeps only the remaining
  // choices: mark as read or delete, and ignore or errors list.
  for (QWidget* w : std::initializer_list<QWidget*>{rdbOutlookAPAMoveToFolder, cmbOutlookAPAFolder, btnOutlookAPASelect,
                                                    rdbOutlookUMAMoveToFolder, cmbOutlookUMAFolder, btnOutlookUMASelect})
    w->setVisible(fWizard.IsOutlook());
  auto* g = new QGridLayout(p);
  g->addWidget(new QLabel(QStringLiteral("Account Name:"), p), 0, 0);
  g->addWidget(edtOutlookAccountName, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("After a message is processed:"), p), 1, 0, 1, 3);
  g->addWidget(rdbOutlookAPAMarkAsRead, 2, 0);
  g->addWidget(rdbOutlookAPADelete, 3, 0);
  g->addWidget(rdbOutlookAPAMoveToFolder, 4, 0);
  g->addWidget(cmbOutlookAPAFolder, 4, 1);
  g->addWidget(btnOutlookAPASelect, 4, 2);
  g->addWidget(new QLabel(QStringLiteral("If a non-mailing list message is found:"), p), 5, 0, 1, 3);
  g->addWidget(rdbOutlookUMADoNothing, 6, 0);
  g->addWidget(rdbOutlookUMAAddToErrors, 7, 0);
  g->addWidget(rdbOutlookUMAMoveToFolder, 8, 0);
  g->addWidget(cmbOutlookUMAFolder, 8, 1);
  g->addWidget(btnOutlookUMASelect, 8, 2);
  g->setRowStretch(9, 1);
  pgcMain->addWidget(p);
  connect(btnOutlookAPASelect, &QPushButton::clicked, this, [this] {
    SelectFolder(cmbOutlookAPAFolder, QStringLiteral("Select the Outlook folder where messages are moved after processing:"));
  });
  connect(btnOutlookUMASelect, &QPushButton::clicked, this, [this] {
    SelectFolder(cmbOutlookUMAFolder, QStringLiteral("Select the Outlook folder where non-mailing list messages are moved:"));
  });
  connect(fOutlookAfter, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
  connect(fOutlookUnknown, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
}

void TdlgRetrievalAccountEdit::BuildPopPage() {
  tabPOP = Named(new QWidget, "tabPOP");
  POPSettings = Named(new TfraPOPSettings(tabPOP), "POPSettings");
  btnTestPOP = Named(new QPushButton(QStringLiteral("Test Account..."), tabPOP), "btnTestPOP");
  auto* l = new QVBoxLayout(tabPOP);
  l->addWidget(new QLabel(QStringLiteral("Specify your POP mail server settings (to retrieve mailing list messages):"), tabPOP));
  l->addWidget(POPSettings);
  l->addWidget(btnTestPOP, 0, Qt::AlignRight);
  l->addStretch();
  pgcMain->addWidget(tabPOP);
  // The name box is created later, in BuildPopOptionsPage, so no server change may be reported
  // before that has run. Clearing the name makes ArriveAtOptions suggest one for the new server.
  POPSettings->OnServerChange = [this] { edtPOPAccountName->clear(); };
  connect(btnTestPOP, &QPushButton::clicked, this, [this] { btnTestPOPClick(); });
}

void TdlgRetrievalAccountEdit::BuildPopOptionsPage() {
  tabSendingOptions = Named(new QWidget, "tabSendingOptions");
  QWidget* p = tabSendingOptions;
  edtPOPAccountName = Named(new QLineEdit(p), "edtPOPAccountName");
  rdbPopAPADelete = Named(new QRadioButton(QStringLiteral("Delete it"), p), "rdbPopAPADelete");
  rdbPopAPAForward = Named(new QRadioButton(QStringLiteral("Forward it to Email:"), p), "rdbPopAPAForward");
  edtPopAPAForward = Named(new QLineEdit(p), "edtPopAPAForward");
  btnPopAPASpecify = Named(new QPushButton(QStringLiteral("Specify..."), p), "btnPopAPASpecify");
  chkPOPDontForwardBounces = Named(
      new QCheckBox(QStringLiteral("Don't forward Undeliverable Email Report messages"), p), "chkPOPDontForwardBounces");
  rdbPopUMADoNothing = Named(new QRadioButton(QStringLiteral("Leave it on the mail server"), p), "rdbPopUMADoNothing");
  rdbPopUMAAddToErrors = Named(new QRadioButton(QStringLiteral("Move it to the Errors list"), p), "rdbPopUMAAddToErrors");
  rdbPopUMAForward = Named(new QRadioButton(QStringLiteral("Forward it to Email:"), p), "rdbPopUMAForward");
  edtPopUMAForward = Named(new QLineEdit(p), "edtPopUMAForward");
  btnPopUMASpecify = Named(new QPushButton(QStringLiteral("Specify..."), p), "btnPopUMASpecify");
  // Two groups again keep the questions apart. A processed message can only be deleted or
  // forwarded here, so 1 and 3 are the only IDs in fPopAfter.
  fPopAfter = new QButtonGroup(p);
  fPopAfter->addButton(rdbPopAPADelete, kDelete);
  fPopAfter->addButton(rdbPopAPAForward, kForward);
  fPopUnknown = new QButtonGroup(p);
  fPopUnknown->addButton(rdbPopUMADoNothing, kLeave);
  fPopUnknown->addButton(rdbPopUMAAddToErrors, kAddToErrors);
  fPopUnknown->addButton(rdbPopUMAForward, kForward);
  auto* g = new QGridLayout(p);
  g->addWidget(new QLabel(QStringLiteral("Account Name:"), p), 0, 0);
  g->addWidget(edtPOPAccountName, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("After a message is processed:"), p), 1, 0, 1, 3);
  g->addWidget(rdbPopAPADelete, 2, 0);
  g->addWidget(rdbPopAPAForward, 3, 0);
  g->addWidget(edtPopAPAForward, 3, 1);
  g->addWidget(btnPopAPASpecify, 3, 2);
  g->addWidget(chkPOPDontForwardBounces, 4, 0, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("If a non-mailing list message is found:"), p), 5, 0, 1, 3);
  g->addWidget(rdbPopUMADoNothing, 6, 0);
  g->addWidget(rdbPopUMAAddToErrors, 7, 0);
  g->addWidget(rdbPopUMAForward, 8, 0);
  g->addWidget(edtPopUMAForward, 8, 1);
  g->addWidget(btnPopUMASpecify, 8, 2);
  g->setRowStretch(9, 1);
  pgcMain->addWidget(p);
  connect(btnPopAPASpecify, &QPushButton::clicked, this, [this] {
    SpecifyAddresses(edtPopAPAForward,
                     QStringLiteral("Specify email addresses to forward messages after they have been processed:"));
  });
  connect(btnPopUMASpecify, &QPushButton::clicked, this, [this] {
    SpecifyAddresses(edtPopUMAForward, QStringLiteral("Specify email addresses to forward unknown messages:"));
  });
  connect(fPopAfter, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
  connect(fPopUnknown, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
}

// Loads both branches of the wizard, not just the account's own, so that the user finds valid
// choices after switching the source. Options that belong to no single account come from
// fAccounts.
void TdlgRetrievalAccountEdit::Fill(const TRetrievalAccount& Account) {
  const bool pop = fWizard.OpensAsPop(Account);
  (pop ? rdbremPOP : rdbremOLEorMAPI)->setChecked(true);
  if (fWizard.IsOutlook())
    SetOutlookFolderCombo(cmbOLFolder, Account.OutlookFolder, MailFolderList(), true);
  else
    ResetOutlookFolderComboToInbox(cmbOLFolder);
  SetOutlookFolderCombo(cmbOutlookAPAFolder, Account.AfterProcessingFolder, MailFolderList(), false);
  SetOutlookFolderCombo(cmbOutlookUMAFolder, Account.UnknownMessageMoveFolder, MailFolderList(), false);
  chkOutlookShowErrors->setChecked(fAccounts.OutlookShowConnectionErrors);
  POPSettings->LoadOptions(fAccounts);
  POPSettings->SetSettings(Account.Pop);
  POPSettings->FillCopyMenu(fAccounts, Account.ID);
  chkPOPDontForwardBounces->setChecked(fAccounts.POPDontForwardBounces);
  // Only the box of the account's own kind gets its name. The other stays empty, and
  // ArriveAtOptions gives it a default if the user switches the source. Both are set after
  // SetSettings, so a server change reported from there cannot wipe the name.
  edtOutlookAccountName->setText(pop ? QString() : Account.Name);
  edtPOPAccountName->setText(pop ? Account.Name : QString());
  // button() returns null for an ID that is not in the group, so ShownAfterAction and
  // ShownUnknownAction must map the stored action to a button on that page. For example, kMarkRead
  // is 4 and has no button in fPopAfter.
  fOutlookAfter->button(fWizard.ShownAfterAction(Account.AfterProcessingAction, false))->setChecked(true);
  fOutlookUnknown->button(fWizard.ShownUnknownAction(Account.UnknownMessageAction, false, false))->setChecked(true);
  fPopAfter->button(fWizard.ShownAfterAction(Account.AfterProcessingAction, true))->setChecked(true);
  fPopUnknown->button(fWizard.ShownUnknownAction(Account.UnknownMessageAction, true, false))->setChecked(true);
  edtPopAPAForward->setText(Account.AfterProcessingForwardEmail);
  edtPopUMAForward->setText(Account.UnknownMessageForwardEmail);
  // Needed even after the setChecked calls, because idToggled reports only changes and may not
  // have fired.
  UpdateEnabled();
}

// Each edit, combo or button is usable only with the radio button it belongs to. Nothing is
// cleared here, so a value entered for one choice is still there when the user returns to it.
void TdlgRetrievalAccountEdit::UpdateEnabled() {
  const bool forward = rdbPopAPAForward->isChecked();
  edtPopAPAForward->setEnabled(forward);
  btnPopAPASpecify->setEnabled(forward);
  chkPOPDontForwardBounces->setEnabled(forward);
  edtPopUMAForward->setEnabled(rdbPopUMAForward->isChecked());
  btnPopUMASpecify->setEnabled(rdbPopUMAForward->isChecked());
  cmbOutlookAPAFolder->setEnabled(rdbOutlookAPAMoveToFolder->isChecked());
  btnOutlookAPASelect->setEnabled(rdbOutlookAPAMoveToFolder->isChecked());
  // With the Inbox as source, the question about non-mailing list messages is closed: its three
  // buttons, the folder combo and Select are disabled, even if the move button is checked.
  const bool inbox = GetOutlookFolderFromCombo(cmbOLFolder).IsInbox();
  for (QRadioButton* b : {rdbOutlookUMADoNothing, rdbOutlookUMAAddToErrors, rdbOutlookUMAMoveToFolder})
    b->setEnabled(!inbox);
  cmbOutlookUMAFolder->setEnabled(!inbox && rdbOutlookUMAMoveToFolder->isChecked());
  btnOutlookUMASelect->setEnabled(!inbox && rdbOutlookUMAMoveToFolder->isChecked());
}

bool TdlgRetrievalAccountEdit::UsesPop() const { return rdbremPOP->isChecked(); }

// Holds only while the pages sit in pgcMain in the order of the enum, with index 0 matching the
// value 0.
TAccountWizardPage TdlgRetrievalAccountEdit::Page() const { return TAccountWizardPage(pgcMain->currentIndex()); }

void TdlgRetrievalAccountEdit::ShowPage(TAccountWizardPage Page) {
  const bool last = TRetrievalAccountWizard::IsLastPage(Page);
  ShowWizardPage(*this, *this, int(Page),
                 fWizard.Caption(Page), fWizard.Heading(Page), Page == TAccountPage::Retrieval, last);
  if (last) ArriveAtOptions();
}

// Completes the options page from the answers given so far. A blank name gets the account's
// default, while a name already there stays, even when the user goes back and forth.
void TdlgRetrievalAccountEdit::ArriveAtOptions() {
  const TRetrievalAccount account = Account();
  QLineEdit* name = UsesPop() ? edtPOPAccountName : edtOutlookAccountName;
  if (name->text().trimmed().isEmpty()) name->setText(account.GetDefaultName());
  // Makes the disabled buttons show what Choices returns for the Inbox, namely kLeave.
  if (!UsesPop() && account.OutlookFolder.IsInbox()) rdbOutlookUMADoNothing->setChecked(true);
  UpdateEnabled();
}

// Takes a snapshot of the controls in which only the actions and the name depend on the source.
// Folders, forwarding addresses and POP settings are read for both kinds of account, and Pop tells
// which kind applies.
TAccountWizardChoices TdlgRetrievalAccountEdit::Choices() const {
  TAccountWizardChoices c;
  c.Pop = UsesPop();
  c.Folder = GetOutlookFolderFromCombo(cmbOLFolder);
  POPSettings->GetSettings(c.PopSettings);
  if (c.Pop) {
    c.AfterAction = fPopAfter->checkedId();
    c.UnknownAction = fPopUnknown->checkedId();
    c.Name = edtPOPAccountName->text();
  } else {
    c.AfterAction = fOutlookAfter->checkedId();
    // The Inbox overrides the checked button, so the result is kLeave even before ArriveAtOptions
    // has moved the check mark.
    c.UnknownAction = c.Folder.IsInbox() ? kLeave : fOutlookUnknown->checkedId();
    c.Name = edtOutlookAccountName->text();
  }
  c.AfterFolder = GetOutlookFolderFromCombo(cmbOutlookAPAFolder);
  c.UnknownFolder = GetOutlookFolderFromCombo(cmbOutlookUMAFolder);
  c.AfterForward = edtPopAPAForward->text();
  c.UnknownForward = edtPopUMAForward->text();
  return c;
}

// Built anew on each call from the controls and fOriginal, so DuplicateCheck and ArriveAtOptions
// can use it in mid-wizard and the caller after exec.
TRetrievalAccount TdlgRetrievalAccountEdit::Account() const { return fWizard.Result(Choices(), fOriginal); }

// True means carry on: no account has the same source, or the user confirmed the duplicate.
bool TdlgRetrievalAccountEdit::DuplicateCheck() {
  if (!fAccounts.HasSameSource(Account())) return true;
  return UserConfirms(QStringLiteral("The specified details match those of an existing mailing list message retrieval "
                                     "account!  Are you sure you want to continue?"));
}

// False keeps the wizard on the page. Pages other than the two that name a source have nothing to
// check.
bool TdlgRetrievalAccountEdit::LeavePage(TAccountWizardPage Page) {
  switch (Page) {
    case TAccountPage::OLFolder: {
      if (fWizard.IsOutlook()) {
        const TOutlookFolder folder = GetOutlookFolderFromCombo(cmbOLFolder);
        if (folder.IsEmpty())
          return RefuseWith(QStringLiteral("You have not specified a folder to check for mailing list messages"));
        // A folder that fails the test is not refused outright: the user may insist, and then the
        // duplicate check still follows. An empty folder is refused above without that choice.
        if (!TestOutlookFolder(folder, false) &&
            !UserConfirms(QStringLiteral("The folder that you have specified does not appear to be valid. Are you sure "
                                         "you want to continue?")))
          return false;
      }
      return DuplicateCheck();
    }
    case TAccountPage::POP: return POPSettings->CheckSettings(false) && DuplicateCheck();
    default: return true;
  }
}

void TdlgRetrievalAccountEdit::btnNextClick() {
  const TAccountPage page = Page();
  if (!LeavePage(page)) return;
  ShowPage(fWizard.Next(page, UsesPop()));
}

// Goes back without LeavePage, so a half-filled page does not hold the user; its checks run when
// Next is pressed again.
void TdlgRetrievalAccountEdit::btnPreviousClick() { ShowPage(fWizard.Previous(Page(), UsesPop())); }

// The shared options reach fAccounts only here, after CheckFinish has passed, so Cancel leaves
// them unchanged. The account itself is not added to fAccounts.
void TdlgRetrievalAccountEdit::btnFinishClick() {
  if (!fWizard.CheckFinish(Choices())) return;
  fAccounts.OutlookShowConnectionErrors = chkOutlookShowErrors->isChecked();
  POPSettings->SaveOptions(fAccounts);
  fAccounts.POPDontForwardBounces = chkPOPDontForwardBounces->isChecked();
  accept();
}

void TdlgRetrievalAccountEdit::btnTestPOPClick() {
  // The same checks as for leaving the POP page, so no connection is tried with settings that Next
  // would refuse.
  if (!POPSettings->CheckSettings(false) || !DuplicateCheck()) return;
  TPopSettings settings;
  POPSettings->GetSettings(settings);
  RunPopConnectionTest(this, settings, POPSettings->GetTimeOut());
}

void TdlgRetrievalAccountEdit::SelectFolder(QComboBox* Combo, const QString& Heading) {
  SelectOutlookFolderForCombo(this, Heading, Combo, MailFolderList());
}

// The answer goes to a separate string, so cancelling leaves the edit as it was.
void TdlgRetrievalAccountEdit::SpecifyAddresses(QLineEdit* Edit, const QString& Heading) {
  QString result;
  if (AskEmailAddressListText(this, Edit->text(), Heading, true, true, false, false, result)) Edit->setText(result);
}

// Account is cleared before the dialog opens, so after a cancel the caller holds a cleared
// account, not its former values.
bool CreateRetrievalAccount(TAccountPurpose Purpose, TRetrievalAccount& Account, QWidget* Owner) {
  Account.Clear();
  return EditRetrievalAccount(Purpose, Account, false, Owner);
}

// Account is replaced only after Finish; on False it is as passed in. The dialog is closed by then
// but still exists, so its controls can be read. Storing the account in the list is left to the
// caller.
bool EditRetrievalAccount(TAccountPurpose Purpose, TRetrievalAccount& Account, bool Editing, QWidget* Owner) {
  TdlgRetrievalAccountEdit dialog(Purpose, Editing, Account, SetupRetrievalAccounts(), CurrentMailSoftware(), Owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  Account = dialog.Account();
  return true;
}
