#include "gui/dialogs/options/fraOptionsMemberSending.h"

#include "dialogs/options/MemberSendingPageRules.h"
#include "dialogs/options/OptionsModel.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/dialogs/options/dlgOptionsMemberSending.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/memberdb/GroupTree.h"
#include "incoming/RetrievalAccounts.h"
#include "ui_fraOptionsMemberSending.h"

namespace {

constexpr int kPermittedAddressFlags = 33;

}  // namespace

TfraOptionsMemberSending::TfraOptionsMemberSending(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsMemberSending>()) {
  ui->setupUi(this);
  ui->cmbMemberSendGroup->addItems({QStringLiteral("From the subject, e.g. \"[GROUP_NAME] My Message\""),
                                    QStringLiteral("From the e-mail stem, e.g. \"GROUP_NAME@yourdomain.com\""),
                                    QStringLiteral("Use the group(s) that the sender belongs to"),
                                    QStringLiteral("Always send to all members of the mailing list")});
  ui->cmbMemberSendingGroup->SetCheckboxes(true);
  const TOptionsWindowServices& s = Context.Services;
  ui->btnMemberSendingAccount->setToolTip(s.RetrievalAccounts ? QString() : QStringLiteral("Not available yet"));
  const auto update = [this] { UpdateMemberSendingControls(); };
  connect(ui->chkMemberSendingEnabled, &QCheckBox::clicked, this, &TfraOptionsMemberSending::chkMemberSendingEnabledClick);
  for (QComboBox* combo : {ui->cmbMemberForwardingRights, ui->cmbMemberSendingAccount, ui->cmbMemberSendGroup})
    connect(combo, &QComboBox::currentIndexChanged, this, update);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           ui->rdbUMDForwardAll, ui->rdbUMDSubject, ui->rdbUMDEmailStem, ui->chkMemberSendingDefaultGroup})
    connect(button, &QAbstractButton::clicked, this, update);
  connect(ui->btnMemberSendingAddresses, &QPushButton::clicked, this,
          &TfraOptionsMemberSending::btnMemberSendingAddressesClick);
  connect(ui->btnMemberSendingAccount, &QPushButton::clicked, this,
          &TfraOptionsMemberSending::btnMemberSendingAccountClick);
  connect(ui->btnAdvancedMemberSending, &QPushButton::clicked, this,
          &TfraOptionsMemberSending::btnAdvancedMemberSendingClick);
}

TfraOptionsMemberSending::~TfraOptionsMemberSending() = default;

TRetrievalAccounts* TfraOptionsMemberSending::Accounts() const {
  return Context().Services.RetrievalAccounts ? Context().Services.RetrievalAccounts() : nullptr;
}

void TfraOptionsMemberSending::ShowValues() {
  fUpdating = true;
  const TOptionsValues& v = Context().Model.Values();
  const TMemberSendingPageValues& m = v.MemberSending;
  RefillGroupCombos();
  ui->chkMemberSendingEnabled->setChecked(m.AllowMemberSending);
  ui->cmbMemberForwardingRights->setCurrentIndex(std::clamp(m.ForwardingRights, 0, 4));
  ui->edtMemberSendingAddresses->setText(m.ForwardingAddresses);
  ui->cmbMemberSendingGroup->SetText(m.PermittedGroup.isEmpty() ? v.Groups.DefaultGroup : m.PermittedGroup);
  ui->chkMembersDontSendByDefault->setChecked(m.DefaultNoMemberSending);
  ui->cmbMemberSendingAccount->setCurrentIndex(m.OwnAccount ? 1 : 0);
  QRadioButton* radios[] = {ui->rdbUMDForwardAll, ui->rdbUMDSubject, ui->rdbUMDEmailStem};
  radios[std::clamp(m.MemberMessageDetermination, 0, 2)]->setChecked(true);
  ui->cmbMemberSendGroup->setCurrentIndex(std::clamp(m.ForwardingGroup, 0, 3));
  ui->chkMemberSendingDefaultGroup->setChecked(!m.DefaultGroup.isEmpty());
  ui->cmbMemberSendingDefaultGroup->SetText(m.DefaultGroup.isEmpty() ? v.Groups.DefaultGroup : m.DefaultGroup);
  ui->chkMemberSendingSendToSubGroups->setChecked(m.AlsoSendToSubGroups);
  fUpdating = false;
  UpdateMemberSendingControls();
}

