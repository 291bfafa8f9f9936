#include "gui/dialogs/dlgCustomFieldList.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "dialogs/CustomFieldRules.h"
#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/CustomFieldGridRows.h"
#include "gui/dialogs/dlgCustomFieldEdit.h"
#include "memberdb/CustomFieldCursors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberDbServices.h"
#include "ui_dlgCustomFieldList.h"

namespace {
constexpr int kItemRole = Qt::UserRole;  // the "ID~type~name" item
}

TdlgCustomFieldList::TdlgCustomFieldList(TdmML& DM, TXStringGrid* Grid, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgCustomFieldList>()), fDM(DM), fGrid(Grid) {
  ui->setupUi(this);
  connect(ui->btnAdd, &QPushButton::clicked, this, &TdlgCustomFieldList::AddField);
  connect(ui->btnEdit, &QPushButton::clicked, this, &TdlgCustomFieldList::EditField);
  connect(ui->btnRemove, &QPushButton::clicked, this, &TdlgCustomFieldList::RemoveField);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index67.htm#CustomFields")); });
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
  ui->lbxFields->installEventFilter(this);
  ui->lbxFields->viewport()->installEventFilter(this);
  LoadFields();
}

TdlgCustomFieldList::~TdlgCustomFieldList() = default;

void TdlgCustomFieldList::LoadFields() {
  const int selected = ui->lbxFields->currentRow();
  ui->lbxFields->clear();
  for (const QString& item : CustomFieldListItems(fDM)) {
    auto* entry = new QListWidgetItem(CustomFieldItemName(item), ui->lbxFields);
    entry->setData(kItemRole, item);
    entry->setIcon(CustomFieldTypeIcon(CustomFieldItemType(item)));
    entry->setToolTip(GetCustomFieldTypeName(CustomFieldItemType(item)));
  }
  const int count = ui->lbxFields->count();
  if (count > 0) ui->lbxFields->setCurrentRow(std::clamp(selected, 0, count - 1));
}

bool TdlgCustomFieldList::AddField() {
  TdlgCustomFieldEdit editor(fDM, false, this);
  if (editor.exec() != QDialog::Accepted) return false;
  fChanged = true;
  if (fGrid) GridFieldAdded(*fGrid, editor.FieldName());
  LoadFields();
  for (int row = 0; row < ui->lbxFields->count(); ++row)
    if (CustomFieldItemID(ui->lbxFields->item(row)->data(kItemRole).toString()) == editor.FieldID())
      ui->lbxFields->setCurrentRow(row);
  return true;
}

bool TdlgCustomFieldList::EditField() {
  QListWidgetItem* item = ui->lbxFields->currentItem();
  if (!item || !item->isSelected()) return false;
  if (!LocateCustomFieldByID(fDM, CustomFieldItemID(item->data(kItemRole).toString()))) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Cannot locate custom field"), TMessageButtons::OK, this);
    return false;
  }
  TdlgCustomFieldEdit editor(fDM, true, this);
  if (editor.exec() != QDialog::Accepted) return false;
  fChanged = true;
  if (fGrid && editor.FieldName() != editor.RememberedName())
    GridFieldRenamed(*fGrid, editor.RememberedName(), editor.FieldName());
  LoadFields();
  return true;
}

bool TdlgCustomFieldList::RemoveField() {
  QListWidgetItem* item = ui->lbxFields->currentItem();
  if (!item || !item->isSelected()) return false;
  const QString entry = item->data(kItemRole).toString();
  const QString name = CustomFieldItemName(entry);
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Are you sure you want to delete the field, %1, from all of your members?").arg(name),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  DeleteCustomField(fDM, CustomFieldItemID(entry));
  fChanged = true;
  if (fGrid) GridFieldRemoved(*fGrid, name);
  LoadFields();
  return true;
}

// Delete removes, Space edits, a double-click edits the field under the
// mouse or adds one when there is none.
bool TdlgCustomFieldList::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->lbxFields && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Delete) {
      RemoveField();
      return true;
    }
    if (key == Qt::Key_Space) {
      EditField();
      return true;
    }
  } else if (Watched == ui->lbxFields->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    const QPoint at = static_cast<QMouseEvent*>(Event)->position().toPoint();
    if (QListWidgetItem* item = ui->lbxFields->itemAt(at)) {
      ui->lbxFields->setCurrentItem(item);
      EditField();
    } else {
      AddField();
    }
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

bool RunCustomFieldListDialog(TdmML& DM, TXStringGrid* Grid) {
  TdlgCustomFieldList dlg(DM, Grid);
  dlg.exec();
  if (!dlg.Changed()) return false;
  MemberDbServices().LoadSearchFieldCombo();
  return true;
}
