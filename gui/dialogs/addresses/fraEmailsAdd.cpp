#include "gui/dialogs/addresses/fraEmailsAdd.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "dialogs/AddressPickerHooks.h"
#include "dialogs/ProcessAddressesRules.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/AddressText.h"
#include "gui/dialogs/addresses/ProcessAddressesImport.h"
#include "gui/dialogs/addresses/ui_fraEmailsAdd.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/dmML.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"

TfraEmailsAdd::TfraEmailsAdd(const TProcessAddressesHost& Host, QWidget* Parent)
    : QWidget(Parent),
      ui(std::make_unique<Ui::TfraEmailsAdd>()),
      fHost(Host),
      fBoxes(std::make_unique<TManualEntryAckCheckboxes>()) {
  ui->setupUi(this);
  cmbGroups = new TXjvCheckTreeViewComboBox(ui->pnlGroupCombo);
  cmbGroups->setObjectName(QStringLiteral("cmbGroups"));
  auto* comboLayout = new QVBoxLayout(ui->pnlGroupCombo);
  comboLayout->setContentsMargins(0, 0, 0, 0);
  comboLayout->addWidget(cmbGroups);
  cmbGroups->OnChange = [this](QObject*) { GroupTextChange(); };
  cmbGroups->installEventFilter(this);
  ui->cmbAction->addItems(ProcessActionItems());
  ui->cmbType->addItems(UndeliverableKindItems());
  ui->cmbType->setCurrentIndex(-1);
  ui->memAddresses->installEventFilter(this);

  fGetFrom = new QMenu(ui->btnGetFrom);
  fGetFrom->setObjectName(QStringLiteral("mnuGetFrom"));
  fGetFrom->addAction(QStringLiteral("Import from File..."), this, [this] { ImportFromFile(); });
  if (fHost.EmailSoftware != 0)
    fGetFrom->addAction(QStringLiteral("Addresses from Email Folder..."), this, [this] {
      QStringList lines;
      if (MailFolderAddressesInto(this, false, lines)) AppendAddresses(lines);
    });
  fGetFrom->addAction(QStringLiteral("Members or Groups..."), this, [this] {
    QStringList lines;
    if (SelectMembersInto(this, false, lines)) AppendAddresses(lines);
  });
  connect(ui->btnGetFrom, &QPushButton::clicked, this,
          [this] { fGetFrom->popup(ui->btnGetFrom->mapToGlobal(QPoint(0, ui->btnGetFrom->height()))); });
  connect(ui->btnPaste, &QPushButton::clicked, this, [this] {
    PasteAddressesIntoEdit(*ui->memAddresses, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier, false);
  });
  connect(ui->btnNewGroup, &QToolButton::clicked, this, [this] { AddNewGroupToCombo(); });
  connect(ui->memAddresses, &QPlainTextEdit::textChanged, this, [this] { EditorChange(); });
  connect(ui->cmbAction, &QComboBox::currentIndexChanged, this, [this] { ActionChange(); });
  SetAction(RememberedProcessAction());
  EditorChange();
}

TfraEmailsAdd::~TfraEmailsAdd() = default;

void TfraEmailsAdd::SetHeading(const QString& Heading) {
  if (!Heading.isEmpty()) ui->lblHeading->setText(Heading);
}

void TfraEmailsAdd::SetEntryLists(const QStringList* Groups, const QStringList* Details, const QStringList* Keys,
                                  bool CategoriesMode) {
  fHasEntryLists = Groups || Details || Keys;
  fEntryGroups = Groups ? *Groups : QStringList();
  fEntryDetails = Details ? *Details : QStringList();
  fEntryKeys = Keys ? *Keys : QStringList();
  fCategories = Keys != nullptr && CategoriesMode;
  ActionChange();
}

