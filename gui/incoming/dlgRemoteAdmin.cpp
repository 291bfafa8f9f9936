/*
 * Edits who may send remote admin commands, working on copies so that the caller's values change
 * only after OK. FormShow turns the settings into control states; Add, Edit and Remove change
 * fAddresses and rebuild the visible list from it. btnOKClick gathers the controls into a
 * TRemoteAdminForm, has it checked and writes it back through ApplyRemoteAdminForm.
 * EditRemoteAdminSettings wraps all this and copies the results out. A list row and its entry in
 * fAddresses share one index.
 */
#include "gui/incoming/dlgRemoteAdmin.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "incoming/remoteadmin/RemoteAdminAddresses.h"
#include "incoming/remoteadmin/RemoteAdminSettingsRules.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "ui_dlgRemoteAdmin.h"

TdlgRemoteAdmin::TdlgRemoteAdmin(TdmML& DM, const TRemoteAdminCommands& Settings, const QStringList& Addresses,
                                 QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgRemoteAdmin>()), fDM(DM), fSettings(Settings),
      fAddresses(Addresses), fSavedAddresses(Addresses) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("TdlgRemoteAdmin"));
  ui->lbxRACAddresses->header()->setStretchLastSection(true);
  ui->lbxRACAddresses->setColumnWidth(0, 260);
  connect(ui->chkRemoteAdminCommands, &QCheckBox::toggled, this, &TdlgRemoteAdmin::chkRemoteAdminCommandsClick);
  connect(ui->chkRACGroup, &QCheckBox::toggled, this, &TdlgRemoteAdmin::chkRACGroupClick);
  // textEdited fires for typing but not for setText, so filling the edits in FormShow does not
  // tick the check boxes.
  connect(ui->edtRACPassword, &QLineEdit::textEdited, this,
          [this](const QString& T) { ui->chkRACPassword->setChecked(!T.isEmpty()); });
  connect(ui->edtRACCcAddress, &QLineEdit::textEdited, this,
          [this](const QString& T) { ui->chkRACCcAddress->setChecked(!T.isEmpty()); });
  connect(ui->btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(false); });
  connect(ui->btnEdit, &QPushButton::clicked, this, [this] { btnAddClick(true); });
  connect(ui->lbxRACAddresses, &QTreeWidget::itemDoubleClicked, this, [this] { btnAddClick(true); });
  connect(ui->btnRemove, &QPushButton::clicked, this, &TdlgRemoteAdmin::btnRemoveClick);
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgRemoteAdmin::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("Remote_Administration_Commands.htm")); });
  FormShow();
}

// Defined here because unique_ptr needs the complete Ui::TdlgRemoteAdmin to delete it.
TdlgRemoteAdmin::~TdlgRemoteAdmin() = default;

void TdlgRemoteAdmin::FormShow() {
  InitGroupsTreeComboFromTable(fDM, *ui->cmbRACGroup, false, true);
  const TRemoteAdminForm f = RemoteAdminFormOf(fSettings, fAddresses, GetDefaultGroupName(fDM));
  ui->chkRemoteAdminCommands->setChecked(f.Allow);
  ui->edtRACCcAddress->setText(f.CcAddress);
  ui->chkRACCcAddress->setChecked(f.UseCcAddress);
  ui->edtRACPassword->setText(f.Password);
  ui->chkRACPassword->setChecked(f.UsePassword);
  ui->cmbRACGroup->SetText(f.AdminGroup);
  ui->chkRACGroup->setChecked(f.UseAdminGroup);
  FillAddresses();
  // Called directly because toggled is not emitted when setChecked leaves a box as it was, for
  // instance when Allow is false and the box is already unchecked.
  chkRemoteAdminCommandsClick();
}

// -1 stands for all groups. Other negative IDs and IDs without a name both show as Unknown Group,
// so such an entry still gets a readable row.
QString TdlgRemoteAdmin::GroupNameOfID(int ID) {
  if (ID == -1) return QString::fromLatin1(AllGroupsCaption);
  const QString name = ID < 0 ? QString() : GetGroupName(*fDM.tblGroups, ID, true);
  return name.isEmpty() ? QStringLiteral("Unknown Group") : name;
}

