/*
 * Builds the wizard's pages in code and carries the answers between the controls and
 * TSetupWizardModel, which decides the page order, the captions and what is enabled. ReadControls
 * copies the controls into the model and WriteControls copies most of the model back, so a handler
 * that changes the model must read first or typed text is lost. fFilling keeps the signals raised
 * by a write from starting a read halfway. Next checks the page, moves the model, then writes and
 * shows; Finish hands the model's result to OnFinish and closes unless that returns false.
 */
#include "gui/dialogs/setup/dlgSetupWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/fraPOPSettings.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "incoming/RetrievalAccounts.h"
#include "outlook/OutlookAccounts.h"
#include "outlook/OutlookRoutines.h"

namespace {

const QString kFolderHeading = QStringLiteral("Select the Outlook folder that is checked for mailing list messages:");

template <class W>
W* Named(W* Widget, const QString& Name) {
  // Returns the widget with its own type, so creating, naming and assigning fit in one expression.
  Widget->setObjectName(Name);
  return Widget;
}

QLabel* Note(const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  // Without wrapping, a long note would be one line and force the whole dialog to that width.
  label->setWordWrap(true);
  return label;
}

TLinkLabel* Link(const QString& Name, const QString& Text, QWidget* Parent) {
  auto* link = Named(new TLinkLabel(Parent), Name);
  link->setText(Text);
  return link;
}

// A page of the stack with its object name and a top-to-bottom layout.
QVBoxLayout* AddPage(QStackedWidget* Stack, const QString& Name) {
  auto* page = Named(new QWidget(Stack), Name);
  // The stack numbers pages in the order they are added, and ShowPage uses the model's page value
  // as that index. The AddPage calls in BuildPages must therefore keep the order of
  // TSetupWizardPage.
  Stack->addWidget(page);
  // Widgets added to this layout, directly or through a nested one, become children of the page
  // even though they were created with the dialog as parent. Radio buttons exclude each other
  // among siblings, so this is what makes each page's buttons a separate group.
  return new QVBoxLayout(page);
}

}  // namespace

TdlgSetupWizard::TdlgSetupWizard(const TSetupWizardStart& Start, const TRetrievalAccounts& Accounts,
                                 const QString& ForumAddress, QWidget* Parent)
    : QDialog(Parent), fModel(Start) {
  setObjectName(QStringLiteral("TdlgSetupWizard"));
  // The controls must exist before anything below touches them. The POP frame, the folder box and
  // the account menu are then filled before WriteControls, because that ends by reading the
  // controls into the model: an unfilled frame or folder box would overwrite the starting values
  // with blanks.
  BuildPages(ForumAddress);

  // The time-out is needed although its control is not shown: btnTestAccountClick passes it to the
  // connection test.
  fraPOPSettings->LoadOptions(Accounts);
  fraPOPSettings->SetSettings(fModel.Pop);
  fraPOPSettings->FillCopyMenu(TRetrievalAccounts(), 0);  // no other accounts: the link hides
  fraPOPSettings->chkPOPShowErrors->hide();
  fraPOPSettings->SetTimeOutShown(false);

  SetUpOutlookFolderCombo(cmbOutlookFolder);
  SetOutlookFolderCombo(cmbOutlookFolder, Start.Account.OutlookFolder, OutlookFolderListFile(false), true);
  FillAccountMenu();

  WriteControls();
  ShowPage();
  adjustSize();
}

TdlgSetupWizard::~TdlgSetupWizard() = default;