void TfraOptionsMemberSending::StoreValues() {
  TMemberSendingPageValues& m = Context().Model.Values().MemberSending;
  m.AllowMemberSending = ui->chkMemberSendingEnabled->isChecked();
  m.ForwardingRights = std::max(ui->cmbMemberForwardingRights->currentIndex(), 0);
  m.ForwardingAddresses = ui->edtMemberSendingAddresses->text();
  m.PermittedGroup = ui->cmbMemberSendingGroup->Text();
  m.DefaultNoMemberSending = ui->chkMembersDontSendByDefault->isChecked();
  m.OwnAccount = ui->cmbMemberSendingAccount->currentIndex() == 1;
  m.MemberMessageDetermination = ui->rdbUMDForwardAll->isChecked() ? 0 : ui->rdbUMDEmailStem->isChecked() ? 2 : 1;
  m.ForwardingGroup = std::max(ui->cmbMemberSendGroup->currentIndex(), 0);
  m.DefaultGroup = ui->chkMemberSendingDefaultGroup->isChecked() ? ui->cmbMemberSendingDefaultGroup->Text() : QString();
  m.DefaultGroupEnabled = ui->cmbMemberSendingDefaultGroup->isEnabled();
  m.AlsoSendToSubGroups = ui->chkMemberSendingSendToSubGroups->isChecked();
}

void TfraOptionsMemberSending::PageLoaded() { UpdateMemberSendingControls(); }

void TfraOptionsMemberSending::showEvent(QShowEvent* Event) {
  TOptionsPageWidget::showEvent(Event);
  UpdateMemberSendingControls();
}

void TfraOptionsMemberSending::RefillGroupCombos() {
  TXjvCheckTreeView* main = Context().Services.MainGroupTree ? Context().Services.MainGroupTree() : nullptr;
  TdmML* db = Context().Services.Database ? Context().Services.Database() : nullptr;
  for (auto [combo, allGroups] : {std::pair{ui->cmbMemberSendingGroup, false},
                                  std::pair{ui->cmbMemberSendingDefaultGroup, true}}) {
    const QString text = combo->Text();
    if (main && main->topLevelItemCount() > 0)
      InitGroupsTreeCombo(*combo, *main, allGroups, combo == ui->cmbMemberSendingGroup);
    else if (db)
      InitGroupsTreeComboFromTable(*db, *combo, allGroups, combo == ui->cmbMemberSendingGroup);
    combo->SetText(text);
  }
}

QList<TXjvCheckTreeViewComboBox*> TfraOptionsMemberSending::GroupCombos() const {
  return {ui->cmbMemberSendingGroup, ui->cmbMemberSendingDefaultGroup};
}

