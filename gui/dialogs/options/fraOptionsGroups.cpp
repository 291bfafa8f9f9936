#include "gui/dialogs/options/fraOptionsGroups.h"

#include <QKeyEvent>

#include "dialogs/options/OptionsModel.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/memberdb/GroupDialogRoutines.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"
#include "ui_fraOptionsGroups.h"

TfraOptionsGroups::TfraOptionsGroups(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsGroups>()) {
  ui->setupUi(this);
  InitGroupsTreeView(*ui->trvGroups, true);
  ui->trvGroups->SetMultiSelect(true);
  ui->trvGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AttachGroupTreeHandlers(*ui->trvGroups, [this] { return Database(); });
  InstallGroupTreeDrawing(*ui->trvGroups, [this] { return Database(); });
  // Ctrl+Enter and Delete are this page's commands; the shared handler gets the rest.
  ui->trvGroups->installEventFilter(this);
  FillActionCombo(*ui->cmbSubscribeInvalidGroup, SubscribeInvalidGroupCodes(), false);
  FillActionCombo(*ui->cmbSubscribeNoGroup, SubscribeNoGroupCodes(), false);
  FillActionCombo(*ui->cmbUnsubscribeInvalidGroup, UnsubscribeGroupCodes(), true);
  FillActionCombo(*ui->cmbUnsubscribeNoGroup, UnsubscribeGroupCodes(), true);
  connect(ui->btnNewGroup, &QPushButton::clicked, this, &TfraOptionsGroups::btnNewGroupClick);
  connect(ui->btnEditGroup, &QPushButton::clicked, this, &TfraOptionsGroups::btnEditGroupClick);
  connect(ui->btnDeleteGroup, &QPushButton::clicked, this, &TfraOptionsGroups::btnDeleteGroupClick);
  connect(ui->chkAllowGroupNesting, &QCheckBox::clicked, this, &TfraOptionsGroups::chkAllowGroupNestingClick);
  connect(ui->trvGroups, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
    if (Item && Item->childCount() == 0) btnEditGroupClick();
  });
  for (QComboBox* combo : {ui->cmbSubscribeInvalidGroup, ui->cmbSubscribeNoGroup, ui->cmbUnsubscribeInvalidGroup,
                           ui->cmbUnsubscribeNoGroup})
    connect(combo, &QComboBox::currentIndexChanged, this, &TfraOptionsGroups::GroupActionChange);
}

TfraOptionsGroups::~TfraOptionsGroups() = default;

TdmML* TfraOptionsGroups::Database() const {
  return Context().Services.Database ? Context().Services.Database() : nullptr;
}

void TfraOptionsGroups::FillActionCombo(QComboBox& Combo, const QList<int>& Codes, bool Unsubscribing) {
  for (int code : Codes) Combo.addItem(GroupActionCaption(code, Unsubscribing), code);
}

void TfraOptionsGroups::SelectCode(QComboBox& Combo, int Code) {
  const int index = Combo.findData(Code);
  Combo.setCurrentIndex(index >= 0 ? index : 0);
}

int TfraOptionsGroups::CodeOf(const QComboBox& Combo) { return Combo.currentData().toInt(); }

void TfraOptionsGroups::LoadTree(bool Force) {
  TdmML* db = Database();
  if (!db) return;
  const bool subGroups = Context().Model.Values().Groups.AllowSubGroups;
  if (Force || ui->trvGroups->topLevelItemCount() == 0 || ui->trvGroups->rootIsDecorated() != subGroups) {
    ui->trvGroups->clear();
    LoadGroupsTreeView(*db, *ui->trvGroups, QString());
  }
}

void TfraOptionsGroups::RefillGroupCombos() {
  const QString text = ui->cmbSubscribeDefaultGroup->Text();
  TXjvCheckTreeView* main = Context().Services.MainGroupTree ? Context().Services.MainGroupTree() : nullptr;
  if (main && main->topLevelItemCount() > 0)
    InitGroupsTreeCombo(*ui->cmbSubscribeDefaultGroup, *main, false, false);
  else if (TdmML* db = Database())
    InitGroupsTreeComboFromTable(*db, *ui->cmbSubscribeDefaultGroup, false, false);
  ui->cmbSubscribeDefaultGroup->SetText(text);
}

QList<TXjvCheckTreeViewComboBox*> TfraOptionsGroups::GroupCombos() const { return {ui->cmbSubscribeDefaultGroup}; }

void TfraOptionsGroups::ShowValues() {
  fShowing = true;
  const TGroupsPageValues& g = Context().Model.Values().Groups;
  ui->chkAllowGroupNesting->setChecked(g.AllowSubGroups);
  LoadTree(false);
  RefillGroupCombos();
  ui->cmbSubscribeDefaultGroup->SetText(g.DefaultGroup);
  SelectCode(*ui->cmbSubscribeInvalidGroup, g.SubscribeInvalidGroup);
  SelectCode(*ui->cmbSubscribeNoGroup, g.SubscribeNoGroup);
  SelectCode(*ui->cmbUnsubscribeInvalidGroup, g.UnsubscribeInvalidGroup);
  SelectCode(*ui->cmbUnsubscribeNoGroup, g.UnsubscribeNoGroup);
  fShowing = false;
}