// Adds the rows in the order of fAddresses, so row 2 is fAddresses[2]. Edit and Remove rely on
// this, and sorting the tree would break it. Clearing also drops the selection.
void TdlgRemoteAdmin::FillAddresses() {
  ui->lbxRACAddresses->clear();
  for (const QString& e : fAddresses) {
    auto* item = new QTreeWidgetItem(ui->lbxRACAddresses);
    item->setText(0, RemoteAdminEntryAddress(e));
    item->setText(1, GroupNameOfID(RemoteAdminEntryGroupID(e)));
  }
}

void TdlgRemoteAdmin::chkRemoteAdminCommandsClick() {
  const bool on = ui->chkRemoteAdminCommands->isChecked();
  for (QWidget* w : ui->grpRACAdmins->findChildren<QWidget*>()) w->setEnabled(on);
  for (QWidget* w : ui->grpOptions->findChildren<QWidget*>()) w->setEnabled(on);
  // Comes last because the loops treat all children alike, while the group combo also depends on
  // its own check box.
  chkRACGroupClick();
}

void TdlgRemoteAdmin::chkRACGroupClick() {
  ui->cmbRACGroup->setEnabled(ui->chkRemoteAdminCommands->isChecked() && ui->chkRACGroup->isChecked());
}

void TdlgRemoteAdmin::btnAddClick(bool Edit) {
  // -1 means a new entry and is passed on to AddRemoteAdminAddress. Edit without a selected row
  // also gets -1 and stops below.
  const int index = Edit ? ui->lbxRACAddresses->indexOfTopLevelItem(ui->lbxRACAddresses->currentItem()) : -1;
  if (Edit && (index < 0 || index >= fAddresses.size())) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected an address to edit"),
                    TMessageButtons::OK, this);
    return;
  }
  QString group = QStringLiteral("ALL GROUPS");
  TSmtpAddress address;
  if (Edit) {
    address.Email = RemoteAdminEntryAddress(fAddresses[index]);
    const int id = RemoteAdminEntryGroupID(fAddresses[index]);
    // An entry with ID -1 keeps the ALL GROUPS text set above.
    if (id >= 0) group = GetGroupName(*fDM.tblGroups, id, true);
  }
  const QString prompt = QStringLiteral("Specify an e-mail address or domain (e.g. %1) from which Remote Admin Commands "
                                        "will be accepted")
                             .arg(QLatin1String(kExampleAdminDomain));
  if (!ShowGroupSelectDialog(fDM, this, QStringLiteral("Specify Remote Admin Command Address"), prompt, group, true,
                             address, true, true, true))
    return;
  QString error;
  if (!AddRemoteAdminAddress(fDM, fAddresses, address.Email, group, index, error)) {
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
    return;
  }
  FillAddresses();
}

// Without a selection nothing happens. The removal touches only the working list until OK.
void TdlgRemoteAdmin::btnRemoveClick() {
  const int index = ui->lbxRACAddresses->indexOfTopLevelItem(ui->lbxRACAddresses->currentItem());
  if (index < 0 || index >= fAddresses.size()) return;
  fAddresses.removeAt(index);
  FillAddresses();
}

void TdlgRemoteAdmin::btnOKClick() {
  TRemoteAdminForm f;
  f.Allow = ui->chkRemoteAdminCommands->isChecked();
  f.Addresses = fAddresses;
  f.UsePassword = ui->chkRACPassword->isChecked();
  f.Password = ui->edtRACPassword->text();
  f.UseCcAddress = ui->chkRACCcAddress->isChecked();
  f.CcAddress = ui->edtRACCcAddress->text();
  f.UseAdminGroup = ui->chkRACGroup->isChecked();
  const QString refusal = RemoteAdminFormRefusal(f);
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    ui->edtRACPassword->setFocus();
    return;
  }
  QString group = ui->cmbRACGroup->Text().trimmed();
  // A disabled combo means that its option or the whole feature is off, so its text is passed on
  // without a check.
  if (ui->cmbRACGroup->isEnabled() && !CheckGroupSupported_GroupsText(fDM, group, false, true, true)) return;
  f.AdminGroup = group;
  ApplyRemoteAdminForm(f, fSettings, fSavedAddresses);
  // Addresses() returns fAddresses, so it has to take over the list as it was saved.
  fAddresses = fSavedAddresses;
  accept();
}

// True means that OK was accepted, even if no value differs; on False both arguments are
// untouched.
bool EditRemoteAdminSettings(TdmML& DM, TRemoteAdminCommands& Settings, QStringList& Addresses, QWidget* Parent) {
  TdlgRemoteAdmin dialog(DM, Settings, Addresses, Parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  Settings = dialog.Settings();
  Addresses = dialog.Addresses();
  return true;
}