void TdlgSetupWizard::BuildPages(const QString& ForumAddress) {
  auto* layout = new QVBoxLayout(this);
  lblHeading = Named(new QLabel(this), QStringLiteral("lblHeading"));
  QFont headingFont = lblHeading->font();
  headingFont.setBold(true);
  // A 9-point dialog font gives an 11.7-point heading.
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
  lblHeading->setFont(headingFont);
  layout->addWidget(lblHeading);
  pgcWizard = Named(new QStackedWidget(this), QStringLiteral("pgcWizard"));
  // The stretch gives spare height to the pages, which keeps the button row at the bottom.
  layout->addWidget(pgcWizard, 1);

  // Intro.
  QVBoxLayout* p = AddPage(pgcWizard, QStringLiteral("tsIntro"));
  p->addWidget(Note(QStringLiteral("This wizard helps you set up Quorvant: which e-mail software it works with, where "
                                   "mailing list messages are fetched from and how messages are sent.\n\nClick Next "
                                   "to continue."),
                    this));
  p->addStretch();

  // E-mail software.
  p = AddPage(pgcWizard, QStringLiteral("tsEmailSoftware"));
  rbSoftwareNone = Named(new QRadioButton(QStringLiteral("None"), this), QStringLiteral("rbSoftwareNone"));
  rbSoftwareOutlook =
      Named(new QRadioButton(QStringLiteral("Microsoft Outlook"), this), QStringLiteral("rbSoftwareOutlook"));
  chkToolbar = Named(new QCheckBox(QStringLiteral("Add a Quorvant Toolbar to Outlook (available after restart)"), this),
                     QStringLiteral("chkToolbar"));
  rbSoftwareOther = Named(
      new QRadioButton(QStringLiteral("Other E-mail Software (e.g. Windows Mail, Outlook Express, Eudora)"), this),
      QStringLiteral("rbSoftwareOther"));
  lstEmailSoftware = Named(new QListWidget(this), QStringLiteral("lstEmailSoftware"));
  for (const QString& code : fModel.Start().OtherSoftwareCodes) {
    auto* item = new QListWidgetItem(GetEmailSoftwareName(quint8(code.toInt())), lstEmailSoftware);
    // The code kept here, not the row number, identifies the choice; ReadControls and
    // WriteControls both go by it, so the order of the rows is free.
    item->setData(Qt::UserRole, code.toInt());
  }
  lstEmailSoftware->setMaximumHeight(90);
  p->addWidget(rbSoftwareNone);
  p->addWidget(rbSoftwareOutlook);
  p->addWidget(chkToolbar);
  p->addWidget(rbSoftwareOther);
  p->addWidget(lstEmailSoftware);
  p->addStretch();

  // Retrieval.
  p = AddPage(pgcWizard, QStringLiteral("tsRetrieval"));
  // Created without text: the caption and the note below depend on the chosen e-mail software, so
  // UpdateEnabled sets them. The sending page does the same.
  rbRetrieveSoftware = Named(new QRadioButton(this), QStringLiteral("rbRetrieveSoftware"));
  lblRetrieveSoftwareNote = Named(Note(QString(), this), QStringLiteral("lblRetrieveSoftwareNote"));
  rbRetrievePop = Named(new QRadioButton(QStringLiteral("Directly from a POP Server (Requires Configuration)"), this),
                        QStringLiteral("rbRetrievePop"));
  rbRetrieveNone = Named(new QRadioButton(QStringLiteral("Do not automatically process messages"), this),
                         QStringLiteral("rbRetrieveNone"));
  p->addWidget(rbRetrieveSoftware);
  p->addWidget(lblRetrieveSoftwareNote);
  p->addWidget(rbRetrievePop);
  p->addWidget(rbRetrieveNone);
  p->addStretch();

  // Mail-store folder.
  p = AddPage(pgcWizard, QStringLiteral("tsOutlookFolder"));
  p->addWidget(Note(QStringLiteral("Folder checked for mailing list messages:"), this));
  auto* folderRow = new QHBoxLayout;
  cmbOutlookFolder = Named(new QComboBox(this), QStringLiteral("cmbOutlookFolder"));
  btnSelectFolder = Named(new QPushButton(QStringLiteral("Select..."), this), QStringLiteral("btnSelectFolder"));
  folderRow->addWidget(cmbOutlookFolder, 1);
  folderRow->addWidget(btnSelectFolder);
  p->addLayout(folderRow);
  btnTestFolder = Named(new QPushButton(QStringLiteral("Test Folder..."), this), QStringLiteral("btnTestFolder"));
  p->addWidget(btnTestFolder, 0, Qt::AlignLeft);
  lnkOutlookRules = Link(QStringLiteral("lnkOutlookRules"), QStringLiteral("Setting rules in Outlook"), this);
  p->addWidget(lnkOutlookRules);
  p->addStretch();

  // POP server.
  p = AddPage(pgcWizard, QStringLiteral("tsPopServer"));
  fraPOPSettings = Named(new TfraPOPSettings(this), QStringLiteral("fraPOPSettings"));
  btnTestAccount = Named(new QPushButton(QStringLiteral("Test Account..."), this), QStringLiteral("btnTestAccount"));
  p->addWidget(fraPOPSettings);
  p->addWidget(btnTestAccount, 0, Qt::AlignLeft);
  p->addStretch();

  // Sending.
  p = AddPage(pgcWizard, QStringLiteral("tsSending"));
  rbSendSoftware = Named(new QRadioButton(this), QStringLiteral("rbSendSoftware"));
  lblSendSoftwareNote = Named(Note(QString(), this), QStringLiteral("lblSendSoftwareNote"));
  rbSendIsp = Named(new QRadioButton(QStringLiteral("Using my ISP's SMTP Server (Requires configuration)"), this),
                    QStringLiteral("rbSendIsp"));
  rbSendInternal =
      Named(new QRadioButton(QStringLiteral("Using Quorvant's SMTP Server (Requires configuration)"), this),
            QStringLiteral("rbSendInternal"));
  rbSendAmazon =
      Named(new QRadioButton(QStringLiteral("Using Amazon's Simple Email Service (Requires configuration)"), this),
            QStringLiteral("rbSendAmazon"));
  rbSendNone = Named(new QRadioButton(QStringLiteral("None"), this), QStringLiteral("rbSendNone"));
  for (QWidget* w : std::initializer_list<QWidget*>{rbSendSoftware, lblSendSoftwareNote, rbSendIsp, rbSendInternal,
                                                    rbSendAmazon, rbSendNone})
    p->addWidget(w);
  p->addStretch();

  // SMTP server.
  p = AddPage(pgcWizard, QStringLiteral("tsSmtpServer"));
  auto* smtpForm = new QFormLayout;
  edtSmtpServer = Named(new QLineEdit(this), QStringLiteral("edtSmtpServer"));
  spnSmtpPort = Named(new QSpinBox(this), QStringLiteral("spnSmtpPort"));
  // The box clamps what it is given, so a model port of 0 is shown as 1.
  spnSmtpPort->setRange(1, 65535);
  smtpForm->addRow(QStringLiteral("SMTP Server:"), edtSmtpServer);
  smtpForm->addRow(QStringLiteral("Port:"), spnSmtpPort);
  p->addLayout(smtpForm);
  lnkSmtpSettings = Link(QStringLiteral("lnkSmtpSettings"), QStringLiteral("Obtaining your SMTP Settings"), this);
  lnkRetrieveFromAccount =
      Link(QStringLiteral("lnkRetrieveFromAccount"), QStringLiteral("Retrieve from Outlook Account..."), this);
  // Filled by FillAccountMenu and opened by the link above it, not by a menu button.
  mnuAccounts = Named(new QMenu(this), QStringLiteral("mnuAccounts"));
  p->addWidget(lnkSmtpSettings);
  p->addWidget(lnkRetrieveFromAccount);
  p->addStretch();

  // Sending options.
  p = AddPage(pgcWizard, QStringLiteral("tsSendingOptions"));
  auto* senderForm = new QFormLayout;
  edtName = Named(new QLineEdit(this), QStringLiteral("edtName"));
  edtEmail = Named(new QLineEdit(this), QStringLiteral("edtEmail"));
  senderForm->addRow(QStringLiteral("Your Name:"), edtName);
  senderForm->addRow(QStringLiteral("Your Email:"), edtEmail);
  p->addLayout(senderForm);
  rbSeparate = Named(new QRadioButton(QStringLiteral("Send a separate message to each contact (more professional)"), this),
                     QStringLiteral("rbSeparate"));
  rbHidden = Named(new QRadioButton(QStringLiteral("Send messages with multiple hidden addresses (much faster)"), this),
                   QStringLiteral("rbHidden"));
  p->addWidget(rbSeparate);
  p->addWidget(rbHidden);
  auto* toRow = new QHBoxLayout;
  edtTo = Named(new QLineEdit(this), QStringLiteral("edtTo"));
  btnSuggest = Named(new QPushButton(QStringLiteral("Suggest"), this), QStringLiteral("btnSuggest"));
  btnSpecify = Named(new QPushButton(QStringLiteral("Specify..."), this), QStringLiteral("btnSpecify"));
  toRow->addWidget(new QLabel(QStringLiteral("Displayed \"To\" Email:"), this));
  toRow->addWidget(edtTo, 1);
  toRow->addWidget(btnSuggest);
  toRow->addWidget(btnSpecify);
  p->addLayout(toRow);
  p->addStretch();

  // Finish.
  p = AddPage(pgcWizard, QStringLiteral("tsFinish"));
  p->addWidget(Note(QStringLiteral("You have now configured Quorvant!"), this));
  p->addWidget(Note(QStringLiteral("Next Steps:\n- Import addresses? (e.g. from a Text, CSV or Excel file)\n"
                                   "- Synchronize with Outlook Contacts?\n- Add addresses of people who have emailed "
                                   "you?"),
                    this));
  p->addWidget(Note(QStringLiteral("Each function is available in the interactive Help of the main window"), this));
  btnQuickStart = Named(new QPushButton(QStringLiteral("Quick Start Guide"), this), QStringLiteral("btnQuickStart"));
  p->addWidget(btnQuickStart, 0, Qt::AlignLeft);
  lnkCommunity = Link(QStringLiteral("lnkCommunity"), QStringLiteral("Quorvant User Community"), this);
  lnkCommunity->SetLink(ForumAddress);
  // An empty address would leave a link that leads nowhere.
  lnkCommunity->setVisible(!ForumAddress.isEmpty());
  p->addWidget(lnkCommunity);
  p->addStretch();

  // The bottom panel.
  auto* buttons = new QHBoxLayout;
  btnHelp = Named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("btnHelp"));
  btnPrevious = Named(new QPushButton(QStringLiteral("< Previous"), this), QStringLiteral("btnPrevious"));
  btnNext = Named(new QPushButton(QStringLiteral("Next >"), this), QStringLiteral("btnNext"));
  btnFinish = Named(new QPushButton(QStringLiteral("Finish"), this), QStringLiteral("btnFinish"));
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  for (QPushButton* b : {btnPrevious, btnNext, btnFinish, btnCancel}) {
    // Push buttons in a dialog are auto-default, so Previous or Cancel would take over Enter by
    // merely having the focus. With that off, Enter on any of these four goes to the default
    // button, which ShowPage switches between Next and Finish.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  btnNext->setDefault(true);
  layout->addLayout(buttons);

  // Behaviour.
  for (QRadioButton* rb : {rbSoftwareNone, rbSoftwareOutlook, rbSoftwareOther, rbRetrieveNone, rbRetrieveSoftware,
                           rbRetrievePop, rbSendNone, rbSendSoftware, rbSendIsp, rbSendInternal, rbSendAmazon,
                           rbSeparate, rbHidden})
    connect(rb, &QRadioButton::toggled, this, [this](bool On) {
      // Changing a choice emits toggled twice, once for the button going off and once for the one
      // going on. Acting on the second alone gives one update per change.
      if (On && !fFilling) UpdateEnabled();
    });
  connect(lstEmailSoftware, &QListWidget::currentRowChanged, this, [this] {
    // WriteControls clears and sets the current row, and those changes must not be taken for a
    // user's choice.
    if (!fFilling) UpdateEnabled();
  });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index65.htm")); });
  connect(btnQuickStart, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index4.htm")); });
  lnkOutlookRules->OnClick = [](QObject*) { DialogHostServices::ShowHelpTopic(QStringLiteral("index73.htm")); };
  lnkSmtpSettings->OnClick = [](QObject*) { DialogHostServices::ShowHelpTopic(QStringLiteral("index64.htm")); };
  lnkRetrieveFromAccount->OnClick = [this](QObject*) {
    // The point (0, height) is the link's lower left corner, so the menu drops down beneath it.
    // popup() returns at once; the chosen entry calls AccountPicked later.
    mnuAccounts->popup(lnkRetrieveFromAccount->mapToGlobal(QPoint(0, lnkRetrieveFromAccount->height())));
  };
  connect(btnSelectFolder, &QPushButton::clicked, this,
          [this] { SelectOutlookFolderForCombo(this, kFolderHeading, cmbOutlookFolder, OutlookFolderListFile(false)); });
  // activated comes from a user's choice and not from changes made in code, so filling the box in
  // the constructor does not start this check.
  connect(cmbOutlookFolder, &QComboBox::activated, this,
          [this] { CheckOtherMailFolderInCombo(cmbOutlookFolder, OutlookFolderListFile(false)); });
  connect(btnTestFolder, &QPushButton::clicked, this,
          [this] { TestOutlookFolder(GetOutlookFolderFromCombo(cmbOutlookFolder), true); });
  connect(btnTestAccount, &QPushButton::clicked, this, [this] { btnTestAccountClick(); });
  connect(btnSuggest, &QPushButton::clicked, this, [this] { btnSuggestClick(); });
  connect(btnSpecify, &QPushButton::clicked, this, [this] { btnSpecifyClick(); });
}

// Adds a menu entry for each Outlook account and, when the profile has no SMTP host yet, offers
// the first account's settings as the starting values. Must run before the constructor's
// WriteControls, which brings those values into the boxes.
void TdlgSetupWizard::FillAccountMenu() {
  QStringList accounts;
  GetListOfOutlookAccountNames(accounts);
  for (const QString& name : accounts)
    mnuAccounts->addAction(name, this, [this, name] { AccountPicked(name); });
  lnkRetrieveFromAccount->setVisible(!accounts.isEmpty());
  // A host already in the profile wins: the menu is still filled, but nothing is taken from an
  // account until the user picks one.
  if (accounts.isEmpty() || fModel.ProfileHasSmtpHost()) return;
  TSmtpSettings smtp;
  GetOutlookAccountSmtpSettings(accounts.first(), false, smtp);
  fModel.TakeAccountSmtpSettings(smtp);
}

// Reads first so that text typed on the page is in the model before WriteControls fills the boxes
// from it again; without the read, a name just entered would fall back to its older value.
void TdlgSetupWizard::AccountPicked(const QString& Account) {
  ReadControls();
  TSmtpSettings smtp;
  GetOutlookAccountSmtpSettings(Account, true, smtp);
  fModel.TakeAccountSmtpSettings(smtp);
  WriteControls();
}

// Takes in the controls of all pages, not just the visible one, since hidden pages keep their
// contents. Nothing is validated or trimmed here. In each group the last branch also covers the
// case where no button is checked.
void TdlgSetupWizard::ReadControls() {
  TSetupWizardModel& m = fModel;
  m.SoftwareButton = rbSoftwareOutlook->isChecked() ? TSoftwareButton::Outlook
                     : rbSoftwareOther->isChecked() ? TSoftwareButton::Other
                                                    : TSoftwareButton::None;
  const QListWidgetItem* item = lstEmailSoftware->currentItem();
  // A row can be current without being selected, for instance after the list gets the focus, so
  // both are tested. No selected row gives -1.
  m.OtherSoftware = item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
  m.Toolbar = chkToolbar->isChecked();
  m.RetrievalButton = rbRetrievePop->isChecked()        ? TRetrievalButton::Pop
                      : rbRetrieveSoftware->isChecked() ? TRetrievalButton::EmailSoftware
                                                        : TRetrievalButton::None;
  // The folder and the POP settings go one way: WriteControls does not put them back, so after the
  // constructor their controls hold the valid values and a change made to these model fields alone
  // is lost at the next read.
  m.Folder = GetOutlookFolderFromCombo(cmbOutlookFolder);
  fraPOPSettings->GetSettings(m.Pop);
  m.SendingButton = rbSendSoftware->isChecked()   ? TSendingButton::EmailSoftware
                    : rbSendIsp->isChecked()      ? TSendingButton::IspSmtp
                    : rbSendInternal->isChecked() ? TSendingButton::InternalSmtp
                    : rbSendAmazon->isChecked()   ? TSendingButton::Amazon
                                                  : TSendingButton::None;
  m.SmtpServer = edtSmtpServer->text();
  m.SmtpPort = spnSmtpPort->value();
  m.ReplyName = edtName->text();
  m.ReplyEmail = edtEmail->text();
  m.SeparateMessages = rbSeparate->isChecked();
  m.ToText = edtTo->text();
}

// Shows the model's answers in the controls and then refreshes what depends on them. Ends in a
// ReadControls by way of UpdateEnabled, so the model also picks up whatever a control adjusted.
void TdlgSetupWizard::WriteControls() {
  const TSetupWizardModel& m = fModel;
  // m refers to the live model. Without this flag, the first button switched on would run
  // UpdateEnabled, whose ReadControls would put the old contents of the boxes into the model; a
  // new SmtpServer would be gone before its line below is reached.
  fFilling = true;
  // A checked button in an exclusive group ignores setChecked(false) and goes off when another
  // goes on. Going from None to Other, the first call has no effect and the third switches both.
  // This works because exactly one comparison per group is expected to be true.
  rbSoftwareNone->setChecked(m.SoftwareButton == TSoftwareButton::None);
  rbSoftwareOutlook->setChecked(m.SoftwareButton == TSoftwareButton::Outlook);
  rbSoftwareOther->setChecked(m.SoftwareButton == TSoftwareButton::Other);
  // Cleared first because the loop sets a row only on a match. With -1 in the model and no such
  // code in the list, nothing stays selected and ReadControls gets -1 again.
  lstEmailSoftware->clearSelection();
  lstEmailSoftware->setCurrentItem(nullptr);
  for (int i = 0; i < lstEmailSoftware->count(); ++i)
    if (lstEmailSoftware->item(i)->data(Qt::UserRole).toInt() == m.OtherSoftware)
      lstEmailSoftware->setCurrentRow(i);
  chkToolbar->setChecked(m.Toolbar);
  rbRetrieveNone->setChecked(m.RetrievalButton == TRetrievalButton::None);
  rbRetrieveSoftware->setChecked(m.RetrievalButton == TRetrievalButton::EmailSoftware);
  rbRetrievePop->setChecked(m.RetrievalButton == TRetrievalButton::Pop);
  rbSendNone->setChecked(m.SendingButton == TSendingButton::None);
  rbSendSoftware->setChecked(m.SendingButton == TSendingButton::EmailSoftware);
  rbSendIsp->setChecked(m.SendingButton == TSendingButton::IspSmtp);
  rbSendInternal->setChecked(m.SendingButton == TSendingButton::InternalSmtp);
  rbSendAmazon->setChecked(m.SendingButton == TSendingButton::Amazon);
  edtSmtpServer->setText(m.SmtpServer);
  spnSmtpPort->setValue(m.SmtpPort);
  edtName->setText(m.ReplyName);
  edtEmail->setText(m.ReplyEmail);
  rbSeparate->setChecked(m.SeparateMessages);
  // One flag drives both buttons, so one of the two is checked after each write.
  rbHidden->setChecked(!m.SeparateMessages);
  edtTo->setText(m.ToText);
  fFilling = false;
  // The signals were ignored during the write, so the dependent states are brought up to date here
  // in one go. The flag must be cleared first, or a later click would be ignored too.
  UpdateEnabled();
}

// Reads the controls first so that the model answers for the click just made, then sets captions
// and enabled states from it. It changes no checked state or row, so it does not set off the
// signals that call it.
void TdlgSetupWizard::UpdateEnabled() {
  ReadControls();
  const TSetupWizardModel& m = fModel;
  chkToolbar->setEnabled(m.ToolbarEnabled());
  lstEmailSoftware->setEnabled(m.SoftwareListEnabled());
  rbRetrieveSoftware->setText(m.RetrievalSoftwareCaption());
  lblRetrieveSoftwareNote->setText(m.RetrievalSoftwareNote());
  rbSendSoftware->setText(m.SendingSoftwareCaption());
  lblSendSoftwareNote->setText(m.SendingSoftwareNote());
  // One answer governs both the retrieval and the sending page, as each offers the chosen e-mail
  // software as a method.
  const bool software = m.EmailSoftwareButtonsEnabled();
  rbRetrieveSoftware->setEnabled(software);
  lblRetrieveSoftwareNote->setEnabled(software);
  rbSendSoftware->setEnabled(software);
  lblSendSoftwareNote->setEnabled(software);
  for (QWidget* w : std::initializer_list<QWidget*>{edtTo, btnSuggest, btnSpecify})
    w->setEnabled(m.ToControlsEnabled());
}

void TdlgSetupWizard::ShowPage() {
  // Relies on the pages having been added in the order of TSetupWizardPage; a page inserted in
  // just one of the two places would show the wrong controls under the heading.
  pgcWizard->setCurrentIndex(int(fModel.Page()));
  setWindowTitle(fModel.Caption());
  lblHeading->setText(TSetupWizardModel::Heading(fModel.Page()));
  btnPrevious->setEnabled(fModel.PreviousEnabled());
  // Next and Finish replace each other, so one of them is visible on each page; the visible one
  // also becomes the default for Enter.
  btnNext->setVisible(!fModel.IsFinishPage());
  btnFinish->setVisible(fModel.IsFinishPage());
  (fModel.IsFinishPage() ? btnFinish : btnNext)->setDefault(true);
}

// Decides whether Next may leave the page. The controls are read first, then the POP frame checks
// its own fields, and last the model's questions are asked one by one.
bool TdlgSetupWizard::CheckPage() {
  ReadControls();
  // Checked on its own page only, so a user whose route leaves that page out is not stopped by
  // empty POP fields.
  if (fModel.Page() == TSetupWizardPage::PopServer && !fraPOPSettings->CheckSettings(true)) return false;
  const QStringList questions = fModel.CheckNext();
  // Done before the questions, so the user sees the replaced text while answering, and it stays in
  // the box even if the answer is not Yes.
  WriteControls();  // a "To" the check replaced
  for (const QString& q : questions)
    if (ShowUserMessage(TMessageKind::Question, q, TMessageButtons::YesNo, this) != TMessageAnswer::Yes) return false;
  return true;
}

void TdlgSetupWizard::btnNextClick() {
  if (!CheckPage()) return;
  // Moved only after a passed check. The write that follows shows what the move may have changed
  // in the model, and ShowPage then switches the stack to the new page.
  fModel.MoveNext();
  WriteControls();
  ShowPage();
}

// Going back runs no checks, so a half-filled page can be left this way; the read keeps what was
// typed there.
void TdlgSetupWizard::btnPreviousClick() {
  ReadControls();
  fModel.MovePrevious();
  WriteControls();
  ShowPage();
}

// Without an OnFinish handler the wizard still closes as accepted, but nothing is stored. When the
// handler returns false the dialog stays on this page with its answers intact, and Finish can be
// pressed again.
void TdlgSetupWizard::btnFinishClick() {
  ReadControls();
  if (OnFinish && !OnFinish(fModel.Finish())) return;
  accept();
}

void TdlgSetupWizard::btnTestAccountClick() {
  // Passes false where CheckPage passes true; a failed check ends here, before any connection is
  // tried.
  if (!fraPOPSettings->CheckSettings(false)) return;
  // A local copy is tested, so trying out an account leaves the model as it was.
  TPopSettings settings;
  fraPOPSettings->GetSettings(settings);
  RunPopConnectionTest(this, settings, fraPOPSettings->GetTimeOut());
}

void TdlgSetupWizard::btnSuggestClick() {
  // The suggestion is derived from the model, which has to know the reply address just typed on
  // this page.
  ReadControls();
  QString to;
  if (!fModel.SuggestToAddress(to)) {
    ShowUserMessage(TMessageKind::Information, SetupWizardText::kSpecifyReplyFirst, TMessageButtons::OK, this);
    return;
  }
  // Set in the box alone; the model gets it with the next ReadControls, which Next, Previous and
  // Finish all begin with.
  edtTo->setText(to);
}

void TdlgSetupWizard::btnSpecifyClick() {
  ReadControls();
  // The address goes in as the prompt's starting value and comes back edited. If the prompt
  // returns false, the box keeps its text.
  TSmtpAddress address = fModel.SpecifyToStart();
  if (AskEmailAddress(this, SetupWizardText::kSpecifyToMessage, address)) edtTo->setText(GetSmtpAddressText(address));
}

// The Cancel button, Escape and the window's close button all arrive here, so the question cannot
// be bypassed by closing the window another way. Any answer but Yes keeps the wizard open, and
// when the model sees no need to ask, it closes at once. Finish closes through accept() and is not
// asked.
void TdlgSetupWizard::reject() {
  if (fModel.CancelAsks() && ShowUserMessage(TMessageKind::Question, SetupWizardText::kCancelQuestion,
                                             TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  QDialog::reject();
}