void TfraOptionsGroups::StoreValues() {
  TGroupsPageValues& g = Context().Model.Values().Groups;
  g.AllowSubGroups = ui->chkAllowGroupNesting->isChecked();
  // Stored as the dialog's default group: the text, else the first group of its list.
  const QList<TXjvTreeNode*> items = ui->cmbSubscribeDefaultGroup->GetItems();
  g.DefaultGroup =
      GetDialogDefaultGroup(ui->cmbSubscribeDefaultGroup->Text(), items.isEmpty() ? QString() : items.first()->Text());
  g.SubscribeInvalidGroup = CodeOf(*ui->cmbSubscribeInvalidGroup);
  g.SubscribeNoGroup = CodeOf(*ui->cmbSubscribeNoGroup);
  g.UnsubscribeInvalidGroup = CodeOf(*ui->cmbUnsubscribeInvalidGroup);
  g.UnsubscribeNoGroup = CodeOf(*ui->cmbUnsubscribeNoGroup);
}

void TfraOptionsGroups::GroupActionChange() {
  if (fShowing) return;
  TGroupsPageValues& g = Context().Model.Values().Groups;
  g.SubscribeInvalidGroup = CodeOf(*ui->cmbSubscribeInvalidGroup);
  g.SubscribeNoGroup = CodeOf(*ui->cmbSubscribeNoGroup);
  g.UnsubscribeInvalidGroup = CodeOf(*ui->cmbUnsubscribeInvalidGroup);
  g.UnsubscribeNoGroup = CodeOf(*ui->cmbUnsubscribeNoGroup);
  if (!Context().Model.CheckInvalidGroupPrompt(true)) return;
  fShowing = true;
  SelectCode(*ui->cmbSubscribeInvalidGroup, g.SubscribeInvalidGroup);
  SelectCode(*ui->cmbUnsubscribeInvalidGroup, g.UnsubscribeInvalidGroup);
  fShowing = false;
}

void TfraOptionsGroups::btnNewGroupClick() {
  TdmML* db = Database();
  if (!db) return;
  const TOptionsValues& v = Context().Model.Values();
  const TDoubleOptInSettings& optIn = Context().Model.Loaded().OptIn;
  QString name;
  EditGroupInTree(*db, ui->trvGroups, v.MemberSending.AllowMemberSending, optIn.SubscribeDoubleOptIn, -1,
                  optIn.UnsubscribeDoubleOptIn, name);
  if (!name.isEmpty()) Context().GroupsChanged();
}

void TfraOptionsGroups::btnEditGroupClick() {
  TdmML* db = Database();
  TXjvTreeNode* node = ui->trvGroups->SelectedNode();
  if (!db || !node) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Select a group to edit."), TMessageButtons::OK, this);
    return;
  }
  const QString oldName = node->Text();
  const int id = GroupNodeID(node);
  const TOptionsValues& v = Context().Model.Values();
  const TDoubleOptInSettings& optIn = Context().Model.Loaded().OptIn;
  if (!EditGroupByName(*db, ui->trvGroups, oldName, v.MemberSending.AllowMemberSending, false,
                       optIn.UnsubscribeDoubleOptIn, optIn.SubscribeDoubleOptIn))
    return;
  ui->trvGroups->viewport()->update();
  const QString newName = id > 0 ? GetGroupName(*db->tblGroups, id, false) : oldName;
  Context().GroupsChanged();
  if (!newName.isEmpty() && newName != oldName) Context().GroupRenamed(oldName, newName);
}

void TfraOptionsGroups::btnDeleteGroupClick() {
  TdmML* db = Database();
  if (!db) return;
  if (!DeleteGroupsFromTree(*db, this, *ui->trvGroups, false)) return;
  if (isVisible()) LoadTree(true);
  Context().GroupsChanged();
  FallBackMissingGroups();
}

void TfraOptionsGroups::FallBackMissingGroups() {
  TdmML* db = Database();
  if (!db) return;
  StoreValues();
  TOptionsValues& v = Context().Model.Values();
  // The default-group combo is cleared first, so the fallback is its list's first group.
  const QString defaultText = SupportedGroup(*db, v.Groups.DefaultGroup) ? v.Groups.DefaultGroup : QString();
  const QList<TXjvTreeNode*> items = ui->cmbSubscribeDefaultGroup->GetItems();
  const QString fallback = GetDialogDefaultGroup(defaultText, items.isEmpty() ? QString() : items.first()->Text());
  for (QString* text : {&v.Groups.DefaultGroup, &v.MemberSending.DefaultGroup, &v.MemberSending.PermittedGroup})
    if (!text->isEmpty() && !SupportedGroup(*db, *text)) *text = fallback;
  ui->cmbSubscribeDefaultGroup->SetText(v.Groups.DefaultGroup);
}

void TfraOptionsGroups::chkAllowGroupNestingClick() {
  const bool allow = ui->chkAllowGroupNesting->isChecked();
  Context().Model.Values().Groups.AllowSubGroups = allow;
  if (Context().Services.SetAllowSubGroups) Context().Services.SetAllowSubGroups(allow);
  ui->trvGroups->clear();
  if (isVisible()) LoadTree(true);
  Context().GroupsChanged();
}

bool TfraOptionsGroups::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->trvGroups && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      btnEditGroupClick();
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      btnDeleteGroupClick();
      return true;
    }
  }
  return TOptionsPageWidget::eventFilter(Watched, Event);
}