void TfraOptionsMemberSending::UpdateMemberSendingControls() {
  if (fUpdating) return;
  fUpdating = true;
  TMemberSendingChoices c;
  c.Allow = ui->chkMemberSendingEnabled->isChecked();
  c.NewAccount = ui->cmbMemberSendingAccount->currentIndex() == 1;
  c.Rights = ui->cmbMemberForwardingRights->currentIndex();
  c.Determination = ui->rdbUMDForwardAll->isChecked() ? 0 : ui->rdbUMDEmailStem->isChecked() ? 2 : 1;
  c.Destination = ui->cmbMemberSendGroup->currentIndex();
  c.DefaultGroupChecked = ui->chkMemberSendingDefaultGroup->isChecked();
  c.AllowSubGroups = Context().Model.Values().Groups.AllowSubGroups;
  const TMemberSendingControlStates s = MemberSendingControlStatesOf(c);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui->lblMemberSendingAccount, ui->cmbMemberSendingAccount, ui->edtMemberSendingAccount, ui->lblUMD,
           ui->rdbUMDSubject, ui->rdbUMDEmailStem, ui->lblMemberSendGroup, ui->cmbMemberSendGroup,
           ui->lblMemberForwardingRights, ui->cmbMemberForwardingRights, ui->grpMemberSendingRights,
           ui->grpMemberSendingAccount, ui->grpMemberSendGroup, ui->btnAdvancedMemberSending})
    w->setEnabled(s.Main);
  ui->btnMemberSendingAccount->setEnabled(s.AccountSettings && bool(Context().Services.RetrievalAccounts));
  ui->rdbUMDForwardAll->setEnabled(s.ForwardAll);
  if (s.Determination == 1 && ui->rdbUMDForwardAll->isChecked()) ui->rdbUMDSubject->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblMemberSendingAddresses, ui->edtMemberSendingAddresses,
                                                    ui->btnMemberSendingAddresses}) {
    w->setEnabled(s.Addresses);
    w->setVisible(!s.SendingGroupShown);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblMemberSendingGroup, ui->cmbMemberSendingGroup}) {
    w->setEnabled(s.SendingGroup);
    w->setVisible(s.SendingGroupShown);
  }
  ui->chkMembersDontSendByDefault->setEnabled(s.DontSendByDefault);
  ui->chkMemberSendingDefaultGroup->setEnabled(s.DefaultGroupBox);
  ui->cmbMemberSendingDefaultGroup->setEnabled(s.DefaultGroupCombo);
  ui->chkMemberSendingSendToSubGroups->setEnabled(s.SubGroups);
  const TRetrievalAccounts* accounts = Accounts();
  ui->edtMemberSendingAccount->setText(MemberSendingAccountText(
      c.NewAccount, accounts ? accounts->GetSummaryText() : QString(),
      accounts ? accounts->MemberSendingAccount.GetName() : QString()));
  fUpdating = false;
}

void TfraOptionsMemberSending::chkMemberSendingEnabledClick() {
  UpdateMemberSendingControls();
  if (Context().Services.SetSendingRightsVisible)
    Context().Services.SetSendingRightsVisible(ui->chkMemberSendingEnabled->isChecked());
}

void TfraOptionsMemberSending::btnMemberSendingAddressesClick() {
  EditCommaList(ui->edtMemberSendingAddresses, this, QStringLiteral("Edit Permitted Sending Addresses and Domains"),
                kPermittedAddressFlags,
                QStringLiteral("Enter one address or domain wildcard per line (e.g. *@yourdomain.com)"),
                QStringLiteral("Specify the addresses and domains which are permitted to send to your mailing list:"));
}

void TfraOptionsMemberSending::btnMemberSendingAccountClick() {
  TRetrievalAccounts* accounts = Accounts();
  if (!accounts) return;
  if (EditRetrievalAccount(TAccountPurpose::MemberSending, accounts->MemberSendingAccount, true, this))
    UpdateMemberSendingControls();
}

void TfraOptionsMemberSending::btnAdvancedMemberSendingClick() {
  TMemberSendingPageValues& m = Context().Model.Values().MemberSending;
  m.AllowMemberSending = ui->chkMemberSendingEnabled->isChecked();
  TMemberSendingDialogServices services;
  services.SendingProfiles = Context().Services.SendingProfiles;
  services.RetrievalAccounts = Context().Services.RetrievalAccounts;
  services.Database = Context().Services.Database;
  services.EditUnforwardableMessage = Context().Services.EditUnforwardableMessage;
  TdlgOptionsMemberSending dialog(m, services, this);
  dialog.exec();
}