void TfraEmailsAdd::AppendAddresses(const QStringList& Addresses) {
  if (Addresses.isEmpty()) return;
  QStringList lines = Lines();
  lines << Addresses;
  ui->memAddresses->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TfraEmailsAdd::Lines() const {
  QStringList lines;
  for (const QString& line : ui->memAddresses->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  return lines;
}

int TfraEmailsAdd::Action() const { return ui->cmbAction->currentIndex(); }

void TfraEmailsAdd::SetAction(int Action) {
  if (ui->cmbAction->currentIndex() == Action) ActionChange();
  else ui->cmbAction->setCurrentIndex(Action);
}

QString TfraEmailsAdd::GroupText() const { return cmbGroups->Text(); }
void TfraEmailsAdd::SetGroupText(const QString& Text) { cmbGroups->SetText(Text); }

void TfraEmailsAdd::ActionChange() {
  const int action = Action();
  const TProcessActionView view = ProcessActionViewFor(action, ui->cmbType->currentIndex(), fCategories,
                                                       CategoryEntryName(fHost.EmailSoftware), fHost.CurrentGroups);
  for (QWidget* w : {static_cast<QWidget*>(ui->lblGroups), ui->pnlGroupCombo, static_cast<QWidget*>(ui->btnNewGroup)})
    w->setVisible(view.GroupsVisible);
  ui->lblType->setVisible(view.TypeVisible);
  ui->cmbType->setVisible(view.TypeVisible);
  ui->cmbType->setEnabled(view.TypeVisible);
  if (view.TypeVisible) ui->cmbType->setCurrentIndex(view.TypeIndex);
  cmbGroups->setEnabled(view.GroupsEnabled);
  if (action == paAdd || action == paRemove) {
    InitGroupsTreeComboFromTable(fHost.DM, *cmbGroups, view.IncludeAllGroups, true);
    if (view.CategoryEntry) {
      auto* node = new TXjvTreeNode(CategoryEntryName(fHost.EmailSoftware));
      cmbGroups->Tree()->insertTopLevelItem(0, node);
      node->SetBold(true);
      cmbGroups->Tree()->SetCheckState(node, 0);
    }
    cmbGroups->SetText(view.GroupText);
  }
  SetupAckBoxes();
}

void TfraEmailsAdd::GroupTextChange() {
  const QString text = GroupText();
  const QString normal = NormaliseCategoryGroupText(text);
  if (normal != text) cmbGroups->SetText(normal);
  SetupAckBoxes();
}

void TfraEmailsAdd::SetupAckBoxes() {
  const int action = Action();
  const int kind = action == paAdd ? TManualEntryAckCheckboxes::kSubscription
                   : action == paRemove ? TManualEntryAckCheckboxes::kRemoval
                                        : TManualEntryAckCheckboxes::kOtherChange;
  fBoxes->SetupManualEntryAckCheckboxes(GroupText(), kind, true);
  if (fHost.Automated && fHost.OptIn) fBoxes->LoadManualEntryAckCheckboxes(*fHost.Automated, *fHost.OptIn);
  ui->chkSendAck->setEnabled(fBoxes->Acknowledge.Enabled);
  ui->chkSendAck->setChecked(fBoxes->Acknowledge.Checked);
  ui->chkConfirm->setEnabled(fBoxes->Confirm.Enabled);
  ui->chkConfirm->setChecked(fBoxes->Confirm.Checked);
  if (!fBoxes->ConfirmCaption.isEmpty()) ui->chkConfirm->setText(fBoxes->ConfirmCaption);
}

void TfraEmailsAdd::EditorChange() {
  const int count = static_cast<int>(Lines().size());
  ui->lblHowToProcess->setText(ProcessAddressesCountLabel(count));
  ui->lblExample->setVisible(count == 0);
  ui->pnlPasteButtons->setVisible(count == 0 || ui->btnGetFrom->isEnabled());
}

bool TfraEmailsAdd::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    bool extract = false;
    if (Watched == ui->memAddresses && IsAddressPasteKey(Event, extract)) {
      PasteAddressesIntoEdit(*ui->memAddresses, extract, false);
      return true;
    }
    if (Watched == cmbGroups && GroupsComboFormKeyDown(*cmbGroups, key)) return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TfraEmailsAdd::PasteSequence() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  PasteAddressesIntoEdit(*ui->memAddresses, false, false);
  if (Lines().isEmpty()) {
    QGuiApplication::restoreOverrideCursor();
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The clipboard does not contain any content."));
    return false;
  }
  if (!LooksLikeAddressList(Lines())) {
    ui->memAddresses->clear();
    PasteAddressesIntoEdit(*ui->memAddresses, true, false);
    if (Lines().isEmpty()) PasteAddressesIntoEdit(*ui->memAddresses, false, false);
  }
  QGuiApplication::restoreOverrideCursor();
  return true;
}

bool TfraEmailsAdd::ImportFromFile() {
  QStringList addresses;
  if (!LoadAddressesFromFileDialog(this, addresses, false)) return false;
  AppendAddresses(addresses);
  return true;
}

void TfraEmailsAdd::AddNewGroupToCombo() {
  const QString group = EditNewGroup(this);
  if (group.isEmpty()) return;
  InitGroupsTreeComboFromTable(fHost.DM, *cmbGroups, Action() == paRemove, true);
  cmbGroups->SetText(group);
  GroupTextChange();
}

bool TfraEmailsAdd::ProcessAddressList() {
  const int action = Action();
  RememberedProcessAction() = action;
  fBoxes->Acknowledge.Checked = ui->chkSendAck->isChecked();
  fBoxes->Confirm.Checked = ui->chkConfirm->isChecked();
  if (fHost.Automated && fHost.OptIn) fBoxes->SaveManualEntryAckCheckboxes(*fHost.Automated, *fHost.OptIn);
  const QStringList lines = Lines();
  if (lines.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified any addresses."));
    return false;
  }
  QString group = GroupText();
  const bool categoryEntry = fCategories && group.compare(CategoryEntryName(fHost.EmailSoftware), Qt::CaseInsensitive) == 0;
  if (action == paAdd && !categoryEntry) {
    if (!CheckGroupSupported_GroupsText(fHost.DM, group, false, true, true)) return false;
    if (group != GroupText()) cmbGroups->SetText(group);
  }
  if ((action == paAdd || action == paRemove) && fHost.RememberGroups) fHost.RememberGroups(action == paAdd, group);
  if (action == paShowAsSelection) {
    if (fHost.ShowAddressesAsSelection) fHost.ShowAddressesAsSelection(lines);
    return true;
  }
  TProcessAddressesChoice choice;
  choice.Action = action;
  choice.Group = categoryEntry ? QString() : group;
  choice.BounceKind = ui->cmbType->currentIndex();
  choice.SendDoubleOptIn = ui->chkConfirm->isEnabled() && ui->chkConfirm->isChecked();
  choice.SendAcknowledgement = ui->chkSendAck->isEnabled() && ui->chkSendAck->isChecked();
  choice.AlwaysShowProcessingFailures = fHost.AlwaysShowProcessingFailures;
  if (fHasEntryLists) {
    choice.Keys = &fEntryKeys;
    choice.Details = &fEntryDetails;
    choice.Groups = &fEntryGroups;
  }
  TImportContext context{fHost.DM, fHost.ImportSettings, {}};
  const TImportFileOptions options = ProcessAddressesImportOptions(choice);
  const int result = fHost.Import ? fHost.Import(context, lines, options) : ImportFile(context, lines, options);
  fHost.DM.SaveDatabase(true);
  if (result < 0) return false;
  ui->memAddresses->clear();
  return true;
}
